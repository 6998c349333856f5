// The fourth stage's movers bound to the view or to a timer: the side wave
// that enters away from the player, the walker that stops and the dash that
// follows it, the blinker that jumps to a random place in the view, the
// bouncer inside the view and the curving shot. Each is far-called by the
// main program once per object and frame with DS:SI = the record and ends
// with the JMP to the lone RETF at 09B8h. The camera is the one the
// library's register save keeps in the image (x at 0012h, y at 0014h).
#include "translated/ja/enemy4/enemy4.h"

// The camera words of the saved host registers.
static uint16_t enemy4_camera_x(CpuState* cpu) { return enemy4_read16(cpu, cpu->cs, ENEMY_HOST_CX); }
static uint16_t enemy4_camera_y(CpuState* cpu) { return enemy4_read16(cpu, cpu->cs, ENEMY_HOST_DX); }

// enemy4_36bd: spawn id FFFFh on every frame; on its first frame (once, by
// the flag +64) placed at the player's height on the side of the view away
// from the player: camera x + 86 heading left when the player is at most 40
// right of the camera x, else camera x - 6 heading right. Then a 32-frame
// wave: the vertical speed +21 shrinks by one on phases 8-23 unless it is
// -6, grows by one otherwise unless it is 6; the displacement +36 is set to
// it and the object steps sideways. Five one-byte NOPs lie before the call
// of the step.
void enemy4_36bd(CpuState* cpu) {
    // CALL 0032h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x36C0)) return;
    // MOV WORD [SI+62],FFFFh; CMP BYTE [SI+64],1; JZ 36FDh
    cpu->cycles += 3;
    enemy4_set_obj16(cpu, ENEMY_OBJ_SPAWN_ID, 0xFFFF);
    enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_SCRATCH), 1);
    if (!rt_je(cpu)) {
        // CMP WORD [SI+32],1; JNZ 36FDh
        cpu->cycles += 2;
        enemy4_cmp_frame(cpu, 1);
        if (rt_je(cpu)) {
            // MOV AX,0; CALL 0016h
            cpu->cycles += 1;
            cpu->ax = 0;
            if (enemy4_call(cpu, enemylib_call_host, 0x36D7)) return;
            // MOV [SI+46],DX; SUB CX,CS:[12h]; MOV DL,40h; MOV AX,FFFAh;
            // CMP CX,28h; JA 36EEh (CMP overwrites SUB's flags)
            cpu->cycles += 6;
            enemy4_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
            cpu->cx = (uint16_t)(cpu->cx - enemy4_camera_x(cpu));
            rt_set_lo(&cpu->dx, 0x40);
            cpu->ax = 0xFFFA;
            enemy4_sub16(cpu, cpu->cx, 0x28);
            if (!rt_ja(cpu)) {
                // MOV DL,C0h; MOV AX,56h
                cpu->cycles += 2;
                rt_set_lo(&cpu->dx, 0xC0);
                cpu->ax = 0x56;
            }
            // ADD AX,CS:[12h]; MOV [SI+42],AX; MOV [SI+10],DL; MOV BYTE [SI+64],1
            cpu->cycles += 4;
            cpu->ax = enemy4_add16(cpu, cpu->ax, enemy4_camera_x(cpu));
            enemy4_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
            enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
            enemy4_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
        }
    }
    // AND WORD [SI+32],1Fh; MOV AX,[SI+32]; CMP AX,8; JB 3719h (CMP
    // overwrites AND's flags)
    cpu->cycles += 4;
    enemy4_set_obj16(cpu, ENEMY_OBJ_FRAME, (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F));
    cpu->ax = enemy4_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy4_sub16(cpu, cpu->ax, 8);
    bool up = rt_jb(cpu) != 0;
    if (!up) {
        // CMP AX,23; JA 3719h
        cpu->cycles += 2;
        enemy4_sub16(cpu, cpu->ax, 23);
        up = rt_ja(cpu) != 0;
    }
    if (!up) {
        // CMP BYTE [SI+21],FAh; JZ 3722h
        cpu->cycles += 2;
        enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0xFA);
        if (!rt_je(cpu)) {
            // DEC BYTE [SI+21]; JMP 3722h
            cpu->cycles += 2;
            enemy4_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy4_dec8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    } else {
        // CMP BYTE [SI+21],6; JZ 3722h
        cpu->cycles += 2;
        enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 6);
        if (!rt_je(cpu)) {
            // INC BYTE [SI+21]
            cpu->cycles += 1;
            enemy4_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy4_inc8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    }
    // MOV AL,[SI+21]; CBW; MOV [SI+36],AX; five NOPs; CALL 058Ah
    cpu->cycles += 8;
    cpu->ax = (uint16_t)(int16_t)(int8_t)enemy4_obj8(cpu, ENEMY_OBJ_FALL_SPEED);
    enemy4_set_obj16(cpu, ENEMY_OBJ_DY, cpu->ax);
    if (enemy4_call(cpu, enemylib_step_x, 0x3731)) return;
    enemy4_far_return_jump_to(cpu, 0x3731, enemylib_09b8);
}

