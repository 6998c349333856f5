// The walkers of the second stage overlay that the fifth and the eighth
// carry again as the same code: the patrol (turns every 64 frames and at
// edges, strikes at a player close ahead) and its strike, which the eighth
// carries; the walker that a hit stops and the stander that a hit restarts,
// which the fifth carries; the walker lifted while blocked, which the eighth
// carries. Each run stands in the other overlay as one block moved from its
// place in the second. Every routine is far-called by the main program once
// per object and frame with DS:SI = the record and ends with the JMP to the
// overlay's lone RETF. Each overlay passes its layout record from one-line
// entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyWalkersLayout {
    // How far each run stands from its place in "ENEMY2.COM" (0 there): the
    // patrol and its strike (3945h-3999h there), the hit walker and the
    // stander (3ADCh-3B29h), the lifted walker (3B63h-3B7Fh). Every polling
    // key and return offset of a routine moves by its run's distance.
    uint16_t patrol_moved;
    uint16_t standers_moved;
    uint16_t lifter_moved;
    TranslatedFn retf;  // the lone RETF all end at with a near JMP
};

// 3945h: the registers saved, the landing and the gravity step; the counter
// runs 0-63, at 0 it turns, otherwise the probe ahead may turn it (which
// restarts the count); a player in the band at most 15 ahead on a frame whose
// counter AND 7 is 7 starts the strike (mode 3/3, the counter kept in +68);
// it steps on every frame.
void enemy_walkers_patrol(CpuState* cpu, const EnemyWalkersLayout* lay);
// 399Ah: frames 1-5 only fall; from frame 6 the strike's box; at frame 10
// mode 2/2, the patrol's counter back from +68 and the walking box.
void enemy_walkers_strike(CpuState* cpu, const EnemyWalkersLayout* lay);
// 3ADCh: faces the player on its first frame and turns at edges; a hit gives
// mode 1/1 and strength 100; it steps.
void enemy_walkers_hit_walker(CpuState* cpu, const EnemyWalkersLayout* lay);
// 3B02h: stands; each hit restarts the count at 1; mode 0/0 from frame 60.
void enemy_walkers_stander(CpuState* cpu, const EnemyWalkersLayout* lay);
// 3B63h: faces the player on its first frame; while blocked its vertical
// displacement is -8; it steps.
void enemy_walkers_blocked_lift(CpuState* cpu, const EnemyWalkersLayout* lay);
