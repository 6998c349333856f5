// The third stage overlay's own routines (kt_enemy3_stage_listing.asm)
// assembled after the enemy library at ENEMY3's values, once.
#include "tests/support/kt_enemy3_listing.h"

const KtEnemyLibrary& kt_enemy3_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY3.COM", "", kt_enemy3_stage_listing);
    return done;
}
