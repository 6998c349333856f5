// The fifth stage's closing act: offset paths from now on relative to the
// camera (the library's byte stays set until the overlay is read again),
// the sweep of the class objects above type 46, a type-17h object where
// the closing object stands, and the closing request to the main program
// (service 9 with DL = 7). Far-called with DS:SI = the record; own RETF.
#include "translated/ja/enemy5/enemy5.h"

void enemy5_4357(CpuState* cpu) {
    // CALL 0032h; MOV BYTE CS:[1638h],1; CALL 08F8h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x435A)) return;
    cpu->cycles += 1;
    enemy5_write8(cpu, cpu->cs, ENEMY5_PATH_ANCHORED, 1);
    if (enemy5_call(cpu, enemylib_sweep_notify, 0x4363)) return;
    // MOV AL,17h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0;
    // MOV BL,FFh; CALL 0392h
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy5_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    if (enemy5_call(cpu, enemylib_spawn_object, 0x4374)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy5_call(cpu, enemylib_call_host, 0x437C)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
