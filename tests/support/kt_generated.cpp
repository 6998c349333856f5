#include "tests/support/kt_generated.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <optional>

#include "runtime/core/cpu.h"
#include "runtime/core/insn_length.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"

bool KtGenRand::take(int n, uint64_t* v) {
    if (in_size < (size_t)n) {
        in_size = 0;
        return false;
    }
    *v = 0;
    for (int k = 0; k < n; k++) *v |= (uint64_t)in[k] << (8 * k);
    in += n;
    in_size -= (size_t)n;
    return true;
}

// The next 64 bits from the seed.
static inline uint64_t gen_splitmix(uint64_t* s) {
    uint64_t z = (*s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t KtGenRand::next() {
    uint64_t v;
    if (in_size && take(8, &v)) return v;
    return gen_splitmix(&s);
}

uint32_t KtGenRand::below(uint32_t n) {
    uint64_t v;
    if (in_size && n && take(n <= 0x100 ? 1 : n <= 0x10000 ? 2 : 4, &v)) return (uint32_t)(v % n);
    return n ? (uint32_t)(next() % n) : 0;
}

namespace {
// floor(v / d) for every v below 2^57 by a multiplication: m = ceil(2^(57+l)
// / d) with 2^l >= d, so that 2^(57+l) <= m d < 2^(57+l) + 2^l.
struct GenDivisor {
    uint64_t d = 1, m = 0;
    unsigned shift = 0;
    explicit GenDivisor(uint64_t divisor) : d(divisor ? divisor : 1) {
        unsigned l = 0;
        while (l < 63 && ((uint64_t)1 << l) < d) l++;
        shift = 57 + l;
        const unsigned __int128 p = (unsigned __int128)1 << shift;
        m = (uint64_t)((p + d - 1) / d);
    }
    uint64_t quotient(uint64_t v) const { return (uint64_t)(((unsigned __int128)v * m) >> shift); }
};

}  // namespace

// One draw's value from its 64 random bits: a constant (4 in 10, of the
// routine's own 7 in 10), an edge, else the bits themselves. (The value
// divided by the count picked among is below 2^57: the bits over 20 and 10.)
static inline __attribute__((always_inline)) uint16_t gen_value(const KtGenRand& r, uint64_t v, bool word) {
    const unsigned pick = (unsigned)(v % 20);
    v /= 20;
    const size_t n = r.constants ? r.constants->size() : 0;
    if (n && pick < 8) {
        const bool own = r.own && r.own <= n && v % 10 < 7;
        const size_t among = own ? r.own : n;
        v /= 10;
        // The last divisors of each kind, kept: most draws pick among the
        // same counts as the one before.
        static thread_local GenDivisor by[2] = {GenDivisor(1), GenDivisor(1)};
        GenDivisor& g = by[own];
        if (g.d != among) g = GenDivisor(among);
        const uint64_t q = g.quotient(v);
        const uint16_t c = (*r.constants)[v - q * among];
        return (uint16_t)(c + (int)(q % 3) - 1);
    }
    switch (pick % 10) {
    case 0:
    case 1: return 0;
    case 2: return 1;
    case 3: return word ? 0xFFFF : 0xFF;
    case 4: return (uint16_t)(v % 9);
    case 5: return (uint16_t)(1u << (v % (word ? 16 : 8)));
    case 6: return word ? (uint16_t)(0xFFFF - v % 8) : (uint16_t)(v >> 8);
    default: return (uint16_t)(v >> 8);
    }
}

uint8_t KtGenRand::byte() {
    uint64_t v;
    if (in_size && take(1, &v)) return (uint8_t)v;
    return (uint8_t)gen_value(*this, next(), false);
}
uint16_t KtGenRand::word() {
    uint64_t v;
    if (in_size && take(2, &v)) return (uint16_t)v;
    return gen_value(*this, next(), true);
}

namespace {

// Stretches [from, to) of an image's bytes, in their order.
struct GenRun {
    size_t from, to;
};
struct GenRuns {
    const std::vector<bool>* of = nullptr;  // the bytes' held flags they were found from
    std::vector<GenRun> held, unheld;
};

GenRuns gen_runs_of(const std::vector<bool>& held) {
    GenRuns r;
    r.of = &held;
    for (size_t k = 0; k < held.size();) {
        const bool h = held[k];
        size_t to = k + 1;
        while (to < held.size() && held[to] == h) to++;
        (h ? r.held : r.unheld).push_back({k, to});
        k = to;
    }
    return r;
}

// The stretches of the image whose data hook runs now: the hooks' loops
// over the unheld bytes go stretch by stretch where they are given its flags.
const GenRuns* gen_unheld_runs = nullptr;

// Each unheld byte of [first, end) drawn from rand, in the bytes' order.
void gen_draw_runs(uint8_t* file, const std::vector<GenRun>& unheld, size_t first, size_t end, KtGenRand& rand) {
    if (!rand.in_size) {
        // No given bytes (the checks' seeds): each byte as byte() draws it
        // from the seed, in one loop.
        for (const GenRun& u : unheld) {
            const size_t to = std::min(u.to, end);
            for (size_t k = std::max(u.from, first); k < to; k++)
                file[k] = (uint8_t)gen_value(rand, gen_splitmix(&rand.s), false);
        }
        return;
    }
    for (const GenRun& u : unheld) {
        const size_t to = std::min(u.to, end);
        for (size_t k = std::max(u.from, first); k < to; k++) file[k] = rand.byte();
    }
}

}  // namespace

void kt_gen_draw_unheld(std::vector<uint8_t>& file, const std::vector<bool>& held, KtGenRand& rand, size_t first) {
    if (gen_unheld_runs && gen_unheld_runs->of == &held && file.size() <= held.size()) {
        gen_draw_runs(file.data(), gen_unheld_runs->unheld, first, file.size(), rand);
        return;
    }
    for (size_t k = first; k < file.size(); k++)
        if (!held[k]) file[k] = rand.byte();
}

void kt_gen_copy_unheld(std::vector<uint8_t>& file, const std::vector<bool>& held, const std::vector<uint8_t>& from,
                        size_t end) {
    const size_t n = std::min(std::min(file.size(), from.size()), end);
    if (gen_unheld_runs && gen_unheld_runs->of == &held && n <= held.size()) {
        for (const GenRun& u : gen_unheld_runs->unheld)
            if (u.from < n) memcpy(file.data() + u.from, from.data() + u.from, std::min(u.to, n) - u.from);
        return;
    }
    for (size_t k = 0; k < n; k++)
        if (!held[k]) file[k] = from[k];
}

namespace {

std::string gen_hex4(unsigned v) {
    char b[16];
    snprintf(b, sizeof b, "%04X", v & 0xFFFFu);
    return b;
}

// The listings' bytes of a program over its offsets (-1: no listing holds
// the byte), as the game check builds its view: for a program loaded at seg.
struct GenView {
    std::vector<int16_t> at;  // by program offset
};

const GenView& gen_view_of(const ModuleDescriptor* m, uint16_t seg) {
    static std::map<std::pair<std::string, uint16_t>, GenView> done;
    auto key = std::make_pair(std::string(m->name), seg);
    auto it = done.find(key);
    if (it != done.end()) return it->second;
    GenView& v = done[key];
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    for (size_t r = 0; r < rows.size(); r++) {
        if (rows[r].program != m->name) continue;
        const KtCheckBytes& b = kt_check_assembled(r, seg);
        if (!b.error.empty()) {
            ADD_FAILURE() << m->name << ": listing \"" << rows[r].what << "\" does not assemble: " << b.error;
            continue;
        }
        if (v.at.size() < b.origin + b.bytes.size()) v.at.resize(b.origin + b.bytes.size(), -1);
        for (size_t k = 0; k < b.bytes.size(); k++)
            if (b.held[k]) v.at[b.origin + k] = b.bytes[k];
    }
    return v;
}

// The immediates of the instructions reachable from program offset `at`
// over the listings' bytes (both ways of every branch): first those of the
// routine's own instructions (*own of them), then those of its near
// callees; at most `limit` instructions.
// A memory operand of the routine's own instructions that one of them
// compares with (or tests, or sets to) an immediate: where a state puts that
// value, or one off, before the run.
struct GenField {
    uint8_t segment;  // 0 ES, 1 CS, 2 SS, 3 DS
    uint8_t rm;       // the ModR/M r/m field; 8: a direct address
    uint16_t disp;
    uint8_t bytes;    // 1 or 2
    uint16_t value;
};

// The bytes of an instruction's prefixes (segment, LOCK, REP).
unsigned gen_prefixes(const uint8_t* code, unsigned len) {
    unsigned o = 0;
    while (o < len && (code[o] == 0x26 || code[o] == 0x2E || code[o] == 0x36 || code[o] == 0x3E ||
                       code[o] == 0xF0 || code[o] == 0xF2 || code[o] == 0xF3))
        o++;
    return o;
}

// The near targets of the instruction at p (opcode at code[o]): those of
// its jumps into `jumps`, a near call's into `calls`; they wrap within the
// code segment at seg_base.
void gen_targets(const uint8_t* code, unsigned len, unsigned o, uint32_t p, uint32_t seg_base,
                 std::vector<uint32_t>* jumps, std::vector<uint32_t>* calls) {
    const uint8_t op = code[o];
    const uint32_t off = p + len - seg_base;
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE3) || op == 0xEB)
        jumps->push_back(seg_base + ((off + (uint32_t)(int8_t)code[len - 1]) & 0xFFFF));
    if ((op == 0xE8 || op == 0xE9) && len >= 3) {
        const uint32_t to = seg_base + ((off + (uint32_t)(int16_t)(code[len - 2] | code[len - 1] << 8)) & 0xFFFF);
        (op == 0xE9 ? jumps : calls)->push_back(to);
    }
}

std::vector<uint16_t> gen_constants(const GenView& v, uint32_t seg_base, uint32_t at, size_t* own,
                                    std::vector<GenField>* fields, size_t limit = 600) {
    std::vector<uint16_t> out;
    std::vector<uint32_t> todo{at}, calls;
    std::vector<bool> seen(v.at.size());
    auto held = [&v](uint32_t p) { return p < v.at.size() && v.at[p] >= 0; };
    *own = 0;
    for (size_t steps = 0; steps < limit;) {
        if (todo.empty()) {
            if (!*own) {
                std::sort(out.begin(), out.end());
                out.erase(std::unique(out.begin(), out.end()), out.end());
                *own = out.size();
            }
            if (calls.empty()) break;
            todo.swap(calls);
        }
        uint32_t p = todo.back();
        todo.pop_back();
        std::optional<GenField> loaded[16];  // a register's value as read from memory, on this straight line
        while (held(p) && !seen[p] && steps < limit) {
            seen[p] = true;
            steps++;
            uint8_t code[16];
            for (int k = 0; k < 16; k++) code[k] = held(p + k) ? (uint8_t)v.at[p + k] : 0;
            int ends = 0;
            unsigned len = rt_insn_length(code, 16, &ends);
            if (!len) break;
            const unsigned o = gen_prefixes(code, len);
            const uint8_t op = code[o], reg = (uint8_t)(o + 1 < len ? (code[o + 1] >> 3) & 7 : 0);
            const bool imm8 = (op < 0x40 && (op & 7) == 4) || op == 0xA8 || (op >= 0xB0 && op <= 0xB7) ||
                              op == 0x6A || op == 0x6B || op == 0x80 || op == 0x82 || op == 0x83 || op == 0xC6 ||
                              (op == 0xF6 && reg == 0) || op == 0xC0 || op == 0xC1;
            const bool imm16 = (op < 0x40 && (op & 7) == 5) || op == 0xA9 || (op >= 0xB8 && op <= 0xBF) ||
                               op == 0x68 || op == 0x69 || op == 0x81 || op == 0xC7 || (op == 0xF7 && reg == 0);
            if (imm8) out.push_back(code[len - 1]);
            if (imm16) out.push_back((uint16_t)(code[len - 2] | code[len - 1] << 8));
            // An immediate against a memory operand (80h-83h: ADD-CMP,
            // C6h/C7h: MOV, F6h/F7h: TEST).
            const bool with_rm = op == 0x80 || op == 0x81 || op == 0x83 || op == 0xC6 || op == 0xC7 ||
                                 ((op == 0xF6 || op == 0xF7) && reg == 0);
            // The memory operand of the instruction (ModR/M at o + 1, or
            // A0h/A1h's direct address), with the segment it reads.
            auto operand = [&code, o](uint8_t bytes) {
                uint8_t segment = 3;
                GenField f{3, 8, 0, bytes, 0};
                if (code[o] == 0xA0 || code[o] == 0xA1) {
                    f.disp = (uint16_t)(code[o + 1] | code[o + 2] << 8);
                } else {
                    const uint8_t mod = code[o + 1] >> 6, rm = code[o + 1] & 7;
                    segment = (rm == 2 || rm == 3 || (rm == 6 && mod != 0)) ? 2 : 3;
                    if (mod == 1) f.disp = (uint16_t)(int8_t)code[o + 2];
                    if (mod == 2 || (mod == 0 && rm == 6)) f.disp = (uint16_t)(code[o + 2] | code[o + 3] << 8);
                    f.rm = mod == 0 && rm == 6 ? 8 : rm;
                }
                for (unsigned k = 0; k < o; k++) {
                    if (code[k] == 0x26) segment = 0;
                    if (code[k] == 0x2E) segment = 1;
                    if (code[k] == 0x36) segment = 2;
                    if (code[k] == 0x3E) segment = 3;
                }
                f.segment = segment;
                return f;
            };
            if (!*own && with_rm && o + 1 < len && (code[o + 1] >> 6) != 3) {
                const bool word = op == 0x81 || op == 0x83 || op == 0xC7 || op == 0xF7;
                GenField f = operand(word ? 2 : 1);
                f.value = op == 0x83 ? (uint16_t)(int8_t)code[len - 1] : out.back();
                fields->push_back(f);
            }
            // A register loaded from memory and then compared with an
            // immediate (MOV AX,[SI+32]; CMP AX,10; JZ ...; CMP AX,20):
            // the memory operand is a compared field too.
            if (!*own && o + 1 < len) {
                const uint8_t mod = code[o + 1] >> 6, rm = code[o + 1] & 7;
                int cmp = -1;  // the register compared: 0-7 words, 8-15 bytes
                if (op == 0x3C) cmp = 8;
                if (op == 0x3D) cmp = 0;
                if ((op == 0x80 || op == 0x81 || op == 0x83) && mod == 3 && reg == 7) cmp = (op == 0x80 ? 8 : 0) + rm;
                if (cmp >= 0) {
                    if (loaded[cmp]) {
                        GenField f = *loaded[cmp];
                        f.value = op == 0x83 ? (uint16_t)(int8_t)code[len - 1] : out.back();
                        fields->push_back(f);
                    }
                } else if (!(op >= 0x70 && op <= 0x7F)) {
                    for (auto& l : loaded) l.reset();
                    if ((op == 0x8A || op == 0x8B) && mod != 3) loaded[(op == 0x8A ? 8 : 0) + reg] = operand(op == 0x8B ? 2 : 1);
                    if (op == 0xA0 || op == 0xA1) loaded[op == 0xA0 ? 8 : 0] = operand(op == 0xA1 ? 2 : 1);
                }
            }
            gen_targets(code, len, o, p, seg_base, &todo, &calls);
            if (ends) break;
            p += len;
        }
    }
    // The callees' constants after the routine's own, each once.
    std::vector<uint16_t> more(out.begin() + (long)*own, out.end());
    out.resize(*own);
    std::sort(more.begin(), more.end());
    for (size_t i = 0; i < more.size(); i++)
        if ((i == 0 || more[i] != more[i - 1]) && !std::binary_search(out.begin(), out.begin() + (long)*own, more[i]))
            out.push_back(more[i]);
    return out;
}

// The bytes of the instructions reachable over the listings' bytes from
// every entry of the program (both ways of every branch, near calls
// followed): a state's compared fields may change a byte a listing holds as
// data (a flag, a count), never one of these.
const std::vector<bool>& gen_code_of(const ModuleDescriptor* m, uint16_t seg, const GenView& v) {
    static std::map<std::pair<std::string, uint16_t>, std::vector<bool>> done;
    auto key = std::make_pair(std::string(m->name), seg);
    auto it = done.find(key);
    if (it != done.end()) return it->second;
    std::vector<bool>& code = done[key];
    code.assign(v.at.size(), false);
    auto held = [&v](uint32_t p) { return p < v.at.size() && v.at[p] >= 0; };
    std::vector<bool> seen(v.at.size());
    for (const ModuleEntry* e = m->entries; e->func; e++) {
        const uint32_t seg_base = (uint32_t)e->seg * 16;
        std::vector<uint32_t> todo{seg_base + e->off};
        while (!todo.empty()) {
            uint32_t p = todo.back();
            todo.pop_back();
            while (held(p) && !seen[p]) {
                seen[p] = true;
                uint8_t b[16];
                for (int k = 0; k < 16; k++) b[k] = held(p + k) ? (uint8_t)v.at[p + k] : 0;
                int ends = 0;
                const unsigned len = rt_insn_length(b, 16, &ends);
                if (!len) break;
                for (unsigned k = 0; k < len && p + k < code.size(); k++) code[p + k] = true;
                gen_targets(b, len, gen_prefixes(b, len), p, seg_base, &todo, &todo);
                if (ends) break;
                p += len;
            }
        }
    }
    return code;
}

const KtGenRow* gen_row_of(const KtGenProgram& p, const ModuleEntry& e) {
    for (const KtGenRow& r : p.rows)
        if (r.seg == e.seg && r.off == e.off) return &r;
    return nullptr;
}

uint64_t gen_env_number(const char* name, uint64_t otherwise) {
    const char* v = getenv(name);
    return v && *v ? strtoull(v, nullptr, 0) : otherwise;
}

// The registered programs (a function's static: the registrations are
// other files' static initialisers).
std::vector<const KtGenProgram*>& gen_programs() {
    static std::vector<const KtGenProgram*> list;
    return list;
}

// What kt_generated_check_state and kt_generated_skipped ask of the check:
// one state from the input, or only why the entry is not run.
struct GenInput {
    uint64_t image_seed;
    KtGenRand state;
    bool skip_only;
    int* probed;  // set once the listing's run alone has ended
};

// The drawn registers: every general word, the arithmetic flags and DF.
void gen_draw_registers(CpuState* cpu, KtGenRand& rand) {
    for (uint16_t* w : {&cpu->ax, &cpu->bx, &cpu->cx, &cpu->dx, &cpu->si, &cpu->di, &cpu->bp}) *w = rand.word();
    cpu->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
}

// Three in four of the compared fields, at the address their operand
// names with the state's registers, get their immediate or one off (not
// over the listings' instructions, which the runs must not see changed).
void gen_put_fields(CpuState* cpu, const std::vector<GenField>& fields, const std::vector<bool>& code, uint16_t seg,
                    KtGenRand& rand) {
    for (const GenField& f : fields) {
        if (!rand.below(4)) continue;
        const uint16_t segs[4] = {cpu->es, cpu->cs, cpu->ss, cpu->ds};
        uint16_t base = 0;
        switch (f.rm) {
        case 0: base = (uint16_t)(cpu->bx + cpu->si); break;
        case 1: base = (uint16_t)(cpu->bx + cpu->di); break;
        case 2: base = (uint16_t)(cpu->bp + cpu->si); break;
        case 3: base = (uint16_t)(cpu->bp + cpu->di); break;
        case 4: base = cpu->si; break;
        case 5: base = cpu->di; break;
        case 6: base = cpu->bp; break;
        case 7: base = cpu->bx; break;
        default: break;
        }
        const uint16_t value = (uint16_t)(f.value + (int)rand.below(3) - 1);
        for (unsigned k = 0; k < f.bytes; k++) {
            const uint16_t off = (uint16_t)(base + f.disp + k);
            const long pos = ((long)segs[f.segment] - seg) * 16 + off;
            if (pos >= 0 && (size_t)pos < code.size() && code[(size_t)pos]) continue;
            rt_write8(cpu, segs[f.segment], off, (uint8_t)(value >> (8 * k)));
        }
    }
}

// A run's end in a fatal error of what the machine does not model: an
// instruction the interpreter lacks, a DOS or BIOS service it does not
// serve, a far transfer to an address no program holds, the processor's
// divide exception (where a translation takes the outcome its description
// allows instead), the host's bound on native recursion (each run reaches it
// at the guest depth its own native frames leave: a translation's calls are
// frames where the listing's run steps them).
bool unmodelled_fatal(const std::string& end) {
    if (end.rfind("fatal error", 0) != 0) return false;
    return end.find("unsupported") != std::string::npos || end.find("interpreter:") != std::string::npos ||
           end.find("unknown address") != std::string::npos || end.find("divide error") != std::string::npos ||
           end.find("native call depth above") != std::string::npos;
}

// KT_GENERATED_TRACE: a line per drawn state, with what decides its
// verdict (the image, the ends, registers, counts and the memory left), so
// that two builds of the kit can be shown to draw and judge alike.
void gen_trace_run(const char* side, const KtDiffRun& run) {
    printf(" %s[%s cycles %llu polls %zu writes %zu regs", side, run.end.c_str(), (unsigned long long)run.cycles,
           run.polls.size(), run.opna.size());
    for (uint16_t w : run.regs.w) printf(" %04X", w);
    uint64_t h = rt_fnv1a(nullptr, 0);
    for (const KtPoll& p : run.polls) {
        h = rt_fnv1a_update(h, &p.key, sizeof p.key);
        h = rt_fnv1a_update(h, &p.cycles, sizeof p.cycles);
    }
    for (const auto& w : run.opna) {
        h = rt_fnv1a_update(h, &w.first, sizeof w.first);
        h = rt_fnv1a_update(h, &w.second, sizeof w.second);
    }
    printf(" trace %016llx]", (unsigned long long)h);
}
void gen_trace(const std::string& name, const KtDiffRoutine& r, const KtDiffRun& probe, const KtDiffResult* res,
               const std::string& why, const CpuState* cpu = nullptr) {
    static const bool on = getenv("KT_GENERATED_TRACE") != nullptr;
    if (!on) return;
    printf("trace %s %s%s image %016llx pushed", name.c_str(), r.far_call ? "far" : "near", r.interrupt ? " int" : "",
           (unsigned long long)rt_fnv1a(r.image.file.data(), r.image.file.size()));
    for (uint16_t w : r.pushed) printf(" %04X", w);
    printf(" stop %llu %04X %d", (unsigned long long)r.stop_after, r.stop_key, r.stop_count);
    gen_trace_run("probe", probe);
    if (res) {
        gen_trace_run("listing", res->listing);
        gen_trace_run("translation", res->translation);
        kt_diff_settle();
        printf(" memory %016llx", (unsigned long long)rt_fnv1a(cpu->mem, RT_MEM_SIZE));
        std::string d = res->difference + "|" + why;
        for (char& ch : d)
            if (ch == '\n') ch = ';';
        printf(" verdict %s", d.c_str());
    }
    printf("\n");
}

}  // namespace

