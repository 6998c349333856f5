// The ninth stage spawning behaviours: the burst of nine pieces, the shot on
// a pattern and the spreading pairs. New objects come from the library
// reserving spawn (which keeps AX, BX, CX and DX, so a run of spawns changes
// only BH between them), all with flags FFh and no carried kind; their
// results are never tested.
#include "translated/ja/enemy9/enemy9.h"

// MOV BH,dir; CALL fn (returning to `ret`): one more of a run of spawns or
// speeds. Nonzero: return at once.
static int enemy9_again(CpuState* cpu, uint8_t bh, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, bh);
    return enemy9_call(cpu, fn, ret);
}

// enemy9_37c0 (near, BP kept): nine pieces of type 4Fh at the object: four
// at a random direction 224-255 or 0-31 (DL - 32 of a draw below 64) and a
// random vertical speed -12 to -5 (DL - 12 of a draw below 8), then five at
// (64, -7), (192, -7), (32, -8), (224, -8), (0, -9); the object stopped;
// effect 17h.
void enemy9_37c0(CpuState* cpu) {
    // PUSH BP; MOV AH,FFh; MOV AL,4Fh; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemy9_push16(cpu, cpu->bp);
    cpu->ax = 0xFF4F;
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy9_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    for (;;) {
        // PUSH BP; PUSH DX; PUSH AX; MOV DH,40h; MOV AX,23; CALL 0016h
        cpu->cycles += 5;
        enemy9_push16(cpu, cpu->bp);
        enemy9_push16(cpu, cpu->dx);
        enemy9_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 0x40);
        cpu->ax = 23;
        if (enemy9_call(cpu, enemylib_call_host, 0x37D9)) return;
        // MOV BH,DL; SUB BH,20h; POP AX; POP DX; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 5;
        rt_set_hi(&cpu->bx, enemy9_sub8(cpu, rt_lo(cpu->dx), 0x20));
        cpu->ax = enemy9_pop16(cpu);
        cpu->dx = enemy9_pop16(cpu);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x37E5)) return;
        // PUSH DX; PUSH AX; MOV DH,8; MOV AX,23; CALL 0016h
        cpu->cycles += 4;
        enemy9_push16(cpu, cpu->dx);
        enemy9_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 8);
        cpu->ax = 23;
        if (enemy9_call(cpu, enemylib_call_host, 0x37EF)) return;
        // MOV BH,DL; SUB BH,0Ch; POP AX; POP DX; CALL 17FFh
        cpu->cycles += 4;
        rt_set_hi(&cpu->bx, enemy9_sub8(cpu, rt_lo(cpu->dx), 0x0C));
        cpu->ax = enemy9_pop16(cpu);
        cpu->dx = enemy9_pop16(cpu);
        if (enemy9_call(cpu, enemylib_child_set_vspeed, 0x37F9)) return;
        // POP BP; DEC BP; JNZ 37CEh
        cpu->cycles += 3;
        cpu->bp = enemy9_pop16(cpu);
        cpu->bp = enemy9_dec16(cpu, cpu->bp);
        enemy9_poll(cpu, 0x37FB);
        if (rt_je(cpu)) break;
    }
    // MOV BH,40h; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3804)) return;
    // The pairs (spawn direction, speed).
    static const uint8_t rest[] = {0xF9, 0xC0, 0xF9, 0x20, 0xF8, 0xE0, 0xF8, 0x00, 0xF7};
    for (int k = 0; k < 9; k++) {
        TranslatedFn fn = (k & 1) ? enemylib_spawn_object_reserve : enemylib_child_set_vspeed;
        if (enemy9_again(cpu, rest[k], fn, (uint16_t)(0x3809 + 5 * k))) return;
    }
    // CALL 08E7h
    if (enemy9_call(cpu, enemylib_stop_object, 0x3834)) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemy9_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, 0x3842)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// From 3870h: one shot of type 4Dh (flags AH as found) from 9 above in the
