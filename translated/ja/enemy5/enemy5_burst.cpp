// The fifth stage's four-way burst: the end of an object that drops what it
// carries, throws four type-48h objects up in four directions, drops the
// carried kind once more (the drop leaves the kind in the record, so it is
// dropped twice, as the game does), becomes type 18, 19 or 20 and asks for
// effect 1Bh; its throws also far-callable with a type and place of the
// caller's; and a routine that does nothing. Far-called by the main program
// with DS:SI = the record.
#include "translated/ja/enemy5/enemy5.h"

// From 4058h: the four throws from (CX, DX) and (CX, DX - 16) with the
// type and flags of AX, the second drop, types 18-20 and effect 1Bh; the
// own RETF after POP DX, POP BX.
static void enemy5_burst_rest(CpuState* cpu) {
    static const uint8_t directions[4] = {0x40, 0xC0, 0x20, 0xE0};
    static const uint8_t speeds[4] = {0xFA, 0xFA, 0xF9, 0xF9};
    static const uint16_t spawned[4] = {0x405F, 0x4069, 0x4076, 0x4080};
    // MOV BL,FFh
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, 0xFF);
    for (int k = 0; k < 4; k++) {
        // The second pair: SUB DX,16
        if (k == 2) {
            cpu->cycles += 1;
            cpu->dx = enemy5_sub16(cpu, cpu->dx, 16);
        }
        // MOV BH,d; CALL 03D0h; MOV BH,v; CALL 17FFh
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, directions[k]);
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, spawned[k])) return;
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, speeds[k]);
        if (enemy5_call(cpu, enemylib_child_set_vspeed, (uint16_t)(spawned[k] + 5))) return;
    }
    // CALL 07A1h; CALL 0814h
    if (enemy5_call(cpu, enemylib_drop_carried, 0x4088)) return;
    if (enemy5_call(cpu, enemylib_become_type18_20, 0x408B)) return;
    // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,1Bh; CALL 0016h
    cpu->cycles += 5;
    enemy5_push16(cpu, cpu->bx);
    enemy5_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    cpu->bx = 0x001B;
    if (enemy5_call(cpu, enemylib_call_host, 0x4098)) return;
    // POP DX; POP BX; RETF
    cpu->cycles += 3;
    cpu->dx = enemy5_pop16(cpu);
    cpu->bx = enemy5_pop16(cpu);
    rt_retf(cpu, 0);
}

// enemy5_4045: the drop, the throws of type 48h from 16 above the object.
void enemy5_4045(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x4048)) return;
    if (enemy5_call(cpu, enemylib_drop_carried, 0x404B)) return;
    // MOV AH,FFh; MOV AL,48h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,16
    cpu->cycles += 5;
    cpu->ax = 0xFF48;
    cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 16);
    enemy5_burst_rest(cpu);
}

// enemy5_4058: far-called with AX, CX and DX of the caller's, without the
// register save and the first drop.
void enemy5_4058(CpuState* cpu) { enemy5_burst_rest(cpu); }

// enemy5_409b: nothing but the jump to the lone RETF.
void enemy5_409b(CpuState* cpu) { enemy5_far_return_jump(cpu, 0x409B); }
