// The fourth stage's spawning behaviours: the six-way shot, the lob pair,
// the shot on a pattern, the spreading pairs and the death burst with its
// nine pieces. New objects come from the library's reserving spawn (which
// keeps AX, BX, CX and DX, so a run of spawns changes only BH between them),
// all with flags FFh and no carried kind; their results are never tested.
#include "translated/ja/enemy4/enemy4.h"

// MOV BH,dir; CALL fn (returning to `ret`): one more of a run of spawns or
// speeds. Nonzero: return at once.
static int enemy4_again(CpuState* cpu, uint8_t bh, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, bh);
    return enemy4_call(cpu, fn, ret);
}

// MOV AH,FFh; MOV AL,type; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,up: the
// spawn's type and flags and the spawner's place `up` above it (the SUB's
// flags stay for the call that follows).
static void enemy4_spawn_at(CpuState* cpu, uint8_t type, uint16_t up) {
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(0xFF00 | type);
    cpu->cx = enemy4_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy4_sub16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y), up);
}

// enemy4_35eb: on every frame whose pattern is 24: strength 0 and six shots
// of type 40h from 8 above, directions 88, 168, 40, 216, 128 and 0.
void enemy4_35eb(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+12],18h; JNZ 3625h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x35EE)) return;
    cpu->cycles += 2;
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 0x18);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+3],0; the type 40h 8 above; MOV BH,58h; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 3;
        enemy4_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0);
        enemy4_spawn_at(cpu, 0x40, 8);
        cpu->bx = 0x58FF;
        if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x360C)) return;
        static const uint8_t dirs[] = {0xA8, 0x28, 0xD8, 0x80, 0x00};
        for (int k = 0; k < 5; k++)
            if (enemy4_again(cpu, dirs[k], enemylib_spawn_object_reserve, (uint16_t)(0x3611 + 5 * k))) return;
    }
    enemy4_far_return_jump_to(cpu, 0x3625, enemylib_09b8);
}

// enemy4_3650: on every frame whose pattern is 5 with +13 = 2: two of type
// 42h from 20 above at directions 32 and 224, thrown up at -10; flags +8 and
// +9 cleared, then set while the pattern is 4-6; mode 0/0 from frame 25.
void enemy4_3650(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+12],5; JNZ 3682h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3653)) return;
    cpu->cycles += 2;
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 5);
    if (rt_je(cpu)) {
        // CMP BYTE [SI+13],2; JNZ 3682h
        cpu->cycles += 2;
        enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_COUNT), 2);
        if (rt_je(cpu)) {
            // the type 42h 20 above; MOV BH,20h; MOV BL,FFh; CALL 03D0h
            enemy4_spawn_at(cpu, 0x42, 20);
            cpu->cycles += 2;
            cpu->bx = 0x20FF;
            if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3673)) return;
            // MOV BH,F6h; CALL 17FFh; MOV BH,E0h; CALL 03D0h; MOV BH,F6h; CALL 17FFh
            if (enemy4_again(cpu, 0xF6, enemylib_child_set_vspeed, 0x3678)) return;
            if (enemy4_again(cpu, 0xE0, enemylib_spawn_object_reserve, 0x367D)) return;
            if (enemy4_again(cpu, 0xF6, enemylib_child_set_vspeed, 0x3682)) return;
        }
    }
    // MOV BYTE [SI+8],0; MOV BYTE [SI+9],0; CMP BYTE [SI+12],3; JBE 369Eh
    cpu->cycles += 4;
    enemy4_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemy4_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 3);
    if (!rt_jbe(cpu)) {
        // CMP BYTE [SI+12],6; JA 369Eh
        cpu->cycles += 2;
        enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 6);
        if (!rt_ja(cpu)) {
            // MOV BYTE [SI+8],1; MOV BYTE [SI+9],1
            cpu->cycles += 2;
            enemy4_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
            enemy4_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
        }
    }
    // CMP WORD [SI+32],25; JB 36ABh
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 25);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy4_set_mode(cpu, 0x0000, 0x36AB)) return;
    }
    enemy4_far_return_jump_to(cpu, 0x36AB, enemylib_09b8);
}

