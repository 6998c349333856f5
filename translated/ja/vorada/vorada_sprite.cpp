// The scroll scene with the gliding cel, which a script calls by its offset:
// picture 4's side bands tiled down both pages, the screen scrolled up eight
// lines a frame with page flips, the palette faded in and out, and a tall
// two-cel image gliding down the middle column from frame 150.
#include "translated/ja/vorada/vorada.h"

enum : uint16_t {
    PAGE_BYTES = 32000,  // a plane of one page: 400 lines of 80 bytes
    CEL_LINES = 146,
    CEL_PLANE_STEP = 1160,  // to the next plane's line after a line's 8 bytes
};

static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};

// The routine from 01BEh (the second band copy) to its end, from `at`
// (01BEh, or one of the inner entries behind it).
static void sprite_scroll_at_01be(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0203: goto at_0203;
    case 0x0205: goto at_0205;
    case 0x020A: goto at_020a;
    case 0x020E: goto at_020e;
    case 0x0211: goto at_0211;
    case 0x0275: goto at_0275;
    case 0x02E9: goto at_02e9;
    case 0x0300: goto at_0300;
    case 0x0303: goto at_0303;
    case 0x0308: goto at_0308;
    case 0x0309: goto at_0309;
    default: break;
    }
    // MOV AX,002Ch; MOV BX,0; MOV CX,10h; MOV DX,190h; CALL 38BEh
    cpu->cycles += 5;
    cpu->ax = 0x002C;
    cpu->bx = 0;
    cpu->cx = 0x0010;
    cpu->dx = 0x0190;
    RT_NEAR_CALL(cpu, vorada_38be, 0x01CD);
    // XOR AX,AX; MOV [03BEh],AX; MOV word [03BAh],F101h (the fade state 1 and
    // its level F1h); MOV [03BCh],AL
    cpu->cycles += 4;
    cpu->ax = vorada_logic16(cpu, 0);
    vorada_write16(cpu, cpu->ds, VORADA_SPRITE_FRAME, cpu->ax);
    vorada_write16(cpu, cpu->ds, VORADA_SPRITE_FADE, 0xF101);
    vorada_write8(cpu, cpu->ds, VORADA_SPRITE_SHOWN, rt_al(cpu));
frame:
    // TEST byte [03BEh],3; JNZ (the strip)
    cpu->cycles += 2;
    if (vorada_logic8(cpu, (uint8_t)(vorada_read8(cpu, cpu->ds, VORADA_SPRITE_FRAME) & 3))) goto strip;
    // MOV AL,[03BAh]; CMP AL,1; JNE 0203h
    cpu->cycles += 3;
    rt_set_al(cpu, vorada_read8(cpu, cpu->ds, VORADA_SPRITE_FADE));
    vorada_cmp8(cpu, rt_al(cpu), 0x01);
    if (rt_jne(cpu)) goto at_0203;
    // MOV SI,3062h; MOV BL,[03BBh]; CALL 446Dh
    cpu->cycles += 3;
    cpu->si = VORADA_PALETTE;
    rt_set_lo(&cpu->bx, vorada_read8(cpu, cpu->ds, VORADA_SPRITE_LEVEL));
    RT_NEAR_CALL(cpu, vorada_446d, 0x01F3);
    // INC BL; MOV [03BBh],BL; CMP BL,1; JNE 0203h
    cpu->cycles += 4;
    rt_set_lo(&cpu->bx, vorada_inc8(cpu, rt_lo(cpu->bx)));
    vorada_write8(cpu, cpu->ds, VORADA_SPRITE_LEVEL, rt_lo(cpu->bx));
    vorada_cmp8(cpu, rt_lo(cpu->bx), 0x01);
    if (rt_jne(cpu)) goto at_0203;
    // MOV byte [03BAh],0 (AL stays 1: the test below fails)
    cpu->cycles += 1;
    vorada_write8_00(cpu, cpu->ds, VORADA_SPRITE_FADE);
at_0203:
    // CMP AL,FFh
    cpu->cycles += 1;
    vorada_cmp8(cpu, rt_al(cpu), 0xFF);
