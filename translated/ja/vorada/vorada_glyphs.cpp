// Glyphs of the scene text. A character's pattern is read from the kanji font
// ROM through the character-generator window: a double-byte character is
// enlarged to 32 x 32 pixels in four plane images, colour 15 with a drop
// shadow in the scene's shadow colour, and put opaquely on both pages; a
// single-byte one stays 8 x 16 and is painted through the GRCG in the tile
// colour. The buffers live in the overlay's segment.
#include "translated/ja/vorada/vorada.h"

// The pair's 16 pattern rows widened into lines 2r and 2r + 1 of all four
// plane images, each nibble through the nibble table (from 3AE9h: POP SI;
// MOV BX,3E26h; MOV CX,16; MOV DI,3C26h; the loop to 3B4Fh).
static void glyph_widen(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->si = vorada_pop16(cpu);
    cpu->bx = VORADA_GLYPH_NIBBLES;
    cpu->cx = 16;
    cpu->di = VORADA_GLYPH_PLANES;
    do {
        for (int half = 0; half < 2; half++) {
            // LODSB; MOV AH,AL; SHR AL,4; XLAT; XCHG AH,AL; AND AL,0Fh;
            // XLAT; XCHG AH,AL; eight MOV [DI+d],AX; ADD DI,2 (6 after the
            // second byte): AND's flags are overwritten by the ADD's
            cpu->cycles += 17;
            vorada_lodsb(cpu);
            uint8_t b = rt_al(cpu);
            uint8_t high = vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + (b >> 4)));
            uint8_t low = vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + (b & 0x0F)));
            cpu->ax = (uint16_t)(low << 8 | high);
            static const uint16_t at[8] = {0, 128, 256, 384, 4, 132, 260, 388};
            for (uint16_t d : at) vorada_write16(cpu, cpu->ds, (uint16_t)(cpu->di + d), cpu->ax);
            cpu->di = vorada_add16(cpu, cpu->di, half == 0 ? 2 : 6);
        }
        // LOOP
        cpu->cycles += 1;
        vorada_poll(cpu, 0x3B4F);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx != 0);
}

// The shadow: each font row ORed with itself moved right by one font pixel
// (two cell pixels) into both lines of the row below it, in the images of
// the shadow colour's planes; rows 14 up to 0, so that every row is read
// before the shadow above reaches it (from 3B51h: MOV AL,[3E36h]; MOV BL,AL;
// SHL AL,4; OR BL,AL; MOV CX,15; MOV SI,3C96h; MOV DI,3C9Eh; the loop to
// 3BD3h).
static void glyph_shadow(CpuState* cpu) {
    cpu->cycles += 7;
    uint8_t c = vorada_read8(cpu, cpu->ds, VORADA_GLYPH_SHADOW);
    rt_set_al(cpu, (uint8_t)(c << 4));
    rt_set_lo(&cpu->bx, vorada_logic8(cpu, (uint8_t)(c | c << 4)));
    cpu->cx = 15;
    cpu->si = 0x3C96;
    cpu->di = 0x3C9E;
    do {
        // PUSH SI; PUSH DI; MOV DX,[SI]; MOV AX,[SI+2]; MOV BP,DX; MOV SI,AX;
        // twice SHR DL,1; RCR DH,1; RCR AL,1; RCR AH,1; OR DX,BP; OR AX,SI
        cpu->cycles += 16;
        vorada_push16(cpu, cpu->si);
        vorada_push16(cpu, cpu->di);
        cpu->dx = vorada_read16(cpu, cpu->ds, cpu->si);
        cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2));
        cpu->bp = cpu->dx;
        cpu->si = cpu->ax;
        // The row's bytes in screen order DL, DH, AL, AH.
        uint32_t row = (uint32_t)rt_lo(cpu->dx) << 24 | (uint32_t)rt_hi(cpu->dx) << 16 |
                       (uint32_t)rt_lo(cpu->ax) << 8 | rt_hi(cpu->ax);
        uint32_t moved = row >> 2;
        cpu->dx = (uint16_t)((moved >> 24 | (moved >> 8 & 0xFF00)) | cpu->bp);
        cpu->ax = (uint16_t)(((moved >> 8 & 0xFF) | (moved << 8 & 0xFF00)) | cpu->si);
        for (uint16_t plane = 0; plane < 4; plane++) {
            if (plane) {
                // ADD DI,128 (flags overwritten before they are read)
                cpu->cycles += 1;
                cpu->di = (uint16_t)(cpu->di + 128);
            }
            // ROR BL,1; JNC (the next plane)
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
            if (!rt_jc(cpu)) continue;
            // OR [DI],DX; OR [DI+4],DX; OR [DI+2],AX; OR [DI+6],AX
            cpu->cycles += 4;
            static const uint16_t at[4] = {0, 4, 2, 6};
            for (int i = 0; i < 4; i++) {
                uint16_t o = (uint16_t)(cpu->di + at[i]);
                uint16_t v = i < 2 ? cpu->dx : cpu->ax;
                vorada_write16(cpu, cpu->ds, o, (uint16_t)(vorada_read16(cpu, cpu->ds, o) | v));
            }
        }
        // POP DI; POP SI; SUB DI,8; SUB SI,8; LOOP
        cpu->cycles += 5;
        cpu->di = vorada_pop16(cpu);
        cpu->si = vorada_pop16(cpu);
        cpu->di = (uint16_t)(cpu->di - 8);
        cpu->si = vorada_sub16(cpu, cpu->si, 8);
        vorada_poll(cpu, 0x3BD3);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx != 0);
}