// enemy4_3734: the end behaviour: drops what it carries, bursts into nine
// pieces, becomes type 18-20 in place, effect 1Bh; its own RETF.
void enemy4_3734(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h; CALL 3750h; CALL 0814h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3737)) return;
    if (enemy4_call(cpu, enemylib_drop_carried, 0x373A)) return;
    if (enemy4_call(cpu, enemy4_3750, 0x373D)) return;
    if (enemy4_call(cpu, enemylib_become_type18_20, 0x3740)) return;
    // effect 1Bh; RETF
    if (enemylib_effect(cpu, 0x1B, 0x374D)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy4_3750 (near, BP kept): nine pieces of type 45h at the object: four
// at a random direction 224-255 or 0-31 (DL - 32 of a draw below 64) and a
// random vertical speed -12 to -5 (DL - 12 of a draw below 8), then five at
// (64, -7), (192, -7), (32, -8), (224, -8), (0, -9); the object stopped;
// effect 17h.
void enemy4_3750(CpuState* cpu) {
    // PUSH BP; MOV AH,FFh; MOV AL,45h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemy4_push16(cpu, cpu->bp);
    cpu->ax = 0xFF45;
    cpu->cx = enemy4_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy4_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    for (;;) {
        // PUSH BP; PUSH DX; PUSH AX; MOV DH,40h; MOV AX,23; CALL 0016h
        cpu->cycles += 5;
        enemy4_push16(cpu, cpu->bp);
        enemy4_push16(cpu, cpu->dx);
        enemy4_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 0x40);
        cpu->ax = 23;
        if (enemy4_call(cpu, enemylib_call_host, 0x3769)) return;
        // MOV BH,DL; SUB BH,20h; POP AX; POP DX; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 5;
        rt_set_hi(&cpu->bx, enemy4_sub8(cpu, rt_lo(cpu->dx), 0x20));
        cpu->ax = enemy4_pop16(cpu);
        cpu->dx = enemy4_pop16(cpu);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3775)) return;
        // PUSH DX; PUSH AX; MOV DH,8; MOV AX,23; CALL 0016h
        cpu->cycles += 4;
        enemy4_push16(cpu, cpu->dx);
        enemy4_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 8);
        cpu->ax = 23;
        if (enemy4_call(cpu, enemylib_call_host, 0x377F)) return;
        // MOV BH,DL; SUB BH,0Ch; POP AX; POP DX; CALL 17FFh
        cpu->cycles += 4;
        rt_set_hi(&cpu->bx, enemy4_sub8(cpu, rt_lo(cpu->dx), 0x0C));
        cpu->ax = enemy4_pop16(cpu);
        cpu->dx = enemy4_pop16(cpu);
        if (enemy4_call(cpu, enemylib_child_set_vspeed, 0x3789)) return;
        // POP BP; DEC BP; JNZ 375Eh
        cpu->cycles += 3;
        cpu->bp = enemy4_pop16(cpu);
        cpu->bp = enemy4_dec16(cpu, cpu->bp);
        enemy4_poll(cpu, 0x378B);
        if (rt_je(cpu)) break;
    }
    // MOV BH,40h; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3794)) return;
    // The pairs (spawn direction, speed).
    static const uint8_t rest[] = {0xF9, 0xC0, 0xF9, 0x20, 0xF8, 0xE0, 0xF8, 0x00, 0xF7};
    for (int k = 0; k < 9; k++) {
        TranslatedFn fn = (k & 1) ? enemylib_spawn_object_reserve : enemylib_child_set_vspeed;
        if (enemy4_again(cpu, rest[k], fn, (uint16_t)(0x3799 + 5 * k))) return;
    }
    // CALL 08E7h
    if (enemy4_call(cpu, enemylib_stop_object, 0x37C4)) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemy4_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, 0x37D2)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// From 3800h: one shot of type 47h (flags AH as found) from 9 above in the
