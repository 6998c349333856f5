// The fifth stage's shooters, aimers and its player follower: a shooter on
// one pattern, a burst shooter on a 55-frame cycle, a watcher that aims
// when the player comes close, a circler that aims from its 60th frame, a
// homing mover whose turn grows with the player's distance, and a follower
// that sits behind the player. Each is far-called by the main program once
// per object and frame with DS:SI = the record and ends with the JMP to the
// lone RETF at 1090h.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_394b: on every frame of pattern 2 a type-55h shot 9 above, in its
// own direction; effect 19h while it is in view, whether or not the shot
// got a record.
void enemy5_394b(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x394E)) return;
    // CMP BYTE [SI+12],2; JNZ 397Dh
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (rt_je(cpu)) {
        // MOV AL,55h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,9;
        // MOV BH,[SI+10]; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 7;
        cpu->ax = 0xFF55;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 9);
        cpu->bx = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x3969)) return;
        // CMP BYTE [SI],1; JNZ 397Dh
        cpu->cycles += 2;
        enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
        if (rt_je(cpu)) {
            // the effect 19h, BX and DX kept
            if (enemylib_effect(cpu, 0x19, 0x397B)) return;
        }
    }
    enemy5_far_return_jump(cpu, 0x397D);
}

// enemy5_3992: from frame 40 to 54 a type-57h shot 2 ahead of its facing
// and 6 above on every frame divisible by 3 (AX / 3 in 8 bits), effect 15h
// after a spawn in view; from 55 the counter starts again.
void enemy5_3992(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3995)) return;
    // CMP WORD [SI+32],40; JB 39E7h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 40);
    if (rt_jb(cpu)) goto end;
    // CMP WORD [SI+32],55; JB 39A8h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 55);
    if (!rt_jb(cpu)) {
        // MOV WORD [SI+32],0; JMP 39E7h
        cpu->cycles += 2;
        enemy5_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        goto end;
    }
    // MOV AX,[SI+32]; MOV CL,3; DIV CL; OR AH,AH; JNZ 39E7h
    cpu->cycles += 5;
    cpu->ax = enemy5_obj16(cpu, ENEMY_OBJ_FRAME);
    rt_set_lo(&cpu->cx, 3);
    rt_div8(cpu, rt_lo(cpu->cx));
    enemy5_logic8(cpu, rt_hi(cpu->ax));
    if (!rt_je(cpu)) goto end;
    // MOV AL,57h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,2; CALL 17EDh
    cpu->cycles += 4;
    cpu->ax = 0xFF57;
    cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = 2;
    if (enemy5_call(cpu, enemylib_offset_x_by_facing, 0x39C0)) return;
    // MOV DX,[SI+46]; SUB DX,6; MOV BH,[SI+10]; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 4;
    cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 6);
    cpu->bx = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
    if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x39CE)) return;
    // CMP DI,FFFFh; JZ 39E7h
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto end;
    // CMP BYTE [SI],1; JNZ 39E7h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (!rt_je(cpu)) goto end;
    // the effect 15h, BX and DX kept
    if (enemylib_effect(cpu, 0x15, 0x39E5)) return;
end:
    enemy5_far_return_jump(cpu, 0x39E7);
}

// enemy5_39ea: within 40 of a player inside the band of 150, mode 2/2 and
// aimed at the player; it faces the player on every frame, so the aim
// stays only with the player level.
void enemy5_39ea(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x39ED)) return;
    // MOV AX,150; CALL 06CAh
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy5_call(cpu, enemylib_player_in_band, 0x39F3)) return;
    // CMP AX,FFFFh; JZ 3A07h
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,40; JA 3A07h
        cpu->cycles += 2;
        enemy5_sub16(cpu, cpu->ax, 40);
        if (!rt_ja(cpu)) {
            // MOV AL,2; MOV AH,2; CALL 074Ah; CALL 062Ah
            if (enemy5_set_mode(cpu, 0x0202, 0x3A04)) return;
            if (enemy5_call(cpu, enemylib_aim_at_player, 0x3A07)) return;
        }
    }
    // CALL 05ECh
    if (enemy5_call(cpu, enemylib_face_player, 0x3A0A)) return;
    enemy5_far_return_jump(cpu, 0x3A0A);
}

