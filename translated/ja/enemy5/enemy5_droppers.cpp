// The fifth stage's droppers and its jumping turret: an object that hangs
// until the player passes below it, its fall that ends facing the player,
// an arming routine that silences the object's tick handler, and the
// turret's two modes (the wait that starts a jump every 64 frames, the jump
// that fires two shots and lands back at its starting height). Each is
// far-called by the main program once per object and frame with DS:SI =
// the record.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_3b26: with the player level with it or below and less than 20
// away within the band of 150, mode 1/1 and flags +9, +8, +4, +5. It does
// not move.
void enemy5_3b26(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3B29)) return;
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x3B2F)) return;
    // CMP DX,[SI+46]; JB 3B5Bh
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->dx, enemy5_obj16(cpu, ENEMY_OBJ_Y));
    if (!rt_jb(cpu)) {
        // MOV AX,150; CALL 06CAh
        cpu->cycles += 1;
        cpu->ax = 150;
        if (enemy5_call(cpu, enemylib_player_in_band, 0x3B3A)) return;
        // CMP AX,FFFFh; JZ 3B5Bh
        cpu->cycles += 2;
        enemy5_sub16(cpu, cpu->ax, 0xFFFF);
        if (!rt_je(cpu)) {
            // CMP AX,20; JNB 3B5Bh
            cpu->cycles += 2;
            enemy5_sub16(cpu, cpu->ax, 20);
            if (rt_jb(cpu)) {
                // MOV AL,1; MOV AH,1; CALL 074Ah
                if (enemy5_set_mode(cpu, 0x0101, 0x3B4B)) return;
                // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1; MOV BYTE [SI+5],1
                cpu->cycles += 4;
                enemy5_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
                enemy5_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
                enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
                enemy5_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
            }
        }
    }
    enemy5_far_return_jump(cpu, 0x3B5B);
}

// enemy5_3b5e: falls; landed, mode 2/2, +24 = 1, facing the player.
void enemy5_3b5e(CpuState* cpu) {
    if (enemy5_save_and_fall(cpu, 0x3B5E)) return;
    // CMP BYTE [SI+7],1; JNZ 3B7Bh
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // MOV AL,2; MOV AH,2; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0202, 0x3B74)) return;
        // MOV BYTE [SI+24],1; CALL 05ECh
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_BEHAVIOUR_24, 1);
        if (enemy5_call(cpu, enemylib_face_player, 0x3B7B)) return;
    }
    enemy5_far_return_jump(cpu, 0x3B7B);
}

// From 3C05h: flags +5 and +24, the low byte of the box height 18, mode
// 3/3, the tick handler's offset at the lone RETF 0A6Ch; RETF.
static void enemy5_arm_rest(CpuState* cpu) {
    // MOV BYTE [SI+5],1; MOV BYTE [SI+24],1; MOV BYTE [SI+40],18
    cpu->cycles += 3;
    enemy5_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
    enemy5_set_obj8(cpu, ENEMY_OBJ_BEHAVIOUR_24, 1);
    enemy5_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 18);
    // MOV AL,3; MOV AH,3; CALL 074Ah
    if (enemy5_set_mode(cpu, 0x0303, 0x3C18)) return;
    // MOV WORD [SI+60],0A6Ch; RETF
    cpu->cycles += 2;
    enemy5_set_obj16(cpu, ENEMY_OBJ_TICK_OFF, 0x0A6C);
    rt_retf(cpu, 0);
}

// enemy5_3bf6: flags +9, +8 and +4, then the rest from 3C05h.
void enemy5_3bf6(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3BF9)) return;
    // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1
    cpu->cycles += 3;
    enemy5_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    enemy5_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    enemy5_arm_rest(cpu);
}

// enemy5_3c05: far-called on its own, without the register save.
void enemy5_3c05(CpuState* cpu) { enemy5_arm_rest(cpu); }

// enemy5_3c3c: the counter runs 0-63; at 0 a jump: its height kept in
// +68, one up, fall speed -7, gravity on, mode 1/1.
void enemy5_3c3c(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3C3F)) return;
    // AND WORD [SI+32],3Fh; JNZ 3C5Dh
    cpu->cycles += 2;
    uint16_t frame = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy5_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // MOV AX,[SI+46]; MOV [SI+68],AX; DEC WORD [SI+46]; MOV BYTE [SI+21],F9h;
        // MOV BYTE [SI+4],1
        cpu->cycles += 5;
        cpu->ax = enemy5_obj16(cpu, ENEMY_OBJ_Y);
        enemy5_set_obj16(cpu, ENEMY5_OBJ_START_Y, cpu->ax);
        enemy5_set_obj16(cpu, ENEMY_OBJ_Y, enemy5_dec16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y)));
        enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF9);
        enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        // MOV AL,1; MOV AH,1; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0101, 0x3C5D)) return;
    }
    enemy5_far_return_jump(cpu, 0x3C5D);
}

// enemy5_3c60: falls; at or below its starting height it lands there
// (gravity off, this frame's fall cancelled, mode 0/0); on frame 10 two
// type-3Fh shots 8 above, directions 64 and 192.
void enemy5_3c60(CpuState* cpu) {
    if (enemy5_save_and_fall(cpu, 0x3C60)) return;
    // MOV AX,[SI+46]; CMP AX,[SI+68]; JB 3C8Bh
    cpu->cycles += 3;
    cpu->ax = enemy5_obj16(cpu, ENEMY_OBJ_Y);
    enemy5_sub16(cpu, cpu->ax, enemy5_obj16(cpu, ENEMY5_OBJ_START_Y));
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+4],0; MOV AX,[SI+68]; MOV [SI+46],AX; MOV WORD [SI+36],0;
        // MOV BYTE [SI+21],0
        cpu->cycles += 5;
        enemy5_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
        cpu->ax = enemy5_obj16(cpu, ENEMY5_OBJ_START_Y);
        enemy5_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy5_set_obj16(cpu, ENEMY_OBJ_DY, 0);
        enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        // MOV AL,0; MOV AH,0; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0000, 0x3C8B)) return;
    }
    // MOV AX,[SI+32]; CMP AX,10; JNZ 3CACh
    cpu->cycles += 3;
    cpu->ax = enemy5_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy5_sub16(cpu, cpu->ax, 10);
    if (rt_je(cpu)) {
        // MOV AL,3Fh; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,8;
        // MOV BH,40h; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 7;
        cpu->ax = 0xFF3F;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 8);
        cpu->bx = 0x40FF;
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x3CA7)) return;
        // MOV BH,C0h; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0xC0);
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x3CAC)) return;
    }
    enemy5_far_return_jump(cpu, 0x3CAC);
}
