// The opening "OP.COM": a COM program (CS = DS = ES = SS, image at 0100h)
// that plays a table of scenes over music until a key or a joystick button
// ends it. One native function per entry address.
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"

RT_DECLARE_PROGRAM_HELPERS(op)

// Hand-written forms beside the generic copies.
void op_set_flags8(CpuState* cpu, uint8_t r);    // ORs ZF, SF and PF of r into FLAGS
void op_set_flags16(CpuState* cpu, uint16_t r);
uint8_t op_cmp8(CpuState* cpu, uint8_t a, uint8_t b);  // flags of a - b; the difference
uint16_t op_cmp16(CpuState* cpu, uint16_t a, uint16_t b);

// String instructions on the registers, upward or downward by DF.
void op_lodsb(CpuState* cpu);
void op_lodsw(CpuState* cpu);
void op_stosb(CpuState* cpu);
void op_rep_stosw(CpuState* cpu);  // adds its repetitions to cycles
void op_rep_movsw(CpuState* cpu);

// AND/OR/XOR/TEST result flags.
static inline void op_logic_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags &= RT_FLAGS_KEEP;
    op_set_flags8(cpu, r);
}
static inline void op_logic_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags &= RT_FLAGS_KEEP;
    op_set_flags16(cpu, r);
}
static inline int op_cf(const CpuState* cpu) { return (cpu->flags & RT_CF) != 0; }
static inline int op_zf(const CpuState* cpu) { return (cpu->flags & RT_ZF) != 0; }
static inline void op_stc(CpuState* cpu) { cpu->flags |= RT_CF; }
static inline void op_clc(CpuState* cpu) { cpu->flags &= (uint16_t)~RT_CF; }
static inline void op_sti(CpuState* cpu) {
    cpu->flags |= RT_IF;
    op_after_sti(cpu);
}
static inline void op_popf(CpuState* cpu) {
    rt_popf(cpu);
    op_after_sti(cpu);
}
static inline uint8_t op_al(const CpuState* cpu) { return rt_lo(cpu->ax); }
static inline void op_set_al(CpuState* cpu, uint8_t v) { rt_set_lo(&cpu->ax, v); }
static inline void op_set_ah(CpuState* cpu, uint8_t v) { rt_set_hi(&cpu->ax, v); }

// Near CALL of an entry whose next instruction is at ret_ip; a non-standard
// return makes the calling function return at once.
#define OP_CALL(cpu, fn, ret_ip)                                 \
    do {                                                         \
        op_push16((cpu), (ret_ip));                              \
        rt_call((cpu), (fn));                                    \
        if (rt_check_near_return((cpu), (ret_ip))) return;       \
    } while (0)

// ---------------------------------------------------------------------------
// Entries. The main routine runs on through its two inner stretches from
// 013Eh (the start-up text) and 01E0h (the head of the scene loop), which
// the English build lists as entries of their own.

void op_0100(CpuState* cpu);
void op_main_from_013e(CpuState* cpu);
void op_main_from_01e0(CpuState* cpu);
void op_0277(CpuState* cpu);
void op_0299(CpuState* cpu);
void op_02eb(CpuState* cpu);
void op_02f3(CpuState* cpu);
void op_02fb(CpuState* cpu);
void op_0344(CpuState* cpu);
void op_0367(CpuState* cpu);
void op_0368(CpuState* cpu);
void op_0369(CpuState* cpu);
void op_036b(CpuState* cpu);
void op_03a4(CpuState* cpu);
void op_04ae(CpuState* cpu);
void op_04b3(CpuState* cpu);
void op_050e(CpuState* cpu);
void op_0572(CpuState* cpu);
void op_057a(CpuState* cpu);
void op_058e(CpuState* cpu);
void op_07cf(CpuState* cpu);
void op_0834(CpuState* cpu);
void op_0863(CpuState* cpu);
void op_08e9(CpuState* cpu);
void op_0928(CpuState* cpu);
void op_093c(CpuState* cpu);
void op_0949(CpuState* cpu);
void op_09fe(CpuState* cpu);
void op_0a48(CpuState* cpu);
void op_0a67(CpuState* cpu);
void op_0a78(CpuState* cpu);
void op_0cff(CpuState* cpu);
void op_0d24(CpuState* cpu);
void op_0d33(CpuState* cpu);
void op_0d64(CpuState* cpu);
void op_0d9e(CpuState* cpu);
void op_0dab(CpuState* cpu);
void op_0e22(CpuState* cpu);
void op_0e4a(CpuState* cpu);
void op_0ebc(CpuState* cpu);
void op_0f19(CpuState* cpu);
void op_0f24(CpuState* cpu);
void op_0f53(CpuState* cpu);
void op_0fd2(CpuState* cpu);
void op_0fd7(CpuState* cpu);
void op_0ffd(CpuState* cpu);
void op_103b(CpuState* cpu);
void op_1043(CpuState* cpu);
void op_1055(CpuState* cpu);
void op_1067(CpuState* cpu);
void op_1072(CpuState* cpu);
void op_122e(CpuState* cpu);
void op_190f(CpuState* cpu);
void op_2316(CpuState* cpu);
void op_2b10(CpuState* cpu);
void op_378e(CpuState* cpu);

// Routines of the text layer that the main routine calls (glyph upload,
// whole-screen mask).
void op_10c2(CpuState* cpu);
void op_11dd(CpuState* cpu);

// Role names.
static const TranslatedFn op_main = op_0100;
static const TranslatedFn op_check_skip = op_0277;
static const TranslatedFn op_hook_vsync = op_02fb;
static const TranslatedFn op_unhook_vsync = op_0344;
static const TranslatedFn op_vsync_irq = op_036b;
static const TranslatedFn op_load_file = op_07cf;
static const TranslatedFn op_call_music = op_1067;
