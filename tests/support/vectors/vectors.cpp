#include "tests/support/vectors/vectors.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>

#include "runtime/core/interp.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/vectors/json.h"

// ---------------------------------------------------------------------------
// Where this system's definition differs from the processors the vectors were
// captured on. Every rule names the system behaviour it follows; no case is
// skipped for any other reason.

static bool is_prefix(unsigned b) {
    return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0xF0 || b == 0xF2 || b == 0xF3;
}

const char* kt_vector_skip_reason(const KtVectorCase& c) {
    size_t i = 0;
    while (i < c.bytes.size() && is_prefix(c.bytes[i])) i++;
    unsigned op = i < c.bytes.size() ? c.bytes[i] : 0x100;
    unsigned modrm = i + 1 < c.bytes.size() ? c.bytes[i + 1] : 0;
    unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
    bool i8086 = strcmp(c.arch, "8086") == 0;

    // Memory wraps at 1 MB here while the 80286 reaches above it: the runner
    // places and compares the bytes at their wrapped addresses, which is
    // exact unless two of them meet there.
    if (c.addresses_alias) return "addresses above 1 MB alias once wrapped at 1 MB";

    if (i8086) {
        // 60h-6Fh are the 80186 instructions (and the unsupported 62h-67h)
        // here, not the 8086's aliases of 70h-7Fh.
        if (op >= 0x60 && op <= 0x6F) return "60h-6Fh: 80186 instructions, not 8086 Jcc aliases";
        // C0h, C1h, C8h and C9h are the 80186 shifts by an immediate, ENTER
        // and LEAVE here, not the 8086's aliases of C2h, C3h, CAh and CBh.
        if (op == 0xC0 || op == 0xC1 || op == 0xC8 || op == 0xC9)
            return "C0h/C1h/C8h/C9h: 80186 instructions, not 8086 RET aliases";
        // Shift group reg 6 is SHL here, not the 8086's undocumented form.
        if (op >= 0xD0 && op <= 0xD3 && reg == 6) return "shift group /6: SHL here";
        // Shift and rotate counts are taken AND 31 here; the 8086 uses all 8 bits.
        if ((op == 0xD2 || op == 0xD3) && (c.cx & 0xFF) >= 32) return "shift count CL >= 32 (masked to 5 bits here)";
        // PUSH SP pushes the value SP had before the push; the 8086 pushes the new one.
        if (op == 0x54) return "PUSH SP pushes the old SP here";
        if (op == 0xFF && reg == 6 && mod == 3 && rm == 4) return "PUSH SP pushes the old SP here";
    }
    // Unsupported encodings end with a fatal error here.
    if (op == 0x0F || (op >= 0x62 && op <= 0x67 && !i8086) || op == 0xD6 || (op >= 0xD8 && op <= 0xDF) ||
        op == 0xF1)
        return "unsupported encoding (fatal here)";
    if (op == 0xFE && reg > 1) return "unsupported encoding (fatal here)";
    if (op == 0xFF && reg == 7) return "unsupported encoding (fatal here)";
    if (op == 0x8E && (reg & 3) == 1) return "MOV CS, r/m16 (fatal here)";
    // Every INT goes to DOS here.
    if (op == 0xCC || op == 0xCD) return "INT goes to DOS here";
    if (op == 0xCE && (c.flags & 0x0800)) return "INTO with OF set goes to DOS here";
    // No processor exception is ever emulated: a divide error or AAM 0 is a
    // fatal error here, where the processor entered INT 0.
    if (((op == 0xF6 || op == 0xF7) && reg >= 6) || op == 0xD4)
        if (c.final_sp_changed) return "divide error (fatal here, INT 0 on the processor)";
    // The same for the 80286's exception on a word access at offset FFFFh:
    // an instruction that loads no CS ended with another CS.
    bool loads_cs = op == 0x9A || op == 0xEA || op == 0xCA || op == 0xCB || op == 0xCF ||
                    (op == 0xFF && (reg == 3 || reg == 5));
    if (!loads_cs && c.final_cs_changed) return "processor exception (not emulated here)";
    if (i8086 && (op == 0xF6 || op == 0xF7) && reg == 7) {
        // A repeat prefix has no effect on IDIV here; the 8086 negates the quotient.
        for (size_t k = 0; k < i; k++)
            if (c.bytes[k] == 0xF2 || c.bytes[k] == 0xF3) return "IDIV with a repeat prefix (8086 negates)";
    }
    if (i8086 && (op == 0x27 || op == 0x2F)) {
        // DAA and DAS follow the x86 definition here: the high digit is
        // adjusted when AL was above 99h or CF was set, and DAS carries the
        // borrow of the low-digit step into CF. With AF set the 8086 compares
        // AL with 9Fh instead, and its DAS drops that borrow.
        unsigned al = c.ax & 0xFF;
        bool af = c.flags & 0x10, cf = c.flags & 0x01;
        if (af && !cf && al > 0x99 && al <= 0x9F) return "DAA/DAS: 8086 high-digit test with AF set";
        if (op == 0x2F && af && !cf && al < 6) return "DAS: 8086 drops the low-digit borrow";
    }
    // LEA, LES and LDS with a register operand use offset 0000:0000 here;
    // so do the far transfers through a register operand (FF /3, FF /5).
    if ((op == 0x8D || op == 0xC4 || op == 0xC5) && mod == 3) return "LEA/LES/LDS with a register operand";
    if (op == 0xFF && (reg == 3 || reg == 5) && mod == 3) return "far CALL/JMP with a register operand";
    return nullptr;
}

