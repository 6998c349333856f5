// The eighth stage overlay's own routines (kt_enemy8_stage_listing.asm)
// assembled after the enemy library at ENEMY8's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy8_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY8.COM", "", kt_enemy8_stage_listing);
    return done;
}
