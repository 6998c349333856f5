// The sixth stage's ground search: an object kept in the player's column
// that looks, in three rows of 16 pixels from 33 above the player's y down,
// for the first map code marked in the stage's cell table. The two
// far-called behaviours over it end with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

void enemy6_cmp_cell(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_hi(&cpu->dx, 0);
    enemy6_push16(cpu, cpu->bx);
    cpu->bx = cpu->dx;
    enemy6_sub8(cpu, enemy6_read8(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY6_CELL_TABLE)), 1);
    cpu->bx = enemy6_pop16(cpu);
}

// enemy6_3547 (near): the object at the player's x and on the row under
// test (aligned to 16); service 45 with CX the player's x throughout and DX
// the row value unaligned, the row value and the counter in BP kept on the
// stack across it. A marked code: service 36, direction 192 when it answers
// DX = 1 (else 64), carry set. None in the three rows: carry clear.
void enemy6_3547(CpuState* cpu) {
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy6_call(cpu, enemylib_call_host, 0x354D)) return;
    // MOV [SI+42],CX; SUB DX,33; MOV BP,3
    cpu->cycles += 3;
    enemy6_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    cpu->dx = enemy6_sub16(cpu, cpu->dx, 33);
    cpu->bp = 3;
    for (;;) {
        // MOV AX,DX; AND AX,FFF0h; MOV [SI+46],AX; PUSH DX; PUSH BP; MOV AX,45; CALL 0016h
        cpu->cycles += 6;
        cpu->ax = enemy6_logic16(cpu, (uint16_t)(cpu->dx & 0xFFF0));
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy6_push16(cpu, cpu->dx);
        enemy6_push16(cpu, cpu->bp);
        cpu->ax = 45;
        if (enemy6_call(cpu, enemylib_call_host, 0x3566)) return;
        // the look-up; POP BP; POP DX; JZ 357Eh
        enemy6_cmp_cell(cpu);
        cpu->cycles += 3;
        cpu->bp = enemy6_pop16(cpu);
        cpu->dx = enemy6_pop16(cpu);
        if (rt_je(cpu)) break;
        // ADD DX,16; DEC BP; JNZ 3556h
        cpu->cycles += 3;
        cpu->dx = enemy6_add16(cpu, cpu->dx, 16);
        cpu->bp = enemy6_dec16(cpu, cpu->bp);
        int again = rt_jne(cpu);
        enemy6_poll(cpu, 0x357A);
        if (!again) {
            // CLC; RET
            cpu->cycles += 2;
            rt_clc(cpu);
            rt_ret(cpu, 0);
            return;
        }
    }
    // MOV AX,36; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 36;
    if (enemy6_call(cpu, enemylib_call_host, 0x3584)) return;
    // MOV AL,64; CMP DX,1; JNZ 358Dh
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, 64);
    enemy6_sub16(cpu, cpu->dx, 1);
    if (rt_je(cpu)) {
        // MOV AL,192
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, 192);
    }
    // MOV [SI+10],AL; STC; RET
    cpu->cycles += 3;
    enemy6_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

// enemy6_34f8: the search; mode 1/1 on a find. Without one it jumps to the
// end of 350Ah, whose JMP it shares.
void enemy6_34f8(CpuState* cpu) {
    // CALL 0032h; CALL 3547h; JNC 3544h
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x34FB)) return;
    if (enemy6_call(cpu, enemy6_3547, 0x34FE)) return;
    cpu->cycles += 1;
    if (rt_jae(cpu)) {
        enemy6_far_return_jump(cpu, 0x3544);
        return;
    }
    // MOV AH,1; MOV AL,1; CALL 074Ah
    if (enemy6_set_mode(cpu, 0x0101, 0x3507)) return;
    enemy6_far_return_jump(cpu, 0x3507);
}

// enemy6_350a: mode and image 1 when the player's x is the object's, else 2
// or 3 as service 46 answers CX = 8000h or not (set only when the image byte
// differs); then the search, and mode 0/0 when it fails.
void enemy6_350a(CpuState* cpu) {
    // CALL 0032h; MOV AX,0; CALL 0016h
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x350D)) return;
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy6_call(cpu, enemylib_call_host, 0x3513)) return;
    // MOV DL,1; CMP [SI+42],CX; JZ 352Ah
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (!rt_je(cpu)) {
        // MOV AX,46; CALL 0016h
        cpu->cycles += 1;
        cpu->ax = 46;
        if (enemy6_call(cpu, enemylib_call_host, 0x3520)) return;
        // MOV DL,2; CMP CX,8000h; JZ 352Ah; MOV DL,3
        cpu->cycles += 3;
        rt_set_lo(&cpu->dx, 2);
        enemy6_sub16(cpu, cpu->cx, 0x8000);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            rt_set_lo(&cpu->dx, 3);
        }
    }
    // CMP [SI+26],DL; JZ 3536h
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ANIM_SET), rt_lo(cpu->dx));
    if (!rt_je(cpu)) {
        // MOV AL,DL; MOV AH,DL; CALL 074Ah
        cpu->cycles += 2;
        uint8_t code = rt_lo(cpu->dx);
        cpu->ax = (uint16_t)(code << 8 | code);
        if (enemy6_call(cpu, enemylib_set_mode, 0x3536)) return;
    }
    // CALL 3547h; JC 3544h
    if (enemy6_call(cpu, enemy6_3547, 0x3539)) return;
    cpu->cycles += 1;
    if (rt_jae(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah; NOP; NOP
        if (enemy6_set_mode(cpu, 0x0000, 0x3542)) return;
        cpu->cycles += 2;
    }
    enemy6_far_return_jump(cpu, 0x3544);
}
