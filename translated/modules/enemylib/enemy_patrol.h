// The patroller and its companions that two stage overlays carry as the
// same code at their own offsets: the patroller (turns every 64 frames and
// at edges, lunges at a player close ahead), its lunge, the frame-10
// switch, the waiter, the circling mover and the chaser. Each overlay
// passes its layout record from one-line entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyPatrolLayout {
    uint16_t walk;     // the patroller's first byte
    uint16_t lunge;    // the lunge's first byte
    uint16_t waiter;   // the waiter's first byte
    uint16_t circler;  // the circling mover's first byte
    uint16_t chaser;   // the chaser's first byte
    TranslatedFn retf; // the lone RETF that all end at with a near JMP
};

// The patroller, far-called with DS:SI = the record: the registers saved,
// the landing and the gravity step; its counter runs 0-63, at 0 it turns,
// otherwise the probe ahead may turn it at an edge (which restarts the
// count); a player in the band at most 35 ahead on a frame whose counter
// AND 7 is 7 starts the lunge (mode 3/3, the counter kept in +68). It steps
// on every frame.
void enemy_patrol_walk(CpuState* cpu, const EnemyPatrolLayout* lay);
// The same from its probe call (the walk's first byte + 19h), entered with
// the direction pushed and the registers saved.
void enemy_patrol_walk_from_probe(CpuState* cpu, const EnemyPatrolLayout* lay);
// The lunge: the speed twice the frame on every frame; frames 6-9 hold the
// lunge's box (offsets 5 and -20, half sizes 8 and 18, low bytes only); at
// frame 10 mode 2/2, the patroller's counter back from +68, the walking box
// (0, 0, 4, 38) and speed 3. It steps when the counter (after that restore)
// is 3 or more.
void enemy_patrol_lunge(CpuState* cpu, const EnemyPatrolLayout* lay);
// The frame-10 switch at `start` (an overlay may hold it more than once):
// on frame 10 exactly mode 2/2 and strength 5.
void enemy_patrol_switch_at_10(CpuState* cpu, const EnemyPatrolLayout* lay, uint16_t start);
// The waiter: a player in the band of half height 150 at most 40 away
// gives mode 2/2 and an aim; on every frame it faces the player.
void enemy_patrol_waiter(CpuState* cpu, const EnemyPatrolLayout* lay);
// The circling mover: turns by its step (+8 for a direction above 128 on
// frame 1, else -8, kept in +64) and steps along the new direction. From
// frame 60 it aims at the player; when the aim keeps bit 7 of its direction
// and its pattern is 1 it takes mode 2/2 and ends without moving, else its
// direction comes back and the circling goes on.
void enemy_patrol_circler(CpuState* cpu, const EnemyPatrolLayout* lay);
// The chaser: a turn step of a quarter of the distance in its band (low
// byte), FFh while the player is out of the band; from frame 30, out of the
// band at pattern 1, mode 1/1, whose AX of 0101h makes the step 40h.
void enemy_patrol_chaser(CpuState* cpu, const EnemyPatrolLayout* lay);
