#include "tests/support/kt_generated.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

#include "runtime/core/cpu.h"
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

uint64_t KtGenRand::next() {
    uint64_t v;
    if (in_size && take(8, &v)) return v;
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t KtGenRand::below(uint32_t n) {
    uint64_t v;
    if (in_size && n && take(n <= 0x100 ? 1 : n <= 0x10000 ? 2 : 4, &v)) return (uint32_t)(v % n);
    return n ? (uint32_t)(next() % n) : 0;
}

uint8_t KtGenRand::byte() {
    uint64_t v;
    if (in_size && take(1, &v)) return (uint8_t)v;
    switch (below(10)) {
    case 0:
    case 1: return 0;
    case 2: return 1;
    case 3: return 0xFF;
    case 4: return (uint8_t)below(9);
    case 5: return (uint8_t)(1u << below(8));
    default: return (uint8_t)next();
    }
}

uint16_t KtGenRand::word() {
    uint64_t v;
    if (in_size && take(2, &v)) return (uint16_t)v;
    switch (below(10)) {
    case 0:
    case 1: return 0;
    case 2: return 1;
    case 3: return 0xFFFF;
    case 4: return (uint16_t)below(9);
    case 5: return (uint16_t)(1u << below(16));
    case 6: return (uint16_t)(0x10000 - 1 - below(8));
    default: return (uint16_t)next();
    }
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

}  // namespace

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

// The check of an entry: its states drawn from seeds, or (input) the one
// the input gives.
static KtGenOutcome gen_check(CpuState* cpu, const KtGenProgram& p, size_t index, const GenInput* input) {
    KtGenOutcome out;
    const ModuleDescriptor* m = p.module;
    const ModuleEntry& e = m->entries[index];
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
    base.pushed = row->pushed;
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
    const uint32_t load = m->load_offset;
    uint32_t end = (uint32_t)view.at.size();
    if (p.image_bytes && load + p.image_bytes > end) end = load + p.image_bytes;
    const int states =
        input ? 1 : (int)gen_env_number("KT_GENERATED_STATES", (uint64_t)(row->states ? row->states : p.states));
    const uint64_t seed = p.seed + gen_env_number("KT_GENERATED_SEED", 0);
    for (int drawn = 0; out.cases < states && drawn < (input ? 1 : 4 * states); drawn++) {
        out.drawn++;
        KtGenRand rand{input ? input->image_seed : seed ^ ((uint64_t)at << 24) ^ ((uint64_t)drawn << 48)};
        rand.next();
        KtDiffRoutine r = base;
        r.image.load_offset = (uint16_t)load;
        r.image.file.assign(end > load ? end - load : 0, 0);
        std::vector<bool> file_held(r.image.file.size());
        for (size_t k = 0; k < r.image.file.size(); k++) {
            int16_t v = load + k < view.at.size() ? view.at[load + k] : -1;
            file_held[k] = v >= 0;
            r.image.file[k] = v >= 0 ? (uint8_t)v : 0;
        }
        if (p.data) {
            p.data(&r.image, file_held, rand);
            for (size_t k = 0; k < r.image.file.size(); k++)
                if (file_held[k]) r.image.file[k] = (uint8_t)view.at[load + k];
        } else {
            for (size_t k = 0; k < r.image.file.size(); k++)
                if (!file_held[k]) r.image.file[k] = rand.byte();
        }
        const KtGenRand state = input ? input->state : KtGenRand{rand.next()};
        const KtGenProgram* program = &p;
        const uint16_t cs_rel = e.seg;
        KtDiffCase c{input ? "a state of the input (image seed " + std::to_string(input->image_seed) + ")"
                           : "state " + std::to_string(drawn) + " (seed " + std::to_string(seed) + ")",
                     [program, row, state, cs_rel](CpuState* cpu) {
                         KtGenRand rs = state;
                         if (program->state)
                             program->state(cpu, rs);
                         else
                             gen_draw_registers(cpu, rs);
                         cpu->cs = (uint16_t)(cpu->cs + cs_rel);
                         if (row->setup) row->setup(cpu, rs);
                     }};
        // The listing's own run decides whether the state is a case and,
        // unless the row says, how the routine is entered.
        r.far_call = row->call != 1;
        r.interrupt = row->call == 3;
        KtDiffRun probe = kt_diff_listing_run(cpu, r, c);
        // The ends that make a state no case: the listing's run went where
        // no translation follows.
        auto no_case = [](const std::string& end) {
            for (const char* why : {"left the listing's bytes", "ran the bytes it stored", "an indirect transfer to"})
                if (end.rfind(why, 0) == 0) return true;
            return false;
        };
        if (no_case(probe.end)) {
            out.left = probe.end;
            continue;
        }
        if (row->call == 0 && probe.end == "near return") {
            // Entered by CALL the stack is two bytes higher: a state that
            // writes over its own return address there is no case either.
            r.far_call = false;
            probe = kt_diff_listing_run(cpu, r, c);
            if (no_case(probe.end)) {
                out.left = probe.end;
                continue;
            }
        }
        if (row->ahead && probe.end == "stop" && !probe.polls.empty()) {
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
        if (probe.end == "stop") out.stopped++;
        else out.returned++;
        out.cases++;
        if (input && input->probed) *input->probed = 1;
        KtDiffResult res = kt_diff_case(cpu, r, c);
        if (r.stop_count && res.listing.end == "stop" && res.translation.end == "stop" &&
            res.difference.rfind("instructions:", 0) == 0 && res.translation.cycles >= res.listing.cycles &&
            res.translation.cycles <= res.listing.cycles + row->ahead) {
            // Stopped at one visit, the translation's count is as far ahead
            // there as at any polling point.
            const size_t eol = res.difference.find('\n');
            res.difference = eol == std::string::npos ? "" : res.difference.substr(eol + 1);
        }
        std::string why = row->ahead ? kt_diff_ahead_difference(res, row->ahead) : res.difference;
        if (row->judge) {
            why = row->judge(res);
            // The game check takes the case noted last as judged here.
            if (kt_check_diff_active()) kt_check_diff_judged(why);
        }
        if (why.empty()) {
            out.agreed++;
            continue;
        }
        out.differences.push_back(c.name + (r.interrupt ? ", interrupt" : r.far_call ? ", far call" : ", near call") +
                                  ": " + why);
    }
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
    std::string where = kt_generated_where(p, index);
    if (!o.skipped.empty()) {
        // The game check names it in its report with the reason.
        kt_check_skip_note(p.module, (uint32_t)e.seg * 16 + e.off, o.skipped);
        GTEST_SKIP() << where << ": " << o.skipped;
    }
    for (const std::string& d : o.differences) ADD_FAILURE() << where << ", " << d;
    if (o.cases == 0 && o.differences.empty())
        ADD_FAILURE() << where << ": none of " << o.drawn
                      << " drawn states keeps its listing's run within the listings' bytes (the last " << o.left
                      << "): its row in the program's table says what it needs or why it cannot run alone";
    if (getenv("KT_GENERATED_VERBOSE"))
        printf("%s: %d cases (%d returned, %d at the budget) of %d drawn, %d agree\n", where.c_str(), o.cases,
               o.returned, o.stopped, o.drawn, o.agreed);
}
