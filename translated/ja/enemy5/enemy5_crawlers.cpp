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

// The crawlers beside (3CAFh left, 3D19h right) and above (3D83h) a
// surface, and their near probe.
void enemy5_3caf(CpuState* cpu) { enemy_crawl_left(cpu, &enemy5_crawl); }
void enemy5_3d19(CpuState* cpu) { enemy_crawl_right(cpu, &enemy5_crawl); }
void enemy5_3d83(CpuState* cpu) { enemy_crawl_top(cpu, &enemy5_crawl); }
void enemy5_3dec(CpuState* cpu) { enemy_crawl_probe(cpu, &enemy5_crawl); }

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
