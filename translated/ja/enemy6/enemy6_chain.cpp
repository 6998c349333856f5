// The sixth stage's chain: a head that builds its body of ten followers on
// its first frame and walks a path of small step routines named by the
// image's path table, and followers that each take the place their leader
// (the record before them) held two frames earlier, charging their hits to
// the head. Both keep a four-frame history of places and directions.
#include "translated/ja/enemy6/enemy6.h"

// Record fields of the chain.
enum : uint16_t {
    ENEMY6_CHAIN_STEP = 64,        // head: path entry; follower: the head's +23 as last read
    ENEMY6_CHAIN_STEP_COUNT = 68,  // word, head: calls of the current step
    ENEMY6_CHAIN_RIGHT_TIME = 70,  // word, head: frames spent at x >= 160
    ENEMY6_CHAIN_PLACES = 76,      // four (x, y) words, newest first
    ENEMY6_CHAIN_HEADINGS = 92,    // four direction bytes, newest first
};

// enemy6_3c4e (near): the history one older, the newest place (x + dx,
// y + dy) returned in CX/DX and stored, the direction in AL and stored.
void enemy6_3c4e(CpuState* cpu) {
    // MOV AX,[SI+84]; MOV [SI+88],AX ... MOV AX,[SI+78]; MOV [SI+82],AX
    cpu->cycles += 12;
    for (int k = 2; k >= 0; k--) {
        uint16_t from = (uint16_t)(ENEMY6_CHAIN_PLACES + 4 * k);
        cpu->ax = enemy6_obj16(cpu, from);
        enemy6_set_obj16(cpu, (uint16_t)(from + 4), cpu->ax);
        cpu->ax = enemy6_obj16(cpu, (uint16_t)(from + 2));
        enemy6_set_obj16(cpu, (uint16_t)(from + 6), cpu->ax);
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV [SI+76],CX; MOV [SI+78],DX
    cpu->cycles += 6;
    cpu->cx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_X), enemy6_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), enemy6_obj16(cpu, ENEMY_OBJ_DY));
    enemy6_set_obj16(cpu, ENEMY6_CHAIN_PLACES, cpu->cx);
    enemy6_set_obj16(cpu, ENEMY6_CHAIN_PLACES + 2, cpu->dx);
    // MOV AL,[SI+94]; MOV [SI+95],AL ... MOV AL,[SI+10]; MOV [SI+92],AL; RET
    cpu->cycles += 9;
    for (int k = 2; k >= 0; k--) {
        rt_set_lo(&cpu->ax, enemy6_obj8(cpu, (uint16_t)(ENEMY6_CHAIN_HEADINGS + k)));
        enemy6_set_obj8(cpu, (uint16_t)(ENEMY6_CHAIN_HEADINGS + k + 1), rt_lo(cpu->ax));
    }
    rt_set_lo(&cpu->ax, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemy6_set_obj8(cpu, ENEMY6_CHAIN_HEADINGS, rt_lo(cpu->ax));
    rt_ret(cpu, 0);
}

