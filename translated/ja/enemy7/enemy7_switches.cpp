// The seventh stage's mode switches: two that wake their object (mode 1)
// when the player comes near, a walker that answers every hit with mode 1,
// and the routine that holds its object still until 60 frames pass without
// a hit. A strength other than 100 is a hit; it is written back to 100.
// Each is far-called by the main program once per object and frame with
// DS:SI = the record and ends with the JMP to the lone RETF at 09B8h.
#include "translated/ja/enemy7/enemy7.h"

// The distance test of the wakers: CMP AX,FFFFh; JZ end; CMP AX,limit; JA
// end; then mode 1 (its CALL returning to `ret`). Nonzero: return at once.
static int wake_if_near(CpuState* cpu, uint16_t limit, uint16_t ret) {
    cpu->cycles += 2;
    enemy7_sub16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) return 0;
    cpu->cycles += 2;
    enemy7_sub16(cpu, cpu->ax, limit);
    if (rt_ja(cpu)) return 0;
    // MOV AH,1; MOV AL,1; CALL 074Ah
    return enemy7_set_mode(cpu, 0x0101, ret);
}

// enemy7_33bc: falls; mode 1 when the player is 50 or less away inside a
// band of 32 above and below.
void enemy7_33bc(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x33BC)) return;
    // MOV AX,32; CALL 06CAh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy7_call(cpu, enemylib_player_in_band, 0x33CB)) return;
    if (wake_if_near(cpu, 50, 0x33DC)) return;
    enemy7_far_return_jump_to(cpu, 0x33DC, enemylib_09b8);
}

// enemy7_35e1: stands; mode 1 when the player is 25 or less away inside a
// band of 192; DX kept around the test.
void enemy7_35e1(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x35E4)) return;
    // PUSH DX; MOV AX,C0h; CALL 06CAh
    cpu->cycles += 2;
    enemy7_push16(cpu, cpu->dx);
    cpu->ax = 0xC0;
    if (enemy7_call(cpu, enemylib_player_in_band, 0x35EB)) return;
    // POP DX
    cpu->cycles += 1;
    cpu->dx = enemy7_pop16(cpu);
    if (wake_if_near(cpu, 25, 0x35FD)) return;
    enemy7_far_return_jump_to(cpu, 0x35FD, enemylib_09b8);
}

// CMP BYTE [SI+3],100; JZ: nonzero when the strength shows a hit.
static int hit(CpuState* cpu) {
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    return !rt_je(cpu);
}

// enemy7_3527: falls, faces the player on frame 1, probes ahead; a hit
// gives mode 1 and the strength back; it steps on the same frame.
void enemy7_3527(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x3527)) return;
    if (enemy7_call(cpu, enemylib_face_player_first_frame, 0x3533)) return;
    if (enemy7_call(cpu, enemylib_probe_ahead, 0x3536)) return;
    if (hit(cpu)) {
        if (enemy7_set_mode(cpu, 0x0101, 0x3543)) return;
        // MOV BYTE [SI+3],100
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    if (enemy7_call(cpu, enemylib_step_x, 0x354A)) return;
    enemy7_far_return_jump_to(cpu, 0x354A, enemylib_09b8);
}

// enemy7_354d: falls; a hit restarts the count at 1 and gives the strength
// back; from frame 60 mode 0.
void enemy7_354d(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x354D)) return;
    if (hit(cpu)) {
        // MOV WORD [SI+32],1; MOV BYTE [SI+3],100
        cpu->cycles += 2;
        enemy7_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        enemy7_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CMP WORD [SI+32],60; JB 3572h
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        if (enemy7_set_mode(cpu, 0x0000, 0x3572)) return;
    }
    enemy7_far_return_jump_to(cpu, 0x3572, enemylib_09b8);
}

// enemy7_33df: falls, probes ahead and steps; then the player ahead inside
// a band of 32 at distance d: below 30, with service 20 answering 1, it
// hops back (y - 1, fall speed FDh, turned, mode 3); otherwise at 18 or
// less it jumps at the player (y - 1, F8h, mode 2). No player ahead (FFFFh)
// passes neither test. Seven NOPs after the end jump fill the room to the
// next routine; they never run.
void enemy7_33df(CpuState* cpu) {
    if (enemy7_save_and_fall(cpu, 0x33DF)) return;
    if (enemy7_call(cpu, enemylib_probe_ahead, 0x33EB)) return;
    if (enemy7_call(cpu, enemylib_step_x, 0x33EE)) return;
    // MOV AX,32; CALL 06FCh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy7_call(cpu, enemylib_player_in_band_ahead, 0x33F4)) return;
    // CMP AX,30; JNB 341Ah
    cpu->cycles += 2;
    enemy7_sub16(cpu, cpu->ax, 30);
    if (rt_jb(cpu)) {
        // PUSH AX; MOV AX,20; CALL 0016h
        cpu->cycles += 2;
        enemy7_push16(cpu, cpu->ax);
        cpu->ax = 20;
        if (enemy7_call(cpu, enemylib_call_host, 0x3400)) return;
        // CMP AX,1; POP AX; JNZ 341Ah
        cpu->cycles += 3;
        enemy7_sub16(cpu, cpu->ax, 1);
        cpu->ax = enemy7_pop16(cpu);
        if (rt_je(cpu)) {
            // DEC WORD [SI+46]; MOV BYTE [SI+21],FDh; ADD BYTE [SI+10],80h
            cpu->cycles += 3;
            enemy7_set_obj16(cpu, ENEMY_OBJ_Y, enemy7_dec16(cpu, enemy7_obj16(cpu, ENEMY_OBJ_Y)));
            enemy7_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xFD);
            enemy7_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy7_add8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
            // MOV AH,3; MOV AL,3; CALL 074Ah; JMP SHORT 342Dh
            if (enemy7_set_mode(cpu, 0x0303, 0x3418)) return;
            cpu->cycles += 1;
            enemy7_far_return_jump_to(cpu, 0x342D, enemylib_09b8);
            return;
        }
    }
    // CMP AX,18; JA 342Dh
    cpu->cycles += 2;
    enemy7_sub16(cpu, cpu->ax, 18);
    if (!rt_ja(cpu)) {
        // DEC WORD [SI+46]; MOV BYTE [SI+21],F8h
        cpu->cycles += 2;
        enemy7_set_obj16(cpu, ENEMY_OBJ_Y, enemy7_dec16(cpu, enemy7_obj16(cpu, ENEMY_OBJ_Y)));
        enemy7_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF8);
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy7_set_mode(cpu, 0x0202, 0x342D)) return;
    }
    enemy7_far_return_jump_to(cpu, 0x342D, enemylib_09b8);
}
