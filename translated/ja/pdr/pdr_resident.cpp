// The resident driver: the INT 63h services, the start and the stop, the
// timer programming, the calls to the music driver and the playback
// interrupt that writes one level per tick to OPNA register 0Ah.
#include "runtime/core/log.h"
#include "translated/ja/pdr/pdr.h"

// Bytes and words of the driver's own segment through DS.
static inline uint8_t pdr_var8(CpuState* cpu, uint16_t off) { return pdr_read8(cpu, cpu->ds, off); }
static inline uint16_t pdr_var16(CpuState* cpu, uint16_t off) { return pdr_read16(cpu, cpu->ds, off); }
static inline void pdr_put8(CpuState* cpu, uint16_t off, uint8_t v) { pdr_write8(cpu, cpu->ds, off, v); }
static inline void pdr_put16(CpuState* cpu, uint16_t off, uint16_t v) { pdr_write16(cpu, cpu->ds, off, v); }

// The first half of an OPNA register write: DX := the OPNA port, wait until
// the chip is not busy, select the register, then the delay loop of
// `pdr_write_delay` passes (0: 65536). The caller then adds 2 to DX and
// writes the data port. push_cx: CX is pushed between the select and the
// delay count (the end of playback).
static void pdr_opna_select(CpuState* cpu, uint8_t reg, uint16_t busy_jump, uint16_t delay_jump,
                            bool push_cx = false) {
    // MOV DX,[05A7h]
    cpu->cycles += 1;
    cpu->dx = pdr_var16(cpu, PDR_OPNA_PORT);
    for (;;) {
        // IN AL,DX; TEST AL,80h; JNZ (busy)
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
        pdr_logic8(cpu, rt_lo(cpu->ax) & 0x80);
        pdr_poll(cpu, busy_jump);
        if (!(cpu->flags & RT_ZF)) continue;
        break;
    }
    // MOV AL,reg; OUT DX,AL; (PUSH CX;) MOV CX,[05C2h]
    cpu->cycles += push_cx ? 4 : 3;
    rt_set_lo(&cpu->ax, reg);
    pc98_out8(cpu, cpu->dx, reg);
    if (push_cx) pdr_push16(cpu, cpu->cx);
    cpu->cx = pdr_var16(cpu, PDR_WRITE_DELAY);
    do {
        // LOOP (delay)
        cpu->cycles += 1;
        pdr_poll(cpu, delay_jump);
    } while (--cpu->cx);
}

// W(0Ah, v): the level register, with `pdr_last_level` := v.
static void pdr_write_level(CpuState* cpu, uint8_t v, uint16_t busy_jump, uint16_t delay_jump,
                            bool push_cx = false) {
    pdr_opna_select(cpu, 0x0A, busy_jump, delay_jump, push_cx);
    // ADD DX,2; MOV AL,v; MOV [05C1h],AL; OUT DX,AL
    cpu->cycles += 4;
    cpu->dx = pdr_add16(cpu, cpu->dx, 2);
    rt_set_lo(&cpu->ax, v);
    pdr_put8(cpu, PDR_LAST_LEVEL, v);
    pc98_out8(cpu, cpu->dx, v);
}

// ---------------------------------------------------------------------------
// INT 63h.

static void pdr_at_013f(CpuState* cpu) {
    // IRET
    cpu->cycles += 1;
    rt_iret(cpu);
}