void kt_gen_rate(CpuState* c, int32_t per_ms) {
    Pc98Clock& k = pc98_clock;
    k.cycles_per_ms = per_ms;
    k.ns_per_cycle = 1000000.0 / per_ms;
    k.time_offset_ns = k.now_ns - (int64_t)((double)c->cycles * k.ns_per_cycle);
    rt_poll_deadline = 0;
}

bool kt_generated_register(const KtGenProgram* program) {
    std::vector<const KtGenProgram*>& list = gen_programs();
    auto at = list.begin();
    while (at != list.end() && strcmp((*at)->module->name, program->module->name) < 0) at++;
    list.insert(at, program);
    return true;
}

const std::vector<const KtGenProgram*>& kt_generated_programs() { return gen_programs(); }

std::vector<size_t> kt_generated_entries(const ModuleDescriptor* module) {
    std::vector<size_t> out;
    for (size_t i = 0; module->entries && module->entries[i].func; i++) out.push_back(i);
    return out;
}

std::string kt_generated_name(const ModuleDescriptor* module, size_t index) {
    const ModuleEntry& e = module->entries[index];
    std::string name = "at_";
    if (e.seg) name += gen_hex4(e.seg) + "_";
    return name + gen_hex4(e.off) + "h";
}

// A case's verdict, counted in the outcome: `end` the end of the listing's
// run that found the state a case (probe).
static void gen_judge(CpuState* cpu, const KtGenRow& row, const KtDiffRoutine& r, KtDiffResult& res, const KtDiffRun& probe,
               const std::string& end, const std::string& name, KtGenOutcome* o, int* entered) {
    KtGenOutcome& out = *o;
    if (r.stop_count && res.listing.end == "stop" && res.translation.end == "stop" &&
        res.difference.rfind("instructions:", 0) == 0 && res.translation.cycles >= res.listing.cycles &&
        res.translation.cycles <= res.listing.cycles + row.ahead) {
        // Stopped at one visit, the translation's count is as far ahead
        // there as at any polling point.
        const size_t eol = res.difference.find('\n');
        res.difference = eol == std::string::npos ? "" : res.difference.substr(eol + 1);
    }
    if (*entered == 0 && (end == "near return" || end == "return")) *entered = r.far_call ? 2 : 1;
    if (end == "stop") out.stopped++;
    else out.returned++;
    if (!r.far_call) out.near_calls++;
    out.cases++;
    std::string why = row.ahead ? kt_diff_ahead_difference(res, row.ahead) : res.difference;
    if (row.judge) {
        why = row.judge(res);
        // The game check takes the case noted last as judged here.
        if (kt_check_diff_active()) kt_check_diff_judged(why);
    }
    gen_trace(name, r, probe, &res, why, cpu);
    if (why.empty()) {
        out.agreed++;
        return;
    }
    out.differences.push_back(name + (r.interrupt ? ", interrupt" : r.far_call ? ", far call" : ", near call") + ": " +
                              why);
}

