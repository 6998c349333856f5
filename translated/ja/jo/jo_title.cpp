// The title: its picture and three-line menu (new game, continue, options),
// the options screen with the extended-memory switch and the music test,
// menu frames paced by the vertical-sync counter. Returns with jo_stage set
// for the game to start.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    TEXT_NEW_GAME = 0x0022,
    TEXT_CONTINUE = 0x0031,
    TEXT_OPTIONS = 0x0012,
    TEXT_OPTION_EXT = 0x0040,
    TEXT_OPTION_ON = 0x004B,
    TEXT_OPTION_OFF = 0x0050,
    TEXT_OPTION_MUSIC = 0x0057,
    TEXT_OPTION_BACK = 0x0065,
    NAME_EFFECTS = 0x9CFA,
    NAME_SLOT0_SHEET = 0x9CC0,
    NAME_SLOT0_TABLE = 0x9CCC,
    NAME_TITLE_PICTURE = 0x9D45,
    CURSOR_FRAME = 0x29F2,  // the stage section byte, borrowed
    MENU_CHOICE = JO_PLAYER_VIEW_Y,
    OPTIONS_ROW = JO_CAMERA + 2,
    LAST_TUNE = 27,
};

enum TitleAt { AT_02A9, AT_0365, AT_03E8, AT_0402, AT_0418, AT_0640 };

// The three menu lines in colour 2 at x 17h, y 115h + 23h per line. Nonzero
// when a call returned elsewhere.
static int menu_lines(CpuState* cpu, const uint16_t ret[3]) {
    // MOV BL,2; MOV CX,17h; MOV DX,115h; MOV SI,0022h; CALL jo_draw_string_27;
    // ADD DX,23h; MOV SI,0031h; CALL; ADD DX,23h; MOV SI,0012h; CALL
    static const uint16_t texts[3] = {TEXT_NEW_GAME, TEXT_CONTINUE, TEXT_OPTIONS};
    cpu->cycles += 5;
    rt_set_bl(cpu, 2);
    cpu->cx = 0x17;
    cpu->dx = 0x115;
    for (int i = 0; i < 3; i++) {
        if (i) {
            cpu->cycles += 3;
            cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x23);
        }
        cpu->si = texts[i];
        if (rt_near_call(cpu, jo_draw_string_27, ret[i])) return 1;
    }
    return 0;
}

// MOV BL,0; MOV CX,88h; MOV DX,106h; MOV SI,right; MOV DI,188h; MOV AX,32;
// CALL jo_grp_call: the cursor column (or the options area) cleared.
static int clear_area(CpuState* cpu, uint16_t right, uint16_t ret) {
    cpu->cycles += 7;
    rt_set_bl(cpu, 0);
    cpu->cx = 0x88;
    cpu->dx = 0x106;
    cpu->si = right;
    cpu->di = 0x188;
    cpu->ax = 32;
    return rt_near_call(cpu, jo_grp_call, ret);
}

// INC byte [29F2h]; AND byte [29F2h],3
static void next_cursor_frame(CpuState* cpu) {
    cpu->cycles += 2;
    jo_put8(cpu, CURSOR_FRAME, rt_flags_inc8(cpu, jo_var8(cpu, CURSOR_FRAME)));
    jo_put8(cpu, CURSOR_FRAME, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, CURSOR_FRAME) & 3)));
}

// MOV SI,2AF1h; MOV DI,2A99h; MOV BH,0; MOV BL,[29F2h]; MOV CX,13h;
// MOV AX,[line]; SHL AX,5; ADD AX,133h; MOV DX,AX; five NOPs;
// CMP byte [29F2h],1: the cursor's registers for the line; ZF set on
// animation frame 1. The NOPs are counted: the set-up is five bytes longer
// than its instructions.
static void cursor_registers(CpuState* cpu, uint16_t line) {
    cpu->cycles += 15;
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    rt_set_bh(cpu, 0);
    rt_set_bl(cpu, jo_var8(cpu, CURSOR_FRAME));
    cpu->cx = 0x13;
    cpu->ax = (uint16_t)(jo_var16(cpu, line) << 5);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x133);
    cpu->dx = cpu->ax;
    rt_flags_cmp8(cpu, jo_var8(cpu, CURSOR_FRAME), 1);
}

