// The ninth stage's ground modes: walkers that face the player, fallers
// waiting for ground, a jumper, a ledge walker and a pause that react to
// hits, a patroller with its lunge, a frame-10 switch, a landing mark and
// the routine that does nothing. Each is far-called by the main program
// once per object and frame with DS:SI = the record and ends with the JMP
// to the lone RETF at 0A6Ch.
#include "translated/ja/enemy9/enemy9.h"

// MOV AL,[SI+7]; OR AL,AL: the ground flag tested through AL (the caller
// counts both).
static void enemy9_test_ground(CpuState* cpu) {
    rt_set_lo(&cpu->ax, enemy9_obj8(cpu, ENEMY_OBJ_ON_GROUND));
    enemy9_logic8(cpu, rt_lo(cpu->ax));
}

// The two walkers at `at` (34BEh, 3503h): in the air mode 1/1 and no step;
// on ground 34BEh keeps its counter within 0-15 and faces the player when
// it wraps to 0, 3503h faces the player on pattern 1; then a step.
static void walk_facing(CpuState* cpu, uint16_t at, bool every16) {
    if (enemy9_save_and_fall(cpu, at)) return;
    // CALL 1808h
    if (enemy9_call(cpu, enemylib_face_player_first_frame, (uint16_t)(at + 0x0C))) return;
    // MOV AL,[SI+7]; OR AL,AL; JNZ the ground branch
    cpu->cycles += 3;
    enemy9_test_ground(cpu);
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah; JMP the end
        if (enemy9_set_mode(cpu, 0x0101, (uint16_t)(at + 0x1A))) return;
        cpu->cycles += 1;
    } else {
        if (every16) {
            // AND WORD [SI+32],0Fh; JNZ the step
            cpu->cycles += 2;
            uint16_t frame = enemy9_logic16(cpu, (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_FRAME) & 0x0F));
            enemy9_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
        } else {
            // CMP BYTE [SI+12],1; JNZ the step
            cpu->cycles += 2;
            enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
        }
        if (rt_je(cpu)) {
            // CALL 05ECh
            if (enemy9_call(cpu, enemylib_face_player, (uint16_t)(at + 0x25))) return;
        }
        // CALL 058Ah
        if (enemy9_call(cpu, enemylib_step_x, (uint16_t)(at + 0x28))) return;
    }
    enemy9_far_return_jump_to(cpu, (uint16_t)(at + 0x28), enemylib_far_return);
}
void enemy9_34be(CpuState* cpu) { walk_facing(cpu, 0x34BE, true); }
void enemy9_3503(CpuState* cpu) { walk_facing(cpu, 0x3503, false); }

// The faller at `at` (34E9h and 352Eh hold the same code): on ground mode
// 0/0.
static void faller(CpuState* cpu, uint16_t at) {
    if (enemy9_save_and_fall(cpu, at)) return;
    // MOV AL,[SI+7]; OR AL,AL; JZ the end
    cpu->cycles += 3;
    enemy9_test_ground(cpu);
    if (!rt_je(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0000, (uint16_t)(at + 0x17))) return;
    }
    enemy9_far_return_jump_to(cpu, (uint16_t)(at + 0x17), enemylib_far_return);
}
void enemy9_34e9(CpuState* cpu) { faller(cpu, 0x34E9); }
void enemy9_352e(CpuState* cpu) { faller(cpu, 0x352E); }

// enemy9_3624: with the player in the band of half height 36 at most 30
// away, after frame 9, on pattern 1: speed 4 and mode 1/1 (which clears the
// pattern). On pattern 1 it faces the player; it steps every frame.
void enemy9_3624(CpuState* cpu) {
    if (enemy9_save_and_fall(cpu, 0x3624)) return;
    // CALL 1808h; MOV AX,36; CALL 06CAh
    if (enemy9_call(cpu, enemylib_face_player_first_frame, 0x3630)) return;
    cpu->cycles += 1;
    cpu->ax = 36;
    if (enemy9_call(cpu, enemylib_player_in_band, 0x3636)) return;
    // CMP AX,FFFFh; JZ 3657h
    cpu->cycles += 2;
    enemy9_sub16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) goto face;
    // CMP AX,30; JA 3657h
    cpu->cycles += 2;
    enemy9_sub16(cpu, cpu->ax, 30);
    if (rt_ja(cpu)) goto face;
    // CMP WORD [SI+32],9; JBE 3657h
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 9);
    if (rt_jbe(cpu)) goto face;
    // CMP BYTE [SI+12],1; JNZ 3657h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
    if (!rt_je(cpu)) goto face;
    // MOV BYTE [SI+19],4; MOV AH,1; MOV AL,1; CALL 074Ah
    cpu->cycles += 1;
    enemy9_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 4);
    if (enemy9_set_mode(cpu, 0x0101, 0x3657)) return;
