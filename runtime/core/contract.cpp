// Globals of the translated-code contract, the word accesses the inline forms
// leave, return checks and the idle-loop skip.
#include <stdlib.h>
#include <string.h>

#include "runtime/core/cpu.h"
#include "runtime/core/interp.h"
#include "runtime/core/log.h"
#include "runtime/core/settings.h"

uint64_t rt_progress_counter;
uint32_t rt_poll_last_key;
uint64_t rt_poll_last_count;
RtLoopSnapshot rt_loop_snapshot;
uint64_t rt_poll_deadline;
uint32_t rt_irq_pending;
TranslatedFn rt_tail_next;
int rt_call_depth;
RtUnwindBase* rt_unwind_base;
TranslatedFn rt_unwind_next;

int rt_loop_skip_setting = -1;  // -1 not read yet, 0 off, 1 on

void rt_reset_polling() {
    rt_progress_counter = 0;
    rt_poll_last_key = 0;
    rt_poll_last_count = 0;
    memset(&rt_loop_snapshot, 0, sizeof rt_loop_snapshot);
    rt_loop_skip_setting = -1;
    rt_poll_deadline = 0;
    rt_irq_pending = 0;
    rt_tail_next = nullptr;
    rt_call_depth = 0;
    rt_unwind_base = nullptr;
    rt_unwind_next = nullptr;
    rt_interp_set_quiet_mark(0);
}

uint16_t rt_read16_other(CpuState* cpu, uint16_t seg, uint16_t off) {
    if ((off & 1) == 0) return rt_read16(cpu, seg, off);
    uint8_t lo = rt_read8(cpu, seg, off);
    uint8_t hi = rt_read8(cpu, seg, (uint16_t)(off + 1));
    return (uint16_t)(lo | (hi << 8));
}

uint16_t rt_pop16_other(CpuState* cpu) {
    uint16_t v = rt_read16(cpu, cpu->ss, cpu->sp);
    cpu->sp = (uint16_t)(cpu->sp + 2);
    return v;
}

void rt_write16_other(CpuState* cpu, uint16_t seg, uint16_t off, uint16_t value) {
    if ((off & 1) == 0) {
        rt_write16(cpu, seg, off, value);
        return;
    }
    rt_write8(cpu, seg, off, (uint8_t)value);
    rt_write8(cpu, seg, (uint16_t)(off + 1), (uint8_t)(value >> 8));
}

void rt_write_bytes(CpuState* cpu, uint16_t seg, uint16_t off, const uint8_t* src, uint32_t n) {
    uint32_t a = (uint32_t)seg * 16u + off;
    if ((uint32_t)off + n <= 0x10000u && a + n <= 0x100000u &&
        (a + n <= RT_WINDOW_BASE || a >= RT_WINDOW_BASE + RT_WINDOW_SIZE)) {
        uint8_t* d = cpu->mem + a;
        uint64_t changed = 0;
        for (uint32_t i = 0; i < n; i++) changed += d[i] != src[i];
        rt_progress_counter += changed;
        memmove(d, src, n);
        return;
    }
    for (uint32_t i = 0; i < n; i++) rt_write8(cpu, seg, (uint16_t)(off + i), src[i]);
}

void rt_call_depth_exceeded(CpuState* cpu) {
    rt_fatal("%s: native call depth above %d (runaway recursion)",
             cpu->module ? cpu->module->name : "no module", (int)RT_CALL_DEPTH_LIMIT);
}

void rt_unwind_set(RtUnwindBase* base) {
    base->call_depth = rt_call_depth;
    rt_unwind_base = base;
}

void rt_unwind_drop(RtUnwindBase* base) {
    if (rt_unwind_base == base) rt_unwind_base = nullptr;
}

void rt_unwind_forget_above(int call_depth) {
    if (rt_unwind_base && rt_unwind_base->call_depth > call_depth) rt_unwind_base = nullptr;
}

void rt_unwind(RtUnwindBase* base, TranslatedFn next) {
    if (!base || rt_unwind_base != base) return;
    rt_call_depth = base->call_depth;
    rt_tail_next = nullptr;
    rt_unwind_next = next;
    longjmp(base->jump, 1);
}

int rt_check_near_return(CpuState* cpu, uint16_t expected_ip) {
    return cpu->ret_ip != expected_ip;
}

void rt_check_far_return(CpuState* cpu, uint16_t expected_cs, uint16_t expected_ip) {
    if (cpu->ret_cs == expected_cs && cpu->ret_ip == expected_ip) return;
    rt_fatal("%s: far return to %04x:%04x, expected %04x:%04x",
             cpu->module ? cpu->module->name : "(none)", cpu->ret_cs, cpu->ret_ip, expected_cs,
             expected_ip);
}

// The register words are compared one word at a time, as the code that runs
// between two polling points writes them (a wider load of words just stored
// one by one waits for those stores), and only the words that changed are
// stored: a count-down loop rewrites one word of the snapshot per pass.
static inline uint16_t register_word(const void* p, int i) {
    uint16_t w;
    memcpy(&w, (const char*)p + 2 * i, 2);
    return w;
}

void rt_loop_skip(CpuState* cpu) {
    if (RT_UNLIKELY(rt_loop_skip_setting < 0)) {
        const char* v = settings_get("KESTO_LOOP_SKIP");
        rt_loop_skip_setting = (v && strcmp(v, "0") == 0) ? 0 : 1;
    }
    if (!rt_loop_skip_setting) return;
    RtLoopSnapshot& snap = rt_loop_snapshot;
    // Only a pass compared against a whole snapshot can be skipped: after
    // count-down passes, a pass that leaves CX as it was takes every word
    // (valid 1), and the next one compares.
    if (rt_loop_count_down_pass(cpu)) return;
    if (snap.valid != 1) {
#pragma GCC unroll 15
        for (int i = 0; i < RT_REG_WORDS; i++) snap.registers[i] = register_word(cpu, i);
        snap.valid = 1;
        snap.cycles = cpu->cycles;
        return;
    }
    int changed = 0;
#pragma GCC unroll 15
    for (int i = 0; i < RT_REG_WORDS; i++) {
        uint16_t w = register_word(cpu, i);
        if (w != snap.registers[i]) {
            snap.registers[i] = w;
            changed = 1;
        }
    }
    if (!changed) {
        uint64_t c = cpu->cycles, l = snap.cycles, d = rt_poll_deadline;
        // Only a counter that moved forward gives a period; a snapshot from
        // before a state load can be ahead of the counter.
        if (c > l && rt_irq_pending == 0 && c < d) {
            uint64_t x = d - 1 - l;
            cpu->cycles = c + x - (x % (c - l));
        }
    }
    snap.valid = 1;
    snap.cycles = cpu->cycles;
}
