// The fifth stage's enemy overlay "ENEMY5.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy5/enemy5_entries.h"
#include "translated/modules/enemylib/enemy_crawl.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy5)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy5_lib;

// The library's entries, as enemy5_<offset>.
ENEMY5_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy5)
// The stage's own routines.
ENEMY5_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy5)

enum {
    ENEMY5_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY5_ENTRIES),
    ENEMY5_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY5_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY5_TYPE_TABLE = 0x30A3,    // a word per type: its descriptor
    ENEMY5_VALUE_TABLE = 0x37B5,   // a word per type: what a drop passes to service 1
    ENEMY5_STAGE_CODE = 0x394B,    // the first of the stage's own routines
    ENEMY5_RUNNER_LIMITS = 0x4347, // the runner's 8 rows of 2 bytes: x offsets from the camera x
    ENEMY5_PATH_ANCHORED = 0x1638, // the library's byte: not 0 = offset paths follow the camera
    ENEMY5_SECTION_TABLE = 0x43D0, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY5_OBJ_START_Y = 68,  // word: the jumping turret's starting height
};

// Where the surface crawlers and their near probe stand in this overlay.
inline constexpr EnemyCrawlLayout enemy5_crawl = {0x3CAF, 0x3D19, 0x3D83, 0x3DEC, enemy5_3dec, enemylib_behave_none};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy5)

// ADD BYTE [SI+10],80h: the direction reverses (one instruction).
static inline void enemy5_reverse(CpuState* cpu) {
    cpu->cycles += 1;
    enemy5_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy5_add8(cpu, enemy5_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
}

extern const ModuleEntry enemy5_entries[];
