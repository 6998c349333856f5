// The tenth stage's dialogue and closing routines: texts through the main
// program's text service (each call a block that keeps the routine's
// registers), the far call of a routine of the story overlay whose address
// the object holds, and the ends of the stage's fights.
#include "runtime/core/log.h"
#include "translated/ja/enemy10/enemy10.h"

// The Japanese build's texts: SI (the text in the image), DI, BX, CX, DX.
const Enemy10TextRow enemy10_dialogue_rows[ENEMY10_DIALOGUE_TEXTS] = {
    {0x403F, 0x0014, 0x020E, 0x000A, 0x0303}, {0x4375, 0x0032, 0x0312, 0x0002, 0x0103},
    {0x407A, 0x0014, 0x010F, 0x0008, 0x0303}, {0x43E1, 0x0032, 0x0102, 0x0022, 0x0103},
    {0x409A, 0x0014, 0x0312, 0x0002, 0x0303}, {0x43E7, 0x0032, 0x020E, 0x000A, 0x0103},
    {0x41E3, 0x0014, 0x0212, 0x0002, 0x0303}, {0x4416, 0x0032, 0x020B, 0x0010, 0x0103},
    {0x4266, 0x0014, 0x0312, 0x0002, 0x0303},
};
const Enemy10TextRow enemy10_closing_rows[ENEMY10_CLOSING_TEXTS] = {
    {0x4482, 0x0014, 0x0211, 0x0004, 0x0303},
    {0x430D, 0x0014, 0x0312, 0x0002, 0x0303},
    {0x4445, 0x0032, 0x0211, 0x0004, 0x0103},
};

// PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,text; MOV DI,n;
// MOV AX,22h; MOV BH,n; MOV BL,n; MOV CX,n; MOV DX,n; CALL 0016h returning
// to `ret`. Nonzero: the call returned elsewhere.
static int enemy10_text(CpuState* cpu, const Enemy10TextRow* row, uint16_t ret) {
    cpu->cycles += 12;
    rt_pusha(cpu);
    enemy10_push16(cpu, cpu->ds);
    enemy10_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = row->si;
    cpu->di = row->di;
    cpu->ax = 0x22;
    cpu->bx = row->bx;
    cpu->cx = row->cx;
    cpu->dx = row->dx;
    return enemy10_call(cpu, enemylib_call_host, ret);
}
// POP ES; POP DS; POPA
static void enemy10_text_done(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->es = enemy10_pop16(cpu);
    cpu->ds = enemy10_pop16(cpu);
    rt_popa(cpu);
}
// The dialogue's call k (0-8) returns to 375Fh + 20h x k.
static uint16_t dialogue_return(int k) { return (uint16_t)(0x375F + 0x20 * k); }

void enemy10_dialogue_body(CpuState* cpu, const Enemy10TextRow* rows) {
    // CALL 0032h; CMP WORD [SI+32],3; JNZ 370Dh
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x36F8)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 3);
    if (rt_je(cpu)) {
        // effect 21h
        if (enemylib_effect(cpu, 0x21, 0x370B)) return;
    }
    // CMP BYTE [SI+12],52; JNB 3716h; JMP 3862h
    cpu->cycles += 2;
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 52);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        enemy10_far_return_jump_to(cpu, 0x3862, enemylib_far_return);
        return;
    }
    // JNZ 371Ch; MOV BYTE [SI+21],F3h
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF3);
    }
    // MOV AL,[SI+21]; INC BYTE [SI+21]; CBW; ADD [SI+46],AX; CMP BYTE [SI+12],60; JNB 372Fh; JMP 3862h
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
    enemy10_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy10_inc8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
    rt_cbw(cpu);
    enemy10_set_obj16(cpu, ENEMY_OBJ_Y, enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 60);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        enemy10_far_return_jump_to(cpu, 0x3862, enemylib_far_return);
        return;
    }
    // MOV AH,1; MOV AL,1; CALL 074Ah; MOV BYTE [SI+24],1; MOV BYTE [SI+8],1; SUB WORD [SI+42],2
    if (enemy10_set_mode(cpu, 0x0101, 0x3736)) return;
    cpu->cycles += 3;
    enemy10_set_obj8(cpu, ENEMY_OBJ_BEHAVIOUR_24, 1);
    enemy10_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    enemy10_set_obj16(cpu, ENEMY_OBJ_X, enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), 2));
    // The first six texts; the sixth's POP ES, then the rest from 3800h.
    for (int k = 0; k < 6; k++) {
        if (enemy10_text(cpu, &rows[k], dialogue_return(k))) return;
        if (k < 5) enemy10_text_done(cpu);
    }
    cpu->cycles += 1;
    cpu->es = enemy10_pop16(cpu);
    enemy10_dialogue_last_three_body(cpu, rows);
}

void enemy10_dialogue_last_three_body(CpuState* cpu, const Enemy10TextRow* rows) {
    // POP DS; POPA
    cpu->cycles += 2;
    cpu->ds = enemy10_pop16(cpu);
    rt_popa(cpu);
    for (int k = 6; k < ENEMY10_DIALOGUE_TEXTS; k++) {
        if (enemy10_text(cpu, &rows[k], dialogue_return(k))) return;
        enemy10_text_done(cpu);
    }
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3862, enemylib_far_return);
}

// enemy10_36f5: effect 21h on frame 3; from pattern 52 an arc (F3h up at
// 52, one slower each frame); at pattern 60 mode 1/1, two to the left, and
// the dialogue's nine texts in this one call.
void enemy10_36f5(CpuState* cpu) { enemy10_dialogue_body(cpu, enemy10_dialogue_rows); }