// ---------------------------------------------------------------------------
// Metadata: the flag mask per opcode (and per reg for groups).

struct Metadata {
    std::string arch;
    KtJson opcodes;
};

static const Metadata* metadata_for(const std::string& dir, std::string* error) {
    static std::map<std::string, std::unique_ptr<Metadata>> cache;
    auto it = cache.find(dir);
    if (it != cache.end()) return it->second.get();
    std::string text, perr;
    KtJson root;
    if (!kt_read_file(dir + "/metadata.json", &text)) {
        *error = "cannot read " + dir + "/metadata.json";
        return nullptr;
    }
    if (!kt_json_parse(text, &root, &perr)) {
        *error = dir + "/metadata.json: " + perr;
        return nullptr;
    }
    std::unique_ptr<Metadata> m(new Metadata);
    const KtJson* cpu = root.find("cpu");
    m->arch = cpu && cpu->str == "8086" ? "8086" : "80286";
    if (const KtJson* ops = root.find("opcodes")) m->opcodes = *ops;
    const Metadata* r = m.get();
    cache[dir] = std::move(m);
    return r;
}

static unsigned flags_mask(const Metadata& md, const std::string& op, int reg) {
    const KtJson* e = md.opcodes.find(op.c_str());
    if (e && reg >= 0) {
        const KtJson* regs = e->find("reg");
        e = regs ? regs->find(std::to_string(reg).c_str()) : nullptr;
    }
    const KtJson* mask = e ? e->find("flags-mask") : nullptr;
    return mask ? (unsigned)mask->as_int() : 0xFFFF;
}

// ---------------------------------------------------------------------------
// Running one case.

static const char* const REG_NAMES[] = {"ax", "bx", "cx", "dx", "si", "di", "bp",
                                        "sp", "cs", "ds", "es", "ss", "ip", "flags"};
enum { R_SP = 7, R_IP = 12, R_FLAGS = 13, R_COUNT = 14 };

static uint16_t* reg_field(CpuState* cpu, int i) {
    static uint16_t CpuState::* const fields[] = {
        &CpuState::ax, &CpuState::bx, &CpuState::cx, &CpuState::dx, &CpuState::si,
        &CpuState::di, &CpuState::bp, &CpuState::sp, &CpuState::cs, &CpuState::ds,
        &CpuState::es, &CpuState::ss};
    return &(cpu->*fields[i]);
}

static std::vector<uint8_t>& memory() {
    static std::vector<uint8_t> mem(RT_MEM_SIZE);
    return mem;
}

static uint8_t& byte_at(uint32_t a) {
    a &= 0xFFFFF;
    if (rt_in_window(a)) return kt_fakes.vram[a];
    return memory()[a];
}

