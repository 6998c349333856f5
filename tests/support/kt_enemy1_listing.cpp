// The first stage overlay's own routines (kt_enemy1_stage_listing.asm)
// assembled after the enemy library at ENEMY1's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy1_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY1.COM", "", kt_enemy1_stage_listing);
    return done;
}
