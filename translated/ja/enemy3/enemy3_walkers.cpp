// The third stage's walkers: a walker that stops after 200 frames, two
// ledge walkers (one making a linked child when it strikes), the two ends
// of their attack modes, and the linked child's hit box. Each is far-called
// by the main program once per object and frame with DS:SI = the record;
// all but the linked box begin with the registers saved, the landing and
// the gravity step, and each ends with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_34fe: on ground it walks, and from frame 200 takes mode 3/3 with
// strength FFh; in the air it does neither.
void enemy3_34fe(CpuState* cpu) {
    if (enemy3_save_and_fall(cpu, 0x34FE)) return;
    // CMP BYTE [SI+7],0; JZ 3523h
    cpu->cycles += 2;
    enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ON_GROUND), 0);
    if (!rt_je(cpu)) {
        // CALL 058Ah
        if (enemy3_call(cpu, enemylib_step_x, 0x3510)) return;
        // MOV AX,[SI+32]; CMP AX,200; JB 3523h
        cpu->cycles += 3;
        cpu->ax = enemy3_obj16(cpu, ENEMY_OBJ_FRAME);
        enemy3_sub16(cpu, cpu->ax, 200);
        if (!rt_jb(cpu)) {
            // MOV AH,3; MOV AL,3; CALL 074Ah
            if (enemy3_set_mode(cpu, 0x0303, 0x351F)) return;
            // MOV BYTE [SI+3],FFh
            cpu->cycles += 1;
            enemy3_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
        }
    }
    enemy3_far_return_jump(cpu, 0x3523);
}

// The ledge walkers at `at` (3563h, 36E4h): the counter runs 0-63; at 0
// the walker turns, otherwise the probe ahead may turn it at an edge,
// which restarts the count. A player in the band at most `reach` ahead on
// a frame whose counter AND 7 is 7 starts the attack (mode 3/3, the
// counter kept in +68); the striker then makes a type-67 child 33 above
// itself in its direction, linked to it by the child's +68. Both step on
// every frame.
static void ledge_walker(CpuState* cpu, uint16_t at, uint16_t reach, bool striker) {
    const uint16_t step_ret = striker ? 0x35D2 : 0x3736;
    if (enemy3_save_and_fall(cpu, at)) return;
    // AND WORD [SI+32],3Fh; JNZ the probe
    cpu->cycles += 2;
    uint16_t frame = enemy3_logic16(cpu, (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy3_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // ADD BYTE [SI+10],80h; JMP the band test
        cpu->cycles += 2;
        enemy3_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy3_add8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    } else {
        // MOV AL,[SI+10]; PUSH AX; CALL 0854h
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemy3_push16(cpu, cpu->ax);
        if (enemy3_call(cpu, enemylib_probe_ahead, (uint16_t)(at + 0x1C))) return;
        // POP AX; CMP AL,[SI+10]; JZ the band test
        cpu->cycles += 3;
        cpu->ax = enemy3_pop16(cpu);
        enemy3_sub8(cpu, rt_lo(cpu->ax), enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (!rt_je(cpu)) {
            // MOV WORD [SI+32],0
            cpu->cycles += 1;
            enemy3_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        }
    }
    // MOV AX,32; CALL 06FCh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy3_call(cpu, enemylib_player_in_band_ahead, (uint16_t)(at + 0x2D))) return;
    // CMP AX,FFFFh; JZ the step
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) goto step;
    // CMP AX,reach; JA the step
    cpu->cycles += 2;
    enemy3_sub16(cpu, cpu->ax, reach);
    if (rt_ja(cpu)) goto step;
    // MOV AX,[SI+32]; AND AX,7; CMP AX,7; JNZ the step (CMP overwrites AND's flags)
    cpu->cycles += 4;
    cpu->ax = (uint16_t)(enemy3_obj16(cpu, ENEMY_OBJ_FRAME) & 7);
    enemy3_sub16(cpu, cpu->ax, 7);
    if (!rt_je(cpu)) goto step;
    // MOV AX,[SI+32]; MOV [SI+68],AX; MOV AH,3; MOV AL,3; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = enemy3_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy3_set_obj16(cpu, ENEMY3_OBJ_WALK_FRAME, cpu->ax);
    if (enemy3_set_mode(cpu, 0x0303, (uint16_t)(at + 0x4F))) return;
    if (striker) {
        // MOV AH,FFh; MOV AL,43h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,33;
        // MOV BL,FFh; MOV BH,[SI+10]; CALL 0392h
        cpu->cycles += 7;
        cpu->ax = 0xFF43;
        cpu->cx = enemy3_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy3_sub16(cpu, enemy3_obj16(cpu, ENEMY_OBJ_Y), 33);
        cpu->bx = (uint16_t)(enemy3_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
        if (enemy3_call(cpu, enemylib_spawn_object, 0x35C7)) return;
        // CMP DI,FFFFh; JZ the step
        cpu->cycles += 2;
        enemy3_sub16(cpu, cpu->di, 0xFFFF);
        if (!rt_je(cpu)) {
            // MOV [DI+68],SI
            cpu->cycles += 1;
            enemy3_write16(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY3_OBJ_OWNER), cpu->si);
        }
    }
step:
    // CALL 058Ah
    if (enemy3_call(cpu, enemylib_step_x, step_ret)) return;
    enemy3_far_return_jump(cpu, step_ret);
}
void enemy3_3563(CpuState* cpu) { ledge_walker(cpu, 0x3563, 25, true); }

// enemy3_35d5: at pattern 6 mode 2/2 and the walker's counter back from
// +68, whatever that word holds.
void enemy3_35d5(CpuState* cpu) {
    if (enemy3_save_and_fall(cpu, 0x35D5)) return;
    // CMP BYTE [SI+12],6; JNZ 35F1h
    cpu->cycles += 2;
    enemy3_sub8(cpu, enemy3_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 6);
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy3_set_mode(cpu, 0x0202, 0x35EB)) return;
        // MOV AX,[SI+68]; MOV [SI+32],AX
        cpu->cycles += 2;
        cpu->ax = enemy3_obj16(cpu, ENEMY3_OBJ_WALK_FRAME);
        enemy3_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->ax);
    }
    enemy3_far_return_jump(cpu, 0x35F1);
}

