// The second stage's walkers: a walker that stops after 200 frames, a ledge
// walker with its lunge, a walker that flinches when hit with its flinch,
// and a hopper. Each is far-called by the main program once per object and
// frame with DS:SI = the record; each begins with the registers saved, the
// landing and the gravity step, and ends with the JMP to the lone RETF at
// 1090h.
#include "translated/ja/enemy2/enemy2.h"

// enemy2_3831: on ground it walks, and from frame 200 takes mode 3/3 with
// strength FFh; in the air it does neither.
void enemy2_3831(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3831)) return;
    // CMP BYTE [SI+7],0; JZ 3856h
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_ON_GROUND), 0);
    if (!rt_je(cpu)) {
        // CALL 058Ah
        if (enemy2_call(cpu, enemylib_step_x, 0x3843)) return;
        // MOV AX,[SI+32]; CMP AX,200; JB 3856h
        cpu->cycles += 3;
        cpu->ax = enemy2_obj16(cpu, ENEMY_OBJ_FRAME);
        enemy2_sub16(cpu, cpu->ax, 200);
        if (!rt_jb(cpu)) {
            // MOV AH,3; MOV AL,3; CALL 074Ah
            if (enemy2_set_mode(cpu, 0x0303, 0x3852)) return;
            // MOV BYTE [SI+3],FFh
            cpu->cycles += 1;
            enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
        }
    }
    enemy2_far_return_jump(cpu, 0x3856);
}

// enemy2_3945: the counter runs 0-63; at 0 the walker turns, otherwise the
// probe ahead may turn it at an edge, which restarts the count. A player
// in the band at most 15 ahead on a frame whose counter AND 7 is 7 starts
// the lunge (mode 3/3, the counter kept in +68). It steps on every frame.
void enemy2_3945(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3945)) return;
    // AND WORD [SI+32],3Fh; JNZ 3958h
    cpu->cycles += 2;
    uint16_t frame = enemy2_logic16(cpu, (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // ADD BYTE [SI+10],80h; JMP 396Ch
        cpu->cycles += 2;
        enemy2_set_obj8(cpu, ENEMY_OBJ_DIRECTION,
                        enemy2_add8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    } else {
        // MOV AL,[SI+10]; PUSH AX; CALL 0854h
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemy2_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemy2_push16(cpu, cpu->ax);
        if (enemy2_call(cpu, enemylib_probe_ahead, 0x3961)) return;
        // POP AX; CMP AL,[SI+10]; JZ 396Ch
        cpu->cycles += 3;
        cpu->ax = enemy2_pop16(cpu);
        enemy2_sub8(cpu, rt_lo(cpu->ax), enemy2_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (!rt_je(cpu)) {
            // MOV WORD [SI+32],0
            cpu->cycles += 1;
            enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        }
    }
    // MOV AX,32; CALL 06FCh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy2_call(cpu, enemylib_player_in_band_ahead, 0x3972)) return;
    // CMP AX,FFFFh; JZ 3994h
    cpu->cycles += 2;
    enemy2_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,15; JA 3994h
        cpu->cycles += 2;
        enemy2_sub16(cpu, cpu->ax, 15);
        if (!rt_ja(cpu)) {
            // MOV AX,[SI+32]; AND AX,7; CMP AX,7; JNZ 3994h (CMP overwrites AND's flags)
            cpu->cycles += 4;
            cpu->ax = (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 7);
            enemy2_sub16(cpu, cpu->ax, 7);
            if (rt_je(cpu)) {
                // MOV AX,[SI+32]; MOV [SI+68],AX; MOV AH,3; MOV AL,3; CALL 074Ah
                cpu->cycles += 2;
                cpu->ax = enemy2_obj16(cpu, ENEMY_OBJ_FRAME);
                enemy2_set_obj16(cpu, ENEMY2_OBJ_WALK_FRAME, cpu->ax);
                if (enemy2_set_mode(cpu, 0x0303, 0x3994)) return;
            }
        }
    }
    // CALL 058Ah
    if (enemy2_call(cpu, enemylib_step_x, 0x3997)) return;
    enemy2_far_return_jump(cpu, 0x3997);
}

// enemy2_399a: frames 1-5 only fall; from frame 6 the lunge's box (offsets
// 4 and -20, half sizes 8 and 18, low bytes only); at frame 10 mode 2/2,
// the walker's counter back from +68 and the walking box (0, 0, 4, 38).
void enemy2_399a(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x399A)) return;
    // CMP WORD [SI+32],5; JBE 39DCh
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 5);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+27],4; MOV BYTE [SI+28],ECh; MOV BYTE [SI+38],8;
        // MOV BYTE [SI+40],18; CMP WORD [SI+32],9; JBE 39DCh
        cpu->cycles += 6;
        enemy2_set_obj8(cpu, ENEMY_OBJ_BOX_X, 4);
        enemy2_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0xEC);
        enemy2_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 8);
        enemy2_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 18);
        enemy2_cmp_frame(cpu, 9);
        if (!rt_jbe(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah
            if (enemy2_set_mode(cpu, 0x0202, 0x39C6)) return;
            // MOV AX,[SI+68]; MOV [SI+32],AX; MOV BYTE [SI+27],0;
            // MOV BYTE [SI+28],0; MOV BYTE [SI+38],4; MOV BYTE [SI+40],38
            cpu->cycles += 6;
            cpu->ax = enemy2_obj16(cpu, ENEMY2_OBJ_WALK_FRAME);
            enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->ax);
            enemy2_set_obj8(cpu, ENEMY_OBJ_BOX_X, 0);
            enemy2_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0);
            enemy2_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 4);
            enemy2_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 38);
        }
    }
    enemy2_far_return_jump(cpu, 0x39DC);
}