// enemy6_3a39: the head. Frames at x >= 160 counted; at 200 it is put back
// at the camera (x + 40, y) with its path from the start. On its first
// frame nine type-48 followers and one of type 49 (its slot, its direction,
// no carried kind, at x and the camera y + 100; the results not tested)
// and its history filled with its place. Then the path step of entry +64
// (FFFFh: entry 0, +64 = 1) through the image's table, +68 counted, the
// image by the direction, the history.
void enemy6_3a39(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3A3C)) return;
    if (enemy6_call(cpu, enemylib_blink_by_strength, 0x3A3F)) return;
    // CMP WORD [SI+42],160; JB 3A49h; INC WORD [SI+70]
    cpu->cycles += 2;
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_X), 160);
    if (rt_jae(cpu)) {
        cpu->cycles += 1;
        enemy6_set_obj16(cpu, ENEMY6_CHAIN_RIGHT_TIME, enemy6_inc16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_RIGHT_TIME)));
    }
    // CMP WORD [SI+70],200; JB 3A6Fh
    cpu->cycles += 2;
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_RIGHT_TIME), 200);
    if (rt_jae(cpu)) {
        // MOV AX,[CS:12h]; ADD AX,40; MOV [SI+42],AX; MOV AX,[CS:14h];
        // MOV [SI+46],AX; MOV BYTE [SI+64],0; MOV WORD [SI+68],0; MOV WORD [SI+70],0
        cpu->cycles += 8;
        cpu->ax = enemy6_add16(cpu, enemy6_read16(cpu, cpu->cs, ENEMY_HOST_CX), 40);
        enemy6_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
        cpu->ax = enemy6_read16(cpu, cpu->cs, ENEMY_HOST_DX);
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy6_set_obj8(cpu, ENEMY6_CHAIN_STEP, 0);
        enemy6_set_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT, 0);
        enemy6_set_obj16(cpu, ENEMY6_CHAIN_RIGHT_TIME, 0);
    }
    // CMP WORD [SI+32],1; JNZ 3AC9h
    cpu->cycles += 2;
    enemy6_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        if (enemy6_call(cpu, enemylib_slot_index, 0x3A78)) return;
        // MOV AL,30h; MOV DX,[CS:14h]; ADD DX,100; MOV BH,[SI+10]; MOV BL,FFh; MOV CX,9
        cpu->cycles += 6;
        rt_set_lo(&cpu->ax, 0x30);
        cpu->dx = enemy6_add16(cpu, enemy6_read16(cpu, cpu->cs, ENEMY_HOST_DX), 100);
        rt_set_hi(&cpu->bx, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION));
        rt_set_lo(&cpu->bx, 0xFF);
        cpu->cx = 9;
        do {
            // PUSH CX; MOV CX,[SI+42]; CALL 0392h; POP CX; LOOP 3A8Ah (the
            // record's set-up takes BP, so the count waits on the stack)
            cpu->cycles += 2;
            enemy6_push16(cpu, cpu->cx);
            cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
            if (enemy6_call(cpu, enemylib_spawn_object, 0x3A91)) return;
            cpu->cycles += 2;
            cpu->cx = (uint16_t)(enemy6_pop16(cpu) - 1);
            enemy6_poll(cpu, 0x3A92);
        } while (cpu->cx != 0);
        // MOV AL,31h; MOV CX,[SI+42]; CALL 0392h
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, 0x31);
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        if (enemy6_call(cpu, enemylib_spawn_object, 0x3A9C)) return;
        // MOV AX,[SI+42]; MOV [SI+76],AX ... MOV [SI+95],AL
        cpu->cycles += 15;
        cpu->ax = enemy6_obj16(cpu, ENEMY_OBJ_X);
        for (int k = 0; k < 4; k++) enemy6_set_obj16(cpu, (uint16_t)(ENEMY6_CHAIN_PLACES + 4 * k), cpu->ax);
        cpu->ax = enemy6_obj16(cpu, ENEMY_OBJ_Y);
        for (int k = 0; k < 4; k++) enemy6_set_obj16(cpu, (uint16_t)(ENEMY6_CHAIN_PLACES + 2 + 4 * k), cpu->ax);
        rt_set_lo(&cpu->ax, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION));
        for (int k = 0; k < 4; k++) enemy6_set_obj8(cpu, (uint16_t)(ENEMY6_CHAIN_HEADINGS + k), rt_lo(cpu->ax));
    }
    // MOV BL,[SI+64]; MOV BH,0; ADD BX,BX; MOV AX,[CS:BX+3B14h]; CMP AX,FFFFh; JNZ 3AE2h
    cpu->cycles += 6;
    rt_set_lo(&cpu->bx, enemy6_obj8(cpu, ENEMY6_CHAIN_STEP));
    rt_set_hi(&cpu->bx, 0);
    cpu->bx = enemy6_add16(cpu, cpu->bx, cpu->bx);
    cpu->ax = enemy6_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY6_PATH_TABLE));
    enemy6_sub16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+64],1; MOV AX,[CS:3B14h]
        cpu->cycles += 2;
        enemy6_set_obj8(cpu, ENEMY6_CHAIN_STEP, 1);
        cpu->ax = enemy6_read16(cpu, cpu->cs, ENEMY6_PATH_TABLE);
    }
    // CALL AX
    cpu->cycles += 1;
    RT_NEAR_CALL_INDIRECT(cpu, cpu->ax, 0x3AE4);
    // INC WORD [SI+68]
    cpu->cycles += 1;
    enemy6_set_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT, enemy6_inc16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT)));
    enemy6_image_by_direction(cpu);
    if (enemy6_call(cpu, enemy6_3c4e, 0x3B02)) return;
    enemy6_far_return_jump(cpu, 0x3B02);
}

