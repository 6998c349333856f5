// The status line at y = 192: the stock, health, weapon and energy, time,
// keys and score fields, each drawn only when its value differs from the one
// it last drew and then in two successive frames; the frame row with its
// labels on request; the digit routines and the two text routines. Every
// glyph is a sprite of the status-line sheet (DS:85EFh), put by the driver's
// service 15 (16 for the second text routine), which returns CX advanced
// past the sprite: successive glyphs are drawn without touching CX. A run of
// the same sprite loads BL and SI once; every other put loads SI again.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    HUD_Y = 192,
    SPRITE_BLANK = 46,   // digit background cell
    SPRITE_HEALTH = 47,  // health icon
    SPRITE_EMPTY = 48,   // empty health slot
    SPRITE_WEAPON = 54,  // + the special weapon
    SPRITE_FRAME = 45,   // + the tile code of the frame row
};

// MOV AX,15; CALL jo_grp_call: BL the sprite, CX and DX the place, SI as it
// stands. Nonzero when the call returned elsewhere.
static int put_again(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 2;
    cpu->ax = 15;
    return rt_near_call(cpu, jo_grp_call, ret);
}
// MOV SI,85EFh; MOV AX,15; CALL jo_grp_call.
static int put(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 1;
    cpu->si = JO_HUD_SHEET;
    return put_again(cpu, ret);
}

// The end of a changed field: XOR byte [pass],1; JNZ (RET); MOV AL,[var];
// MOV [shown],AL; RET (the value read again).
static void field_pass(CpuState* cpu, uint16_t pass, uint16_t var, uint16_t shown) {
    cpu->cycles += 2;
    jo_put8(cpu, pass, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, pass) ^ 1)));
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, jo_var8(cpu, var));
        jo_put8(cpu, shown, rt_al(cpu));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV AL,[var]; CMP AL,[shown]; JZ (RET): nonzero when the field is to be
// drawn (the RET made otherwise).
static int field_changed(CpuState* cpu, uint16_t var, uint16_t shown) {
    cpu->cycles += 3;
    rt_set_al(cpu, jo_var8(cpu, var));
    rt_flags_cmp8(cpu, rt_al(cpu), jo_var8(cpu, shown));
    if (!rt_je(cpu)) return 1;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return 0;
}

// ---------------------------------------------------------------------------
// Digits.

// PUSH AX; PUSH CX; MOV BL,2Eh; n background cells (SI loaded for the
// first); POP CX; POP AX. Nonzero when a call returned elsewhere.
static int blank_cells(CpuState* cpu, int n, uint16_t first_ret) {
    cpu->cycles += 3;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->cx);
    rt_set_bl(cpu, SPRITE_BLANK);
    if (put(cpu, first_ret)) return 1;
    for (int i = 1; i < n; i++)
        if (put_again(cpu, (uint16_t)(first_ret + 6 * i))) return 1;
    cpu->cycles += 2;
    cpu->cx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    return 0;
}

