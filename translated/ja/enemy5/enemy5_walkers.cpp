// The fifth stage's walkers and jumpers: a walker that becomes type 17 when
// blocked, a hopper and a jumper; the walker that faces the player and
// probes ahead with its pause after a hit are the second stage's (the
// library's walkers module). Each is far-called by the main
// program once per object and frame with DS:SI = the record; each begins
// with the registers saved and ends with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy5/enemy5.h"
#include "translated/modules/enemylib/enemy_raiders.h"
#include "translated/modules/enemylib/enemy_walkers.h"

// The walker that becomes type 17 when blocked, which the fourth and ninth
// stage overlays carry too (translated/modules/enemylib/enemy_raiders.h):
// here 156h after its place in the fourth, ending at the lone RETF 1090h.
static const EnemyRaidersLayout enemy5_raiders = {0x0000, 0x0000, enemylib_behave_none, 0x00, 0x00,
                                                  0x0000, 0x0156, 0x0000};

void enemy5_3980(CpuState* cpu) { enemy_raiders_walk_until_flag6(cpu, &enemy5_raiders); }

// enemy5_3b7e: a jump (fall speed -8, two up) every 32 frames; on the
// second landed frame in a row the probe ahead; x speed 1 on the ground;
// +64 keeps this frame's landed flag; it steps.
void enemy5_3b7e(CpuState* cpu) {
    if (enemy5_save_and_fall(cpu, 0x3B7E)) return;
    // MOV AX,[SI+32]; AND AX,1Fh; JNZ 3B9Bh
    cpu->cycles += 3;
    cpu->ax = enemy5_logic16(cpu, (uint16_t)(enemy5_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F));
    if (rt_je(cpu)) {
        // MOV BYTE [SI+21],F8h; SUB WORD [SI+46],2; MOV BYTE [SI+64],0
        cpu->cycles += 3;
        enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF8);
        enemy5_set_obj16(cpu, ENEMY_OBJ_Y, enemy5_sub16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), 2));
        enemy5_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0);
    }
    // MOV AL,[SI+7]; AND AL,[SI+64]; JZ 3BA6h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy5_logic8(cpu, (uint8_t)(enemy5_obj8(cpu, ENEMY_OBJ_ON_GROUND) &
                                                      enemy5_obj8(cpu, ENEMY_OBJ_SCRATCH))));
    if (!rt_je(cpu)) {
        // CALL 0854h
        if (enemy5_call(cpu, enemylib_probe_ahead, 0x3BA6)) return;
    }
    // MOV AL,[SI+7]; OR AL,AL; JZ 3BB0h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy5_logic8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_ON_GROUND)));
    if (!rt_je(cpu)) {
        // MOV BYTE [SI+19],1
        cpu->cycles += 1;
        enemy5_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 1);
    }
    // MOV [SI+64],AL; CALL 058Ah
    cpu->cycles += 1;
    enemy5_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->ax));
    if (enemy5_call(cpu, enemylib_step_x, 0x3BB7)) return;
    enemy5_far_return_jump(cpu, 0x3BB7);
}

// enemy5_3df6: reverses when blocked; with something below its place after
// this frame's fall it faces the player and leaps (fall speed -14), or, one
// time in four, takes mode 3/3 with speed 4 and no leap; it steps.
void enemy5_3df6(CpuState* cpu) {
    // CALL 0032h
    if (enemy5_call(cpu, enemylib_save_host_regs, 0x3DF9)) return;
    // CMP BYTE [SI+6],1; JNZ 3E03h
    cpu->cycles += 2;
    enemy5_sub8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) enemy5_reverse(cpu);
    // CALL 0070h; CALL 0051h
    if (enemy5_call(cpu, enemylib_fall_stop, 0x3E06)) return;
    if (enemy5_call(cpu, enemylib_fall_step, 0x3E09)) return;
    // MOV CX,[SI+42]; MOV DX,[SI+46]; ADD DX,[SI+36]; INC DX; MOV AX,6
    cpu->cycles += 5;
    cpu->cx = enemy5_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy5_add16(cpu, enemy5_obj16(cpu, ENEMY_OBJ_Y), enemy5_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemy5_inc16(cpu, cpu->dx);
    cpu->ax = 6;
    // CALL 0016h
    if (enemy5_call(cpu, enemylib_call_host, 0x3E19)) return;
    // OR AL,AL; JZ 3E3Fh
    cpu->cycles += 2;
    enemy5_logic8(cpu, rt_lo(cpu->ax));
    if (!rt_je(cpu)) {
        // CALL 05ECh
        if (enemy5_call(cpu, enemylib_face_player, 0x3E20)) return;
        // MOV BYTE [SI+21],F2h; MOV DH,4; MOV AX,23; CALL 0016h
        cpu->cycles += 3;
        enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF2);
        rt_set_hi(&cpu->dx, 4);
        cpu->ax = 23;
        if (enemy5_call(cpu, enemylib_call_host, 0x3E2C)) return;
        // OR DL,DL; JNZ 3E3Fh
        cpu->cycles += 2;
        enemy5_logic8(cpu, rt_lo(cpu->dx));
        if (rt_je(cpu)) {
            // MOV AL,3; MOV AH,3; CALL 074Ah
            if (enemy5_set_mode(cpu, 0x0303, 0x3E37)) return;
            // MOV BYTE [SI+21],0; MOV BYTE [SI+19],4
            cpu->cycles += 2;
            enemy5_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
            enemy5_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 4);
        }
    }
    // CALL 058Ah
    if (enemy5_call(cpu, enemylib_step_x, 0x3E42)) return;
    enemy5_far_return_jump(cpu, 0x3E42);
}

// The second stage's hit walker and stander (translated/modules/enemylib/
// enemy_walkers.h), 4 bytes before their place there, ending at the lone
// RETF 1090h.
static const EnemyWalkersLayout enemy5_walkers = {0x0000, (uint16_t)-0x0004, 0x0000, enemylib_behave_none};

void enemy5_3ad8(CpuState* cpu) { enemy_walkers_hit_walker(cpu, &enemy5_walkers); }
void enemy5_3afe(CpuState* cpu) { enemy_walkers_stander(cpu, &enemy5_walkers); }
