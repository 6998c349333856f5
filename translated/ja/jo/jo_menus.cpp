// The menus: the game-over menu with its three ways back into the main
// routine, and the zero-terminated strings they draw through the graphics
// driver (double-byte here, one byte per character in the English build).
#include "runtime/core/registry.h"
#include "translated/ja/jo/jo.h"

// ---------------------------------------------------------------------------
// String drawing.

// jo_draw_string (service 26) and jo_draw_string_27 (service 27): the
// double-byte string at DS:SI from CX = x, DX = y (DI for the driver) in
// colour BL; 8140h takes its place undrawn; CX + 4 per character. The
// English build: one byte per character, drawn as 82h:byte, every byte,
// CX + 2. All registers, DS and ES kept.
struct StringDraw {
    uint16_t service, service_ret, loop_jump;
};

static void draw_string(CpuState* cpu, const StringDraw* s) {
    // PUSHA; PUSH DS; PUSH ES; MOV DI,DX
    cpu->cycles += 4;
    jo_save_all(cpu);
    cpu->di = cpu->dx;
    const TranslatedFn english_code = jo_build(cpu)->string_code;
    for (;;) {
        // LODSB; OR AL,AL; JZ (the end)
        cpu->cycles += 3;
        jo_lodsb(cpu);
        rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
        if (rt_je(cpu)) break;
        if (english_code) {
            english_code(cpu);
        } else {
            // MOV AH,AL; LODSB; CMP AX,8140h; JZ (the advance)
            cpu->cycles += 4;
            rt_set_ah(cpu, rt_al(cpu));
            jo_lodsb(cpu);
            rt_flags_cmp16(cpu, cpu->ax, 0x8140);
            if (rt_je(cpu)) goto advance;
            // PUSH BX; MOV DL,BL
            cpu->cycles += 2;
            jo_push16(cpu, cpu->bx);
            rt_set_dl(cpu, rt_bl(cpu));
        }
        // MOV BX,AX; MOV AX,service; CALL jo_grp_call
        cpu->cycles += 3;
        cpu->bx = cpu->ax;
        cpu->ax = s->service;
        RT_NEAR_CALL(cpu, jo_grp_call, s->service_ret);
        // POP BX
        cpu->cycles += 1;
        cpu->bx = jo_pop16(cpu);
    advance:
        // ADD CX,4 (English: 2); JMP (the read)
        cpu->cycles += 2;
        cpu->cx = rt_flags_add16(cpu, cpu->cx, jo_build(cpu)->text_step);
        jo_poll(cpu, s->loop_jump);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

static const StringDraw string_27 = {27, 0x08C1, 0x08C5};
static const StringDraw string_26 = {26, 0x08E8, 0x08EC};

void jo_08a4(CpuState* cpu) { draw_string(cpu, &string_27); }
void jo_08cb(CpuState* cpu) { draw_string(cpu, &string_26); }

// The positioned text at DS:0004h, for the screen update of the game-over
// path's idle frames; SI is left changed.
void jo_089d(CpuState* cpu) {
    // MOV SI,0004h; CALL jo_draw_hud_text
    cpu->cycles += 2;
    cpu->si = 0x0004;
    RT_NEAR_CALL(cpu, jo_draw_hud_text, 0x08A3);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Game-over menu.

enum : uint16_t {
    GAME_OVER_CHOICE_0 = 0x007B,  // the three lines' strings
    GAME_OVER_CHOICE_1 = 0x008A,
    GAME_OVER_CHOICE_2 = 0x0099,
    GAME_OVER_STEPS = 0x00A8,     // the bytes service 30 gets, by the step counter
    CURSOR_FRAME = 0x29F2,        // the stage section byte, borrowed
    MENU_CHOICE = JO_PLAYER_VIEW_Y,
    MENU_STEP = JO_PLAYER_VIEW_X,
};

// jo_game_over_menu: entered by a jump with DS = jo_data; never returns.
// Retry starts the stage again at the stage start, the other two choices go
// back to the title through the restart point (the continue file written
// first by "save and title").
void jo_06a0(CpuState* cpu) {
    // MOV word [2A09h],0; MOV word [2A07h],0; MOV byte [29F2h],0
    cpu->cycles += 3;
    jo_put16(cpu, MENU_CHOICE, 0);
    jo_put16(cpu, MENU_STEP, 0);
    jo_put8(cpu, CURSOR_FRAME, 0);
    for (;;) {
        // CALL jo_wait_vsync four times; CALL jo_read_input; CALL jo_flush_keys
        static const uint16_t waits[4] = {0x06B4, 0x06B7, 0x06BA, 0x06BD};
        for (int i = 0; i < 4; i++) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_wait_vsync, waits[i]);
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_input, 0x06C0);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_flush_keys, 0x06C3);
        // CMP word [2A90h],20h; JNZ (on); JMP (confirm); CMP word [2A90h],10h;
        // JNZ (on); JMP (confirm): the confirmation lies beyond a short jump
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), 0x20);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            break;
        }
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), 0x10);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            break;
        }
        // CMP word [2A90h],1; JZ (up); CMP word [2A90h],2; JZ (down); JMP (draw)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), 0x01);
        if (rt_je(cpu)) {
            // CMP word [2A09h],0; JZ (draw); DEC word [2A09h]; the effect; JMP (draw)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 0);
            if (!rt_je(cpu)) {
                cpu->cycles += 1;
                jo_put16(cpu, MENU_CHOICE, rt_flags_dec16(cpu, jo_var16(cpu, MENU_CHOICE)));
                if (jo_effect_keeping_bx_dx(cpu, 35, 0x06FC)) return;
                cpu->cycles += 1;
            }
        } else {
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), 0x02);
            if (rt_je(cpu)) {
                // CMP word [2A09h],2; JZ (draw); INC word [2A09h]; the effect
                cpu->cycles += 2;
                rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 2);
                if (!rt_je(cpu)) {
                    cpu->cycles += 1;
                    jo_put16(cpu, MENU_CHOICE, rt_flags_inc16(cpu, jo_var16(cpu, MENU_CHOICE)));
                    if (jo_effect_keeping_bx_dx(cpu, 35, 0x0715)) return;
                }
            } else {
                cpu->cycles += 1;
            }
        }
        // INC byte [29F2h]; AND byte [29F2h],3; CALL jo_draw_back_layer;
        // CALL jo_draw_main_layer; CALL jo_draw_doors; CALL jo_draw_front_layer
        cpu->cycles += 3;
        jo_put8(cpu, CURSOR_FRAME, rt_flags_inc8(cpu, jo_var8(cpu, CURSOR_FRAME)));
        jo_put8(cpu, CURSOR_FRAME, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, CURSOR_FRAME) & 3)));
        RT_NEAR_CALL(cpu, jo_draw_back_layer, 0x0723);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_draw_main_layer, 0x0726);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_draw_doors, 0x0729);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_draw_front_layer, 0x072C);
        // CMP word [2A07h],7; JZ (the service); INC word [2A07h]
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, MENU_STEP), 7);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            jo_put16(cpu, MENU_STEP, rt_flags_inc16(cpu, jo_var16(cpu, MENU_STEP)));
        }
        // MOV SI,[2A07h]; ADD SI,00A8h; MOV DL,[SI]; MOV AX,30; CALL jo_grp_call
        cpu->cycles += 5;
        cpu->si = rt_flags_add16(cpu, jo_var16(cpu, MENU_STEP), GAME_OVER_STEPS);
        rt_set_dl(cpu, jo_var8(cpu, cpu->si));
        JO_GRP(30, 0x0747);
        // MOV SI,2AF1h; MOV DI,2A99h; MOV BX,0111h; ADD BL,[29F2h]; MOV CX,18h;
        // MOV AX,[2A09h]; SHL AX,4; ADD AX,7Ah; MOV DX,AX; NOP; CMP byte [29F2h],1;
        // JNZ (the put); ADD DX,9 (the NOP counted: the cursor's set-up is one
        // byte longer than its instructions)
        cpu->cycles += 12;
        cpu->si = JO_SLOT_TABLES;
        cpu->di = JO_SLOT_SHEETS;
        cpu->bx = 0x0111;
        rt_set_bl(cpu, rt_flags_add8(cpu, rt_bl(cpu), jo_var8(cpu, CURSOR_FRAME)));
        cpu->cx = 0x18;
        cpu->ax = (uint16_t)(jo_var16(cpu, MENU_CHOICE) << 4);
        cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x7A);
        cpu->dx = cpu->ax;
        rt_flags_cmp8(cpu, jo_var8(cpu, CURSOR_FRAME), 1);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->dx = rt_flags_add16(cpu, cpu->dx, 9);
        }
        // MOV AX,5; CALL jo_grp_call
        cpu->cycles += 2;
        JO_GRP(5, 0x0773);
        // MOV BL,2; MOV CX,1Ch; MOV DX,6Dh; MOV SI,007Bh; CALL jo_draw_string;
        // ADD DX,11h; MOV SI,008Ah; CALL; ADD DX,11h; MOV SI,0099h; CALL
        cpu->cycles += 5;
        rt_set_bl(cpu, 2);
        cpu->cx = 0x1C;
        cpu->dx = 0x6D;
        cpu->si = GAME_OVER_CHOICE_0;
        RT_NEAR_CALL(cpu, jo_draw_string, 0x0781);
        cpu->cycles += 3;
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x11);
        cpu->si = GAME_OVER_CHOICE_1;
        RT_NEAR_CALL(cpu, jo_draw_string, 0x078A);
        cpu->cycles += 3;
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x11);
        cpu->si = GAME_OVER_CHOICE_2;
        RT_NEAR_CALL(cpu, jo_draw_string, 0x0793);
        // CALL jo_wait_vsync; MOV AX,2; CALL jo_grp_call; JMP (the loop)
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x0796);
        cpu->cycles += 2;
        JO_GRP(2, 0x079C);
        cpu->cycles += 1;
        jo_poll(cpu, 0x079C);
    }
    // The confirmation: the effect, then by the choice.
    if (jo_effect_keeping_bx_dx(cpu, 46, 0x07A9)) return;
    // CMP word [2A09h],0; JZ (retry)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 0);
    if (!rt_je(cpu)) {
        // CMP word [2A09h],1; JZ (save)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, MENU_CHOICE), 1);
        if (rt_je(cpu)) {
            // CALL jo_save_continue
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_save_continue, 0x07C1);
            // XOR DX,DX; JMP 001Ah
            cpu->cycles += 2;
            cpu->dx = rt_flags_szp16(cpu, 0);
            jo_poll(cpu, 0x07C3);
            RT_TAIL(cpu, jo_001a);
        }
        // XOR DX,DX; JMP 001Ah: the title, without saving
        cpu->cycles += 2;
        cpu->dx = rt_flags_szp16(cpu, 0);
        jo_poll(cpu, 0x07BB);
        RT_TAIL(cpu, jo_001a);
    }
    // MOV SI,858Fh; MOV AX,14; CALL jo_grp_call; CALL jo_new_game_state;
    // JMP 0096h: the stage again from its start
    cpu->cycles += 3;
    cpu->si = JO_STAGE_PALETTE;
    JO_GRP(14, 0x07CF);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_new_game_state, 0x07D2);
    cpu->cycles += 1;
    jo_poll(cpu, 0x07D2);
    RT_TAIL(cpu, jo_stage_start);
}
