// The third stage's movers that steer by the player: a waiter that
// switches when the player comes near, a looping mover that leaves towards
// the player, a chaser that turns by a step growing with the distance, and
// a side mover held to a window of the camera until frame 30.
#include "translated/ja/enemy3/enemy3.h"

// The waiter, the looping mover and the chaser.
void enemy3_3849(CpuState* cpu) { enemy_patrol_waiter(cpu, &enemy3_patrol); }
void enemy3_386c(CpuState* cpu) { enemy_patrol_circler(cpu, &enemy3_patrol); }
void enemy3_38bc(CpuState* cpu) { enemy_patrol_chaser(cpu, &enemy3_patrol); }

// enemy3_3b82: from frame 31 a step on every frame. On frame 30 it jumps to
// 12 above the player and reverses. Up to frame 30 it steps only while its
// x lies within the saved camera x - 5 .. + 85, bounds taken in 16 bits (so
// near x 0 they wrap and it does not move).
void enemy3_3b82(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3B85)) return;
    // CMP WORD [SI+32],30; JA 3BB7h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 30);
    if (!rt_ja(cpu)) {
        // CMP WORD [SI+32],30; JNZ 3B9Dh
        cpu->cycles += 2;
        enemy3_cmp_frame(cpu, 30);
        if (rt_je(cpu)) {
            // MOV AX,0; CALL 0016h
            cpu->cycles += 1;
            cpu->ax = 0;
            if (enemy3_call(cpu, enemylib_call_host, 0x3B97)) return;
            // SUB DX,12; MOV [SI+46],DX; ADD BYTE [SI+10],80h
            cpu->cycles += 3;
            cpu->dx = enemy3_sub16(cpu, cpu->dx, 12);
            enemy3_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
            enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy3_add8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
        }
        // MOV AX,CS:[0012h]; MOV BX,AX; SUB AX,5; ADD BX,85; CMP [SI+42],AX; JB 3BBAh
        // (CMP overwrites the flags of SUB and ADD)
        cpu->cycles += 6;
        cpu->ax = enemy3_read16(cpu, cpu->cs, ENEMY_HOST_CX);
        cpu->bx = (uint16_t)(cpu->ax + 85);
        cpu->ax = (uint16_t)(cpu->ax - 5);
        enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), cpu->ax);
        if (rt_jb(cpu)) goto end;
        // CMP [SI+42],BX; JA 3BBAh
        cpu->cycles += 2;
        enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_X), cpu->bx);
        if (rt_ja(cpu)) goto end;
    }
    // CALL 0652h
    if (enemy3_call(cpu, enemylib_step_direction, 0x3BBA)) return;
end:
    enemy3_far_return_jump(cpu, 0x3BBA);
}
