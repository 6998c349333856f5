// The eighth stage's enemy overlay "ENEMY8.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy8/enemy8_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy8)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy8_lib;

// The library's entries, as enemy8_<offset>.
ENEMY8_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy8)
// The stage's own routines.
ENEMY8_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy8)

enum {
    ENEMY8_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY8_ENTRIES),
    ENEMY8_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY8_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY8_TYPE_TABLE = 0x3113,    // a word per type: its descriptor
    ENEMY8_VALUE_TABLE = 0x371F,   // a word per type: what a drop passes to service 1
    ENEMY8_STAGE_CODE = 0x385F,    // the first of the stage's own routines
    ENEMY8_SURFACE_TABLE = 0x3988, // the surface walkers' probes
    ENEMY8_MARK_RECORD = 0x3E40,   // nine bytes the stage code keeps
    ENEMY8_CLOSING_FLAG = 0x3E9F,  // set once the closing has begun
    ENEMY8_SECTION_TABLE = 0x3EA0, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY8_OBJ_BOUNCE_Y = 68,      // word: the bouncer's y at its last bounce (0 when made)
    ENEMY8_OBJ_PLACED = 64,        // the wave flyer placed (1)
    ENEMY8_OBJ_WALK_FRAME = 68,    // word: the patrol's counter kept for its strike
    ENEMY8_OBJ_SEEN_STRENGTH = 64, // the circling foe's strength last seen
    ENEMY8_OBJ_STEP_X = 68,        // words: the recoil's step per frame
    ENEMY8_OBJ_STEP_Y = 70,
};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy8)

extern const ModuleEntry enemy8_entries[];