// vorada_draw_glyph: AX = the character (AH = 00h: the single byte in AL;
// else a pair) into the pattern buffer and, for a pair, the plane images.
// Registers kept, DS = CS, direction up.
void vorada_3aa9(CpuState* cpu) {
    // PUSHA; PUSH ES; CLD; MOV DI,3C04h; MOV BX,CS; MOV DS,BX; MOV ES,BX;
    // PUSH AX; MOV AL,0Bh; OUT 68h,AL; POP AX; OR AH,AH; JNZ (the pair)
    cpu->cycles += 13;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->di = VORADA_GLYPH_PATTERN;
    cpu->bx = cpu->cs;
    cpu->ds = cpu->bx;
    cpu->es = cpu->bx;
    vorada_push16(cpu, cpu->ax);
    pc98_out8(cpu, 0x68, 0x0B);
    cpu->ax = vorada_pop16(cpu);
    if (vorada_logic8(cpu, rt_hi(cpu->ax))) {
        // CALL 3E37h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_3e37, 0x3AC5);
        // SUB AX,2000h (English: 1A00h); OUT A1h,AL; MOV AL,AH; OUT A3h,AL;
        // MOV DL,0; PUSH DI
        cpu->cycles += 6;
        cpu->ax = vorada_sub16(cpu, cpu->ax, vorada_build(cpu)->glyph_code_bias);
        pc98_out8(cpu, 0xA1, rt_al(cpu));
        rt_set_al(cpu, rt_hi(cpu->ax));
        pc98_out8(cpu, 0xA3, rt_al(cpu));
        rt_set_lo(&cpu->dx, 0);
        vorada_push16(cpu, cpu->di);
        do {
            // MOV AL,DL; OUT A5h,AL; IN AL,A9h (the right half); MOV AH,AL;
            // MOV AL,DL; OR AL,20h; OUT A5h,AL; IN AL,A9h (the left half);
            // STOSW; INC DL; CMP DL,16; JB (the line)
            cpu->cycles += 12;
            uint8_t line = rt_lo(cpu->dx);
            pc98_out8(cpu, 0xA5, line);
            rt_set_ah(cpu, pc98_in8(cpu, 0xA9));
            rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(line | 0x20)));
            pc98_out8(cpu, 0xA5, rt_al(cpu));
            rt_set_al(cpu, pc98_in8(cpu, 0xA9));
            vorada_stosw(cpu);
            rt_set_lo(&cpu->dx, (uint8_t)(line + 1));
            vorada_cmp8(cpu, rt_lo(cpu->dx), 16);
            vorada_poll(cpu, 0x3AE7);
        } while (rt_lo(cpu->dx) < 16);
        glyph_widen(cpu);
        glyph_shadow(cpu);
        // LOOP falls through; JMP (the end)
        cpu->cycles += 1;
    } else {
        // JMP NEAR (the single byte); OUT A3h,AL (the code); MOV AL,0; OUT
        // A1h,AL; MOV DL,0; CALL 4501h (the frame wait)
        cpu->cycles += 6;
        pc98_out8(cpu, 0xA3, rt_al(cpu));
        rt_set_al(cpu, 0);
        pc98_out8(cpu, 0xA1, rt_al(cpu));
        rt_set_lo(&cpu->dx, 0);
        RT_NEAR_CALL(cpu, vorada_4501, 0x3BE2);
        do {
            // two lines per pass: MOV AL,DL; OUT A5h,AL; INC DL; IN AL,A9h;
            // MOV AH,AL; MOV AL,DL; OUT A5h,AL; INC DL; IN AL,A9h; XCHG
            // AH,AL; STOSW; CMP DL,16; JB (the pass)
            cpu->cycles += 13;
            for (int k = 0; k < 2; k++) {
                rt_set_al(cpu, rt_lo(cpu->dx));
                pc98_out8(cpu, 0xA5, rt_al(cpu));
                rt_set_lo(&cpu->dx, vorada_inc8(cpu, rt_lo(cpu->dx)));
                uint8_t in = pc98_in8(cpu, 0xA9);
                if (k == 0) rt_set_ah(cpu, in);
                else rt_set_al(cpu, in);
            }
            cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
            vorada_stosw(cpu);
            vorada_cmp8(cpu, rt_lo(cpu->dx), 16);
            vorada_poll(cpu, 0x3BFA);
        } while (rt_lo(cpu->dx) < 16);
    }
    // MOV AL,0Ah; OUT 68h,AL; POP ES; POPA; RET (3C02h)
    cpu->cycles += 5;
    rt_set_al(cpu, 0x0A);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    cpu->es = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// The last instruction of the glyph fetch, an entry of its own: RET.
