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
// come from the running overlay's layout record, found by its name.
#pragma once
#include "runtime/core/entries.h"
#include "runtime/core/insn.h"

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
// instructions that point into the stage's own data.
struct EnemyLibLayout {
    const char* name;       // the overlay's module name
    uint16_t type_table;    // enemy_type_table, read by enemylib_init_object
    uint16_t section_table; // enemy_section_table, read by the schedule walks
    // The per-type word table of enemylib_drop_carried (also called the drop
    // value, score or type value table).
    uint16_t value_table;
};
enum { ENEMYLIB_OVERLAYS = 13 };
extern const EnemyLibLayout enemylib_layouts[ENEMYLIB_OVERLAYS];
// The layout of the running overlay (cpu->module), by its name; a module
// that is no stage overlay is a fatal error.
const EnemyLibLayout* enemylib_layout(CpuState* cpu);

// Every entry of the library in any overlay, in address order: the offset,
// the function's name without the prefix and its role name (_ for none).
// Some descriptions of the overlays name routines otherwise:
// enemylib_schedule_tick_serial (0175h) is also enemylib_schedule_tick_edge
// and enemylib_schedule_update; enemylib_parent_record (0381h) is also
// enemylib_slot_record; the tail at 0579h stores AL into the field BX of the
// record DI that a spawn returned; enemylib_blink_colour (08D9h) is also
// enemylib_flash_even_frames and enemylib_tint_even_frames;
// enemylib_die_type17_effect (09EBh) is also called a variant of
// enemylib_die_type17.
#define ENEMYLIB_ENTRIES(X)                                                            \
    X(0x0016, 0016, call_host)           /* calls host service AX */                 \
    X(0x0017, 0017, _) X(0x001B, 001b, _) X(0x001F, 001f, _) X(0x0023, 0023, _)        \
    X(0x0027, 0027, _) X(0x0028, 0028, _)                                              \
    X(0x002D, 002d, near_return)         /* where the host's far return lands */     \
    X(0x0032, 0032, save_host_regs)      /* DI ES BX DS CX DX into the image */      \
    X(0x0037, 0037, _) X(0x003C, 003c, _)                                              \
    X(0x0046, 0046, set_camera)          /* CX DX only */                            \
    X(0x0050, 0050, _)                                                                 \
    X(0x0051, 0051, fall_step)           /* gravity: +21 grows to 12, added to +36 */ \
    X(0x0055, 0055, _) X(0x0057, 0057, _)                                              \
    X(0x005F, 005f, _) X(0x0062, 0062, _) X(0x006F, 006f, _)                           \
    X(0x0070, 0070, fall_stop)           /* landing: +21 = 0 */                      \
    X(0x007A, 007a, _) X(0x0080, 0080, _)                                              \
    X(0x0081, 0081, fall_rebound)        /* landing with a rebound */                \
    X(0x009F, 009f, _) X(0x00A6, 00a6, _) X(0x00AA, 00aa, _)                           \
    X(0x00AB, 00ab, schedule_tick)       /* far: the marked walk */                  \
    X(0x00AE, 00ae, _)                                                                 \
    X(0x00B2, 00b2, schedule_walk_serial) /* the full serial walk */                 \
    X(0x00B8, 00b8, _) X(0x00BF, 00bf, _) X(0x00C2, 00c2, _) X(0x00C7, 00c7, _)        \
    X(0x00CE, 00ce, _) X(0x00EB, 00eb, _) X(0x00F6, 00f6, _) X(0x00F8, 00f8, _)        \
    X(0x00FA, 00fa, _) X(0x00FE, 00fe, _) X(0x0102, 0102, _) X(0x0105, 0105, _)        \
    X(0x0107, 0107, _) X(0x010D, 010d, _) X(0x0116, 0116, _) X(0x011F, 011f, _)        \
    X(0x012A, 012a, _) X(0x012C, 012c, _) X(0x012E, 012e, _) X(0x0132, 0132, _)        \
    X(0x0136, 0136, _) X(0x0137, 0137, _) X(0x013C, 013c, _) X(0x013F, 013f, _)        \
    X(0x0141, 0141, _) X(0x014A, 014a, _) X(0x014E, 014e, _) X(0x0151, 0151, _)        \
    X(0x0156, 0156, _) X(0x015F, 015f, _) X(0x0166, 0166, _) X(0x0171, 0171, _)        \
    X(0x0174, 0174, _)                                                                 \
    X(0x0175, 0175, schedule_tick_serial) /* far: full walk on request, edge pass, marked walk */ \
    X(0x0180, 0180, _) X(0x0182, 0182, _) X(0x018A, 018a, _) X(0x0196, 0196, _)        \
    X(0x019F, 019f, _) X(0x01A2, 01a2, _) X(0x01AE, 01ae, _) X(0x01B0, 01b0, _)        \
    X(0x01BB, 01bb, _) X(0x01C2, 01c2, _) X(0x01D2, 01d2, _) X(0x01DF, 01df, _)        \
    X(0x01E2, 01e2, _) X(0x01E6, 01e6, _) X(0x01F4, 01f4, _) X(0x01F6, 01f6, _)        \
    X(0x01FF, 01ff, _) X(0x0203, 0203, _) X(0x0207, 0207, _) X(0x020E, 020e, _)        \
    X(0x021F, 021f, _) X(0x0221, 0221, _) X(0x0223, 0223, _) X(0x022A, 022a, _)        \
    X(0x0233, 0233, _) X(0x025F, 025f, _) X(0x0266, 0266, _) X(0x026F, 026f, _)        \
    X(0x0273, 0273, _) X(0x0276, 0276, _) X(0x027E, 027e, _) X(0x0286, 0286, _)        \
    X(0x0288, 0288, _) X(0x028E, 028e, _)                                              \
    X(0x029D, 029d, schedule_walk_marked) /* the marked walk */                      \
    X(0x02A6, 02a6, _) X(0x02AF, 02af, _) X(0x02B2, 02b2, _) X(0x02CE, 02ce, _)        \
    X(0x02D8, 02d8, _) X(0x02DF, 02df, _) X(0x02F0, 02f0, _) X(0x02F2, 02f2, _)        \
    X(0x02F4, 02f4, _) X(0x02F6, 02f6, _) X(0x02F8, 02f8, _) X(0x02FC, 02fc, _)        \
    X(0x02FF, 02ff, _) X(0x0301, 0301, _) X(0x0303, 0303, _) X(0x0308, 0308, _)        \
    X(0x030B, 030b, _) X(0x030E, 030e, _) X(0x0312, 0312, _) X(0x0316, 0316, _)        \
    X(0x031F, 031f, _) X(0x0323, 0323, _) X(0x0325, 0325, _) X(0x032B, 032b, _)        \
    X(0x032F, 032f, _) X(0x0330, 0330, _) X(0x033E, 033e, _) X(0x034C, 034c, _)        \
    X(0x0353, 0353, spawn_filter)        /* CF set: refuse the record at x CX */     \
    X(0x0356, 0356, _) X(0x035C, 035c, _) X(0x0368, 0368, _) X(0x036E, 036e, _)        \
    X(0x0373, 0373, slot_index)          /* AL = AH = slot of DS:SI */               \
    X(0x0375, 0375, _) X(0x037E, 037e, _) X(0x0380, 0380, _)                           \
    X(0x0381, 0381, parent_record)       /* DI = record of slot +22 */               \
    X(0x0382, 0382, _)                                                                 \
    X(0x0392, 0392, spawn_object)        /* DI = a new record of type AL, or FFFFh */ \
    X(0x03A7, 03a7, _) X(0x03B6, 03b6, _) X(0x03CF, 03cf, _)                           \
    X(0x03D0, 03d0, spawn_object_reserve) /* the same, leaving seven free records */ \
    X(0x03D4, 03d4, _) X(0x03DA, 03da, _) X(0x03E6, 03e6, _) X(0x03E8, 03e8, _)        \
    X(0x03EC, 03ec, _) X(0x03EE, 03ee, _) X(0x03EF, 03ef, _) X(0x03F2, 03f2, _)        \
    X(0x03F8, 03f8, _) X(0x03FA, 03fa, _) X(0x03FF, 03ff, _) X(0x0401, 0401, _)        \
    X(0x0402, 0402, _)                                                                 \
    X(0x0404, 0404, init_object)         /* fills DS:SI from type AL's descriptor */ \
    X(0x0405, 0405, _) X(0x040A, 040a, _) X(0x040C, 040c, _) X(0x040F, 040f, _)        \
    X(0x0413, 0413, _) X(0x0416, 0416, _) X(0x0417, 0417, _) X(0x041F, 041f, _)        \
    X(0x0429, 0429, _) X(0x042E, 042e, _) X(0x0432, 0432, _) X(0x0436, 0436, _)        \
    X(0x0440, 0440, _) X(0x044E, 044e, _) X(0x0452, 0452, _) X(0x0475, 0475, _)        \
    X(0x047F, 047f, _) X(0x048A, 048a, _) X(0x049F, 049f, _) X(0x04A6, 04a6, _)        \
    X(0x04B2, 04b2, _) X(0x04B8, 04b8, _) X(0x04C6, 04c6, _) X(0x0503, 0503, _)        \
    X(0x0508, 0508, _) X(0x050D, 050d, _) X(0x0512, 0512, _)                           \
    X(0x0579, 0579, _)                   /* byte [DI+BX] = AL unless DI is FFFFh */  \
    X(0x0580, 0580, _)                                                                 \
    X(0x0581, 0581, free_object)         /* byte +2 = 0 */                           \
    X(0x058A, 058a, step_x)              /* horizontal step by +19 */                \
    X(0x05B8, 05b8, _)                                                                 \
    X(0x05EC, 05ec, face_player)         /* direction 64 or 192 towards the player */ \
    X(0x05FF, 05ff, _) X(0x0601, 0601, _)                                              \
    X(0x0607, 0607, chase_player)        /* turn by DL towards the player, step */   \
    X(0x0615, 0615, _) X(0x0618, 0618, _)                                              \
    X(0x062A, 062a, aim_at_player)       /* direction from service 28 */             \
    X(0x063A, 063a, aim_at_point)        /* direction to CX, DX from service 32 */   \
    X(0x0640, 0640, _)                                                                 \
    X(0x0652, 0652, step_direction)      /* step along direction +10 */              \
    X(0x065F, 065f, _) X(0x06C1, 06c1, _)                                              \
    X(0x06CA, 06ca, player_in_band)      /* AX = x distance, FFFFh off the band */   \
    X(0x06FC, 06fc, player_in_band_ahead) /* the same on the facing side only */     \
    X(0x0709, 0709, _) X(0x0732, 0732, _) X(0x0734, 0734, _)                           \
    X(0x0740, 0740, change_type)         /* rebuilt as type AL at its own place */   \
    X(0x074A, 074a, set_mode)            /* mode AH, animation set AL */             \
    X(0x074D, 074d, _)                                                                 \
    X(0x07A1, 07a1, drop_carried)        /* spawns the carried item, service 1 */    \
    X(0x07B2, 07b2, _) X(0x07C5, 07c5, _) X(0x0806, 0806, _)                           \
    X(0x0814, 0814, become_type18_20)    /* type 18 + service 23's pick of 3 */      \
    X(0x0817, 0817, _) X(0x0820, 0820, _)                                              \
    X(0x082D, 082d, become_type21)                                                     \
    X(0x083A, 083a, become_type23)                                                     \
    X(0x083D, 083d, _)                                                                 \
    X(0x0847, 0847, become_type17)                                                     \
    X(0x0854, 0854, probe_ahead)         /* turn at walls and edges */               \
    X(0x08A0, 08a0, blink_by_strength)   /* +29 by strength and frame */             \
    X(0x08D9, 08d9, blink_colour)        /* +29 = DL on even frames */               \
    X(0x08E7, 08e7, stop_object)         /* +8, +9, +23 = 0, +3 = FFh */             \
    X(0x08F8, 08f8, sweep_notify)        /* class objects to group 19, service 47 */ \
    X(0x0900, 0900, _) X(0x0903, 0903, _) X(0x0909, 0909, _) X(0x091F, 091f, _)        \
    X(0x0928, 0928, _) X(0x0934, 0934, _)                                              \
    X(0x093E, 093e, sweep_reset_above46) /* strength and state of types 47 on */     \
    X(0x094D, 094d, _)                                                                 \
    X(0x096B, 096b, sweep_reset_above62) /* the same for types 63 on */              \
    X(0x0999, 0999, die_vanish)          /* far: drop, mode 0 set 2, stop, effect */ \
    X(0x09B8, 09b8, _)                                                                 \
    X(0x09B9, 09b9, die_type18_20)       /* far: drop, types 18-20, effect */        \
    X(0x09D2, 09d2, die_type21)          /* far: drop, type 21, effect */            \
    X(0x09E8, 09e8, restore_far_return)  /* POP DX; POP BX; RETF */                  \
    X(0x09EB, 09eb, die_type17_effect)   /* far: drop, type 17, effect */            \
    X(0x0A01, 0a01, _)                                                                 \
    X(0x0A04, 0a04, die_type18_20_keep_motion) /* far: types 18-20 moving on */      \
    X(0x0A20, 0a20, _)                                                                 \
    X(0x0A41, 0a41, reverse_step)        /* far: turn back and step */               \
    X(0x0A44, 0a44, _)                                                                 \
    X(0x0A6C, 0a6c, far_return)          /* a lone RETF */                           \
    X(0x0A75, 0a75, die_type17)          /* far: drop, type 17, service 5 */         \
    X(0x0A86, 0a86, defeat)              /* far: the type's outcome, type 17 */      \
    X(0x0ADC, 0adc, _) X(0x0AE8, 0ae8, _) /* the outcome actions and their entries */ \
    X(0x0AF6, 0af6, _) X(0x0B00, 0b00, _) X(0x0B10, 0b10, _) X(0x0B2A, 0b2a, _)        \
    X(0x0B44, 0b44, _) X(0x0B5D, 0b5d, _) X(0x0B6F, 0b6f, _) X(0x0B72, 0b72, _)        \
    X(0x0B74, 0b74, _) X(0x0B75, 0b75, _) X(0x0B84, 0b84, _) X(0x0B87, 0b87, _)        \
    X(0x0B8D, 0b8d, _) X(0x0BA5, 0ba5, _) X(0x0BBD, 0bbd, _) X(0x0BD5, 0bd5, _)        \
    X(0x0BED, 0bed, _) X(0x0C04, 0c04, _) X(0x0C05, 0c05, _) X(0x0C17, 0c17, _)        \
    X(0x0C1D, 0c1d, _) X(0x0C36, 0c36, _) X(0x0C40, 0c40, _) X(0x0C4E, 0c4e, _)        \
    X(0x0C54, 0c54, _) X(0x0C67, 0c67, _) X(0x0C75, 0c75, _) X(0x0C80, 0c80, _)        \
    X(0x0C81, 0c81, _)                   /* far: byte +64 = 1 */                     \
    X(0x0C89, 0c89, spawn_object_far)    /* far: enemy_spawn_entry's shape */        \
    X(0x1090, 1090, behave_none)         /* a lone RETF */                           \
    X(0x1091, 1091, behave_fall_move)    /* rebound, fall, step unless service 54 */ \
    X(0x10AD, 10ad, behave_fall_nudge)   /* landing effect, pushed, mode by strength */ \
    X(0x10E9, 10e9, _) X(0x1100, 1100, _)                                              \
    X(0x114B, 114b, behave_walk_react)   /* fall and step, triggers once near the player */ \
    X(0x1172, 1172, _) X(0x11BB, 11bb, _)                                              \
    X(0x11C3, 11c3, die_serial)          /* far: release the serial, drop, mode 4 */ \
    X(0x11FA, 11fa, behave_fall_timed)   /* blinks from frame 80, freed at 120 */    \
    X(0x1200, 1200, _) X(0x1203, 1203, _) X(0x1206, 1206, _) X(0x1217, 1217, _)        \
    X(0x122A, 122a, mark_descending)     /* +9 = 1 while a class-1 object falls */   \
    X(0x123E, 123e, behave_hold_strength) /* strength 200, service 25 on bit 7 */    \
    X(0x125F, 125f, behave_bob)          /* vertical motion by the animation step */ \
    X(0x127F, 127f, _) X(0x1286, 1286, _)                                              \
    X(0x128D, 128d, behave_hit_count)    /* platform counting the player's frames */ \
    X(0x132C, 132c, hitbox_from_pattern) /* far: box from the animation step */      \
    X(0x1334, 1334, _) X(0x133C, 133c, _) X(0x1344, 1344, _)                           \
    X(0x1455, 1455, behave_flag_by_pattern) /* contact flags by the animation step */ \
    X(0x147B, 147b, behave_burst_18_20)  /* first frame: four pieces of 18-20 */     \
    X(0x14B3, 14b3, _)                                                                 \
    X(0x14DD, 14dd, behave_emit_type21)  /* every 8th frame: two pieces of 21 */     \
    X(0x14EB, 14eb, _) X(0x14FD, 14fd, _) X(0x1500, 1500, _)                           \
    X(0x152D, 152d, behave_death_sweep)  /* blink, sweeps, then type 21 */           \
    X(0x1571, 1571, _) X(0x1573, 1573, _) X(0x1574, 1574, _)                           \
    X(0x1593, 1593, behave_offset_path)  /* placed by the camera, sinks */           \
    X(0x15B8, 15b8, _)                                                                 \
    X(0x163D, 163d, behave_wall_walk)    /* steps, turns by service 18, carries */   \
    X(0x1687, 1687, hit_player)          /* the player set onto the object */        \
    X(0x1688, 1688, _) X(0x1700, 1700, _)                                              \
    X(0x1741, 1741, hit_objects)         /* riding objects set onto it */            \
    X(0x1772, 1772, _) X(0x1774, 1774, _)                                              \
    X(0x17ED, 17ed, offset_x_by_facing)  /* CX moved by DX towards the facing side */ \
    X(0x17FF, 17ff, child_set_vspeed)    /* byte [DI+21] = BH unless DI is FFFFh */  \
    X(0x1808, 1808, face_player_first_frame)                                           \
    X(0x1812, 1812, aim_player_first_frame)                                            \
    X(0x181C, 181c, random_x_first_frame) /* x = camera x + a draw below 80 */

#define ENEMYLIB_DECLARE_(off, name, role) \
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
