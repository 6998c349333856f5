// The ninth stage movers: fallers and
// walkers, the homing and aimed movers, the blinkers and the bob. Each is
// far-called by the main program once per object and frame with DS:SI = the
// record (its frame counter already advanced) and ends with the JMP to the
// lone RETF at 0A6Ch.
#include "translated/ja/enemy9/enemy9.h"

// enemy9_3845: lands and falls; on the frame whose counter is 1 its pattern
// +12 = a draw below 4 (service 23); it steps along its direction.
void enemy9_3845(CpuState* cpu) {
    if (enemy9_save_and_fall(cpu, 0x3845)) return;
    // CMP WORD [SI+32],1; JNZ 385Fh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV DH,4; MOV AX,23; CALL 0016h
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 4);
        cpu->ax = 23;
        if (enemy9_call(cpu, enemylib_call_host, 0x385C)) return;
        // MOV [SI+12],DL
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->dx));
    }
    // CALL 0652h
    if (enemy9_call(cpu, enemylib_step_direction, 0x3862)) return;
    enemy9_far_return_jump_to(cpu, 0x3862, enemylib_far_return);
}

// enemy9_389a: blocked sideways (+6 = 1) it becomes type 17; it steps
// sideways on every frame, that one too.
void enemy9_389a(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+6],1; JNZ 38A6h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x389D)) return;
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // CALL 0847h
        if (enemy9_call(cpu, enemylib_become_type17, 0x38A6)) return;
    }
    // CALL 058Ah
    if (enemy9_call(cpu, enemylib_step_x, 0x38A9)) return;
    enemy9_far_return_jump_to(cpu, 0x38A9, enemylib_far_return);
}

// enemy9_38ac: on its first frame placed at camera x + a draw below 80 and
// aimed at the player from there; from frame 20 mode 1/1 with flags +8 and
// +9. It moves nothing itself.
void enemy9_38ac(CpuState* cpu) {
    // CALL 0032h; CALL 181Ch; CALL 1812h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x38AF)) return;
    if (enemy9_call(cpu, enemylib_random_x_first_frame, 0x38B2)) return;
    if (enemy9_call(cpu, enemylib_aim_player_first_frame, 0x38B5)) return;
    // CMP WORD [SI+32],20; JB 38CAh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0101, 0x38C2)) return;
        // MOV BYTE [SI+8],1; MOV BYTE [SI+9],1
        cpu->cycles += 2;
        enemy9_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        enemy9_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    enemy9_far_return_jump_to(cpu, 0x38CA, enemylib_far_return);
}

// enemy9_38cd: when the counter AND 7 is 0 it turns by 6 towards the player
// and steps; on the other frames it steps along its direction.
void enemy9_38cd(CpuState* cpu) {
    // CALL 0032h; MOV AX,[SI+32]; AND AX,7; JNZ 38DFh
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x38D0)) return;
    cpu->cycles += 3;
    cpu->ax = enemy9_logic16(cpu, (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    if (rt_je(cpu)) {
        // MOV DL,6; CALL 0607h
        cpu->cycles += 1;
        rt_set_lo(&cpu->dx, 6);
        if (enemy9_call(cpu, enemylib_chase_player, 0x38DD)) return;
        // JMP 38E2h
        cpu->cycles += 1;
    } else {
        // CALL 0652h
        if (enemy9_call(cpu, enemylib_step_direction, 0x38E2)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x38E2, enemylib_far_return);
}

// enemy9_39a3: blinks by its strength; from frame 6 mode 3/3 with flags +9
// and +8.
void enemy9_39a3(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x39A6)) return;
    if (enemy9_call(cpu, enemylib_blink_by_strength, 0x39A9)) return;
    // CMP WORD [SI+32],6; JB 39BEh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 6);
    if (!rt_jb(cpu)) {
        // MOV AH,3; MOV AL,3; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0303, 0x39B6)) return;
        // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1
        cpu->cycles += 2;
        enemy9_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
        enemy9_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    }
    enemy9_far_return_jump_to(cpu, 0x39BE, enemylib_far_return);
}

