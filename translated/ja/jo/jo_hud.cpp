// The status line at y = 192: the stock, health, weapon and energy, time,
// keys and score fields, each drawn only when its value differs from the one
// it last drew and then in two successive frames; the frame row with its
// labels on request; the digit routines and the two text routines. Every
// glyph is a sprite of the status-line sheet (DS:85EFh), put by the driver's
// service 15 (16 for the second text routine), which returns CX advanced
// past the sprite: successive glyphs are drawn without touching CX.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    HUD_Y = 192,
    SPRITE_BLANK = 46,   // digit background cell
    SPRITE_HEALTH = 47,  // health icon
    SPRITE_EMPTY = 48,   // empty health slot
    SPRITE_WEAPON = 54,  // + the special weapon
    SPRITE_FRAME = 45,   // + the tile code of the frame row
};

// MOV SI,85EFh; MOV AX,service; CALL jo_grp_call: BL the sprite, CX and DX
// the place. Nonzero when the call returned elsewhere.
static int put_glyph(CpuState* cpu, uint16_t service, uint16_t ret) {
    cpu->cycles += 3;
    cpu->si = JO_HUD_SHEET;
    cpu->ax = service;
    return rt_near_call(cpu, jo_grp_call, ret);
}
static int put_sprite(CpuState* cpu, uint8_t sprite, uint16_t ret) {
    cpu->cycles += 1;
    jo_set_bl(cpu, sprite);
    return put_glyph(cpu, 15, ret);
}

// The second half of the changed-field pattern: XOR the pass byte with 1;
// back at 0, the value read again becomes the shown one. `value` reads it.
static void field_pass(CpuState* cpu, uint16_t pass, uint16_t shown, uint8_t (*value)(CpuState*)) {
    // XOR byte [pass],1; JNZ (RET)
    cpu->cycles += 2;
    jo_put8(cpu, pass, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, pass) ^ 1)));
    if (rt_je(cpu)) {
        // MOV AL,value; MOV [shown],AL
        cpu->cycles += 2;
        jo_set_al(cpu, value(cpu));
        jo_put8(cpu, shown, jo_al(cpu));
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV AL,[var]; CMP AL,[shown]; JZ (RET): nonzero when the field is to be
// drawn (the RET made otherwise).
static int field_changed(CpuState* cpu, uint16_t var, uint16_t shown) {
    cpu->cycles += 3;
    jo_set_al(cpu, jo_var8(cpu, var));
    rt_flags_cmp8(cpu, jo_al(cpu), jo_var8(cpu, shown));
    if (!rt_je(cpu)) return 1;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return 0;
}

// ---------------------------------------------------------------------------
// Digits.

// PUSH AX; PUSH CX; n background cells; POP CX; POP AX. Nonzero when a call
// returned elsewhere.
static int blank_cells(CpuState* cpu, int n, const uint16_t* rets) {
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->cx);
    for (int i = 0; i < n; i++)
        if (put_sprite(cpu, SPRITE_BLANK, rets[i])) return 1;
    cpu->cycles += 2;
    cpu->cx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    return 0;
}

