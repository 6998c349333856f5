// The fifth stage's crawlers and pair shooters: a patroller that follows a
// map attribute, a mover that becomes type 17 on contact, three crawlers
// that keep a surface beside or above them (two of them through the near
// probe at 3DECh), and three shooters that fire a pair of type-3Fh shots
// and return to mode 0. The far-called ones run once per object and frame
// with DS:SI = the record and end with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy5/enemy5.h"

// CMP BYTE [SI+7],1; JZ; CMP BYTE [SI+6],1; JZ: true when either jumps.
static bool enemy5_landed_or_blocked(CpuState* cpu) {
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) return true;
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    return rt_je(cpu);
}

// enemy5_3a89: a hit (strength not 100) re-initialises it as type 4Eh in
// place. Not blocked, it steps and asks service 18 about its top after the
// step: bit 20h keeps it going (but at frame 140); otherwise, or blocked,
// the counter is cleared, it reverses and steps again.
void enemy5_3a89(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3A8C)) return;
    // CMP BYTE [SI+3],100; JZ 3A99h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV AL,4Eh; MOV AH,FFh; CALL 0740h
        cpu->cycles += 2;
        cpu->ax = 0xFF4E;
        if (enemy5_call(cpu, enemylib_change_type, 0x3A99)) return;
    }
    if (enemy5_landed_or_blocked(cpu)) goto turn;
    // CALL 0652h
    if (enemy5_call(cpu, enemylib_step_direction, 0x3AA8)) return;
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // SUB DX,[SI+40]; MOV AX,18; CALL 0016h
    cpu->cycles += 6;
    cpu->cx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), enemy5_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), enemy5_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemy5_sub16(cpu, cpu->dx, enemy5_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT));
    cpu->ax = 18;
    if (enemy5_call(cpu, enemylib_call_host, 0x3ABD)) return;
    // TEST DL,20h; JZ 3AC9h
    cpu->cycles += 2;
    enemy5_logic8(cpu, (uint8_t)(rt_lo(cpu->dx) & 0x20));
    if (rt_je(cpu)) goto turn;
    // CMP WORD [SI+32],140; JNZ 3AD5h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 140);
    if (!rt_je(cpu)) goto end;
turn:
    // MOV WORD [SI+32],0; ADD BYTE [SI+10],80h; CALL 0652h
    cpu->cycles += 1;
    enemy5_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    enemy5_reverse(cpu);
    if (enemy5_call(cpu, enemylib_step_direction, 0x3AD5)) return;
end:
    enemy5_far_return_jump(cpu, 0x3AD5);
}

// enemy5_3c1e: from frame 5 a contact (landed or blocked) makes it type
// 17; it steps along its direction on every frame.
void enemy5_3c1e(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3C21)) return;
    // CMP WORD [SI+32],5; JB 3C36h
    cpu->cycles += 2;
    enemy5_cmp_frame(cpu, 5);
    if (!rt_jb(cpu)) {
        // CMP BYTE [SI+7],1; JZ 3C33h; CMP BYTE [SI+6],1; JNZ 3C36h
        if (enemy5_landed_or_blocked(cpu)) {
            // CALL 0847h
            if (enemy5_call(cpu, enemylib_become_type17, 0x3C36)) return;
        }
    }
    // CALL 0652h
    if (enemy5_call(cpu, enemylib_step_direction, 0x3C39)) return;
    enemy5_far_return_jump(cpu, 0x3C39);
}

// The crawlers' end: after the probe (`probed`) OR AL,AL; JNZ to the step;
// the turn (ADD BYTE [SI+10],80h) when the probe found nothing or the
// crawler was blocked; CALL 0652h returning to `stepped`, the JMP there.
static void enemy5_crawl_end(CpuState* cpu, bool probed, uint16_t stepped) {
    bool turn = !probed;
    if (probed) {
        // OR AL,AL; JNZ
        cpu->cycles += 2;
        enemy5_logic8(cpu, rt_lo(cpu->ax));
        turn = rt_je(cpu);
    }
    if (turn) enemy5_reverse(cpu);
    // CALL 0652h
    if (enemy5_call(cpu, enemylib_step_direction, stepped)) return;
    enemy5_far_return_jump(cpu, stepped);
}