// enemy9_3a04: blinks by its strength; from frame 40 mode 1/1 with flags +9
// and +8 cleared; y moves by the stage's bob table at the counter AND 7
// (row 0 after the switch).
void enemy9_3a04(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3A07)) return;
    if (enemy9_call(cpu, enemylib_blink_by_strength, 0x3A0A)) return;
    // CMP WORD [SI+32],40; JB 3A1Fh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 40);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0101, 0x3A17)) return;
        // MOV BYTE [SI+9],0; MOV BYTE [SI+8],0
        cpu->cycles += 2;
        enemy9_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
        enemy9_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    }
    // MOV AX,[SI+32]; AND AX,7; SHL AX,1; ADD AX,3A35h; MOV BX,AX;
    // MOV AX,CS:[BX]; ADD [SI+46],AX (the last ADD overwrites the flags)
    cpu->cycles += 7;
    cpu->ax = (uint16_t)(ENEMY9_BOB_TABLE + 2 * (enemy9_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    cpu->bx = cpu->ax;
    cpu->ax = enemy9_read16(cpu, cpu->cs, cpu->bx);
    enemy9_set_obj16(cpu, ENEMY_OBJ_Y, enemy9_add16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    enemy9_far_return_jump_to(cpu, 0x3A32, enemylib_far_return);
}

// enemy9_3b7d: flashes colour 0Fh on even frames and steps.
void enemy9_3b7d(CpuState* cpu) {
    // CALL 0032h; MOV DL,0Fh; CALL 08D9h; CALL 0652h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3B80)) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x0F);
    if (enemy9_call(cpu, enemylib_blink_colour, 0x3B85)) return;
    if (enemy9_call(cpu, enemylib_step_direction, 0x3B88)) return;
    enemy9_far_return_jump_to(cpu, 0x3B88, enemylib_far_return);
}

// enemy9_3bf3: lands and falls; on the ground mode 1/1 with a box of 1 by
// 16, else a step along its direction.
void enemy9_3bf3(CpuState* cpu) {
    if (enemy9_save_and_fall(cpu, 0x3BF3)) return;
    // CMP BYTE [SI+7],1; JNZ 3C15h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0101, 0x3C09)) return;
        // MOV WORD [SI+38],1; MOV WORD [SI+40],16; JMP 3C18h
        cpu->cycles += 3;
        enemy9_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, 1);
        enemy9_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 16);
    } else {
        // CALL 0652h
        if (enemy9_call(cpu, enemylib_step_direction, 0x3C18)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x3C18, enemylib_far_return);
}

// enemy9_3483: the riser. From frame 20, while y is above 208, y goes up by
// 2; on those frames whose counter AND 3 is 0 service 33 with DL = 6 and,
// while the record's byte +0 is 1, effect 12h.
void enemy9_3483(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],20; JB 34BBh
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3486)) return;
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 20);
    if (rt_jb(cpu)) goto end;
    // CMP WORD [SI+46],208; JBE 34BBh
    cpu->cycles += 2;
    enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), 208);
    if (rt_jbe(cpu)) goto end;
    // SUB WORD [SI+46],2; MOV AX,[SI+32]; AND AX,3; JNZ 34BBh
    cpu->cycles += 4;
    enemy9_set_obj16(cpu, ENEMY_OBJ_Y, enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), 2));
    cpu->ax = enemy9_logic16(cpu, (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_FRAME) & 3));
    if (!rt_je(cpu)) goto end;
    // MOV DL,6; MOV AX,33; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 6);
    cpu->ax = 33;
    if (enemy9_call(cpu, enemylib_call_host, 0x34A7)) return;
    // CMP BYTE [SI],1; JNZ 34BBh
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (!rt_je(cpu)) goto end;
    // PUSH BX; PUSH DX; MOV BX,12h; MOV DH,0; MOV AX,12; CALL 0016h
    cpu->cycles += 5;
    enemy9_push16(cpu, cpu->bx);
    enemy9_push16(cpu, cpu->dx);
    cpu->bx = 0x12;
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    if (enemy9_call(cpu, enemylib_call_host, 0x34B9)) return;
    // POP DX; POP BX
    cpu->cycles += 2;
    cpu->dx = enemy9_pop16(cpu);
    cpu->bx = enemy9_pop16(cpu);
end:
    enemy9_far_return_jump_to(cpu, 0x34BB, enemylib_far_return);
}

// The waiter, the circler and the chaser.
void enemy9_38e5(CpuState* cpu) { enemy_patrol_waiter(cpu, &enemy9_patrol); }
void enemy9_3908(CpuState* cpu) { enemy_patrol_circler(cpu, &enemy9_patrol); }
void enemy9_3958(CpuState* cpu) { enemy_patrol_chaser(cpu, &enemy9_patrol); }
