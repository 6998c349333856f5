// The tenth stage's launchers: the ring of eight with staggered delays, the
// row and the spread, and the gun with two fire patterns.
#include "translated/ja/enemy10/enemy10.h"

// enemy10_394f: the ring launcher. Effect 2Bh every frame; on frame 76
// eight objects of type 34h from 16 above it with the directions 0, 32,
// ..., 224 and the delays 0, 4, ..., 28 in their +68; from pattern 79
// mode 1/1.
void enemy10_394f(CpuState* cpu) {
    // CALL 0032h; CALL 08F6h; effect 2Bh
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3952)) return;
    if (enemy10_call(cpu, enemylib_blink_by_strength, 0x3955)) return;
    if (enemylib_effect(cpu, 0x2B, 0x3962)) return;
    // MOV AX,[SI+32]; CMP AX,76; JNZ 39D8h
    cpu->cycles += 3;
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_sub16(cpu, cpu->ax, 76);
    if (rt_je(cpu)) {
        // MOV AX,FF34h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,16; MOV BX,00FFh; CALL 03D0h
        cpu->cycles += 5;
        cpu->ax = 0xFF34;
        cpu->cx = enemy10_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 16);
        cpu->bx = 0x00FF;
        if (enemy10_call(cpu, enemylib_spawn_object_reserve, 0x397E)) return;
        // Seven times MOV WORD [DI+68],delay; MOV BH,direction; CALL 03D0h,
        // then MOV WORD [DI+68],28. A spawn that found no record leaves DI =
        // FFFFh: its delay is not stored (it would land in the main
        // program's data at 0043h).
        for (int k = 1; k <= 8; k++) {
            cpu->cycles += 1;
            if (cpu->di != 0xFFFF) enemy10_write16(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY10_OBJ_DELAY), (uint16_t)(4 * (k - 1)));
            if (k == 8) break;
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, (uint8_t)(32 * k));
            if (enemy10_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(0x397E + 10 * k))) return;
        }
        // effect 2Ch
        if (enemylib_effect(cpu, 0x2C, 0x39D6)) return;
    }
    // CMP BYTE [SI+12],79; JB 39E9h
    cpu->cycles += 2;
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 79);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah; MOV BYTE [SI+8],1
        if (enemy10_set_mode(cpu, 0x0101, 0x39E5)) return;
        cpu->cycles += 1;
        enemy10_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    }
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x39E9, enemylib_far_return);
}

static const uint16_t spread_returns[] = {0x3B12, 0x3B18};
static const uint16_t row_returns[] = {0x3B3D, 0x3B4B, 0x3B59, 0x3B67};

// enemy10_3ae8: on frame 5 a row of four objects of type 35h across view
// y 112 from view x 14, 17 apart; on frame 18 three of type 37h from 30
// above it at d - 32, d and d + 32; from frame 5 +9 = 1, and from pattern
// 45 mode 1/1.
void enemy10_3ae8(CpuState* cpu) {
    // CALL 0032h; CALL 08F6h; CMP WORD [SI+32],18; JNZ 3B18h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3AEB)) return;
    if (enemy10_call(cpu, enemylib_blink_by_strength, 0x3AEE)) return;
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 18);
    if (rt_je(cpu)) {
        // MOV AL,[SI+10]; SUB AL,32; MOV BH,AL; MOV AX,FF37h; MOV BL,FFh;
        // MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,30; CALL 0392h
        cpu->cycles += 8;
        rt_set_lo(&cpu->ax, enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_DIRECTION), 32));
        rt_set_hi(&cpu->bx, rt_lo(cpu->ax));
        cpu->ax = 0xFF37;
        rt_set_lo(&cpu->bx, 0xFF);
        cpu->cx = enemy10_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 30);
        if (enemy10_call(cpu, enemylib_spawn_object, 0x3B0C)) return;
        // Twice ADD BH,32; CALL 0392h
        for (uint16_t ret : spread_returns) {
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, enemy10_add8(cpu, rt_hi(cpu->bx), 32));
            if (enemy10_call(cpu, enemylib_spawn_object, ret)) return;
        }
    }
    // MOV AX,[SI+32]; CMP AX,5; JZ 3B24h
    cpu->cycles += 3;
    cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy10_sub16(cpu, cpu->ax, 5);
    if (!rt_je(cpu)) {
        // JB 3B7Bh; JMP 3B6Ah
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto end;
        cpu->cycles += 1;
        goto flag;
    }
    // MOV AX,FF35h; MOV BX,00FFh; MOV CX,CS:[0012h]; ADD CX,14
    cpu->cycles += 4;
    cpu->ax = 0xFF35;
    cpu->bx = 0x00FF;
    cpu->cx = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX), 14);
    // Four times MOV DX,CS:[0014h]; ADD DX,112; CALL 0392h; ADD CX,17
    for (uint16_t ret : row_returns) {
        cpu->cycles += 2;
        cpu->dx = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX), 112);
        if (enemy10_call(cpu, enemylib_spawn_object, ret)) return;
        cpu->cycles += 1;
        cpu->cx = enemy10_add16(cpu, cpu->cx, 17);
    }