// The offsets of one crawler that probes beside it: its return offsets and
// polling key, and the side of its probe point.
struct Enemy5Crawler {
    uint16_t saved, mode_set, probed, stepped;
    bool right;
};

// The counter masked to 0-63, mode 1/1 at 0 (and on in the same frame);
// blocked or landed, or with nothing at the point beyond its side (12 above
// y plus +36, before the step), it reverses; it steps.
static void enemy5_crawl_side(CpuState* cpu, const Enemy5Crawler* c) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, c->saved)) return;
    // AND WORD [SI+32],3Fh; JNZ
    cpu->cycles += 2;
    uint16_t frame = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy5_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // MOV AL,1; MOV AH,1; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0101, c->mode_set)) return;
    }
    if (enemy5_landed_or_blocked(cpu)) goto turn;
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV AL,[SI+38]; XOR AH,AH; INC AX;
    // SUB CX,AX (left) or ADD CX,AX (right); MOV DX,[SI+46]; ADD DX,[SI+36];
    // CALL 3DECh
    cpu->cycles += 8;
    cpu->cx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), enemy5_obj16(cpu, ENEMY_OBJ_DX));
    cpu->ax = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_HALF_WIDTH) + 1);  // ADD/SUB overwrite XOR's and INC's flags
    cpu->cx = c->right ? enemy5_add16(cpu, cpu->cx, cpu->ax) : enemy5_sub16(cpu, cpu->cx, cpu->ax);
    cpu->dx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), enemy5_obj16(cpu, ENEMY_OBJ_DY));
    if (enemy5_call(cpu, enemy5_probe_raised, c->probed)) return;
    enemy5_crawl_end(cpu, true, c->stepped);
    return;
turn:
    enemy5_crawl_end(cpu, false, c->stepped);
}

static const Enemy5Crawler enemy5_crawler_left = {0x3CB2, 0x3CBF, 0x3CE2, 0x3CED, false};
static const Enemy5Crawler enemy5_crawler_right = {0x3D1C, 0x3D29, 0x3D4C, 0x3D57, true};

// enemy5_3caf: the probe point beyond its left side.
void enemy5_3caf(CpuState* cpu) { enemy5_crawl_side(cpu, &enemy5_crawler_left); }
// enemy5_3d19: beyond its right side.
void enemy5_3d19(CpuState* cpu) { enemy5_crawl_side(cpu, &enemy5_crawler_right); }

// enemy5_3d83: as the side crawlers, with the probe point 5 above its top
// (service 6 asked directly) and only a block turning it.
void enemy5_3d83(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3D86)) return;
    // AND WORD [SI+32],3Fh; JNZ 3D93h
    cpu->cycles += 2;
    uint16_t frame = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy5_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // MOV AL,1; MOV AH,1; CALL 074Ah
        if (enemy5_set_mode(cpu, 0x0101, 0x3D93)) return;
    }
    // CMP BYTE [SI+6],1; JZ 3DB9h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) goto turn;
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV AL,[SI+40]; XOR AH,AH; ADD AX,5; SUB DX,AX; MOV AX,6; CALL 0016h
    cpu->cycles += 9;
    cpu->cx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_X), enemy5_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), enemy5_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = (uint16_t)(enemy5_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT) + 5);  // SUB overwrites XOR's and ADD's flags
    cpu->dx = enemy5_sub16(cpu, cpu->dx, cpu->ax);
    cpu->ax = 6;
    if (enemy5_call(cpu, enemylib_call_host, 0x3DB5)) return;
    enemy5_crawl_end(cpu, true, 0x3DC0);
    return;
turn:
    enemy5_crawl_end(cpu, false, 0x3DC0);
}