// A path step's advance: INC BYTE [SI+64]; MOV WORD [SI+68],0.
static void enemy6_path_advance(CpuState* cpu) {
    cpu->cycles += 2;
    enemy6_set_obj8(cpu, ENEMY6_CHAIN_STEP, enemy6_inc8(cpu, enemy6_obj8(cpu, ENEMY6_CHAIN_STEP)));
    enemy6_set_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT, 0);
}

// CALL 0652h returning to `ret`; RET.
static void enemy6_path_step_ret(CpuState* cpu, uint16_t ret) {
    if (enemy6_call(cpu, enemylib_step_direction, ret)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The steps that advance when the count (CMP WORD [SI+68],n) is above n
// (JBE over the advance) or at least n (JB), then step.
static void enemy6_path_count(CpuState* cpu, uint16_t n, bool above, uint16_t ret) {
    cpu->cycles += 2;
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT), n);
    if (above ? rt_ja(cpu) : rt_jae(cpu)) enemy6_path_advance(cpu);
    enemy6_path_step_ret(cpu, ret);
}

// SUB/ADD BYTE [SI+10],7: the turn of the curving steps.
static void enemy6_path_turn(CpuState* cpu, bool left) {
    cpu->cycles += 1;
    uint8_t d = enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION);
    enemy6_set_obj8(cpu, ENEMY_OBJ_DIRECTION, left ? enemy6_sub8(cpu, d, 7) : enemy6_add8(cpu, d, 7));
}

// enemy6_3b4a (near): straight on; on after more than 20 calls.
void enemy6_3b4a(CpuState* cpu) { enemy6_path_count(cpu, 20, true, 0x3B5B); }
// enemy6_3b5c (near): turning 7 to the left a call; on after more than 30.
void enemy6_3b5c(CpuState* cpu) {
    enemy6_path_turn(cpu, true);
    enemy6_path_count(cpu, 30, true, 0x3B71);
}
// enemy6_3b72 (near): turning 7 to the right a call; on after more than 30.
void enemy6_3b72(CpuState* cpu) {
    enemy6_path_turn(cpu, false);
    enemy6_path_count(cpu, 30, true, 0x3B87);
}

