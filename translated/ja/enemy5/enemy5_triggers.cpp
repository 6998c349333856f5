// The fifth stage's player triggers and short step: two waits that hand the
// object to mode 1 when the player, level with it or higher, reaches a
// place (12 right of the object, or x 232), and a mover that steps only on
// the first 16 frames of its mode. Far-called by the main program once per
// object and frame with DS:SI = the record.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_40cc: the player level or higher and the object at most at the
// player's x - 12 (which wraps for a player x below 12): gravity on, on
// screen, mode 1/1.
void enemy5_40cc(CpuState* cpu) {
    // CALL 0032h; MOV AX,0; CALL 0016h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x40CF)) return;
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x40D5)) return;
    // CMP DX,[SI+46]; JA 40F1h
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->dx, enemy5_obj16(cpu, ENEMY_OBJ_Y));
    if (!rt_ja(cpu)) {
        // SUB CX,12; CMP [SI+42],CX; JA 40F1h
        cpu->cycles += 3;
        cpu->cx = enemy5_sub16(cpu, cpu->cx, 12);
        enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
        if (!rt_ja(cpu)) {
            // MOV BYTE [SI+4],1; MOV BYTE [SI+18],0; MOV AL,1; MOV AH,1; CALL 074Ah
            cpu->cycles += 2;
            enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
            enemy5_set_obj8(cpu, ENEMY_OBJ_OFF_SCREEN, 0);
            if (enemy5_set_mode(cpu, 0x0101, 0x40F1)) return;
        }
    }
    enemy5_far_return_jump(cpu, 0x40F1);
}

// enemy5_40f4: the player level or higher at x 232 or more: on screen,
// mode 1/1.
void enemy5_40f4(CpuState* cpu) {
    // CALL 0032h; MOV AX,0; CALL 0016h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x40F7)) return;
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x40FD)) return;
    // CMP DX,[SI+46]; JA 4113h
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->dx, enemy5_obj16(cpu, ENEMY_OBJ_Y));
    if (!rt_ja(cpu)) {
        // CMP CX,00E8h; JB 4113h
        cpu->cycles += 2;
        enemy5_sub16(cpu, cpu->cx, 0x00E8);
        if (!rt_jb(cpu)) {
            // MOV BYTE [SI+18],0; MOV AL,1; MOV AH,1; CALL 074Ah
            cpu->cycles += 1;
            enemy5_set_obj8(cpu, ENEMY_OBJ_OFF_SCREEN, 0);
            if (enemy5_set_mode(cpu, 0x0101, 0x4113)) return;
        }
    }
    enemy5_far_return_jump(cpu, 0x4113);
}

// enemy5_4116: a step along its direction on frames up to 16.
void enemy5_4116(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],16; JA 4122h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x4119)) return;
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 16);
    if (!rt_ja(cpu)) {
        // CALL 0652h
        if (enemy5_call(cpu, enemylib_step_direction, 0x4122)) return;
    }
    enemy5_far_return_jump(cpu, 0x4122);
}