flag:
    // MOV BYTE [SI+9],1; CMP BYTE [SI+12],45; JB 3B7Bh
    cpu->cycles += 3;
    enemy10_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 45);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy10_set_mode(cpu, 0x0101, 0x3B7B)) return;
    }
end:
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3B7B, enemylib_far_return);
}

// The gun's last steps (from 3E79h): services 33 and 12 when the strength
// changed from a nonzero value since the last frame, which +64 keeps.
static void enemy10_gun_react(CpuState* cpu) {
    // MOV AL,[SI+3]; CMP AL,[SI+64]; JZ 3E9Eh
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY_OBJ_STRENGTH));
    enemy10_sub8(cpu, rt_lo(cpu->ax), enemy10_obj8(cpu, ENEMY10_OBJ_STATE));
    if (!rt_je(cpu)) {
        // CMP BYTE [SI+64],0; JZ 3E9Eh
        cpu->cycles += 2;
        enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 0);
        if (!rt_je(cpu)) {
            // MOV DL,6; MOV AX,33; CALL 0016h; effect 14h
            cpu->cycles += 2;
            rt_set_lo(&cpu->dx, 6);
            cpu->ax = 33;
            if (enemy10_call(cpu, enemylib_call_host, 0x3E8F)) return;
            if (enemylib_effect(cpu, 0x14, 0x3E9C)) return;
        }
    }
    // MOV AL,[SI+3]; MOV [SI+64],AL; JMP 0A6Ch
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemy10_obj8(cpu, ENEMY_OBJ_STRENGTH));
    enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, rt_lo(cpu->ax));
    enemy10_far_return_jump_to(cpu, 0x3EA4, enemylib_far_return);
}

