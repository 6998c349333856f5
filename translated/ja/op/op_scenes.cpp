// The scene framework of the opening: the steps that set the hook, fade and
// scroll states, the holds, the exits that reload the scene's stack pointer
// and keep CF, and the caption routine.
#include "translated/ja/op/op_scene_steps.h"

void op_scene_start(CpuState* cpu) {
    cpu->cycles += 2;
    op_write16(cpu, cpu->cs, OP_SCENE_SS, cpu->ss);
    op_write16(cpu, cpu->cs, OP_SCENE_SP, cpu->sp);
}

void op_set_ticks(CpuState* cpu, uint16_t value) {
    cpu->cycles += 1;
    op_write16(cpu, cpu->cs, OP_TICKS, value);
}

void op_hold(CpuState* cpu, uint16_t n, uint16_t poll_ip) {
    cpu->cycles += 1;
    rt_pushf(cpu);
    do {
        cpu->cycles += 2;
        op_sub16(cpu, op_read16(cpu, cpu->cs, OP_TICKS), n);
        op_poll(cpu, poll_ip);
    } while (rt_jc(cpu));
    cpu->cycles += 1;
    rt_popf_irq(cpu);
}

void op_bg_fade_in_state(CpuState* cpu, uint16_t palette, uint8_t n) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 9;
    op_write16(cpu, cs, OP_HOOK_SEG, cs);
    op_write16(cpu, cs, OP_HOOK_OFF, OP_HOOK_FADE);
    op_write8(cpu, cs, OP_FADE_RUN, 1);
    op_write8(cpu, cs, OP_FADE_LEVEL, 0xF0);
    op_write8(cpu, cs, OP_FADE_LAST, 0);
    op_write8(cpu, cs, OP_FADE_STEP, 1);
    op_write8(cpu, cs, OP_FADE_RATE, n);
    op_write8(cpu, cs, OP_FADE_COUNT, 1);
    op_write16(cpu, cs, OP_FADE_PALETTE, palette);
}

void op_bg_fade_in(CpuState* cpu, uint16_t palette, uint8_t n) {
    cpu->cycles += 2;
    rt_cli(cpu);
    op_bg_fade_in_state(cpu, palette, n);
    rt_sti(cpu);
}

void op_bg_fade_out(CpuState* cpu, uint8_t n) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 8;
    rt_cli(cpu);
    op_write8(cpu, cs, OP_FADE_RUN, 1);
    op_write8(cpu, cs, OP_FADE_LEVEL, 0);
    op_write8(cpu, cs, OP_FADE_LAST, 0xF0);
    op_write8(cpu, cs, OP_FADE_STEP, 0xFF);
    op_write8(cpu, cs, OP_FADE_RATE, n);
    op_write8(cpu, cs, OP_FADE_COUNT, 1);
    rt_sti(cpu);
}

void op_auto_scroll(CpuState* cpu, uint16_t k, uint16_t m, uint8_t t) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 9;
    rt_cli(cpu);
    op_write16(cpu, cs, OP_HOOK_SEG, cs);
    op_write16(cpu, cs, OP_HOOK_OFF, OP_HOOK_SCROLL);
    op_write8(cpu, cs, OP_SCROLL_RUN, 1);
    op_write8(cpu, cs, OP_SCROLL_COUNT, 1);
    op_write16(cpu, cs, OP_SCROLL_STEPS, k);
    op_write8(cpu, cs, OP_SCROLL_RATE, t);
    op_write16(cpu, cs, OP_SCROLL_LINES, m);
    rt_sti(cpu);
}

void op_fade_out_at(CpuState* cpu, uint16_t counter, uint16_t t, uint8_t n) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 2;
    op_sub16(cpu, op_read16(cpu, cs, counter), t);
    if (rt_jc(cpu)) return;
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cs, OP_FADE_RUN), 0);
    if (!rt_jz(cpu)) return;
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cs, OP_FADE_STEP), 1);
    if (!rt_jz(cpu)) return;
    op_bg_fade_out(cpu, n);
}

int op_fade_out_done(CpuState* cpu, uint16_t poll_step, uint16_t poll_run) {
    uint16_t cs = cpu->cs;
    // Each JNZ back polls whether it jumps or not.
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cs, OP_FADE_STEP), 0xFF);
    op_poll(cpu, poll_step);
    if (!rt_jz(cpu)) return 0;
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cs, OP_FADE_RUN), 0);
    op_poll(cpu, poll_run);
    return rt_jz(cpu);
}

int op_scroll_ended(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, OP_SCROLL_RUN), 0);
    return rt_jz(cpu);
}

// ---------------------------------------------------------------------------
// Exits.