void pdr_0103(CpuState* cpu) {
    // JMP 0111h (over the header); STI; OR AH,AH; JNZ (not 00h)
    cpu->cycles += 4;
    rt_sti(cpu);
    rt_set_hi(&cpu->ax, pdr_logic8(cpu, rt_hi(cpu->ax)));
    if (rt_hi(cpu->ax) == 0) {
        // CMP byte CS:[05BAh],0; JZ (IRET)
        cpu->cycles += 2;
        pdr_cmp8(cpu, pdr_read8(cpu, cpu->cs, PDR_STATUS), 0);
        if (cpu->flags & RT_ZF) {
            pdr_at_013f(cpu);
            return;
        }
        // JMP (the stop's call)
        cpu->cycles += 1;
        RT_TAIL(cpu, pdr_013a);
    }
    // DEC AH; JNZ (not 01h)
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, pdr_dec8(cpu, rt_hi(cpu->ax)));
    if (rt_hi(cpu->ax) == 0) {
        // JMP (01B1h); MOV byte CS:[05BDh],0; CALL 01BBh; then IRET
        cpu->cycles += 3;
        pdr_write8(cpu, cpu->cs, PDR_LINKED, 0);
        RT_NEAR_CALL(cpu, pdr_begin_playback, 0x01BA);
        pdr_at_013f(cpu);
        return;
    }
    // DEC AH; JNZ (not 02h)
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, pdr_dec8(cpu, rt_hi(cpu->ax)));
    if (rt_hi(cpu->ax) == 0) {
        // MOV AL,CS:[05BAh]; IRET
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, pdr_read8(cpu, cpu->cs, PDR_STATUS));
        rt_iret(cpu);
        return;
    }
    // DEC AH; JNZ (not 03h)
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, pdr_dec8(cpu, rt_hi(cpu->ax)));
    if (rt_hi(cpu->ax) == 0) {
        // JMP (01A3h); MOV byte CS:[05BDh],1; CALL 027Fh
        cpu->cycles += 3;
        pdr_write8(cpu, cpu->cs, PDR_LINKED, 1);
        RT_NEAR_CALL(cpu, pdr_mute_music_parts, 0x01AC);
        // CALL 01BBh; JMP (the IRET)
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pdr_begin_playback, 0x01AF);
        cpu->cycles += 1;
        pdr_at_013f(cpu);
        return;
    }
    // MOV AL,24h; IRET
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, 0x24);
    rt_iret(cpu);
}

void pdr_013a(CpuState* cpu) {
    // CALL near CS:[stop pointer] (0140h)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pdr_0140, 0x013F);
    pdr_at_013f(cpu);
}

void pdr_0140(CpuState* cpu) {
    // PUSH DS; PUSH AX; PUSH CX; PUSH DX; PUSH CS; POP DS; CALL 0150h
    cpu->cycles += 7;
    pdr_push16(cpu, cpu->ds);
    pdr_push16(cpu, cpu->ax);
    pdr_push16(cpu, cpu->cx);
    pdr_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    RT_NEAR_CALL(cpu, pdr_end_playback, 0x014B);
    // POP DX; POP CX; POP AX; POP DS; RET
    cpu->cycles += 5;
    cpu->dx = pdr_pop16(cpu);
    cpu->cx = pdr_pop16(cpu);
    cpu->ax = pdr_pop16(cpu);
    cpu->ds = pdr_pop16(cpu);
    rt_ret(cpu, 0);
}

// IN AL,02h; OR AL,01h; OUT 02h,AL: IRQ 0 masked.
static void pdr_mask_irq0(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, 0x02) | 0x01)));
    pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
}

void pdr_0150(CpuState* cpu) {
    // CLI; IN AL,02h; OR AL,01h; OUT 02h,AL; STI; MOV byte [05BAh],0; CLI
    // (with MOV DX of the register write, eight instructions to the busy-wait)
    cpu->cycles += 4;
    rt_cli(cpu);
    pdr_mask_irq0(cpu);
    rt_sti(cpu);
    pdr_put8(cpu, PDR_STATUS, 0);
    rt_cli(cpu);
    pdr_write_level(cpu, 0, 0x0166, 0x016F);
    // STI; CMP byte [05BDh],0; JZ 0187h
    cpu->cycles += 3;
    rt_sti(cpu);
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_LINKED), 0);
    if (!(cpu->flags & RT_ZF)) {
        // CALL 0294h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pdr_unmute_music_parts, 0x0187);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pdr_0188(CpuState* cpu) {
    // MOV AL,36h; OUT 77h,AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, 0x36);
    pc98_out8(cpu, 0x77, 0x36);
    RT_TAIL(cpu, pdr_018c);
}

