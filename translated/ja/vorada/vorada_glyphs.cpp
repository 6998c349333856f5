// Glyphs of the scene text. A character's pattern is read from the kanji font
// ROM through the character-generator window: a double-byte character is
// enlarged to 32 x 32 pixels in four plane images, colour 15 with a drop
// shadow in the scene's shadow colour, and put opaquely on both pages; a
// single-byte one stays 8 x 16 and is painted through the GRCG in the tile
// colour. The buffers live in the overlay's segment.
#include "translated/ja/vorada/vorada.h"

static void glyph_window_mode(CpuState* cpu, uint8_t mode) {
    // PUSH AX; MOV AL,mode; OUT 68h,AL; POP AX
    cpu->cycles += 4;
    pc98_out8(cpu, 0x68, mode);
}

// The double-byte pattern's rows doubled into lines 2r and 2r + 1 of all four
// plane images, each nibble through the nibble table.
static void glyph_magnify(CpuState* cpu) {
    cpu->si = VORADA_GLYPH_PATTERN;
    cpu->bx = VORADA_GLYPH_NIBBLES;
    for (uint16_t row = 0; row < 16; row++) {
        for (uint16_t half = 0; half < 2; half++) {
            // LODSB; the high nibble and the low nibble through XLAT; the pair
            // to both lines of every image
            cpu->cycles += 14;
            vorada_lodsb(cpu);
            uint8_t b = vorada_al(cpu);
            uint8_t high = vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + (b >> 4)));
            uint8_t low = vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + (b & 0x0F)));
            for (uint16_t plane = 0; plane < 4; plane++) {
                uint16_t at = (uint16_t)(VORADA_GLYPH_PLANES + plane * VORADA_GLYPH_PLANE_SIZE + row * 8 + half * 2);
                vorada_write8(cpu, cpu->ds, at, high);
                vorada_write8(cpu, cpu->ds, (uint16_t)(at + 1), low);
                vorada_write8(cpu, cpu->ds, (uint16_t)(at + 4), high);
                vorada_write8(cpu, cpu->ds, (uint16_t)(at + 5), low);
            }
            vorada_set_al(cpu, low);
        }
        vorada_poll(cpu, 0x3B4F);
    }
}

// The shadow: each font row widened by one font pixel to the right and ORed
// one font row lower into the images of the shadow colour's planes, rows 14
// down to 0 so that every row is read before the shadow above reaches it.
static void glyph_shadow(CpuState* cpu) {
    // MOV BL,[3E36h]; BL = BL * 16 + BL
    cpu->cycles += 5;
    uint8_t c = vorada_read8(cpu, cpu->ds, VORADA_GLYPH_SHADOW);
    rt_set_lo(&cpu->bx, (uint8_t)(c * 16 + c));
    for (int row = 14; row >= 0; row--) {
        cpu->cycles += 12;
        uint16_t line = (uint16_t)(VORADA_GLYPH_PLANES + row * 8);
        uint32_t pixels = 0;
        for (uint16_t i = 0; i < 4; i++) pixels = pixels << 8 | vorada_read8(cpu, cpu->ds, (uint16_t)(line + i));
        uint32_t mask = pixels | pixels >> 2;
        for (uint16_t plane = 0; plane < 4; plane++) {
            // ROR BL,1; JNC (next image); OR the mask into lines 2r + 2 and 2r + 3
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
            if (!rt_jc(cpu)) continue;
            cpu->cycles += 16;
            uint16_t below = (uint16_t)(VORADA_GLYPH_PLANES + plane * VORADA_GLYPH_PLANE_SIZE + (row + 1) * 8);
            for (uint16_t i = 0; i < 8; i++) {
                uint16_t at = (uint16_t)(below + i);
                uint8_t m = (uint8_t)(mask >> (24 - 8 * (i & 3)));
                vorada_write8(cpu, cpu->ds, at, (uint8_t)(vorada_read8(cpu, cpu->ds, at) | m));
            }
        }
        vorada_poll(cpu, 0x3BD3);
    }
}