// The check of an entry: its states drawn from seeds, or (input) the one
// the input gives.
static KtGenOutcome gen_check(CpuState* cpu, const KtGenProgram& p, size_t index, const GenInput* input) {
    KtGenOutcome out;
    const ModuleDescriptor* m = p.module;
    const ModuleEntry& e = m->entries[index];
    out.where = std::string(m->name) + " " + (e.seg ? gen_hex4(e.seg) + ":" : "") + gen_hex4(e.off) + "h";
    const KtGenRow none;
    const KtGenRow* row = gen_row_of(p, e);
    if (!row) row = &none;
    if (row->alone) {
        out.skipped = row->alone;
        return out;
    }
    KtDiffRoutine base;
    base.module = m;
    base.entry = e.off;
    base.fn = e.func;
    base.entry_seg = e.seg;
    if (p.place) p.place(cpu, &base);
    base.stop_after = row->budget ? row->budget : p.budget;
    // The interpreted run's bound as far past the budget as past none, so
    // that a long budget, not the bound, ends both runs.
    base.max_instructions += base.stop_after;
    base.callees.clear();
    for (int far = 0; far < 2; far++)
        for (uint16_t off : far ? row->far_callees : row->callees) {
            const ModuleEntry* c = m->entries;
            while (c->func && !(c->seg == e.seg && c->off == off)) c++;
            if (!c->func) {
                out.differences.push_back("its row names a callee at " + gen_hex4(off) + "h, which is no entry");
                return out;
            }
            base.callees.push_back({off, c->func, far == 1});
        }
    for (uint16_t off : row->other_callees) {
        const ModuleEntry* c = m->entries;
        while (c->func && !(c->seg == row->other_seg && c->off == off)) c++;
        if (!c->func) {
            out.differences.push_back("its row names a callee at " + gen_hex4(row->other_seg) + ":" + gen_hex4(off) +
                                      "h, which is no entry");
            return out;
        }
        base.callees.push_back({off, c->func, true, row->other_seg});
    }
    base.pushed = row->pushed;
    base.popped = row->popped;
    base.on_poll = row->on_poll;
    base.close_opened_files = true;
    const GenView& view = gen_view_of(m, base.seg);
    const uint32_t at = (uint32_t)e.seg * 16 + e.off;
    if (at >= view.at.size() || view.at[at] < 0) {
        out.skipped = "no listing holds its bytes";
        return out;
    }
    if (input && input->skip_only) return out;
    // The program's bytes that the listings hold.
    std::vector<bool> held(view.at.size());
    for (size_t k = 0; k < held.size(); k++) held[k] = view.at[k] >= 0;
    base.held = &held;
    size_t own = 0;
    std::vector<GenField> fields;
    const std::vector<uint16_t> constants = gen_constants(view, (uint32_t)e.seg * 16, at, &own, &fields);
    if (getenv("KT_GENERATED_VERBOSE")) {
        printf("%s %04Xh constants (%zu own):", m->name, e.off, own);
        for (uint16_t k : constants) printf(" %X", k);
        printf("\n");
    }
    const uint32_t load = m->load_offset;
    uint32_t end = (uint32_t)view.at.size();
    if (p.image_bytes && load + p.image_bytes > end) end = load + p.image_bytes;
    const int states =
        input ? 1 : (int)gen_env_number("KT_GENERATED_STATES", (uint64_t)(row->states ? row->states : p.states));
    const uint64_t seed = p.seed + gen_env_number("KT_GENERATED_SEED", 0);
    // The image as the listings hold it (00h where none does), and its
    // stretches of bytes held and unheld: the same for every state.
    std::vector<uint8_t> listed(end > load ? end - load : 0, 0);
    std::vector<bool> file_held(listed.size());
    for (size_t k = 0; k < listed.size(); k++) {
        int16_t v = load + k < view.at.size() ? view.at[load + k] : -1;
        file_held[k] = v >= 0;
        listed[k] = v >= 0 ? (uint8_t)v : 0;
    }
    const GenRuns image_runs = gen_runs_of(file_held);
    // Every state from the machine as the entry's check found it; a case's
    // end is not looked at before the next state puts that machine back.
    kt_diff_keep_machine(cpu);
    kt_diff_end_on_demand(true);
    int entered = row->call;  // 0: not known yet; 1: CALL; 2: CALL FAR
    // An entry inside a routine pops what the routine pushed before it:
    // without a row's frame, while no state is kept, after 8 draws every 4
    // one more drawn word of that frame (up to 14: a PUSHA and more).
    const bool search = row->pushed.empty();
    for (int drawn = 0; out.cases < states && drawn < (input ? 1 : 4 * states); drawn++) {
        out.drawn++;
        if (search && out.cases == 0 && drawn >= 8 && drawn % 4 == 0 && out.frame < 14) out.frame++;
        kt_diff_restore_machine(cpu);
        KtGenRand rand{input ? input->image_seed : seed ^ ((uint64_t)at << 24) ^ ((uint64_t)drawn << 48), &constants,
                       own};
        rand.next();
        KtDiffRoutine r = base;
        if (search)
            for (int k = 0; k < out.frame; k++) r.pushed.push_back(rand.word());
        r.image.load_offset = (uint16_t)load;
        r.image.file = listed;
        if (p.data) {
            gen_unheld_runs = &image_runs;
            p.data(&r.image, file_held, rand);
            gen_unheld_runs = nullptr;
            // The listings' bytes as they stand, whatever the hook wrote.
            const size_t n = std::min(r.image.file.size(), listed.size());
            for (const GenRun& h : image_runs.held)
                if (h.from < n) memcpy(r.image.file.data() + h.from, listed.data() + h.from, std::min(h.to, n) - h.from);
        } else {
            gen_draw_runs(r.image.file.data(), image_runs.unheld, 0, r.image.file.size(), rand);
        }
        KtGenRand state = input ? input->state : KtGenRand{rand.next()};
        state.constants = &constants;
        state.own = own;
        const KtGenProgram* program = &p;
        const uint16_t cs_rel = e.seg;
        const std::vector<GenField>* compared = &fields;
        const std::vector<bool>* code = &gen_code_of(m, base.seg, view);
        const uint16_t seg = r.seg;
        KtDiffCase c{input ? "a state of the input (image seed " + std::to_string(input->image_seed) + ")"
                           : "state " + std::to_string(drawn) + " (seed " + std::to_string(seed) + ")",
                     [program, row, state, cs_rel, compared, code, seg](CpuState* cpu) {
                         KtGenRand rs = state;
                         if (program->state)
                             program->state(cpu, rs);
                         else
                             gen_draw_registers(cpu, rs);
                         cpu->cs = (uint16_t)(cpu->cs + cs_rel);
                         gen_put_fields(cpu, *compared, *code, seg, rs);
                         if (row->setup) row->setup(cpu, rs);
                     }};
        // The listing's own run, alone and on the listing's bytes, decides
        // whether the state is a case (the translation runs only states
        // that the listing's bytes describe) and, unless the row says, how
        // the routine is entered (the first run that returns decides for
        // the entry's later states).
        r.far_call = entered != 1;
        r.interrupt = row->call == 3;
        // A run that ends in a fatal error of what the machine does not
        // model (an instruction, a service) is no case either; one of the
        // program's own (its end outside a run) is compared like any end.
        // (The machine is put back below: the kept one, or for a second run
        // or after the last draw the state this one started from.)
        const int draws = input ? 1 : 4 * states;
        // The ends that make a state no case: the listing's run went where
        // no translation follows.
        auto no_case = [&out, search](const std::string& end) {
            // A return through a word of the searched frame: the routine pops
            // fewer words than the frame holds, which keeps that many.
            int popped = 0;
            if (sscanf(end.c_str(), "returned through its caller's frame after popping %d", &popped) == 1) {
                if (search && popped < out.frame) out.frame = popped;
                return true;
            }
            for (const char* why : {"left the listing's bytes", "ran the bytes it stored", "an indirect transfer to",
                                    "returned through the return address stored over",
                                    "returned at"})
                if (end.rfind(why, 0) == 0) return true;
            return unmodelled_fatal(end);
        };
        // Once the entry's call is known, a row without an allowance runs
        // the case as the listing's run decides it (its listing run is the
        // one the state is judged by); in the game check where the user's
        // bytes are the listings' own, else the case runs the user's bytes
        // where the listing's run decides on the listings'.
        KtDiffResult res;
        if (!input && entered != 0 && !row->ahead && kt_diff_bytes_are_listings(r)) {
            bool ran = false;
            res = kt_diff_case_if(
                cpu, r, c, [&no_case](const std::string& end) { return !no_case(end); }, drawn + 1 == draws, &ran);
            if (!ran) {
                out.left = res.listing.end;
                gen_trace(c.name, r, res.listing, nullptr, "");
                continue;
            }
            gen_judge(cpu, *row, r, res, res.listing, res.listing.end, c.name, &out, &entered);
            continue;
        }
        const KtDiffAfter after = entered == 0 || drawn + 1 == draws ? KtDiffAfter::keep : KtDiffAfter::leave;
        KtDiffRun probe = kt_diff_listing_run(cpu, r, c, after);
        if (no_case(probe.end)) {
            out.left = probe.end;
            gen_trace(c.name, r, probe, nullptr, "");
            continue;
        }
        if (entered == 0 && probe.end == "near return") {
            // Entered by CALL the stack is two bytes higher: a state that
            // writes over its own return address there is no case either.
            r.far_call = false;
            kt_diff_listing_put_back(cpu);
            probe = kt_diff_listing_run(cpu, r, c, drawn + 1 == draws ? KtDiffAfter::keep : KtDiffAfter::leave);
            if (no_case(probe.end)) {
                out.left = probe.end;
                gen_trace(c.name, r, probe, nullptr, "");
                continue;
            }
        }
        const std::string end = probe.end;
        if (row->ahead && end == "stop" && !probe.polls.empty()) {
            // A translation that runs ahead at the polling points reaches
            // the budget at an earlier visit than the listing: both runs
            // stop at the visit where the listing's reached it.
            const uint16_t key = (uint16_t)probe.polls.back().key;
            int visits = 0;
            for (const KtPoll& poll : probe.polls) visits += (uint16_t)poll.key == key;
            r.stop_after = 0;
            r.stop_key = key;
            r.stop_count = visits;
        }
        kt_diff_restore_machine(cpu);
        if (input && input->probed) *input->probed = 1;
        res = kt_diff_case(cpu, r, c);
        gen_judge(cpu, *row, r, res, probe, end, c.name, &out, &entered);
    }
    // A last state that was no case leaves the machine as its run started.
    kt_diff_end_on_demand(false);
    kt_diff_listing_put_back(cpu);
    return out;
}

