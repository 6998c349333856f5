// The overlay's pacing: one frame is a step of the four cel channels and the
// wait for the next retrace's start; the palette set with a brightness
// offset; fades that set it once every four frames.
#include "translated/ja/vorada/vorada.h"

// Reads of the display status until its retrace bit is `until`; IN, two short
// jumps of I/O delay, TEST, the conditional jump at `key`. Each short jump
// closes its block, so the read sees the IN and the first jump counted, not
// the whole turn.
void vorada_wait_retrace_bit(CpuState* cpu, uint8_t until, uint16_t key) {
    for (;;) {
        // IN AL,A0h; JMP SHORT $+2
        cpu->cycles += 2;
        rt_set_al(cpu, pc98_in8(cpu, 0xA0));
        // JMP SHORT $+2
        cpu->cycles += 1;
        // TEST AL,20h; Jcc
        cpu->cycles += 2;
        uint8_t bit = vorada_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
        vorada_poll(cpu, key);
        if ((bit != 0) == (until != 0)) return;
    }
}

// vorada_wait_frame: the four cel channels stepped, then the end of a retrace
// and the start of the next awaited. Registers and flags kept.
void vorada_4501(CpuState* cpu) {
    static const VoradaCelStepAt step_at = {0x4533, 0x4536, 0x4539};
    // PUSHF; PUSHA; PUSH DS; MOV AX,CS; MOV DS,AX; MOV SI,455Fh; MOV CX,4
    // (AX, restored by POPA, holds CS through the channel loop)
    cpu->cycles += 7;
    rt_pushf(cpu);
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = VORADA_CEL_CHANNELS;
    cpu->cx = VORADA_CEL_CHANNEL_COUNT;
    for (;;) {
        if (vorada_cel_channel_step(cpu, &step_at)) return;
        // ADD SI,4; LOOP
        cpu->cycles += 2;
        cpu->si = vorada_add16(cpu, cpu->si, 4);
        vorada_poll(cpu, 0x4545);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (cpu->cx == 0) break;
    }
    vorada_wait_retrace_bit(cpu, 0, 0x454F);
    vorada_wait_retrace_bit(cpu, 1, 0x4559);
    // POP DS; POPA; POPF; RET
    cpu->cycles += 4;
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// vorada_set_palette: the 16 entries of the block at DS:SI (green, red, blue
// each), every level moved by BL and held to 0-15. Registers and flags kept.
void vorada_446d(CpuState* cpu) {
    static const uint16_t ports[3] = {0xAA, 0xAC, 0xAE};
    static const uint16_t returns[3] = {0x447F, 0x4485, 0x448B};
    // PUSHF; PUSHA; MOV DL,0; CLD; MOV CX,16
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_pusha(cpu);
    rt_set_lo(&cpu->dx, 0);
    rt_cld(cpu);
    cpu->cx = 16;
    for (;;) {
        // MOV AL,DL; OUT A8h,AL; INC DL
        cpu->cycles += 3;
        rt_set_al(cpu, rt_lo(cpu->dx));
        pc98_out8(cpu, 0xA8, rt_al(cpu));
        rt_set_lo(&cpu->dx, vorada_inc8(cpu, rt_lo(cpu->dx)));
        for (int i = 0; i < 3; i++) {
            // LODSB; CALL 4492h; OUT port,AL
            cpu->cycles += 2;
            vorada_lodsb(cpu);
            RT_NEAR_CALL(cpu, vorada_4492, returns[i]);
            cpu->cycles += 1;
            pc98_out8(cpu, ports[i], rt_al(cpu));
        }
        // LOOP
        cpu->cycles += 1;
        vorada_poll(cpu, 0x448D);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (cpu->cx == 0) break;
    }
    // POPA; POPF; RET
    cpu->cycles += 3;
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// vorada_fade: the block at DS:SI set with the offsets BL, BL + DL, ... up to
// BH, four frames before each. Registers and flags kept.
void vorada_44a1(CpuState* cpu) {
    // PUSHA; PUSHF; CLD
    cpu->cycles += 3;
    rt_pusha(cpu);
    rt_pushf(cpu);
    rt_cld(cpu);
    for (;;) {
        // MOV CX,4; CALL 4501h; LOOP (the call)
        cpu->cycles += 1;
        cpu->cx = 4;
        for (;;) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_4501, 0x44AA);
            cpu->cycles += 1;
            vorada_poll(cpu, 0x44AA);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if (cpu->cx == 0) break;
        }
        // CALL 446Dh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_446d, 0x44AF);
        // CMP BL,BH; JE (the end)
        cpu->cycles += 2;
        vorada_cmp8(cpu, rt_lo(cpu->bx), rt_hi(cpu->bx));
        if (rt_je(cpu)) break;
        // ADD BL,DL; JMP (MOV CX,4)
        cpu->cycles += 2;
        rt_set_lo(&cpu->bx, vorada_add8(cpu, rt_lo(cpu->bx), rt_lo(cpu->dx)));
        vorada_poll(cpu, 0x44B5);
    }
    // POPF; POPA; RET
    cpu->cycles += 3;
    rt_popf_irq(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// vorada_put_text_char: AL = a character byte of the rolling text to the code
// plane at ES:DI. A Shift-JIS lead byte is held until its trail byte comes;
// the pair then makes two cells. DI advanced by 0, 2 or 4; AX changed.
void vorada_4604(CpuState* cpu) {
    // MOV AH,CS:[409Dh]; OR AH,AH; JNZ (the pair)
    cpu->cycles += 3;
    rt_set_ah(cpu, vorada_read8(cpu, cpu->cs, VORADA_PENDING_LEAD));
    if (!vorada_logic8(cpu, rt_hi(cpu->ax))) {
        // CMP AL,80h; JB (one cell); CMP AL,A0h; JB (the lead byte held);
        // CMP AL,E0h; JB (one cell)
        uint8_t al = rt_al(cpu);
        int single;
        cpu->cycles += 2;
        vorada_cmp8(cpu, al, 0x80);
        if (al < 0x80) {
            single = 1;
        } else {
            cpu->cycles += 2;
            vorada_cmp8(cpu, al, 0xA0);
            if (al < 0xA0) {
                single = 0;
            } else {
                cpu->cycles += 2;
                vorada_cmp8(cpu, al, 0xE0);
                single = al < 0xE0;
            }
        }
        if (single) {
            // MOV AH,0; STOSW
            cpu->cycles += 2;
            rt_set_ah(cpu, 0);
            vorada_stosw(cpu);
        } else {
            // MOV CS:[409Dh],AL
            cpu->cycles += 1;
            vorada_write8(cpu, cpu->cs, VORADA_PENDING_LEAD, al);
        }
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV byte CS:[409Dh],0; CALL 3E37h
    cpu->cycles += 2;
    vorada_write8(cpu, cpu->cs, VORADA_PENDING_LEAD, 0);
    RT_NEAR_CALL(cpu, vorada_3e37, 0x462B);
    // SUB AH,20h; XCHG AL,AH; STOSW; OR AL,80h; STOSW; RET
    cpu->cycles += 6;
    rt_set_ah(cpu, vorada_sub8(cpu, rt_hi(cpu->ax), 0x20));
    cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
    vorada_stosw(cpu);
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) | 0x80)));
    vorada_stosw(cpu);
    rt_ret(cpu, 0);
}