at_0205:
    // JNE (the strip)
    cpu->cycles += 1;
    if (rt_jne(cpu)) goto strip;
    // MOV SI,3062h
    cpu->cycles += 1;
    cpu->si = VORADA_PALETTE;
at_020a:
    // MOV BL,[03BBh]
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, vorada_read8(cpu, cpu->ds, VORADA_SPRITE_LEVEL));
at_020e:
    // CALL 446Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_446d, 0x0211);
at_0211:
    // DEC BL; MOV [03BBh],BL; CMP BL,F0h; JNE (the strip)
    cpu->cycles += 4;
    rt_set_lo(&cpu->bx, vorada_dec8(cpu, rt_lo(cpu->bx)));
    vorada_write8(cpu, cpu->ds, VORADA_SPRITE_LEVEL, rt_lo(cpu->bx));
    vorada_cmp8(cpu, rt_lo(cpu->bx), 0xF0);
    if (rt_jne(cpu)) goto strip;
    // JMP 02FEh
    cpu->cycles += 1;
    goto end;
strip:
    // PUSH ES; CMP byte [03BCh],1; JNE 0275h
    cpu->cycles += 3;
    vorada_push16(cpu, cpu->es);
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, VORADA_SPRITE_SHOWN), 0x01);
    if (rt_jne(cpu)) goto at_0275;
    // The strip at the seam, 8 lines above the origin to 8 below, byte
    // columns 36-43, wrapping within the page.
    // MOV BP,7D00h; MOV BX,[3325h]; SUB BX,25Ch; JNB (on)
    cpu->cycles += 4;
    cpu->bp = PAGE_BYTES;
    cpu->bx = vorada_read16(cpu, cpu->ds, VORADA_TOP_OFFSET);
    cpu->bx = vorada_sub16(cpu, cpu->bx, 0x025C);
    if (rt_jb(cpu)) {
        // ADD BX,BP
        cpu->cycles += 1;
        cpu->bx = vorada_add16(cpu, cpu->bx, cpu->bp);
    }
    // MOV DX,16
    cpu->cycles += 1;
    cpu->dx = 16;
    for (;;) {
        // CMP BX,BP; JB (on)
        cpu->cycles += 2;
        vorada_cmp16(cpu, cpu->bx, cpu->bp);
        if (!rt_jb(cpu)) {
            // SUB BX,BP
            cpu->cycles += 1;
            cpu->bx = vorada_sub16(cpu, cpu->bx, cpu->bp);
        }
        for (int p = 0; p < 4; p++) {
            // PUSH plane; POP ES; MOV DI,BX; XOR AX,AX; STOSW four times
            cpu->cycles += 8;
            vorada_push16(cpu, planes[p]);
            cpu->es = vorada_pop16(cpu);
            cpu->di = cpu->bx;
            cpu->ax = vorada_logic16(cpu, 0);
            for (int w = 0; w < 4; w++) vorada_stosw(cpu);
        }
        // ADD BX,50h; DEC DX; JNZ (the line)
        cpu->cycles += 3;
        cpu->bx = vorada_add16(cpu, cpu->bx, 80);
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x0273);
        if (cpu->dx == 0) break;
    }