// The end of a menu frame: until the counter reaches 6, one more vsync,
// the page flip.
struct FrameEnd {
    uint16_t counter_ret, wait_jump, vsync_ret, flip_ret;
};
static int frame_end(CpuState* cpu, const FrameEnd* f) {
    for (;;) {
        // CALL jo_get_vsync_counter; CMP AX,6; JB (again)
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_get_vsync_counter, f->counter_ret)) return 1;
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 6);
        jo_poll(cpu, f->wait_jump);
        if (!rt_jb(cpu)) break;
    }
    // CALL jo_wait_vsync; MOV AX,2; CALL jo_grp_call
    cpu->cycles += 1;
    if (rt_near_call(cpu, jo_wait_vsync, f->vsync_ret)) return 1;
    cpu->cycles += 2;
    cpu->ax = 2;
    return rt_near_call(cpu, jo_grp_call, f->flip_ret);
}

// CALL jo_read_input; CALL jo_flush_keys; CMP word [2A90h],0; JNZ (again):
// until no input is held.
static int wait_no_input(CpuState* cpu, uint16_t read_ret, uint16_t flush_ret, uint16_t jump) {
    do {
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_read_input, read_ret)) return 1;
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_flush_keys, flush_ret)) return 1;
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), 0);
        jo_poll(cpu, jump);
    } while (!rt_je(cpu));
    return 0;
}

// CMP word [2A90h],v
static int input_is(CpuState* cpu, uint16_t v) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), v);
    return rt_je(cpu);
}

// CMP word [2A90h],v; JNZ (on); JMP (the confirmation): the confirmation
// lies beyond a short jump.
static int input_is_far(CpuState* cpu, uint16_t v) {
    if (!input_is(cpu, v)) return 0;
    cpu->cycles += 1;
    return 1;
}

// The options' effect request with the two NOPs before its call (the
// stretch of the switch's second value is two bytes longer than its steps).
static int effect_after_nops(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 2;
    return jo_effect_keeping_bx_dx(cpu, 35, ret);
}

// An options step that ends with the effect and a jump to the drawing:
// POP DX; POP BX; JMP (draw) counted with the helper's pops.
static int effect_then_draw(CpuState* cpu, uint16_t ret, int nops) {
    if (nops ? effect_after_nops(cpu, ret) : jo_effect_keeping_bx_dx(cpu, 35, ret)) return 1;
    cpu->cycles += 1;
    return 0;
}

// Input 1 or 2: CMP word [29F9h],end; JZ (draw); DEC or INC word [29F9h];
// the effect; JMP (draw).
static int options_step(CpuState* cpu, uint16_t end, uint16_t ret) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), end);
    if (rt_je(cpu)) return 0;
    cpu->cycles += 1;
    uint16_t row = jo_var16(cpu, OPTIONS_ROW);
    jo_put16(cpu, OPTIONS_ROW, end ? rt_flags_inc16(cpu, row) : rt_flags_dec16(cpu, row));
    return effect_then_draw(cpu, ret, 0);
}

// Input 4: CMP word [29F9h],2; JNZ; JMP (draw); CMP word [29F9h],1;
// JZ (tune down); MOV byte [2A8Bh],1 (even when it holds it); the effect;
// JMP (draw). Tune down: CMP byte [007Ah],0; JNZ; JMP (draw);
// DEC byte [007Ah]; the effect; JMP (draw).
static int options_left(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 2);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        return 0;
    }
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_EXT_MEMORY_OPTION, 1);
        return effect_then_draw(cpu, 0x04F7, 0);
    }
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE), 0);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        return 0;
    }
    cpu->cycles += 1;
    jo_put8(cpu, JO_TITLE_MUSIC_CHOICE, rt_flags_dec8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE)));
    return effect_then_draw(cpu, 0x0514, 0);
}

