// The seventh stage's shooters: a 30-frame burst of seven shots ahead and
// a thrower that tosses two objects up at a point of its animation. Both
// create their objects so that seven records stay free for other spawns;
// far-called once per object and frame, each ends with the JMP to the lone
// RETF at 09B8h.
#include "translated/ja/enemy7/enemy7.h"

// enemy7_347d: on frames 9-27 divisible by 3 a type-43h shot at x + 4 or
// x - 4 by the facing (x at 128) in the shooter's direction, effect 25h
// whether or not it was made; mode 0 from frame 30.
void enemy7_347d(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x347D)) return;
    // MOV AX,[SI+32]; CMP AX,30; JNB mode
    cpu->cycles += 3;
    cpu->ax = enemy7_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy7_sub16(cpu, cpu->ax, 30);
    if (rt_jb(cpu)) {
        // CMP AX,6; JBE mode
        cpu->cycles += 2;
        enemy7_sub16(cpu, cpu->ax, 6);
        if (!rt_jbe(cpu)) {
            // MOV CL,3; DIV CL; OR AH,AH; JNZ mode
            cpu->cycles += 4;
            rt_set_lo(&cpu->cx, 3);
            rt_div8(cpu, 3);
            enemy7_logic8(cpu, rt_hi(cpu->ax));
            if (rt_je(cpu)) {
                // MOV AL,43h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,4; CALL 17EDh
                cpu->cycles += 4;
                cpu->ax = 0xFF43;
                cpu->cx = enemy7_obj16(cpu, ENEMY_OBJ_X);
                cpu->dx = 4;
                if (enemy7_call(cpu, enemylib_offset_x_by_facing, 0x34A8)) return;
                // MOV DX,[SI+46]; MOV BL,FFh; MOV BH,[SI+10]; CALL 03D0h
                cpu->cycles += 3;
                cpu->dx = enemy7_obj16(cpu, ENEMY_OBJ_Y);
                cpu->bx = (uint16_t)(enemy7_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
                if (enemy7_call(cpu, enemylib_spawn_object_reserve, 0x34B3)) return;
                if (enemylib_effect(cpu, 0x25, 0x34C0)) return;
            }
        }
    }
    // CMP WORD [SI+32],30; JB end
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 30);
    if (!rt_jb(cpu)) {
        // XOR AX,AX; CALL 074Ah
        cpu->cycles += 1;
        cpu->ax = enemy7_logic16(cpu, 0);
        if (enemy7_call(cpu, enemylib_set_mode, 0x34CD)) return;
    }
    enemy7_far_return_jump_to(cpu, 0x34CD, enemylib_09b8);
}

// enemy7_3600: at pattern 5 with +13 = 2 two type-4Bh objects at
// (x, y - 20), directions 20h and E0h, each with fall speed F6h, then
// effect 19h; +8 and +9 are 1 while the pattern is 4-6, else 0; mode 0
// from frame 25.
void enemy7_3600(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x3603)) return;
    // CMP BYTE [SI+12],5; JNZ flags; CMP BYTE [SI+13],2; JNZ flags
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 5);
    int pair = rt_je(cpu);
    if (pair) {
        cpu->cycles += 2;
        enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_COUNT), 2);
        pair = rt_je(cpu);
    }
    if (pair) {
        // MOV AL,4Bh; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,20;
        // MOV BH,20h; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 7;
        cpu->ax = 0xFF4B;
        cpu->cx = enemy7_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy7_sub16(cpu, enemy7_obj16(cpu, ENEMY_OBJ_Y), 20);
        cpu->bx = 0x20FF;
        if (enemy7_call(cpu, enemylib_spawn_object_reserve, 0x3623)) return;
        // MOV BH,F6h; CALL 17FFh
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0xF6);
        if (enemy7_call(cpu, enemylib_child_set_vspeed, 0x3628)) return;
        // MOV BH,E0h; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0xE0);
        if (enemy7_call(cpu, enemylib_spawn_object_reserve, 0x362D)) return;
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0xF6);
        if (enemy7_call(cpu, enemylib_child_set_vspeed, 0x3632)) return;
        if (enemylib_effect(cpu, 0x19, 0x363F)) return;
    }
    // MOV BYTE [SI+8],0; MOV BYTE [SI+9],0; CMP BYTE [SI+12],3; JBE mode
    cpu->cycles += 4;
    enemy7_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemy7_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 3);
    if (!rt_jbe(cpu)) {
        // CMP BYTE [SI+12],7; JNB mode
        cpu->cycles += 2;
        enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 7);
        if (rt_jb(cpu)) {
            // MOV BYTE [SI+8],1; MOV BYTE [SI+9],1
            cpu->cycles += 2;
            enemy7_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
            enemy7_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
        }
    }
    // CMP WORD [SI+32],25; JB end
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 25);
    if (!rt_jb(cpu)) {
        if (enemy7_set_mode(cpu, 0x0000, 0x366A)) return;
    }
    enemy7_far_return_jump_to(cpu, 0x366A, enemylib_09b8);
}
