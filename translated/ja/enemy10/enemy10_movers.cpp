// The tenth stage's movers: a mover that speeds up, one that waits and aims
// once, a pause before mode 2/2, one that levels out, the straight mover,
// the flashing marker, the bouncer's expiry, the hover flyer and the column
// jumper.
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

// enemy10_3865: the hover flyer. On frame 1 and every 32 frames a draw of
// service 23 (0-3): 0 stops it in mode 2/2, else it aims at a point on the
// other side of the view (view x 10 or 70, view y 50-149). Frames with
// counter AND 1Fh = 31 do not move it; the others step along the kept
// direction at a speed that falls off from view x 44, wobble by the table,
// and a step that would leave view x 12-75 is cancelled.
void enemy10_3865(CpuState* cpu) {
    // CALL 0032h; CALL 08F6h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3868)) return;
    if (enemy10_call(cpu, enemylib_blink_by_strength, 0x386B)) return;
    // MOV AX,[SI+32]; CMP AX,1; JZ 3883h
    cpu->cycles += 3;
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_sub16(cpu, cpu->ax, 1);
    if (!rt_je(cpu)) {
        // AND AX,1Fh; CMP AX,0; JZ 3883h
        cpu->cycles += 3;
        cpu->ax &= 0x1F;
        enemy10_logic16(cpu, cpu->ax);
        enemy10_sub16(cpu, cpu->ax, 0);
        if (!rt_je(cpu)) {
            // CMP AX,30; JBE 38D0h; JMP 392Ch
            cpu->cycles += 2;
            enemy10_sub16(cpu, cpu->ax, 30);
            if (rt_jbe(cpu)) goto move;
            cpu->cycles += 1;
            goto end;
        }
    }
    // MOV DH,4; MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 4);
    cpu->ax = 23;
    if (enemy10_call(cpu, enemylib_call_host, 0x388B)) return;
    // OR DL,DL; JZ 38C3h
    cpu->cycles += 2;
    enemy10_logic8(cpu, rt_lo(cpu->dx));
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah; MOV BYTE [SI+8],0; JMP 3922h
        if (enemy10_set_mode(cpu, 0x0202, 0x38CA)) return;
        cpu->cycles += 2;
        enemy10_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
        goto stop;
    }
    // MOV CX,CS:[0012h]; MOV AX,CX; ADD AX,40; MOV BX,10; CMP AX,[SI+42]; JB 38A4h
    cpu->cycles += 6;
    cpu->cx = enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX);
    cpu->ax = enemy10_add16(cpu, cpu->cx, 40);
    cpu->bx = 10;
    enemy10_sub16(cpu, cpu->ax, enemy10_obj16(cpu, ENEMY_OBJ_X));
    if (!rt_jb(cpu)) {
        // MOV BX,70
        cpu->cycles += 1;
        cpu->bx = 70;
    }
    // ADD CX,BX; MOV DH,100; MOV AX,23; CALL 0016h (CX kept across it)
    cpu->cycles += 3;
    cpu->cx = enemy10_add16(cpu, cpu->cx, cpu->bx);
    rt_set_hi(&cpu->dx, 100);
    cpu->ax = 23;
    if (enemy10_call(cpu, enemylib_call_host, 0x38AE)) return;
    // MOV DH,0; ADD DX,CS:[0014h]; ADD DX,50; CALL 063Ah
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemy10_add16(cpu, cpu->dx, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    cpu->dx = enemy10_add16(cpu, cpu->dx, 50);
    if (enemy10_call(cpu, enemylib_aim_at_point, 0x38BB)) return;
    // MOV AL,[SI+10]; MOV [SI+64],AL; JMP 38D0h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, rt_lo(cpu->ax));
move:
    // MOV AX,[SI+42]; SUB AX,CS:[0012h]; SUB AX,44; JNS 38DDh
    cpu->cycles += 4;
    cpu->ax = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    cpu->ax = enemy10_sub16(cpu, cpu->ax, 44);
    if (!rt_jns(cpu)) {
        // NEG AX
        cpu->cycles += 1;
        cpu->ax = rt_flags_neg16(cpu, cpu->ax);
    }
    // SHR AL,1; MOV AH,25; SUB AH,AL; MOV [SI+19],AH; MOV AL,[SI+64]; MOV [SI+10],AL
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 1));
    rt_set_hi(&cpu->ax, enemy10_sub8(cpu, 25, rt_lo(cpu->ax)));
    enemy10_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_hi(cpu->ax));
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY10_OBJ_STATE));
    enemy10_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    // CALL 0652h; CALL 05ECh
    if (enemy10_call(cpu, enemylib_step_direction, 0x38F1)) return;
    if (enemy10_call(cpu, enemylib_face_player, 0x38F4)) return;
    // MOV BX,[SI+32]; AND BX,1Eh; MOV AX,CS:[BX+392Fh]; ADD [SI+46],AX
    cpu->cycles += 4;
    cpu->bx = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1E);
    enemy10_logic16(cpu, cpu->bx);
    cpu->ax = enemy10_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY10_WOBBLE_TABLE));
    enemy10_set_obj16(cpu, ENEMY_OBJ_Y, enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV BX,CS:[0012h]; ADD BX,12; CMP CX,BX; JB 3922h
    cpu->cycles += 6;
    cpu->cx = enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), enemy10_obj16(cpu, ENEMY_OBJ_DX));
    cpu->bx = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX), 12);
    enemy10_sub16(cpu, cpu->cx, cpu->bx);
    if (rt_jb(cpu)) goto stop;
    // MOV BX,CS:[0012h]; ADD BX,75; CMP CX,BX; JA 3922h; JMP 392Ch
    cpu->cycles += 4;
    cpu->bx = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX), 75);
    enemy10_sub16(cpu, cpu->cx, cpu->bx);
    if (rt_ja(cpu)) goto stop;
    cpu->cycles += 1;
    goto end;