void vorada_3c02(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The sixteen lines of a single-byte glyph at ES:DI, line to line + 80,
// through the GRCG's read-modify-write, two lines from each word: LODSW;
// STOSB; ADD DI,DX; MOV AL,AH; STOSB; ADD DI,DX, eight times (DX = 79). The
// bytes at 3C06h onwards: lines 2-15 of the pattern, then two bytes behind it
// that the last double-byte glyph left (its row 8). The Japanese build paints
// nothing in those two lines, so no part of another character appears under
// this one; the English build draws the space, whose pattern the pair path
// has just fetched, and paints all sixteen bytes.
static void small_glyph_lines(CpuState* cpu) {
    const uint16_t drawn = vorada_build(cpu)->small_glyph_lines;
    for (uint16_t line = 0; line < 16; line += 2) {
        vorada_lodsw(cpu);
        for (uint16_t k = 0; k < 2; k++) {
            if (k) rt_set_al(cpu, rt_hi(cpu->ax));
            if (line + k < drawn) {
                vorada_stosb(cpu);
            } else {
                // 00h through the read-modify-write: nothing painted
                uint8_t al = rt_al(cpu);
                rt_set_al(cpu, 0);
                vorada_stosb(cpu);
                rt_set_al(cpu, al);
            }
            cpu->di = vorada_add16(cpu, cpu->di, cpu->dx);
        }
    }
}

// vorada_put_small_glyph: DI = the pen. The single-byte glyph in the tile
// colour on the drawing page, the pages flipped, the same on the new drawing
// page; the GRCG off after. Registers kept.
void vorada_3e48(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,A800h; MOV ES,AX; MOV AX,CS; MOV DS,AX;
    // MOV DX,79; MOV AL,C0h; OUT 7Ch,AL; PUSH DI; MOV SI,3C06h; the lines;
    // CALL 33C6h
    cpu->cycles += 12 + 48 + 1;
    vorada_save_all(cpu);
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->dx = 79;
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    vorada_push16(cpu, cpu->di);
    cpu->si = VORADA_GLYPH_SMALL_LINES;
    small_glyph_lines(cpu);
    RT_NEAR_CALL(cpu, vorada_33c6, 0x3EAA);
    // POP DI; MOV SI,3C06h; the lines; MOV AL,0; OUT 7Ch,AL; POP ES; POP DS;
    // POPA; RET
    cpu->cycles += 2 + 48 + 6;
    cpu->di = vorada_pop16(cpu);
    cpu->si = VORADA_GLYPH_SMALL_LINES;
    small_glyph_lines(cpu);
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    vorada_restore_all_ret(cpu);
}

// vorada_put_glyph: DI = the pen. The four plane images replace the 4 x 32
// byte cell at DI in every plane of the drawing page, the pages flip, and the
// same on the new drawing page. Registers kept.
void vorada_3efe(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLD; MOV AX,A800h; MOV ES,AX; MOV AX,CS;
    // MOV DS,AX; MOV DX,76; MOV BP,2; CALL 3F1Eh
    cpu->cycles += 11;
    vorada_save_all(cpu);
    rt_cld(cpu);
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->dx = 76;
    cpu->bp = 2;
    RT_NEAR_CALL(cpu, vorada_3f1e, 0x3F14);
    // CALL 33C6h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33c6, 0x3F17);
    // CALL 3F1Eh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3f1e, 0x3F1A);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// vorada_put_glyph_page: the four images from 3C26h to planes 0-3 at DI
// (DX = line gap, BP = words per line).
void vorada_3f1e(CpuState* cpu) {
    static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};
    static const uint16_t returns[4] = {0x3F27, 0x3F2D, 0x3F33, 0x3F39};
    // MOV SI,3C26h
    cpu->cycles += 1;
    cpu->si = VORADA_GLYPH_PLANES;
    for (int i = 0; i < 4; i++) {
        // MOV AX,plane; CALL 3F3Ah
        cpu->cycles += 2;
        cpu->ax = planes[i];
        RT_NEAR_CALL(cpu, vorada_3f3a, returns[i]);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// vorada_put_glyph_plane: ES = AX; 32 lines of BP words from DS:SI to ES:DI,
// DI + DX between them (the code is written out line by line, no loop); DI
// as on entry, SI after the data, CX = 0.
void vorada_3f3a(CpuState* cpu) {
    // PUSH DI; MOV ES,AX; MOV CX,BP; REP MOVSW; 31 times ADD DI,DX; MOV CX,BP;
    // REP MOVSW; POP DI; RET
    cpu->cycles += 4 + 31 * 3 + 2;
    vorada_push16(cpu, cpu->di);
    cpu->es = cpu->ax;
    cpu->cx = cpu->bp;
    rt_rep_movsw(cpu);
    for (int line = 1; line < 32; line++) {
        cpu->di = vorada_add16(cpu, cpu->di, cpu->dx);
        cpu->cx = cpu->bp;
        rt_rep_movsw(cpu);
    }
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}
