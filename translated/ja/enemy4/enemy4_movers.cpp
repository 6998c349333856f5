// The fourth stage's movers and small behaviours: watchers that switch mode
// when the player comes near, straight movers, the faller, the bob and the
// hit-box loader. Each is far-called by the main program once per
// object and frame with DS:SI = the record (its frame counter already
// advanced) and ends with the JMP to a lone RETF of the library.
#include "translated/ja/enemy4/enemy4.h"

// enemy4_35c7: mode 1/1 when the player is at most 20 to the side within
// 100 up or down; it turns by 4 and steps on every frame, also the one it
// switches in.
void enemy4_35c7(CpuState* cpu) {
    // CALL 0032h; MOV AX,100; CALL 06CAh
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x35CA)) return;
    cpu->cycles += 1;
    cpu->ax = 100;
    if (enemy4_call(cpu, enemylib_player_in_band, 0x35D0)) return;
    // CMP AX,FFFFh; JZ 35E1h
    cpu->cycles += 2;
    enemy4_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,20; JA 35E1h
        cpu->cycles += 2;
        enemy4_sub16(cpu, cpu->ax, 20);
        if (!rt_ja(cpu)) {
            // MOV AH,1; MOV AL,1; CALL 074Ah
            if (enemy4_set_mode(cpu, 0x0101, 0x35E1)) return;
        }
    }
    // ADD BYTE [SI+10],4; CALL 0652h
    cpu->cycles += 1;
    enemy4_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy4_add8(cpu, enemy4_obj8(cpu, ENEMY_OBJ_DIRECTION), 4));
    if (enemy4_call(cpu, enemylib_step_direction, 0x35E8)) return;
    enemy4_far_return_jump_to(cpu, 0x35E8, enemylib_09b8);
}

// enemy4_3628: one step along its direction (its end jumps to 1090h).
void enemy4_3628(CpuState* cpu) {
    // CALL 0032h; CALL 0652h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x362B)) return;
    if (enemy4_call(cpu, enemylib_step_direction, 0x362E)) return;
    enemy4_far_return_jump(cpu, 0x362E);
}

// enemy4_3631: mode 1/1 when the player is at most 25 to the side within
// 192 up or down; it does not move.
void enemy4_3631(CpuState* cpu) {
    // CALL 0032h; MOV AX,C0h; PUSH DX; CALL 06CAh
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3634)) return;
    cpu->cycles += 2;
    cpu->ax = 0xC0;
    enemy4_push16(cpu, cpu->dx);
    if (enemy4_call(cpu, enemylib_player_in_band, 0x363B)) return;
    // POP DX; CMP AX,FFFFh; JZ 364Dh
    cpu->cycles += 3;
    cpu->dx = enemy4_pop16(cpu);
    enemy4_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,25; JA 364Dh
        cpu->cycles += 2;
        enemy4_sub16(cpu, cpu->ax, 25);
        if (!rt_ja(cpu)) {
            // MOV AH,1; MOV AL,1; CALL 074Ah
            if (enemy4_set_mode(cpu, 0x0101, 0x364D)) return;
        }
    }
    enemy4_far_return_jump_to(cpu, 0x364D, enemylib_09b8);
}

// enemy4_36ae: lands, falls and steps along its direction.
void enemy4_36ae(CpuState* cpu) {
    // CALL 0032h; CALL 0070h; CALL 0051h; CALL 0652h
    if (enemy4_save_and_fall(cpu, 0x36AE)) return;
    if (enemy4_call(cpu, enemylib_step_direction, 0x36BA)) return;
    enemy4_far_return_jump_to(cpu, 0x36BA, enemylib_09b8);
}

// enemy4_3875: the hit box and the two box bytes from the stage's table, a
// row of four words per pattern (of the last two only the low bytes). BP
// is left at the row.
void enemy4_3875(CpuState* cpu) {
    // CALL 0032h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3878)) return;
    // MOV AL,[SI+12]; XOR AH,AH; SHL AX,3; ADD AX,38A4h; MOV BP,AX;
    // MOV AX,CS:[BP]; MOV [SI+38],AX; MOV AX,CS:[BP+2]; MOV [SI+40],AX;
    // MOV AL,CS:[BP+4]; MOV [SI+27],AL; MOV AL,CS:[BP+6]; MOV [SI+28],AL
    // (ADD overwrites the flags of XOR and SHL)
    cpu->cycles += 13;
    cpu->ax = (uint16_t)(enemy4_obj8(cpu, ENEMY_OBJ_ANIM_STEP) << 3);
    cpu->ax = enemy4_add16(cpu, cpu->ax, ENEMY4_HITBOX_TABLE);
    cpu->bp = cpu->ax;
    cpu->ax = enemy4_read16(cpu, cpu->cs, cpu->bp);
    enemy4_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, cpu->ax);
    cpu->ax = enemy4_read16(cpu, cpu->cs, (uint16_t)(cpu->bp + 2));
    enemy4_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    rt_set_lo(&cpu->ax, enemy4_read8(cpu, cpu->cs, (uint16_t)(cpu->bp + 4)));
    enemy4_set_obj8(cpu, ENEMY_OBJ_BOX_X, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, enemy4_read8(cpu, cpu->cs, (uint16_t)(cpu->bp + 6)));
    enemy4_set_obj8(cpu, ENEMY_OBJ_BOX_Y, rt_lo(cpu->ax));
    enemy4_far_return_jump_to(cpu, 0x38A1, enemylib_09b8);
}

// enemy4_39d4: box byte +28 = 4; the counter masked to 0-63; y += 3 on
// frames 0-15 and -= 1 on 16-63, the position itself moved.
void enemy4_39d4(CpuState* cpu) {
    // CALL 0032h
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x39D7)) return;
    // MOV BYTE [SI+28],4; AND WORD [SI+32],3Fh; CMP WORD [SI+32],16; JNB 39EBh
    // (CMP overwrites AND's flags)
    cpu->cycles += 4;
    enemy4_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 4);
    enemy4_set_obj16(cpu, ENEMY_OBJ_FRAME, (uint16_t)(enemy4_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy4_cmp_frame(cpu, 16);
    if (rt_jb(cpu)) {
        // ADD WORD [SI+46],3; JMP 39EEh
        cpu->cycles += 2;
        enemy4_set_obj16(cpu, ENEMY_OBJ_Y, enemy4_add16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y), 3));
    } else {
        // DEC WORD [SI+46]
        cpu->cycles += 1;
        enemy4_set_obj16(cpu, ENEMY_OBJ_Y, enemy4_dec16(cpu, enemy4_obj16(cpu, ENEMY_OBJ_Y)));
    }
    enemy4_far_return_jump_to(cpu, 0x39EE, enemylib_09b8);
}
