// The sixth stage's shot spawners: an aimed single shot at animation step
// 2, a six-way burst at step 24, and the pair shooters that fire two shots
// from frame 5 and go to mode 0 (one body, each entry with its own two
// directions). Far-called once per object and frame; each ends with the
// JMP to the lone RETF at 1090h. A spawn that finds no record is not tested:
// the next one is still tried.
#include "translated/ja/enemy6/enemy6.h"

// enemy6_3696: at step 2 a type-75 shot at x +/- 3 by the facing, y - 30,
// flying in the object's direction; effect 1Fh whether or not it was made.
void enemy6_3696(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3699)) return;
    // CMP BYTE [SI+12],2; JNZ 36C9h
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,4Bh; MOV CX,[SI+42]; MOV DX,3; CALL 17EDh
        cpu->cycles += 4;
        cpu->ax = 0xFF4B;
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = 3;
        if (enemy6_call(cpu, enemylib_offset_x_by_facing, 0x36AC)) return;
        // MOV DX,[SI+46]; SUB DX,30; MOV BL,FFh; MOV BH,[SI+10]; CALL 03D0h
        cpu->cycles += 4;
        cpu->dx = enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), 30);
        rt_set_lo(&cpu->bx, 0xFF);
        rt_set_hi(&cpu->bx, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x36BA)) return;
        if (enemylib_effect(cpu, 0x1F, 0x36C7)) return;
    }
    enemy6_far_return_jump(cpu, 0x36C9);
}

// enemy6_36f0: at step 24 strength 0 and six type-74 shots at (x, y - 8).
void enemy6_36f0(CpuState* cpu) {
    static const uint8_t directions[6] = {0x58, 0xA8, 0x28, 0xD8, 0x80, 0x00};
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x36F3)) return;
    // CMP BYTE [SI+12],24; JNZ 372Ah
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 24);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+3],0; MOV AH,FFh; MOV AL,4Ah; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,8; MOV BL,FFh
        cpu->cycles += 7;
        enemy6_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0);
        cpu->ax = 0xFF4A;
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), 8);
        rt_set_lo(&cpu->bx, 0xFF);
        for (int k = 0; k < 6; k++) {
            // MOV BH,d; CALL 03D0h
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, directions[k]);
            if (enemy6_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(0x3711 + 5 * k))) return;
        }
    }
    enemy6_far_return_jump(cpu, 0x372A);
}

namespace {

// The pair shooter at `base`: from frame 5 two type-68 shots at (x, y) in
// directions `first` and `second`, then mode 0/0 (the counter cleared).
void pair_shooter(CpuState* cpu, uint16_t base, uint8_t first, uint8_t second) {
    if (enemy6_call(cpu, enemylib_save_host_regs, (uint16_t)(base + 3))) return;
    // CMP WORD [SI+32],5; JB end
    cpu->cycles += 2;
    enemy6_cmp_frame(cpu, 5);
    if (rt_jae(cpu)) {
        // MOV AH,FFh; MOV AL,44h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,first; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 6;
        cpu->ax = 0xFF44;
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy6_obj16(cpu, ENEMY_OBJ_Y);
        cpu->bx = (uint16_t)(first << 8 | 0xFF);
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(base + 26))) return;
        // MOV BH,second; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, second);
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(base + 31))) return;
        if (enemy6_set_mode(cpu, 0x0000, (uint16_t)(base + 38))) return;
    }
    enemy6_far_return_jump(cpu, (uint16_t)(base + 38));
}

}  // namespace

// enemy6_3808: the pair at directions 32 and 96.
void enemy6_3808(CpuState* cpu) { pair_shooter(cpu, 0x3808, 0x20, 0x60); }
// enemy6_3872: the pair at directions 160 and 224.
void enemy6_3872(CpuState* cpu) { pair_shooter(cpu, 0x3872, 0xA0, 0xE0); }
// enemy6_38db: the pair at directions 96 and 160.
void enemy6_38db(CpuState* cpu) { pair_shooter(cpu, 0x38DB, 0x60, 0xA0); }
