// The hopping walker that two stage overlays carry as the same two routines
// at their own offsets: mode 0 walks and, every 32 frames (or at once when
// blocked), turns around and jumps; mode 1 flies the jump under gravity and
// lands at the height it took off from, back in mode 0. Each overlay passes
// its layout record from one-line entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyHopLayout {
    uint16_t walk;      // the walking routine's first byte
    uint16_t fly;       // the airborne routine's first byte
    TranslatedFn retf;  // the lone RETF that both end at with a near JMP
};

// Mode 0, far-called with DS:SI = the record: the take-off at a masked
// frame count of 0 or on byte +6 (turned around, +68 = y, y - 1, fall
// speed F2h, gravity on, map test off, mode 1/1), then the step.
void enemy_hop_walk(CpuState* cpu, const EnemyHopLayout* lay);
// Mode 1: the fall pair; at or below +68 the landing (gravity off, map test
// on, y = +68, this frame's +36 dropped, mode 0/0), then the step.
void enemy_hop_fly(CpuState* cpu, const EnemyHopLayout* lay);
