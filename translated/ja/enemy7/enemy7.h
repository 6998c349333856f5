// The seventh stage's enemy overlay "ENEMY7.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy7/enemy7_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy7)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy7_lib;

// The library's entries, as enemy7_<offset>.
ENEMY7_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy7)
// The stage's own routines.
ENEMY7_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy7)

enum {
    ENEMY7_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY7_ENTRIES),
    ENEMY7_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY7_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY7_TYPE_TABLE = 0x2BF9,    // a word per type: its descriptor
    ENEMY7_VALUE_TABLE = 0x31B9,   // a word per type: what a drop passes to service 1
    ENEMY7_STAGE_CODE = 0x32FB,    // the first of the stage's own routines
    ENEMY7_MODE1_GATE = 0x36AC,    // byte: 1 while one object runs the gated sequence
    ENEMY7_DIRECTION_CYCLE = 0x37BF, // 16 directions the sequence's children step through
    ENEMY7_SECTION_TABLE = 0x37CF, // per section: the marked list, the serial list
};

// Record bytes that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY7_OBJ_COUNTING = 64,   // 1 while the dropping platform counts down
    ENEMY7_OBJ_COUNTDOWN = 65,  // the platform's frames left
    ENEMY7_OBJ_SEEN = 64,       // 1 once a waiting jumper has seen the player
    ENEMY7_OBJ_START_Y = 68,    // word: the height a jumper or hopper started from
    ENEMY7_OBJ_PHASE = 64,      // a child's place in the direction cycle
};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy7)

extern const ModuleEntry enemy7_entries[];
