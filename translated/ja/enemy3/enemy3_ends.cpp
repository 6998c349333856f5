// The third stage's end routines, which close with a RETF of their own, and
// the burst spawner one of them calls: a stop that drops what the object
// carries, the same with a burst of nine fragments, and the closing sweep
// that leaves a type-23 record and calls service 9.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_3538: the carried kind dropped, mode 2/2, the object stopped.
void enemy3_3538(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x353B)) return;
    if (enemy3_call(cpu, enemylib_drop_carried, 0x353E)) return;
    // MOV AL,2; MOV AH,2; CALL 074Ah; CALL 08E7h
    if (enemy3_set_mode(cpu, 0x0202, 0x3545)) return;
    if (enemy3_call(cpu, enemylib_stop_object, 0x3548)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy3_3793: the carried kind dropped, mode 1/1, the burst.
void enemy3_3793(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3796)) return;
    if (enemy3_call(cpu, enemylib_drop_carried, 0x3799)) return;
    // MOV AL,1; MOV AH,1; CALL 074Ah; CALL 37A4h
    if (enemy3_set_mode(cpu, 0x0101, 0x37A0)) return;
    if (enemy3_call(cpu, enemy3_37a4, 0x37A3)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy3_37a4, near-called with DS:SI = the dying object: nine type-65
// fragments at its place, first four with a drawn direction (DL - 32) and
// a drawn rising speed (DL - 12), then five fixed ones; each spawn keeps
// seven records free, and a failed one (DI = FFFFh) gets no speed. CX and
// DI are not kept around the draws: service 23 leaves them. The object is
// stopped and service 12 (effect 23) closes; BP comes back as it was, BX =
// F7FFh and DX the object's y.
void enemy3_37a4(CpuState* cpu) {
    // PUSH BP; MOV AH,FFh; MOV AL,41h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemy3_push16(cpu, cpu->bp);
    cpu->ax = 0xFF41;
    cpu->cx = enemy3_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy3_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    do {
        // PUSH BP; PUSH DX; PUSH AX; MOV DH,64; MOV AX,23; CALL 0016h
        cpu->cycles += 3;
        enemy3_push16(cpu, cpu->bp);
        enemy3_push16(cpu, cpu->dx);
        enemy3_push16(cpu, cpu->ax);
        if (enemy3_draw(cpu, 64, 0x37BD)) return;
        // SUB DL,32; MOV BH,DL; POP AX; POP DX; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 5;
        rt_set_lo(&cpu->dx, enemy3_sub8(cpu, rt_lo(cpu->dx), 32));
        rt_set_hi(&cpu->bx, rt_lo(cpu->dx));
        cpu->ax = enemy3_pop16(cpu);
        cpu->dx = enemy3_pop16(cpu);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy3_call(cpu, enemylib_spawn_object_reserve, 0x37C9)) return;
        // PUSH DX; PUSH AX; MOV DH,8; MOV AX,23; CALL 0016h
        cpu->cycles += 2;
        enemy3_push16(cpu, cpu->dx);
        enemy3_push16(cpu, cpu->ax);
        if (enemy3_draw(cpu, 8, 0x37D3)) return;
        // SUB DL,12; MOV BH,DL; POP AX; POP DX; CALL 17FFh
        cpu->cycles += 4;
        rt_set_lo(&cpu->dx, enemy3_sub8(cpu, rt_lo(cpu->dx), 12));
        rt_set_hi(&cpu->bx, rt_lo(cpu->dx));
        cpu->ax = enemy3_pop16(cpu);
        cpu->dx = enemy3_pop16(cpu);
        if (enemy3_call(cpu, enemylib_child_set_vspeed, 0x37DD)) return;
        // POP BP; DEC BP; JNZ 37B2h
        cpu->cycles += 3;
        cpu->bp = enemy3_pop16(cpu);
        cpu->bp = enemy3_dec16(cpu, cpu->bp);
        enemy3_poll(cpu, 0x37DF);
    } while (!rt_je(cpu));
    // MOV BL,FFh, then per fragment MOV BH,direction; CALL 03D0h; MOV
    // BH,speed; CALL 17FFh
    static const uint8_t fixed[5][2] = {{0x40, 0xF9}, {0xC0, 0xF9}, {0x20, 0xF8}, {0xE0, 0xF8}, {0x00, 0xF7}};
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, 0xFF);
    uint16_t at = 0x37E3;  // each fragment's first instruction
    for (int k = 0; k < 5; k++) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, fixed[k][0]);
        if (enemy3_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(at + 5))) return;
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, fixed[k][1]);
        if (enemy3_call(cpu, enemylib_child_set_vspeed, (uint16_t)(at + 10))) return;
        at = (uint16_t)(at + 10);
    }
    // CALL 08E7h
    if (enemy3_call(cpu, enemylib_stop_object, 0x3818)) return;
    // POP BP, then service 12 with BX and DX kept
    cpu->cycles += 1;
    cpu->bp = enemy3_pop16(cpu);
    if (enemy3_effect(cpu, 0x17, 0x3826)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// From 3BC3h: MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV
// BH,0; MOV BL,FFh; CALL 0392h; MOV DL,7; MOV AX,9; CALL 0016h; RETF. A
// type-23 record at the object's place, then service 9 whether the spawn
// found a record or not.
static void close_stage(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy3_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy3_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    if (enemy3_call(cpu, enemylib_spawn_object, 0x3BD4)) return;
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy3_call(cpu, enemylib_call_host, 0x3BDC)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy3_3bbd: the registers saved, the sweep over the object table, then
// the close. Entered at 3BC3h (enemy3_3bc3) only the close runs, with the
// host registers of the last save.
void enemy3_3bbd(CpuState* cpu) {
    // CALL 0032h; CALL 08F8h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3BC0)) return;
    if (enemy3_call(cpu, enemylib_sweep_notify, 0x3BC3)) return;
    close_stage(cpu);
}
void enemy3_3bc3(CpuState* cpu) { close_stage(cpu); }
