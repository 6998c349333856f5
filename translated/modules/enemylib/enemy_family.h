// The steps that the library's family modules (the routines that several
// stage overlays carry as the same code at their own offsets) write their
// routines with, over the library's own out-of-line copies.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

// CALL to a library routine returning to `ret`: one instruction; nonzero
// when the callee returned elsewhere (the caller returns at once).
static inline int enemy_family_call(CpuState* cpu, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    enemylib_push16(cpu, ret);
    rt_call(cpu, fn);
    return rt_check_near_return(cpu, ret);
}

// MOV AH,mode; MOV AL,set; CALL 074Ah: both mode bytes, the counter cleared.
static inline int enemy_family_set_mode(CpuState* cpu, uint16_t mode_set, uint16_t ret) {
    cpu->cycles += 2;
    cpu->ax = mode_set;
    return enemy_family_call(cpu, enemylib_set_mode, ret);
}

// CALL 0032h; CALL 0070h; CALL 0051h from `start`: the registers saved, the
// landing, the gravity step. Nonzero: return at once.
static inline int enemy_family_save_and_fall(CpuState* cpu, uint16_t start) {
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    if (enemy_family_call(cpu, enemylib_fall_stop, (uint16_t)(start + 6))) return 1;
    return enemy_family_call(cpu, enemylib_fall_step, (uint16_t)(start + 9));
}

// CMP WORD [SI+32],v: the frame counter (the caller counts it).
static inline void enemy_family_cmp_frame(CpuState* cpu, uint16_t v) {
    enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), v);
}

// The JMP at `at` to the lone RETF `retf` (its polling point). The caller
// returns at once.
static inline void enemy_family_end_at(CpuState* cpu, uint16_t at, TranslatedFn retf) {
    cpu->cycles += 1;
    enemylib_poll(cpu, at);
    rt_tail_next = retf;
}
