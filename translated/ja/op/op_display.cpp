// The display: 640x400 graphics in 16 analog colours on two pages (one shown,
// one drawn), page clears through the GRCG, and palettes of green, red, blue
// (0-15 each) programmed at a signed brightness level, with foreground and
// background fades and a one-unit blend towards a target palette.
#include "translated/ja/op/op.h"

// Display set-up: 400 lines, 16-colour mode, page 0 shown and page 1 drawn,
// both cleared, the scroll reset. All registers and flags kept.
void op_09fe(CpuState* cpu) {
    cpu->cycles += 23;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    rt_set_ah(cpu, 0x12);
    dos_int(cpu, 0x18);
    rt_set_ah(cpu, 0x42);
    rt_set_hi(&cpu->cx, 0xC0);
    dos_int(cpu, 0x18);
    rt_set_al(cpu, 0x41);
    pc98_out8(cpu, 0x6A, rt_al(cpu));
    rt_set_al(cpu, 0x04);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    rt_set_al(cpu, 0x01);
    pc98_out8(cpu, 0x6A, rt_al(cpu));
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    op_write8(cpu, cpu->ds, 0x39EE, rt_al(cpu));
    rt_set_al(cpu, 1);
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    op_write8(cpu, cpu->ds, 0x39EF, rt_al(cpu));
    rt_set_al(cpu, 0);
    RT_NEAR_CALL(cpu, op_0a67, 0x0A2B);
    // 39DAh: 40h when bit 2 of 0000:054Dh is set.
    cpu->cycles += 7;
    op_push16(cpu, cpu->es);
    cpu->ax = op_logic16(cpu, 0);
    cpu->es = cpu->ax;
    op_logic8(cpu, (uint8_t)(op_read8(cpu, cpu->es, 0x054D) & 0x04));
    cpu->es = op_pop16(cpu);
    rt_set_al(cpu, 0);
    if (!rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0x40);
    }
    cpu->cycles += 7;
    op_write8(cpu, cpu->ds, 0x39DA, rt_al(cpu));
    RT_NEAR_CALL(cpu, op_0e22, 0x0A43);
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Page flip: shown and drawn page each XOR 1. All registers and flags kept.
void op_0a48(CpuState* cpu) {
    cpu->cycles += 13;
    rt_pushf(cpu);
    op_push16(cpu, cpu->ax);
    rt_set_al(cpu, op_read8(cpu, cpu->cs, 0x39EE));
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) ^ 1)));
    op_write8(cpu, cpu->cs, 0x39EE, rt_al(cpu));
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    rt_set_al(cpu, op_read8(cpu, cpu->cs, 0x39EF));
    rt_set_al(cpu, op_logic8(cpu, (uint8_t)(rt_al(cpu) ^ 1)));
    op_write8(cpu, cpu->cs, 0x39EF, rt_al(cpu));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    cpu->ax = op_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Both pages to colour AL; the pages end as they were.
