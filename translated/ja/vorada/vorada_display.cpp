// Display set-up, the two graphics pages and the graphics scroll: one page is
// shown while the other is drawn and a flip exchanges them; the scroll
// reprograms the display controller's two areas so that the 400 lines of a
// plane roll through the screen as a ring (VoradaScrollState mirrors the
// parameters).
#include "translated/ja/vorada/vorada.h"

// vorada_display_init from `at` (3231h start, 325Fh the clear, 3273h the
// scroll reset): 640 x 400 graphics on in sixteen-colour mode, page 0 shown
// and page 1 drawn, both pages colour 0, the IM bits from BIOS work byte
// 0000:054Dh, the scroll reset. All registers and flags kept.
static void display_init_from(CpuState* cpu, uint16_t at) {
    if (at == 0x3231) {
        // PUSHF; PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV AH,12h; INT 18h
        cpu->cycles += 8;
        rt_pushf(cpu);
        rt_pusha(cpu);
        vorada_push16(cpu, cpu->ds);
        vorada_push16(cpu, cpu->es);
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        rt_set_ah(cpu, 0x12);
        dos_int(cpu, 0x18);
        // MOV AH,42h; MOV CH,C0h; INT 18h; MOV AH,40h; INT 18h
        cpu->cycles += 5;
        rt_set_ah(cpu, 0x42);
        rt_set_hi(&cpu->cx, 0xC0);
        dos_int(cpu, 0x18);
        rt_set_ah(cpu, 0x40);
        dos_int(cpu, 0x18);
        // MOV AL,41h; OUT 6Ah,AL; MOV AL,01h; OUT 6Ah,AL;
        // MOV AL,00h; OUT A4h,AL; MOV [327Bh],AL;
        // MOV AL,01h; OUT A6h,AL; MOV [327Ch],AL; MOV CL,0
        cpu->cycles += 11;
        rt_set_al(cpu, 0x41);
        pc98_out8(cpu, 0x6A, rt_al(cpu));
        rt_set_al(cpu, 0x01);
        pc98_out8(cpu, 0x6A, rt_al(cpu));
        rt_set_al(cpu, 0x00);
        pc98_out8(cpu, 0xA4, rt_al(cpu));
        vorada_write8(cpu, cpu->ds, VORADA_SHOWN_PAGE, rt_al(cpu));
        rt_set_al(cpu, 0x01);
        pc98_out8(cpu, 0xA6, rt_al(cpu));
        vorada_write8(cpu, cpu->ds, VORADA_DRAW_PAGE, rt_al(cpu));
        rt_set_cl(cpu, 0);
    }
    if (at != 0x3273) {
        // (325Fh) CALL 3396h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_3396, 0x3262);
        // XOR AX,AX; MOV ES,AX; MOV AL,ES:[054Dh]; AND AL,04h; JZ 3270h
        cpu->cycles += 5;
        cpu->ax = vorada_logic16(cpu, 0);
        cpu->es = cpu->ax;
        rt_set_al(cpu, vorada_read8(cpu, cpu->es, 0x054D));
        rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x04)));
        if (!rt_jz(cpu)) {
            // MOV AL,40h
            cpu->cycles += 1;
            rt_set_al(cpu, 0x40);
        }
        // MOV [3327h],AL
        cpu->cycles += 1;
        vorada_write8(cpu, cpu->ds, VORADA_IM_BITS, rt_al(cpu));
    }
    // (3273h) CALL 327Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_327d, 0x3276);
    // POP ES; POP DS; POPA; POPF; RET
    cpu->cycles += 5;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void vorada_3231(CpuState* cpu) { display_init_from(cpu, 0x3231); }
void vorada_325f(CpuState* cpu) { display_init_from(cpu, 0x325F); }
void vorada_3273(CpuState* cpu) { display_init_from(cpu, 0x3273); }

