// The fifth stage's blinking runner: four modes of one enemy that flashes as
// its strength runs low and moves towards larger x, deciding its next mode
// by comparing its x with the camera x plus a byte of its limit row (+64),
// and the near routine that reads that byte. Far-called by the main program
// once per object and frame with DS:SI = the record. Three modes load BX
// with an address and call the library's lone RET, which returns at once.
#include "translated/ja/enemy5/enemy5.h"

// enemy5_4333: near; AL = the limit byte of column AX in row +64, AH = 0,
// BX = its offset.
void enemy5_4333(CpuState* cpu) {
    // MOV BX,4347h; ADD BX,AX; MOV AL,[SI+64]; MOV AH,0; SHL AX,1; ADD BX,AX;
    // MOV AH,0; MOV AL,CS:[BX]; RET
    cpu->cycles += 9;
    cpu->bx = enemy5_add16(cpu, ENEMY5_RUNNER_LIMITS, cpu->ax);
    cpu->ax = enemy5_obj8(cpu, ENEMY_OBJ_SCRATCH);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bx = enemy5_add16(cpu, cpu->bx, cpu->ax);
    cpu->ax = enemy5_read8(cpu, cpu->cs, cpu->bx);
    rt_ret(cpu, 0);
}

// The start of every mode: CALL 0032h; CALL 08A0h.
static int enemy5_runner_start(CpuState* cpu, uint16_t start) {
    if (enemy5_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    return enemy5_call(cpu, enemylib_blink_by_strength, (uint16_t)(start + 6));
}

// MOV AX,column; CALL 4333h; MOV CX,CS:[12h]; ADD CX,AX; CMP [SI+42],CX:
// the object's x against the camera x plus the limit byte.
static int enemy5_runner_compare(CpuState* cpu, uint16_t column, uint16_t ret) {
    cpu->cycles += 1;
    cpu->ax = column;
    if (enemy5_call(cpu, enemy5_4333, ret)) return 1;
    cpu->cycles += 3;
    cpu->cx = enemy5_add16(cpu, enemy5_read16(cpu, cpu->cs, ENEMY_HOST_CX), cpu->ax);
    enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    return 0;
}

// MOV BX,b; CALL 002Dh: returns at once, BX kept.
static int enemy5_runner_vestige(CpuState* cpu, uint16_t bx, uint16_t ret) {
    cpu->cycles += 1;
    cpu->bx = bx;
    return enemy5_call(cpu, enemylib_near_return, ret);
}

// CMP BYTE [SI+12],1; JNZ: the pattern at which decisions are taken.
static int enemy5_runner_on_pattern(CpuState* cpu) {
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
    return rt_je(cpu);
}

// enemy5_4125: +27 = 6; at most at camera x + column 0 on pattern 1, mode
// 3/3.
void enemy5_4125(CpuState* cpu) {
    if (enemy5_runner_start(cpu, 0x4125)) return;
    // MOV BYTE [SI+27],6
    cpu->cycles += 1;
    enemy5_set_obj8(cpu, ENEMY_OBJ_BOX_X, 6);
    if (enemy5_runner_compare(cpu, 0, 0x4135)) return;
    // JA 414Eh; CMP BYTE [SI+12],1; JNZ 414Eh
    cpu->cycles += 1;
    if (!rt_ja(cpu) && enemy5_runner_on_pattern(cpu)) {
        // MOV AL,3; MOV AH,3; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0303, 0x414E)) return;
    }
    enemy5_far_return_jump(cpu, 0x414E);
}

// enemy5_4151: 4 right per frame; from frame 16 on pattern 1 a random mode
// 0-2 (animation the same) and a random row 0-7.
void enemy5_4151(CpuState* cpu) {
    if (enemy5_runner_start(cpu, 0x4151)) return;
    if (enemy5_runner_vestige(cpu, 0x4236, 0x415D)) return;
    // ADD WORD [SI+34],4; CMP WORD [SI+32],16; JB 4187h
    cpu->cycles += 3;
    enemy5_set_obj16(cpu, ENEMY_OBJ_DX, enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_DX), 4));
    enemy5_cmp_frame(cpu, 16);
    if (!rt_jb(cpu)) {
        // CMP BYTE [SI+12],1; JNZ 4187h
        if (enemy5_runner_on_pattern(cpu)) {
            // MOV AX,23; MOV DH,3; CALL 0016h
            cpu->cycles += 2;
            cpu->ax = 23;
            rt_set_hi(&cpu->dx, 3);
            if (enemy5_call(cpu, enemylib_call_host, 0x4175)) return;
            // MOV AL,DL; MOV AH,DL; CALL 074Ah
            cpu->cycles += 2;
            cpu->ax = (uint16_t)(rt_lo(cpu->dx) << 8 | rt_lo(cpu->dx));
            if (enemy5_call(cpu, enemylib_set_mode, 0x417C)) return;
            // MOV DH,8; MOV AX,23; CALL 0016h
            cpu->cycles += 2;
            rt_set_hi(&cpu->dx, 8);
            cpu->ax = 23;
            if (enemy5_call(cpu, enemylib_call_host, 0x4184)) return;
            // MOV [SI+64],DL
            cpu->cycles += 1;
            enemy5_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->dx));
        }
    }
    enemy5_far_return_jump(cpu, 0x4187);
}

