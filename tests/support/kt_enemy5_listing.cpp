// The fifth stage overlay's own routines (kt_enemy5_stage_listing.asm)
// assembled after the enemy library at ENEMY5's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy5_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY5.COM", "", kt_enemy5_stage_listing);
    return done;
}
