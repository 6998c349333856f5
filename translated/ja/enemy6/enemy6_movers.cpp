// The sixth stage's movers: straight on by the direction, sideways until
// blocked, straight on until map contact from frame 5 (both then become type
// 17 and step once more as it), and a flier that circles 4 steps of the
// direction a frame and switches to mode 1 near the player. Far-called once
// per object and frame; each ends with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

// enemy6_344d: type 17 when blocked (+6 = 1); a sideways step.
void enemy6_344d(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3450)) return;
    // CMP BYTE [SI+6],1; JNZ 3459h
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu) && enemy6_call(cpu, enemylib_become_type17, 0x3459)) return;
    if (enemy6_call(cpu, enemylib_step_x, 0x345C)) return;
    enemy6_far_return_jump(cpu, 0x345C);
}

// enemy6_36cc: mode 1/1 when the player is within 100 above or below and
// at most 20 aside; the direction 4 on, a step.
void enemy6_36cc(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x36CF)) return;
    // MOV AX,100; CALL 06CAh
    cpu->cycles += 1;
    cpu->ax = 100;
    if (enemy6_call(cpu, enemylib_player_in_band, 0x36D5)) return;
    // CMP AX,FFFFh; JZ 36E6h
    cpu->cycles += 2;
    enemy6_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,20; JA 36E6h
        cpu->cycles += 2;
        enemy6_sub16(cpu, cpu->ax, 20);
        if (!rt_ja(cpu) && enemy6_set_mode(cpu, 0x0101, 0x36E6)) return;
    }
    // ADD BYTE [SI+10],4; CALL 0652h
    cpu->cycles += 1;
    enemy6_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy6_add8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION), 4));
    if (enemy6_call(cpu, enemylib_step_direction, 0x36ED)) return;
    enemy6_far_return_jump(cpu, 0x36ED);
}

// enemy6_372d: a step along the direction.
void enemy6_372d(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3730)) return;
    if (enemy6_call(cpu, enemylib_step_direction, 0x3733)) return;
    enemy6_far_return_jump(cpu, 0x3733);
}

// enemy6_3736: from frame 5 type 17 on map contact (+7 = 1, else +6 = 1);
// a step along the direction.
void enemy6_3736(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3739)) return;
    // CMP WORD [SI+32],5; JB 374Eh
    cpu->cycles += 2;
    enemy6_cmp_frame(cpu, 5);
    bool turn = false;
    if (rt_jae(cpu)) {
        // CMP BYTE [SI+7],1; JZ 374Bh
        cpu->cycles += 2;
        enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
        turn = rt_je(cpu) != 0;
        if (!turn) {
            // CMP BYTE [SI+6],1; JNZ 374Eh
            cpu->cycles += 2;
            enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
            turn = rt_je(cpu) != 0;
        }
    }
    if (turn && enemy6_call(cpu, enemylib_become_type17, 0x374E)) return;
    if (enemy6_call(cpu, enemylib_step_direction, 0x3751)) return;
    enemy6_far_return_jump(cpu, 0x3751);
}