// The ledge walker (the striker's design with a reach of 35 and no child)
// and the lunge that ends both walkers' attacks.
void enemy3_36e4(CpuState* cpu) { enemy_patrol_walk(cpu, &enemy3_patrol); }
void enemy3_3739(CpuState* cpu) { enemy_patrol_lunge(cpu, &enemy3_patrol); }

// enemy3_35f4: the linked child. Its owner is the record at word +68 (taken
// as it is); while the owner's +9 is not 0 its hit box is the entry of its
// pattern in the table at 3632h (half sizes, box offsets' low bytes; the
// pattern indexes without a bound); when it is 0 the child frees itself.
void enemy3_35f4(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x35F7)) return;
    // MOV DI,[SI+68]; CMP BYTE [DI+9],0; JNZ 3606h
    cpu->cycles += 3;
    cpu->di = enemy3_obj16(cpu, ENEMY3_OBJ_OWNER);
    enemy3_sub8(cpu, enemy3_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_CONTACT)), 0);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+2],0; JMP 362Fh
        cpu->cycles += 2;
        enemy3_set_obj8(cpu, ENEMY_OBJ_IN_USE, 0);
    } else {
        // MOV AL,[SI+12]; MOV AH,0; SHL AX,3; MOV BX,AX; ADD BX,3632h;
        // MOV AX,CS:[BX]; MOV [SI+38],AX; MOV AX,CS:[BX+2]; MOV [SI+40],AX;
        // MOV AX,CS:[BX+4]; MOV [SI+27],AL; MOV AX,CS:[BX+6]; MOV [SI+28],AL
        // (ADD overwrites SHL's flags)
        cpu->cycles += 13;
        cpu->ax = (uint16_t)(enemy3_obj8(cpu, ENEMY_OBJ_ANIM_STEP) << 3);
        cpu->bx = enemy3_add16(cpu, cpu->ax, ENEMY3_LINKED_BOX_TABLE);
        cpu->ax = enemy3_read16(cpu, cpu->cs, cpu->bx);
        enemy3_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, cpu->ax);
        cpu->ax = enemy3_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + 2));
        enemy3_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
        cpu->ax = enemy3_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + 4));
        enemy3_set_obj8(cpu, ENEMY_OBJ_BOX_X, rt_lo(cpu->ax));
        cpu->ax = enemy3_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + 6));
        enemy3_set_obj8(cpu, ENEMY_OBJ_BOX_Y, rt_lo(cpu->ax));
    }
    enemy3_far_return_jump(cpu, 0x362F);
}