// enemy5_418a: 3 right on even frames, 4 on odd ones; the player right of
// it, or at most at camera x + column 0 on pattern 1: mode 3/3.
void enemy5_418a(CpuState* cpu) {
    if (enemy5_runner_start(cpu, 0x418A)) return;
    if (enemy5_runner_vestige(cpu, 0x426A, 0x4196)) return;
    // MOV AX,3; TEST BYTE [SI+32],1; JZ 41A3h
    cpu->cycles += 3;
    cpu->ax = 3;
    enemy5_logic8(cpu, (uint8_t)(enemy5_obj8(cpu, ENEMY_OBJ_FRAME) & 1));
    if (!rt_je(cpu)) {
        // MOV AX,4
        cpu->cycles += 1;
        cpu->ax = 4;
    }
    // ADD [SI+34],AX; MOV AX,0; CALL 0016h
    cpu->cycles += 2;
    enemy5_set_obj16(cpu, ENEMY_OBJ_DX, enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_DX), cpu->ax));
    cpu->ax = 0;
    if (enemy5_call(cpu, enemylib_call_host, 0x41AB)) return;
    // CMP CX,[SI+42]; JA 41C8h
    cpu->cycles += 2;
    enemy5_sub16(cpu, cpu->cx, enemy5_obj16(cpu, ENEMY_OBJ_X));
    int turn = rt_ja(cpu);
    if (!turn) {
        if (enemy5_runner_compare(cpu, 0, 0x41B6)) return;
        // JA 41CFh; CMP BYTE [SI+12],1; JNZ 41CFh
        cpu->cycles += 1;
        if (!rt_ja(cpu)) {
            turn = enemy5_runner_on_pattern(cpu);
        }
    }
    if (turn) {
        // MOV AL,3; MOV AH,3; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0303, 0x41CF)) return;
    }
    enemy5_far_return_jump(cpu, 0x41CF);
}

// enemy5_41d2: 5 right per frame; at least at camera x + column 1 on
// pattern 1, mode 1/1.
void enemy5_41d2(CpuState* cpu) {
    if (enemy5_runner_start(cpu, 0x41D2)) return;
    if (enemy5_runner_vestige(cpu, 0x4250, 0x41DE)) return;
    // ADD WORD [SI+34],5
    cpu->cycles += 1;
    enemy5_set_obj16(cpu, ENEMY_OBJ_DX, enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_DX), 5));
    if (enemy5_runner_compare(cpu, 1, 0x41E8)) return;
    // JB 4201h; CMP BYTE [SI+12],1; JNZ 4201h
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        if (enemy5_runner_on_pattern(cpu)) {
            // MOV AL,1; MOV AH,1; CALL 074Ah
            if (enemy5_set_mode(cpu, 0x0101, 0x4201)) return;
        }
    }
    enemy5_far_return_jump(cpu, 0x4201);
}

// enemy5_4204: a lone RET.
void enemy5_4204(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