// enemy6_3b88 (near): standing, turned towards the camera's (x + 40,
// y + 112); at the count 5 three type-50 shots from its place at the
// direction and 16 either side, effect 2Ch; on at 13.
void enemy6_3b88(CpuState* cpu) {
    // MOV CX,[CS:12h]; ADD CX,40; MOV DX,[CS:14h]; ADD DX,112; CALL 063Ah
    cpu->cycles += 4;
    cpu->cx = enemy6_add16(cpu, enemy6_read16(cpu, cpu->cs, ENEMY_HOST_CX), 40);
    cpu->dx = enemy6_add16(cpu, enemy6_read16(cpu, cpu->cs, ENEMY_HOST_DX), 112);
    if (enemy6_call(cpu, enemylib_aim_at_point, 0x3B9B)) return;
    // CMP WORD [SI+68],5; JNZ 3BD1h
    cpu->cycles += 2;
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT), 5);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,32h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BL,FFh; MOV BH,[SI+10]; CALL 03D0h
        cpu->cycles += 6;
        cpu->ax = 0xFF32;
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy6_obj16(cpu, ENEMY_OBJ_Y);
        rt_set_lo(&cpu->bx, 0xFF);
        rt_set_hi(&cpu->bx, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x3BB3)) return;
        // SUB BH,16; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, enemy6_sub8(cpu, rt_hi(cpu->bx), 16));
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x3BB9)) return;
        // MOV BH,[SI+10]; ADD BH,16; CALL 03D0h
        cpu->cycles += 2;
        rt_set_hi(&cpu->bx, enemy6_add8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION), 16));
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x3BC2)) return;
        if (enemylib_effect(cpu, 0x2C, 0x3BCF)) return;
    }
    // CMP WORD [SI+68],13; JB 3BDFh
    cpu->cycles += 2;
    enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY6_CHAIN_STEP_COUNT), 13);
    if (rt_jae(cpu)) enemy6_path_advance(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemy6_3be0 (near): straight on; on once the main program has found it
// outside its window (+0 not 1).
void enemy6_3be0(CpuState* cpu) {
    // CMP BYTE [SI],1; JZ 3BEDh
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (!rt_je(cpu)) enemy6_path_advance(cpu);
    enemy6_path_step_ret(cpu, 0x3BF0);
}
// enemy6_3bf1 (near): straight on; on at 10 calls.
void enemy6_3bf1(CpuState* cpu) { enemy6_path_count(cpu, 10, false, 0x3C02); }

// enemy6_3c9d: a follower. Put where its leader (the record 128 bytes
// before it) was by the third entries of the leader's history; its image
// and history. A hit (strength not 100) while the head's countdown read
// last frame was 0: the head (the slot in +22) loses a point unless at 0,
// its countdown 5, and service 48 (SI the follower, DI the head, CX/DX the
// follower's place) in any case. Strength back to 100; the head's
// countdown kept in +64; +8 = 1 only while it is 0.
void enemy6_3c9d(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3CA0)) return;
    // MOV AX,[SI-44]; MOV [SI+42],AX; MOV AX,[SI-42]; MOV [SI+46],AX;
    // MOV AL,[SI-34]; MOV [SI+10],AL
    cpu->cycles += 6;
    uint16_t leader = (uint16_t)(cpu->si - ENEMY_OBJ_BYTES);
    cpu->ax = enemy6_read16(cpu, cpu->ds, (uint16_t)(leader + ENEMY6_CHAIN_PLACES + 8));
    enemy6_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = enemy6_read16(cpu, cpu->ds, (uint16_t)(leader + ENEMY6_CHAIN_PLACES + 10));
    enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    rt_set_lo(&cpu->ax, enemy6_read8(cpu, cpu->ds, (uint16_t)(leader + ENEMY6_CHAIN_HEADINGS + 2)));
    enemy6_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    enemy6_image_by_direction(cpu);
    if (enemy6_call(cpu, enemy6_3c4e, 0x3CCD)) return;
    // CMP BYTE [SI+64],0; JNZ 3CEFh; CMP BYTE [SI+3],100; JZ 3CEFh
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY6_CHAIN_STEP), 0);
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
        if (!rt_je(cpu)) {
            if (enemy6_call(cpu, enemylib_parent_record, 0x3CDC)) return;
            // CMP BYTE [DI+3],0; JZ 3CE9h; DEC BYTE [DI+3]; MOV BYTE [DI+23],5
            cpu->cycles += 2;
            uint16_t strength = (uint16_t)(cpu->di + ENEMY_OBJ_STRENGTH);
            enemy6_sub8(cpu, enemy6_read8(cpu, cpu->ds, strength), 0);
            if (!rt_je(cpu)) {
                cpu->cycles += 2;
                enemy6_write8(cpu, cpu->ds, strength, enemy6_dec8(cpu, enemy6_read8(cpu, cpu->ds, strength)));
                enemy6_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_STATE), 5);
            }
            // MOV AX,30h; CALL 0016h
            cpu->cycles += 1;
            cpu->ax = 0x30;
            if (enemy6_call(cpu, enemylib_call_host, 0x3CEF)) return;
        }
    }
    // MOV BYTE [SI+3],100; CALL 0381h
    cpu->cycles += 1;
    enemy6_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    if (enemy6_call(cpu, enemylib_parent_record, 0x3CF6)) return;
    // MOV AL,[DI+23]; MOV [SI+64],AL; MOV BYTE [SI+8],0; OR AL,AL; JNZ 3D08h
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, enemy6_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_STATE)));
    enemy6_set_obj8(cpu, ENEMY6_CHAIN_STEP, rt_lo(cpu->ax));
    enemy6_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemy6_logic8(cpu, rt_lo(cpu->ax));
    if (rt_je(cpu)) {
        // MOV BYTE [SI+8],1
        cpu->cycles += 1;
        enemy6_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    }
    enemy6_far_return_jump(cpu, 0x3D08);
}
