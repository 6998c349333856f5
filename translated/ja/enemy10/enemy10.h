// The tenth stage's enemy overlay "ENEMY10.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy10/enemy10_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy10)

// The library's entries, as enemy10_<offset>; the English-only row has no
// Japanese name.
#define ENEMY10_ALIAS_both(p, name) constexpr TranslatedFn p##_##name = enemylib_##name;
#define ENEMY10_ALIAS_enh ENEMY10_ALIAS_both
#define ENEMY10_ALIAS_ja ENEMY10_ALIAS_both
#define ENEMY10_ALIAS_en(p, name)
#define ENEMY10_ALIAS_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(ENEMY10_ALIAS_, RT_ENTRY_KIND(__VA_ARGS__))(p, name)
ENEMY10_LIBRARY_ENTRIES(ENEMY10_ALIAS_, enemy10)
// The stage's own routines.
ENEMY10_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy10)

enum {
    ENEMY10_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY10_ENTRIES),
    ENEMY10_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY10_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY10_TYPE_TABLE = 0x30A7,    // a word per type: its descriptor
    ENEMY10_VALUE_TABLE = 0x35ED,   // a word per type: what a drop passes to service 1
    ENEMY10_STAGE_CODE = 0x36F5,    // the first of the stage's own routines
    ENEMY10_WOBBLE_TABLE = 0x392F,  // signed steps of the wobble
    ENEMY10_PATH_TABLE = 0x3CD9,    // steps of the path routine
    ENEMY10_WAVE_TABLE = 0x3EBD,    // steps of the wave routine
    ENEMY10_SECTION_TABLE = 0x4020, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY10_OBJ_DELAY = 68, // word: the delayed aim's count (FFFFh: aimed)
};

// The stage's routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy10)

extern const ModuleEntry enemy10_entries[];