void pdr_018c(CpuState* cpu) {
    // MOV AL,CL; OUT 71h,AL; MOV AL,CH; OUT 71h,AL; RET
    cpu->cycles += 5;
    pc98_out8(cpu, 0x71, rt_lo(cpu->cx));
    rt_set_lo(&cpu->ax, rt_hi(cpu->cx));
    pc98_out8(cpu, 0x71, rt_hi(cpu->cx));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Start.

void pdr_01bb(CpuState* cpu) {
    // PUSH DS; PUSH AX; PUSH CX; PUSH DX; PUSH CS; POP DS; CMP byte [05BFh],1; JZ (fresh)
    cpu->cycles += 8;
    pdr_push16(cpu, cpu->ds);
    pdr_push16(cpu, cpu->ax);
    pdr_push16(cpu, cpu->cx);
    pdr_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_RESTART_MODE), 1);
    bool mixing = false;
    if (!(cpu->flags & RT_ZF)) {
        // CMP byte [05BAh],0; JZ (fresh)
        cpu->cycles += 2;
        pdr_cmp8(cpu, pdr_var8(cpu, PDR_STATUS), 0);
        mixing = !(cpu->flags & RT_ZF);
    }
    if (mixing) {
        // CLI; MOV [05B9h],AL; MOV AL,[05B1h]; MOV [05B8h],AL; stream 1's three
        // words to stream 2 through AX; the new sound into stream 1; JMP (step 5)
        cpu->cycles += 16;
        rt_cli(cpu);
        pdr_put8(cpu, PDR_RATE_DIVISOR, rt_lo(cpu->ax));
        rt_set_lo(&cpu->ax, pdr_var8(cpu, PDR_S1_ATTEN));
        pdr_put8(cpu, PDR_S2_ATTEN, rt_lo(cpu->ax));
        cpu->ax = pdr_var16(cpu, PDR_S1_OFFSET);
        pdr_put16(cpu, PDR_S2_OFFSET, cpu->ax);
        cpu->ax = pdr_var16(cpu, PDR_S1_SEGMENT);
        pdr_put16(cpu, PDR_S2_SEGMENT, cpu->ax);
        cpu->ax = pdr_var16(cpu, PDR_S1_COUNT);
        pdr_put16(cpu, PDR_S2_COUNT, cpu->ax);
        pdr_put8(cpu, PDR_S1_ATTEN, rt_lo(cpu->bx));
        pdr_put16(cpu, PDR_S1_OFFSET, cpu->dx);
        pdr_put16(cpu, PDR_S1_SEGMENT, cpu->es);
        pdr_put16(cpu, PDR_S1_COUNT, cpu->cx);
        pdr_poll(cpu, 0x027C);
    } else {
        // MOV byte [05BAh],0; MOV byte [05BBh],0; MOV [05B1h],BL; MOV [05ABh],DX;
        // MOV [05ADh],ES; MOV [05AFh],CX; MOV [05B9h],AL; MOV word [05B6h],0
        cpu->cycles += 8;
        pdr_put8(cpu, PDR_STATUS, 0);
        pdr_put8(cpu, PDR_NIBBLE_PHASE, 0);
        pdr_put8(cpu, PDR_S1_ATTEN, rt_lo(cpu->bx));
        pdr_put16(cpu, PDR_S1_OFFSET, cpu->dx);
        pdr_put16(cpu, PDR_S1_SEGMENT, cpu->es);
        pdr_put16(cpu, PDR_S1_COUNT, cpu->cx);
        pdr_put8(cpu, PDR_RATE_DIVISOR, rt_lo(cpu->ax));
        pdr_put16(cpu, PDR_S2_COUNT, 0);
    }
    // MOV AX,CS; MOV ES,AX; MOV AX,[05A9h]; MOV CL,[05B9h]; XOR CH,CH; OR CX,CX; JNZ
    cpu->cycles += 7;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->ax = pdr_var16(cpu, PDR_TIMER_BASE);
    cpu->cx = pdr_var8(cpu, PDR_RATE_DIVISOR);
    pdr_logic16(cpu, cpu->cx);
    if (cpu->cx == 0) {
        // INC CX
        cpu->cycles += 1;
        cpu->cx = pdr_inc16(cpu, cpu->cx);
    }
    // XOR DX,DX; DIV CX; MOV CX,AX; CMP byte [05BCh],0; JZ
    cpu->cycles += 5;
    cpu->dx = 0;
    rt_div16(cpu, cpu->cx);
    cpu->cx = cpu->ax;
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_LOW_ONLY), 0);
    if (!(cpu->flags & RT_ZF)) {
        // SHL CX,1
        cpu->cycles += 1;
        cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    }
    // CALL 0188h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pdr_set_timer, 0x0225);
    // CLI; register 07h: its present value OR 24h (channel C tone and noise off)
    cpu->cycles += 1;
    rt_cli(cpu);
    pdr_opna_select(cpu, 0x07, 0x022D, 0x0236);
    // ADD DX,2; IN AL,DX; OR AL,24h; OUT DX,AL
    cpu->cycles += 4;
    cpu->dx = pdr_add16(cpu, cpu->dx, 2);
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, cpu->dx) | 0x24)));
    pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
    // MOV byte [05BAh],1; IN AL,02h; AND AL,FEh; OUT 02h,AL; STI
    cpu->cycles += 5;
    pdr_put8(cpu, PDR_STATUS, 1);
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE)));
    pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
    rt_sti(cpu);
    // POP DX; POP CX; POP AX; POP DS; RET
    cpu->cycles += 5;
    cpu->dx = pdr_pop16(cpu);
    cpu->cx = pdr_pop16(cpu);
    cpu->ax = pdr_pop16(cpu);
    cpu->ds = pdr_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The music driver.

