// The second stage's walkers: a walker that stops after 200 frames and a
// hopper here; the patrol with its strike, the hit walker, the stander and
// the lifted walker in the library's walkers module, which the fifth and
// eighth stage overlays share. Each is far-called by the main program once per object and
// frame with DS:SI = the record; each begins with the registers saved, the
// landing and the gravity step, and ends with the JMP to the lone RETF at
// 1090h.
#include "translated/ja/enemy2/enemy2.h"
#include "translated/modules/enemylib/enemy_walkers.h"

// enemy2_3831: on ground it walks, and from frame 200 takes mode 3/3 with
// strength FFh; in the air it does neither.
void enemy2_3831(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3831)) return;
    // CMP BYTE [SI+7],0; JZ 3856h
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_ON_GROUND), 0);
    if (!rt_je(cpu)) {
        // CALL 058Ah
        if (enemy2_call(cpu, enemylib_step_x, 0x3843)) return;
        // MOV AX,[SI+32]; CMP AX,200; JB 3856h
        cpu->cycles += 3;
        cpu->ax = enemy2_obj16(cpu, ENEMY_OBJ_FRAME);
        enemy2_sub16(cpu, cpu->ax, 200);
        if (!rt_jb(cpu)) {
            // MOV AH,3; MOV AL,3; CALL 074Ah
            if (enemy2_set_mode(cpu, 0x0303, 0x3852)) return;
            // MOV BYTE [SI+3],FFh
            cpu->cycles += 1;
            enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
        }
    }
    enemy2_far_return_jump(cpu, 0x3856);
}

// The walkers that the fifth and eighth stage overlays carry again
// (translated/modules/enemylib/enemy_walkers.h): here at the offsets the
// shared code is written with, ending at the lone RETF 1090h.
static const EnemyWalkersLayout enemy2_walkers = {0x0000, 0x0000, 0x0000, enemylib_behave_none};

void enemy2_3945(CpuState* cpu) { enemy_walkers_patrol(cpu, &enemy2_walkers); }
void enemy2_399a(CpuState* cpu) { enemy_walkers_strike(cpu, &enemy2_walkers); }
void enemy2_3adc(CpuState* cpu) { enemy_walkers_hit_walker(cpu, &enemy2_walkers); }
void enemy2_3b02(CpuState* cpu) { enemy_walkers_stander(cpu, &enemy2_walkers); }
void enemy2_3b63(CpuState* cpu) { enemy_walkers_blocked_lift(cpu, &enemy2_walkers); }