// Input 8: CMP word [29F9h],2; JZ (draw); CMP word [29F9h],1; JZ (tune up);
// MOV byte [2A8Bh],0; the effect; JMP (draw). Tune up: CMP byte [007Ah],1Bh;
// JZ (draw); INC byte [007Ah]; the effect; JMP (draw).
static int options_right(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 2);
    if (rt_je(cpu)) return 0;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_EXT_MEMORY_OPTION, 0);
        return effect_then_draw(cpu, 0x0537, 1);
    }
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE), LAST_TUNE);
    if (rt_je(cpu)) return 0;
    cpu->cycles += 1;
    jo_put8(cpu, JO_TITLE_MUSIC_CHOICE, rt_flags_inc8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE)));
    return effect_then_draw(cpu, 0x0550, 0);
}

// A confirmation on the options: 1 to leave them, 0 to draw, -1 when a call
// returned elsewhere. CMP word [29F9h],2; JNZ; JMP (leave); CMP word
// [29F9h],1; JZ (tune); JMP (draw). The tune: PUSH SI; CMP byte [007Ah],0;
// JZ (stop); the tune's music loaded and started, then until no input is
// held; or the music stopped, with no wait; POP SI; JMP (draw).
static int options_confirm(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 2);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        return 1;
    }
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, OPTIONS_ROW), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        return 0;
    }
    cpu->cycles += 3;
    jo_push16(cpu, cpu->si);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE), 0);
    if (!rt_je(cpu)) {
        // MOV BL,[007Ah]; DEC BL; MOV BH,0; SHL BX,1; MOV DX,[BX+9D5Eh]; NOP;
        // CALL jo_load_music (the NOP counted: the stretch is a byte longer
        // than its steps)
        cpu->cycles += 7;
        rt_set_bl(cpu, rt_flags_dec8(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE)));
        rt_set_bh(cpu, 0);
        cpu->bx = rt_shl16(cpu, cpu->bx, 1);
        cpu->dx = jo_var16(cpu, (uint16_t)(JO_TITLE_MUSIC_NAMES + cpu->bx));
        if (rt_near_call(cpu, jo_load_music, 0x04BE)) return -1;
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_music_start, 0x04C1)) return -1;
        if (wait_no_input(cpu, 0x04C4, 0x04C7, 0x04CC)) return -1;
        // JMP (the POP)
        cpu->cycles += 1;
    } else {
        // CALL jo_music_stop: no wait for the release
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_music_stop, 0x04D3)) return -1;
    }
    // POP SI; JMP (draw)
    cpu->cycles += 2;
    cpu->si = jo_pop16(cpu);
    return 0;
}

static const uint16_t setup_lines[3] = {0x02F0, 0x02F9, 0x0302};
static const uint16_t menu_frame_lines[3] = {0x03B0, 0x03B9, 0x03C2};
static const FrameEnd menu_frame_end = {0x03F4, 0x03F7, 0x03FC, 0x0402};
static const FrameEnd options_frame_end = {0x0622, 0x0625, 0x062A, 0x0630};

