// The fifth stage's objects under gravity: a walker that lands, falls and
// moves along its direction, one that settles in place and loses its
// strength, and a bouncer that reverses when blocked. Each object routine
// is far-called by the main program once per object and frame with DS:SI =
// the record; the bounce is near-called, its second half (the thud) also
// on its own.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_3fad: lands, falls and steps along its direction; from frame 3
// flag +8.
void enemy5_3fad(CpuState* cpu) {
    if (enemy5_save_and_fall(cpu, 0x3FAD)) return;
    // CALL 0652h
    if (enemy5_call(cpu, enemylib_step_direction, 0x3FB9)) return;
    // CMP WORD [SI+32],3; JB 3FC3h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 3);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+8],1
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    }
    enemy5_far_return_jump(cpu, 0x3FC3);
}

// enemy5_3fc6: lands and falls in place; from frame 22 strength 0.
void enemy5_3fc6(CpuState* cpu) {
    if (enemy5_save_and_fall(cpu, 0x3FC6)) return;
    // CMP WORD [SI+32],22; JB 3FD9h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 22);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+3],0
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0);
    }
    enemy5_far_return_jump(cpu, 0x3FD9);
}

// enemy5_3fdc: the bounce, the gravity step; blocked sideways, the
// direction reverses (on every such frame); at y 1328 or more strength 0;
// a step along its direction.
void enemy5_3fdc(CpuState* cpu) {
    // CALL 0032h; CALL 4000h; CALL 0051h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3FDF)) return;
    if (enemy5_call(cpu, enemy5_4000, 0x3FE2)) return;
    if (enemy5_call(cpu, enemylib_fall_step, 0x3FE5)) return;
    // CMP BYTE [SI+6],1; JNZ 3FEFh
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // SUB BYTE [SI+10],80h
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    }
    // CMP WORD [SI+46],0530h; JB 3FFAh
    cpu->cycles += 2;
    enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 0x0530);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+3],0
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0);
    }
    // CALL 0652h
    if (enemy5_call(cpu, enemylib_step_direction, 0x3FFD)) return;
    enemy5_far_return_jump(cpu, 0x3FFD);
}

// From 4025h: landed flag off, x speed 6, service 33 with DL = 6 and
// effect 12h, BX and DX kept around the second; RET.
static void enemy5_thud_rest(CpuState* cpu) {
    // MOV BYTE [SI+7],0; MOV BYTE [SI+19],6; MOV DL,6; MOV AX,33; CALL 0016h
    cpu->cycles += 4;
    enemy5_set_obj8(cpu, ENEMY_OBJ_ON_GROUND, 0);
    enemy5_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 6);
    rt_set_lo(&cpu->dx, 6);
    cpu->ax = 33;
    if (enemy5_call(cpu, enemylib_call_host, 0x4035)) return;
    // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,12h; CALL 0016h
    cpu->cycles += 5;
    enemy5_push16(cpu, cpu->bx);
    enemy5_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    cpu->bx = 0x0012;
    if (enemy5_call(cpu, enemylib_call_host, 0x4042)) return;
    // POP DX; POP BX; RET
    cpu->cycles += 3;
    cpu->dx = enemy5_pop16(cpu);
    cpu->bx = enemy5_pop16(cpu);
    rt_ret(cpu, 0);
}

// enemy5_4000: near; landed with gravity on: a fall speed below 5 (as an
// unsigned byte) stops; any other v turns into -(v - 1) / 2 (halved towards
// minus infinity) and the thud follows.
void enemy5_4000(CpuState* cpu) {
    // CMP BYTE [SI+4],1; JNZ 4044h; CMP BYTE [SI+7],1; JNZ 4044h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_GRAVITY), 1);
    int landed = rt_je(cpu);
    if (landed) {
        cpu->cycles += 2;
        enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
        landed = rt_je(cpu);
    }
    if (!landed) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [SI+21],5; JNB 4017h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 5);
    if (rt_jb(cpu)) {
        // MOV BYTE [SI+21],0; RET
        cpu->cycles += 2;
        enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        rt_ret(cpu, 0);
        return;
    }
    // SUB BYTE [SI+21],1; MOV AL,0; SUB AL,[SI+21]; SAR AL,1; MOV [SI+21],AL
    cpu->cycles += 5;
    enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 1));
    rt_set_lo(&cpu->ax, enemy5_sub8(cpu, 0, enemy5_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
    rt_set_lo(&cpu->ax, (uint8_t)rt_sar8(cpu, rt_lo(cpu->ax), 1));
    enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, rt_lo(cpu->ax));
    enemy5_thud_rest(cpu);
}

// enemy5_4025: near-called on its own: the thud.
void enemy5_4025(CpuState* cpu) { enemy5_thud_rest(cpu); }