at_0275:
    // POP ES; MOV AX,8; CALL 32ACh
    cpu->cycles += 3;
    cpu->es = vorada_pop16(cpu);
    cpu->ax = 8;
    RT_NEAR_CALL(cpu, vorada_32ac, 0x027C);
    // MOV AX,[03BEh]; CMP AX,150; JNE (700)
    cpu->cycles += 3;
    cpu->ax = vorada_read16(cpu, cpu->ds, VORADA_SPRITE_FRAME);
    vorada_cmp16(cpu, cpu->ax, 150);
    if (rt_je(cpu)) {
        // MOV byte [03BCh],1; MOV word [03C0h],546; MOV word [03C2h],FF6Eh; JMP NEAR (the cel)
        cpu->cycles += 4;
        vorada_write8_01(cpu, cpu->ds, VORADA_SPRITE_SHOWN);
        vorada_write16(cpu, cpu->ds, VORADA_SPRITE_LEFT, 546);
        vorada_write16(cpu, cpu->ds, VORADA_SPRITE_LINE, 0xFF6E);
    } else {
        // CMP AX,700; JNE (the cel)
        cpu->cycles += 2;
        vorada_cmp16(cpu, cpu->ax, 700);
        if (rt_je(cpu)) {
            // MOV byte [03BAh],FFh; MOV byte [03BBh],0
            cpu->cycles += 2;
            vorada_write8(cpu, cpu->ds, VORADA_SPRITE_FADE, 0xFF);
            vorada_write8_00(cpu, cpu->ds, VORADA_SPRITE_LEVEL);
        }
    }
    // CMP byte [03BCh],1; JNE (the retrace)
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, VORADA_SPRITE_SHOWN), 0x01);
    if (rt_je(cpu)) {
        // MOV SI,[03C6h]; TEST byte [03BEh],4; JZ (on)
        cpu->cycles += 3;
        cpu->si = vorada_read16(cpu, cpu->ds, VORADA_SPRITE_CEL0);
        if (vorada_logic8(cpu, (uint8_t)(vorada_read8(cpu, cpu->ds, VORADA_SPRITE_FRAME) & 4))) {
            // MOV SI,[03C8h]
            cpu->cycles += 1;
            cpu->si = vorada_read16(cpu, cpu->ds, VORADA_SPRITE_CEL1);
        }
        // MOV DS,[03C4h]; CALL 0344h
        cpu->cycles += 2;
        cpu->ds = vorada_read16(cpu, cpu->ds, VORADA_SPRITE_SEG);
        RT_NEAR_CALL(cpu, vorada_0344, 0x02C4);
        // PUSH CS; POP DS; INC word [03C2h]; DEC word [03C0h]; JNZ (the retrace)
        cpu->cycles += 5;
        vorada_push16(cpu, cpu->cs);
        cpu->ds = vorada_pop16(cpu);
        vorada_write16(cpu, cpu->ds, VORADA_SPRITE_LINE,
                       vorada_inc16(cpu, vorada_read16(cpu, cpu->ds, VORADA_SPRITE_LINE)));
        vorada_write16(cpu, cpu->ds, VORADA_SPRITE_LEFT,
                       vorada_dec16(cpu, vorada_read16(cpu, cpu->ds, VORADA_SPRITE_LEFT)));
        if (rt_je(cpu)) {
            // MOV byte [03BCh],0
            cpu->cycles += 1;
            vorada_write8_00(cpu, cpu->ds, VORADA_SPRITE_SHOWN);
        }
    }
    // The end of a retrace: the bit set, then clear.
    vorada_wait_retrace_bit(cpu, 1, 0x02DD);
    vorada_wait_retrace_bit(cpu, 0, 0x02E7);
at_02e9:
    // CALL 33C6h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33c6, 0x02EC);
    // CALL 3328h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3328, 0x02EF);
    // CALL 31C0h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_31c0, 0x02F2);
    // JNC (on)
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        // JMP 3014h
        cpu->cycles += 1;
        RT_TAIL(cpu, vorada_3014);
    }
    // INC word [03BEh]; JMP (the frame)
    cpu->cycles += 2;
    vorada_write16(cpu, cpu->ds, VORADA_SPRITE_FRAME,
                   vorada_inc16(cpu, vorada_read16(cpu, cpu->ds, VORADA_SPRITE_FRAME)));
    vorada_poll(cpu, 0x02FB);
    goto frame;
end:
    // (02FEh) MOV CL,0
    cpu->cycles += 1;
    rt_set_cl(cpu, 0);
at_0300:
    // CALL 3396h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3396, 0x0303);
at_0303:
    // CALL 327Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_327d, 0x0306);
    // POP ES; POP DS
    cpu->cycles += 2;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
at_0308:
    // POPA
    cpu->cycles += 1;
    rt_popa(cpu);