static void title_run(CpuState* cpu, int at) {
    switch (at) {
    case AT_0365: goto at_0365;
    case AT_03E8: goto at_03e8;
    case AT_0402: goto at_0402;
    case AT_0418: goto at_0418;
    case AT_0640: goto at_0640;
    default: break;
    }
    // PUSHA; PUSH DS; PUSH ES; MOV SI,855Fh; MOV AX,10; CALL jo_grp_call;
    // MOV AX,2; CALL jo_grp_call
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->si = JO_BASE_PALETTE;
    JO_GRP(10, 0x02B5);
    cpu->cycles += 2;
    JO_GRP(2, 0x02BB);
    // MOV DX,9CFAh; CALL jo_load_effects; MOV AX,0; MOV DX,9CC0h;
    // MOV BX,9CCCh; CALL jo_load_slots; CALL jo_load_magload; MOV DX,9D45h;
    // MOV AX,1; CALL jo_load_picture; MOV AX,1; CALL jo_decode_mag;
    // CALL jo_load_driver
    cpu->cycles += 2;
    cpu->dx = NAME_EFFECTS;
    RT_NEAR_CALL(cpu, jo_load_effects, 0x02C1);
    cpu->cycles += 4;
    cpu->ax = 0;
    cpu->dx = NAME_SLOT0_SHEET;
    cpu->bx = NAME_SLOT0_TABLE;
    RT_NEAR_CALL(cpu, jo_load_slots, 0x02CD);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_load_magload, 0x02D0);
    cpu->cycles += 3;
    cpu->dx = NAME_TITLE_PICTURE;
    cpu->ax = 1;
    RT_NEAR_CALL(cpu, jo_load_picture, 0x02D9);
    cpu->cycles += 2;
    cpu->ax = 1;
    RT_NEAR_CALL(cpu, jo_decode_mag, 0x02DF);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_load_driver, 0x02E2);
    if (menu_lines(cpu, setup_lines)) return;
    // MOV AX,23; CALL jo_grp_call; MOV AX,31; CALL; MOV SI,85BFh; MOV AX,13;
    // CALL; MOV word [2A07h],0; MOV word [2A09h],0; MOV byte [29F2h],0
    cpu->cycles += 2;
    JO_GRP(23, 0x0308);
    cpu->cycles += 2;
    JO_GRP(31, 0x030E);
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(13, 0x0317);
    cpu->cycles += 3;
    jo_put16(cpu, JO_PLAYER_VIEW_X, 0);
    jo_put16(cpu, MENU_CHOICE, 0);
    jo_put8(cpu, CURSOR_FRAME, 0);
loop_0328:
    // CALL jo_reset_vsync_counter; CALL jo_read_input; CALL jo_flush_keys
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_reset_vsync_counter, 0x032B);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_input, 0x032E);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_flush_keys, 0x0331);
    // Exactly 20h or exactly 10h: the confirmation.
    if (input_is_far(cpu, 0x20) || input_is_far(cpu, 0x10)) goto confirm;
    // CMP word [2A90h],1; JZ (up); CMP word [2A90h],2; JZ (down); JMP (draw)
    if (input_is(cpu, 0x01)) {
        // CMP word [2A09h],0; JZ (draw); DEC word [2A09h]; PUSH BX; PUSH DX;
        // MOV BX,23h
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 0);
        if (rt_je(cpu)) goto draw;
        cpu->cycles += 4;
        jo_put16(cpu, MENU_CHOICE, rt_flags_dec16(cpu, jo_var16(cpu, MENU_CHOICE)));
        jo_push16(cpu, cpu->bx);
        jo_push16(cpu, cpu->dx);
        cpu->bx = 35;
    at_0365:
        // MOV DH,0; CALL jo_play_effect
        cpu->cycles += 2;
        rt_set_dh(cpu, 0);
        RT_NEAR_CALL(cpu, jo_play_effect, 0x036A);
        // POP DX; POP BX; JMP (draw)
        cpu->cycles += 3;
        cpu->dx = jo_pop16(cpu);
        cpu->bx = jo_pop16(cpu);
        goto draw;
    }
    if (input_is(cpu, 0x02)) {
        // CMP word [2A09h],2; JZ (draw); INC word [2A09h]; the effect
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 2);
        if (rt_je(cpu)) goto draw;
        cpu->cycles += 1;
        jo_put16(cpu, MENU_CHOICE, rt_flags_inc16(cpu, jo_var16(cpu, MENU_CHOICE)));
        if (jo_effect_keeping_bx_dx(cpu, 35, 0x0383)) return;
    } else {
        cpu->cycles += 1;
    }