// jo_draw_digit: AL at CX, DX over its background cell.
void jo_59e7(CpuState* cpu) {
    if (blank_cells(cpu, 1, 0x59F4)) return;
    // MOV BL,AL; the sprite; RET
    cpu->cycles += 1;
    rt_set_bl(cpu, rt_al(cpu));
    if (put(cpu, 0x5A01)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// PUSH DX; MOV DL,d; DIV DL; POP DX: AL = AX / d, AH = the remainder.
static void divide_byte(CpuState* cpu, uint8_t d) {
    cpu->cycles += 4;
    jo_push16(cpu, cpu->dx);
    rt_set_dl(cpu, d);
    rt_div8(cpu, d);
    cpu->dx = jo_pop16(cpu);
}

// The last two digits from AX: MOV BX,AX; the sprite BL (AL); MOV BL,BH; the
// sprite BL (AH); RET. The driver keeps BX.
static void tens_and_units(CpuState* cpu, uint16_t tens_ret, uint16_t units_ret) {
    cpu->cycles += 1;
    cpu->bx = cpu->ax;
    if (put(cpu, tens_ret)) return;
    cpu->cycles += 1;
    rt_set_bl(cpu, rt_bh(cpu));
    if (put(cpu, units_ret)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_2_digits: AL (0-99) as tens and units (an 8-bit division).
void jo_5a02(CpuState* cpu) {
    if (blank_cells(cpu, 2, 0x5A0F)) return;
    // MOV AH,0; the division by 10
    cpu->cycles += 1;
    rt_set_ah(cpu, 0);
    divide_byte(cpu, 10);
    tens_and_units(cpu, 0x5A2A, 0x5A35);
}

// jo_draw_3_digits: AX (0-999) as hundreds, tens and units (AX / 100 with an
// 8-bit division, then the remainder / 10).
void jo_5a38(CpuState* cpu) {
    if (blank_cells(cpu, 3, 0x5A45)) return;
    divide_byte(cpu, 100);
    // PUSH AX; MOV BL,AL; the sprite; POP AX; MOV AL,AH; MOV AH,0
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ax);
    rt_set_bl(cpu, rt_al(cpu));
    if (put(cpu, 0x5A65)) return;
    cpu->cycles += 3;
    cpu->ax = jo_pop16(cpu);
    rt_set_al(cpu, rt_ah(cpu));
    rt_set_ah(cpu, 0);
    divide_byte(cpu, 10);
    tens_and_units(cpu, 0x5A7B, 0x5A86);
}

// jo_draw_4_digits: AX (0-9999) by 16-bit divisions by 1000, 100 and 10,
// the line kept in DI and set back into DX before each sprite.
void jo_5a89(CpuState* cpu) {
    if (blank_cells(cpu, 4, 0x5A96)) return;
    // MOV DI,DX
    cpu->cycles += 1;
    cpu->di = cpu->dx;
    static const uint16_t divisors[] = {1000, 100, 10};
    static const uint16_t rets[] = {0x5AC1, 0x5AD7, 0x5AED};
    for (int i = 0; i < 3; i++) {
        // (POP AX;) XOR DX,DX; MOV BX,d; DIV BX; PUSH DX; MOV BL,AL;
        // MOV DX,DI; the sprite
        cpu->cycles += i ? 7 : 6;
        if (i) cpu->ax = jo_pop16(cpu);
        cpu->dx = rt_flags_szp16(cpu, 0);
        cpu->bx = divisors[i];
        rt_div16(cpu, cpu->bx);
        jo_push16(cpu, cpu->dx);
        rt_set_bl(cpu, rt_al(cpu));
        cpu->dx = cpu->di;
        if (put(cpu, rets[i])) return;
    }
    // POP AX; MOV BL,AL; MOV DX,DI; the units; RET
    cpu->cycles += 3;
    cpu->ax = jo_pop16(cpu);
    rt_set_bl(cpu, rt_al(cpu));
    cpu->dx = cpu->di;
    if (put(cpu, 0x5AFB)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Fields.

// MOV CX,x; MOV DX,192
static void at(CpuState* cpu, uint16_t x) {
    cpu->cycles += 2;
    cpu->cx = x;
    cpu->dx = HUD_Y;
}

// jo_draw_hud_count_99: two digits at x 2.
void jo_5893(CpuState* cpu) {
    if (!field_changed(cpu, JO_COUNT_99, JO_HUD_STOCK_SHOWN)) return;
    // MOV CX,2; MOV DX,192; CALL jo_draw_2_digits
    at(cpu, 2);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_2_digits, 0x58A5);
    field_pass(cpu, JO_HUD_STOCK_PASS, JO_COUNT_99, JO_HUD_STOCK_SHOWN);
}

// jo_draw_hud_special: the weapon's icon at x 22 in every frame, the energy
// as two digits at x 24 when it changed (DX kept by the driver).
void jo_58b3(CpuState* cpu) {
    // MOV BL,[29EEh]; ADD BL,36h; MOV CX,22; MOV DX,192; the sprite
    cpu->cycles += 2;
    rt_set_bl(cpu, rt_flags_add8(cpu, jo_var8(cpu, JO_SPECIAL_WEAPON), SPRITE_WEAPON));
    at(cpu, 22);
    if (put(cpu, 0x58C9)) return;
    if (!field_changed(cpu, JO_SPECIAL_ENERGY, JO_HUD_ENERGY_SHOWN)) return;
    // MOV CX,24; CALL jo_draw_2_digits
    cpu->cycles += 2;
    cpu->cx = 24;
    RT_NEAR_CALL(cpu, jo_draw_2_digits, 0x58D8);
    field_pass(cpu, JO_HUD_ENERGY_PASS, JO_SPECIAL_ENERGY, JO_HUD_ENERGY_SHOWN);
}

// MOV AL,[29E7h]; ADD AL,[29E8h]; ADD AL,[29E9h]; ADD AL,[29EAh]: the 8-bit
// sum of the four key counts.
static void key_sum(CpuState* cpu) {
    cpu->cycles += 4;
    uint8_t s = jo_var8(cpu, JO_ITEM_COUNTS);
    for (int i = 1; i < 4; i++) s = rt_flags_add8(cpu, s, jo_var8(cpu, (uint16_t)(JO_ITEM_COUNTS + i)));
    rt_set_al(cpu, s);
}

// jo_draw_hud_items: the four key counts, one digit each at x 42, 46, 50 and
// 54, when their sum changed.
void jo_58e8(CpuState* cpu) {
    key_sum(cpu);
    // CMP AL,[2963h]; JZ (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_al(cpu), jo_var8(cpu, JO_HUD_ITEMS_SHOWN));
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    for (int i = 0; i < 4; i++) {
        // MOV AL,[29E7h + i]; MOV CX,x; MOV DX,192; CALL jo_draw_digit
        cpu->cycles += 2;
        rt_set_al(cpu, jo_var8(cpu, (uint16_t)(JO_ITEM_COUNTS + i)));
        at(cpu, (uint16_t)(42 + 4 * i));
        RT_NEAR_CALL(cpu, jo_draw_digit, (uint16_t)(0x5909 + 12 * i));
    }
    // XOR byte [2964h],1; JNZ (RET); the sum again; MOV [2963h],AL; RET
    cpu->cycles += 2;
    jo_put8(cpu, JO_HUD_ITEMS_PASS, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_HUD_ITEMS_PASS) ^ 1)));
    if (rt_je(cpu)) {
        key_sum(cpu);
        cpu->cycles += 1;
        jo_put8(cpu, JO_HUD_ITEMS_SHOWN, rt_al(cpu));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_hud_health: six empty slots from x 8, then one icon per point
// from the same x (a counted loop in BH).
void jo_5947(CpuState* cpu) {
    if (!field_changed(cpu, JO_HEALTH, JO_HUD_HEALTH_SHOWN)) return;
    // MOV CX,8; MOV DX,192; PUSH CX; MOV BL,30h; six slots
    at(cpu, 8);
    cpu->cycles += 2;
    jo_push16(cpu, cpu->cx);
    rt_set_bl(cpu, SPRITE_EMPTY);
    if (put(cpu, 0x5962)) return;
    for (int i = 1; i < 6; i++)
        if (put_again(cpu, (uint16_t)(0x5962 + 6 * i))) return;
    // POP CX; MOV BH,[29E2h]; MOV BL,2Fh; OR BH,BH; JZ 5998h
    cpu->cycles += 5;
    cpu->cx = jo_pop16(cpu);
    rt_set_bh(cpu, jo_var8(cpu, JO_HEALTH));
    rt_set_bl(cpu, SPRITE_HEALTH);
    rt_set_bh(cpu, rt_flags_szp8(cpu, rt_bh(cpu)));
    if (!rt_je(cpu)) {
        for (;;) {
            // the icon; DEC BH; JNZ 598Bh
            if (put(cpu, 0x5994)) return;
            cpu->cycles += 2;
            rt_set_bh(cpu, rt_flags_dec8(cpu, rt_bh(cpu)));
            jo_poll(cpu, 0x5996);
            if (rt_je(cpu)) break;
        }
    }
    field_pass(cpu, JO_HUD_HEALTH_PASS, JO_HEALTH, JO_HUD_HEALTH_SHOWN);
}

// jo_draw_hud_score: the low word as four digits at x 68, then the
// ten-thousands digit at x 66, when the low word changed.
void jo_59a6(CpuState* cpu) {
    // MOV AX,[29E4h]; CMP AX,[2960h]; JZ (RET)
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, JO_SCORE);
    rt_flags_cmp16(cpu, cpu->ax, jo_var16(cpu, JO_HUD_SCORE_SHOWN));
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    at(cpu, 68);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_4_digits, 0x59B8);
    // MOV AL,[29E6h]; MOV CX,66; MOV DX,192; CALL jo_draw_digit
    cpu->cycles += 2;
    rt_set_al(cpu, jo_var8(cpu, JO_SCORE_HIGH));
    at(cpu, 66);
    RT_NEAR_CALL(cpu, jo_draw_digit, 0x59C4);
    // XOR byte [2962h],1; JNZ (RET); MOV AX,[29E4h]; MOV [2960h],AX; RET
    cpu->cycles += 2;
    jo_put8(cpu, JO_HUD_SCORE_PASS, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_HUD_SCORE_PASS) ^ 1)));
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        cpu->ax = jo_var16(cpu, JO_SCORE);
        jo_put16(cpu, JO_HUD_SCORE_SHOWN, cpu->ax);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_hud_gauge: the stage time / 16 + 1 (0 for 0) as three digits at
