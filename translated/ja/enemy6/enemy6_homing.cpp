// The sixth stage's homing phases: an object that turns towards the player
// a few units a frame (the library's chase step) and changes between a
// shielded and an open phase. One body over a table of the four entries:
// their own writes, when they switch and to which mode, the effect, the
// turn step. Far-called once per object and frame; each ends with the JMP
// to the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

namespace {

enum Own : uint8_t {
    SHIELD_KEEP,  // +64 = strength, +8 = 0; switch from frame 50
    OPEN,         // +8 = 1; switch after frame 50 or when the strength moved
    SHIELD,       // +8 = 0; switch from frame 16 with effect 28h
};

struct Phase {
    uint16_t base;
    Own own;
    uint16_t mode;
    uint8_t step;
};

const Phase phases[4] = {
    {0x397D, SHIELD_KEEP, 0x0303, 2},
    {0x399F, OPEN, 0x0404, 4},
    {0x39CC, SHIELD, 0x0101, 3},
    {0x39F7, SHIELD, 0x0000, 3},
};

void homing_phase(CpuState* cpu, const Phase& p) {
    uint16_t at = (uint16_t)(p.base + 3);
    if (enemy6_call(cpu, enemylib_save_host_regs, at)) return;
    bool change;
    if (p.own == SHIELD_KEEP) {
        // MOV AL,[SI+3]; MOV [SI+64],AL; MOV BYTE [SI+8],0; CMP WORD [SI+32],50; JB turn
        cpu->cycles += 5;
        rt_set_lo(&cpu->ax, enemy6_obj8(cpu, ENEMY_OBJ_STRENGTH));
        enemy6_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->ax));
        enemy6_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
        enemy6_cmp_frame(cpu, 50);
        change = rt_jae(cpu) != 0;
        at = (uint16_t)(at + 16);
    } else if (p.own == OPEN) {
        // MOV BYTE [SI+8],1; CMP WORD [SI+32],50; JA switch
        cpu->cycles += 3;
        enemy6_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        enemy6_cmp_frame(cpu, 50);
        change = rt_ja(cpu) != 0;
        if (!change) {
            // MOV AL,[SI+3]; CMP AL,[SI+64]; JZ turn
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, enemy6_obj8(cpu, ENEMY_OBJ_STRENGTH));
            enemy6_sub8(cpu, rt_lo(cpu->ax), enemy6_obj8(cpu, ENEMY_OBJ_SCRATCH));
            change = !rt_je(cpu);
        }
        at = (uint16_t)(at + 18);
    } else {
        // MOV BYTE [SI+8],0; CMP WORD [SI+32],16; JB turn
        cpu->cycles += 3;
        enemy6_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
        enemy6_cmp_frame(cpu, 16);
        change = rt_jae(cpu) != 0;
        at = (uint16_t)(at + 10);
    }
    if (change) {
        // MOV AH,mode; MOV AL,image; CALL 074Ah
        at = (uint16_t)(at + 7);
        if (enemy6_set_mode(cpu, p.mode, at)) return;
        if (p.own == SHIELD) {
            at = (uint16_t)(at + 13);
            if (enemylib_effect(cpu, 0x28, at)) return;
        }
    }
    // MOV DL,step; CALL 0607h
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, p.step);
    uint16_t end = (uint16_t)(p.base + (p.own == SHIELD ? 40 : p.own == OPEN ? 33 : 31));
    if (enemy6_call(cpu, enemylib_chase_player, end)) return;
    enemy6_far_return_jump(cpu, end);
}

}  // namespace

// enemy6_397d: the shielded phase that keeps the strength; mode 3/3 from 50.
void enemy6_397d(CpuState* cpu) { homing_phase(cpu, phases[0]); }
// enemy6_399f: the open phase; mode 4/4 after frame 50 or on a hit.
void enemy6_399f(CpuState* cpu) { homing_phase(cpu, phases[1]); }
// enemy6_39cc: a shielded phase; mode 1/1 and effect 28h from 16.
void enemy6_39cc(CpuState* cpu) { homing_phase(cpu, phases[2]); }
// enemy6_39f7: a shielded phase; mode 0/0 and effect 28h from 16.
void enemy6_39f7(CpuState* cpu) { homing_phase(cpu, phases[3]); }