// vorada_scroll_text: the text at DS:SI rolled up from below the screen, line
// by line: each line written to row 25, then raised a raster line per two
// frames by the smooth-scroll register, 15 times, and the whole code plane
// moved up one row. Returns at the text's 00h with every register kept; a
// skip leaves through the scene's exit.
void vorada_459f(CpuState* cpu) {
    // PUSHA; PUSH ES; MOV byte CS:[409Dh],0; PUSH A000h; POP ES; CLD
    cpu->cycles += 6;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    vorada_write8(cpu, cpu->cs, VORADA_PENDING_LEAD, 0);
    vorada_push16(cpu, 0xA000);
    cpu->es = vorada_pop16(cpu);
    rt_cld(cpu);
    for (;;) {
        // MOV AL,0; OUT 76h,AL; MOV DI,0FA0h; MOV AX,0020h; MOV CX,80; REP STOSW;
        // MOV DI,0FA0h
        cpu->cycles += 7;
        rt_set_al(cpu, 0);
        pc98_out8(cpu, 0x76, rt_al(cpu));
        cpu->di = 0x0FA0;
        cpu->ax = 0x0020;
        cpu->cx = 80;
        rt_rep_stosw(cpu);
        cpu->di = 0x0FA0;
        for (;;) {
            // LODSB; CMP AL,00h; JE (the end)
            cpu->cycles += 3;
            vorada_lodsb(cpu);
            uint8_t al = rt_al(cpu);
            vorada_cmp8(cpu, al, 0x00);
            if (al == 0x00) {
                // POP ES; POPA; RET
                cpu->cycles += 3;
                cpu->es = vorada_pop16(cpu);
                rt_popa(cpu);
                rt_ret(cpu, 0);
                return;
            }
            // CMP AL,0Dh; JE (the roll)
            cpu->cycles += 2;
            vorada_cmp8(cpu, al, 0x0D);
            if (al == 0x0D) break;
            // CALL 4604h; JMP (LODSB)
            cpu->cycles += 2;
            RT_NEAR_CALL(cpu, vorada_4604, 0x45CA);
            vorada_poll(cpu, 0x45CA);
        }
        // MOV DL,0; MOV CX,15
        cpu->cycles += 2;
        rt_set_lo(&cpu->dx, 0);
        cpu->cx = 15;
        for (;;) {
            vorada_wait_retrace_bit(cpu, 0, 0x45D9);
            vorada_wait_retrace_bit(cpu, 1, 0x45E3);
            // INC DL; MOV AL,DL; OUT 76h,AL; CALL 31C0h
            cpu->cycles += 4;
            rt_set_lo(&cpu->dx, vorada_inc8(cpu, rt_lo(cpu->dx)));
            rt_set_al(cpu, rt_lo(cpu->dx));
            pc98_out8(cpu, 0x76, rt_al(cpu));
            RT_NEAR_CALL(cpu, vorada_31c0, 0x45EE);
            // JNC (on); JMP 3014h
            cpu->cycles += 1;
            if (rt_jc(cpu)) {
                cpu->cycles += 1;
                vorada_poll(cpu, 0x45F0);
                RT_TAIL(cpu, vorada_3014);
            }
            // CALL 4501h; LOOP
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_4501, 0x45F6);
            cpu->cycles += 1;
            vorada_poll(cpu, 0x45F6);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if (cpu->cx == 0) break;
        }
        // MOV AL,00h; OUT 76h,AL; CALL 3217h; JMP (the row start)
        cpu->cycles += 4;
        rt_set_al(cpu, 0);
        pc98_out8(cpu, 0x76, rt_al(cpu));
        RT_NEAR_CALL(cpu, vorada_3217, 0x45FF);
        vorada_poll(cpu, 0x45FF);
    }
}
