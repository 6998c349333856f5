// The second stage's enemy overlay "ENEMY2.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy2/enemy2_entries.h"
#include "translated/modules/enemylib/enemylib.h"

RT_DECLARE_PROGRAM_HELPERS(enemy2)

// The library's entries, as enemy2_<offset>.
ENEMY2_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy2)
// The stage's own routines.
ENEMY2_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy2)

enum {
    ENEMY2_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY2_ENTRIES),
    ENEMY2_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY2_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY2_TYPE_TABLE = 0x3137,    // a word per type: its descriptor
    ENEMY2_VALUE_TABLE = 0x36DF,   // a word per type: what a drop passes to service 1
    ENEMY2_STAGE_CODE = 0x3813,    // the first of the stage's own routines
    ENEMY2_SECTION_TABLE = 0x3C69, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY2_OBJ_WALK_FRAME = 68,  // word: the ledge walker's counter over its lunge
};

// The stage routines' steps, through the module's own out-of-line copies.
// Fields of the record at DS:SI.
static inline uint8_t enemy2_obj8(CpuState* cpu, uint16_t field) {
    return enemy2_read8(cpu, cpu->ds, (uint16_t)(cpu->si + field));
}
static inline uint16_t enemy2_obj16(CpuState* cpu, uint16_t field) {
    return enemy2_read16(cpu, cpu->ds, (uint16_t)(cpu->si + field));
}
static inline void enemy2_set_obj8(CpuState* cpu, uint16_t field, uint8_t v) {
    enemy2_write8(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}
static inline void enemy2_set_obj16(CpuState* cpu, uint16_t field, uint16_t v) {
    enemy2_write16(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}
// CALL to a library routine returning to `ret`: one instruction; nonzero
// when the callee returned elsewhere (the caller returns at once).
static inline int enemy2_call(CpuState* cpu, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    enemy2_push16(cpu, ret);
    rt_call(cpu, fn);
    return rt_check_near_return(cpu, ret);
}
// MOV AH,mode; MOV AL,set; CALL 074Ah: both mode bytes, the counter cleared.
static inline int enemy2_set_mode(CpuState* cpu, uint16_t mode_set, uint16_t ret) {
    cpu->cycles += 2;
    cpu->ax = mode_set;
    return enemy2_call(cpu, enemylib_set_mode, ret);
}
// CALL 0032h; CALL 0070h; CALL 0051h from `start`: the registers saved,
// the landing, the gravity step. Nonzero: return at once.
static inline int enemy2_save_and_fall(CpuState* cpu, uint16_t start) {
    if (enemy2_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    if (enemy2_call(cpu, enemylib_fall_stop, (uint16_t)(start + 6))) return 1;
    return enemy2_call(cpu, enemylib_fall_step, (uint16_t)(start + 9));
}
// CMP WORD [SI+32],v: the frame counter (the caller counts it).
static inline void enemy2_cmp_frame(CpuState* cpu, uint16_t v) {
    enemy2_sub16(cpu, enemy2_obj16(cpu, ENEMY_OBJ_FRAME), v);
}
// The end of a far-called routine: the polling point of the backward JMP at
// `jump` and the jump to the lone RETF at 1090h. The caller returns at once.
static inline void enemy2_far_return_jump(CpuState* cpu, uint16_t jump) {
    cpu->cycles += 1;
    enemy2_poll(cpu, jump);
    rt_tail_next = enemylib_behave_none;
}

extern const ModuleEntry enemy2_entries[];
