// The enemy library: the routines that every stage overlay ("ENEMY1.COM" to
// "ENEMY10.COM" and the English build's three) carries at the same offsets
// of its image. The main program reads an overlay to offset 0 of a segment
// of its own and far-calls it; the library keeps the main program's
// registers in its image, calls the main program's services through the
// dispatcher whose address they hold, takes and fills object records of the
// main program's table and spawns the objects of the stage's schedules as
// the camera reaches them.
//
// Each routine is written once here, as one body with a resume point for
// every offset at which some overlay's entry table lets execution begin;
// `enemylib_<offset>` is the entry function of that offset in every overlay
// that has it, and an overlay's header gives the same functions its own
// names (`enemy1_<offset>`). The few values in which the copies differ (the
// offsets of the stage's type table, section table and per-type word table)
// come from the running overlay's layout record, which its own record holds.
#pragma once
#include "runtime/core/insn.h"
#include "translated/modules/enemylib/enemylib_entries.h"

RT_DECLARE_PROGRAM_HELPERS(enemylib)

// The overlay image in its segment.
enum EnemyOverlayImage : uint16_t {
    ENEMY_HEADER = 0x0000,           // EnemyOverlayHeader: five words
    ENEMY_HEADER_ANIMATIONS = 0x0000,
    ENEMY_HEADER_BEHAVIOURS = 0x0002,
    ENEMY_HEADER_INIT = 0x0004,      // enemy_init_entry
    ENEMY_HEADER_SPAWN = 0x0006,     // enemy_spawn_entry
    ENEMY_HEADER_TICK = 0x0008,      // enemy_tick_entry
    // EnemyHostRegs: the main program's registers of the current call.
    ENEMY_HOST_REGS = 0x000A,
    ENEMY_HOST_DI = 0x000A,          // offset of the service dispatcher
    ENEMY_HOST_ES = 0x000C,          // its segment
    ENEMY_HOST_BX = 0x000E,          // first record of the object table
    ENEMY_HOST_DS = 0x0010,          // the main program's data segment
    ENEMY_HOST_CX = 0x0012,          // camera x
    ENEMY_HOST_DX = 0x0014,          // camera y
    ENEMY_HOST_REGS_END = 0x0016,
    ENEMY_HOST_POINTER = 0x002E,     // far pointer of the host call: offset, then segment
    ENEMY_HOST_POINTER_SEG = 0x0030,
    // Record numbers of the schedule walks (enemy_marked_counter and
    // enemy_serial_counter in some descriptions of the overlays).
    ENEMY_MARKED_RECORD_NO = 0x036F,
    ENEMY_SERIAL_RECORD_NO = 0x0371,
    ENEMY_DROP_FE = 0x0762,          // 53 types: the pick of carried kind FEh
    ENEMY_DROP_FD = 0x0797,          // 10 types: the pick of carried kind FDh
    ENEMY_OUTCOME_TABLE = 0x0AA2,
    ENEMY_DIRECTION_TABLE = 0x0C90,  // 256 x (dx, dy) signed words
    // The stage's data follows the library; where the library ends differs
    // between the copies, so nothing here relies on one end.
};

// EnemyObject, the main program's record of 128 bytes (bytes unless "word").
enum EnemyObjectField : uint16_t {
    ENEMY_OBJ_IN_VIEW = 0,
    ENEMY_OBJ_CLASS = 1,
    ENEMY_OBJ_IN_USE = 2,
    ENEMY_OBJ_STRENGTH = 3,
    ENEMY_OBJ_GRAVITY = 4,
    ENEMY_OBJ_MAP_COLLISION = 5,
    ENEMY_OBJ_BLOCKED = 6,
    ENEMY_OBJ_ON_GROUND = 7,
    ENEMY_OBJ_FLAGS = 8,
    ENEMY_OBJ_CONTACT = 9,
    ENEMY_OBJ_DIRECTION = 10,
    ENEMY_OBJ_ANIM_BRANCH = 11,
    ENEMY_OBJ_ANIM_STEP = 12,
    ENEMY_OBJ_ANIM_COUNT = 13,
    ENEMY_OBJ_TYPE = 14,
    ENEMY_OBJ_CARRIED = 15,
    ENEMY_OBJ_GROUP = 16,
    ENEMY_OBJ_MODE = 17,
    ENEMY_OBJ_OFF_SCREEN = 18,
    ENEMY_OBJ_SPEED_X = 19,
    ENEMY_OBJ_SPEED_Y = 20,
    ENEMY_OBJ_FALL_SPEED = 21,
    ENEMY_OBJ_PARENT = 22,
    ENEMY_OBJ_STATE = 23,
    ENEMY_OBJ_BEHAVIOUR_24 = 24,
    ENEMY_OBJ_ALWAYS_RUN = 25,
    ENEMY_OBJ_ANIM_SET = 26,
    ENEMY_OBJ_BOX_X = 27,            // signed box offsets for the main program's contact test
    ENEMY_OBJ_BOX_Y = 28,
    ENEMY_OBJ_COLOUR = 29,
    ENEMY_OBJ_BEHAVIOUR_30 = 30,
    ENEMY_OBJ_FRAME = 32,            // word
    ENEMY_OBJ_DX = 34,               // word
    ENEMY_OBJ_DY = 36,               // word
    ENEMY_OBJ_HALF_WIDTH = 38,       // word
    ENEMY_OBJ_HALF_HEIGHT = 40,      // word
    ENEMY_OBJ_X = 42,                // word
    ENEMY_OBJ_X_FRACTION = 44,       // word
    ENEMY_OBJ_Y = 46,                // word
    ENEMY_OBJ_Y_FRACTION = 48,       // word
    ENEMY_OBJ_AUX_SEG = 50,          // words: aux_handler segment, offset
    ENEMY_OBJ_AUX_OFF = 52,
    ENEMY_OBJ_EXIT_SEG = 54,         // exit_handler
    ENEMY_OBJ_EXIT_OFF = 56,
    ENEMY_OBJ_TICK_SEG = 58,         // tick_handler (the contact handler)
    ENEMY_OBJ_TICK_OFF = 60,
    ENEMY_OBJ_SPAWN_ID = 62,         // word: FFFFh, a marked record number or 8000h + a serial one
    ENEMY_OBJ_SCRATCH = 64,
    ENEMY_OBJ_PATH_X = 68,           // words: offsets from the camera of the path behaviour
    ENEMY_OBJ_PATH_Y = 70,
    ENEMY_OBJ_BYTES = 128,
};