// spawner's direction; effect 19h while the spawner is in view (its byte
// +0, whatever the spawn gave); the end.
static void enemy9_at_3870(CpuState* cpu) {
    // MOV AL,4Dh; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,9; MOV BH,[SI+10];
    // MOV BL,FFh; CALL 03D0h
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, 0x4D);
    cpu->cx = enemy9_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), 9);
    rt_set_hi(&cpu->bx, enemy9_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_set_lo(&cpu->bx, 0xFF);
    if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3883)) return;
    // CMP BYTE [SI],1; JNZ 3897h
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (rt_je(cpu)) {
        // effect 19h
        if (enemylib_effect(cpu, 0x19, 0x3895)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x3897, enemylib_far_return);
}

// enemy9_3865: the shot on every frame whose pattern is 2, with flags FFh.
void enemy9_3865(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+12],2; JNZ 3897h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3868)) return;
    cpu->cycles += 2;
    enemy9_sub8(cpu, enemy9_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (!rt_je(cpu)) {
        enemy9_far_return_jump_to(cpu, 0x3897, enemylib_far_return);
        return;
    }
    // MOV AH,FFh
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0xFF);
    enemy9_at_3870(cpu);
}

// enemy9_3c1b: on frames 1-4 the box grows (+38 by 1, +40 by 3), after them
// flag +9 is cleared; on every fourth frame two of type 33h at 6 below, half
// the counter to each side, direction 0, and effect 2Ch. The counter is
// never reset here.
void enemy9_3c1b(CpuState* cpu) {
    // CALL 0032h; MOV AX,[SI+32]; CMP AX,5; JB 3C2Ch
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x3C1E)) return;
    cpu->cycles += 3;
    cpu->ax = enemy9_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy9_sub16(cpu, cpu->ax, 5);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+9],0; JMP 3C33h
        cpu->cycles += 2;
        enemy9_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    } else {
        // INC WORD [SI+38]; ADD WORD [SI+40],3 (AND overwrites their flags)
        cpu->cycles += 2;
        enemy9_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_HALF_WIDTH) + 1));
        enemy9_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT) + 3));
    }
    // MOV DX,AX; AND DX,3; JNZ 3C6Fh
    cpu->cycles += 3;
    cpu->dx = enemy9_logic16(cpu, (uint16_t)(cpu->ax & 3));
    if (rt_je(cpu)) {
        // SHR AX,1; PUSH AX; MOV CX,[SI+42]; ADD CX,AX; MOV AH,FFh; MOV AL,33h;
        // MOV DX,[SI+46]; ADD DX,6; MOV BH,0; MOV BL,FFh; CALL 03D0h (the
        // last ADD's flags stay for the call)
        cpu->cycles += 10;
        cpu->ax = (uint16_t)(cpu->ax >> 1);
        enemy9_push16(cpu, cpu->ax);
        cpu->cx = (uint16_t)(enemy9_obj16(cpu, ENEMY_OBJ_X) + cpu->ax);
        cpu->ax = 0xFF33;
        cpu->dx = enemy9_add16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_Y), 6);
        cpu->bx = 0x00FF;
        if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3C53)) return;
        // POP AX; MOV CX,[SI+42]; SUB CX,AX; MOV AH,FFh; MOV AL,33h; CALL 03D0h
        cpu->cycles += 5;
        cpu->ax = enemy9_pop16(cpu);
        cpu->cx = enemy9_sub16(cpu, enemy9_obj16(cpu, ENEMY_OBJ_X), cpu->ax);
        cpu->ax = 0xFF33;
        if (enemy9_call(cpu, enemylib_spawn_object_reserve, 0x3C60)) return;
        // effect 2Ch
        if (enemylib_effect(cpu, 0x2C, 0x3C6D)) return;
    }
    enemy9_far_return_jump_to(cpu, 0x3C6F, enemylib_far_return);
}

// enemy9_37af: the carried kind dropped, mode 1/1, the burst of nine; it
// ends with its own RETF.
void enemy9_37af(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x37B2)) return;
    if (enemy9_call(cpu, enemylib_drop_carried, 0x37B5)) return;
    // MOV AL,1; MOV AH,1; CALL 074Ah; CALL 37C0h
    if (enemy9_set_mode(cpu, 0x0101, 0x37BC)) return;
    if (enemy9_call(cpu, enemy9_37c0, 0x37BF)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