// The case being run, named when a fatal error ends the process in it.
static char running_case[512];
static void report_running_case() {
    if (running_case[0]) fprintf(stderr, "x86 vectors: the process ended inside %s\n", running_case);
}

static void get_regs(const KtJson* regs, unsigned v[R_COUNT], bool present[R_COUNT]) {
    for (int i = 0; i < R_COUNT; i++) {
        const KtJson* r = regs ? regs->find(REG_NAMES[i]) : nullptr;
        if (present) present[i] = r != nullptr;
        if (r) v[i] = (unsigned)r->as_int();
    }
}

bool kt_vectors_run_file(const std::string& path, KtVectorResult* res, size_t keep) {
    static bool hooked = false;
    if (!hooked) {
        atexit(report_running_case);
        hooked = true;
    }
    *res = KtVectorResult();
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (dir.empty()) dir = ".";
    std::string base = path.substr(path.find_last_of('/') + 1);
    // "D2.4.json.gz": opcode D2, reg 4; "A4.json.gz": opcode A4.
    std::string stem = base.substr(0, base.find(".json"));
    std::string file_op = stem.substr(0, stem.find('.'));
    int file_reg = stem.find('.') == std::string::npos ? -1 : atoi(stem.c_str() + stem.find('.') + 1);

    const Metadata* md = metadata_for(dir, &res->error);
    if (!md) return false;
    std::string text, perr;
    KtJson root;
    if (!kt_read_file(path, &text)) {
        res->error = "cannot read " + path;
        return false;
    }
    if (!kt_json_parse(text, &root, &perr) || root.kind != KtJson::ARR) {
        res->error = path + ": " + (perr.empty() ? "not an array" : perr);
        return false;
    }
    text.clear();
    text.shrink_to_fit();

    unsigned mask = flags_mask(*md, file_op, file_reg);
    // The 80286 in real mode holds FLAGS bits 12-15 at 0; the system keeps
    // the word as it was given.
    if (md->arch == "80286") mask &= 0x0FFF;
    // POPF here stores the popped word AND 0FD5h OR 0002h and IRET the whole
    // word, while the 8086 holds bits 12-15 at 1: compare the defined bits.
    if (md->arch == "8086" && (file_op == "9D" || file_op == "CF")) mask &= 0x0FD5;

    if (kt_fakes.vram.size() < 0x100000) kt_fakes.clear();
    // The window's store starts blank: what an earlier test of the process
    // wrote there is no case's write.
    std::fill(kt_fakes.vram.begin(), kt_fakes.vram.end(), 0);
    std::vector<uint8_t>& mem = memory();
    CpuState cpu;
    std::map<std::string, int> skip_index;

    for (const KtJson& t : root.items) {
        const KtJson* init = t.find("initial");
        const KtJson* fin = t.find("final");
        const KtJson* bytes = t.find("bytes");
        const KtJson* name = t.find("name");
        const KtJson* idx = t.find("idx");
        if (!init || !fin || !bytes) {
            res->error = path + ": a case without initial, final or bytes";
            return false;
        }
        const KtJson* iram = init->find("ram");
        const KtJson* fram = fin->find("ram");
        unsigned start[R_COUNT] = {0};
        unsigned want[R_COUNT];
        bool named[R_COUNT];
        get_regs(init->find("regs"), start, nullptr);
        memcpy(want, start, sizeof want);
        get_regs(fin->find("regs"), want, named);

        KtVectorCase vc;
        vc.arch = md->arch.c_str();
        for (const KtJson& b : bytes->items) vc.bytes.push_back((unsigned)b.as_int());
        vc.ax = start[0];
        vc.cx = start[2];
        vc.flags = start[R_FLAGS];
        vc.final_sp_changed = named[R_SP] && want[R_SP] != start[R_SP];
        vc.final_cs_changed = named[8] && want[8] != start[8];
        vc.addresses_alias = false;
        {
            std::map<uint32_t, uint32_t> wrapped;
            for (const KtJson* list : {iram, fram})
                if (list)
                    for (const KtJson& e : list->items) {
                        if (e.items.size() != 2) {
                            res->error = path + ": a memory entry is not [address, byte]";
                            return false;
                        }
                        uint32_t a = (uint32_t)e.items[0].as_int();
                        auto ins = wrapped.insert({a & 0xFFFFF, a});
                        if (!ins.second && ins.first->second != a) vc.addresses_alias = true;
                    }
        }
        if (const char* why = kt_vector_skip_reason(vc)) {
            res->skipped++;
            auto it = skip_index.find(why);
            if (it == skip_index.end()) {
                skip_index[why] = (int)res->skips.size();
                res->skips.push_back({why, 1});
            } else {
                res->skips[it->second].count++;
            }
            continue;
        }

        // OF after a shift or rotate by a count other than 1 is undefined on
        // the processors; the metadata masks it for every such form but the
        // 80286's C0 /3 (RCR) and /5 (SHR), so mask it there too.
        unsigned case_mask = mask;
        if (md->arch == "80286" && file_op == "C0" && (file_reg == 3 || file_reg == 5) &&
            vc.bytes.size() >= 2 && (vc.bytes[vc.bytes.size() - 2] & 31) != 1)
            case_mask &= ~0x0800u;
        // The 80286 cases end with a HLT, which the processor executed too.
        if (md->arch == "80286" && !vc.bytes.empty() && vc.bytes.back() == 0xF4)
            want[R_IP] = (want[R_IP] - 1) & 0xFFFF;

        memset(&cpu, 0, sizeof cpu);
        cpu.mem = mem.data();
        for (int i = 0; i < 12; i++) *reg_field(&cpu, i) = (uint16_t)start[i];
        cpu.flags = (uint16_t)start[R_FLAGS];
        if (iram)
            for (const KtJson& e : iram->items) byte_at((uint32_t)e.items[0].as_int()) = (uint8_t)e.items[1].as_int();
        kt_fakes.events.clear();
        kt_fakes.port_answers.clear();

        snprintf(running_case, sizeof running_case, "%s case %lld (%s)", path.c_str(),
                 idx ? idx->as_int() : -1LL, name ? name->str.c_str() : "?");
        uint16_t ip = rt_interp_step(&cpu, (uint16_t)start[R_IP]);
        running_case[0] = 0;

        std::string detail;
        char buf[96];
        for (int i = 0; i < R_COUNT; i++) {
            unsigned got = i == R_IP ? ip : i == R_FLAGS ? cpu.flags : *reg_field(&cpu, i);
            unsigned m = i == R_FLAGS ? case_mask : 0xFFFF;
            if ((got & m) == (want[i] & m)) continue;
            snprintf(buf, sizeof buf, "%s%s %04x want %04x", detail.empty() ? "" : "; ", REG_NAMES[i], got, want[i]);
            detail += buf;
        }
        if (fram)
            for (const KtJson& e : fram->items) {
                uint32_t a = (uint32_t)e.items[0].as_int();
                unsigned w = (unsigned)e.items[1].as_int(), got = byte_at(a);
                if (got == w) continue;
                snprintf(buf, sizeof buf, "%sram[%05x] %02x want %02x", detail.empty() ? "" : "; ", a, got, w);
                detail += buf;
            }
        // Leave memory zeroed for the next case.
        for (const KtJson* list : {iram, fram})
            if (list)
                for (const KtJson& e : list->items) byte_at((uint32_t)e.items[0].as_int()) = 0;

        if (detail.empty()) {
            res->passed++;
        } else {
            res->failed++;
            if (res->failures.size() < keep)
                res->failures.push_back({idx ? (int)idx->as_int() : -1, name ? name->str : "?", detail});
        }
    }

    // A byte left nonzero was written where the processor wrote nothing.
    for (uint32_t a = 0; a < 0x100000; a++) {
        if (byte_at(a) == 0) continue;
        char buf[96];
        snprintf(buf, sizeof buf, "stray write at linear %05x (%02x) by some case of this file", a, byte_at(a));
        if (res->failures.size() < keep) res->failures.push_back({-1, "(memory)", buf});
        res->failed++;
        byte_at(a) = 0;
    }
    return true;
}