draw:
    next_cursor_frame(cpu);
    if (clear_area(cpu, 0xA8, 0x03A2)) return;
    if (menu_lines(cpu, menu_frame_lines)) return;
    cursor_registers(cpu, MENU_CHOICE);
    // JNZ (the put)
    cpu->cycles += 1;
    if (rt_je(cpu)) {
    at_03e8:
        // ADD DX,12h: lower on animation frame 1
        cpu->cycles += 1;
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x12);
    }
    // MOV AX,5; CALL jo_grp_call
    cpu->cycles += 2;
    JO_GRP(5, 0x03F1);
    if (frame_end(cpu, &menu_frame_end)) return;
at_0402:
    // JMP 0328h
    cpu->cycles += 1;
    jo_poll(cpu, 0x0402);
    goto loop_0328;

confirm:
    // The effect 46; CMP word [2A09h],0; JZ (new game)
    if (jo_effect_keeping_bx_dx(cpu, 46, 0x040F)) return;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 0);
    if (rt_je(cpu)) {
        // MOV byte [2A87h],0; JMP (leave)
        cpu->cycles += 2;
        jo_put8(cpu, JO_STAGE, 0);
        goto leave;
    }
at_0418:
    // CMP word [2A09h],1; JZ (continue); JMP (options)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        goto options;
    }
    // CALL jo_read_continue
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_continue, 0x042B);
leave:
    // MOV SI,85BFh; MOV AX,14; CALL jo_grp_call; MOV AX,22; CALL;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(14, 0x0434);
    cpu->cycles += 2;
    JO_GRP(22, 0x043A);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
    return;

