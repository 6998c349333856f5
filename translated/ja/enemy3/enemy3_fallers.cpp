// The third stage's vertical movers: a faller with a drawn pattern, two
// hoppers timed by their pattern, and a tracker that follows the player's
// height within its band.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_3829: on its first frame a pattern drawn below 4; it moves along
// its direction on every frame.
void enemy3_3829(CpuState* cpu) {
    if (enemy3_save_and_fall(cpu, 0x3829)) return;
    // CMP WORD [SI+32],1; JNZ 3843h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        if (enemy3_draw(cpu, 4, 0x3840)) return;
        // MOV [SI+12],DL
        cpu->cycles += 1;
        enemy3_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->dx));
    }
    // CALL 0652h
    if (enemy3_call(cpu, enemylib_step_direction, 0x3846)) return;
    enemy3_far_return_jump(cpu, 0x3846);
}

// The hoppers at `at` (38E8h; 3901h reverses at each jump and steps while
// off the ground): on every frame of pattern 3 lifted by a line with fall
// speed -11.
static void hopper(CpuState* cpu, uint16_t at, bool reversing) {
    const uint16_t end = reversing ? 0x3924 : 0x38FE;
    if (enemy3_save_and_fall(cpu, at)) return;
    // CMP BYTE [SI+12],3; JNZ past the jump
    cpu->cycles += 2;
    enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 3);
    if (rt_je(cpu)) {
        // DEC WORD [SI+46]; MOV BYTE [SI+21],F5h (and ADD BYTE [SI+10],80h)
        cpu->cycles += reversing ? 3 : 2;
        enemy3_set_obj16(cpu, ENEMY_OBJ_Y, enemy3_dec16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y)));
        enemy3_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF5);
        if (reversing)
            enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy3_add8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    }
    if (reversing) {
        // CMP BYTE [SI+7],1; JZ 3924h
        cpu->cycles += 2;
        enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
        if (!rt_je(cpu)) {
            // CALL 058Ah
            if (enemy3_call(cpu, enemylib_step_x, 0x3924)) return;
        }
    }
    enemy3_far_return_jump(cpu, end);
}
void enemy3_38e8(CpuState* cpu) { hopper(cpu, 0x38E8, false); }
void enemy3_3901(CpuState* cpu) { hopper(cpu, 0x3901, true); }

// enemy3_3449: its home height on frame 1. With the player within x - w ..
// x + w (w = byte +38; the right bound 3 less while the tracker is at or
// below the player) it moves one line a frame towards the player's height,
// sinking when level; otherwise back towards home. It does not climb while
// its y is 224 or less. On a frame that moved and is a
// multiple of 4, service 33 with BX = the step, and for a record whose
// byte +0 is 1 service 12 (effect 18). All comparisons unsigned.
void enemy3_3449(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x344C)) return;
    // CMP WORD [SI+32],1; JNZ 3458h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,[SI+46]; MOV [SI+68],AX
        cpu->cycles += 2;
        cpu->ax = enemy3_obj16(cpu, ENEMY_OBJ_Y);
        enemy3_set_obj16(cpu, ENEMY3_OBJ_TRACK_HOME, cpu->ax);
    }
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy3_call(cpu, enemylib_call_host, 0x345E)) return;
    // MOV AL,[SI+38]; MOV AH,0; MOV BX,[SI+42]; ADD BX,AX; CMP [SI+46],DX; JB 346Bh
    // (CMP overwrites ADD's flags)
    cpu->cycles += 6;
    cpu->ax = enemy3_obj8(cpu, ENEMY_OBJ_HALF_WIDTH);
    cpu->bx = (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_X) + cpu->ax);
    enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y), cpu->dx);
    if (!rt_jb(cpu)) {
        // SUB BX,3 (the CMP below overwrites its flags)
        cpu->cycles += 1;
        cpu->bx = (uint16_t)(cpu->bx - 3);
    }
    // CMP CX,BX; JA the outside
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->cx, cpu->bx);
    if (rt_ja(cpu)) goto outside;
    // MOV BX,[SI+42]; SUB BX,AX; CMP CX,BX; JB the outside
    cpu->cycles += 4;
    cpu->bx = (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_X) - cpu->ax);
    enemy3_sub16(cpu, cpu->cx, cpu->bx);
    if (rt_jb(cpu)) goto outside;
    // CMP DX,[SI+46]; JNB the sink
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->dx, enemy3_obj16(cpu, ENEMY_OBJ_Y));
    // MOV BX,FFFFh or MOV BX,1; JMP the clamp
    cpu->cycles += 2;
    cpu->bx = rt_jb(cpu) ? 0xFFFF : 1;
    goto clamp;
outside:
    // MOV AX,[SI+46]; CMP AX,[SI+68]; JNZ the way home
    cpu->cycles += 3;
    cpu->ax = enemy3_obj16(cpu, ENEMY_OBJ_Y);
    enemy3_sub16(cpu, cpu->ax, enemy3_obj16(cpu, ENEMY3_OBJ_TRACK_HOME));
    if (rt_je(cpu)) {
        // MOV BX,0; JMP the clamp
        cpu->cycles += 2;
        cpu->bx = 0;
    } else if (rt_ja(cpu)) {
        // JA; MOV BX,FFFFh
        cpu->cycles += 2;
        cpu->bx = 0xFFFF;
    } else {
        // JA; MOV BX,1; JMP the clamp
        cpu->cycles += 3;
        cpu->bx = 1;
    }
clamp:
    // CMP BX,FFFFh; JNZ the move
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->bx, 0xFFFF);
    if (rt_je(cpu)) {
        // CMP WORD [SI+46],224; JA the move
        cpu->cycles += 2;
        enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y), 224);
        if (!rt_ja(cpu)) {
            // MOV BX,0
            cpu->cycles += 1;
            cpu->bx = 0;
        }
    }
    // ADD [SI+46],BX; OR BX,BX; JZ 34DDh (OR overwrites ADD's flags)
    cpu->cycles += 3;
    enemy3_set_obj16(cpu, ENEMY_OBJ_Y, (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_Y) + cpu->bx));
    enemy3_logic16(cpu, cpu->bx);
    if (rt_je(cpu)) goto end;
    // MOV AX,[SI+32]; AND AX,3; JNZ 34DDh
    cpu->cycles += 3;
    cpu->ax = enemy3_logic16(cpu, (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 3));
    if (!rt_je(cpu)) goto end;
    // MOV DL,6; MOV AX,33; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 6);
    cpu->ax = 33;
    if (enemy3_call(cpu, enemylib_call_host, 0x34C9)) return;
    // CMP BYTE [SI],1; JNZ 34DDh
    cpu->cycles += 2;
    enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (rt_je(cpu)) {
        if (enemy3_effect(cpu, 0x12, 0x34DB)) return;
    }
end:
    enemy3_far_return_jump(cpu, 0x34DD);
}
