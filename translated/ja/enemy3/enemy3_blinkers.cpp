// The third stage's routines that blink by their strength on every frame
// and act on fixed frames of their mode: a delayed dash, a fan shooter, a
// twin shooter and a landing drop (whose second entry 3A58h skips the
// register save).
#include "translated/ja/enemy3/enemy3.h"

// enemy3_3927: direction 0 and vertical speed 100 on every frame, a step
// from frame 20; at 29 mode 1/1, flags +9 and +8, speeds 10 and 30 (and no
// step on that frame, the counter being cleared).
void enemy3_3927(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x392A)) return;
    if (enemy3_call(cpu, enemylib_blink_by_strength, 0x392D)) return;
    // MOV BYTE [SI+10],0; MOV BYTE [SI+20],100; CMP WORD [SI+32],29; JB 3952h
    cpu->cycles += 4;
    enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 0);
    enemy3_set_obj8(cpu, ENEMY_OBJ_SPEED_Y, 100);
    enemy3_cmp_frame(cpu, 29);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy3_set_mode(cpu, 0x0101, 0x3942)) return;
        // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1; MOV BYTE [SI+19],10; MOV BYTE [SI+20],30
        cpu->cycles += 4;
        enemy3_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
        enemy3_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        enemy3_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 10);
        enemy3_set_obj8(cpu, ENEMY_OBJ_SPEED_Y, 30);
    }
    // CMP WORD [SI+32],20; JB 395Bh
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // CALL 0652h
        if (enemy3_call(cpu, enemylib_step_direction, 0x395B)) return;
    }
    enemy3_far_return_jump(cpu, 0x395B);
}

// enemy3_39f6: on frame 17 seven type-48 objects 32 above it in directions
// 96 to 160 (a failed spawn is skipped) and service 12 (effect 20); from
// frame 25 mode 1/1.
void enemy3_39f6(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x39F9)) return;
    if (enemy3_call(cpu, enemylib_blink_by_strength, 0x39FC)) return;
    // CMP WORD [SI+32],17; JNZ 3A45h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 17);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,30h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,32; MOV BL,FFh
        cpu->cycles += 6;
        cpu->ax = 0xFF30;
        cpu->cx = enemy3_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y), 32);
        rt_set_lo(&cpu->bx, 0xFF);
        // Per object MOV BH,direction; CALL 03D0h
        static const uint8_t fan[7] = {0x60, 0x6B, 0x76, 0x80, 0x8A, 0x95, 0xA0};
        for (int k = 0; k < 7; k++) {
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, fan[k]);
            if (enemy3_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(0x3A16 + 5 * k))) return;
        }
        if (enemy3_effect(cpu, 0x14, 0x3A41)) return;
        // JMP 3A52h
        cpu->cycles += 1;
    } else {
        // CMP WORD [SI+32],25; JB 3A52h
        cpu->cycles += 2;
        enemy3_cmp_frame(cpu, 25);
        if (!rt_jb(cpu)) {
            // MOV AH,1; MOV AL,1; CALL 074Ah
            if (enemy3_set_mode(cpu, 0x0101, 0x3A52)) return;
        }
    }
    enemy3_far_return_jump(cpu, 0x3A52);
}

// enemy3_3aaa: on frame 14 two type-49 objects 24 above it, at x + 6 going
// right and x - 6 going left, and service 12 (effect 33); from frame 33
// mode 1/1.
void enemy3_3aaa(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3AAD)) return;
    if (enemy3_call(cpu, enemylib_blink_by_strength, 0x3AB0)) return;
    // CMP WORD [SI+32],14; JNZ 3AE9h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 14);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,31h; MOV DX,[SI+46]; SUB DX,24; MOV BH,40h; MOV BL,FFh;
        // MOV CX,[SI+42]; ADD CX,6; CALL 03D0h (ADD overwrites SUB's flags)
        cpu->cycles += 8;
        cpu->ax = 0xFF31;
        cpu->dx = (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_Y) - 24);
        cpu->bx = 0x40FF;
        cpu->cx = enemy3_add16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), 6);
        if (enemy3_call(cpu, enemylib_spawn_object_reserve, 0x3ACD)) return;
        // MOV CX,[SI+42]; SUB CX,6; MOV BH,C0h; CALL 03D0h
        cpu->cycles += 3;
        cpu->cx = enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), 6);
        rt_set_hi(&cpu->bx, 0xC0);
        if (enemy3_call(cpu, enemylib_spawn_object_reserve, 0x3AD8)) return;
        if (enemy3_effect(cpu, 0x21, 0x3AE5)) return;
        // JMP 3AF6h
        cpu->cycles += 1;
    } else {
        // CMP WORD [SI+32],33; JB 3AF6h
        cpu->cycles += 2;
        enemy3_cmp_frame(cpu, 33);
        if (!rt_jb(cpu)) {
            // MOV AH,1; MOV AL,1; CALL 074Ah
            if (enemy3_set_mode(cpu, 0x0101, 0x3AF6)) return;
        }
    }
    enemy3_far_return_jump(cpu, 0x3AF6);
}

// enemy3_3a58, the drop's body (also entered with the host registers of
// the last save): it blinks; from frame 5 it falls, and its first landing
// in this mode (+64 not yet 1) calls service 33 and service 12 (effect 37);
// from frame 25 mode 0/0, falling off and the landing mark cleared.
void enemy3_3a58(CpuState* cpu) {
    // CALL 08A0h
    if (enemy3_call(cpu, enemylib_blink_by_strength, 0x3A5B)) return;
    // CMP WORD [SI+32],5; JB 3A92h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 5);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+4],1; CALL 0070h; CALL 0051h
        cpu->cycles += 1;
        enemy3_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        if (enemy3_call(cpu, enemylib_fall_stop, 0x3A68)) return;
        if (enemy3_call(cpu, enemylib_fall_step, 0x3A6B)) return;
        // CMP BYTE [SI+7],1; JNZ 3A92h
        cpu->cycles += 2;
        enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
        if (rt_je(cpu)) {
            // CMP BYTE [SI+64],1; JZ 3A92h
            cpu->cycles += 2;
            enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY3_OBJ_TURN), 1);
            if (!rt_je(cpu)) {
                // MOV DL,9; MOV AX,33; CALL 0016h
                cpu->cycles += 2;
                rt_set_lo(&cpu->dx, 9);
                cpu->ax = 33;
                if (enemy3_call(cpu, enemylib_call_host, 0x3A7F)) return;
                if (enemy3_effect(cpu, 0x25, 0x3A8C)) return;
                // MOV BYTE [SI+64],1
                cpu->cycles += 1;
                enemy3_set_obj8(cpu, ENEMY3_OBJ_TURN, 1);
            }
        }
    }
    // CMP WORD [SI+32],25; JB 3AA7h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 25);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy3_set_mode(cpu, 0x0000, 0x3A9F)) return;
        // MOV BYTE [SI+4],0; MOV BYTE [SI+64],0
        cpu->cycles += 2;
        enemy3_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
        enemy3_set_obj8(cpu, ENEMY3_OBJ_TURN, 0);
    }
    enemy3_far_return_jump(cpu, 0x3AA7);
}

// enemy3_3a55: the registers saved, then the body.
void enemy3_3a55(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3A58)) return;
    enemy3_3a58(cpu);
}
