// The ninth stage movers bound to the view or to a timer: the blinker that
// jumps to a random place in the view, the bouncer inside the view and the
// curving shot. Each is far-called by the main program once per object and
// frame with DS:SI = the record and ends with the JMP to the lone RETF at
// 0A6Ch. The camera is the one the library register save keeps in the
// image (x at 0012h, y at 0014h).
#include "translated/ja/enemy9/enemy9.h"

// The camera words of the saved host registers.
static uint16_t enemy9_camera_x(CpuState* cpu) { return enemy9_read16(cpu, cpu->cs, ENEMY_HOST_CX); }
static uint16_t enemy9_camera_y(CpuState* cpu) { return enemy9_read16(cpu, cpu->cs, ENEMY_HOST_DX); }

// From 39EBh: y = a draw below DH (service 23) + 45 + camera y; the object
// faces the player; the end.
static void enemy9_at_39eb(CpuState* cpu) {
    // MOV AX,23; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 23;
    if (enemy9_call(cpu, enemylib_call_host, 0x39F1)) return;
    // XOR DH,DH; ADD DX,45; ADD DX,CS:[14h]; MOV [SI+46],DX; CALL 05ECh
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemy9_add16(cpu, cpu->dx, 45);
    cpu->dx = enemy9_add16(cpu, cpu->dx, enemy9_camera_y(cpu));
    enemy9_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    if (enemy9_call(cpu, enemylib_face_player, 0x3A01)) return;
    enemy9_far_return_jump_to(cpu, 0x3A01, enemylib_far_return);
}

// enemy9_39c1: blinks by its strength; from frame 15 mode 0/0 and a jump
// to a random place in the view, x 5-74 and y 45-144 from the camera,
// facing the player.
void enemy9_39c1(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x39C4)) return;
    if (enemy9_call(cpu, enemylib_blink_by_strength, 0x39C7)) return;
    // CMP WORD [SI+32],15; JB 3A01h
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 15);
    if (rt_jb(cpu)) {
        enemy9_far_return_jump_to(cpu, 0x3A01, enemylib_far_return);
        return;
    }
    // MOV AH,0; MOV AL,0; CALL 074Ah
    if (enemy9_set_mode(cpu, 0x0000, 0x39D4)) return;
    // MOV DH,70; MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 70);
    cpu->ax = 23;
    if (enemy9_call(cpu, enemylib_call_host, 0x39DC)) return;
    // XOR DH,DH; ADD DX,5; ADD DX,CS:[12h]; MOV [SI+42],DX; MOV DH,100
    cpu->cycles += 5;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemy9_add16(cpu, cpu->dx, 5);
    cpu->dx = enemy9_add16(cpu, cpu->dx, enemy9_camera_x(cpu));
    enemy9_set_obj16(cpu, ENEMY_OBJ_X, cpu->dx);
    rt_set_hi(&cpu->dx, 100);
    enemy9_at_39eb(cpu);
}

