// The ninth stage four-mode attacker: a stationary object that blinks by its
// strength and, on frame 6 of its mode, attacks by where the player is; from
// frame 8 it goes to mode 2/2. It never moves itself.
#include "translated/ja/enemy9/enemy9.h"

// MOV BH,dir; CALL fn (returning to `ret`). Nonzero: return at once.
static int enemy9_attack_again(CpuState* cpu, uint8_t bh, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, bh);
    return enemy9_call(cpu, fn, ret);
}

// MOV DX,[SI+46]; SUB DX,up; ...: the spawner's y `up` above it (the SUB's
// flags stay for the call that follows).
static void enemy9_attack_y(CpuState* cpu, uint16_t up) {
    cpu->dx = enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), up);
}

// Attack A: three of type 30h at the attacker's own direction, ahead of it
// by 2 at 24 above, by 1 at 36 and 12 above; effect 0Bh. Ends at the
// polling point of its jump back (3AD6h). Nonzero: return at once.
static int enemy9_attack_a(CpuState* cpu) {
    // MOV AH,FFh; MOV AL,30h; MOV CX,[SI+42]; MOV DX,2; CALL 17EDh
    cpu->cycles += 4;
    cpu->ax = 0xFF30;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = 2;
    if (enemy9_call(cpu, enemylib_offset_x_by_facing, 0x3A9A)) return 1;
    // MOV DX,[SI+46]; SUB DX,18h; MOV BH,[SI+10]; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 4;
    enemy9_attack_y(cpu, 0x18);
    rt_set_hi(&cpu->bx, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_set_lo(&cpu->bx, 0xFF);
    if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3AA8)) return 1;
    // MOV CX,[SI+42]; MOV DX,1; CALL 17EDh
    cpu->cycles += 2;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = 1;
    if (enemy9_call(cpu, enemylib_offset_x_by_facing, 0x3AB1)) return 1;
    // MOV DX,[SI+46]; SUB DX,24h; MOV BL,FFh; CALL 03D0h (twice, at 36 and 12 above)
    static const struct {
        uint16_t up, ret;
    } shots[] = {{0x24, 0x3ABC}, {0x0C, 0x3AC7}};
    for (int k = 0; k < 2; k++) {
        cpu->cycles += 3;
        enemy9_attack_y(cpu, shots[k].up);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy9_call(cpu, enemylib_spawn_object_reserve, shots[k].ret)) return 1;
    }
    // effect 0Bh; JMP 3A7Dh
    if (enemylib_effect(cpu, 0x0B, 0x3AD4)) return 1;
    cpu->cycles += 1;
    enemy9_poll(cpu, 0x3AD6);
    return 0;
}

// Attack B1: six of type 32h at 30 above, directions and upward speeds
// (6, -8), (250, -8), (241, -7), (15, -7), (232, -6), (24, -6). Ends at
// the polling point 3B23h.
static int enemy9_attack_b1(CpuState* cpu) {
    // MOV AH,FFh; MOV AL,32h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,1Eh;
    // MOV BH,6; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 7;
    cpu->ax = 0xFF32;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    enemy9_attack_y(cpu, 0x1E);
    cpu->bx = 0x06FF;
    if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3AEC)) return 1;
    // The speed of the first, then (direction, speed) pairs.
    static const uint8_t rest[] = {0xF8, 0xFA, 0xF8, 0xF1, 0xF9, 0x0F, 0xF9, 0xE8, 0xFA, 0x18, 0xFA};
    for (int k = 0; k < 11; k++) {
        TranslatedFn fn = (k & 1) ? enemylib_spawn_object_reserve : enemylib_child_set_vspeed;
        if (enemy9_attack_again(cpu, rest[k], fn, (uint16_t)(0x3AF1 + 5 * k))) return 1;
    }
    // JMP 3A7Dh
    cpu->cycles += 1;
    enemy9_poll(cpu, 0x3B23);
    return 0;
}