// enemy4_39f1: lands and falls; on the ground it walks and turns at walls
// and edges; from frame 80 it keeps its speed in +64, stands (speed 0) and
// goes to mode 1/1.
void enemy4_39f1(CpuState* cpu) {
    if (enemy4_save_and_fall(cpu, 0x39F1)) return;
    // MOV AL,[SI+7]; OR AL,AL; JZ 3A07h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy4_logic8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_ON_GROUND)));
    if (!rt_je(cpu)) {
        // CALL 058Ah; CALL 0854h
        if (enemy4_call(cpu, enemylib_step_x, 0x3A04)) return;
        if (enemy4_call(cpu, enemylib_probe_ahead, 0x3A07)) return;
    }
    // CMP WORD [SI+32],80; JB 3A1Eh
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 80);
    if (!rt_jb(cpu)) {
        // MOV AL,[SI+19]; MOV [SI+64],AL; MOV BYTE [SI+19],0
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy4_obj8(cpu, ENEMY_OBJ_SPEED_X));
        enemy4_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->ax));
        enemy4_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 0);
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy4_set_mode(cpu, 0x0101, 0x3A1E)) return;
    }
    enemy4_far_return_jump_to(cpu, 0x3A1E, enemylib_09b8);
}

// enemy4_3a21: the speed +19 grows by one a frame while it is below the low
// byte of six times the kept speed +64; it falls and walks; after a turn at
// a wall or edge, or from frame 20, the kept speed is back, the counter 0
// and mode 0/0.
void enemy4_3a21(CpuState* cpu) {
    // CALL 0032h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3A24)) return;
    // MOV AL,[SI+64]; MOV AH,6; MUL AH; CMP AL,[SI+19]; JBE 3A33h
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, enemy4_obj8(cpu, ENEMY_OBJ_SCRATCH));
    rt_set_hi(&cpu->ax, 6);
    rt_mul8(cpu, 6);
    enemy4_sub8(cpu, rt_lo(cpu->ax), enemy4_obj8(cpu, ENEMY_OBJ_SPEED_X));
    if (!rt_jbe(cpu)) {
        // INC BYTE [SI+19]
        cpu->cycles += 1;
        enemy4_set_obj8(cpu, ENEMY_OBJ_SPEED_X, enemy4_inc8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_SPEED_X)));
    }
    // CALL 0070h; CALL 0051h; CALL 058Ah
    if (enemy4_call(cpu, enemylib_fall_stop, 0x3A36)) return;
    if (enemy4_call(cpu, enemylib_fall_step, 0x3A39)) return;
    if (enemy4_call(cpu, enemylib_step_x, 0x3A3C)) return;
    // MOV AL,[SI+10]; PUSH AX; CALL 0854h
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemy4_push16(cpu, cpu->ax);
    if (enemy4_call(cpu, enemylib_probe_ahead, 0x3A43)) return;
    // POP AX; CMP AL,[SI+10]; JNZ 3A4Fh
    cpu->cycles += 3;
    cpu->ax = enemy4_pop16(cpu);
    enemy4_sub8(cpu, rt_lo(cpu->ax), enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION));
    bool walk = !rt_je(cpu);
    if (!walk) {
        // CMP WORD [SI+32],20; JB 3A61h
        cpu->cycles += 2;
        enemy4_cmp_frame(cpu, 20);
        walk = !rt_jb(cpu);
    }
    if (walk) {
        // MOV AL,[SI+64]; MOV [SI+19],AL; MOV WORD [SI+32],0
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy4_obj8(cpu, ENEMY_OBJ_SCRATCH));
        enemy4_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
        enemy4_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy4_set_mode(cpu, 0x0000, 0x3A61)) return;
    }
    enemy4_far_return_jump_to(cpu, 0x3A61, enemylib_09b8);
}

