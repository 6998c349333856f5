// The second stage's enemy overlay "ENEMY2.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy2/enemy2_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy2)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy2_lib;

// The library's entries, as enemy2_<offset>.
ENEMY2_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy2)
// The stage's own routines.
ENEMY2_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy2)

enum {
    ENEMY2_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY2_ENTRIES),
    ENEMY2_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY2_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY2_TYPE_TABLE = 0x3137,    // a word per type: its descriptor
    ENEMY2_VALUE_TABLE = 0x36DF,   // a word per type: what a drop passes to service 1
    ENEMY2_STAGE_CODE = 0x3813,    // the first of the stage's own routines
    ENEMY2_SECTION_TABLE = 0x3C69, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY2_OBJ_WALK_FRAME = 68,  // word: the ledge walker's counter over its lunge
};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy2)

extern const ModuleEntry enemy2_entries[];