face:
    // CMP BYTE [SI+12],1; JNZ 3660h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
    if (rt_je(cpu)) {
        // CALL 05ECh
        if (enemy9_call(cpu, enemylib_face_player, 0x3660)) return;
    }
    // CALL 058Ah
    if (enemy9_call(cpu, enemylib_step_x, 0x3663)) return;
    enemy9_far_return_jump_to(cpu, 0x3663, enemylib_far_return);
}

// enemy9_3666: frames 1-5 it only steps; on frame 6 speed 12 and fall speed
// -8 (no fall that frame); from frame 7 it falls and on ground takes speed
// 10 and mode 0/0. It steps on every frame.
void enemy9_3666(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],6; JB 3692h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3669)) return;
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 6);
    if (rt_jb(cpu)) goto step;
    // JNZ 367Bh
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        // MOV BYTE [SI+19],12; MOV BYTE [SI+21],F8h; JMP 3692h
        cpu->cycles += 3;
        enemy9_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 12);
        enemy9_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF8);
        goto step;
    }
    // CALL 0070h; CALL 0051h
    if (enemy9_call(cpu, enemylib_fall_stop, 0x367E)) return;
    if (enemy9_call(cpu, enemylib_fall_step, 0x3681)) return;
    // CMP BYTE [SI+7],0; JZ 3692h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ON_GROUND), 0);
    if (!rt_je(cpu)) {
        // MOV BYTE [SI+19],10; MOV AH,0; MOV AL,0; CALL 074Ah
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 10);
        if (enemy9_set_mode(cpu, 0x0000, 0x3692)) return;
    }
step:
    // CALL 058Ah
    if (enemy9_call(cpu, enemylib_step_x, 0x3695)) return;
    enemy9_far_return_jump_to(cpu, 0x3695, enemylib_far_return);
}

// enemy9_3698: faces the player on its first frame and turns back at a
// ledge; a hit (strength not 100) gives mode 1/1 and strength 100 again; it
// steps every frame.
void enemy9_3698(CpuState* cpu) {
    if (enemy9_save_and_fall(cpu, 0x3698)) return;
    // CALL 1808h; CALL 0854h
    if (enemy9_call(cpu, enemylib_face_player_first_frame, 0x36A4)) return;
    if (enemy9_call(cpu, enemylib_probe_ahead, 0x36A7)) return;
    // CMP BYTE [SI+3],100; JZ 36B8h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0101, 0x36B4)) return;
        // MOV BYTE [SI+3],100
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CALL 058Ah
    if (enemy9_call(cpu, enemylib_step_x, 0x36BB)) return;
    enemy9_far_return_jump_to(cpu, 0x36BB, enemylib_far_return);
}

// enemy9_36be: a pause that a hit (strength not 100) restarts at 1 with
// strength 100 again; from 60 mode 0/0. It does not walk.
void enemy9_36be(CpuState* cpu) {
    if (enemy9_save_and_fall(cpu, 0x36BE)) return;
    // CMP BYTE [SI+3],100; JZ 36D6h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV WORD [SI+32],1; MOV BYTE [SI+3],100
        cpu->cycles += 2;
        enemy9_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        enemy9_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CMP WORD [SI+32],60; JB 36E3h
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0000, 0x36E3)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x36E3, enemylib_far_return);
}

// enemy9_36e6: the frame-10 switch.
void enemy9_36e6(CpuState* cpu) { enemy_patrol_switch_at_10(cpu, &enemy9_patrol, 0x36E6); }

// enemy9_36fd: nothing but the jump to 0A6Ch.
void enemy9_36fd(CpuState* cpu) { enemy9_far_return_jump_to(cpu, 0x36FD, enemylib_far_return); }

// The patroller (3700h), also entered at its probe (3719h), and its lunge.
void enemy9_3700(CpuState* cpu) { enemy_patrol_walk(cpu, &enemy9_patrol); }
void enemy9_3719(CpuState* cpu) { enemy_patrol_walk_from_probe(cpu, &enemy9_patrol); }
void enemy9_3755(CpuState* cpu) { enemy_patrol_lunge(cpu, &enemy9_patrol); }

// enemy9_3984: from frame 20 it falls; its pattern is then 1 while it
// stands on ground, else 0 (also before frame 20).
void enemy9_3984(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],20; JB 3993h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3987)) return;
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // CALL 0070h; CALL 0051h
        if (enemy9_call(cpu, enemylib_fall_stop, 0x3990)) return;
        if (enemy9_call(cpu, enemylib_fall_step, 0x3993)) return;
    }
    // MOV AL,0; CMP BYTE [SI+7],1; JNZ 399Dh
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, 0);
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // MOV AL,1
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, 1);
    }
    // MOV [SI+12],AL
    cpu->cycles += 1;
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->ax));
    enemy9_far_return_jump_to(cpu, 0x39A0, enemylib_far_return);
}
