// The second stage's movers off the ground: a flier on a 32-frame wave, a
// faller that draws its pattern on its first frame, and a chaser that turns
// towards the player every eighth frame. Each is far-called by the main
// program once per object and frame with DS:SI = the record and ends with
// the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy2/enemy2.h"

// enemy2_38be: the counter masked to the phase 0-31; the vertical speed +21
// grows by one in phases 0-7 and 24-31 unless it is 6 and shrinks by one in
// 8-23 unless it is -6 (a speed beyond either bound keeps moving away); the
// displacement +36 is set to it; the flier steps sideways.
void enemy2_38be(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x38C1)) return;
    // AND WORD [SI+32],1Fh; MOV AX,[SI+32]; CMP AX,8; JB 38DDh (CMP
    // overwrites AND's flags)
    cpu->cycles += 4;
    enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F));
    cpu->ax = enemy2_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy2_sub16(cpu, cpu->ax, 8);
    bool up = rt_jb(cpu) != 0;
    if (!up) {
        // CMP AX,24; JNB 38DDh
        cpu->cycles += 2;
        enemy2_sub16(cpu, cpu->ax, 24);
        up = rt_jae(cpu) != 0;
    }
    if (!up) {
        // CMP BYTE [SI+21],FAh; JZ 38E6h
        cpu->cycles += 2;
        enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0xFA);
        if (!rt_je(cpu)) {
            // DEC BYTE [SI+21]; JMP 38E6h
            cpu->cycles += 2;
            enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy2_dec8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    } else {
        // CMP BYTE [SI+21],6; JZ 38E6h
        cpu->cycles += 2;
        enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 6);
        if (!rt_je(cpu)) {
            // INC BYTE [SI+21]
            cpu->cycles += 1;
            enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy2_inc8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    }
    // MOV AL,[SI+21]; CBW; MOV [SI+36],AX; CALL 058Ah
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(int16_t)(int8_t)enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED);
    enemy2_set_obj16(cpu, ENEMY_OBJ_DY, cpu->ax);
    if (enemy2_call(cpu, enemylib_step_x, 0x38F0)) return;
    enemy2_far_return_jump(cpu, 0x38F0);
}

// enemy2_3a75: on the frame whose counter is 1 the pattern +12 = a draw
// below 4 (service 23); it falls and moves along its direction.
void enemy2_3a75(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3A75)) return;
    // CMP WORD [SI+32],1; JNZ 3A8Fh
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV DH,4; MOV AX,23; CALL 0016h
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 4);
        cpu->ax = 23;
        if (enemy2_call(cpu, enemylib_call_host, 0x3A8C)) return;
        // MOV [SI+12],DL
        cpu->cycles += 1;
        enemy2_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->dx));
    }
    // CALL 0652h
    if (enemy2_call(cpu, enemylib_step_direction, 0x3A92)) return;
    enemy2_far_return_jump(cpu, 0x3A92);
}

// enemy2_3b4b: when the counter AND 7 is 0 it turns by 6 towards the
// player and steps; on the other frames it steps along its direction.
void enemy2_3b4b(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3B4E)) return;
    // MOV AX,[SI+32]; AND AX,7; JNZ 3B5Dh
    cpu->cycles += 3;
    cpu->ax = enemy2_logic16(cpu, (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    if (rt_je(cpu)) {
        // MOV DL,6; CALL 0607h
        cpu->cycles += 1;
        rt_set_lo(&cpu->dx, 6);
        if (enemy2_call(cpu, enemylib_chase_player, 0x3B5B)) return;
        // JMP 3B60h
        cpu->cycles += 1;
    } else {
        // CALL 0652h
        if (enemy2_call(cpu, enemylib_step_direction, 0x3B60)) return;
    }
    enemy2_far_return_jump(cpu, 0x3B60);
}
