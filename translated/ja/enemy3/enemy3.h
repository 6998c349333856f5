// The third stage's enemy overlay "ENEMY3.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy3/enemy3_entries.h"
#include "translated/modules/enemylib/enemy_patrol.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy3)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy3_lib;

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
    ENEMY3_LINKED_BOX_TABLE = 0x3632, // per pattern four words: half width, half height, box x, box y
    ENEMY3_ORBIT_TABLE = 0x3AF9,      // 32 points of two words: offsets from the home x and y
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY3_OBJ_WALK_FRAME = 68,  // word: a walker's counter over its attack
    ENEMY3_OBJ_OWNER = 68,       // word: the linked object's owner record
    ENEMY3_OBJ_TRACK_HOME = 68,  // word: the vertical tracker's home height
    ENEMY3_OBJ_HOME_X = 68,      // words: the orbiter's home
    ENEMY3_OBJ_HOME_Y = 70,
    ENEMY3_OBJ_TURN = 64,        // byte: the looping mover's turn step; the drop's landed flag
};

// Where the patroller and its companions stand in this overlay.
inline constexpr EnemyPatrolLayout enemy3_patrol = {0x36E4, 0x3739, 0x3849, 0x386C, 0x38BC, enemylib_behave_none};

// The stage's routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy3)

// MOV DH,dh; MOV AX,23; CALL 0016h: a draw below `dh` in DL. Nonzero:
// return at once.
static inline int enemy3_draw(CpuState* cpu, uint8_t dh, uint16_t ret) {
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, dh);
    cpu->ax = 23;
    return enemy3_call(cpu, enemylib_call_host, ret);
}

// PUSH BX; PUSH DX; MOV BX,effect; MOV DH,0; MOV AX,12; CALL 0016h; POP
// DX; POP BX: service 12 with BX and DX kept (the return at `ret`).
// Nonzero: return at once.
static inline int enemy3_effect(CpuState* cpu, uint16_t bx, uint16_t ret) {
    cpu->cycles += 5;
    enemy3_push16(cpu, cpu->bx);
    enemy3_push16(cpu, cpu->dx);
    cpu->bx = bx;
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    if (enemy3_call(cpu, enemylib_call_host, ret)) return 1;
    cpu->cycles += 2;
    cpu->dx = enemy3_pop16(cpu);
    cpu->bx = enemy3_pop16(cpu);
    return 0;
}

extern const ModuleEntry enemy3_entries[];