// From 3AE8h: y = a draw below DH (service 23) + 45 + camera y; the object
// faces the player; the end.
static void enemy4_at_3ae8(CpuState* cpu) {
    // MOV AX,23; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 23;
    if (enemy4_call(cpu, enemylib_call_host, 0x3AEE)) return;
    // XOR DH,DH; ADD DX,45; ADD DX,CS:[14h]; MOV [SI+46],DX; CALL 05ECh
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemy4_add16(cpu, cpu->dx, 45);
    cpu->dx = enemy4_add16(cpu, cpu->dx, enemy4_camera_y(cpu));
    enemy4_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    if (enemy4_call(cpu, enemylib_face_player, 0x3AFE)) return;
    enemy4_far_return_jump_to(cpu, 0x3AFE, enemylib_09b8);
}

// enemy4_3abe: blinks by its strength; from frame 15 mode 0/0 and a jump
// to a random place in the view, x 5-74 and y 45-144 from the camera,
// facing the player.
void enemy4_3abe(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3AC1)) return;
    if (enemy4_call(cpu, enemylib_blink_by_strength, 0x3AC4)) return;
    // CMP WORD [SI+32],15; JB 3AFEh
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 15);
    if (rt_jb(cpu)) {
        enemy4_far_return_jump_to(cpu, 0x3AFE, enemylib_09b8);
        return;
    }
    // MOV AH,0; MOV AL,0; CALL 074Ah
    if (enemy4_set_mode(cpu, 0x0000, 0x3AD1)) return;
    // MOV DH,70; MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 70);
    cpu->ax = 23;
    if (enemy4_call(cpu, enemylib_call_host, 0x3AD9)) return;
    // XOR DH,DH; ADD DX,5; ADD DX,CS:[12h]; MOV [SI+42],DX; MOV DH,100
    cpu->cycles += 5;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemy4_add16(cpu, cpu->dx, 5);
    cpu->dx = enemy4_add16(cpu, cpu->dx, enemy4_camera_x(cpu));
    enemy4_set_obj16(cpu, ENEMY_OBJ_X, cpu->dx);
    rt_set_hi(&cpu->dx, 100);
    enemy4_at_3ae8(cpu);
}

// enemy4_3ae8: the vertical jump with the caller's DH as its range, facing
// the player (far-called without the register save).
void enemy4_3ae8(CpuState* cpu) { enemy4_at_3ae8(cpu); }

// enemy4_3c88: flashes colour 0Fh on even frames; reflects its direction
// vertically (128 - d) when its height in the view is at most 16 or from
// 192, and sideways (256 - d) when it lies 80 or more right of the camera x
// (or left of it), with effect 0Dh at each reflection; the side test reads
// CX after the first effect's service 12. It steps. Seventeen one-byte NOPs
// lie before the call of the step.
void enemy4_3c88(CpuState* cpu) {
    // CALL 0032h; MOV DL,0Fh; CALL 08D9h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3C8B)) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x0F);
    if (enemy4_call(cpu, enemylib_blink_colour, 0x3C90)) return;
    // MOV CX,[SI+42]; SUB CX,CS:[12h]; MOV DX,[SI+46]; SUB DX,CS:[14h];
    // CMP DX,C0h; JNB 3CABh (CMP overwrites the SUBs' flags)
    cpu->cycles += 6;
    cpu->cx = (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_X) - enemy4_camera_x(cpu));
    cpu->dx = (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_Y) - enemy4_camera_y(cpu));
    enemy4_sub16(cpu, cpu->dx, 0xC0);
    bool vertical = rt_jae(cpu) != 0;
    if (!vertical) {
        // CMP DX,10h; JA 3CC2h
        cpu->cycles += 2;
        enemy4_sub16(cpu, cpu->dx, 0x10);
        vertical = !rt_ja(cpu);
    }
    if (vertical) {
        // MOV AL,80h; SUB AL,[SI+10]; MOV [SI+10],AL; effect 0Dh
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy4_sub8(cpu, 0x80, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
        if (enemylib_effect(cpu, 0x0D, 0x3CC0)) return;
    }
    // CMP CX,50h; JB 3CD9h
    cpu->cycles += 2;
    enemy4_sub16(cpu, cpu->cx, 0x50);
    if (!rt_jb(cpu)) {
        // NEG BYTE [SI+10]; effect 0Dh
        cpu->cycles += 1;
        enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy4_sub8(cpu, 0, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        if (enemylib_effect(cpu, 0x0D, 0x3CD7)) return;
    }
    // seventeen NOPs; CALL 0652h
    cpu->cycles += 17;
    if (enemy4_call(cpu, enemylib_step_direction, 0x3CED)) return;
    enemy4_far_return_jump_to(cpu, 0x3CED, enemylib_09b8);
}

// From 3DE8h: animation +26 = one of eight by the direction ((d + 16) >>
// 5), bytes +11 to +13 cleared, a step along the direction; the end.
static void enemy4_at_3de8(CpuState* cpu) {
    // MOV AL,[SI+10]; ADD AL,16; SHR AL,5; MOV [SI+26],AL; MOV BYTE [SI+12],0;
    // MOV BYTE [SI+11],0; MOV BYTE [SI+12],0; MOV BYTE [SI+13],0; CALL 0652h
    cpu->cycles += 8;
    rt_set_lo(&cpu->ax, enemy4_add8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), 16));
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 5));
    enemy4_set_obj8(cpu, ENEMY_OBJ_ANIM_SET, rt_lo(cpu->ax));
    enemy4_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemy4_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    enemy4_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemy4_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    if (enemy4_call(cpu, enemylib_step_direction, 0x3E06)) return;
    enemy4_far_return_jump_to(cpu, 0x3E06, enemylib_09b8);
}