// x 32, in every frame.
void jo_59d2(CpuState* cpu) {
    // MOV AX,[29ECh]; OR AX,AX; JZ 59DDh
    cpu->cycles += 3;
    cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_GAUGE));
    if (!rt_je(cpu)) {
        // SHR AX,4; INC AX
        cpu->cycles += 2;
        cpu->ax = rt_shr16(cpu, cpu->ax, 4);
        cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    }
    // MOV CX,32; MOV DX,192; CALL jo_draw_3_digits
    at(cpu, 32);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_3_digits, 0x59E6);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Text: word x, word y, then bytes up to 00h; 0Ah starts a line at the
// record's x one line step down, 20h leaves 2 bytes. Digits, capitals (lower
// case folded) and five signs have sprites; other bytes are skipped without
// moving x. The drawn, skipped and new-line bytes go back through one jump,
// the blank through another.

struct HudText {
    uint16_t service, line_step;
    uint16_t draw_ret, back_jump, blank_jump;
};
static const HudText text_8 = {15, 8, 0x5811, 0x5812, 0x5817};
static const HudText text_16 = {16, 16, 0x588A, 0x588B, 0x5890};

// The sprite of a text byte, or -1 for a byte that is skipped.
static int text_sprite(CpuState* cpu) {
    static const uint8_t signs[][2] = {{0x21, 37}, {0x3F, 36}, {0x2E, 40}, {0x22, 38}, {0x27, 39}};
    uint8_t b = rt_al(cpu);
    for (int i = 0; i < 5; i++) {
        // CMP AL,sign; JZ (its sprite)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, b, signs[i][0]);
        if (rt_je(cpu)) {
            // MOV BL,sprite (JMP to the put but for the last)
            cpu->cycles += i < 4 ? 2 : 1;
            return signs[i][1];
        }
    }
    // CMP AL,30h; JB (skip)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, b, 0x30);
    if (rt_jb(cpu)) return -1;
    // CMP AL,39h; JA (letters)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, b, 0x39);
    if (!rt_ja(cpu)) {
        // SUB AL,30h; MOV BL,AL; JMP (the put)
        cpu->cycles += 3;
        rt_set_al(cpu, rt_flags_sub8(cpu, b, 0x30));
        return rt_al(cpu);
    }
    // AND AL,DFh; CMP AL,41h; JB (skip)
    cpu->cycles += 3;
    b = rt_flags_szp8(cpu, (uint8_t)(b & 0xDF));
    rt_set_al(cpu, b);
    rt_flags_cmp8(cpu, b, 0x41);
    if (rt_jb(cpu)) return -1;
    // CMP AL,5Ah; JA (skip)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, b, 0x5A);
    if (rt_ja(cpu)) return -1;
    // SUB AL,37h; MOV BL,AL; JMP (the put)
    cpu->cycles += 3;
    rt_set_al(cpu, rt_flags_sub8(cpu, b, 0x37));
    return rt_al(cpu);
}