at_0309:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// vorada_sprite_scroll from `at` (0140h start, 0148h, 0198h, 01B2h, 01B8h).
// Keeps every register, DS and ES; a skip ends the scene through the exit.
static void sprite_scroll_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0140:
        // PUSHA; PUSH DS; PUSH ES; MOV CL,0; CALL 3396h
        cpu->cycles += 5;
        vorada_save_all(cpu);
        rt_set_cl(cpu, 0);
        RT_NEAR_CALL(cpu, vorada_3396, 0x0148);
        [[fallthrough]];
    case 0x0148:
        // CALL 327Dh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_327d, 0x014B);
        // MOV AX,CS; MOV DS,AX; MOV ES,AX; CLD; MOV AX,CS:[30D8h]; MOV [03C4h],AX;
        // MOV DS,AX; MOV AX,[0000h]; ADD AX,6; MOV CS:[03C6h],AX; MOV AX,[0002h];
        // ADD AX,6; MOV CS:[03C8h],AX; PUSH CS; POP DS
        cpu->cycles += 15;
        cpu->ax = cpu->cs;
        cpu->ds = cpu->es = cpu->ax;
        rt_cld(cpu);
        cpu->ax = vorada_read16(cpu, cpu->cs, VORADA_CEL_BUF_SEG);
        vorada_write16(cpu, cpu->ds, VORADA_SPRITE_SEG, cpu->ax);
        cpu->ds = cpu->ax;
        cpu->ax = (uint16_t)(vorada_read16(cpu, cpu->ds, 0x0000) + 6);
        vorada_write16(cpu, cpu->cs, VORADA_SPRITE_CEL0, cpu->ax);
        cpu->ax = vorada_add16(cpu, vorada_read16(cpu, cpu->ds, 0x0002), 6);
        vorada_write16(cpu, cpu->cs, VORADA_SPRITE_CEL1, cpu->ax);
        vorada_push16(cpu, cpu->cs);
        cpu->ds = vorada_pop16(cpu);
        // MOV BX,8; MOV DS,CS:[4390h+BX]; MOV CX,0F00h; MOV DX,0; MOV DI,3062h;
        // PUSH CS; POP ES; MOV AX,58; CALL 000Eh
        cpu->cycles += 9;
        cpu->bx = 8;
        cpu->ds = vorada_read16(cpu, cpu->cs, (uint16_t)(VORADA_PICTURE_TABLE + cpu->bx));
        cpu->cx = 0x0F00;
        cpu->dx = 0;
        cpu->di = VORADA_PALETTE;
        vorada_push16(cpu, cpu->cs);
        cpu->es = vorada_pop16(cpu);
        cpu->ax = VORADA_SERVICE_DRAW_MAG;
        RT_NEAR_CALL(cpu, vorada_000e, 0x018A);
        // PUSH CS; POP DS; PUSH CS; POP ES; CLD; MOV SI,0014h; MOV DI,1414h; MOV CX,336
        cpu->cycles += 8;
        vorada_push16(cpu, cpu->cs);
        cpu->ds = vorada_pop16(cpu);
        vorada_push16(cpu, cpu->cs);
        cpu->es = vorada_pop16(cpu);
        rt_cld(cpu);
        cpu->si = 0x0014;
        cpu->di = 0x1414;
        cpu->cx = 336;
        [[fallthrough]];
    case 0x0198:
        for (;;) {
            // CALL 030Ah
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_030a, 0x019B);
            // ADD SI,50h; CMP SI,1413h; JBE (on)
            cpu->cycles += 3;
            cpu->si = (uint16_t)(cpu->si + 80);
            vorada_cmp16(cpu, cpu->si, 0x1413);
            if (!rt_jbe(cpu)) {
                // MOV SI,0014h
                cpu->cycles += 1;
                cpu->si = 0x0014;
            }
            // ADD DI,50h; LOOP 0198h
            cpu->cycles += 2;
            cpu->di = vorada_add16(cpu, cpu->di, 80);
            vorada_poll(cpu, 0x01AA);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if (cpu->cx == 0) break;
        }
        // CALL 33C6h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_33c6, 0x01AF);
        // MOV AX,0014h
        cpu->cycles += 1;
        cpu->ax = 0x0014;
        [[fallthrough]];
    case 0x01B2:
        // MOV BX,0; MOV CX,10h
        cpu->cycles += 2;
        cpu->bx = 0;
        cpu->cx = 0x0010;
        [[fallthrough]];
    default:
        // MOV DX,190h; CALL 38BEh
        cpu->cycles += 2;
        cpu->dx = 0x0190;
        RT_NEAR_CALL(cpu, vorada_38be, 0x01BE);
        sprite_scroll_at_01be(cpu, 0x01BE);
    }
}

