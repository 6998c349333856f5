// The seventh stage's plain movers: a late change to type 18-20, a platform
// that drops after the player touches it, two landers, a walker that flies
// in the air, a swerving flier, a falling mover, and the end routine that
// turns an object into type 42h. Each is far-called by the main program
// once per object and frame with DS:SI = the record; each begins with the
// registers saved and ends with the JMP to the lone RETF at 09B8h, the end
// routine with a RETF of its own.
#include "translated/ja/enemy7/enemy7.h"

// enemy7_32fb: from frame 10 the record becomes type 18, 19 or 20 (effect
// 1Bh); the same call steps the new record by its cleared direction.
void enemy7_32fb(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x32FE)) return;
    // CMP WORD [SI+32],10; JB 3316h
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 10);
    if (!rt_jb(cpu)) {
        // CALL 0814h; effect 1Bh
        if (enemy7_call(cpu, enemylib_become_type18_20, 0x3307)) return;
        if (enemylib_effect(cpu, 0x1B, 0x3314)) return;
    }
    // CALL 0652h
    if (enemy7_call(cpu, enemylib_step_direction, 0x3319)) return;
    enemy7_far_return_jump_to(cpu, 0x3319, enemylib_09b8);
}

// enemy7_331c: a contact with the player while not counting starts the
// countdown of 20 frames; while counting +65 goes down by one a frame and
// gravity is switched on whenever it reaches 0 (again 256 frames later, as
// the byte wraps).
void enemy7_331c(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x331C)) return;
    // CALL 1687h
    if (enemy7_call(cpu, enemylib_hit_player, 0x3328)) return;
    // CMP AX,1; JNZ 333Bh
    cpu->cycles += 2;
    enemy7_sub16(cpu, cpu->ax, 1);
    if (rt_je(cpu)) {
        // CMP BYTE [SI+64],1; JZ 333Bh
        cpu->cycles += 2;
        enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY7_OBJ_COUNTING), 1);
        if (!rt_je(cpu)) {
            // MOV BYTE [SI+64],1; MOV BYTE [SI+65],20
            cpu->cycles += 2;
            enemy7_set_obj8(cpu, ENEMY7_OBJ_COUNTING, 1);
            enemy7_set_obj8(cpu, ENEMY7_OBJ_COUNTDOWN, 20);
        }
    }
    // CMP BYTE [SI+64],1; JNZ 334Ah
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY7_OBJ_COUNTING), 1);
    if (rt_je(cpu)) {
        // DEC BYTE [SI+65]; JNZ 334Ah
        cpu->cycles += 2;
        enemy7_set_obj8(cpu, ENEMY7_OBJ_COUNTDOWN, enemy7_dec8(cpu, enemy7_obj8(cpu, ENEMY7_OBJ_COUNTDOWN)));
        if (rt_je(cpu)) {
            // MOV BYTE [SI+4],1
            cpu->cycles += 1;
            enemy7_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        }
    }
    enemy7_far_return_jump_to(cpu, 0x334A, enemylib_09b8);
}

// The landers from `start` (3437h, 345Ah): on landing they face the player,
// stop falling and take `mode` (AH = AL = mode); they step every frame.
static void land_and_take_mode(CpuState* cpu, uint16_t start, uint16_t mode) {
    if (enemy7_save_and_fall(cpu, start)) return;
    // CMP BYTE [SI+7],1; JNZ +0Dh
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // CALL 05ECh
        if (enemy7_call(cpu, enemylib_face_player, (uint16_t)(start + 0x12))) return;
        // MOV BYTE [SI+21],0; MOV AH,m; MOV AL,m; CALL 074Ah
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        if (enemy7_set_mode(cpu, mode, (uint16_t)(start + 0x1D))) return;
    }
    // CALL 058Ah
    if (enemy7_call(cpu, enemylib_step_x, (uint16_t)(start + 0x20))) return;
    enemy7_far_return_jump_to(cpu, (uint16_t)(start + 0x20), enemylib_09b8);
}

void enemy7_3437(CpuState* cpu) { land_and_take_mode(cpu, 0x3437, 0x0000); }
void enemy7_345a(CpuState* cpu) { land_and_take_mode(cpu, 0x345A, 0x0404); }

// enemy7_34d0 (end routine): drops what it carries, becomes type 42h at its
// own place (AH = FFh), and turns the cleared direction to 128; RETF.
void enemy7_34d0(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x34D3)) return;
    if (enemy7_call(cpu, enemylib_drop_carried, 0x34D6)) return;
    // MOV AL,42h; MOV AH,FFh; CALL 0740h
    cpu->cycles += 2;
    cpu->ax = 0xFF42;
    if (enemy7_call(cpu, enemylib_change_type, 0x34DD)) return;
    // ADD BYTE [SI+10],80h; RETF
    cpu->cycles += 2;
    enemy7_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy7_add8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    rt_retf(cpu, 0);
}

// enemy7_34e2: the landing step, then enemy7_34e8's body.
void enemy7_34e2(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x34E5)) return;
    if (enemy7_call(cpu, enemylib_fall_stop, 0x34E8)) return;
    enemy7_34e8(cpu);
}

// enemy7_34e8: the gravity step; on ground a step along x, in the air a
// step by the direction. Entered directly it runs with the saved host
// registers as the last saving routine left them.
void enemy7_34e8(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_fall_step, 0x34EB)) return;
    // CMP BYTE [SI+7],1; JNZ 34F6h
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // CALL 058Ah; JMP SHORT 34F9h
        if (enemy7_call(cpu, enemylib_step_x, 0x34F4)) return;
        cpu->cycles += 1;
    } else {
        // CALL 0652h
        if (enemy7_call(cpu, enemylib_step_direction, 0x34F9)) return;
    }
    enemy7_far_return_jump_to(cpu, 0x34F9, enemylib_09b8);
}

// enemy7_34fc: a random x and the aim at the player on frame 1; on frames
// 20-31 the direction turns by 8 towards 0 (128 or more: +8, else -8),
// swinging about 0 once past it; a step by the direction every frame.
void enemy7_34fc(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x34FF)) return;
    if (enemy7_call(cpu, enemylib_random_x_first_frame, 0x3502)) return;
    if (enemy7_call(cpu, enemylib_aim_player_first_frame, 0x3505)) return;
    // CMP WORD [SI+32],20; JB 3521h
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // CMP WORD [SI+32],31; JA 3521h
        cpu->cycles += 2;
        enemy7_cmp_frame(cpu, 31);
        if (!rt_ja(cpu)) {
            // CMP BYTE [SI+10],80h; JB 351Dh
            cpu->cycles += 2;
            uint8_t d = enemy7_obj8(cpu, ENEMY_OBJ_DIRECTION);
            enemy7_sub8(cpu, d, 0x80);
            if (!rt_jb(cpu)) {
                // ADD BYTE [SI+10],8; JMP SHORT 3521h
                cpu->cycles += 2;
                enemy7_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy7_add8(cpu, d, 8));
            } else {
                // SUB BYTE [SI+10],8
                cpu->cycles += 1;
                enemy7_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy7_sub8(cpu, d, 8));
            }
        }
    }
    // CALL 0652h
    if (enemy7_call(cpu, enemylib_step_direction, 0x3524)) return;
    enemy7_far_return_jump_to(cpu, 0x3524, enemylib_09b8);
}

// enemy7_366d: the fall pair and a step by the direction.
void enemy7_366d(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x366D)) return;
    if (enemy7_call(cpu, enemylib_step_direction, 0x3679)) return;
    enemy7_far_return_jump_to(cpu, 0x3679, enemylib_09b8);
}
