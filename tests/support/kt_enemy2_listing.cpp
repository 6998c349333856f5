// The second stage overlay's own routines (kt_enemy2_stage_listing.asm)
// assembled after the enemy library at ENEMY2's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy2_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY2.COM", "", kt_enemy2_stage_listing);
    return done;
}
