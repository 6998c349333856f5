// The third stage's movers that steer by the player: a waiter that
// switches when the player comes near, a looping mover that leaves towards
// the player, a chaser that turns by a step growing with the distance, and
// a side mover held to a window of the camera until frame 30.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_3849: a player in the band of half height 150 at most 40 away
// gives mode 2/2 and an aim; on every frame it faces the player (which
// overrides the aim on the frame of the switch unless level).
void enemy3_3849(CpuState* cpu) {
    // CALL 0032h; MOV AX,150; CALL 06CAh
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x384C)) return;
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy3_call(cpu, enemylib_player_in_band, 0x3852)) return;
    // CMP AX,FFFFh; JZ 3866h
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,40; JA 3866h
        cpu->cycles += 2;
        enemy3_sub16(cpu, cpu->ax, 40);
        if (!rt_ja(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah; CALL 062Ah
            if (enemy3_set_mode(cpu, 0x0202, 0x3863)) return;
            if (enemy3_call(cpu, enemylib_aim_at_player, 0x3866)) return;
        }
    }
    // CALL 05ECh
    if (enemy3_call(cpu, enemylib_face_player, 0x3869)) return;
    enemy3_far_return_jump(cpu, 0x3869);
}

// enemy3_386c: turns by its step (+8 for a direction above 128 on frame 1,
// else -8, kept in +64) and steps along the new direction. From frame 60
// it aims at the player; when the aim keeps bit 7 of its direction and its
// pattern is 1 it takes mode 2/2 and ends without moving, else its
// direction comes back and the loop goes on.
void enemy3_386c(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x386F)) return;
    // CMP WORD [SI+32],60; JB 3899h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AL,[SI+10]; PUSH AX; CALL 062Ah
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemy3_push16(cpu, cpu->ax);
        if (enemy3_call(cpu, enemylib_aim_at_player, 0x387C)) return;
        // POP AX; MOV AH,[SI+10]; XOR AH,AL; TEST AH,80h; JNZ 3896h
        // (TEST overwrites XOR's flags)
        cpu->cycles += 5;
        cpu->ax = enemy3_pop16(cpu);
        rt_set_hi(&cpu->ax, (uint8_t)(enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION) ^ rt_lo(cpu->ax)));
        enemy3_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x80));
        if (rt_je(cpu)) {
            // CMP BYTE [SI+12],1; JNZ 3896h
            cpu->cycles += 2;
            enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            if (rt_je(cpu)) {
                // MOV AH,2; MOV AL,2; CALL 074Ah; JMP 38B9h
                if (enemy3_set_mode(cpu, 0x0202, 0x3894)) return;
                cpu->cycles += 1;
                enemy3_far_return_jump(cpu, 0x38B9);
                return;
            }
        }
        // MOV [SI+10],AL
        cpu->cycles += 1;
        enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    }
    // CMP WORD [SI+32],1; JNZ 38ADh
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+64],8; CMP BYTE [SI+10],128; JA 38ADh
        cpu->cycles += 3;
        enemy3_set_obj8(cpu, ENEMY3_OBJ_TURN, 8);
        enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION), 128);
        if (!rt_ja(cpu)) {
            // MOV BYTE [SI+64],F8h
            cpu->cycles += 1;
            enemy3_set_obj8(cpu, ENEMY3_OBJ_TURN, 0xF8);
        }
    }
    // MOV AL,[SI+64]; ADD AL,[SI+10]; MOV [SI+10],AL; CALL 0652h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy3_add8(cpu, enemy3_obj8(cpu, ENEMY3_OBJ_TURN), enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION)));
    enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    if (enemy3_call(cpu, enemylib_step_direction, 0x38B9)) return;
    enemy3_far_return_jump(cpu, 0x38B9);
}

// enemy3_38bc: chases the player with a turn step of a quarter of the
// distance in its band (low byte), FFh while the player is out of the band;
// from frame 30, out of the band at pattern 1, mode 1/1, whose AX of 0101h
// makes the step 40h.
void enemy3_38bc(CpuState* cpu) {
    // CALL 0032h; MOV AX,150; CALL 06CAh
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x38BF)) return;
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy3_call(cpu, enemylib_player_in_band, 0x38C5)) return;
    // CMP WORD [SI+32],30; JB 38DDh
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 30);
    if (!rt_jb(cpu)) {
        // CMP AX,FFFFh; JNZ 38DDh
        cpu->cycles += 2;
        enemy3_sub16(cpu, cpu->ax, 0xFFFF);
        if (rt_je(cpu)) {
            // CMP BYTE [SI+12],1; JNZ 38DDh
            cpu->cycles += 2;
            enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            if (rt_je(cpu)) {
                // MOV AH,1; MOV AL,1; CALL 074Ah
                if (enemy3_set_mode(cpu, 0x0101, 0x38DD)) return;
            }
        }
    }
    // SHR AX,2; MOV DL,AL; CALL 0607h
    cpu->cycles += 2;
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    if (enemy3_call(cpu, enemylib_chase_player, 0x38E5)) return;
    enemy3_far_return_jump(cpu, 0x38E5);
}

// enemy3_3b82: from frame 31 a step on every frame. On frame 30 it jumps to
// 12 above the player and reverses. Up to frame 30 it steps only while its
// x lies within the saved camera x - 5 .. + 85, bounds taken in 16 bits (so
// near x 0 they wrap and it does not move).
void enemy3_3b82(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3B85)) return;
    // CMP WORD [SI+32],30; JA 3BB7h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 30);
    if (!rt_ja(cpu)) {
        // CMP WORD [SI+32],30; JNZ 3B9Dh
        cpu->cycles += 2;
        enemy3_cmp_frame(cpu, 30);
        if (rt_je(cpu)) {
            // MOV AX,0; CALL 0016h
            cpu->cycles += 1;
            cpu->ax = 0;
            if (enemy3_call(cpu, enemylib_call_host, 0x3B97)) return;
            // SUB DX,12; MOV [SI+46],DX; ADD BYTE [SI+10],80h
            cpu->cycles += 3;
            cpu->dx = enemy3_sub16(cpu, cpu->dx, 12);
            enemy3_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
            enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy3_add8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
        }
        // MOV AX,CS:[0012h]; MOV BX,AX; SUB AX,5; ADD BX,85; CMP [SI+42],AX; JB 3BBAh
        // (CMP overwrites the flags of SUB and ADD)
        cpu->cycles += 6;
        cpu->ax = enemy3_read16(cpu, cpu->cs, ENEMY_HOST_CX);
        cpu->bx = (uint16_t)(cpu->ax + 85);
        cpu->ax = (uint16_t)(cpu->ax - 5);
        enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), cpu->ax);
        if (rt_jb(cpu)) goto end;
        // CMP [SI+42],BX; JA 3BBAh
        cpu->cycles += 2;
        enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), cpu->bx);
        if (rt_ja(cpu)) goto end;
    }
    // CALL 0652h
    if (enemy3_call(cpu, enemylib_step_direction, 0x3BBA)) return;
end:
    enemy3_far_return_jump(cpu, 0x3BBA);
}