// enemy10_3800: the dialogue's last three texts, from the sixth's POP ES
// on (a saved DS above the eight words of a PUSHA on the stack).
void enemy10_3800(CpuState* cpu) { enemy10_dialogue_last_three_body(cpu, enemy10_dialogue_rows); }

// MOV AX,[SI+68]; MOV CS:[002Eh],AX; MOV AX,[SI+70]; MOV CS:[0030h],AX:
// the object's call-back into the library's call cell.
static void enemy10_take_callback(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->ax = enemy10_obj16(cpu, ENEMY10_OBJ_CALLBACK_OFF);
    enemy10_write16(cpu, cpu->cs, ENEMY_HOST_POINTER, cpu->ax);
    cpu->ax = enemy10_obj16(cpu, ENEMY10_OBJ_CALLBACK_SEG);
    enemy10_write16(cpu, cpu->cs, ENEMY_HOST_POINTER_SEG, cpu->ax);
}
// CALL FAR CS:[002Eh] returning to `ret`, unless the cell's segment is 0:
// only the story overlay stores a call-back, and an object it did not give
// one would call into the interrupt vectors. That call is left out, logged
// once for the routine.
static void enemy10_call_back(CpuState* cpu, uint16_t ret, Enemy10Log line) {
    if (enemy10_read16(cpu, cpu->cs, ENEMY_HOST_POINTER_SEG) == 0) {
        if (enemy10_log_once(line)) rt_log("%s: no call-back stored in the object, none made", cpu->module->name);
        return;
    }
    cpu->cycles += 1;
    rt_far_call_ptr(cpu, cpu->cs, ENEMY_HOST_POINTER, ret);
}
// MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0; MOV BL,FFh;
// CALL 0392h: an object of type 23 (17h) at the closing object's place.
static int enemy10_leave_type23(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy10_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy10_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    return enemy10_call(cpu, enemylib_spawn_object, ret);
}

void enemy10_closing_callback_body(CpuState* cpu, const Enemy10TextRow* row) {
    // CALL 0032h; one text
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3F3F)) return;
    if (enemy10_text(cpu, row, 0x3F5C)) return;
    enemy10_text_done(cpu);
    // the call-back; the sweep
    enemy10_take_callback(cpu);
    enemy10_call_back(cpu, 0x3F72, ENEMY10_LOG_CALLBACK_3F3C);
    if (enemy10_call(cpu, enemylib_sweep_notify, 0x3F75)) return;
    // MOV BYTE CS:[1592h],1
    cpu->cycles += 1;
    enemy10_write8(cpu, cpu->cs, ENEMY10_DEATH_SWEEP_FLAG, 1);
    if (enemy10_leave_type23(cpu, 0x3F8C)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void enemy10_closing_two_texts_body(CpuState* cpu, const Enemy10TextRow* rows) {
    // CALL 0032h; two texts; the sweep; the type-23 object
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3F90)) return;
    if (enemy10_text(cpu, &rows[0], 0x3FAD)) return;
    enemy10_text_done(cpu);
    if (enemy10_text(cpu, &rows[1], 0x3FCD)) return;
    enemy10_text_done(cpu);
    if (enemy10_call(cpu, enemylib_sweep_notify, 0x3FD3)) return;
    if (enemy10_leave_type23(cpu, 0x3FE4)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h; RETF
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy10_call(cpu, enemylib_call_host, 0x3FEC)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy10_3f3c: one text, the object's call-back (returning to 3F72h), the
// sweep of the objects above type 46, the death sweep's flag, an object of
// type 23 in its place.
void enemy10_3f3c(CpuState* cpu) { enemy10_closing_callback_body(cpu, &enemy10_closing_rows[0]); }

// enemy10_3f8d: two texts, the sweep, an object of type 23, service 9.
void enemy10_3f8d(CpuState* cpu) { enemy10_closing_two_texts_body(cpu, &enemy10_closing_rows[1]); }

// 3FEDh from after its far call (400Bh): the drop, the strengths above type
// 46 cleared, type 23 in place, service 15 with 9C04h; RETF.
static void enemy10_type23_end(CpuState* cpu) {
    if (enemy10_call(cpu, enemylib_drop_carried, 0x400E)) return;
    if (enemy10_call(cpu, enemylib_sweep_reset_above46, 0x4011)) return;
    if (enemy10_call(cpu, enemylib_become_type23, 0x4014)) return;
    // PUSH DX; MOV DX,9C04h; MOV AX,15; CALL 0016h; POP DX; RETF
    cpu->cycles += 3;
    enemy10_push16(cpu, cpu->dx);
    cpu->dx = 0x9C04;
    cpu->ax = 15;
    if (enemy10_call(cpu, enemylib_call_host, 0x401E)) return;
    cpu->cycles += 2;
    cpu->dx = enemy10_pop16(cpu);
    rt_retf(cpu, 0);
}

// enemy10_3fed: service 9, the object's call-back (returning to 400Bh),
// then the end as type 23.
void enemy10_3fed(CpuState* cpu) {
    // CALL 0032h; MOV DL,7; MOV AX,9; CALL 0016h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3FF0)) return;
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy10_call(cpu, enemylib_call_host, 0x3FF8)) return;
    enemy10_take_callback(cpu);
    enemy10_call_back(cpu, 0x400B, ENEMY10_LOG_CALLBACK_3FED);
    enemy10_type23_end(cpu);
}

// enemy10_4006: from 3FEDh's far call, through whatever the cell holds.
void enemy10_4006(CpuState* cpu) {
    // CALL FAR CS:[002Eh]
    cpu->cycles += 1;
    rt_far_call_ptr(cpu, cpu->cs, ENEMY_HOST_POINTER, 0x400B);
    enemy10_type23_end(cpu);
}