void vorada_0140(CpuState* cpu) { sprite_scroll_from(cpu, 0x0140); }
void vorada_0148(CpuState* cpu) { sprite_scroll_from(cpu, 0x0148); }
void vorada_0198(CpuState* cpu) { sprite_scroll_from(cpu, 0x0198); }
void vorada_01b2(CpuState* cpu) { sprite_scroll_from(cpu, 0x01B2); }
void vorada_01b8(CpuState* cpu) { sprite_scroll_from(cpu, 0x01B8); }
void vorada_0203(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0203); }
void vorada_0205(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0205); }
void vorada_020a(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x020A); }
void vorada_020e(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x020E); }
void vorada_0211(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0211); }
void vorada_0275(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0275); }
void vorada_02e9(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x02E9); }
void vorada_0300(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0300); }
void vorada_0303(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0303); }
void vorada_0308(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0308); }
void vorada_0309(CpuState* cpu) { sprite_scroll_at_01be(cpu, 0x0309); }

// vorada_copy_band_row from `at` (030Ah, 030Ch, 0314h, 0328h): the two
// 16-byte stretches at SI copied to DI in each plane. Keeps CX (through DX),
// SI, DI, DS and ES.
static void copy_band_row_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x030A:
        // PUSH DS; PUSH ES
        cpu->cycles += 2;
        vorada_push16(cpu, cpu->ds);
        vorada_push16(cpu, cpu->es);
        [[fallthrough]];
    case 0x030C:
        // MOV DX,CX; MOV AX,A800h; CALL 032Bh
        cpu->cycles += 3;
        cpu->dx = cpu->cx;
        cpu->ax = VORADA_PLANE_0;
        RT_NEAR_CALL(cpu, vorada_032b, 0x0314);
        [[fallthrough]];
    case 0x0314: {
        static const uint16_t returns[3] = {0x031A, 0x0320, 0x0326};
        for (int p = 1; p < 4; p++) {
            // MOV AX,plane; CALL 032Bh
            cpu->cycles += 2;
            cpu->ax = planes[p];
            RT_NEAR_CALL(cpu, vorada_032b, returns[p - 1]);
        }
        // POP ES; POP DS
        cpu->cycles += 2;
        cpu->es = vorada_pop16(cpu);
        cpu->ds = vorada_pop16(cpu);
    }
        [[fallthrough]];
    default:
        // MOV CX,DX; RET
        cpu->cycles += 2;
        cpu->cx = cpu->dx;
        rt_ret(cpu, 0);
    }
}

void vorada_030a(CpuState* cpu) { copy_band_row_from(cpu, 0x030A); }
void vorada_030c(CpuState* cpu) { copy_band_row_from(cpu, 0x030C); }
void vorada_0314(CpuState* cpu) { copy_band_row_from(cpu, 0x0314); }
void vorada_0328(CpuState* cpu) { copy_band_row_from(cpu, 0x0328); }