// Scroll reset: area 1 = the 400 lines from word 0, area 2 empty, and the
// display controller told so. All registers and flags kept.
void vorada_327d(CpuState* cpu) {
    // PUSHF; PUSHA; PUSH DS; XOR AX,AX; MOV BX,CS; MOV DS,BX;
    // MOV [331Bh],AX; MOV [331Dh],AL; MOV [3320h],AX; MOV [3322h],AL;
    // MOV word [331Eh],400; MOV [3323h],AX; MOV [3325h],AX; CALL 32A5h
    cpu->cycles += 14;
    rt_pushf(cpu);
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->ds);
    cpu->ax = vorada_logic16(cpu, 0);
    cpu->bx = cpu->cs;
    cpu->ds = cpu->bx;
    vorada_write16(cpu, cpu->ds, VORADA_AREA1_START, cpu->ax);
    vorada_write8(cpu, cpu->ds, VORADA_AREA1_START_HIGH, rt_al(cpu));
    vorada_write16(cpu, cpu->ds, VORADA_AREA2_START, cpu->ax);
    vorada_write8(cpu, cpu->ds, VORADA_AREA2_START_HIGH, rt_al(cpu));
    vorada_write16(cpu, cpu->ds, VORADA_AREA1_LINES, 400);
    vorada_write16(cpu, cpu->ds, VORADA_AREA2_LINES, cpu->ax);
    vorada_write16(cpu, cpu->ds, VORADA_TOP_OFFSET, cpu->ax);
    RT_NEAR_CALL(cpu, vorada_32a5, 0x32A1);
    // POP DS; POPA; POPF; RET
    cpu->cycles += 4;
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Scroll by AX lines (signed; positive moves the picture up).
void vorada_32a5(CpuState* cpu) {
    // CALL 32ACh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_32ac, 0x32A8);
    // CALL 3328h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3328, 0x32AB);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The mirror moved by AX lines (signed), the ring kept: area 1 + area 2 =
// 400 lines, area 1 from word 40 x (area 2 length). All registers and flags
// kept.
void vorada_32ac(CpuState* cpu) {
    const uint16_t cs = cpu->cs;
    // PUSHF; PUSHA; PUSH DS; PUSH ES; MOV BX,CS; MOV DS,BX; MOV ES,BX;
    // TEST AX,AX; JS 32D9h
    cpu->cycles += 9;
    rt_pushf(cpu);
    vorada_save_all(cpu);
    cpu->bx = cs;
    cpu->ds = cpu->bx;
    cpu->es = cpu->bx;
    vorada_logic16(cpu, cpu->ax);
    if (!rt_js(cpu)) {
        // PUSH AX; MOV BX,40; MUL BX; ADD [331Bh],AX; POP AX; ADD [3323h],AX;
        // SUB [331Eh],AX; JA 3304h
        cpu->cycles += 8;
        vorada_push16(cpu, cpu->ax);
        cpu->bx = 40;
        rt_mul16(cpu, cpu->bx);
        vorada_write16(cpu, cpu->ds, VORADA_AREA1_START,
                       vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_START), cpu->ax));
        cpu->ax = vorada_pop16(cpu);
        vorada_write16(cpu, cpu->ds, VORADA_AREA2_LINES,
                       vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA2_LINES), cpu->ax));
        vorada_write16(cpu, cpu->ds, VORADA_AREA1_LINES,
                       vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_LINES), cpu->ax));
        if (!rt_ja(cpu)) {
            // SUB word [3323h],400; SUB word [331Bh],16000; ADD word [331Eh],400;
            // JMP 3304h
            cpu->cycles += 4;
            vorada_write16(cpu, cpu->ds, VORADA_AREA2_LINES,
                           vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA2_LINES), 400));
            vorada_write16(cpu, cpu->ds, VORADA_AREA1_START,
                           vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_START), 16000));
            vorada_write16(cpu, cpu->ds, VORADA_AREA1_LINES,
                           vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_LINES), 400));
        }
    } else {
        // NEG AX; PUSH AX; MOV BX,40; MUL BX; SUB [331Bh],AX; POP AX;
        // ADD [331Eh],AX; SUB [3323h],AX; JAE 3304h
        cpu->cycles += 9;
        cpu->ax = rt_flags_neg16(cpu, cpu->ax);
        vorada_push16(cpu, cpu->ax);
        cpu->bx = 40;
        rt_mul16(cpu, cpu->bx);
        vorada_write16(cpu, cpu->ds, VORADA_AREA1_START,
                       vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_START), cpu->ax));
        cpu->ax = vorada_pop16(cpu);
        vorada_write16(cpu, cpu->ds, VORADA_AREA1_LINES,
                       vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_LINES), cpu->ax));
        vorada_write16(cpu, cpu->ds, VORADA_AREA2_LINES,
                       vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA2_LINES), cpu->ax));
        if (!rt_jae(cpu)) {
            // ADD word [3323h],400; ADD word [331Bh],16000; SUB word [331Eh],400
            cpu->cycles += 3;
            vorada_write16(cpu, cpu->ds, VORADA_AREA2_LINES,
                           vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA2_LINES), 400));
            vorada_write16(cpu, cpu->ds, VORADA_AREA1_START,
                           vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_START), 16000));
            vorada_write16(cpu, cpu->ds, VORADA_AREA1_LINES,
                           vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, VORADA_AREA1_LINES), 400));
        }
    }
    // MOV AX,[331Bh]; SHL AX,1; MOV [3325h],AX; POP ES; POP DS; POPA; POPF; RET
    cpu->cycles += 8;
    cpu->ax = vorada_read16(cpu, cpu->ds, VORADA_AREA1_START);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    vorada_write16(cpu, cpu->ds, VORADA_TOP_OFFSET, cpu->ax);
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// One parameter call of vorada_scroll_apply: CALL 338Bh with the return
// offset ret, then INC BX (counted in the next block).
static int param_call(CpuState* cpu, uint16_t ret) {
    if (rt_near_call(cpu, vorada_338b, ret)) return 1;
    return 0;
}

