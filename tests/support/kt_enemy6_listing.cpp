// The sixth stage overlay's own routines (kt_enemy6_stage_listing.asm)
// assembled after the enemy library at ENEMY6's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy6_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY6.COM", "", kt_enemy6_stage_listing);
    return done;
}