options:
    // MOV word [29F7h],0; MOV word [29F9h],0; MOV byte [29F2h],0;
    // MOV byte [007Ah],0
    cpu->cycles += 4;
    jo_put16(cpu, JO_CAMERA, 0);
    jo_put16(cpu, OPTIONS_ROW, 0);
    jo_put8(cpu, CURSOR_FRAME, 0);
    jo_put8(cpu, JO_TITLE_MUSIC_CHOICE, 0);
    for (;;) {
        // CALL jo_reset_vsync_counter; CALL jo_read_input; CALL jo_flush_keys
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_reset_vsync_counter, 0x0457);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_input, 0x045A);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_flush_keys, 0x045D);
        // The input word, by equality: CMP word [2A90h],20h; JZ (confirm);
        // CMP 10h; JZ (confirm); CMP 1; JNZ; JMP (up); CMP 2; JNZ; JMP (down);
        // CMP 4; JZ (left); CMP 8; JNZ (next: JMP draw); JMP (right)
        if (input_is(cpu, 0x20) || input_is(cpu, 0x10)) {
            int r = options_confirm(cpu);
            if (r < 0) return;
            if (r) break;
        } else if (input_is_far(cpu, 0x01)) {
            if (options_step(cpu, 0, 0x0569)) return;
        } else if (input_is_far(cpu, 0x02)) {
            if (options_step(cpu, 2, 0x0582)) return;
        } else if (input_is(cpu, 0x04)) {
            if (options_left(cpu)) return;
        } else {
            input_is(cpu, 0x08);
            // JMP (right), or at the next: JMP (draw)
            cpu->cycles += 1;
            if (rt_je(cpu) && options_right(cpu)) return;
        }
        // The options screen.
        next_cursor_frame(cpu);
        if (clear_area(cpu, 0x210, 0x05A3)) return;
        // MOV BL,2; MOV CX,17h; MOV DX,115h; MOV SI,0040h; CALL jo_draw_string_27
        cpu->cycles += 5;
        rt_set_bl(cpu, 2);
        cpu->cx = 0x17;
        cpu->dx = 0x115;
        cpu->si = TEXT_OPTION_EXT;
        RT_NEAR_CALL(cpu, jo_draw_string_27, 0x05B1);
        // MOV CX,2Bh; MOV DX,115h; MOV SI,004Bh; CMP byte [2A8Bh],1; JZ (draw);
        // MOV SI,0050h; CALL
        cpu->cycles += 5;
        cpu->cx = 0x2B;
        cpu->dx = 0x115;
        cpu->si = TEXT_OPTION_ON;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_EXT_MEMORY_OPTION), 1);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->si = TEXT_OPTION_OFF;
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_draw_string_27, 0x05C7);
        // MOV CX,17h; MOV DX,13Bh; MOV SI,0057h; CALL; MOV CX,17h; MOV DX,15Bh;
        // MOV SI,0065h; CALL
        cpu->cycles += 4;
        cpu->cx = 0x17;
        cpu->dx = 0x13B;
        cpu->si = TEXT_OPTION_MUSIC;
        RT_NEAR_CALL(cpu, jo_draw_string_27, 0x05D3);
        cpu->cycles += 4;
        cpu->cx = 0x17;
        cpu->dx = 0x15B;
        cpu->si = TEXT_OPTION_BACK;
        RT_NEAR_CALL(cpu, jo_draw_string_27, 0x05DF);
        // MOV BL,[007Ah]; MOV BH,0; SHL BX,1; ADD BX,9EB7h; MOV SI,[BX];
        // CALL jo_draw_hud_text_16
        cpu->cycles += 6;
        rt_set_bl(cpu, jo_var8(cpu, JO_TITLE_MUSIC_CHOICE));
        rt_set_bh(cpu, 0);
        cpu->bx = rt_shl16(cpu, cpu->bx, 1);
        cpu->bx = rt_flags_add16(cpu, cpu->bx, JO_TITLE_MUSIC_TEXTS);
        cpu->si = jo_var16(cpu, cpu->bx);
        RT_NEAR_CALL(cpu, jo_draw_hud_text_16, 0x05F0);
        cursor_registers(cpu, OPTIONS_ROW);
        // JNZ (the put); ADD DX,12h
        cpu->cycles += 1;
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x12);
        }
        // MOV AX,5; CALL jo_grp_call
        cpu->cycles += 2;
        JO_GRP(5, 0x061F);
        if (frame_end(cpu, &options_frame_end)) return;
        // JMP (the options loop)
        cpu->cycles += 1;
        jo_poll(cpu, 0x0630);
    }
    // Leaving the options: until the input is released.
    if (wait_no_input(cpu, 0x0636, 0x0639, 0x063E)) return;
at_0640:
    // The options cleared on both pages; the music stopped; the console text;
    // back to the menu (the choice stays 2).
    if (clear_area(cpu, 0x210, 0x0654)) return;
    cpu->cycles += 2;
    JO_GRP(2, 0x065A);
    if (clear_area(cpu, 0x210, 0x066E)) return;
    cpu->cycles += 2;
    JO_GRP(2, 0x0674);
    // CALL jo_music_stop; MOV DX,A2D7h; MOV AH,09h; INT 21h; JMP 0328h
    cpu->cycles += 4;
    RT_NEAR_CALL(cpu, jo_music_stop, 0x0677);
    cpu->dx = JO_TEXT_SETUP;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    cpu->cycles += 1;
    jo_poll(cpu, 0x067E);
    goto loop_0328;
}

void jo_02a9(CpuState* cpu) { title_run(cpu, AT_02A9); }
void jo_0365(CpuState* cpu) { title_run(cpu, AT_0365); }
void jo_03e8(CpuState* cpu) { title_run(cpu, AT_03E8); }
void jo_0402(CpuState* cpu) { title_run(cpu, AT_0402); }
void jo_0418(CpuState* cpu) { title_run(cpu, AT_0418); }
void jo_0640(CpuState* cpu) { title_run(cpu, AT_0640); }
