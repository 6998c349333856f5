// The raiders that the fourth and the ninth stage overlays carry as the same
// code: two runs of routines, each standing in the ninth overlay as one block
// moved from its place in the fourth. The first run holds the burst of nine
// pieces, the faller with a random pattern, the shot on a pattern, the
// sideways walker that becomes type 17 when blocked, the randomly placed aimer
// and the homer; the second the blinkers, the four-way attacker, the flasher,
// the bouncer inside the view, the faller that stops on landing, the spreading
// pairs and the curving shot. Three routines of the first run stand alone in
// other overlays, each moved by a distance of its own: the faller and the
// homer in the second, the walker that becomes type 17 in the fifth. Every
// routine is far-called by the main program
// once per object and frame with DS:SI = the record (the burst is near-called)
// and ends with the JMP to the overlay's lone RETF. Each overlay passes its
// layout record from one-line entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyRaidersLayout {
    // How far each run stands from its place in "ENEMY4.COM" (0 there): the
    // first run (3750h-3874h there) and the second (3AA0h-3E08h). Every
    // polling key, return offset and data offset of a routine moves by its
    // run's distance.
    uint16_t spawners_moved;
    uint16_t blinkers_moved;
    TranslatedFn retf;  // the lone RETF all end at with a near JMP
    uint8_t piece_type; // the burst's nine pieces
    uint8_t shot_type;  // the shot on a pattern
    // How far each of the first run's routines that other overlays carry
    // alone stands from its place in "ENEMY4.COM": the faller with a random
    // pattern (37D5h-37F4h there), the walker that becomes type 17
    // (382Ah-383Bh) and the homer (385Dh-3874h). Where the whole run moves,
    // each is the run's distance; in an overlay that carries only some of the
    // routines, the fields of the others are 0.
    uint16_t faller_moved;
    uint16_t walker_moved;
    uint16_t homer_moved;
};

// The wobble table of the second run (eight signed words) in "ENEMY4.COM".
enum : uint16_t { ENEMY_RAIDERS_WOBBLE_TABLE = 0x3B32 };

// The first run.
// 3750h (near, BP kept): nine pieces of the piece type at the object, four
// at random directions and speeds, five at fixed ones; the object stopped;
// effect 17h.
void enemy_raiders_burst_nine(CpuState* cpu, const EnemyRaidersLayout* lay);
// 37D5h: lands and falls; pattern = a draw below 4 on frame 1; steps.
void enemy_raiders_fall_random_pattern(CpuState* cpu, const EnemyRaidersLayout* lay);
// 37F5h: the shot (flags FFh) on every frame whose pattern is 2.
void enemy_raiders_shoot_on_pattern(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3800h: the shot with the caller's AH as its flags, without the save.
void enemy_raiders_shot(CpuState* cpu, const EnemyRaidersLayout* lay);
// 382Ah: type 17 when blocked sideways; steps sideways.
void enemy_raiders_walk_until_flag6(CpuState* cpu, const EnemyRaidersLayout* lay);
// 383Ch: placed and aimed on its first frame; mode 1/1 from frame 20.
void enemy_raiders_random_aim_then_mode1(CpuState* cpu, const EnemyRaidersLayout* lay);
// 385Dh: turns by 6 towards the player every 8th frame, steps.
void enemy_raiders_homing(CpuState* cpu, const EnemyRaidersLayout* lay);

// The second run.
// 3AA0h: blinks; mode 3/3 from frame 6.
void enemy_raiders_blink_then_mode3(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3ABEh: blinks; from frame 15 a random place in the view.
void enemy_raiders_reappear_random(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3AE8h: the random height (range DH) and the facing, without the save.
void enemy_raiders_random_height(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3B01h: blinks and wobbles by the table; mode 1/1 from frame 40.
void enemy_raiders_blink_wobble(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3B42h: blinks; on frame 6 an attack by the player's place; mode 2/2 from 8.
void enemy_raiders_attack(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3C7Ah: flashes colour 0Fh on even frames, steps.
void enemy_raiders_flash_and_move(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3C88h: flashes; reflects at the view's edges; steps.
void enemy_raiders_bounce_in_view(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3CF0h: falls; mode 1/1 on landing, else steps.
void enemy_raiders_fall_until_landed(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3D18h: the box grows; pairs of type 33h every fourth frame.
void enemy_raiders_spread_pairs(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3D7Ch: aimed on its first frame, curls, freed after frame 30.
void enemy_raiders_curve_shot(CpuState* cpu, const EnemyRaidersLayout* lay);
// 3DE8h: the facing animation and the step, without the save.
void enemy_raiders_facing_step(CpuState* cpu, const EnemyRaidersLayout* lay);