void pdr_027f(CpuState* cpu) {
    // PUSH AX; CALL 02C1h
    cpu->cycles += 2;
    pdr_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, pdr_check_music_driver, 0x0283);
    // JC (skip)
    cpu->cycles += 1;
    if (!(cpu->flags & RT_CF)) {
        // MOV AX,1E08h; INT 60h; MOV AX,1E0Ah; INT 60h
        cpu->cycles += 4;
        cpu->ax = 0x1E08;
        dos_int(cpu, 0x60);
        cpu->ax = 0x1E0A;
        dos_int(cpu, 0x60);
    }
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = pdr_pop16(cpu);
    rt_ret(cpu, 0);
}

void pdr_0294(CpuState* cpu) {
    // CALL 02C1h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pdr_check_music_driver, 0x0297);
    // JNC (on)
    cpu->cycles += 1;
    if (cpu->flags & RT_CF) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSH DS; PUSH DX; PUSH BX; MOV AH,10h; INT 60h
    cpu->cycles += 5;
    pdr_push16(cpu, cpu->ds);
    pdr_push16(cpu, cpu->dx);
    pdr_push16(cpu, cpu->bx);
    rt_set_hi(&cpu->ax, 0x10);
    dos_int(cpu, 0x60);
    // The answer counts only when DS came back as the music driver's segment
    // (the segment of its INT 60h vector): a call refused by the driver's
    // re-entry guard leaves DS:DX as they were, and the two part addresses
    // read there would name unrelated bytes. The parts then stay lent; the
    // next song start releases them.
    if (cpu->ds == rt_read16(cpu, 0, 0x0182)) {
        // MOV BX,DX; ADD BX,16; PUSH BX; MOV BX,[BX]; AND byte [BX+3Bh],FEh; POP BX
        cpu->cycles += 6;
        cpu->bx = pdr_add16(cpu, cpu->dx, 16);
        pdr_push16(cpu, cpu->bx);
        cpu->bx = pdr_var16(cpu, cpu->bx);
        pdr_put8(cpu, (uint16_t)(cpu->bx + 0x3B),
                 pdr_logic8(cpu, pdr_var8(cpu, (uint16_t)(cpu->bx + 0x3B)) & 0xFE));
        cpu->bx = pdr_pop16(cpu);
        // ADD BX,4; MOV BX,[BX]; AND byte [BX+3Bh],FEh
        cpu->cycles += 3;
        cpu->bx = pdr_add16(cpu, cpu->bx, 4);
        cpu->bx = pdr_var16(cpu, cpu->bx);
        pdr_put8(cpu, (uint16_t)(cpu->bx + 0x3B),
                 pdr_logic8(cpu, pdr_var8(cpu, (uint16_t)(cpu->bx + 0x3B)) & 0xFE));
    } else if (!pdr_once_logs.refusal) {
        pdr_once_logs.refusal = true;
        rt_log("PDR.COM: INT 60h AH=10h refused at the end of a linked sound: music parts left muted");
    }
    // POP BX; POP DX; POP DS; RET
    cpu->cycles += 4;
    cpu->bx = pdr_pop16(cpu);
    cpu->dx = pdr_pop16(cpu);
    cpu->ds = pdr_pop16(cpu);
    rt_ret(cpu, 0);
}