// enemy9_3b8b: flashes colour 0Fh on even frames; reflects its direction
// vertically (128 - d) when its height in the view is at most 16 or from
// 192, and sideways (256 - d) when it lies 80 or more right of the camera x
// (or left of it), with effect 0Dh at each reflection; the side test reads
// CX after the first effect's service 12. It steps. Seventeen one-byte NOPs
// lie before the call of the step.
void enemy9_3b8b(CpuState* cpu) {
    // CALL 0032h; MOV DL,0Fh; CALL 08D9h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3B8E)) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x0F);
    if (enemy9_call(cpu, enemylib_blink_colour, 0x3B93)) return;
    // MOV CX,[SI+42]; SUB CX,CS:[12h]; MOV DX,[SI+46]; SUB DX,CS:[14h];
    // CMP DX,C0h; JNB 3BAEh (CMP overwrites the SUBs' flags)
    cpu->cycles += 6;
    cpu->cx = (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_X) - enemy9_camera_x(cpu));
    cpu->dx = (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_Y) - enemy9_camera_y(cpu));
    enemy9_sub16(cpu, cpu->dx, 0xC0);
    bool vertical = rt_jae(cpu) != 0;
    if (!vertical) {
        // CMP DX,10h; JA 3BC5h
        cpu->cycles += 2;
        enemy9_sub16(cpu, cpu->dx, 0x10);
        vertical = !rt_ja(cpu);
    }
    if (vertical) {
        // MOV AL,80h; SUB AL,[SI+10]; MOV [SI+10],AL; effect 0Dh
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy9_sub8(cpu, 0x80, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        enemy9_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
        if (enemylib_effect(cpu, 0x0D, 0x3BC3)) return;
    }
    // CMP CX,50h; JB 3BDCh
    cpu->cycles += 2;
    enemy9_sub16(cpu, cpu->cx, 0x50);
    if (!rt_jb(cpu)) {
        // NEG BYTE [SI+10]; effect 0Dh
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy9_sub8(cpu, 0, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        if (enemylib_effect(cpu, 0x0D, 0x3BDA)) return;
    }
    // seventeen NOPs; CALL 0652h
    cpu->cycles += 17;
    if (enemy9_call(cpu, enemylib_step_direction, 0x3BF0)) return;
    enemy9_far_return_jump_to(cpu, 0x3BF0, enemylib_far_return);
}

// From 3CEBh: animation +26 = one of eight by the direction ((d + 16) >>
// 5), bytes +11 to +13 cleared, a step along the direction; the end.
static void enemy9_at_3ceb(CpuState* cpu) {
    // MOV AL,[SI+10]; ADD AL,16; SHR AL,5; MOV [SI+26],AL; MOV BYTE [SI+12],0;
    // MOV BYTE [SI+11],0; MOV BYTE [SI+12],0; MOV BYTE [SI+13],0; CALL 0652h
    cpu->cycles += 8;
    rt_set_lo(&cpu->ax, enemy9_add8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), 16));
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 5));
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_SET, rt_lo(cpu->ax));
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemy9_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    if (enemy9_call(cpu, enemylib_step_direction, 0x3D09)) return;
    enemy9_far_return_jump_to(cpu, 0x3D09, enemylib_far_return);
}

// enemy9_3c7f: on its first frame aimed at the player from 20 above
// (service 28) with the turn step +64 = 2, or -2 when the direction is
// above 192 or within 64-128; freed after frame 30 (it still moves in that
// frame); it turns by the step on frames 1-25, by seven steps on 13-20.
void enemy9_3c7f(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],1; JNZ 3CB4h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3C82)) return;
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,20; MOV AX,28; CALL 0016h
        cpu->cycles += 4;
        cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), 20);
        cpu->ax = 28;
        if (enemy9_call(cpu, enemylib_call_host, 0x3C97)) return;
        // MOV [SI+10],DL; MOV BYTE [SI+64],2; CMP BYTE [SI+10],C0h; JA 3CB0h
        cpu->cycles += 4;
        enemy9_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
        enemy9_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 2);
        enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), 0xC0);
        bool left = rt_ja(cpu) != 0;
        if (!left) {
            // CMP BYTE [SI+10],40h; JB 3CB4h
            cpu->cycles += 2;
            enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x40);
            if (!rt_jb(cpu)) {
                // CMP BYTE [SI+10],80h; JA 3CB4h
                cpu->cycles += 2;
                enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
                left = !rt_ja(cpu);
            }
        }
        if (left) {
            // MOV BYTE [SI+64],FEh
            cpu->cycles += 1;
            enemy9_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0xFE);
        }
    }
    // CMP WORD [SI+32],30; JBE 3CBEh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 30);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+2],0
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_IN_USE, 0);
    }
    // MOV AL,[SI+64]; CMP WORD [SI+32],12; JBE 3CE2h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy9_obj8(cpu, ENEMY_OBJ_SCRATCH));
    enemy9_cmp_frame(cpu, 12);
    if (!rt_jbe(cpu)) {
        // CMP WORD [SI+32],20; JA 3CE2h
        cpu->cycles += 2;
        enemy9_cmp_frame(cpu, 20);
        if (!rt_ja(cpu)) {
            // ADD [SI+10],AL seven times
            cpu->cycles += 7;
            for (int k = 0; k < 7; k++)
                enemy9_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy9_add8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
        }
    }
    // CMP WORD [SI+32],25; JA 3CEBh
    cpu->cycles += 2;
    enemy9_cmp_frame(cpu, 25);
    if (!rt_ja(cpu)) {
        // ADD [SI+10],AL
        cpu->cycles += 1;
        enemy9_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy9_add8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
    }
    enemy9_at_3ceb(cpu);
}
