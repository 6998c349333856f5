// The fifth stage's volley spawner and its leap modes: a walker that goes
// against its facing and throws a jumping child and three forward objects,
// a mode that leaps after 12 frames (its leap also far-callable alone) and
// one that switches to mode 1 after 14. Each is far-called by the main
// program once per object and frame with DS:SI = the record.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_3e45: +27 = 3, box height 24; on frame 25 a type-45h child 16
// above (mode 2/2, fall speed -8, flags +9, +8, +4, +5, +24); on frames 10,
// 20 and 30 a type-51h object 5 ahead and effect 1Fh, spawned or not;
// blocked sideways, mode 2/2; the frame's x displacement negated.
void enemy5_3e45(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3E48)) return;
    // MOV BYTE [SI+27],3; MOV WORD [SI+40],24; CMP WORD [SI+32],25; JNZ 3E95h
    cpu->cycles += 4;
    enemy5_set_obj8(cpu, ENEMY_OBJ_BOX_X, 3);
    enemy5_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 24);
    enemy5_cmp_frame(cpu, 25);
    if (rt_je(cpu)) {
        // MOV AL,45h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,16;
        // MOV BH,[SI+10]; MOV BL,FFh; CALL 0392h
        cpu->cycles += 7;
        cpu->ax = 0xFF45;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 16);
        cpu->bx = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
        if (enemy5_call(cpu, enemylib_spawn_object, 0x3E6C)) return;
        // CMP DI,FFFFh; JZ 3E95h
        cpu->cycles += 2;
        enemy5_sub16(cpu, cpu->di, 0xFFFF);
        if (!rt_je(cpu)) {
            // PUSH SI; MOV SI,DI; MOV AL,2; MOV AH,2; CALL 074Ah
            cpu->cycles += 2;
            enemy5_push16(cpu, cpu->si);
            cpu->si = cpu->di;
            if (enemy5_set_mode(cpu, 0x0202, 0x3E7B)) return;
            // MOV BH,F8h; CALL 17FFh
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, 0xF8);
            if (enemy5_call(cpu, enemylib_child_set_vspeed, 0x3E80)) return;
            // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1;
            // MOV BYTE [SI+5],1; MOV BYTE [SI+24],1; POP SI
            cpu->cycles += 6;
            enemy5_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
            enemy5_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
            enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
            enemy5_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
            enemy5_set_obj8(cpu, ENEMY_OBJ_BEHAVIOUR_24, 1);
            cpu->si = enemy5_pop16(cpu);
        }
    }
    // CMP WORD [SI+32],10; JZ 3EA9h; CMP WORD [SI+32],20; JZ 3EA9h;
    // CMP WORD [SI+32],30; JZ 3EA9h; JMP 3ED3h
    static const uint16_t volley_frames[3] = {10, 20, 30};
    int fire = 0;
    for (int k = 0; k < 3 && !fire; k++) {
        cpu->cycles += 2;
        enemy5_cmp_frame(cpu, volley_frames[k]);
        fire = rt_je(cpu);
    }
    if (!fire) cpu->cycles += 1;
    if (fire) {
        // MOV AL,51h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,5; CALL 17EDh
        cpu->cycles += 4;
        cpu->ax = 0xFF51;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = 5;
        if (enemy5_call(cpu, enemylib_offset_x_by_facing, 0x3EB6)) return;
        // MOV DX,[SI+46]; SUB DX,16; MOV BH,[SI+10]; MOV BL,FFh; CALL 0392h
        cpu->cycles += 4;
        cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 16);
        cpu->bx = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
        if (enemy5_call(cpu, enemylib_spawn_object, 0x3EC4)) return;
        // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,1Fh; CALL 0016h
        cpu->cycles += 5;
        enemy5_push16(cpu, cpu->bx);
        enemy5_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, 0);
        cpu->ax = 12;
        cpu->bx = 0x001F;
        if (enemy5_call(cpu, enemylib_call_host, 0x3ED1)) return;
        // POP DX; POP BX
        cpu->cycles += 2;
        cpu->dx = enemy5_pop16(cpu);
        cpu->bx = enemy5_pop16(cpu);
    }
    // CMP BYTE [SI+6],1; JNZ 3EE0h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // MOV AL,2; MOV AH,2; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0202, 0x3EE0)) return;
    }
    // CALL 058Ah
    if (enemy5_call(cpu, enemylib_step_x, 0x3EE3)) return;
    // XOR AX,AX; SUB AX,[SI+34]; MOV [SI+34],AX
    cpu->cycles += 3;
    cpu->ax = enemy5_sub16(cpu, 0, enemy5_obj16(cpu, ENEMY_OBJ_DX));
    enemy5_set_obj16(cpu, ENEMY_OBJ_DX, cpu->ax);
    enemy5_far_return_jump(cpu, 0x3EEB);
}

// From 3F00h: mode 0/0, fall speed -14, x speed 9.
static void enemy5_leap_rest(CpuState* cpu) {
    // MOV AL,0; MOV AH,0; CALL 074Ah
    if (enemy5_set_mode(cpu, 0x0000, 0x3F07)) return;
    // MOV BYTE [SI+21],F2h; MOV BYTE [SI+19],9
    cpu->cycles += 2;
    enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF2);
    enemy5_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 9);
    enemy5_far_return_jump(cpu, 0x3F0F);
}

// enemy5_3eee: from frame 12 of its mode +27 = 0, box height 30 and the
// leap.
void enemy5_3eee(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3EF1)) return;
    // CMP WORD [SI+32],12; JB 3F0Fh
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 12);
    if (rt_jb(cpu)) {
        enemy5_far_return_jump(cpu, 0x3F0F);
        return;
    }
    // MOV BYTE [SI+27],0; MOV WORD [SI+40],30
    cpu->cycles += 2;
    enemy5_set_obj8(cpu, ENEMY_OBJ_BOX_X, 0);
    enemy5_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 30);
    enemy5_leap_rest(cpu);
}

// enemy5_3f00: far-called on its own, without the register save: the leap.
void enemy5_3f00(CpuState* cpu) { enemy5_leap_rest(cpu); }

// enemy5_3f12: from frame 14 of its mode, mode 1/1.
void enemy5_3f12(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3F15)) return;
    // CMP WORD [SI+32],14; JB 3F22h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 14);
    if (!rt_jb(cpu)) {
        // MOV AL,1; MOV AH,1; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0101, 0x3F22)) return;
    }
    enemy5_far_return_jump(cpu, 0x3F22);
}
