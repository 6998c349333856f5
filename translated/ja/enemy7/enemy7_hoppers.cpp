// The seventh stage's hopping walker: the shared pair of routines at this
// overlay's offsets, ending at the lone RETF at 09B8h.
#include "translated/ja/enemy7/enemy7.h"
#include "translated/modules/enemylib/enemy_hop.h"

static const EnemyHopLayout hop = {0x334D, 0x3387, enemylib_09b8};

// enemy7_334d: walks; every 32 frames or when blocked turns and jumps.
void enemy7_334d(CpuState* cpu) { enemy_hop_walk(cpu, &hop); }
// enemy7_3387: flies the jump; lands at its take-off height in mode 0.
void enemy7_3387(CpuState* cpu) { enemy_hop_fly(cpu, &hop); }
