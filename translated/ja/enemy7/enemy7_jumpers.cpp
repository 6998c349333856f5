// The seventh stage's jumpers: four entries that load their jump speed into
// DL (EFh or ECh) and share one body. The waiting ones stand, without
// falling, until the player is 15 or less away inside a band of 192; the
// others start at once. The start height is taken on frame 1 (the inner
// entry 35B8h is that store); whenever y is back at or below it the jump
// speed is set (effect 28h) before the fall pair. Far-called with DS:SI =
// the record; the end is the JMP at 35DEh to the lone RETF at 09B8h.
#include "translated/ja/enemy7/enemy7.h"

enum Step { WAIT, NOW, START };

static void jumper(CpuState* cpu, Step from) {
    if (from == WAIT) {
        // CMP BYTE [SI+64],1; JZ 35B2h
        cpu->cycles += 2;
        enemy7_sub8(cpu, enemy7_obj8(cpu, ENEMY7_OBJ_SEEN), 1);
        if (!rt_je(cpu)) {
            // PUSH DX; MOV AX,C0h; CALL 06CAh
            cpu->cycles += 2;
            enemy7_push16(cpu, cpu->dx);
            cpu->ax = 0xC0;
            if (enemy7_call(cpu, enemylib_player_in_band, 0x359E)) return;
            // POP DX; CMP AX,FFFFh; JZ 35DEh
            cpu->cycles += 3;
            cpu->dx = enemy7_pop16(cpu);
            enemy7_sub16(cpu, cpu->ax, 0xFFFF);
            if (rt_je(cpu)) {
                enemy7_far_return_jump_to(cpu, 0x35DE, enemylib_09b8);
                return;
            }
            // CMP AX,15; JA 35DEh
            cpu->cycles += 2;
            enemy7_sub16(cpu, cpu->ax, 15);
            if (rt_ja(cpu)) {
                enemy7_far_return_jump_to(cpu, 0x35DE, enemylib_09b8);
                return;
            }
            // MOV BYTE [SI+64],1; MOV WORD [SI+32],1
            cpu->cycles += 2;
            enemy7_set_obj8(cpu, ENEMY7_OBJ_SEEN, 1);
            enemy7_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        }
    }
    int store = from == START;
    if (from != START) {
        // CMP WORD [SI+32],1; JNZ 35BEh
        cpu->cycles += 2;
        enemy7_cmp_frame(cpu, 1);
        store = rt_je(cpu);
    }
    if (store) {
        // MOV AX,[SI+46]; MOV [SI+68],AX
        cpu->cycles += 2;
        cpu->ax = enemy7_obj16(cpu, ENEMY_OBJ_Y);
        enemy7_set_obj16(cpu, ENEMY7_OBJ_START_Y, cpu->ax);
    }
    // MOV AX,[SI+46]; CMP AX,[SI+68]; JB 35D8h
    cpu->cycles += 3;
    cpu->ax = enemy7_obj16(cpu, ENEMY_OBJ_Y);
    enemy7_sub16(cpu, cpu->ax, enemy7_obj16(cpu, ENEMY7_OBJ_START_Y));
    if (!rt_jb(cpu)) {
        // MOV [SI+21],DL; effect 28h
        cpu->cycles += 1;
        enemy7_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, rt_lo(cpu->dx));
        if (enemylib_effect(cpu, 0x28, 0x35D6)) return;
    }
    if (enemy7_call(cpu, enemylib_fall_stop, 0x35DB)) return;
    if (enemy7_call(cpu, enemylib_fall_step, 0x35DE)) return;
    enemy7_far_return_jump_to(cpu, 0x35DE, enemylib_09b8);
}

// An entry: CALL 0032h; MOV DL,speed; JMP SHORT into the body.
static void jumper_entry(CpuState* cpu, uint16_t start, uint8_t speed, Step from) {
    if (enemy7_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return;
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, speed);
    jumper(cpu, from);
}

void enemy7_3575(CpuState* cpu) { jumper_entry(cpu, 0x3575, 0xEF, WAIT); }
void enemy7_357c(CpuState* cpu) { jumper_entry(cpu, 0x357C, 0xEC, WAIT); }
void enemy7_3583(CpuState* cpu) { jumper_entry(cpu, 0x3583, 0xEF, NOW); }
void enemy7_358a(CpuState* cpu) { jumper_entry(cpu, 0x358A, 0xEC, NOW); }
// enemy7_35b8: the store of the start height, with DL as it comes.
void enemy7_35b8(CpuState* cpu) { jumper(cpu, START); }
