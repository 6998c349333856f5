// The dispatcher: resolves far targets through the loaded-program table, the
// signature, the entry code and the code file opened last; switches module
// and load_seg for the call; hands code without translation to the
// interpreter; runs guest interrupt handlers.
#include "runtime/core/dispatch.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/interp.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"

static int interpreter_setting = -1;  // -1 not read yet, 1 allowed, 0 switched off
static void (*interpret_fn)(CpuState* cpu, uint16_t ip) = rt_interpret;
static int missing_warned;

static int interpreter_allowed() {
    if (interpreter_setting < 0) interpreter_setting = settings_get("KESTO_NO_INTERPRETER") ? 0 : 1;
    return interpreter_setting;
}

// ---------------------------------------------------------------------------
// Addresses already reported, so that a hot call site logs once. Keys are
// exact (who, kind, address); the table never needs to shrink.

enum { SEEN_SLOTS = 1 << 14 };
enum SeenKind : uint32_t { SEEN_BY_CODE = 1, SEEN_OPENED_LAST, SEEN_NO_MODULE, SEEN_UNTRANSLATED };
struct SeenKey {
    const void* who;  // the program; null for an address outside every program
    uint32_t kind;    // 0 marks a free slot
    uint32_t address;
};
static SeenKey seen[SEEN_SLOTS];
static int seen_count;
static int seen_full_warned;

// 1 the first time a key is met. Once the table is full nothing more is
// reported (one warning says so), so a flood cannot come back.
static int first_time(const void* who, uint32_t kind, uint32_t address) {
    uint64_t h = (uint64_t)(uintptr_t)who * 0x9E3779B97F4A7C15ull ^ ((uint64_t)kind << 32 | address);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    uint32_t i = (uint32_t)(h >> 40) & (SEEN_SLOTS - 1);
    for (;; i = (i + 1) & (SEEN_SLOTS - 1)) {
        SeenKey& k = seen[i];
        if (k.kind == 0) break;
        if (k.who == who && k.kind == kind && k.address == address) return 0;
    }
    if (seen_count >= SEEN_SLOTS - SEEN_SLOTS / 8) {
        if (!seen_full_warned) {
            seen_full_warned = 1;
            rt_log("more than %d untranslated or unresolved addresses: further ones are not "
                   "reported", seen_count);
        }
        return 0;
    }
    seen[i] = {who, kind, address};
    seen_count++;
    return 1;
}

void rt_dispatch_reset() {
    interpreter_setting = -1;
    memset(seen, 0, sizeof seen);
    seen_count = 0;
    seen_full_warned = 0;
    missing_warned = 0;
}

void rt_dispatch_set_interpreter(void (*interpret)(CpuState* cpu, uint16_t ip)) {
    interpret_fn = interpret ? interpret : rt_interpret;
}

// ---------------------------------------------------------------------------
// Resolution.

static TranslatedFn stub_entry(uint16_t off) {
    unsigned d = (unsigned)off - 0x100u;
    if (off < 0x100 || (d & 3) || d / 4 > 255) return nullptr;
    return rt_bios_stub.entries[d / 4].func;
}

// Search by code: the first program whose first entry at 0:off carries the
// hash of the bytes at seg:off; a later one only with a higher open sequence.
static const ModuleDescriptor* find_by_code(CpuState* cpu, uint16_t seg, uint16_t off) {
    const ModuleDescriptor* const* list = rt_module_list();
    const ModuleDescriptor* best = nullptr;
    uint32_t best_seq = 0;
    uint32_t linear = rt_linear(seg, off);  // the bytes themselves run on past 1 MB
    for (int i = 0; list[i] && i < RT_MAX_ACTIVE; i++) {
        int e = rt_find_entry_index(list[i], 0, off);
        if (e < 0) continue;
        unsigned len = rt_entry_code_len(i, list[i], e);
        if (len == 0 || len > 8) continue;
        uint64_t want = rt_entry_code_hash(i, list[i], e);
        if (want == 0 || rt_fnv1a(cpu->mem + linear, len) != want) continue;
        uint32_t seq = rt_open_sequence(list[i]);
        if (!best || seq > best_seq) {
            best = list[i];
            best_seq = seq;
        }
    }
    return best;
}

static const ModuleDescriptor* opened_last() {
    const ModuleDescriptor* const* list = rt_module_list();
    const ModuleDescriptor* best = nullptr;
    uint32_t best_seq = 0;
    for (int i = 0; list[i] && i < RT_MAX_ACTIVE; i++) {
        uint32_t seq = rt_open_sequence(list[i]);
        if (seq > best_seq) {
            best = list[i];
            best_seq = seq;
        }
    }
    return best;
}

TranslatedFn rt_resolve(CpuState* cpu, uint16_t seg, uint16_t off, const ModuleDescriptor** module,
                        uint16_t* base) {
    const ModuleDescriptor* m = nullptr;
    uint16_t b = seg, rel = 0;
    if (seg == 0xF000) {
        *module = &rt_bios_stub;
        *base = 0xF000;
        return stub_entry(off);
    }
    for (int i = rt_loaded_count - 1; i >= 0; i--) {
        const LoadedModule& row = rt_loaded_modules[i];
        if (row.base <= seg && (uint32_t)seg < (uint32_t)row.base + row.paragraphs) {
            if (!row.module) goto by_code;
            m = row.module;
            b = row.base;
            rel = (uint16_t)(seg - row.base);
            goto found;
        }
    }
    m = rt_find_module_by_signature(cpu, seg);
    if (m) goto found;
by_code:
    m = find_by_code(cpu, seg, off);
    if (m) {
        if (first_time(m, SEEN_BY_CODE, seg))
            rt_log("%s at %04x found by its code (signature changed)", m->name, seg);
        goto found;
    }
    m = opened_last();
    if (m) {
        if (first_time(m, SEEN_OPENED_LAST, (uint32_t)seg << 16 | off))
            rt_log("%s at %04x taken as the code file opened last", m->name, seg);
        goto found;
    }
    if (first_time(nullptr, SEEN_NO_MODULE, (uint32_t)seg << 16 | off))
        rt_log("far call to %04x:%04x: signature hash %016llx matches no module", seg, off,
               (unsigned long long)rt_signature_hash(cpu, (uint32_t)seg * 16u, 0xFFFFFFFFu));
    if (!interpreter_allowed())
        rt_fatal("far call to %04x:%04x: no recompiled module is loaded there", seg, off);
    *module = nullptr;
    *base = seg;
    return nullptr;
found:
    *module = m;
    *base = b;
    return rt_find_entry(m, rel, off);
}

