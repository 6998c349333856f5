// The fourth stage overlay's own routines (kt_enemy4_stage_listing.asm)
// assembled after the enemy library at ENEMY4's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy4_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY4.COM", "", kt_enemy4_stage_listing);
    return done;
}

// The English build: the same listing with the English texts' offsets.
const char* const kt_en_enemy4_texts = "%define TEXT1 41F4h\n%define TEXT2 41A9h\n%define TEXT3 431Ah\n"
                                       "%define TEXT4 41BDh\n%define TEXT5 439Dh\n";

const KtEnemyLibrary& kt_en_enemy4_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("en/ENEMY4.COM", kt_en_enemy4_texts, kt_enemy4_stage_listing);
    return done;
}
