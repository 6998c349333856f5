// The fourth stage's raiders (translated/modules/enemylib/enemy_raiders.h):
// they stand at the offsets the shared code is written with, end at the lone
// RETF 09B8h, and their burst and shot make types 45h and 47h.
#include "translated/ja/enemy4/enemy4.h"
#include "translated/modules/enemylib/enemy_raiders.h"

// Binds the overlay's offsets to behaviour bodies shared with another stage: each wrapper hands
// the CPU state and this one constant layout to its shared function. Nothing is kept here between
// calls, so results pass only through the CPU state, and a change to the layout reaches all
// eighteen wrappers.
static const EnemyRaidersLayout enemy4_raiders = {0x0000, 0x0000, enemylib_09b8, 0x45, 0x47,
                                                   0x0000, 0x0000, 0x0000};

// Also near-called by enemy4_3734, after the carried item is dropped and before the type changes
// to 18-20, so it has to return to its caller at 373Dh.
void enemy4_3750(CpuState* cpu) { enemy_raiders_burst_nine(cpu, &enemy4_raiders); }
void enemy4_37d5(CpuState* cpu) { enemy_raiders_fall_random_pattern(cpu, &enemy4_raiders); }
void enemy4_37f5(CpuState* cpu) { enemy_raiders_shoot_on_pattern(cpu, &enemy4_raiders); }
// Takes AH from its caller, so AH must be set before the call.
void enemy4_3800(CpuState* cpu) { enemy_raiders_shot(cpu, &enemy4_raiders); }
void enemy4_382a(CpuState* cpu) { enemy_raiders_walk_until_flag6(cpu, &enemy4_raiders); }
void enemy4_383c(CpuState* cpu) { enemy_raiders_random_aim_then_mode1(cpu, &enemy4_raiders); }
void enemy4_385d(CpuState* cpu) { enemy_raiders_homing(cpu, &enemy4_raiders); }
void enemy4_3aa0(CpuState* cpu) { enemy_raiders_blink_then_mode3(cpu, &enemy4_raiders); }
void enemy4_3abe(CpuState* cpu) { enemy_raiders_reappear_random(cpu, &enemy4_raiders); }
// DH is an input here: it gives the range of the random height.
void enemy4_3ae8(CpuState* cpu) { enemy_raiders_random_height(cpu, &enemy4_raiders); }
void enemy4_3b01(CpuState* cpu) { enemy_raiders_blink_wobble(cpu, &enemy4_raiders); }
void enemy4_3b42(CpuState* cpu) { enemy_raiders_attack(cpu, &enemy4_raiders); }
void enemy4_3c7a(CpuState* cpu) { enemy_raiders_flash_and_move(cpu, &enemy4_raiders); }
void enemy4_3c88(CpuState* cpu) { enemy_raiders_bounce_in_view(cpu, &enemy4_raiders); }
void enemy4_3cf0(CpuState* cpu) { enemy_raiders_fall_until_landed(cpu, &enemy4_raiders); }
void enemy4_3d18(CpuState* cpu) { enemy_raiders_spread_pairs(cpu, &enemy4_raiders); }
void enemy4_3d7c(CpuState* cpu) { enemy_raiders_curve_shot(cpu, &enemy4_raiders); }
// The suffix has to match the row in ENEMY4_STAGE_ENTRIES: 3de8 there names enemy4_3de8 here.
void enemy4_3de8(CpuState* cpu) { enemy_raiders_facing_step(cpu, &enemy4_raiders); }