// The end of pdr_check_music_driver: POP BX; POP ES; CLC or STC; RET.
static void pdr_music_driver_answer(CpuState* cpu, bool usable) {
    cpu->cycles += 4;
    cpu->bx = pdr_pop16(cpu);
    cpu->es = pdr_pop16(cpu);
    if (usable)
        rt_clc(cpu);
    else
        rt_stc(cpu);
    rt_ret(cpu, 0);
}

void pdr_02c1(CpuState* cpu) {
    // PUSH ES; PUSH BX; XOR BX,BX; MOV ES,BX; LES BX,ES:[0180h];
    // CMP word ES:[BX+2],4D50h; JZ; JMP (fail)
    cpu->cycles += 7;
    pdr_push16(cpu, cpu->es);
    pdr_push16(cpu, cpu->bx);
    cpu->es = 0;
    cpu->bx = pdr_read16(cpu, 0, 0x0180);
    cpu->es = pdr_read16(cpu, 0, 0x0182);
    rt_flags_sub16(cpu, pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4D50);
    if (!(cpu->flags & RT_ZF)) {
        cpu->cycles += 1;
        pdr_music_driver_answer(cpu, false);
        return;
    }
    // CMP byte ES:[BX+4],44h
    cpu->cycles += 1;
    pdr_cmp8(cpu, pdr_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x44);
    RT_TAIL(cpu, pdr_02dc);
}

void pdr_02dc(CpuState* cpu) {
    // JNZ (fail)
    cpu->cycles += 1;
    if (!(cpu->flags & RT_ZF)) {
        pdr_music_driver_answer(cpu, false);
        return;
    }
    // MOV AH,09h
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0x09);
    RT_TAIL(cpu, pdr_02e3);
}

void pdr_02e3(CpuState* cpu) {
    // INT 60h; CMP AH,42h; JB (fail)
    cpu->cycles += 3;
    dos_int(cpu, 0x60);
    pdr_cmp8(cpu, rt_hi(cpu->ax), 0x42);
    if (cpu->flags & RT_CF) {
        pdr_music_driver_answer(cpu, false);
        return;
    }
    // CMP AL,FFh; JZ (fail)
    cpu->cycles += 2;
    pdr_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    pdr_music_driver_answer(cpu, !(cpu->flags & RT_ZF));
}

// ---------------------------------------------------------------------------
// The playback interrupt.

// AL - [off], or 0 when it borrows.
static uint8_t pdr_attenuate(CpuState* cpu, uint8_t v, uint16_t off) {
    // SUB r,[off]; JNC; MOV r,0
    cpu->cycles += 2;
    uint8_t r = pdr_sub8(cpu, v, pdr_var8(cpu, off));
    if (cpu->flags & RT_CF) {
        cpu->cycles += 1;
        r = 0;
    }
    return r;
}

