// The ninth stage movers: the riser and the patroller's companions. Each is
// far-called by the main program once per object and frame with DS:SI = the
// record (its frame counter already advanced) and ends with the JMP to the
// lone RETF at 0A6Ch.
#include "translated/ja/enemy9/enemy9.h"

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
