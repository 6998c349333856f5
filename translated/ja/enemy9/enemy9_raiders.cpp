// The ninth stage's raiders (translated/modules/enemylib/enemy_raiders.h):
// the first run stands 70h after the fourth stage's (3750h there, 37C0h
// here), the second FDh before it (3AA0h there, 39A3h here); they end at the
// lone RETF 0A6Ch, and the burst and shot make types 4Fh and 4Dh.
#include "translated/ja/enemy9/enemy9.h"
#include "translated/modules/enemylib/enemy_raiders.h"

static const EnemyRaidersLayout enemy9_raiders = {0x0070, (uint16_t)-0x00FD, enemylib_far_return, 0x4F, 0x4D,
                                                   0x0070, 0x0070, 0x0070};

void enemy9_37c0(CpuState* cpu) { enemy_raiders_burst_nine(cpu, &enemy9_raiders); }
void enemy9_3845(CpuState* cpu) { enemy_raiders_fall_random_pattern(cpu, &enemy9_raiders); }
void enemy9_3865(CpuState* cpu) { enemy_raiders_shoot_on_pattern(cpu, &enemy9_raiders); }
void enemy9_389a(CpuState* cpu) { enemy_raiders_walk_until_flag6(cpu, &enemy9_raiders); }
void enemy9_38ac(CpuState* cpu) { enemy_raiders_random_aim_then_mode1(cpu, &enemy9_raiders); }
void enemy9_38cd(CpuState* cpu) { enemy_raiders_homing(cpu, &enemy9_raiders); }
void enemy9_39a3(CpuState* cpu) { enemy_raiders_blink_then_mode3(cpu, &enemy9_raiders); }
void enemy9_39c1(CpuState* cpu) { enemy_raiders_reappear_random(cpu, &enemy9_raiders); }
void enemy9_3a04(CpuState* cpu) { enemy_raiders_blink_wobble(cpu, &enemy9_raiders); }
void enemy9_3a45(CpuState* cpu) { enemy_raiders_attack(cpu, &enemy9_raiders); }
void enemy9_3b7d(CpuState* cpu) { enemy_raiders_flash_and_move(cpu, &enemy9_raiders); }
void enemy9_3b8b(CpuState* cpu) { enemy_raiders_bounce_in_view(cpu, &enemy9_raiders); }
void enemy9_3bf3(CpuState* cpu) { enemy_raiders_fall_until_landed(cpu, &enemy9_raiders); }
void enemy9_3c1b(CpuState* cpu) { enemy_raiders_spread_pairs(cpu, &enemy9_raiders); }
void enemy9_3c7f(CpuState* cpu) { enemy_raiders_curve_shot(cpu, &enemy9_raiders); }