static void hud_text(CpuState* cpu, const HudText* t) {
    // MOV CX,[SI]; MOV [296Bh],CX; MOV DX,[SI+2]; ADD SI,4
    cpu->cycles += 4;
    cpu->cx = jo_read16(cpu, cpu->ds, cpu->si);
    jo_put16(cpu, JO_TEXT_LINE_X, cpu->cx);
    cpu->dx = jo_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2));
    cpu->si = rt_flags_add16(cpu, cpu->si, 4);
    for (;;) {
        // LODSB; OR AL,AL; JZ (RET)
        cpu->cycles += 3;
        jo_lodsb(cpu);
        rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
        if (rt_je(cpu)) break;
        // CMP AL,0Ah; JNZ
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_al(cpu), 0x0A);
        if (rt_je(cpu)) {
            // MOV CX,[296Bh]; ADD DX,step; JMP (the back jump); JMP (the
            // next byte)
            cpu->cycles += 4;
            cpu->cx = jo_var16(cpu, JO_TEXT_LINE_X);
            cpu->dx = rt_flags_add16(cpu, cpu->dx, t->line_step);
            jo_poll(cpu, t->back_jump);
            continue;
        }
        // CMP AL,20h; JZ (the blank)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_al(cpu), 0x20);
        if (rt_je(cpu)) {
            // ADD CX,2; JMP (the next byte)
            cpu->cycles += 2;
            cpu->cx = rt_flags_add16(cpu, cpu->cx, 2);
            jo_poll(cpu, t->blank_jump);
            continue;
        }
        int sprite = text_sprite(cpu);
        if (sprite < 0) {
            // JMP (the next byte)
            cpu->cycles += 1;
            jo_poll(cpu, t->back_jump);
            continue;
        }
        // PUSH SI; MOV SI,85EFh; MOV AX,service; CALL jo_grp_call
        cpu->cycles += 4;
        rt_set_bl(cpu, (uint8_t)sprite);
        jo_push16(cpu, cpu->si);
        cpu->si = JO_HUD_SHEET;
        cpu->ax = t->service;
        if (rt_near_call(cpu, jo_grp_call, t->draw_ret)) return;
        // POP SI; JMP (the next byte)
        cpu->cycles += 2;
        cpu->si = jo_pop16(cpu);
        jo_poll(cpu, t->back_jump);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_57a1(CpuState* cpu) { hud_text(cpu, &text_8); }