// The tail's exit: MOV byte [05C0h],0; POP DS; POP DX; POP AX; IRET.
static void pdr_irq_exit(CpuState* cpu) {
    cpu->cycles += 5;
    pdr_put8(cpu, PDR_IN_IRQ, 0);
    cpu->ds = pdr_pop16(cpu);
    cpu->dx = pdr_pop16(cpu);
    cpu->ax = pdr_pop16(cpu);
    rt_iret(cpu);
}

// The level write of the tail: AH = the level, BX popped.
static void pdr_level_tail(CpuState* cpu, uint16_t busy_jump, uint16_t delay_jump) {
    // CLI; CMP AH,[05C1h]; JZ (exit)
    cpu->cycles += 3;
    rt_cli(cpu);
    pdr_cmp8(cpu, rt_hi(cpu->ax), pdr_var8(cpu, PDR_LAST_LEVEL));
    bool write = !(cpu->flags & RT_ZF);
    if (write) {
        // CMP byte [05BAh],0; JZ (exit)
        cpu->cycles += 2;
        pdr_cmp8(cpu, pdr_var8(cpu, PDR_STATUS), 0);
        write = !(cpu->flags & RT_ZF);
    }
    if (write) {
        // PUSH CX; W(0Ah, AH)
        cpu->cycles += 1;
        pdr_push16(cpu, cpu->cx);
        pdr_write_level(cpu, rt_hi(cpu->ax), busy_jump, delay_jump);
        // POP CX
        cpu->cycles += 1;
        cpu->cx = pdr_pop16(cpu);
    }
    pdr_irq_exit(cpu);
}

void pdr_0373(CpuState* cpu) { pdr_level_tail(cpu, 0x038E, 0x0398); }

// End of playback: IRQ 0 masked, status 0, level 0, the parts given back;
// BX still pushed.
static void pdr_at_end(CpuState* cpu) {
    // CLI
    cpu->cycles += 1;
    rt_cli(cpu);
    pdr_mask_irq0(cpu);
    // MOV byte [05BAh],0; W(0Ah, 0) with CX pushed before its delay count
    cpu->cycles += 1;
    pdr_put8(cpu, PDR_STATUS, 0);
    pdr_write_level(cpu, 0, 0x03C1, 0x03CB, true);
    // POP CX
    cpu->cycles += 1;
    cpu->cx = pdr_pop16(cpu);
    // CMP byte [05BDh],0; JZ
    cpu->cycles += 2;
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_LINKED), 0);
    if (!(cpu->flags & RT_ZF)) {
        // CALL 0294h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pdr_unmute_music_parts, 0x03E3);
    }
    // POP BX; JMP (the exit)
    cpu->cycles += 2;
    cpu->bx = pdr_pop16(cpu);
    pdr_poll(cpu, 0x03E4);
    pdr_irq_exit(cpu);
}

// Which nibble this tick takes: nonzero for the low one. Slow mode takes only
// low nibbles; otherwise the phase toggles and 0 means low.
static bool pdr_low_nibble(CpuState* cpu) {
    // CMP byte [05BCh],0; JNZ (low)
    cpu->cycles += 2;
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_LOW_ONLY), 0);
    if (!(cpu->flags & RT_ZF)) return true;
    // XOR byte [05BBh],1; JNZ (high)
    cpu->cycles += 2;
    pdr_put8(cpu, PDR_NIBBLE_PHASE, pdr_logic8(cpu, pdr_var8(cpu, PDR_NIBBLE_PHASE) ^ 1));
    return (cpu->flags & RT_ZF) != 0;
}

