// The third stage's enemy overlay "ENEMY3.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy3/enemy3_entries.h"
#include "translated/modules/enemylib/enemylib.h"

RT_DECLARE_PROGRAM_HELPERS(enemy3)

// The library's entries, as enemy3_<offset>.
ENEMY3_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy3)
// The stage's own routines.
ENEMY3_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy3)

enum {
    ENEMY3_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY3_ENTRIES),
    ENEMY3_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY3_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY3_TYPE_TABLE = 0x2D87,    // a word per type: its descriptor
    ENEMY3_VALUE_TABLE = 0x3311,   // a word per type: what a drop passes to service 1
    ENEMY3_STAGE_CODE = 0x3449,    // the first of the stage's own routines
    ENEMY3_SECTION_TABLE = 0x3BDD, // per section: the marked list, the serial list
};

extern const ModuleEntry enemy3_entries[];
