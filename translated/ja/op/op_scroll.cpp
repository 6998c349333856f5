// Vertical scrolling through the graphics display controller: the 400-line
// display is split into two areas whose start address and line counts move,
// so that the plane shows as a band that wraps from its last line to its
// first; two retrace hooks scroll in the background, one of them with a
// four-phase palette cycle.
#include "translated/ja/op/op.h"

// The scroll state of an unscrolled screen, programmed. All registers and
// flags kept.
void op_0e22(CpuState* cpu) {
    // PUSHF; PUSHA; PUSH DS; MOV AX,CS; MOV DS,AX; MOV AX,0; the six stores;
    // CALL 0E4Ah; POP DS; POPA; POPF; RET
    cpu->cycles += 17;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    cpu->ds = cpu->cs;
    cpu->ax = 0;
    op_write16(cpu, cpu->ds, 0x39CE, cpu->ax);
    op_write8(cpu, cpu->ds, 0x39D0, rt_al(cpu));
    op_write16(cpu, cpu->ds, 0x39D3, cpu->ax);
    op_write8(cpu, cpu->ds, 0x39D5, rt_al(cpu));
    op_write16(cpu, cpu->ds, 0x39D1, 400);
    op_write16(cpu, cpu->ds, 0x39D6, cpu->ax);
    RT_NEAR_CALL(cpu, op_0e4a, 0x0E46);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Scrolls by AX lines (-400 to 400; positive moves the picture up) and
// programs the result. All registers and flags kept.
void op_0e4a(CpuState* cpu) {
    cpu->cycles += 11;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    op_push16(cpu, cpu->ax);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->ax = op_pop16(cpu);
    op_logic16(cpu, cpu->ax);
    if (cpu->flags & RT_SF) {
        // Down by m = -n lines.
        cpu->cycles += 8;
        cpu->ax = rt_flags_neg16(cpu, cpu->ax);
        cpu->bx = cpu->ax;
        cpu->dx = 40;
        rt_mul16(cpu, cpu->dx);
        op_write16(cpu, cpu->ds, 0x39CE, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39CE), cpu->ax));
        op_write16(cpu, cpu->ds, 0x39D1, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39D1), cpu->bx));
        op_write16(cpu, cpu->ds, 0x39D6, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39D6), cpu->bx));
        if (rt_jc(cpu)) {
            cpu->cycles += 4;
            op_write16(cpu, cpu->ds, 0x39D6, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39D6), 400));
            op_write16(cpu, cpu->ds, 0x39CE, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39CE), 16000));
            op_write16(cpu, cpu->ds, 0x39D1, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39D1), 400));
        }
    } else {
        // Up by n lines; area 1 keeps at least one line.
        cpu->cycles += 7;
        cpu->bx = cpu->ax;
        cpu->dx = 40;
        rt_mul16(cpu, cpu->dx);
        op_write16(cpu, cpu->ds, 0x39CE, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39CE), cpu->ax));
        op_write16(cpu, cpu->ds, 0x39D6, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39D6), cpu->bx));
        op_write16(cpu, cpu->ds, 0x39D1, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39D1), cpu->bx));
        if (rt_jc(cpu) || rt_jz(cpu)) {
            cpu->cycles += 3;
            op_write16(cpu, cpu->ds, 0x39D6, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39D6), 400));
            op_write16(cpu, cpu->ds, 0x39CE, op_sub16(cpu, op_read16(cpu, cpu->ds, 0x39CE), 16000));
            op_write16(cpu, cpu->ds, 0x39D1, op_add16(cpu, op_read16(cpu, cpu->ds, 0x39D1), 400));
        }
    }
    cpu->cycles += 6;
    RT_NEAR_CALL(cpu, op_0ebc, 0x0EB7);
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Parameter bytes 2 and 3 (or 6 and 7) from the area's address high byte and
// line count at DS:SI, steps 3 and 4 of op_0ebc; return offsets of the two calls.
static void op_area_lines(CpuState* cpu, uint16_t ret_low, uint16_t ret_high) {
    cpu->bx = op_inc16(cpu, cpu->bx);
    op_lodsb(cpu);
    rt_set_ah(cpu, rt_al(cpu));
    op_lodsb(cpu);
    rt_set_lo(&cpu->dx, rt_al(cpu));
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), rt_lo(cpu->cx)));
    rt_set_lo(&cpu->dx, (uint8_t)rt_shr8(cpu, rt_lo(cpu->dx), rt_lo(cpu->cx)));
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) | rt_hi(cpu->ax))));
    RT_NEAR_CALL(cpu, op_0f19, ret_low);
    cpu->bx = op_inc16(cpu, cpu->bx);
    op_lodsb(cpu);
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), rt_lo(cpu->cx)));
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) | rt_lo(cpu->dx))));
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) | op_read8(cpu, cpu->ds, 0x39DA))));
    RT_NEAR_CALL(cpu, op_0f19, ret_high);
}

