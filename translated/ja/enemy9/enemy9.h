// The ninth stage's enemy overlay "ENEMY9.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy9/enemy9_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy9)

// The library's entries, as enemy9_<offset>.
ENEMY9_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy9)
// The stage's own routines.
ENEMY9_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy9)

enum {
    ENEMY9_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY9_ENTRIES),
    ENEMY9_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY9_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY9_TYPE_TABLE = 0x2CCF,    // a word per type: its descriptor
    ENEMY9_VALUE_TABLE = 0x3311,   // a word per type: what a drop passes to service 1
    ENEMY9_STAGE_CODE = 0x3483,    // the first of the stage's own routines
    ENEMY9_BOB_TABLE = 0x3A35,     // eight signed words of the bob
    ENEMY9_SECTION_TABLE = 0x3DA4, // per section: the marked list, the serial list
};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy9)

extern const ModuleEntry enemy9_entries[];