// The values in which the copies of the library differ: immediates of a few
// instructions that point into the stage's own data. Each overlay's record
// holds its own as its layout (the English build's three share their
// Japanese twins').
struct EnemyLibLayout {
    uint16_t type_table;    // enemy_type_table, read by enemylib_init_object
    uint16_t section_table; // enemy_section_table, read by the schedule walks
    // The per-type word table of enemylib_drop_carried (also called the drop
    // value, score or type value table).
    uint16_t value_table;
};
[[noreturn]] void enemylib_no_layout(const CpuState* cpu);
// The layout of the running overlay, read from its record (cpu->module); a
// program whose record holds no layout of this library is a fatal error.
static inline const EnemyLibLayout* enemylib_layout(const CpuState* cpu) {
    const EnemyLibLayout* lay = cpu->module ? cpu->module->layout.as<EnemyLibLayout>() : nullptr;
    if (!lay) enemylib_no_layout(cpu);
    return lay;
}

#define ENEMYLIB_DECLARE_(off, name, role, ...) \
    void enemylib_##name(CpuState* cpu);   \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn enemylib_##role = enemylib_##name;)
ENEMYLIB_ENTRIES(ENEMYLIB_DECLARE_)
#undef ENEMYLIB_DECLARE_

// Fields of the record at DS:SI.
static inline uint8_t enemylib_obj8(CpuState* cpu, uint16_t field) {
    return enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->si + field));
}
static inline uint16_t enemylib_obj16(CpuState* cpu, uint16_t field) {
    return enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->si + field));
}
static inline void enemylib_set_obj8(CpuState* cpu, uint16_t field, uint8_t v) {
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}
static inline void enemylib_set_obj16(CpuState* cpu, uint16_t field, uint16_t v) {
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}
// CMP BYTE [SI+field],v
static inline void enemylib_cmp_obj8(CpuState* cpu, uint16_t field, uint8_t v) {
    rt_flags_cmp8(cpu, enemylib_obj8(cpu, field), v);
}

// Effect n (host service 12) as every caller makes it: PUSH BX; PUSH DX;
// MOV DH,0; MOV AX,12; MOV BX,n; CALL 0016h (returning to `ret`); POP DX;
// POP BX. DL goes to the service as the caller left it. Nonzero: the call
// returned elsewhere and the caller returns at once.
int enemylib_effect(CpuState* cpu, uint16_t n, uint16_t ret);
// The same up to and including the CALL (the pops are the caller's).
int enemylib_effect_call(CpuState* cpu, uint16_t n, uint16_t ret);

// The end of a behaviour entry: the polling point of the backward JMP at
// `jump` and the jump to the lone RETF at 1090h. The caller returns at once.
static inline void enemylib_far_return_jump(CpuState* cpu, uint16_t jump) {
    cpu->cycles += 1;
    enemylib_poll(cpu, jump);
    rt_tail_next = enemylib_behave_none;
}

// MOV AX,n; CALL 0016h, the call returning to `ret` (inside a translated
// function: a wrong return returns at once).
#define ENEMYLIB_HOST(n, ret)                         \
    do {                                              \
        cpu->ax = (n);                                \
        RT_NEAR_CALL(cpu, enemylib_call_host, (ret)); \
    } while (0)

// An overlay's entry-list row of a library entry: X(p, 0, 0x0016, 0016, _,
// hash, len) with the function p_0016 an alias of enemylib_0016 (see
// ENEMYLIB_ALIAS_).
#define ENEMYLIB_ALIAS_(p, seg, off, name, role, hash, len) constexpr TranslatedFn p##_##name = enemylib_##name;
