// The fifth stage's rider and its wobbling shot: an object that rides the
// first record of type 2Fh (whatever its state, as the game does) 15 below
// it with a bob of one pixel and fires a type-30h shot on pattern 2, and a
// shot with one of three random openings towards larger x before it turns
// towards smaller x. Far-called by the main program once per object and
// frame with DS:SI = the record.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_4284: the search over the 25 records by their type byte; found,
// +22 = its index and the rider at its x and y + 15 (+ 1 on frames 2, 3
// of every 4); on pattern 2 a shot facing C0h and effect 1Ch.
void enemy5_4284(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x4287)) return;
    // MOV BP,CS:[0Eh]; MOV AL,0; MOV CX,25
    cpu->cycles += 3;
    cpu->bp = enemy5_read16(cpu, cpu->cs, ENEMY_HOST_BX);
    rt_set_lo(&cpu->ax, 0);
    cpu->cx = 25;
    int found = 0;
    for (;;) {
        // CMP BYTE DS:[BP+14],2Fh; JZ 42A2h
        cpu->cycles += 2;
        enemy5_sub8(cpu, enemy5_read8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_TYPE)), 0x2F);
        if (rt_je(cpu)) {
            found = 1;
            break;
        }
        // ADD BP,128; INC AL; LOOP 4291h
        cpu->cycles += 3;
        cpu->bp = enemy5_add16(cpu, cpu->bp, 128);
        rt_set_lo(&cpu->ax, enemy5_inc8(cpu, rt_lo(cpu->ax)));
        enemy5_poll(cpu, 0x429E);
        if (--cpu->cx == 0) break;
    }
    if (!found) {
        // JMP 42E7h
        cpu->cycles += 1;
        enemy5_far_return_jump(cpu, 0x42E7);
        return;
    }
    // MOV [SI+22],AL; MOV AX,DS:[BP+42]; MOV [SI+42],AX; MOV AX,DS:[BP+46];
    // ADD AX,15; MOV [SI+46],AX
    cpu->cycles += 6;
    enemy5_set_obj8(cpu, ENEMY_OBJ_PARENT, rt_lo(cpu->ax));
    cpu->ax = enemy5_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_X));
    enemy5_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = enemy5_add16(cpu, enemy5_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_Y)), 15);
    enemy5_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    // MOV AX,[SI+32]; AND AX,3; SHR AX,1; ADD [SI+46],AX
    cpu->cycles += 4;
    cpu->ax = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 3));
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    enemy5_set_obj16(cpu, ENEMY_OBJ_Y, enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    // CMP BYTE [SI+12],2; JNZ 42E7h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (rt_je(cpu)) {
        // MOV AL,30h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,C0h;
        // MOV BL,FFh; CALL 03D0h
        cpu->cycles += 6;
        cpu->ax = 0xFF30;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy5_obj16(cpu, ENEMY_OBJ_Y);
        cpu->bx = 0xC0FF;
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, 0x42D8)) return;
        // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,1Ch; CALL 0016h
        cpu->cycles += 5;
        enemy5_push16(cpu, cpu->bx);
        enemy5_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, 0);
        cpu->ax = 12;
        cpu->bx = 0x001C;
        if (enemy5_call(cpu, enemylib_call_host, 0x42E5)) return;
        // POP DX; POP BX
        cpu->cycles += 2;
        cpu->dx = enemy5_pop16(cpu);
        cpu->bx = enemy5_pop16(cpu);
    }
    enemy5_far_return_jump(cpu, 0x42E7);
}

// enemy5_42ea: on frame 1 a kind 0-2 (+64) and direction 40h; frames 1-6:
// kind 0 two horizontal steps, kinds 1 and 2 a turn by +11 or -11, a step
// along the direction and 4 right; from frame 7 facing C0h, one step.
void enemy5_42ea(CpuState* cpu) {
    // CALL 0032h; CMP WORD [SI+32],1; JNZ 4302h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x42ED)) return;
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,23; MOV DH,3; CALL 0016h
        cpu->cycles += 2;
        cpu->ax = 23;
        rt_set_hi(&cpu->dx, 3);
        if (enemy5_call(cpu, enemylib_call_host, 0x42FB)) return;
        // MOV [SI+64],DL; MOV BYTE [SI+10],40h
        cpu->cycles += 2;
        enemy5_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->dx));
        enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x40);
    }
    // CMP WORD [SI+32],6; JA 4329h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 6);
    if (rt_ja(cpu)) {
        // MOV BYTE [SI+10],C0h
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 0xC0);
    } else {
        // CMP BYTE [SI+64],0; JZ 4324h
        cpu->cycles += 2;
        enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_SCRATCH), 0);
        if (rt_je(cpu)) {
            // CALL 058Ah; JMP 432Dh
            if (enemy5_call(cpu, enemylib_step_x, 0x4327)) return;
            cpu->cycles += 1;
        } else {
            // MOV AL,0Bh; CMP BYTE [SI+64],1; JZ 431Bh; MOV AL,F5h
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, 0x0B);
            enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_SCRATCH), 1);
            if (!rt_je(cpu)) {
                cpu->cycles += 1;
                rt_set_lo(&cpu->ax, 0xF5);
            }
            // ADD [SI+10],AL; CALL 0652h
            cpu->cycles += 1;
            enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy5_add8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
            if (enemy5_call(cpu, enemylib_step_direction, 0x431E)) return;
            // ADD WORD [SI+42],4; JMP 4330h
            cpu->cycles += 2;
            enemy5_set_obj16(cpu, ENEMY_OBJ_X, enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), 4));
            enemy5_far_return_jump(cpu, 0x4330);
            return;
        }
    }
    // CALL 058Ah
    if (enemy5_call(cpu, enemylib_step_x, 0x4330)) return;
    enemy5_far_return_jump(cpu, 0x4330);
}