// enemy10_3de2: the gun. Every 128 frames a draw of service 23 (0-2)
// picks the pattern in +65: 1 and 2 the stream (one object of type 39h a
// frame in frames 96-127, aimed down along the wave), 0 the pairs (two of
// type 38h a frame in frames 120-127); then the reaction to a hit.
void enemy10_3de2(CpuState* cpu) {
    // CALL 0032h; MOV DL,[SI+65]; MOV AX,[SI+32]; AND AX,7Fh; JNZ 3DFEh
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3DE5)) return;
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, enemy10_obj8(cpu, ENEMY10_OBJ_PATTERN));
    cpu->ax = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x7F);
    enemy10_logic16(cpu, cpu->ax);
    if (rt_je(cpu)) {
        // MOV DH,3; MOV AX,23; CALL 0016h; CMP DL,0; JZ 3DFFh; MOV DL,1
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 3);
        cpu->ax = 23;
        if (enemy10_call(cpu, enemylib_call_host, 0x3DF8)) return;
        cpu->cycles += 2;
        enemy10_sub8(cpu, rt_lo(cpu->dx), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            rt_set_lo(&cpu->dx, 1);
        }
    }
    // MOV [SI+65],DL; CMP BYTE [SI+65],1; JZ 3E46h
    cpu->cycles += 3;
    enemy10_set_obj8(cpu, ENEMY10_OBJ_PATTERN, rt_lo(cpu->dx));
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_PATTERN), 1);
    if (!rt_je(cpu)) {
        // MOV AX,[SI+32]; AND AX,7Fh; CMP AX,120; JB 3E79h
        cpu->cycles += 4;
        cpu->ax = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x7F);
        enemy10_logic16(cpu, cpu->ax);
        enemy10_sub16(cpu, cpu->ax, 120);
        if (!rt_jb(cpu)) {
            // MOV AX,FF38h; MOV BL,FFh; MOV DX,[SI+46]; ADD DX,8; MOV CX,[SI+42];
            // ADD CX,2; MOV BH,60h; CALL 0392h
            cpu->cycles += 7;
            cpu->ax = 0xFF38;
            rt_set_lo(&cpu->bx, 0xFF);
            cpu->dx = enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 8);
            cpu->cx = enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), 2);
            rt_set_hi(&cpu->bx, 0x60);
            if (enemy10_call(cpu, enemylib_spawn_object, 0x3E29)) return;
            // MOV CX,[SI+42]; SUB CX,3; MOV BH,A0h; CALL 0392h; effect 17h; JMP 3E79h
            cpu->cycles += 3;
            cpu->cx = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), 3);
            rt_set_hi(&cpu->bx, 0xA0);
            if (enemy10_call(cpu, enemylib_spawn_object, 0x3E34)) return;
            if (enemylib_effect(cpu, 0x17, 0x3E41)) return;
            cpu->cycles += 1;
        }
        enemy10_gun_react(cpu);
        return;
    }
    // MOV AX,[SI+32]; AND AX,7Fh; CMP AX,96; JB 3E79h
    cpu->cycles += 4;
    cpu->ax = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x7F);
    enemy10_logic16(cpu, cpu->ax);
    enemy10_sub16(cpu, cpu->ax, 96);
    if (rt_jb(cpu)) {
        enemy10_gun_react(cpu);
        return;
    }
    // MOV BL,FFh; MOV AX,FF39h; MOV DX,[SI+46]; ADD DX,24; MOV CX,[SI+42]; MOV BH,80h
    cpu->cycles += 6;
    rt_set_lo(&cpu->bx, 0xFF);
    cpu->ax = 0xFF39;
    cpu->dx = enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 24);
    cpu->cx = enemy10_obj16(cpu, ENEMY_OBJ_X);
    rt_set_hi(&cpu->bx, 0x80);
    // CALL 3EA7h; CALL 3EA7h; CALL 0392h
    if (enemy10_call(cpu, enemy10_3ea7, 0x3E64)) return;
    if (enemy10_call(cpu, enemy10_3ea7, 0x3E67)) return;
    if (enemy10_call(cpu, enemylib_spawn_object, 0x3E6A)) return;
    // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,2Bh, then the effect's call on
    cpu->cycles += 5;
    enemy10_push16(cpu, cpu->bx);
    enemy10_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    cpu->bx = 0x2B;
    enemy10_3e74(cpu);
}

// enemy10_3e74: from the stream's call of the effect (the pushed BX and DX
// on the stack as found), then the reaction to a hit.
void enemy10_3e74(CpuState* cpu) {
    // CALL 0016h; POP DX; POP BX
    if (enemy10_call(cpu, enemylib_call_host, 0x3E77)) return;
    cpu->cycles += 2;
    cpu->dx = enemy10_pop16(cpu);
    cpu->bx = enemy10_pop16(cpu);
    enemy10_gun_react(cpu);
}

// enemy10_3ea7, near: BH += the wave byte of this frame (3EBDh + counter
// AND 1Fh); only BH and the flags change for the caller.
void enemy10_3ea7(CpuState* cpu) {
    // PUSH BP; PUSH AX; MOV AX,[SI+32]; AND AX,1Fh; ADD AX,3EBDh; MOV BP,AX;
    // MOV AL,CS:[BP+0]; ADD BH,AL; POP AX; POP BP; RET
    cpu->cycles += 11;
    enemy10_push16(cpu, cpu->bp);
    enemy10_push16(cpu, cpu->ax);
    cpu->ax = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F);
    cpu->ax = enemy10_add16(cpu, cpu->ax, ENEMY10_WAVE_TABLE);
    cpu->bp = cpu->ax;
    rt_set_lo(&cpu->ax, enemy10_read8(cpu, cpu->cs, cpu->bp));
    rt_set_hi(&cpu->bx, enemy10_add8(cpu, rt_hi(cpu->bx), rt_lo(cpu->ax)));
    cpu->ax = enemy10_pop16(cpu);
    cpu->bp = enemy10_pop16(cpu);
    rt_ret(cpu, 0);
}
