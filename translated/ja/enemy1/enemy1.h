// The first stage's enemy overlay "ENEMY1.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy1/enemy1_entries.h"
#include "translated/modules/enemylib/enemylib.h"

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy1_lib;

// The library's entries, as enemy1_<offset>.
ENEMY1_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy1)
// The stage's own routines.
ENEMY1_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy1)

enum { ENEMY1_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY1_ENTRIES) };

// The stage's own data read by its routines.
enum : uint16_t {
    // Four (dx, dy) signed words: where an attached part sits on its parent,
    // by its position index.
    ENEMY1_PART_OFFSETS = 0x4094,
};

// Record bytes and words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY1_OBJ_COUNT = ENEMY_OBJ_SCRATCH,       // calls counted, stored speed, shot toggle
    ENEMY1_OBJ_SHOT = ENEMY_OBJ_SCRATCH + 1,    // the next shot's type, 0-4 above 51
    ENEMY1_OBJ_POSITION = ENEMY_OBJ_SCRATCH + 2,  // position index on the parent, 0-3
    ENEMY1_OBJ_CYCLE = ENEMY_OBJ_SCRATCH + 4,   // word: frame of the 400-frame cycle
};

// CALL to a library routine returning to `ret`: one instruction; nonzero
// when the callee returned elsewhere (the caller returns at once).
static inline int enemy1_call(CpuState* cpu, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    return rt_near_call(cpu, fn, ret);
}
// MOV AX,n; CALL 0016h.
static inline int enemy1_host(CpuState* cpu, uint16_t n, uint16_t ret) {
    cpu->cycles += 2;
    cpu->ax = n;
    return rt_near_call(cpu, enemylib_call_host, ret);
}
// MOV AH,mode; MOV AL,set; CALL 074Ah (mode AH, animation set AL), the
// mode and set given as one word.
static inline int enemy1_set_mode(CpuState* cpu, uint16_t mode_set, uint16_t ret) {
    cpu->cycles += 3;
    cpu->ax = mode_set;
    return rt_near_call(cpu, enemylib_set_mode, ret);
}
// MOV AL,[SI+7]; OR AL,AL: the on-ground flag tested through AL.
static inline void enemy1_ground_al(CpuState* cpu) {
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ON_GROUND)));
}
// CMP BYTE [SI+field],v
static inline void enemy1_cmp8(CpuState* cpu, uint16_t field, uint8_t v) {
    cpu->cycles += 1;
    enemylib_cmp_obj8(cpu, field, v);
}
// CMP WORD [SI+32],v: the frame counter.
static inline void enemy1_cmp_frame(CpuState* cpu, uint16_t v) {
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), v);
}
// CALL 0032h; CALL 0070h; CALL 0051h from `start`: the registers saved,
// the landing, the gravity step. Nonzero: return at once.
static inline int enemy1_save_and_fall(CpuState* cpu, uint16_t start) {
    if (enemy1_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    if (enemy1_call(cpu, enemylib_fall_stop, (uint16_t)(start + 6))) return 1;
    return enemy1_call(cpu, enemylib_fall_step, (uint16_t)(start + 9));
}
// Every routine but the stage end ends with enemylib_far_return_jump: the
// polling point of its JMP back to a lone RETF of the library.

extern const ModuleEntry enemy1_entries[];