// The eight parameter bytes of the two scroll areas, from 39CEh on. The
// shift count by MOV CL,4 (CH as it was): its two bytes bring the first
// call's return to 0ECBh.
void op_0ebc(CpuState* cpu) {
    cpu->cycles += 50;
    op_push16(cpu, cpu->ds);
    cpu->ds = cpu->cs;
    cpu->bx = op_logic16(cpu, 0);
    rt_set_lo(&cpu->cx, 4);
    cpu->si = 0x39CE;
    rt_cld(cpu);
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0f19, 0x0ECB);
    cpu->bx = op_inc16(cpu, cpu->bx);
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0f19, 0x0ED0);
    op_area_lines(cpu, 0x0EE0, 0x0EED);
    if (rt_check_near_return(cpu, 0x0EED)) return;
    cpu->bx = op_inc16(cpu, cpu->bx);
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0f19, 0x0EF2);
    cpu->bx = op_inc16(cpu, cpu->bx);
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0f19, 0x0EF7);
    op_area_lines(cpu, 0x0F07, 0x0F14);
    if (rt_check_near_return(cpu, 0x0F14)) return;
    cpu->ds = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Parameter byte BL (0-15) of the display controller := AL.
void op_0f19(CpuState* cpu) {
    cpu->cycles += 7;
    op_push16(cpu, cpu->ax);
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_lo(cpu->bx) | 0x70)));
    pc98_out8(cpu, 0xA2, rt_al(cpu));
    cpu->ax = op_pop16(cpu);
    pc98_out8(cpu, 0xA0, rt_al(cpu));
    rt_ret(cpu, 0);
}

// One background scroll step (39E8h lines) every 39E4h counted retraces
// while 39E5h = 1; the last of the 39E6h steps clears 39E5h.
static void op_scroll_step(CpuState* cpu, uint16_t ret_ip) {
    cpu->cycles += 2;
    op_write16(cpu, cpu->ds, 0x39E6, op_dec16(cpu, op_read16(cpu, cpu->ds, 0x39E6)));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        op_write8(cpu, cpu->ds, 0x39E5, 0);
    }
    cpu->cycles += 4;
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x39E4));
    op_write8(cpu, cpu->ds, 0x39E3, rt_al(cpu));
    cpu->ax = op_read16(cpu, cpu->ds, 0x39E8);
    RT_NEAR_CALL(cpu, op_0e4a, ret_ip);
}

// Retrace hook of the background scroll.
void op_0f24(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39E5), 1);
    if (!rt_jz(cpu)) goto leave;
    cpu->cycles += 2;
    op_write8(cpu, cpu->cs, 0x39E3, op_dec8(cpu, op_read8(cpu, cpu->cs, 0x39E3)));
    if (!rt_jz(cpu)) goto leave;
    cpu->cycles += 4;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    op_scroll_step(cpu, 0x0F50);
    if (rt_check_near_return(cpu, 0x0F50)) return;
    cpu->cycles += 2;
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
leave:
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// Retrace hook of the background scroll with the palette cycle: the script
// at 19B2h (FFh starts it again) gives each phase's length in retraces; the
// working palette at 3ABCh moves towards 3A2Ch (phase 0, two steps a
// retrace), 3AECh (phase 1, eight) or 3A5Ch (phase 2, one); phase 3 holds.
void op_190f(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39E5), 1);
    if (!rt_jz(cpu)) goto leave;
    cpu->cycles += 8;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    op_write8(cpu, cpu->ds, 0x39E3, op_dec8(cpu, op_read8(cpu, cpu->ds, 0x39E3)));
    if (rt_jz(cpu)) {
        op_scroll_step(cpu, 0x1940);
        if (rt_check_near_return(cpu, 0x1940)) return;
    }
    cpu->cycles += 2;
    op_write8(cpu, cpu->ds, 0x39EA, op_dec8(cpu, op_read8(cpu, cpu->ds, 0x39EA)));
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_cld(cpu);
        cpu->si = op_read16(cpu, cpu->ds, 0x39EC);
    script:
        cpu->cycles += 3;
        op_lodsb(cpu);
        op_sub8(cpu, rt_al(cpu), 0xFF);
        if (rt_jz(cpu)) {
            cpu->cycles += 2;
            cpu->si = 0x19B2;
            op_poll(cpu, 0x1953);
            goto script;
        }
        cpu->cycles += 6;
        op_write16(cpu, cpu->ds, 0x39EC, cpu->si);
        op_write8(cpu, cpu->ds, 0x39EA, rt_al(cpu));
        rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x39EB));
        rt_set_al(cpu, op_inc8(cpu, rt_al(cpu)));
        rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) & 3)));
        op_write8(cpu, cpu->ds, 0x39EB, rt_al(cpu));
    }
    // MOV SI,3ABCh; CMP byte [39EBh],0; JNZ (the phase tests compare the
    // byte itself: their forms bring the calls to 1988h)
    cpu->cycles += 3;
    cpu->si = 0x3ABC;
    op_sub8(cpu, op_read8(cpu, cpu->ds, 0x39EB), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 4;
        cpu->di = 0x3A2C;
        RT_NEAR_CALL(cpu, op_0d64, 0x1976);
        RT_NEAR_CALL(cpu, op_0d64, 0x1979);
        goto done;
    }
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->ds, 0x39EB), 1);
    if (rt_jz(cpu)) {
        static const uint16_t returns[8] = {0x1988, 0x198B, 0x198E, 0x1991,
                                            0x1994, 0x1997, 0x199A, 0x199D};
        cpu->cycles += 10;
        cpu->di = 0x3AEC;
        for (int i = 0; i < 8; i++) RT_NEAR_CALL(cpu, op_0d64, returns[i]);
        goto done;
    }
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->ds, 0x39EB), 2);
    if (!rt_jz(cpu)) goto done;
    cpu->cycles += 2;
    cpu->di = 0x3A5C;
    RT_NEAR_CALL(cpu, op_0d64, 0x19AC);
done:
    cpu->cycles += 3;
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
leave:
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
