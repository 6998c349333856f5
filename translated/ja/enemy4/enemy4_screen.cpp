// The fourth stage's movers bound to the view or to a timer: the side wave
// that enters away from the player, the walker that stops and the dash that
// follows it. Each is far-called by the
// main program once per object and frame with DS:SI = the record and ends
// with the JMP to the lone RETF at 09B8h. The camera is the one the
// library's register save keeps in the image (x at 0012h).
#include "translated/ja/enemy4/enemy4.h"

// The camera x word of the saved host registers.
static uint16_t enemy4_camera_x(CpuState* cpu) { return enemy4_read16(cpu, cpu->cs, ENEMY_HOST_CX); }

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