// enemy4_3d7c: on its first frame aimed at the player from 20 above
// (service 28) with the turn step +64 = 2, or -2 when the direction is
// above 192 or within 64-128; freed after frame 30 (it still moves in that
// frame); it turns by the step on frames 1-25, by seven steps on 13-20.
void enemy4_3d7c(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],1; JNZ 3DB1h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3D7F)) return;
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,20; MOV AX,28; CALL 0016h
        cpu->cycles += 4;
        cpu->cx = enemy4_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy4_sub16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y), 20);
        cpu->ax = 28;
        if (enemy4_call(cpu, enemylib_call_host, 0x3D94)) return;
        // MOV [SI+10],DL; MOV BYTE [SI+64],2; CMP BYTE [SI+10],C0h; JA 3DADh
        cpu->cycles += 4;
        enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
        enemy4_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 2);
        enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), 0xC0);
        bool left = rt_ja(cpu) != 0;
        if (!left) {
            // CMP BYTE [SI+10],40h; JB 3DB1h
            cpu->cycles += 2;
            enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x40);
            if (!rt_jb(cpu)) {
                // CMP BYTE [SI+10],80h; JA 3DB1h
                cpu->cycles += 2;
                enemy4_sub8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
                left = !rt_ja(cpu);
            }
        }
        if (left) {
            // MOV BYTE [SI+64],FEh
            cpu->cycles += 1;
            enemy4_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0xFE);
        }
    }
    // CMP WORD [SI+32],30; JBE 3DBBh
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 30);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+2],0
        cpu->cycles += 1;
        enemy4_set_obj8(cpu, ENEMY_OBJ_IN_USE, 0);
    }
    // MOV AL,[SI+64]; CMP WORD [SI+32],12; JBE 3DDFh
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy4_obj8(cpu, ENEMY_OBJ_SCRATCH));
    enemy4_cmp_frame(cpu, 12);
    if (!rt_jbe(cpu)) {
        // CMP WORD [SI+32],20; JA 3DDFh
        cpu->cycles += 2;
        enemy4_cmp_frame(cpu, 20);
        if (!rt_ja(cpu)) {
            // ADD [SI+10],AL seven times
            cpu->cycles += 7;
            for (int k = 0; k < 7; k++)
                enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy4_add8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
        }
    }
    // CMP WORD [SI+32],25; JA 3DE8h
    cpu->cycles += 2;
    enemy4_cmp_frame(cpu, 25);
    if (!rt_ja(cpu)) {
        // ADD [SI+10],AL
        cpu->cycles += 1;
        enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy4_add8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
    }
    enemy4_at_3de8(cpu);
}

// enemy4_3de8: the facing animation from the direction and the step, far-
// called without the register save.
void enemy4_3de8(CpuState* cpu) { enemy4_at_3de8(cpu); }
