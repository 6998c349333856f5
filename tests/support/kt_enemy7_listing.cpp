// The seventh stage overlay's own routines (kt_enemy7_stage_listing.asm)
// assembled after the enemy library at ENEMY7's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy7_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY7.COM", "", kt_enemy7_stage_listing);
    return done;
}
