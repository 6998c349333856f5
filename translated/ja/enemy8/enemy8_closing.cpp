// The eighth stage's edge spawner and closing routine: the spawner releases
// a type-71 object at the right edge of the view every 64 frames until the
// closing routine has set the closing flag in the image; the closing
// notifies the large objects, leaves a type-23 object at its place and
// calls service 9.
#include "translated/ja/enemy8/enemy8.h"

// enemy8_3e49: its counter masked to 0-63; at 0, unless the closing flag is
// 1, a type-71 object (flags FFh, nothing carried) heading left (192) at
// (camera x + 80, camera y + 160) of this call's saved registers, taking the
// eighth record not reserved (none while fewer than eight are free).
void enemy8_3e49(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3E4C)) return;
    // AND WORD [SI+32],3Fh; JNZ 3E76h
    cpu->cycles += 2;
    enemy8_set_obj16(cpu, ENEMY_OBJ_FRAME, enemy8_logic16(cpu, (uint16_t)(enemy8_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F)));
    if (rt_je(cpu)) {
        // CMP BYTE CS:[3E9Fh],1; JZ 3E76h
        cpu->cycles += 2;
        enemy8_sub8(cpu, enemy8_read8(cpu, cpu->cs, ENEMY8_CLOSING_FLAG), 1);
        if (!rt_je(cpu)) {
            // MOV AH,FFh; MOV AL,47h; MOV CX,CS:[12h]; ADD CX,80; MOV DX,CS:[14h];
            // ADD DX,160; MOV BH,C0h; MOV BL,FFh; CALL 03D0h
            cpu->cycles += 8;
            cpu->ax = 0xFF47;
            cpu->cx = enemy8_add16(cpu, enemy8_read16(cpu, cpu->cs, ENEMY_HOST_CX), 80);
            cpu->dx = enemy8_add16(cpu, enemy8_read16(cpu, cpu->cs, ENEMY_HOST_DX), 160);
            cpu->bx = 0xC0FF;
            if (enemy8_call(cpu, enemylib_spawn_object_reserve, 0x3E76)) return;
        }
    }
    enemy8_far_return_jump_to(cpu, 0x3E76, enemylib_far_return);
}

// enemy8_3e79: the sweep's notice to the large objects; a type-23 object
// (flags FFh, direction 0, nothing carried) at its own place; service 9
// with DL = 7; the closing flag set; its own RETF.
void enemy8_3e79(CpuState* cpu) {
    // CALL 0032h; CALL 08F8h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3E7C)) return;
    if (enemy8_call(cpu, enemylib_sweep_notify, 0x3E7F)) return;
    // MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0;
    // MOV BL,FFh; CALL 0392h
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy8_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    if (enemy8_call(cpu, enemylib_spawn_object, 0x3E90)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy8_call(cpu, enemylib_call_host, 0x3E98)) return;
    // MOV BYTE CS:[3E9Fh],1; RETF
    cpu->cycles += 2;
    enemy8_write8(cpu, cpu->cs, ENEMY8_CLOSING_FLAG, 1);
    rt_retf(cpu, 0);
}
