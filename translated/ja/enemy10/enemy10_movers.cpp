// The tenth stage's short movers: a mover that speeds up, one that waits
// and aims once, a pause before mode 2/2, one that levels out, the straight
// mover, the flashing marker, and the bouncer's expiry.
#include "translated/ja/enemy10/enemy10.h"

// enemy10_39ec: from frame 5 mode 1/1 with both speed factors doubled (the
// top bits dropped); a step every frame.
void enemy10_39ec(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],5; JB 3A0Ch
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x39EF)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 5);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy10_set_mode(cpu, 0x0101, 0x39FC)) return;
        // MOV AL,[SI+19]; SHL AL,1; MOV [SI+19],AL; the same for +20
        cpu->cycles += 6;
        rt_set_lo(&cpu->ax, (uint8_t)rt_shl8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_SPEED_X), 1));
        enemy10_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
        rt_set_lo(&cpu->ax, (uint8_t)rt_shl8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_SPEED_Y), 1));
        enemy10_set_obj8(cpu, ENEMY_OBJ_SPEED_Y, rt_lo(cpu->ax));
    }
    // CALL 0652h; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_step_direction, 0x3A0F)) return;
    enemy10_far_return_jump_to(cpu, 0x3A0F, enemylib_far_return);
}

// enemy10_3a12: with +68 = FFFFh it steps; with 0 it aims at the player
// (service 28 from its own place), holds FFFFh from then on and steps; any
// other count goes down by one and the object stands still.
void enemy10_3a12(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+68],FFFFh; JZ 3A3Ah
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3A15)) return;
    cpu->cycles += 2;
    enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY10_OBJ_DELAY), 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP WORD [SI+68],0; JZ 3A26h
        cpu->cycles += 2;
        enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY10_OBJ_DELAY), 0);
        if (!rt_je(cpu)) {
            // DEC WORD [SI+68]; JMP 3A3Dh
            cpu->cycles += 2;
            enemy10_set_obj16(cpu, ENEMY10_OBJ_DELAY, enemy10_dec16(cpu, enemy10_obj16(cpu, ENEMY10_OBJ_DELAY)));
            enemy10_far_return_jump_to(cpu, 0x3A3D, enemylib_far_return);
            return;
        }
        // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,28; CALL 0016h
        cpu->cycles += 3;
        cpu->cx = enemy10_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy10_obj16(cpu, ENEMY_OBJ_Y);
        cpu->ax = 28;
        if (enemy10_call(cpu, enemylib_call_host, 0x3A32)) return;
        // MOV [SI+10],DL; MOV WORD [SI+68],FFFFh
        cpu->cycles += 2;
        enemy10_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
        enemy10_set_obj16(cpu, ENEMY10_OBJ_DELAY, 0xFFFF);
    }
    // CALL 0652h; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_step_direction, 0x3A3D)) return;
    enemy10_far_return_jump_to(cpu, 0x3A3D, enemylib_far_return);
}

// enemy10_3a40: from frame 18 mode 2/2, facing the player.
void enemy10_3a40(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],18; JB 3A53h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3A43)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 18);
    if (!rt_jb(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah; CALL 05ECh
        if (enemy10_set_mode(cpu, 0x0202, 0x3A50)) return;
        if (enemy10_call(cpu, enemylib_face_player, 0x3A53)) return;
    }
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3A53, enemylib_far_return);
}

// enemy10_3b7e: colour 14, 15 on odd frames; the hit box's centre 64
// lower; effect 21h on frame 3, the contact flag on frame 8. It never moves.
void enemy10_3b7e(CpuState* cpu) {
    // CALL 0032h; MOV BYTE [SI+29],14; MOV AX,[SI+32]; TEST AX,1; JZ 3B92h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3B81)) return;
    cpu->cycles += 4;
    enemy10_set_obj8(cpu, ENEMY_OBJ_COLOUR, 14);
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_logic16(cpu, (uint16_t)(cpu->ax & 1));
    if (!rt_je(cpu)) {
        // MOV BYTE [SI+29],15
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY_OBJ_COLOUR, 15);
    }
    // MOV BYTE [SI+28],64; CMP WORD [SI+32],3; JNZ 3BAAh
    cpu->cycles += 3;
    enemy10_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 64);
    enemy10_cmp_frame(cpu, 3);
    if (rt_je(cpu)) {
        // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,21h; CALL 0016h; POP DX; POP BX
        if (enemylib_effect(cpu, 0x21, 0x3BA8)) return;
    }
    // CMP WORD [SI+32],8; JNZ 3BB4h; MOV BYTE [SI+9],1
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 8);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3BB4, enemylib_far_return);
}

// enemy10_3bb7: from frame 5 its direction becomes horizontal (64 below
// 128, else 192); a step every frame.
void enemy10_3bb7(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],5; JB 3BCAh
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3BBA)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 5);
    if (!rt_jb(cpu)) {
        // MOV AL,[SI+10]; AND AL,80h; ADD AL,64; MOV [SI+10],AL
        cpu->cycles += 4;
        rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY_OBJ_DIRECTION));
        rt_set_lo(&cpu->ax, (uint8_t)(rt_lo(cpu->ax) & 0x80));
        enemy10_logic8(cpu, rt_lo(cpu->ax));
        rt_set_lo(&cpu->ax, enemy10_add8(cpu, rt_lo(cpu->ax), 64));
        enemy10_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    }
    // CALL 0652h; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_step_direction, 0x3BCD)) return;
    enemy10_far_return_jump_to(cpu, 0x3BCD, enemylib_far_return);
}

// enemy10_3f28, near-called by the bouncer: from frame 100 the record is
// freed (its caller still steps it in this frame).
void enemy10_3f28(CpuState* cpu) {
    // CMP WORD [SI+32],100; JB 3F32h; MOV BYTE [SI+2],0
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 100);
    if (!rt_jb(cpu)) {
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY_OBJ_IN_USE, 0);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemy10_3f33: a step along its direction.
void enemy10_3f33(CpuState* cpu) {
    // CALL 0032h; CALL 0652h; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3F36)) return;
    if (enemy10_call(cpu, enemylib_step_direction, 0x3F39)) return;
    enemy10_far_return_jump_to(cpu, 0x3F39, enemylib_far_return);
}
