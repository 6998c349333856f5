// The ninth stage overlay's own routines (kt_enemy9_stage_listing.asm)
// assembled after the enemy library at ENEMY9's values, once.
#include "tests/support/kt_enemy.h"

const KtEnemyLibrary& kt_enemy9_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY9.COM", "", kt_enemy9_stage_listing);
    return done;
}

// The English build: the same listing with the English texts' offsets.
const char* const kt_en_enemy9_texts =
    "%define CLOSING_TEXT1 413Ah\n%define CLOSING_TEXT2 4129h\n%define CLOSING_TEXT3 4170h\n";

const KtEnemyLibrary& kt_en_enemy9_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("en/ENEMY9.COM", kt_en_enemy9_texts, kt_enemy9_stage_listing);
    return done;
}
