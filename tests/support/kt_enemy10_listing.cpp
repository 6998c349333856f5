// The tenth stage overlay's own routines (kt_enemy10_stage_listing.asm)
// assembled after the enemy library at ENEMY10's values, once.
#include "tests/support/kt_enemy10_listing.h"

const KtEnemyLibrary& kt_enemy10_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("ENEMY10.COM", "", kt_enemy10_stage_listing);
    return done;
}

// The English build: its texts' offsets and the fourth call's BL.
const char* const kt_en_enemy10_texts =
    "%define DIALOGUE1 403Fh\n%define DIALOGUE2 4370h\n%define DIALOGUE3 4075h\n%define DIALOGUE4 43D2h\n"
    "%define DIALOGUE4_BL 01h\n%define DIALOGUE5 4094h\n%define DIALOGUE6 43D6h\n%define DIALOGUE7 41D9h\n"
    "%define DIALOGUE8 4402h\n%define DIALOGUE9 4254h\n%define CLOSING1 4462h\n%define CLOSING2 430Eh\n"
    "%define CLOSING3 442Bh\n";

const KtEnemyLibrary& kt_en_enemy10_stage() {
    static const KtEnemyLibrary done = kt_enemy_assemble_stage("en/ENEMY10.COM", kt_en_enemy10_texts, kt_enemy10_stage_listing);
    return done;
}
