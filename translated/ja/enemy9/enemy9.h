// The ninth stage's enemy overlay "ENEMY9.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy9/enemy9_entries.h"
#include "translated/modules/enemylib/enemy_patrol.h"
#include "translated/modules/enemylib/enemy_stage.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define ENEMY9_IMAGE 0, 0x307c1f3cfdd615e8ull, 0xFFC003FFu

RT_DECLARE_PROGRAM_HELPERS(enemy9)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy9_lib;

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

// Record words and bytes the stage's routines keep.
enum : uint16_t {
    ENEMY9_OBJ_TURN = 64,        // byte: the circler's and the curve shot's turn step
    ENEMY9_OBJ_WALK_FRAME = 68,  // word: the patroller's counter over its lunge
};

// Where the patroller and its companions stand in this overlay.
inline constexpr EnemyPatrolLayout enemy9_patrol = {0x3700, 0x3755, 0x38E5, 0x3908, 0x3958, enemylib_far_return};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy9)

// One text of the closing routine: the registers of its call of service 34
// besides AX = 22h and DS = CS. The texts' offsets are the build's own (the
// English overlay passes its rows to the same body).
enum { ENEMY9_CLOSING_TEXTS = 3 };
struct Enemy9TextRow {
    uint16_t si, bx, cx, dx, di;
};
extern const Enemy9TextRow enemy9_closing_rows[ENEMY9_CLOSING_TEXTS];
// Where the closing starts: at its entry (3D0Ch), after the save of the
// host registers (3D0Fh), or at the first text's DI load (3D19h) with the
// PUSHA frame, DS and ES pushed, DS and SI as its caller left them.
enum Enemy9ClosingStart { ENEMY9_CLOSING_FROM_SAVE, ENEMY9_CLOSING_FROM_TEXTS, ENEMY9_CLOSING_FROM_TEXT_REGS };
void enemy9_closing_body(CpuState* cpu, const Enemy9TextRow* rows, Enemy9ClosingStart start);

extern const ModuleEntry enemy9_entries[];