void jo_581a(CpuState* cpu) { hud_text(cpu, &text_16); }

// ---------------------------------------------------------------------------
// The frame row and the whole line.

// jo_draw_hud_frame: on request, the 40 frame tiles and the labels, every
// field forced, in two successive frames.
void jo_5730(CpuState* cpu) {
    // CMP byte [2A8Eh],1; JNZ (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_HUD_FRAME_REQUEST), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV SI,2930h; MOV CX,40; XOR BP,BP
    cpu->cycles += 3;
    cpu->si = JO_HUD_FRAME_TILES;
    cpu->cx = 40;
    cpu->bp = rt_flags_szp16(cpu, 0);
    do {
        // LODSB; ADD AL,2Dh; MOV BL,AL; PUSH CX; PUSH SI; MOV CX,BP;
        // MOV DX,192; the tile
        cpu->cycles += 7;
        jo_lodsb(cpu);
        rt_set_al(cpu, rt_flags_add8(cpu, rt_al(cpu), SPRITE_FRAME));
        rt_set_bl(cpu, rt_al(cpu));
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->si);
        cpu->cx = cpu->bp;
        cpu->dx = HUD_Y;
        if (put(cpu, 0x5754)) return;
        // POP SI; POP CX; ADD BP,2; LOOP 573Fh
        cpu->cycles += 4;
        cpu->si = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 2);
        jo_poll(cpu, 0x5759);
    } while (--cpu->cx);
    // MOV SI,2958h; CALL jo_draw_hud_text
    cpu->cycles += 2;
    cpu->si = JO_HUD_LABELS;
    RT_NEAR_CALL(cpu, jo_draw_hud_text, 0x5761);
    // Every field forced: MOV AX,FFFFh; MOV [2960h],AX; INC AX; the four
    // pass bytes 0; DEC AX; the four shown bytes FFh; INC AX; MOV [296Ah],AL
    cpu->cycles += 14;
    cpu->ax = 0xFFFF;
    jo_put16(cpu, JO_HUD_SCORE_SHOWN, cpu->ax);
    cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    static const uint16_t pass[] = {JO_HUD_SCORE_PASS, JO_HUD_ITEMS_PASS, JO_HUD_STOCK_PASS, JO_HUD_HEALTH_PASS};
    static const uint16_t shown[] = {JO_HUD_ITEMS_SHOWN, JO_HUD_STOCK_SHOWN, JO_HUD_HEALTH_SHOWN, JO_HUD_ENERGY_SHOWN};
    for (uint16_t p : pass) jo_put8(cpu, p, rt_al(cpu));
    cpu->ax = rt_flags_dec16(cpu, cpu->ax);
    for (uint16_t s : shown) jo_put8(cpu, s, rt_al(cpu));
    cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    jo_put8(cpu, JO_HUD_ENERGY_PASS, rt_al(cpu));
    // XOR byte [295Fh],1; JNZ (RET); MOV byte [2A8Eh],0
    cpu->cycles += 2;
    jo_put8(cpu, JO_HUD_FRAME_PASS, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_HUD_FRAME_PASS) ^ 1)));
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_HUD_FRAME_REQUEST, 0);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_hud: the frame row, then the fields left to right.
void jo_571a(CpuState* cpu) {
    static const struct {
        TranslatedFn fn;
        uint16_t ret;
    } parts[] = {
        {jo_draw_hud_frame, 0x571D},   {jo_draw_hud_count_99, 0x5720}, {jo_draw_hud_health, 0x5723},
        {jo_draw_hud_special, 0x5726}, {jo_draw_hud_gauge, 0x5729},    {jo_draw_hud_items, 0x572C},
        {jo_draw_hud_score, 0x572F},
    };
    for (const auto& p : parts) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, p.fn, p.ret);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