// enemy2_3adc: faces the player on its first frame and turns at edges; a
// hit (strength not 100) gives mode 1/1 and strength 100; it steps on every
// frame.
void enemy2_3adc(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3ADC)) return;
    // CALL 1808h; CALL 0854h
    if (enemy2_call(cpu, enemylib_face_player_first_frame, 0x3AE8)) return;
    if (enemy2_call(cpu, enemylib_probe_ahead, 0x3AEB)) return;
    // CMP BYTE [SI+3],100; JZ 3AFCh
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0101, 0x3AF8)) return;
        // MOV BYTE [SI+3],100
        cpu->cycles += 1;
        enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CALL 058Ah
    if (enemy2_call(cpu, enemylib_step_x, 0x3AFF)) return;
    enemy2_far_return_jump(cpu, 0x3AFF);
}

// enemy2_3b02: stands; each hit restarts the count at 1 (strength back to
// 100); from frame 60 mode 0/0.
void enemy2_3b02(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3B02)) return;
    // CMP BYTE [SI+3],100; JZ 3B1Ah
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV WORD [SI+32],1; MOV BYTE [SI+3],100
        cpu->cycles += 2;
        enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CMP WORD [SI+32],60; JB 3B27h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0000, 0x3B27)) return;
    }
    enemy2_far_return_jump(cpu, 0x3B27);
}

// enemy2_3b63: faces the player on its first frame; while blocked (+6 = 1)
// its vertical displacement is -8, whatever the fall left there; it steps.
void enemy2_3b63(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3B63)) return;
    // CALL 1808h
    if (enemy2_call(cpu, enemylib_face_player_first_frame, 0x3B6F)) return;
    // CMP BYTE [SI+6],1; JNZ 3B7Ah
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // MOV WORD [SI+36],FFF8h
        cpu->cycles += 1;
        enemy2_set_obj16(cpu, ENEMY_OBJ_DY, 0xFFF8);
    }
    // CALL 058Ah
    if (enemy2_call(cpu, enemylib_step_x, 0x3B7D)) return;
    enemy2_far_return_jump(cpu, 0x3B7D);
}