stop:
    // MOV WORD [SI+34],0; MOV WORD [SI+36],0
    cpu->cycles += 2;
    enemy10_set_obj16(cpu, ENEMY_OBJ_DX, 0);
    enemy10_set_obj16(cpu, ENEMY_OBJ_DY, 0);
end:
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x392C, enemylib_far_return);
}

// enemy10_3a56: the column jumper. Effect 28h on even frames; frames 1-9
// shake it about the x it had on frame 1 (+72), from frame 10 it stands a
// frame in each of five view columns (6 + 17 x +64, the column stepping by
// 3 modulo 5); from frame 80 a draw of 0 of 15 selects mode 2/2.
void enemy10_3a56(CpuState* cpu) {
    // CALL 0032h; MOV AX,[SI+32]; TEST AX,1; JNZ 3A70h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3A59)) return;
    cpu->cycles += 3;
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_logic16(cpu, (uint16_t)(cpu->ax & 1));
    if (!rt_jne(cpu)) {
        // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,28h; CALL 0016h; POP DX; POP BX
        if (enemylib_effect(cpu, 0x28, 0x3A6E)) return;
    }
    // CALL 08F6h; CMP WORD [SI+32],1; JNZ 3A7Fh
    if (enemy10_call(cpu, enemylib_blink_by_strength, 0x3A73)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,[SI+42]; MOV [SI+72],AX
        cpu->cycles += 2;
        cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_X);
        enemy10_set_obj16(cpu, ENEMY10_OBJ_SAVED, cpu->ax);
    }
    // MOV BYTE [SI+9],0; MOV BYTE [SI+8],0; CMP WORD [SI+32],10; JNB 3AA3h
    cpu->cycles += 4;
    enemy10_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy10_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemy10_cmp_frame(cpu, 10);
    if (rt_jb(cpu)) {
        // MOV AX,[SI+32]; MOV BX,[SI+72]; TEST AX,1; JNZ 3A9Ch
        cpu->cycles += 4;
        cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
        cpu->bx = enemy10_obj16(cpu, ENEMY10_OBJ_SAVED);
        enemy10_logic16(cpu, (uint16_t)(cpu->ax & 1));
        if (!rt_jne(cpu)) {
            // ADD BX,AX; JMP 3A9Eh
            cpu->cycles += 2;
            cpu->bx = enemy10_add16(cpu, cpu->bx, cpu->ax);
        } else {
            // SUB BX,AX
            cpu->cycles += 1;
            cpu->bx = enemy10_sub16(cpu, cpu->bx, cpu->ax);
        }
        // MOV [SI+42],BX; JMP 3AE2h
        cpu->cycles += 2;
        enemy10_set_obj16(cpu, ENEMY_OBJ_X, cpu->bx);
        goto face;
    }
    // MOV AL,[SI+64]; MOV BL,17; MUL BL; ADD AX,CS:[0012h]; ADD AX,6; MOV [SI+42],AX;
    // ADD BYTE [SI+64],3; CMP BYTE [SI+64],4; JBE 3AC0h
    cpu->cycles += 9;
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY10_OBJ_STATE));
    rt_set_lo(&cpu->bx, 17);
    rt_mul8(cpu, rt_lo(cpu->bx));
    cpu->ax = enemy10_add16(cpu, cpu->ax, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    cpu->ax = enemy10_add16(cpu, cpu->ax, 6);
    enemy10_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, enemy10_add8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 3));
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 4);
    if (!rt_jbe(cpu)) {
        // SUB BYTE [SI+64],5
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 5));
    }
    // MOV AX,[SI+32]; CMP AX,80; JB 3AE2h
    cpu->cycles += 3;
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_sub16(cpu, cpu->ax, 80);
    if (!rt_jb(cpu)) {
        // MOV DH,15; MOV AX,23; CALL 0016h; OR DL,DL; JNZ 3AE2h
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 15);
        cpu->ax = 23;
        if (enemy10_call(cpu, enemylib_call_host, 0x3AD3)) return;
        cpu->cycles += 2;
        enemy10_logic8(cpu, rt_lo(cpu->dx));
        if (rt_je(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah; MOV BYTE [SI+8],1
            if (enemy10_set_mode(cpu, 0x0202, 0x3ADE)) return;
            cpu->cycles += 1;
            enemy10_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        }
    }