// CLI; MOV AX,CS; MOV DS,AX; MOV ES,AX; MOV [3A14h],CS; MOV word
// [3A12h],03A4h; STI: DS = ES = CS, the hook back to the lone RETF at 03A4h.
static void op_exit_unhook(CpuState* cpu) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 7;
    rt_cli(cpu);
    cpu->ax = cs;
    cpu->ds = cs;
    cpu->es = cs;
    op_write16(cpu, cs, OP_HOOK_SEG, cs);
    op_write16(cpu, cs, OP_HOOK_OFF, OP_HOOK_NONE);
    rt_sti(cpu);
}

// SS and SP as at the scene's first instruction.
static void op_exit_stack(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->ss = op_read16(cpu, cpu->cs, OP_SCENE_SS);
    cpu->sp = op_read16(cpu, cpu->cs, OP_SCENE_SP);
}

static void op_exit_segments(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
}

void op_exit_x1(CpuState* cpu) {
    op_exit_unhook(cpu);
    op_exit_stack(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void op_exit_x2(CpuState* cpu) {
    op_exit_segments(cpu);
    op_exit_stack(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void op_exit_x3(CpuState* cpu, uint16_t ret_mode) {
    op_exit_segments(cpu);
    op_exit_stack(cpu);
    cpu->cycles += 2;
    rt_pushf(cpu);
    RT_NEAR_CALL(cpu, op_09fe, ret_mode);
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The blocks named by the segment list at 176Fh, up to its first zero word,
// are given back (the DOS result of each is not looked at).
void op_exit_x4(CpuState* cpu, uint16_t ret_mode) {
    op_exit_unhook(cpu);
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->si = OP_SEGMENT_LIST;
    for (;;) {
        cpu->cycles += 3;
        op_lodsw(cpu);
        op_logic16(cpu, cpu->ax);
        if (rt_jz(cpu)) break;
        cpu->cycles += 4;
        cpu->es = cpu->ax;
        rt_set_ah(cpu, 0x49);
        dos_int(cpu, 0x21);
        op_poll(cpu, 0x1658);
    }
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    RT_NEAR_CALL(cpu, op_09fe, ret_mode);
    op_exit_stack(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void op_exit_x5(CpuState* cpu, uint16_t ret_clear, uint16_t ret_scroll) {
    op_exit_unhook(cpu);
    OP_CLEAR_BOTH(ret_clear);
    OP_SCROLL_RESET(ret_scroll);
    op_exit_stack(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void op_exit_x6(CpuState* cpu, uint16_t ret_palette, uint16_t ret_clear, uint16_t ret_mask) {
    op_exit_unhook(cpu);
    OP_PALETTE(OP_PALETTE_START, ret_palette);
    OP_CLEAR(ret_clear);
    OP_STEP_CALL(op_11dd, ret_mask, 1);
    op_exit_stack(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Caption AL: the picture whose name at 37A5h has the digit AL as its sixth
// character, on a cleared page, faded in from black. Its own SS and SP at
// 378Ah and 378Ch; CF = 1 on a skip or a failed picture.
void op_372c(CpuState* cpu) {
    uint16_t cs = cpu->cs;
    cpu->cycles += 10;
    op_push_all(cpu);
    cpu->bx = cs;
    cpu->ds = cs;
    cpu->es = cs;
    op_write16(cpu, cs, 0x378A, cpu->ss);
    op_write16(cpu, cs, 0x378C, cpu->sp);
    rt_set_al(cpu, op_add8(cpu, rt_al(cpu), 0x30));
    op_write8(cpu, cs, 0x37AA, rt_al(cpu));
    OP_FLIP(0x3745);
    OP_CLEAR(0x374A);
    OP_SCROLL_RESET(0x374D);
    cpu->cycles += 3;
    cpu->dx = OP_CAPTION_NAME;
    cpu->di = OP_P5;
    RT_NEAR_CALL(cpu, op_0aee, 0x3756);
    cpu->cycles += 1;
    if (rt_jc(cpu)) goto skipped;
    OP_STEP_CALL(op_0277, 0x375D, 1);
    cpu->cycles += 1;
    if (rt_jc(cpu)) goto skipped;
    OP_FLIP(0x3764);
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, 1);
    cpu->si = OP_P5;
    cpu->bx = 0x00F0;
    RT_NEAR_CALL(cpu, op_0d33, 0x3770);
    OP_STEP_CALL(op_0277, 0x3773, 1);
    cpu->cycles += 1;
    if (rt_jc(cpu)) goto skipped;
    cpu->cycles += 1;
    rt_clc(cpu);
    goto done;
skipped:
    // Each test is a JNC over a JMP to the exit.
    cpu->cycles += 1;
done:
    cpu->cycles += 9;
    cpu->ax = cs;
    cpu->ds = cs;
    cpu->es = cs;
    cpu->ss = op_read16(cpu, cs, 0x378A);
    cpu->sp = op_read16(cpu, cs, 0x378C);
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}
