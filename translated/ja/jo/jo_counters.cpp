// The game-state counters: score with the stock life every thousand points,
// the stock of lives, the key counts, health, the special energy and the
// stage time, each routine with its limit and its status-line field marked
// for redrawing; the host services that reach them from the overlays.
#include "translated/ja/jo/jo.h"

// MOV byte [shown],FFh; MOV byte [pass],0: the field is drawn again in the
// next two frames.
static void mark_field(CpuState* cpu, uint16_t shown, uint16_t pass) {
    jo_put8(cpu, shown, 0xFF);
    jo_put8(cpu, pass, 0);
}

// ADD byte [var],AL; CMP byte [var],limit; JBE (RET); MOV byte [var],limit;
// RET: the 8-bit sum, cut back to the limit when above it (unsigned).
static void add_capped(CpuState* cpu, uint16_t var, uint8_t limit) {
    cpu->cycles += 3;
    jo_put8(cpu, var, rt_flags_add8(cpu, jo_var8(cpu, var), rt_al(cpu)));
    rt_flags_cmp8(cpu, jo_var8(cpu, var), limit);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, var, limit);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_add_score: AX points; a carry past 9999 raises the ten-thousands digit
// (the score stays at 99999 once that digit is 9); a change of the
// thousands digit of the low word gives a stock life and effect 45.
void jo_5afc(CpuState* cpu) {
    // MOV word [2960h],FFFFh; MOV byte [2962h],0; MOV DX,[29E4h];
    // ADD [29E4h],AX; CMP word [29E4h],270Fh; JBE 5B2Fh
    cpu->cycles += 6;
    jo_put16(cpu, JO_HUD_SCORE_SHOWN, 0xFFFF);
    jo_put8(cpu, JO_HUD_SCORE_PASS, 0);
    cpu->dx = jo_var16(cpu, JO_SCORE);
    jo_put16(cpu, JO_SCORE, rt_flags_add16(cpu, jo_var16(cpu, JO_SCORE), cpu->ax));
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_SCORE), 9999);
    if (rt_ja(cpu)) {
        // CMP byte [29E6h],9; JNZ 5B25h
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_SCORE_HIGH), 9);
        if (rt_je(cpu)) {
            // MOV word [29E4h],270Fh; RET
            cpu->cycles += 2;
            jo_put16(cpu, JO_SCORE, 9999);
            rt_ret(cpu, 0);
            return;
        }
        // SUB word [29E4h],2710h; INC byte [29E6h]
        cpu->cycles += 2;
        jo_put16(cpu, JO_SCORE, rt_flags_sub16(cpu, jo_var16(cpu, JO_SCORE), 10000));
        jo_put8(cpu, JO_SCORE_HIGH, rt_flags_inc8(cpu, jo_var8(cpu, JO_SCORE_HIGH)));
    }
    // MOV CX,03E8h; MOV AX,DX; XOR DX,DX; DIV CX; PUSH AX; MOV AX,[29E4h];
    // XOR DX,DX; DIV CX; POP DX; CMP AX,DX; JZ (RET)
    cpu->cycles += 11;
    cpu->cx = 1000;
    cpu->ax = cpu->dx;
    cpu->dx = 0;
    rt_div16(cpu, cpu->cx);
    jo_push16(cpu, cpu->ax);
    cpu->ax = jo_var16(cpu, JO_SCORE);
    cpu->dx = rt_flags_szp16(cpu, 0);
    rt_div16(cpu, cpu->cx);
    cpu->dx = jo_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (!rt_je(cpu)) {
        // MOV AL,1; CALL jo_add_count_99; effect 45 with BX and DX kept
        cpu->cycles += 2;
        rt_set_al(cpu, 1);
        RT_NEAR_CALL(cpu, jo_add_count_99, 0x5B4A);
        if (jo_effect_keeping_bx_dx(cpu, 45, 0x5B54)) return;
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_add_count_99: AL lives, at most 99.
void jo_5b5f(CpuState* cpu) {
    cpu->cycles += 2;
    mark_field(cpu, JO_HUD_STOCK_SHOWN, JO_HUD_STOCK_PASS);
    add_capped(cpu, JO_COUNT_99, 99);
}

// The mark; SUB [var],AL: nonzero on a borrow.
static int sub_marked(CpuState* cpu, uint16_t shown, uint16_t pass, uint16_t var) {
    cpu->cycles += 4;
    mark_field(cpu, shown, pass);
    jo_put8(cpu, var, rt_flags_sub8(cpu, jo_var8(cpu, var), rt_al(cpu)));
    return rt_jb(cpu);
}

// jo_take_life: AL lives taken from the stock. Fewer than that: the game is
// over, reached by a jump that leaves this routine's return address on the
// stack (the stage start or the start-up loads a fresh stack later).
void jo_5b7a(CpuState* cpu) {
    // MOV byte [2965h],FFh; MOV byte [2966h],0; SUB [29E3h],AL; JNB 5B8Dh
    if (sub_marked(cpu, JO_HUD_STOCK_SHOWN, JO_HUD_STOCK_PASS, JO_COUNT_99)) {
        // JMP 010Fh
        cpu->cycles += 1;
        jo_poll(cpu, 0x5B8A);
        RT_TAIL(cpu, jo_game_over);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_add_item: AL keys of kind AH, at most 9; BX = 29E7h + AH, DX = AH.
void jo_5b8e(CpuState* cpu) {
    // MOV DL,AH; MOV DH,0; MOV BX,29E7h; ADD BX,DX; the mark; then the sum
    cpu->cycles += 6;
    rt_set_dl(cpu, rt_ah(cpu));
    rt_set_dh(cpu, 0);
    cpu->bx = rt_flags_add16(cpu, JO_ITEM_COUNTS, cpu->dx);
    mark_field(cpu, JO_HUD_ITEMS_SHOWN, JO_HUD_ITEMS_PASS);
    add_capped(cpu, cpu->bx, 9);
}

// jo_add_health: AL points, at most 6.
void jo_5bc2(CpuState* cpu) {
    cpu->cycles += 2;
    mark_field(cpu, JO_HUD_HEALTH_SHOWN, JO_HUD_HEALTH_PASS);
    add_capped(cpu, JO_HEALTH, 6);
}

// jo_sub_health: AL points; a borrow leaves 0.
void jo_5be6(CpuState* cpu) {
    // the mark; SUB [29E2h],AL; JNB (RET); MOV byte [29E2h],0; RET
    if (sub_marked(cpu, JO_HUD_HEALTH_SHOWN, JO_HUD_HEALTH_PASS, JO_HEALTH)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_HEALTH, 0);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_set_health, jo_set_count_99: the mark; MOV [var],AL; RET.
static void set_marked(CpuState* cpu, uint16_t shown, uint16_t pass, uint16_t var) {
    cpu->cycles += 4;
    mark_field(cpu, shown, pass);
    jo_put8(cpu, var, rt_al(cpu));
    rt_ret(cpu, 0);
}
void jo_5bfc(CpuState* cpu) { set_marked(cpu, JO_HUD_HEALTH_SHOWN, JO_HUD_HEALTH_PASS, JO_HEALTH); }
void jo_5c0a(CpuState* cpu) { set_marked(cpu, JO_HUD_STOCK_SHOWN, JO_HUD_STOCK_PASS, JO_COUNT_99); }

// jo_add_energy: AL, at most 50.
void jo_5c18(CpuState* cpu) {
    cpu->cycles += 2;
    mark_field(cpu, JO_HUD_ENERGY_SHOWN, JO_HUD_ENERGY_PASS);
    add_capped(cpu, JO_SPECIAL_ENERGY, 50);
}

// jo_spend_energy: AL from the energy; CF = 1 and nothing spent when there
// is less.
void jo_5c33(CpuState* cpu) {
    // the mark; CMP [29EBh],AL; JB (STC; RET)
    cpu->cycles += 4;
    mark_field(cpu, JO_HUD_ENERGY_SHOWN, JO_HUD_ENERGY_PASS);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SPECIAL_ENERGY), rt_al(cpu));
    if (rt_jb(cpu)) {
        cpu->cycles += 2;
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // SUB [29EBh],AL; CLC; RET
    cpu->cycles += 3;
    jo_put8(cpu, JO_SPECIAL_ENERGY, rt_flags_sub8(cpu, jo_var8(cpu, JO_SPECIAL_ENERGY), rt_al(cpu)));
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Host services: DS saved, the data segment loaded through AX, the counter
// routine with its argument from DX or DL, DS restored.

static void host_enter(CpuState* cpu) {
    // PUSH DS; MOV AX,L+06E7h; MOV DS,AX
    cpu->cycles += 3;
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
}
static void host_leave(CpuState* cpu) {
    // POP DS; RET
    cpu->cycles += 2;
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
// The counter routine fn with AL = DL (or AX = DX).
static void host_counter(CpuState* cpu, TranslatedFn fn, int whole_dx, uint16_t ret) {
    host_enter(cpu);
    cpu->cycles += 2;
    if (whole_dx)
        cpu->ax = cpu->dx;
    else
        rt_set_al(cpu, rt_dl(cpu));
    RT_NEAR_CALL(cpu, fn, ret);
    host_leave(cpu);
}

void jo_4fc1(CpuState* cpu) { host_counter(cpu, jo_add_score, 1, 0x4FCC); }
void jo_4fce(CpuState* cpu) { host_counter(cpu, jo_add_count_99, 0, 0x4FD9); }
void jo_4fdb(CpuState* cpu) { host_counter(cpu, jo_add_health, 0, 0x4FE6); }
void jo_4fe8(CpuState* cpu) { host_counter(cpu, jo_add_item, 1, 0x4FF3); }
void jo_500f(CpuState* cpu) { host_counter(cpu, jo_add_energy, 0, 0x501A); }

// jo_host_add_gauge: DX frames on the stage time, at most 7999 (the 16-bit
// sum compared).
void jo_4ff5(CpuState* cpu) {
    host_enter(cpu);
    // ADD [29ECh],DX; CMP word [29ECh],1F3Fh; JBE (out); MOV word [29ECh],1F3Fh
    cpu->cycles += 3;
    jo_put16(cpu, JO_GAUGE, rt_flags_add16(cpu, jo_var16(cpu, JO_GAUGE), cpu->dx));
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_GAUGE), 7999);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_GAUGE, 7999);
    }
    host_leave(cpu);
}