face:
    // CALL 05ECh; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_face_player, 0x3AE5)) return;
    enemy10_far_return_jump_to(cpu, 0x3AE5, enemylib_far_return);
}

// enemy10_3edd: the bouncer. Its view position is taken once: outside
// view y 17-175 (unsigned, so above the camera too) the vertical part of its
// direction is mirrored (128 - d), at view x 80 or more (or left of the
// camera) the horizontal part (0 - d), each followed by the expiry test of
// 3F28h; then a step. The rooms before the two calls hold one-byte NOPs
// after the described steps.
void enemy10_3edd(CpuState* cpu) {
    // CALL 0032h; MOV CX,[SI+42]; SUB CX,CS:[0012h]; MOV DX,[SI+46]; SUB DX,CS:[0014h];
    // CMP DX,176; JNB 3EF7h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3EE0)) return;
    cpu->cycles += 6;
    cpu->cx = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    cpu->dx = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    enemy10_sub16(cpu, cpu->dx, 176);
    int flip = !rt_jb(cpu);
    if (!flip) {
        // CMP DX,16; JA 3F0Dh
        cpu->cycles += 2;
        enemy10_sub16(cpu, cpu->dx, 16);
        flip = !rt_ja(cpu);
    }
    if (flip) {
        // MOV AL,128; SUB AL,[SI+10]; MOV [SI+10],AL; 7 x NOP; CALL 3F28h
        cpu->cycles += 3 + 7;
        rt_set_lo(&cpu->ax, enemy10_sub8(cpu, 128, enemy10_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        enemy10_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
        if (enemy10_call(cpu, enemy10_3f28, 0x3F0D)) return;
    }
    // CMP CX,80; JB 3F22h
    cpu->cycles += 2;
    enemy10_sub16(cpu, cpu->cx, 80);
    if (!rt_jb(cpu)) {
        // MOV AL,0; SUB AL,[SI+10]; MOV [SI+10],AL; 5 x NOP; CALL 3F28h
        cpu->cycles += 3 + 5;
        rt_set_lo(&cpu->ax, enemy10_sub8(cpu, 0, enemy10_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        enemy10_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
        if (enemy10_call(cpu, enemy10_3f28, 0x3F22)) return;
    }
    // CALL 0652h; JMP 0A6Ch
    if (enemy10_call(cpu, enemylib_step_direction, 0x3F25)) return;
    enemy10_far_return_jump_to(cpu, 0x3F25, enemylib_far_return);
}
