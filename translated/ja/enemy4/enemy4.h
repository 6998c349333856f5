// The fourth stage's enemy overlay "ENEMY4.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy4/enemy4_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define ENEMY4_IMAGE 0, 0x18c470f37a94358cull, 0xFFC003FFu

RT_DECLARE_PROGRAM_HELPERS(enemy4)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy4_lib;

// The library's entries, as enemy4_<offset>.
ENEMY4_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy4)
// The stage's own routines.
ENEMY4_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy4)

enum {
    ENEMY4_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY4_ENTRIES),
    ENEMY4_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY4_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY4_TYPE_TABLE = 0x2E59,    // a word per type: its descriptor
    ENEMY4_VALUE_TABLE = 0x3479,   // a word per type: what a drop passes to service 1
    ENEMY4_STAGE_CODE = 0x35C7,    // the first of the stage's own routines
    ENEMY4_HITBOX_TABLE = 0x38A4,  // hit boxes by animation step
    ENEMY4_WOBBLE_TABLE = 0x3B32,  // signed steps of the wobble
    ENEMY4_SECTION_TABLE = 0x3EC9, // per section: the marked list, the serial list
};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy4)

// One text of the closing routine: the registers of its call of service 34
// besides AX = 22h and DS = CS. The texts' offsets are the build's own (the
// English overlay passes its rows to the same body).
enum { ENEMY4_CLOSING_TEXTS = 5 };
struct Enemy4TextRow {
    uint16_t si, cx, bx, dx, di;
};
extern const Enemy4TextRow enemy4_closing_rows[ENEMY4_CLOSING_TEXTS];
// The closing routine from its entry (3E09h) with the given rows.
void enemy4_closing_body(CpuState* cpu, const Enemy4TextRow* rows);

extern const ModuleEntry enemy4_entries[];
