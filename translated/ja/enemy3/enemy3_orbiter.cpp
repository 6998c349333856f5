// The third stage's orbiter: a path of 32 points about the place where it
// first ran, a nudge towards the player on every frame, and every eighth
// frame a draw that may send it into another mode.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_395e: it blinks; home on frame 1. Every eighth frame a draw below
// 10: 0, 1 and 2 give modes 2, 3 and 4 (a 1 first moves it 16 up) with no
// path placement; otherwise it is placed on the path point of the frame
// (AND 1Fh) of the table at 3AF9h, as offsets from home. Then, unless its
// x and the player's (each plus 2) fall in one block of 4, it is aimed at
// the player's x at camera y + 70 + (frame AND 3Fh) and stepped.
void enemy3_395e(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3961)) return;
    if (enemy3_call(cpu, enemylib_blink_by_strength, 0x3964)) return;
    // CMP WORD [SI+32],1; JNZ 3976h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,[SI+42]; MOV [SI+68],AX; MOV AX,[SI+46]; MOV [SI+70],AX
        cpu->cycles += 4;
        enemy3_set_obj16(cpu, ENEMY3_OBJ_HOME_X, enemy3_obj16(cpu, ENEMY_OBJ_X));
        cpu->ax = enemy3_obj16(cpu, ENEMY_OBJ_Y);
        enemy3_set_obj16(cpu, ENEMY3_OBJ_HOME_Y, cpu->ax);
    }
    // MOV AX,[SI+32]; AND AX,7; JNZ the path
    cpu->cycles += 3;
    cpu->ax = enemy3_logic16(cpu, (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    if (rt_je(cpu)) {
        if (enemy3_draw(cpu, 10, 0x3986)) return;
        // CMP DL,2; JA the path
        cpu->cycles += 2;
        enemy3_sub8(cpu, rt_lo(cpu->dx), 2);
        if (!rt_ja(cpu)) {
            // CMP DL,1; JNZ 3994h
            cpu->cycles += 2;
            enemy3_sub8(cpu, rt_lo(cpu->dx), 1);
            if (rt_je(cpu)) {
                // SUB WORD [SI+46],16
                cpu->cycles += 1;
                enemy3_set_obj16(cpu, ENEMY_OBJ_Y, enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y), 16));
            }
            // ADD DL,2; MOV AH,DL; MOV AL,DL; CALL 074Ah
            cpu->cycles += 3;
            rt_set_lo(&cpu->dx, enemy3_add8(cpu, rt_lo(cpu->dx), 2));
            cpu->ax = (uint16_t)(rt_lo(cpu->dx) << 8 | rt_lo(cpu->dx));
            if (enemy3_call(cpu, enemylib_set_mode, 0x399E)) return;
            // JMP 39C2h
            cpu->cycles += 1;
            goto player;
        }
    }
    // MOV AX,[SI+32]; AND AX,1Fh; SHL AX,2; MOV BX,AX; ADD BX,3AF9h;
    // MOV AX,CS:[BX]; ADD AX,[SI+68]; MOV [SI+42],AX;
    // MOV AX,CS:[BX+2]; ADD AX,[SI+70]; MOV [SI+46],AX (each ADD overwrites
    // the flags before it)
    cpu->cycles += 11;
    cpu->ax = rt_shl16(cpu, (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F), 2);
    cpu->bx = (uint16_t)(cpu->ax + ENEMY3_ORBIT_TABLE);
    cpu->ax = (uint16_t)(enemy3_read16(cpu, cpu->cs, cpu->bx) + enemy3_obj16(cpu, ENEMY3_OBJ_HOME_X));
    enemy3_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = enemy3_add16(cpu, enemy3_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + 2)),
                           enemy3_obj16(cpu, ENEMY3_OBJ_HOME_Y));
    enemy3_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
player:
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy3_call(cpu, enemylib_call_host, 0x39C8)) return;
    // MOV AX,[SI+42]; ADD AX,2; AND AX,FFFCh; MOV BX,CX; ADD BX,2; AND BX,FFFCh;
    // CMP AX,BX; JZ 39F3h (CMP overwrites the flags before it)
    cpu->cycles += 8;
    cpu->ax = (uint16_t)((enemy3_obj16(cpu, ENEMY_OBJ_X) + 2) & 0xFFFC);
    cpu->bx = (uint16_t)((cpu->cx + 2) & 0xFFFC);
    enemy3_sub16(cpu, cpu->ax, cpu->bx);
    if (!rt_je(cpu)) {
        // MOV DX,CS:[0014h]; ADD DX,70; MOV AX,[SI+32]; AND AX,3Fh; ADD DX,AX; CALL 063Ah
        cpu->cycles += 5;
        cpu->dx = (uint16_t)(enemy3_read16(cpu, cpu->cs, ENEMY_HOST_DX) + 70);
        cpu->ax = (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F);
        cpu->dx = enemy3_add16(cpu, cpu->dx, cpu->ax);
        if (enemy3_call(cpu, enemylib_aim_at_point, 0x39F0)) return;
        // CALL 0652h
        if (enemy3_call(cpu, enemylib_step_direction, 0x39F3)) return;
    }
    enemy3_far_return_jump(cpu, 0x39F3);
}
