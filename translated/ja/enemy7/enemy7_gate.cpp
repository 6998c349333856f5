// The seventh stage's gated attack: a waiter that starts its sequence at
// random while the gate byte of the image (CS:36ACh, shared by every
// object) is free and then holds it; the sequence that creates two
// children with random phases and frees the gate at its end; the children
// stepping through the image's cycle of 16 directions; and the stage's
// closing routine, which frees the gate too. Far-called once per object and
// frame; all but the closing routine (its own RETF) end with the JMP to the
// lone RETF at 09B8h.
#include "translated/ja/enemy7/enemy7.h"

static uint8_t gate(CpuState* cpu) { return enemy7_read8(cpu, cpu->cs, ENEMY7_MODE1_GATE); }
static void set_gate(CpuState* cpu, uint8_t v) { enemy7_write8(cpu, cpu->cs, ENEMY7_MODE1_GATE, v); }

// enemy7_367c: on pattern 1 with the gate free a draw of 3 each frame; a 2
// gives mode 1/1 and holds the gate.
void enemy7_367c(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x367F)) return;
    // CMP BYTE [SI+12],1; JNZ end; CMP BYTE CS:[36ACh],1; JZ end
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        enemy7_sub8(cpu, gate(cpu), 1);
        if (!rt_je(cpu)) {
            // MOV DH,3; MOV AX,23; CALL 0016h
            cpu->cycles += 2;
            rt_set_hi(&cpu->dx, 3);
            cpu->ax = 23;
            if (enemy7_call(cpu, enemylib_call_host, 0x3695)) return;
            // CMP DL,2; JNZ end
            cpu->cycles += 2;
            enemy7_sub8(cpu, rt_lo(cpu->dx), 2);
            if (rt_je(cpu)) {
                if (enemy7_set_mode(cpu, 0x0101, 0x36A1)) return;
                // MOV BYTE CS:[36ACh],1
                cpu->cycles += 1;
                set_gate(cpu, 1);
            }
        }
    }
    enemy7_far_return_jump_to(cpu, 0x36A7, enemylib_09b8);
}

// PUSHA; PUSH DS; PUSH ES; MOV DH,10h; MOV AX,23; CALL 0016h; MOV AL,DL;
// MOV BX,40h; CALL 0579h; POP ES; POP DS; POPA: byte +64 of the record DI
// (unless FFFFh) = a draw of 16; the registers as before. The service keeps
// DI, so the write lands in the record just made.
static int give_phase(CpuState* cpu, uint16_t at) {
    cpu->cycles += 5;
    rt_pusha(cpu);
    enemy7_push16(cpu, cpu->ds);
    enemy7_push16(cpu, cpu->es);
    rt_set_hi(&cpu->dx, 0x10);
    cpu->ax = 23;
    if (enemy7_call(cpu, enemylib_call_host, (uint16_t)(at + 11))) return 1;
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, rt_lo(cpu->dx));
    cpu->bx = ENEMY7_OBJ_PHASE;
    if (enemy7_call(cpu, enemylib_0579, (uint16_t)(at + 19))) return 1;
    cpu->cycles += 3;
    cpu->es = enemy7_pop16(cpu);
    cpu->ds = enemy7_pop16(cpu);
    rt_popa(cpu);
    return 0;
}

// enemy7_36ad: frame 20 +8 = 1 and effect 29h; frame 46 +8 = 0; frame 35
// two type-30h children at (x - 4, y - 6) and (x + 5, y - 6), each with a
// phase drawn; from pattern 42 mode 0/0 and the gate freed.
void enemy7_36ad(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x36B0)) return;
    // CMP WORD [SI+32],20; JNZ; MOV BYTE [SI+8],1; effect 29h
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 20);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        if (enemylib_effect(cpu, 0x29, 0x36C7)) return;
    }
    // CMP WORD [SI+32],46; JNZ; MOV BYTE [SI+8],0
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 46);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    }
    // CMP WORD [SI+32],35; JNZ ends
    cpu->cycles += 2;
    enemy7_cmp_frame(cpu, 35);
    if (rt_je(cpu)) {
        // MOV AL,30h; MOV AH,FFh; MOV CX,[SI+42]; SUB CX,4; MOV DX,[SI+46];
        // SUB DX,6; MOV BH,FFh; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 8;
        cpu->ax = 0xFF30;
        cpu->cx = enemy7_obj16(cpu, ENEMY_OBJ_X);
        cpu->cx = enemy7_sub16(cpu, cpu->cx, 4);
        cpu->dx = enemy7_obj16(cpu, ENEMY_OBJ_Y);
        cpu->dx = enemy7_sub16(cpu, cpu->dx, 6);
        cpu->bx = 0xFFFF;
        if (enemy7_call(cpu, enemylib_spawn_object_reserve, 0x36F0)) return;
        if (give_phase(cpu, 0x36F0)) return;
        // MOV CX,[SI+42]; ADD CX,5; CALL 03D0h
        cpu->cycles += 2;
        cpu->cx = enemy7_add16(cpu, enemy7_obj16(cpu, ENEMY_OBJ_X), 5);
        if (enemy7_call(cpu, enemylib_spawn_object_reserve, 0x370F)) return;
        if (give_phase(cpu, 0x370F)) return;
    }
    // CMP BYTE [SI+12],42; JB end
    cpu->cycles += 2;
    enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 42);
    if (!rt_jb(cpu)) {
        if (enemy7_set_mode(cpu, 0x0000, 0x3732)) return;
        // MOV BYTE CS:[36ACh],0
        cpu->cycles += 1;
        set_gate(cpu, 0);
    }
    enemy7_far_return_jump_to(cpu, 0x3738, enemylib_09b8);
}