// Attack B2: one of type 34h at 16 above, direction 0, through the spawn
// that takes any free record; effect 17h. Ends at the polling point 3B49h.
static int enemy9_attack_b2(CpuState* cpu) {
    // MOV AH,FFh; MOV AL,34h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,10h;
    // MOV BH,0; MOV BL,FFh; CALL 0392h
    cpu->cycles += 7;
    cpu->ax = 0xFF34;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    enemy9_attack_y(cpu, 0x10);
    cpu->bx = 0x00FF;
    if (enemy9_call(cpu, enemylib_spawn_object, 0x3B3A)) return 1;
    // effect 17h; JMP 3A7Dh
    if (enemylib_effect(cpu, 0x17, 0x3B47)) return 1;
    cpu->cycles += 1;
    enemy9_poll(cpu, 0x3B49);
    return 0;
}

// Attack C: four of type 31h at 16 above, directions 16, 80, 144, 208 when
// the attacker faces right (+10 below 128), else 48, 112, 176, 240. Ends at
// the polling point 3B7Ah.
static int enemy9_attack_c(CpuState* cpu) {
    // MOV AH,FFh; MOV AL,31h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,10h;
    // MOV BH,10h; MOV BL,FFh; CMP BYTE [SI+10],80h; JB 3B65h
    cpu->cycles += 9;
    cpu->ax = 0xFF31;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    enemy9_attack_y(cpu, 0x10);
    cpu->bx = 0x10FF;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
    if (!rt_jb(cpu)) {
        // MOV BH,30h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0x30);
    }
    // CALL 03D0h, then three times ADD BH,40h; CALL 03D0h
    if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3B68)) return 1;
    for (int k = 0; k < 3; k++) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, enemy9_add8(cpu, rt_hi(cpu->bx), 0x40));
        if (enemy9_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(0x3B6E + 6 * k))) return 1;
    }
    // JMP 3A7Dh
    cpu->cycles += 1;
    enemy9_poll(cpu, 0x3B7A);
    return 0;
}

// enemy9_3a45: blinks; on frame 6 exactly: attack A when the player is
// within 25 up or down; else, within 28 to the side in the band of 300,
// B1 when the player is more than 60 below (16-bit, y + 60 below the
// player's y) or B2; else C. From frame 8 mode 2/2.
void enemy9_3a45(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3A48)) return;
    if (enemy9_call(cpu, enemylib_blink_by_strength, 0x3A4B)) return;
    // CMP WORD [SI+32],6; JNZ 3A7Dh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 6);
    if (rt_je(cpu)) {
        // MOV AX,25; CALL 06CAh
        cpu->cycles += 1;
        cpu->ax = 25;
        if (enemy9_call(cpu, enemylib_player_in_band, 0x3A57)) return;
        // CMP AX,FFFFh; JNZ 3A8Dh
        cpu->cycles += 2;
        enemy9_sub16(cpu, cpu->ax, 0xFFFF);
        int r;
        if (!rt_je(cpu)) {
            r = enemy9_attack_a(cpu);
        } else {
            // MOV AX,300; CALL 06CAh
            cpu->cycles += 1;
            cpu->ax = 300;
            if (enemy9_call(cpu, enemylib_player_in_band, 0x3A62)) return;
            // CMP AX,28; JBE 3A6Ah
            cpu->cycles += 2;
            enemy9_sub16(cpu, cpu->ax, 28);
            if (!rt_jbe(cpu)) {
                // JMP 3B4Ch
                cpu->cycles += 1;
                r = enemy9_attack_c(cpu);
            } else {
                // MOV AX,0; CALL 0016h
                cpu->cycles += 1;
                cpu->ax = 0;
                if (enemy9_call(cpu, enemylib_call_host, 0x3A70)) return;
                // MOV AX,[SI+46]; ADD AX,60; CMP AX,DX; JB 3AD8h
                cpu->cycles += 4;
                cpu->ax = (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_Y) + 60);
                enemy9_sub16(cpu, cpu->ax, cpu->dx);
                if (rt_jb(cpu)) {
                    r = enemy9_attack_b1(cpu);
                } else {
                    // JMP 3B26h
                    cpu->cycles += 1;
                    r = enemy9_attack_b2(cpu);
                }
            }
        }
        if (r) return;
    }
    // CMP WORD [SI+32],8; JB 3A8Ah
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 8);
    if (!rt_jb(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy9_set_mode(cpu, 0x0202, 0x3A8A)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x3A8A, enemylib_far_return);
}
