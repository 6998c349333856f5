// The first stage's enemy overlay "ENEMY1.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy1/enemy1_entries.h"
#include "translated/modules/enemylib/enemylib.h"

// The library's entries, as enemy1_<offset>.
ENEMY1_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy1)
// The stage's own routines.
ENEMY1_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy1)

enum { ENEMY1_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY1_ENTRIES) };

extern const ModuleEntry enemy1_entries[];
