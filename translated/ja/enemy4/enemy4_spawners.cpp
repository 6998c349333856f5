// The fourth stage's spawning behaviours: the six-way shot, the lob pair
// and the end with the burst of nine pieces (the burst itself is one of the
// raiders the overlay shares with the ninth stage's). New objects come from the library's reserving spawn (which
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