// vorada_scroll_apply from `at` (3328h start, 3373h the write of parameter
// 6): the eight scroll parameters from the mirror to the display controller.
// DS:SI = the mirror, BL = the parameter number, CL = 4, DL = the IM bits.
static void scroll_apply_from(CpuState* cpu, uint16_t at) {
    if (at == 0x3328) {
        // PUSHA; PUSH DS; PUSH ES; PUSH DS; PUSH CS; POP DS; XOR BX,BX;
        // MOV CL,4; MOV SI,331Bh; MOV AL,[SI]; CALL 338Bh
        cpu->cycles += 11;
        rt_pusha(cpu);
        vorada_push16(cpu, cpu->ds);
        vorada_push16(cpu, cpu->es);
        vorada_push16(cpu, cpu->ds);
        vorada_push16(cpu, cpu->cs);
        cpu->ds = vorada_pop16(cpu);
        cpu->bx = vorada_logic16(cpu, 0);
        rt_set_cl(cpu, 4);
        cpu->si = VORADA_SCROLL_STATE;
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, cpu->si));
        if (param_call(cpu, 0x333A)) return;
        // INC BX; MOV AL,[SI+1]; CALL 338Bh
        cpu->cycles += 3;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 1)));
        if (param_call(cpu, 0x3341)) return;
        // INC BX; MOV AL,[SI+3]; SHL AL,CL; OR AL,[SI+2]; CALL 338Bh
        cpu->cycles += 5;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 3)));
        rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), rt_lo(cpu->cx)));
        rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) |
                                                              vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 2)))));
        if (param_call(cpu, 0x334D)) return;
        // INC BX; MOV AX,[SI+3]; SHR AX,CL; MOV DL,[3327h]; OR AL,DL; CALL 338Bh
        cpu->cycles += 6;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 3));
        cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
        rt_set_lo(&cpu->dx, vorada_read8(cpu, cpu->ds, VORADA_IM_BITS));
        rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) | rt_lo(cpu->dx))));
        if (param_call(cpu, 0x335C)) return;
        // INC BX; MOV AL,[SI+5]; CALL 338Bh
        cpu->cycles += 3;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 5)));
        if (param_call(cpu, 0x3363)) return;
        // INC BX; MOV AL,[SI+6]; CALL 338Bh
        cpu->cycles += 3;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 6)));
        if (param_call(cpu, 0x336A)) return;
        // INC BX; MOV AL,[SI+8]; SHL AL,CL; OR AL,[SI+7]
        cpu->cycles += 4;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        rt_set_al(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 8)));
        rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), rt_lo(cpu->cx)));
        rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) |
                                                              vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 7)))));
    }
    // (3373h) CALL 338Bh
    cpu->cycles += 1;
    if (param_call(cpu, 0x3376)) return;
    // INC BX; MOV AX,[SI+8]; SHR AX,CL; OR AL,DL; CALL 338Bh
    cpu->cycles += 5;
    cpu->bx = vorada_inc16(cpu, cpu->bx);
    cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 8));
    cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) | rt_lo(cpu->dx))));
    if (param_call(cpu, 0x3381)) return;
    // POP DS; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    cpu->ds = vorada_pop16(cpu);
    vorada_restore_all_ret(cpu);
}

void vorada_3328(CpuState* cpu) { scroll_apply_from(cpu, 0x3328); }
void vorada_3373(CpuState* cpu) { scroll_apply_from(cpu, 0x3373); }