// enemy5_3a0d: from frame 60 it aims at the player and keeps the aim (mode
// 2/2, no turn, no step) when the aimed direction has the old one's bit 7
// on pattern 1, else it takes the old direction back; it turns by +64 (8
// for a direction above 128 on frame 1, else -8) and steps.
void enemy5_3a0d(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3A10)) return;
    // CMP WORD [SI+32],60; JB 3A3Eh
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AL,[SI+10]; PUSH AX; NOP; NOP; NOP (room the steps leave); CALL 062Ah
        cpu->cycles += 5;
        rt_set_lo(&cpu->ax, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemy5_push16(cpu, cpu->ax);
        if (enemy5_call(cpu, enemylib_aim_at_player, 0x3A20)) return;
        // POP AX; MOV AH,[SI+10]; XOR AH,AL; TEST AH,80h; JNZ 3A3Bh
        cpu->cycles += 5;
        cpu->ax = enemy5_pop16(cpu);
        rt_set_hi(&cpu->ax, (uint8_t)(enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION) ^ rt_lo(cpu->ax)));
        enemy5_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x80));  // TEST overwrites XOR's flags
        bool same = rt_je(cpu);
        if (same) {
            // CMP BYTE [SI+12],1; JNZ 3A3Bh
            cpu->cycles += 2;
            enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            same = rt_je(cpu);
        }
        if (same) {
            // MOV AL,2; MOV AH,2; NOP (room the steps leave); CALL 074Ah
            cpu->cycles += 1;
            if (enemy5_set_mode(cpu, 0x0202, 0x3A39)) return;
            // JMP 3A5Ah
            cpu->cycles += 1;
            enemy5_far_return_jump(cpu, 0x3A5A);
            return;
        }
        // MOV [SI+10],AL
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    }
    // CMP WORD [SI+32],1; JNZ 3A50h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AL,8; CMP BYTE [SI+10],80h; JA 3A4Dh
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, 8);
        enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
        if (!rt_ja(cpu)) {
            // MOV AL,F8h
            cpu->cycles += 1;
            rt_set_lo(&cpu->ax, 0xF8);
        }
        // MOV [SI+64],AL
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->ax));
    }
    // MOV AL,[SI+64]; ADD [SI+10],AL; CALL 0652h
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemy5_obj8(cpu, ENEMY_OBJ_SCRATCH));
    enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy5_add8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
    if (enemy5_call(cpu, enemylib_step_direction, 0x3A5A)) return;
    enemy5_far_return_jump(cpu, 0x3A5A);
}

// enemy5_3a5d: chases the player turning by the low byte of its distance
// in the band of 150 divided by 4 (FFh with the player outside it); from
// frame 30, with the player outside on pattern 1, mode 1/1 (a turn of 40h).
void enemy5_3a5d(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3A60)) return;
    // MOV AX,150; CALL 06CAh
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy5_call(cpu, enemylib_player_in_band, 0x3A66)) return;
    // CMP WORD [SI+32],30; JB 3A7Eh
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 30);
    if (!rt_jb(cpu)) {
        // CMP AX,FFFFh; JNZ 3A7Eh
        cpu->cycles += 2;
        enemy5_sub16(cpu, cpu->ax, 0xFFFF);
        if (rt_je(cpu)) {
            // CMP BYTE [SI+12],1; JNZ 3A7Eh
            cpu->cycles += 2;
            enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            if (rt_je(cpu)) {
                // MOV AL,1; MOV AH,1; CALL 074Ah
                if (enemy5_set_mode(cpu, 0x0101, 0x3A7E)) return;
            }
        }
    }
    // SHR AX,2; MOV DL,AL; CALL 0607h
    cpu->cycles += 2;
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    if (enemy5_call(cpu, enemylib_chase_player, 0x3A86)) return;
    enemy5_far_return_jump(cpu, 0x3A86);
}

// enemy5_3bba: placed at the player's x less twice the player's facing
// (2 behind it), at the player's y, 12 higher while service 37 answers 0;
// it faces the way the player faces.
void enemy5_3bba(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3BBD)) return;
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x3BC3)) return;
    // MOV [SI+42],CX; PUSH DX; MOV AX,37; CALL 0016h
    cpu->cycles += 3;
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    enemy5_push16(cpu, cpu->dx);
    cpu->ax = 37;
    if (enemy5_call(cpu, enemylib_call_host, 0x3BCD)) return;
    // MOV AL,DL; POP DX; OR AL,AL; JNZ 3BD7h
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, rt_lo(cpu->dx));
    cpu->dx = enemy5_pop16(cpu);
    enemy5_logic8(cpu, rt_lo(cpu->ax));
    if (rt_je(cpu)) {
        // SUB DX,12
        cpu->cycles += 1;
        cpu->dx = enemy5_sub16(cpu, cpu->dx, 12);
    }
    // MOV [SI+46],DX; MOV AX,36; CALL 0016h
    cpu->cycles += 2;
    enemy5_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    cpu->ax = 36;
    if (enemy5_call(cpu, enemylib_call_host, 0x3BE0)) return;
    // SUB [SI+42],DX; SUB [SI+42],DX; MOV BYTE [SI+10],64; CMP DX,FFFFh; JNZ 3BF3h
    cpu->cycles += 5;
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), cpu->dx));
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), cpu->dx));
    enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 64);
    enemy5_sub16(cpu, cpu->dx, 0xFFFF);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+10],192
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 192);
    }
    enemy5_far_return_jump(cpu, 0x3BF3);
}