// vorada_copy_band from `at` (032Bh, 0330h): in the plane at AX, 16 bytes
// from SI to DI, 8 skipped, 16 more. Keeps SI and DI; DS = ES = AX, CX = 0.
static void copy_band_from(CpuState* cpu, uint16_t at) {
    if (at == 0x032B) {
        // PUSH SI; MOV DS,AX; MOV ES,AX
        cpu->cycles += 3;
        vorada_push16(cpu, cpu->si);
        cpu->ds = cpu->ax;
        cpu->es = cpu->ax;
    }
    // PUSH DI; MOV CX,8; REP MOVSW; ADD SI,8; ADD DI,8; MOV CX,8; REP MOVSW;
    // POP DI; POP SI; RET
    cpu->cycles += 10;
    vorada_push16(cpu, cpu->di);
    cpu->cx = 8;
    rt_rep_movsw(cpu);
    cpu->si = (uint16_t)(cpu->si + 8);
    cpu->di = vorada_add16(cpu, cpu->di, 8);
    cpu->cx = 8;
    rt_rep_movsw(cpu);
    cpu->di = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

void vorada_032b(CpuState* cpu) { copy_band_from(cpu, 0x032B); }
void vorada_0330(CpuState* cpu) { copy_band_from(cpu, 0x0330); }

// vorada_draw_column_sprite from `at` (0344h; 0375h, the copy of a visible
// line with BX at its offset): the 146 lines of the image at DS:SI (8 bytes
// a line, the planes 1168 bytes apart) drawn at byte column 36 from screen
// line [03C2h] on, lines off the screen skipped. Keeps SI and ES.
static void draw_column_sprite_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0375) goto copy;
    // MOV DX,CS:[03C2h]; PUSH SI; PUSH ES; MOV CX,146; MOV BP,7D00h
    cpu->cycles += 5;
    cpu->dx = vorada_read16(cpu, cpu->cs, VORADA_SPRITE_LINE);
    vorada_push16(cpu, cpu->si);
    vorada_push16(cpu, cpu->es);
    cpu->cx = CEL_LINES;
    cpu->bp = PAGE_BYTES;
    for (;;) {
        // OR DX,DX; JS (next)
        cpu->cycles += 2;
        vorada_logic16(cpu, cpu->dx);
        if (rt_js(cpu)) goto next;
        // CMP DX,400; JAE (next)
        cpu->cycles += 2;
        vorada_cmp16(cpu, cpu->dx, 400);
        if (rt_jae(cpu)) goto next;
        // MOV AX,DX; SHL AX,2; ADD AX,DX; SHL AX,4 (the line times 80); MOV BX,AX;
        // ADD BX,24h; ADD BX,CS:[3325h]; CMP BX,BP; JB 0375h
        cpu->cycles += 9;
        cpu->ax = rt_shl16(cpu, cpu->dx, 2);
        cpu->ax = vorada_add16(cpu, cpu->ax, cpu->dx);
        cpu->ax = rt_shl16(cpu, cpu->ax, 4);
        cpu->bx = (uint16_t)(cpu->ax + 36);
        cpu->bx = (uint16_t)(cpu->bx + vorada_read16(cpu, cpu->cs, VORADA_TOP_OFFSET));
        vorada_cmp16(cpu, cpu->bx, cpu->bp);
        if (!rt_jb(cpu)) {
            // SUB BX,BP
            cpu->cycles += 1;
            cpu->bx = vorada_sub16(cpu, cpu->bx, cpu->bp);
        }
    copy:
        // MOV AX,SI; per plane MOV DI,plane; MOV ES,DI; MOV DI,BX; MOVSW x4, and
        // ADD SI,1160 after the first three; MOV SI,AX
        cpu->cycles += 33;
        cpu->ax = cpu->si;
        for (int p = 0; p < 4; p++) {
            cpu->di = planes[p];
            cpu->es = cpu->di;
            cpu->di = cpu->bx;
            for (int w = 0; w < 4; w++) vorada_movsw(cpu);
            if (p < 3) cpu->si = vorada_add16(cpu, cpu->si, CEL_PLANE_STEP);
        }
        cpu->si = cpu->ax;
    next:
        // ADD SI,8; INC DX; LOOP (the line)
        cpu->cycles += 3;
        cpu->si = vorada_add16(cpu, cpu->si, 8);
        cpu->dx = vorada_inc16(cpu, cpu->dx);
        vorada_poll(cpu, 0x03B5);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (cpu->cx == 0) break;
    }
    // POP ES; POP SI; RET
    cpu->cycles += 3;
    cpu->es = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

void vorada_0344(CpuState* cpu) { draw_column_sprite_from(cpu, 0x0344); }
void vorada_0375(CpuState* cpu) { draw_column_sprite_from(cpu, 0x0375); }