// Both streams: AL = stream 1's byte, DX = CS, BX pushed.
static void pdr_at_two_streams(CpuState* cpu) {
    // JMP (two); MOV BX,[05B2h]; MOV DS,[05B4h]; MOV AH,[BX]; MOV DS,DX
    cpu->cycles += 5;
    cpu->bx = pdr_var16(cpu, PDR_S2_OFFSET);
    cpu->ds = pdr_var16(cpu, PDR_S2_SEGMENT);
    rt_set_hi(&cpu->ax, pdr_read8(cpu, cpu->ds, cpu->bx));
    cpu->ds = cpu->dx;
    bool takeover = false;
    if (pdr_low_nibble(cpu)) {
        // AND AX,0F0Fh; INC word [05B2h]; INC word [05ABh]; DEC word [05B6h];
        // DEC word [05AFh]; JZ (ran out)
        cpu->cycles += 6;
        cpu->ax = pdr_logic16(cpu, cpu->ax & 0x0F0F);
        pdr_put16(cpu, PDR_S2_OFFSET, pdr_inc16(cpu, pdr_var16(cpu, PDR_S2_OFFSET)));
        pdr_put16(cpu, PDR_S1_OFFSET, pdr_inc16(cpu, pdr_var16(cpu, PDR_S1_OFFSET)));
        pdr_put16(cpu, PDR_S2_COUNT, pdr_dec16(cpu, pdr_var16(cpu, PDR_S2_COUNT)));
        pdr_put16(cpu, PDR_S1_COUNT, pdr_dec16(cpu, pdr_var16(cpu, PDR_S1_COUNT)));
        if (cpu->flags & RT_ZF) {
            // CMP word [05B6h],0; JNZ (takeover)
            cpu->cycles += 2;
            rt_flags_sub16(cpu, pdr_var16(cpu, PDR_S2_COUNT), 0);
            if (cpu->flags & RT_ZF) {
                // JMP (end)
                cpu->cycles += 1;
                pdr_poll(cpu, 0x0487);
                pdr_at_end(cpu);
                return;
            }
            // Stream 2 becomes stream 1: PUSH AX; count, offset and segment
            // through AX; POP AX; MOV word [05B6h],0; JMP
            cpu->cycles += 10;
            pdr_push16(cpu, cpu->ax);
            cpu->ax = pdr_var16(cpu, PDR_S2_COUNT);
            pdr_put16(cpu, PDR_S1_COUNT, cpu->ax);
            cpu->ax = pdr_var16(cpu, PDR_S2_OFFSET);
            pdr_put16(cpu, PDR_S1_OFFSET, cpu->ax);
            cpu->ax = pdr_var16(cpu, PDR_S2_SEGMENT);
            pdr_put16(cpu, PDR_S1_SEGMENT, cpu->ax);
            cpu->ax = pdr_pop16(cpu);
            pdr_put16(cpu, PDR_S2_COUNT, 0);
            takeover = true;
            pdr_poll(cpu, 0x04A4);
        } else {
            // JMP (attenuation)
            cpu->cycles += 1;
        }
    } else {
        // AND AX,F0F0h; SHR AX,4
        cpu->cycles += 2;
        cpu->ax = pdr_logic16(cpu, cpu->ax & 0xF0F0);
        cpu->ax = rt_shr16(cpu, cpu->ax, 4);
    }
    // Each stream's nibble reduced by its own attenuation: stream 1 (AL) by
    // 05B1h, stream 2 (AH) by 05B8h.
    rt_set_lo(&cpu->ax, pdr_attenuate(cpu, rt_lo(cpu->ax), PDR_S1_ATTEN));
    rt_set_hi(&cpu->ax, pdr_attenuate(cpu, rt_hi(cpu->ax), PDR_S2_ATTEN));
    if (takeover) {
        // The sound that now plays as stream 1 keeps its own attenuation.
        cpu->cycles += 2;
        rt_set_lo(&cpu->bx, pdr_var8(cpu, PDR_S2_ATTEN));
        pdr_put8(cpu, PDR_S1_ATTEN, rt_lo(cpu->bx));
    }
    // SHL AL,4; OR AL,AH; MOV BX,04A7h; XLAT; MOV AH,AL; POP BX
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, (uint8_t)rt_shl8(cpu, rt_lo(cpu->ax), 4));
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, rt_lo(cpu->ax) | rt_hi(cpu->ax)));
    cpu->bx = PDR_LEVEL_TABLE;
    rt_xlat(cpu);
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    cpu->bx = pdr_pop16(cpu);
    pdr_level_tail(cpu, 0x0460, 0x046A);
}