// jo_draw_digit: AL at CX, DX over its background cell.
void jo_59e7(CpuState* cpu) {
    static const uint16_t rets[] = {0x59F4};
    if (blank_cells(cpu, 1, rets)) return;
    if (put_sprite(cpu, jo_al(cpu), 0x5A01)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// AH = 0; PUSH DX; MOV DL,d; DIV DL; POP DX: AL = AX / d, AH = the remainder.
static void divide_byte(CpuState* cpu, uint8_t d) {
    cpu->cycles += 5;
    jo_push16(cpu, cpu->dx);
    jo_set_dl(cpu, d);
    rt_div8(cpu, d);
    cpu->dx = jo_pop16(cpu);
}

// PUSH AX; the sprite AL; POP AX: nonzero when the call returned elsewhere.
static int put_al_keeping_ax(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 1;
    jo_push16(cpu, cpu->ax);
    if (put_sprite(cpu, jo_al(cpu), ret)) return 1;
    cpu->cycles += 1;
    cpu->ax = jo_pop16(cpu);
    return 0;
}

// jo_draw_2_digits: AL (0-99) as tens and units (an 8-bit division).
void jo_5a02(CpuState* cpu) {
    static const uint16_t rets[] = {0x5A0F, 0x5A18};
    if (blank_cells(cpu, 2, rets)) return;
    cpu->cycles += 1;
    jo_set_ah(cpu, 0);
    divide_byte(cpu, 10);
    if (put_al_keeping_ax(cpu, 0x5A2A)) return;
    if (put_sprite(cpu, jo_ah(cpu), 0x5A36)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_3_digits: AX (0-999) as hundreds, tens and units (AX / 100 with an
// 8-bit division, then the remainder / 10).
void jo_5a38(CpuState* cpu) {
    static const uint16_t rets[] = {0x5A45, 0x5A4B, 0x5A51};
    if (blank_cells(cpu, 3, rets)) return;
    divide_byte(cpu, 100);
    if (put_al_keeping_ax(cpu, 0x5A66)) return;
    // MOV AL,AH; MOV AH,0
    cpu->cycles += 2;
    jo_set_al(cpu, jo_ah(cpu));
    jo_set_ah(cpu, 0);
    divide_byte(cpu, 10);
    if (put_al_keeping_ax(cpu, 0x5A7D)) return;
    if (put_sprite(cpu, jo_ah(cpu), 0x5A87)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_4_digits: AX (0-9999) by 16-bit divisions by 1000, 100 and 10,
// the line kept in DI.
void jo_5a89(CpuState* cpu) {
    static const uint16_t rets[] = {0x5A96, 0x5A9C, 0x5AA2, 0x5AA8};
    if (blank_cells(cpu, 4, rets)) return;
    // MOV DI,DX
    cpu->cycles += 1;
    cpu->di = cpu->dx;
    static const uint16_t divisors[] = {1000, 100, 10};
    static const uint16_t digit_rets[] = {0x5AC0, 0x5AD6, 0x5AEC};
    for (int i = 0; i < 3; i++) {
        // XOR DX,DX; MOV BX,d; DIV BX; PUSH DX; MOV BL,AL; MOV DX,DI;
        // the sprite; POP AX
        cpu->cycles += 6;
        cpu->dx = rt_flags_szp16(cpu, 0);
        cpu->bx = divisors[i];
        rt_div16(cpu, cpu->bx);
        jo_push16(cpu, cpu->dx);
        cpu->dx = cpu->di;
        if (put_sprite(cpu, jo_al(cpu), digit_rets[i])) return;
        cpu->cycles += 1;
        cpu->ax = jo_pop16(cpu);
    }
    // MOV DX,DI; the units; RET
    cpu->cycles += 1;
    cpu->dx = cpu->di;
    if (put_sprite(cpu, jo_al(cpu), 0x5AFA)) return;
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

static uint8_t count_99(CpuState* cpu) { return jo_var8(cpu, JO_COUNT_99); }
static uint8_t health(CpuState* cpu) { return jo_var8(cpu, JO_HEALTH); }
static uint8_t energy(CpuState* cpu) { return jo_var8(cpu, JO_SPECIAL_ENERGY); }
// The 8-bit sum of the four key counts (MOV AL,[29E7h]; ADD AL,[29E8h] ...).
static uint8_t item_sum(CpuState* cpu) {
    cpu->cycles += 3;
    uint8_t s = jo_var8(cpu, JO_ITEM_COUNTS);
    for (int i = 1; i < 4; i++) s = rt_flags_add8(cpu, s, jo_var8(cpu, (uint16_t)(JO_ITEM_COUNTS + i)));
    return s;
}

// jo_draw_hud_count_99: two digits at x 2.
void jo_5893(CpuState* cpu) {
    if (!field_changed(cpu, JO_COUNT_99, JO_HUD_STOCK_SHOWN)) return;
    at(cpu, 2);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_2_digits, 0x58A5);
    field_pass(cpu, JO_HUD_STOCK_PASS, JO_HUD_STOCK_SHOWN, count_99);
}

// jo_draw_hud_special: the weapon's icon at x 22 in every frame, the energy
// as two digits at x 24 when it changed.
void jo_58b3(CpuState* cpu) {
    // MOV BL,[29EEh]; ADD BL,36h
    cpu->cycles += 2;
    jo_set_bl(cpu, rt_flags_add8(cpu, jo_var8(cpu, JO_SPECIAL_WEAPON), SPRITE_WEAPON));
    at(cpu, 22);
    if (put_glyph(cpu, 15, 0x58C9)) return;
    if (!field_changed(cpu, JO_SPECIAL_ENERGY, JO_HUD_ENERGY_SHOWN)) return;
    at(cpu, 24);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_2_digits, 0x58DB);
    field_pass(cpu, JO_HUD_ENERGY_PASS, JO_HUD_ENERGY_SHOWN, energy);
}

// jo_draw_hud_items: the four key counts, one digit each at x 42, 46, 50 and
// 54, when their sum changed.
void jo_58e8(CpuState* cpu) {
    jo_set_al(cpu, item_sum(cpu));
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_al(cpu), jo_var8(cpu, JO_HUD_ITEMS_SHOWN));
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    static const uint16_t rets[] = {0x5909, 0x5915, 0x5921, 0x592D};
    for (int i = 0; i < 4; i++) {
        // MOV AL,[29E7h + i]; MOV CX,x; MOV DX,192; CALL jo_draw_digit
        cpu->cycles += 2;
        jo_set_al(cpu, jo_var8(cpu, (uint16_t)(JO_ITEM_COUNTS + i)));
        at(cpu, (uint16_t)(42 + 4 * i));
        RT_NEAR_CALL(cpu, jo_draw_digit, rets[i]);
    }
    field_pass(cpu, JO_HUD_ITEMS_PASS, JO_HUD_ITEMS_SHOWN, item_sum);
}

// jo_draw_hud_health: six empty slots from x 8, then one icon per point
// from the same x (a counted loop in BH).
void jo_5947(CpuState* cpu) {
    if (!field_changed(cpu, JO_HEALTH, JO_HUD_HEALTH_SHOWN)) return;
    // MOV CX,8; MOV DX,192; PUSH CX; MOV BL,30h; then six puts
    at(cpu, 8);
    cpu->cycles += 2;
    jo_push16(cpu, cpu->cx);
    jo_set_bl(cpu, SPRITE_EMPTY);
    for (int i = 0; i < 6; i++)
        if (put_glyph(cpu, 15, (uint16_t)(0x5962 + 6 * i))) return;
    // POP CX; MOV BH,[29E2h]; MOV BL,2Fh; OR BH,BH; JZ 5998h
    cpu->cycles += 5;
    cpu->cx = jo_pop16(cpu);
    jo_set_bh(cpu, jo_var8(cpu, JO_HEALTH));
    jo_set_bl(cpu, SPRITE_HEALTH);
    jo_set_bh(cpu, rt_flags_szp8(cpu, jo_bh(cpu)));
    if (!rt_je(cpu)) {
        for (;;) {
            // the icon; DEC BH; JNZ 598Bh
            if (put_glyph(cpu, 15, 0x5994)) return;
            cpu->cycles += 2;
            jo_set_bh(cpu, rt_flags_dec8(cpu, jo_bh(cpu)));
            jo_poll(cpu, 0x5996);
            if (rt_je(cpu)) break;
        }
    }
    field_pass(cpu, JO_HUD_HEALTH_PASS, JO_HUD_HEALTH_SHOWN, health);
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
    cpu->cycles += 1;
    jo_set_al(cpu, jo_var8(cpu, JO_SCORE_HIGH));
    at(cpu, 66);
    cpu->cycles += 1;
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
// moving x.

struct HudText {
    uint16_t service, line_step;
    uint16_t newline_jump, space_jump, skip_jump, draw_ret, draw_jump;
};
static const HudText text_8 = {15, 8, 0x57B9, 0x57C1, 0x57F4, 0x5813, 0x5817};
static const HudText text_16 = {16, 16, 0x5832, 0x583A, 0x586D, 0x588C, 0x5890};

// The sprite of a text byte, or -1 for a byte that is skipped.
static int text_sprite(CpuState* cpu) {
    static const uint8_t signs[][2] = {{0x21, 37}, {0x3F, 36}, {0x2E, 40}, {0x22, 38}, {0x27, 39}};
    uint8_t b = jo_al(cpu);
    for (int i = 0; i < 5; i++) {
        // CMP AL,sign; JZ (the sprite)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, b, signs[i][0]);
        if (rt_je(cpu)) return signs[i][1];
    }
    // CMP AL,30h; JB (skip); CMP AL,39h; JA (letters)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, b, 0x30);
    if (rt_jb(cpu)) return -1;
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, b, 0x39);
    if (!rt_ja(cpu)) {
        cpu->cycles += 1;
        return b - 0x30;
    }
    // AND AL,DFh; CMP AL,41h; JB (skip); CMP AL,5Ah; JA (skip)
    cpu->cycles += 5;
    b = rt_flags_szp8(cpu, (uint8_t)(b & 0xDF));
    jo_set_al(cpu, b);
    rt_flags_cmp8(cpu, b, 0x41);
    if (rt_jb(cpu)) return -1;
    rt_flags_cmp8(cpu, b, 0x5A);
    if (rt_ja(cpu)) return -1;
    cpu->cycles += 1;
    return b - 0x41 + 10;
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
        jo_set_al(cpu, rt_flags_szp8(cpu, jo_al(cpu)));
        if (rt_je(cpu)) break;
        // CMP AL,0Ah; JNZ
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_al(cpu), 0x0A);
        if (rt_je(cpu)) {
            // MOV CX,[296Bh]; ADD DX,step; JMP
            cpu->cycles += 3;
            cpu->cx = jo_var16(cpu, JO_TEXT_LINE_X);
            cpu->dx = rt_flags_add16(cpu, cpu->dx, t->line_step);
            jo_poll(cpu, t->newline_jump);
            continue;
        }
        // CMP AL,20h; JNZ
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_al(cpu), 0x20);
        if (rt_je(cpu)) {
            // ADD CX,2; JMP
            cpu->cycles += 2;
            cpu->cx = rt_flags_add16(cpu, cpu->cx, 2);
            jo_poll(cpu, t->space_jump);
            continue;
        }
        int sprite = text_sprite(cpu);
        if (sprite < 0) {
            // JMP (the next byte)
            cpu->cycles += 1;
            jo_poll(cpu, t->skip_jump);
            continue;
        }
        // MOV BL,sprite; PUSH SI; MOV SI,85EFh; MOV AX,service; CALL
        // jo_grp_call; POP SI; JMP
        cpu->cycles += 2;
        jo_set_bl(cpu, (uint8_t)sprite);
        jo_push16(cpu, cpu->si);
        if (put_glyph(cpu, t->service, t->draw_ret)) return;
        cpu->cycles += 2;
        cpu->si = jo_pop16(cpu);
        jo_poll(cpu, t->draw_jump);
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
        cpu->cycles += 6;
        jo_lodsb(cpu);
        jo_set_al(cpu, rt_flags_add8(cpu, jo_al(cpu), SPRITE_FRAME));
        jo_set_bl(cpu, jo_al(cpu));
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->si);
        cpu->cx = cpu->bp;
        cpu->dx = HUD_Y;
        if (put_glyph(cpu, 15, 0x5754)) return;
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
    // Every field forced: the shown values FFh (FFFFh), the pass bytes 0;
    // XOR byte [295Fh],1; JNZ (RET); MOV byte [2A8Eh],0
    cpu->cycles += 12;
    jo_put16(cpu, JO_HUD_SCORE_SHOWN, 0xFFFF);
    jo_put8(cpu, JO_HUD_SCORE_PASS, 0);
    static const uint16_t shown[] = {JO_HUD_ITEMS_SHOWN, JO_HUD_STOCK_SHOWN, JO_HUD_HEALTH_SHOWN,
                                     JO_HUD_ENERGY_SHOWN};
    for (uint16_t s : shown) {
        jo_put8(cpu, s, 0xFF);
        jo_put8(cpu, (uint16_t)(s + 1), 0);
    }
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
    cpu->cycles += 8;
    for (const auto& p : parts) RT_NEAR_CALL(cpu, p.fn, p.ret);
    rt_ret(cpu, 0);
}