KtGenOutcome kt_generated_check(CpuState* cpu, const KtGenProgram& p, size_t index) {
    return gen_check(cpu, p, index, nullptr);
}

KtGenOutcome kt_generated_check_state(CpuState* cpu, const KtGenProgram& p, size_t index, uint64_t image_seed,
                                      const KtGenRand& state, int* probed) {
    const GenInput input{image_seed, state, false, probed};
    return gen_check(cpu, p, index, &input);
}

std::string kt_generated_skipped(CpuState* cpu, const KtGenProgram& p, size_t index) {
    const GenInput input{0, KtGenRand{0}, true, nullptr};
    return gen_check(cpu, p, index, &input).skipped;
}

std::string kt_generated_where(const KtGenProgram& p, size_t index) {
    const ModuleEntry& e = p.module->entries[index];
    return std::string(p.module->name) + " " + (e.seg ? gen_hex4(e.seg) + ":" : "") + gen_hex4(e.off) + "h";
}

void kt_generated_run(CpuState* cpu, const KtGenProgram& p, size_t index) {
    KtGenOutcome o = kt_generated_check(cpu, p, index);
    const ModuleEntry& e = p.module->entries[index];
    const std::string& where = o.where;
    if (!o.skipped.empty()) {
        // The game check names it in its report with the reason.
        kt_check_skip_note(p.module, (uint32_t)e.seg * 16 + e.off, o.skipped);
        GTEST_SKIP() << where << ": " << o.skipped;
    }
    for (const std::string& d : o.differences) ADD_FAILURE() << where << ", " << d;
    if (o.cases == 0 && o.differences.empty())
        ADD_FAILURE() << where << ": none of " << o.drawn
                      << " drawn states is a case (the last: " << o.left
                      << "): its row in the program's table says what it needs or why it cannot run alone";
    if (getenv("KT_GENERATED_VERBOSE"))
        printf("%s: %d cases (%d returned, %d at the budget) of %d drawn, %d agree; a frame of %d words\n",
               where.c_str(), o.cases, o.returned, o.stopped, o.drawn, o.agreed, o.frame);
}
