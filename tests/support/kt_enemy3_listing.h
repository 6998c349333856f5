// The third stage overlay's own routines (kt_enemy3_stage_listing.asm)
// and the library with them at ENEMY3's values, assembled once.
#pragma once
#include "tests/support/kt_enemy.h"

extern const char* const kt_enemy3_stage_listing;
const KtEnemyLibrary& kt_enemy3_stage();
