// The sixth stage's hopping walker: the shared pair of routines at this
// overlay's offsets, ending at the lone RETF at 1090h as the overlay's other
// routines do.
#include "translated/ja/enemy6/enemy6.h"
#include "translated/modules/enemylib/enemy_hop.h"

static const EnemyHopLayout hop = {0x390E, 0x3948, enemylib_behave_none};

// enemy6_390e: walks; every 32 frames or when blocked turns and jumps.
void enemy6_390e(CpuState* cpu) { enemy_hop_walk(cpu, &hop); }
// enemy6_3948: flies the jump; lands at its take-off height in mode 0.
void enemy6_3948(CpuState* cpu) { enemy_hop_fly(cpu, &hop); }
