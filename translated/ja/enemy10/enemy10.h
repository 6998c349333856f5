// The tenth stage's enemy overlay "ENEMY10.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy10/enemy10_entries.h"
#include "translated/modules/enemylib/enemy_stage.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define ENEMY10_IMAGE 0, 0x78a13bd855e5b50bull, 0xFFC003FFu

RT_DECLARE_PROGRAM_HELPERS(enemy10)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy10_lib;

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

// Record fields that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY10_OBJ_STATE = 64,        // the hover's travel direction, the column, the flyer's phase
    ENEMY10_OBJ_PATTERN = 65,      // the gun's fire pattern (1: the stream)
    ENEMY10_OBJ_DELAY = 68,        // word: the delayed aim's count (FFFFh: aimed)
    ENEMY10_OBJ_ANCHOR_X = 68,     // words: the flyer's anchor in the view
    ENEMY10_OBJ_ANCHOR_Y = 70,
    ENEMY10_OBJ_CALLBACK_OFF = 68, // words: a far routine of the story overlay
    ENEMY10_OBJ_CALLBACK_SEG = 70,
    ENEMY10_OBJ_SAVED = 72,        // word: the column's x, the path's counter
};

// Where the library's death sweep reads its flag (1: service 15 with 9C04h).
enum : uint16_t { ENEMY10_DEATH_SWEEP_FLAG = 0x1592 };

// One text through the main program's text service (service 34, DS = CS,
// AX = 22h): the text's offset in the image and the other registers of the
// call. The offsets are the build's own (the English overlay passes its
// rows to the same bodies).
struct Enemy10TextRow {
    uint16_t si, di, bx, cx, dx;
};
enum { ENEMY10_DIALOGUE_TEXTS = 9, ENEMY10_CLOSING_TEXTS = 3 };
// The dialogue's nine; the closings' three (3F3Ch's, then 3F8Dh's two).
extern const Enemy10TextRow enemy10_dialogue_rows[ENEMY10_DIALOGUE_TEXTS];
extern const Enemy10TextRow enemy10_closing_rows[ENEMY10_CLOSING_TEXTS];
// The bodies from their entries with the given rows: 36F5h, 3800h (the
// dialogue's rows), 3F3Ch (one row), 3F8Dh (two rows).
void enemy10_dialogue_body(CpuState* cpu, const Enemy10TextRow* rows);
void enemy10_dialogue_last_three_body(CpuState* cpu, const Enemy10TextRow* rows);
void enemy10_closing_callback_body(CpuState* cpu, const Enemy10TextRow* row);
void enemy10_closing_two_texts_body(CpuState* cpu, const Enemy10TextRow* rows);
// The guards against states the game's data never produces log once per
// run each: enemy10_log_once is nonzero the first time for its line;
// enemy10_log_reset lets tests see the lines again.
enum Enemy10Log { ENEMY10_LOG_JUMP_PHASE, ENEMY10_LOG_CALLBACK_3F3C, ENEMY10_LOG_CALLBACK_3FED, ENEMY10_LOGS };
int enemy10_log_once(Enemy10Log line);
void enemy10_log_reset();

// The stage's routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy10)

extern const ModuleEntry enemy10_entries[];