// One byte into the display controller's parameter RAM: address BL, value AL.
// AX kept.
void vorada_338b(CpuState* cpu) {
    // PUSH AX; MOV AL,BL; OR AL,70h; OUT A2h,AL; POP AX; OUT A0h,AL; RET
    cpu->cycles += 7;
    vorada_push16(cpu, cpu->ax);
    rt_set_al(cpu, rt_lo(cpu->bx));
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) | 0x70)));
    pc98_out8(cpu, 0xA2, rt_al(cpu));
    cpu->ax = vorada_pop16(cpu);
    pc98_out8(cpu, 0xA0, rt_al(cpu));
    rt_ret(cpu, 0);
}

// Both pages to colour CL; the shown page is the one shown before (two flips).
void vorada_3396(CpuState* cpu) {
    // PUSHF; PUSH AX; CALL 33C6h
    cpu->cycles += 3;
    rt_pushf(cpu);
    vorada_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, vorada_33c6, 0x339B);
    // CALL 33A7h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33a7, 0x339E);
    // CALL 33C6h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33c6, 0x33A1);
    // CALL 33A7h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33a7, 0x33A4);
    // POP AX; POPF; RET
    cpu->cycles += 3;
    cpu->ax = vorada_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The drawing page to colour CL, all four planes by one string store through
// the GRCG's tile-write mode.
void vorada_33a7(CpuState* cpu) {
    // PUSHF; PUSHA; PUSH ES; CLD; CALL 3A76h
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    rt_cld(cpu);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x33AE);
    // MOV AX,A800h; MOV ES,AX; XOR DI,DI; MOV CX,16000; MOV AL,80h;
    // OUT 7Ch,AL; REP STOSW; MOV AL,0; OUT 7Ch,AL; POP ES; POPA; POPF; RET
    cpu->cycles += 13;
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->di = vorada_logic16(cpu, 0);
    cpu->cx = 16000;
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_rep_stosw(cpu);
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->es = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Page flip: the shown and the drawing page each XOR 1, written to ports A4h
// and A6h. No wait for the retrace. All registers and flags kept.
void vorada_33c6(CpuState* cpu) {
    // PUSHF; PUSH AX; PUSH DS; MOV AX,CS; MOV DS,AX; MOV AL,[327Bh];
    // XOR AL,1; OUT A4h,AL; MOV [327Bh],AL; MOV AL,[327Ch]; XOR AL,1;
    // OUT A6h,AL; MOV [327Ch],AL; POP DS; POP AX; POPF; RET
    cpu->cycles += 17;
    rt_pushf(cpu);
    vorada_push16(cpu, cpu->ax);
    vorada_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_al(cpu, vorada_read8(cpu, cpu->ds, VORADA_SHOWN_PAGE));
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) ^ 1)));
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    vorada_write8(cpu, cpu->ds, VORADA_SHOWN_PAGE, rt_al(cpu));
    rt_set_al(cpu, vorada_read8(cpu, cpu->ds, VORADA_DRAW_PAGE));
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) ^ 1)));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    vorada_write8(cpu, cpu->ds, VORADA_DRAW_PAGE, rt_al(cpu));
    cpu->ds = vorada_pop16(cpu);
    cpu->ax = vorada_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// GRCG tiles for colour CL (plane n from bit n), the colour kept at 3AA8h;
// the GRCG is off afterwards with the tiles loaded. AX and CX kept.
void vorada_3a76(CpuState* cpu) {
    // PUSH AX; PUSH CX; MOV CS:[3AA8h],CL; MOV AL,C0h; OUT 7Ch,AL;
    // 4 x (SHR CL,1; SBB AL,AL; OUT 7Eh,AL); MOV AL,0; OUT 7Ch,AL; POP CX;
    // POP AX; RET
    cpu->cycles += 22;
    vorada_push16(cpu, cpu->ax);
    vorada_push16(cpu, cpu->cx);
    vorada_write8(cpu, cpu->cs, VORADA_TILE_COLOUR, rt_lo(cpu->cx));
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    for (int plane = 0; plane < 4; plane++) {
        rt_set_cl(cpu, (uint8_t)rt_shr8(cpu, rt_lo(cpu->cx), 1));
        rt_set_al(cpu, vorada_sbb8(cpu, rt_al(cpu), rt_al(cpu)));
        pc98_out8(cpu, 0x7E, rt_al(cpu));
    }
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->cx = vorada_pop16(cpu);
    cpu->ax = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}