// enemy5_3dec: near; service 6 about (CX, DX - 12); AL = its answer.
void enemy5_3dec(CpuState* cpu) {
    // SUB DX,12; MOV AX,6; CALL 0016h
    cpu->cycles += 2;
    cpu->dx = enemy5_sub16(cpu, cpu->dx, 12);
    cpu->ax = 6;
    if (enemy5_call(cpu, enemylib_call_host, 0x3DF5)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// One pair shooter: the two directions, its return offsets and polling key.
struct Enemy5Pair {
    uint8_t first, second;
    uint16_t saved, spawned, spawned2, mode_set;
};
enum Enemy5PairFrom { ENEMY5_PAIR_START, ENEMY5_PAIR_SPAWN, ENEMY5_PAIR_MODE };

// From frame 5 two type-3Fh shots at the shooter's own place (spawned with
// the AX and CX in hand), then mode 0/0; entered at the spawn or the mode
// change, it runs from there without the register save.
static void enemy5_fire_pair(CpuState* cpu, const Enemy5Pair* p, Enemy5PairFrom from) {
    if (from == ENEMY5_PAIR_START) {
        // CALL 0032h
        if (enemy5_call(cpu, enemylib_save_host_regs, p->saved)) return;
        // CMP WORD [SI+32],5; JB end
        cpu->cycles += 2;
        enemy5_cmp_frame(cpu, 5);
        if (rt_jb(cpu)) goto end;
        // MOV AL,3Fh; MOV AH,FFh; MOV CX,[SI+42]
        cpu->cycles += 3;
        cpu->ax = 0xFF3F;
        cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
    }
    if (from != ENEMY5_PAIR_MODE) {
        // MOV DX,[SI+46]; MOV BH,first; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 3;
        cpu->dx = enemy5_obj16(cpu, ENEMY_OBJ_Y);
        cpu->bx = (uint16_t)(p->first << 8 | 0xFF);
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, p->spawned)) return;
        // MOV BH,second; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, p->second);
        if (enemy5_call(cpu, enemylib_spawn_object_reserve, p->spawned2)) return;
    }
    // MOV AL,0; MOV AH,0; CALL 074Ah
    if (enemy5_set_mode(cpu, 0x0000, p->mode_set)) return;
end:
    enemy5_far_return_jump(cpu, p->mode_set);
}

static const Enemy5Pair enemy5_pair_32_96 = {0x20, 0x60, 0x3CF3, 0x3D0A, 0x3D0F, 0x3D16};
static const Enemy5Pair enemy5_pair_160_224 = {0xA0, 0xE0, 0x3D5D, 0x3D74, 0x3D79, 0x3D80};
static const Enemy5Pair enemy5_pair_96_160 = {0x60, 0xA0, 0x3DC6, 0x3DDD, 0x3DE2, 0x3DE9};

// enemy5_3cf0: directions 32 and 96; 3D00h the spawns with AX and CX as
// found, 3D0Fh the mode change alone.
void enemy5_3cf0(CpuState* cpu) { enemy5_fire_pair(cpu, &enemy5_pair_32_96, ENEMY5_PAIR_START); }
void enemy5_3d00(CpuState* cpu) { enemy5_fire_pair(cpu, &enemy5_pair_32_96, ENEMY5_PAIR_SPAWN); }
void enemy5_3d0f(CpuState* cpu) { enemy5_fire_pair(cpu, &enemy5_pair_32_96, ENEMY5_PAIR_MODE); }
// enemy5_3d5a: directions 160 and 224.
void enemy5_3d5a(CpuState* cpu) { enemy5_fire_pair(cpu, &enemy5_pair_160_224, ENEMY5_PAIR_START); }
// enemy5_3dc3: directions 96 and 160.
void enemy5_3dc3(CpuState* cpu) { enemy5_fire_pair(cpu, &enemy5_pair_96_160, ENEMY5_PAIR_START); }
