// The tenth stage overlay's own routines (kt_enemy10_stage_listing.asm)
// and the library with them at ENEMY10's values, assembled once.
#pragma once
#include "tests/support/kt_enemy.h"

extern const char* const kt_enemy10_stage_listing;
const KtEnemyLibrary& kt_enemy10_stage();
// The English build's: the same listing with the English texts' defines
// (kt_en_enemy10_texts) in front.
extern const char* const kt_en_enemy10_texts;
const KtEnemyLibrary& kt_en_enemy10_stage();
