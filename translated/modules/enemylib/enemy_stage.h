// Small steps that the stage overlays' own routines share, written once and
// stamped out per overlay over its own out-of-line copies (the program
// helpers of runtime/core/insn.h): ENEMY_STAGE_HELPERS(enemy3) defines
// enemy3_obj8, enemy3_call, enemy3_set_mode and the rest. Use it in the
// overlay's header after RT_DECLARE_PROGRAM_HELPERS.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

#define ENEMY_STAGE_HELPERS(p)                                                              \
    /* Fields of the record at DS:SI. */                                                    \
    static inline uint8_t p##_obj8(CpuState* cpu, uint16_t field) {                         \
        return p##_read8(cpu, cpu->ds, (uint16_t)(cpu->si + field));                        \
    }                                                                                       \
    static inline uint16_t p##_obj16(CpuState* cpu, uint16_t field) {                       \
        return p##_read16(cpu, cpu->ds, (uint16_t)(cpu->si + field));                       \
    }                                                                                       \
    static inline void p##_set_obj8(CpuState* cpu, uint16_t field, uint8_t v) {             \
        p##_write8(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);                           \
    }                                                                                       \
    static inline void p##_set_obj16(CpuState* cpu, uint16_t field, uint16_t v) {           \
        p##_write16(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);                          \
    }                                                                                       \
    /* CALL to a library routine returning to `ret`: one instruction; nonzero */            \
    /* when the callee returned elsewhere (the caller returns at once). */                  \
    static inline int p##_call(CpuState* cpu, TranslatedFn fn, uint16_t ret) {              \
        cpu->cycles += 1;                                                                   \
        p##_push16(cpu, ret);                                                               \
        rt_call(cpu, fn);                                                                   \
        return rt_check_near_return(cpu, ret);                                              \
    }                                                                                       \
    /* MOV AH,mode; MOV AL,set; CALL 074Ah: both mode bytes, the counter cleared. */        \
    static inline int p##_set_mode(CpuState* cpu, uint16_t mode_set, uint16_t ret) {        \
        cpu->cycles += 2;                                                                   \
        cpu->ax = mode_set;                                                                 \
        return p##_call(cpu, enemylib_set_mode, ret);                                       \
    }                                                                                       \
    /* CALL 0032h; CALL 0070h; CALL 0051h from `start`: the registers saved, */             \
    /* the landing, the gravity step. Nonzero: return at once. */                           \
    static inline int p##_save_and_fall(CpuState* cpu, uint16_t start) {                    \
        if (p##_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;        \
        if (p##_call(cpu, enemylib_fall_stop, (uint16_t)(start + 6))) return 1;             \
        return p##_call(cpu, enemylib_fall_step, (uint16_t)(start + 9));                    \
    }                                                                                       \
    /* CMP WORD [SI+32],v: the frame counter (the caller counts it). */                     \
    static inline void p##_cmp_frame(CpuState* cpu, uint16_t v) {                           \
        p##_sub16(cpu, p##_obj16(cpu, ENEMY_OBJ_FRAME), v);                                 \
    }                                                                                       \
    /* The end of a far-called routine: the polling point of the backward JMP */            \
    /* at `jump` and the jump to a lone RETF (`retf`: 1090h, 09B8h or 0A6Ch, */              \
    /* whichever the overlay's routines end at). The caller returns at once. */             \
    static inline void p##_far_return_jump_to(CpuState* cpu, uint16_t jump, TranslatedFn retf) { \
        cpu->cycles += 1;                                                                   \
        p##_poll(cpu, jump);                                                                \
        rt_tail_next = retf;                                                                \
    }                                                                                       \
    static inline void p##_far_return_jump(CpuState* cpu, uint16_t jump) {                  \
        p##_far_return_jump_to(cpu, jump, enemylib_behave_none);                            \
    }