// vorada_draw_glyph: AX = the character (AH = 00h: the single byte in AL;
// else a Shift-JIS pair) into the pattern buffer and, for a pair, the plane
// images. Registers kept, DS = CS, direction up.
void vorada_3aa9(CpuState* cpu) {
    // PUSHA; PUSH ES; CLD; MOV DI,3C04h; DS = ES = CS
    cpu->cycles += 7;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->di = VORADA_GLYPH_PATTERN;
    cpu->ds = cpu->cs;
    cpu->es = cpu->cs;
    glyph_window_mode(cpu, 0x0B);
    // OR AH,AH; JZ (the single byte)
    cpu->cycles += 2;
    if (vorada_set_flags8(cpu, rt_hi(cpu->ax))) {
        RT_NEAR_CALL(cpu, vorada_3e37, 0x3AC5);
        // SUB AX,2000h (English: 1A00h); OUT A1h,AL; MOV AL,AH; OUT A3h,AL
        cpu->cycles += 5;
        cpu->ax = vorada_sub16(cpu, cpu->ax, vorada_build(cpu)->glyph_code_bias);
        pc98_out8(cpu, 0xA1, vorada_al(cpu));
        pc98_out8(cpu, 0xA3, rt_hi(cpu->ax));
        for (uint8_t line = 0; line < 16; line++) {
            // OUT A5h,L; IN AL,A9h (the right half); OUT A5h,L OR 20h; IN
            // AL,A9h (the left half); both to the row
            cpu->cycles += 12;
            pc98_out8(cpu, 0xA5, line);
            uint8_t right = pc98_in8(cpu, 0xA9);
            pc98_out8(cpu, 0xA5, (uint8_t)(line | 0x20));
            uint8_t left = pc98_in8(cpu, 0xA9);
            vorada_write8(cpu, cpu->es, cpu->di, left);
            vorada_write8(cpu, cpu->es, (uint16_t)(cpu->di + 1), right);
            cpu->di = (uint16_t)(cpu->di + 2);
            vorada_set_al(cpu, left);
            vorada_poll(cpu, 0x3AE7);
        }
        glyph_magnify(cpu);
        glyph_shadow(cpu);
    } else {
        // OUT A3h,AL (the code); OUT A1h,00h; the frame wait
        cpu->cycles += 4;
        pc98_out8(cpu, 0xA3, vorada_al(cpu));
        pc98_out8(cpu, 0xA1, 0x00);
        RT_NEAR_CALL(cpu, vorada_4501, 0x3BE2);
        for (uint8_t line = 0; line < 16; line += 2) {
            // two lines per pass: OUT A5h,L; IN AL,A9h; STOSB
            cpu->cycles += 10;
            for (uint8_t k = 0; k < 2; k++) {
                pc98_out8(cpu, 0xA5, (uint8_t)(line + k));
                vorada_set_al(cpu, pc98_in8(cpu, 0xA9));
                vorada_stosb(cpu);
            }
            vorada_poll(cpu, 0x3BFA);
        }
    }
    glyph_window_mode(cpu, 0x0A);
    // POP ES; POPA; RET (3C02h)
    cpu->cycles += 3;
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
// through the GRCG's read-modify-write. The bytes at 3C06h onwards: lines 2-15
// of the pattern, then two bytes behind it that the last double-byte glyph left
// (its row 8). The Japanese build paints nothing in those two lines, so no
// part of another character appears under this one; the English build draws
// the space, whose pattern the pair path has just fetched, and paints all
// sixteen bytes.
static void small_glyph_lines(CpuState* cpu) {
    const uint16_t drawn = vorada_build(cpu)->small_glyph_lines;
    cpu->cycles += 16 * 3;
    for (uint16_t line = 0; line < 16; line++) {
        uint8_t b = line < drawn ? vorada_read8(cpu, cpu->ds, (uint16_t)(VORADA_GLYPH_SMALL_LINES + line)) : 0;
        vorada_write8(cpu, cpu->es, (uint16_t)(cpu->di + line * 80), b);
    }
}

// vorada_put_small_glyph: DI = the pen. The single-byte glyph in the tile
// colour on the drawing page, the pages flipped, the same on the new drawing
// page; the GRCG off after. Registers kept.
void vorada_3e48(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; DS = CS; ES = A800h; OUT 7Ch,C0h; PUSH DI
    cpu->cycles += 9;
    vorada_save_all(cpu);
    cpu->ds = cpu->cs;
    cpu->es = VORADA_PLANE_0;
    pc98_out8(cpu, 0x7C, 0xC0);
    vorada_push16(cpu, cpu->di);
    small_glyph_lines(cpu);
    RT_NEAR_CALL(cpu, vorada_33c6, 0x3EAA);
    // POP DI; the lines again; OUT 7Ch,00h
    cpu->cycles += 3;
    cpu->di = vorada_pop16(cpu);
    small_glyph_lines(cpu);
    pc98_out8(cpu, 0x7C, 0x00);
    vorada_restore_all_ret(cpu);
}

// vorada_put_glyph: DI = the pen. The four plane images replace the 4 x 32
// byte cell at DI in every plane of the drawing page, the pages flip, and the
// same on the new drawing page. Registers kept.
void vorada_3efe(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLD; ES = A800h; DS = CS; MOV DX,76; MOV BP,2
    cpu->cycles += 10;
    vorada_save_all(cpu);
    rt_cld(cpu);
    cpu->es = VORADA_PLANE_0;
    cpu->ds = cpu->cs;
    cpu->dx = 76;
    cpu->bp = 2;
    RT_NEAR_CALL(cpu, vorada_3f1e, 0x3F14);
    RT_NEAR_CALL(cpu, vorada_33c6, 0x3F17);
    RT_NEAR_CALL(cpu, vorada_3f1e, 0x3F1A);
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
// DI + DX after each; DI as on entry, SI after the data.
void vorada_3f3a(CpuState* cpu) {
    // MOV ES,AX; PUSH DI
    cpu->cycles += 2;
    cpu->es = cpu->ax;
    vorada_push16(cpu, cpu->di);
    for (int line = 0; line < 32; line++) {
        // MOV CX,BP; REP MOVSW; ADD DI,DX
        cpu->cycles += 3;
        cpu->cx = cpu->bp;
        rt_rep_movsw(cpu);
        cpu->di = vorada_add16(cpu, cpu->di, cpu->dx);
    }
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}