// enemy7_373b (closing routine): frees the gate and counts the active
// records among slots 0-4 (byte +2 summed). Exactly one: service 9 with
// DL = 7, +15 = 24, the sweep, a type-17h object at its place (direction 0,
// carried kind FFh). Otherwise: the drop, type 21, service 15 with DX = 4.
// RETF.
void enemy7_373b(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x373E)) return;
    // MOV BYTE CS:[36ACh],0; PUSH BP; MOV AL,0; MOV BP,CS:[0Eh]; MOV CX,5
    cpu->cycles += 5;
    set_gate(cpu, 0);
    enemy7_push16(cpu, cpu->bp);
    rt_set_lo(&cpu->ax, 0);
    cpu->bp = enemy7_read16(cpu, cpu->cs, ENEMY_HOST_BX);
    cpu->cx = 5;
    do {
        // ADD AL,DS:[BP+2]; ADD BP,128; LOOP 374Fh
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy7_add8(cpu, rt_lo(cpu->ax), enemy7_read8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_IN_USE))));
        cpu->bp = enemy7_add16(cpu, cpu->bp, 128);
        enemy7_poll(cpu, 0x3757);
    } while (--cpu->cx != 0);
    // POP BP; CMP AL,1; JNZ other
    cpu->cycles += 3;
    cpu->bp = enemy7_pop16(cpu);
    enemy7_sub8(cpu, rt_lo(cpu->ax), 1);
    if (rt_je(cpu)) {
        // MOV DL,7; MOV AX,9; CALL 0016h
        cpu->cycles += 2;
        rt_set_lo(&cpu->dx, 7);
        cpu->ax = 9;
        if (enemy7_call(cpu, enemylib_call_host, 0x3766)) return;
        // MOV BYTE [SI+15],18h; CALL 08F8h
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_CARRIED, 0x18);
        if (enemy7_call(cpu, enemylib_sweep_notify, 0x376D)) return;
        // MOV AL,17h; MOV AH,FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0;
        // MOV BL,FFh; CALL 0392h; JMP SHORT end
        cpu->cycles += 6;
        cpu->ax = 0xFF17;
        cpu->cx = enemy7_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy7_obj16(cpu, ENEMY_OBJ_Y);
        cpu->bx = 0x00FF;
        if (enemy7_call(cpu, enemylib_spawn_object, 0x377E)) return;
        cpu->cycles += 1;
    } else {
        if (enemy7_call(cpu, enemylib_drop_carried, 0x3783)) return;
        if (enemy7_call(cpu, enemylib_become_type21, 0x3786)) return;
        // PUSH DX; MOV DX,4; MOV AX,15; CALL 0016h; POP DX
        cpu->cycles += 3;
        enemy7_push16(cpu, cpu->dx);
        cpu->dx = 4;
        cpu->ax = 15;
        if (enemy7_call(cpu, enemylib_call_host, 0x3790)) return;
        cpu->cycles += 1;
        cpu->dx = enemy7_pop16(cpu);
    }
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemy7_3792: direction = entry (+64 AND 0Fh) of the cycle at CS:37BFh,
// the step, +64 up by one; mode and image both the top two bits of the x
// fraction (word +44 >> 14), which clears the counter every frame.
void enemy7_3792(CpuState* cpu) {
    if (enemy7_call(cpu, enemylib_save_host_regs, 0x3795)) return;
    // MOV AL,[SI+64]; AND AX,0Fh; MOV BP,37BFh; ADD BP,AX; MOV AL,CS:[BP];
    // MOV [SI+10],AL; CALL 0652h
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, enemy7_obj8(cpu, ENEMY7_OBJ_PHASE));
    cpu->ax = enemy7_logic16(cpu, (uint16_t)(cpu->ax & 0x0F));
    cpu->bp = enemy7_add16(cpu, ENEMY7_DIRECTION_CYCLE, cpu->ax);
    rt_set_lo(&cpu->ax, enemy7_read8(cpu, cpu->cs, cpu->bp));
    enemy7_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    if (enemy7_call(cpu, enemylib_step_direction, 0x37AA)) return;
    // INC BYTE [SI+64]; MOV DX,[SI+44]; XCHG DH,DL; SHR DL,6; MOV AL,DL;
    // MOV AH,DL; CALL 074Ah
    cpu->cycles += 6;
    enemy7_set_obj8(cpu, ENEMY7_OBJ_PHASE, enemy7_inc8(cpu, enemy7_obj8(cpu, ENEMY7_OBJ_PHASE)));
    uint16_t w = enemy7_obj16(cpu, ENEMY_OBJ_X_FRACTION);
    cpu->dx = (uint16_t)(w << 8 | w >> 8);
    rt_set_lo(&cpu->dx, (uint8_t)rt_shr8(cpu, rt_lo(cpu->dx), 6));
    cpu->ax = (uint16_t)(rt_lo(cpu->dx) << 8 | rt_lo(cpu->dx));
    if (enemy7_call(cpu, enemylib_set_mode, 0x37BC)) return;
    enemy7_far_return_jump_to(cpu, 0x37BC, enemylib_09b8);
}