// ---------------------------------------------------------------------------
// Transfers.

// Resolves seg:off, switches cs, module and load_seg to what was found and
// runs the function, or the interpreter when there is none.
static void enter(CpuState* cpu, uint16_t seg, uint16_t off, const char* what) {
    const ModuleDescriptor* m;
    uint16_t base;
    TranslatedFn fn = rt_resolve(cpu, seg, off, &m, &base);
    cpu->cs = seg;
    cpu->module = m;
    cpu->load_seg = base;
    if (fn)
        rt_call(cpu, fn);
    else
        rt_untranslated(cpu, off, what);
}

void rt_far_call(CpuState* cpu, uint16_t seg, uint16_t off) {
    const ModuleDescriptor* saved_module = cpu->module;
    uint16_t saved_load_seg = cpu->load_seg;
    enter(cpu, seg, off, "far call to");
    cpu->module = saved_module;
    cpu->load_seg = saved_load_seg;
}

void rt_far_jump(CpuState* cpu, uint16_t seg, uint16_t off) { rt_far_call(cpu, seg, off); }

// The program stays what was found: nothing is put back.
void rt_program_entry(CpuState* cpu, uint16_t seg, uint16_t off) { enter(cpu, seg, off, "start at"); }

static TranslatedFn own_entry(CpuState* cpu, uint16_t target) {
    if (!cpu->module) return nullptr;
    return rt_find_entry(cpu->module, (uint16_t)(cpu->cs - cpu->load_seg), target);
}

void rt_call_indirect(CpuState* cpu, uint16_t target) {
    TranslatedFn fn = own_entry(cpu, target);
    if (fn)
        rt_call(cpu, fn);
    else
        rt_untranslated(cpu, target, "indirect call to");
}

void rt_jump_indirect(CpuState* cpu, uint16_t target) {
    TranslatedFn fn = own_entry(cpu, target);
    if (!fn) {
        rt_untranslated(cpu, target, "indirect jump to");
        return;
    }
    // The jump is its function's last act: inside an rt_call, hand the target
    // to that call's loop, so a loop through a jump table keeps its depth.
    if (rt_call_depth > 0)
        rt_tail_next = fn;
    else
        rt_call(cpu, fn);
}

void rt_continue_at(CpuState* cpu, uint16_t ip) { rt_untranslated(cpu, ip, "execution continues at"); }

// ---------------------------------------------------------------------------
// Code without translation.

void rt_log_missing(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off) {
    const char* path = settings().missing;
    if (!path || !module) return;
    FILE* f = fopen(path, "a");
    int ok = f != nullptr;
    if (f) {
        ok = fprintf(f, "%s %04x:%04x\n", module->name, rel_seg, off) > 0;
        ok = fclose(f) == 0 && ok;
    }
    if (!ok && !missing_warned) {
        missing_warned = 1;
        rt_log("KESTO_MISSING: cannot append to %s: the missing-code list is incomplete", path);
    }
}

void rt_untranslated(CpuState* cpu, uint16_t off, const char* what) {
    uint16_t rel = (uint16_t)(cpu->cs - cpu->load_seg);
    const char* name = cpu->module ? cpu->module->name : "unknown code";
    if (!interpreter_allowed()) {
        if (cpu->module) rt_log_missing(cpu->module, rel, off);
        rt_fatal("%s: %s unknown address %04x:%04x", name, what, cpu->cs, off);
    }
    if (first_time(cpu->module, SEEN_UNTRANSLATED, (uint32_t)rel << 16 | off)) {
        rt_log("%s: %s %04x:%04x is not recompiled: interpreted", name, what, rel, off);
        if (cpu->module) rt_log_missing(cpu->module, rel, off);
    }
    interpret_fn(cpu, off);
}

// ---------------------------------------------------------------------------
// Interrupts into guest handlers.

void rt_int_guest(CpuState* cpu, uint8_t n) {
    uint16_t voff = (uint16_t)(cpu->mem[4u * n] | cpu->mem[4u * n + 1] << 8);
    uint16_t vseg = (uint16_t)(cpu->mem[4u * n + 2] | cpu->mem[4u * n + 3] << 8);
    uint16_t cs = cpu->cs;
    rt_push16(cpu, cpu->flags);
    rt_push16(cpu, cs);
    rt_push16(cpu, 0xFFFE);
    cpu->flags &= 0xFCFF;
    rt_far_call(cpu, vseg, voff);
    if (cpu->ret_ip != 0xFFFE || cpu->ret_cs != cs)
        rt_fatal("INT %02xh handler returned to %04x:%04x, expected %04x:%04x", n, cpu->ret_cs,
                 cpu->ret_ip, cs, 0xFFFE);
    cpu->cs = cs;
}