// spawner's direction; effect 19h while the spawner is in view (its byte
// +0, whatever the spawn gave); the end.
static void enemy4_at_3800(CpuState* cpu) {
    // MOV AL,47h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,9; MOV BH,[SI+10];
    // MOV BL,FFh; CALL 03D0h
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, 0x47);
    cpu->cx = enemy4_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy4_sub16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y), 9);
    rt_set_hi(&cpu->bx, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_set_lo(&cpu->bx, 0xFF);
    if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3813)) return;
    // CMP BYTE [SI],1; JNZ 3827h
    cpu->cycles += 2;
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (rt_je(cpu)) {
        // effect 19h
        if (enemylib_effect(cpu, 0x19, 0x3825)) return;
    }
    enemy4_far_return_jump_to(cpu, 0x3827, enemylib_09b8);
}

// enemy4_37f5: the shot on every frame whose pattern is 2, with flags FFh.
void enemy4_37f5(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+12],2; JNZ 3827h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x37F8)) return;
    cpu->cycles += 2;
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (!rt_je(cpu)) {
        enemy4_far_return_jump_to(cpu, 0x3827, enemylib_09b8);
        return;
    }
    // MOV AH,FFh
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0xFF);
    enemy4_at_3800(cpu);
}

// enemy4_3800: the shot with the caller's AH as its flags (far-called
// without the register save).
void enemy4_3800(CpuState* cpu) { enemy4_at_3800(cpu); }

// enemy4_3d18: on frames 1-4 the box grows (+38 by 1, +40 by 3), after them
// flag +9 is cleared; on every fourth frame two of type 33h at 6 below, half
// the counter to each side, direction 0, and effect 2Ch. The counter is
// never reset here.
void enemy4_3d18(CpuState* cpu) {
    // CALL 0032h; MOV AX,[SI+32]; CMP AX,5; JB 3D29h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3D1B)) return;
    cpu->cycles += 3;
    cpu->ax = enemy4_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy4_sub16(cpu, cpu->ax, 5);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+9],0; JMP 3D30h
        cpu->cycles += 2;
        enemy4_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    } else {
        // INC WORD [SI+38]; ADD WORD [SI+40],3 (AND overwrites their flags)
        cpu->cycles += 2;
        enemy4_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_HALF_WIDTH) + 1));
        enemy4_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT) + 3));
    }
    // MOV DX,AX; AND DX,3; JNZ 3D6Ch
    cpu->cycles += 3;
    cpu->dx = enemy4_logic16(cpu, (uint16_t)(cpu->ax & 3));
    if (rt_je(cpu)) {
        // SHR AX,1; PUSH AX; MOV CX,[SI+42]; ADD CX,AX; MOV AH,FFh; MOV AL,33h;
        // MOV DX,[SI+46]; ADD DX,6; MOV BH,0; MOV BL,FFh; CALL 03D0h (the
        // last ADD's flags stay for the call)
        cpu->cycles += 10;
        cpu->ax = (uint16_t)(cpu->ax >> 1);
        enemy4_push16(cpu, cpu->ax);
        cpu->cx = (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_X) + cpu->ax);
        cpu->ax = 0xFF33;
        cpu->dx = enemy4_add16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y), 6);
        cpu->bx = 0x00FF;
        if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3D50)) return;
        // POP AX; MOV CX,[SI+42]; SUB CX,AX; MOV AH,FFh; MOV AL,33h; CALL 03D0h
        cpu->cycles += 5;
        cpu->ax = enemy4_pop16(cpu);
        cpu->cx = enemy4_sub16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_X), cpu->ax);
        cpu->ax = 0xFF33;
        if (enemy4_call(cpu, enemylib_spawn_object_reserve, 0x3D5D)) return;
        // effect 2Ch
        if (enemylib_effect(cpu, 0x2C, 0x3D6A)) return;
    }
    enemy4_far_return_jump_to(cpu, 0x3D6C, enemylib_09b8);
}
