// The fifth stage's screen-anchored hazards: an object kept under the
// player's x at a fixed height of the view, and one pinned to a point of
// the view that drops type-49h objects from the view's top edge, more often
// the deeper the camera. Both are far-called by the main program once per
// object and frame with DS:SI = the record and test the object against the
// player.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_3f25: at the player's x and camera y + 175, then the hit test.
void enemy5_3f25(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3F28)) return;
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x3F2E)) return;
    // MOV [SI+42],CX; MOV DX,CS:[14h]; ADD DX,AFh; MOV [SI+46],DX; CALL 1687h
    cpu->cycles += 4;
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    cpu->dx = enemy5_add16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_DX), 0xAF);
    enemy5_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    if (enemy5_call(cpu, enemylib_hit_player, 0x3F40)) return;
    enemy5_far_return_jump(cpu, 0x3F40);
}

// enemy5_3f43: at camera + (40, 192), the hit test; on every 16th frame a
// draw below (150 - camera y / 16) / 32 (16-bit, wrapping); a 0 drops a
// type-49h object at camera x + 10 + 4 x (0-15) on the view's top edge.
void enemy5_3f43(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3F46)) return;
    // MOV CX,CS:[12h]; ADD CX,28h; MOV DX,CS:[14h]; ADD DX,C0h;
    // MOV [SI+42],CX; MOV [SI+46],DX; CALL 1687h
    cpu->cycles += 6;
    cpu->cx = enemy5_add16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_CX), 0x28);
    cpu->dx = enemy5_add16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_DX), 0xC0);
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    enemy5_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    if (enemy5_call(cpu, enemylib_hit_player, 0x3F60)) return;
    // MOV AX,[SI+32]; AND AX,0Fh; JNZ 3FAAh
    cpu->cycles += 3;
    cpu->ax = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 0x0F));
    if (rt_je(cpu)) {
        // MOV AX,CS:[14h]; SHR AX,4; MOV DX,96h; SUB DX,AX; SHR DX,5; MOV DH,DL;
        // MOV AX,23; CALL 0016h
        cpu->cycles += 7;
        cpu->ax = rt_shr16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_DX), 4);
        cpu->dx = enemy5_sub16(cpu, 0x96, cpu->ax);
        cpu->dx = rt_shr16(cpu, cpu->dx, 5);
        rt_set_hi(&cpu->dx, rt_lo(cpu->dx));
        cpu->ax = 23;
        if (enemy5_call(cpu, enemylib_call_host, 0x3F7F)) return;
        // OR DL,DL; JNZ 3FAAh
        cpu->cycles += 2;
        enemy5_logic8(cpu, rt_lo(cpu->dx));
        if (rt_je(cpu)) {
            // MOV AX,23; MOV DH,16; CALL 0016h
            cpu->cycles += 2;
            cpu->ax = 23;
            rt_set_hi(&cpu->dx, 16);
            if (enemy5_call(cpu, enemylib_call_host, 0x3F8B)) return;
            // MOV DH,0; SHL DX,2; MOV CX,CS:[12h]; ADD CX,10; ADD CX,DX;
            // MOV DX,CS:[14h]; MOV AL,49h; MOV AH,FFh; MOV BX,FFFFh; CALL 03D0h
            cpu->cycles += 9;
            rt_set_hi(&cpu->dx, 0);
            cpu->dx = rt_shl16(cpu, cpu->dx, 2);
            cpu->cx = enemy5_add16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_CX), 10);
            cpu->cx = enemy5_add16(cpu, cpu->cx, cpu->dx);
            cpu->dx = enemy5_read16(cpu, cpu->cs, ENEMY_HOST_DX);
            cpu->ax = 0xFF49;
            cpu->bx = 0xFFFF;
            if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x3FAA)) return;
        }
    }
    enemy5_far_return_jump(cpu, 0x3FAA);
}