void op_0a67(CpuState* cpu) {
    cpu->cycles += 9;
    rt_pushf(cpu);
    rt_pusha(cpu);
    RT_NEAR_CALL(cpu, op_0a48, 0x0A6C);
    RT_NEAR_CALL(cpu, op_0a78, 0x0A6F);
    RT_NEAR_CALL(cpu, op_0a48, 0x0A72);
    RT_NEAR_CALL(cpu, op_0a78, 0x0A75);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The drawn page to colour AL (0-15) through the GRCG's tile write.
void op_0a78(CpuState* cpu) {
    cpu->cycles += 31;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    cpu->dx = 0;
    rt_cld(cpu);
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    // Tiles of colour bits 0 to 3: 00h or FFh from the bit shifted out.
    for (int plane = 0; plane < 4; plane++) {
        rt_set_ah(cpu, (uint8_t)rt_shr8(cpu, rt_hi(cpu->ax), 1));
        rt_set_al(cpu, op_sbb8(cpu, rt_al(cpu), rt_al(cpu)));
        pc98_out8(cpu, 0x7E, rt_al(cpu));
    }
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    cpu->di = 0;
    cpu->cx = 16000;
    rt_rep_stosw(cpu);
    rt_set_al(cpu, 0x00);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// All 16 entries of the palette at DS:SI at level BL. All registers and
// flags kept.
void op_0cff(CpuState* cpu) {
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_pusha(cpu);
    rt_set_lo(&cpu->dx, 0);
    rt_cld(cpu);
    cpu->cx = 16;
entry:
    // MOV AL,DL; OUT A8h,AL; INC DL; LODSB; CALL 0D24h
    cpu->cycles += 5;
    rt_set_al(cpu, rt_lo(cpu->dx));
    pc98_out8(cpu, 0xA8, rt_al(cpu));
    rt_set_lo(&cpu->dx, op_inc8(cpu, rt_lo(cpu->dx)));
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0d24, 0x0D11);
    // OUT AAh,AL; LODSB; CALL 0D24h
    cpu->cycles += 3;
    pc98_out8(cpu, 0xAA, rt_al(cpu));
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0d24, 0x0D17);
    // OUT ACh,AL; LODSB; CALL 0D24h
    cpu->cycles += 3;
    pc98_out8(cpu, 0xAC, rt_al(cpu));
    op_lodsb(cpu);
    RT_NEAR_CALL(cpu, op_0d24, 0x0D1D);
    // OUT AEh,AL; LOOP entry
    cpu->cycles += 2;
    pc98_out8(cpu, 0xAE, rt_al(cpu));
    op_poll(cpu, 0x0D1F);
    if (--cpu->cx) goto entry;
    cpu->cycles += 3;
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// AL + BL clamped to 0..15 (a sum with bit 7 set gives 0).
void op_0d24(CpuState* cpu) {
    cpu->cycles += 2;
    rt_set_al(cpu, op_add8(cpu, rt_al(cpu), rt_lo(cpu->bx)));
    if (cpu->flags & RT_SF) {
        cpu->cycles += 2;
        rt_set_al(cpu, 0);
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    op_sub8(cpu, rt_al(cpu), 0x0F);
    if (rt_jc(cpu) || rt_jz(cpu)) goto done;
    cpu->cycles += 1;
    rt_set_al(cpu, 0x0F);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Foreground fade of the palette at DS:SI from level BL to BH in steps of DL,
// each setting after a wait of 4 ticks (shorter while a key waits). All
// registers and flags kept.
void op_0d33(CpuState* cpu) {
    // PUSHA; PUSHF; CLD
    cpu->cycles += 3;
    rt_pusha(cpu);
    rt_pushf(cpu);
    rt_cld(cpu);
step:
    op_tick_wait(cpu, 4, 0x0D52);
    // CALL 0CFFh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0cff, 0x0D59);
    // CMP BL,BH; JZ last
    cpu->cycles += 2;
    op_sub8(cpu, rt_lo(cpu->bx), rt_hi(cpu->bx));
    if (rt_jz(cpu)) {
        // POPF; POPA; RET
        cpu->cycles += 3;
        rt_popf_irq(cpu);
        rt_popa(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // ADD BL,DL; JMP step
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, op_add8(cpu, rt_lo(cpu->bx), rt_lo(cpu->dx)));
    op_poll(cpu, 0x0D5F);
    goto step;
}

// The palette at 3AECh faded from level 0 to black.
void op_378e(CpuState* cpu) {
    cpu->cycles += 14;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    cpu->si = 0x3AEC;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_lo(&cpu->bx, 0x00);
    rt_set_hi(&cpu->bx, 0xF0);
    rt_set_lo(&cpu->dx, 0xFF);
    RT_NEAR_CALL(cpu, op_0d33, 0x37A1);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// One blend step: each component of the palette at DS:SI one unit towards
// the one at DS:DI, stored and shown at level 0. All registers and flags kept.
void op_0d64(CpuState* cpu) {
    cpu->cycles += 5;
    rt_pusha(cpu);
    rt_pushf(cpu);
    rt_set_lo(&cpu->dx, 0);
    cpu->cx = 16;
    rt_cld(cpu);
entry:
    cpu->cycles += 25;
    rt_set_al(cpu, rt_lo(cpu->dx));
    pc98_out8(cpu, 0xA8, rt_al(cpu));
    rt_set_lo(&cpu->dx, op_inc8(cpu, rt_lo(cpu->dx)));
    static const uint16_t ports[3] = {0xAA, 0xAC, 0xAE};
    static const uint16_t returns[3] = {0x0D79, 0x0D86, 0x0D93};
    for (int c = 0; c < 3; c++) {
        rt_set_al(cpu, op_read8(cpu, cpu->ds, cpu->si));
        rt_set_ah(cpu, op_read8(cpu, cpu->ds, cpu->di));
        RT_NEAR_CALL(cpu, op_0d9e, returns[c]);
        pc98_out8(cpu, ports[c], rt_al(cpu));
        op_write8(cpu, cpu->ds, cpu->si, rt_al(cpu));
        cpu->si = op_inc16(cpu, cpu->si);
        cpu->di = op_inc16(cpu, cpu->di);
    }
    op_poll(cpu, 0x0D99);
    if (--cpu->cx) goto entry;
    cpu->cycles += 3;
    rt_popf_irq(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// AL one unit towards AH; CF = 1 when it was below.
void op_0d9e(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, rt_al(cpu), rt_hi(cpu->ax));
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        cpu->cycles += 3;
        rt_set_al(cpu, op_inc8(cpu, rt_al(cpu)));
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 1;
    rt_set_al(cpu, op_sub8(cpu, rt_al(cpu), 1));
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Retrace hook of the background fade: while 39DBh = 1, every 39DFh counted
// retraces the palette at CS:[39E1h] at the next level, until the last one.
void op_0dab(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39DB), 1);
    if (!rt_jz(cpu)) goto leave;
    cpu->cycles += 2;
    op_write8(cpu, cpu->cs, 0x39E0, op_dec8(cpu, op_read8(cpu, cpu->cs, 0x39E0)));
    if (!rt_jz(cpu)) goto leave;
    cpu->cycles += 11;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x39DF));
    op_write8(cpu, cpu->ds, 0x39E0, rt_al(cpu));
    rt_set_lo(&cpu->bx, op_read8(cpu, cpu->ds, 0x39DC));
    cpu->si = op_read16(cpu, cpu->ds, 0x39E1);
    RT_NEAR_CALL(cpu, op_0cff, 0x0DD1);
    op_sub8(cpu, rt_lo(cpu->bx), op_read8(cpu, cpu->ds, 0x39DD));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        op_write8(cpu, cpu->ds, 0x39DB, 0);
    }
    cpu->cycles += 4;
    rt_set_lo(&cpu->bx, op_add8(cpu, rt_lo(cpu->bx), op_read8(cpu, cpu->ds, 0x39DE)));
    op_write8(cpu, cpu->ds, 0x39DC, rt_lo(cpu->bx));
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
leave:
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