void pdr_02fc(CpuState* cpu) {
    // PUSH AX; MOV AL,60h; OUT 00h,AL; CMP byte CS:[05C0h],1; JNZ
    cpu->cycles += 5;
    pdr_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, 0x60);
    pc98_out8(cpu, 0x00, 0x60);
    pdr_cmp8(cpu, pdr_read8(cpu, cpu->cs, PDR_IN_IRQ), 1);
    if (cpu->flags & RT_ZF) {
        // POP AX; IRET
        cpu->cycles += 2;
        cpu->ax = pdr_pop16(cpu);
        rt_iret(cpu);
        return;
    }
    // MOV byte CS:[05C0h],1; CMP byte CS:[05BEh],1; JZ
    cpu->cycles += 3;
    pdr_write8(cpu, cpu->cs, PDR_IN_IRQ, 1);
    pdr_cmp8(cpu, pdr_read8(cpu, cpu->cs, PDR_IRQ_NO_STI), 1);
    if (!(cpu->flags & RT_ZF)) {
        // STI
        cpu->cycles += 1;
        rt_sti(cpu);
    }
    // PUSH DX; PUSH DS; PUSH BX; MOV DX,CS; MOV DS,DX; MOV BX,[05ABh];
    // MOV DS,[05ADh]; MOV AL,[BX]; MOV DS,DX; CMP word [05B6h],0; JZ (one)
    cpu->cycles += 11;
    pdr_push16(cpu, cpu->dx);
    pdr_push16(cpu, cpu->ds);
    pdr_push16(cpu, cpu->bx);
    cpu->dx = cpu->cs;
    cpu->ds = cpu->dx;
    cpu->bx = pdr_var16(cpu, PDR_S1_OFFSET);
    cpu->ds = pdr_var16(cpu, PDR_S1_SEGMENT);
    rt_set_lo(&cpu->ax, pdr_read8(cpu, cpu->ds, cpu->bx));
    cpu->ds = cpu->dx;
    rt_flags_sub16(cpu, pdr_var16(cpu, PDR_S2_COUNT), 0);
    if (!(cpu->flags & RT_ZF)) {
        pdr_at_two_streams(cpu);
        return;
    }
    if (pdr_low_nibble(cpu)) {
        // AND AL,0Fh; INC word [05ABh]; DEC word [05AFh]; JZ (end)
        cpu->cycles += 4;
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, rt_lo(cpu->ax) & 0x0F));
        pdr_put16(cpu, PDR_S1_OFFSET, pdr_inc16(cpu, pdr_var16(cpu, PDR_S1_OFFSET)));
        pdr_put16(cpu, PDR_S1_COUNT, pdr_dec16(cpu, pdr_var16(cpu, PDR_S1_COUNT)));
        if (cpu->flags & RT_ZF) {
            pdr_at_end(cpu);
            return;
        }
        // JMP (attenuation)
        cpu->cycles += 1;
    } else {
        // SHR AL,4
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 4));
    }
    rt_set_lo(&cpu->ax, pdr_attenuate(cpu, rt_lo(cpu->ax), PDR_S1_ATTEN));
    // MOV BX,04A7h; XLAT; MOV AH,AL; POP BX
    cpu->cycles += 4;
    cpu->bx = PDR_LEVEL_TABLE;
    rt_xlat(cpu);
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    cpu->bx = pdr_pop16(cpu);
    RT_TAIL(cpu, pdr_0373);
}
