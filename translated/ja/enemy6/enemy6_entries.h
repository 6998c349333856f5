// The entry list of the sixth stage's enemy overlay "ENEMY6.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY6_LIBRARY_ENTRIES expands to aliases enemy6_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY6_STAGE_ENTRIES,
// those translated so far; the others run in the interpreter.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY6_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_call_host */              \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x001B, 001b, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x001F, 001f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0023, 0023, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0027, 0027, _, RT_CODE_HASH_FROM_FILE, 7)                                       \
    X(p, 0, 0x0028, 0028, _, RT_CODE_HASH_FROM_FILE, 6)                                       \
    X(p, 0, 0x002D, 002d, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_near_return */            \
    X(p, 0, 0x0032, 0032, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_save_host_regs */         \
    X(p, 0, 0x0037, 0037, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0046, 0046, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_camera */             \
    X(p, 0, 0x0051, 0051, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_step */              \
    X(p, 0, 0x0070, 0070, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_stop */              \
    X(p, 0, 0x0081, 0081, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_rebound */           \
    X(p, 0, 0x00A6, 00a6, _, RT_CODE_HASH_FROM_FILE, 5)                                       \
    X(p, 0, 0x00AB, 00ab, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_schedule_tick */          \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_serial */   \
    X(p, 0, 0x00BF, 00bf, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x00C7, 00c7, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0102, 0102, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0105, 0105, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x011F, 011f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x012A, 012a, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x013C, 013c, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0156, 0156, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x015F, 015f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0166, 0166, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_tick_serial */   \
    X(p, 0, 0x0182, 0182, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x019F, 019f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x01A2, 01a2, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x01D2, 01d2, _, RT_CODE_HASH_FROM_FILE, 5)                                       \
    X(p, 0, 0x01DF, 01df, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x01E2, 01e2, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                       \
    X(p, 0, 0x01FF, 01ff, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x020E, 020e, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x021F, 021f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x025F, 025f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x026F, 026f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0276, 0276, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0286, 0286, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x028E, 028e, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_marked */   \
    X(p, 0, 0x02A6, 02a6, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02AF, 02af, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02CE, 02ce, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02D8, 02d8, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02F0, 02f0, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02F2, 02f2, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02F4, 02f4, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02F6, 02f6, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02F8, 02f8, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02FC, 02fc, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x02FF, 02ff, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0301, 0301, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0312, 0312, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x031F, 031f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0323, 0323, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0325, 0325, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x032F, 032f, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x034C, 034c, _, RT_CODE_HASH_FROM_FILE, 6)                                       \
    X(p, 0, 0x0353, 0353, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_filter */           \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_slot_index */             \
    X(p, 0, 0x0375, 0375, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0380, 0380, _, RT_CODE_HASH_FROM_FILE, 1)                                       \
    X(p, 0, 0x0381, 0381, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_parent_record */          \
    X(p, 0, 0x0392, 0392, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object */           \
    X(p, 0, 0x03A7, 03a7, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x03D0, 03d0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object_reserve */   \
    X(p, 0, 0x03E6, 03e6, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x03FF, 03ff, _, RT_CODE_HASH_FROM_FILE, 2)                                       \
    X(p, 0, 0x0401, 0401, _, RT_CODE_HASH_FROM_FILE, 3)                                       \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_init_object */            \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0440, 0440, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x04B8, 04b8, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* enemylib_free_object */            \
    X(p, 0, 0x058A, 058a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_x */                 \
    X(p, 0, 0x0607, 0607, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_chase_player */           \
    X(p, 0, 0x063A, 063a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_at_point */           \
    X(p, 0, 0x0640, 0640, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0652, 0652, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_direction */         \
    X(p, 0, 0x06CA, 06ca, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band */         \
    X(p, 0, 0x0740, 0740, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_change_type */            \
    X(p, 0, 0x074A, 074a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_mode */               \
    X(p, 0, 0x074D, 074d, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x07A1, 07a1, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_drop_carried */           \
    X(p, 0, 0x07B2, 07b2, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0814, 0814, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type18_20 */       \
    X(p, 0, 0x082D, 082d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type21 */          \
    X(p, 0, 0x0847, 0847, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type17 */          \
    X(p, 0, 0x08A0, 08a0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_blink_by_strength */      \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_stop_object */            \
    X(p, 0, 0x08F8, 08f8, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_notify */           \
    X(p, 0, 0x0900, 0900, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0903, 0903, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above46 */    \
    X(p, 0, 0x094D, 094d, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above62 */    \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_vanish */             \
    X(p, 0, 0x09B8, 09b8, _, RT_CODE_HASH_FROM_FILE, 1)                                       \
    X(p, 0, 0x09B9, 09b9, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type18_20 */          \
    X(p, 0, 0x09D2, 09d2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type21 */             \
    X(p, 0, 0x09E8, 09e8, _, RT_CODE_HASH_FROM_FILE, 3) /* enemylib_restore_far_return */     \
    X(p, 0, 0x09EB, 09eb, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type17_effect */      \
    X(p, 0, 0x0A01, 0a01, _, RT_CODE_HASH_FROM_FILE, 3)                                       \
    X(p, 0, 0x0A41, 0a41, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_reverse_step */           \
    X(p, 0, 0x0A6C, 0a6c, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_far_return */             \
    X(p, 0, 0x0A75, 0a75, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type17 */             \
    X(p, 0, 0x0A86, 0a86, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_defeat */                 \
    X(p, 0, 0x0ADC, 0adc, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0AE8, 0ae8, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0AF6, 0af6, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B10, 0b10, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B2A, 0b2a, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B44, 0b44, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B5D, 0b5d, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B75, 0b75, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0B8D, 0b8d, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0BA5, 0ba5, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0BBD, 0bbd, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0BD5, 0bd5, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0BED, 0bed, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C04, 0c04, _, RT_CODE_HASH_FROM_FILE, 1)                                       \
    X(p, 0, 0x0C05, 0c05, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C1D, 0c1d, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C36, 0c36, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C4E, 0c4e, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C67, 0c67, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C80, 0c80, _, RT_CODE_HASH_FROM_FILE, 1)                                       \
    X(p, 0, 0x0C81, 0c81, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x0C89, 0c89, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_spawn_object_far */       \
    X(p, 0, 0x1090, 1090, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_behave_none */            \
    X(p, 0, 0x1091, 1091, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_move */       \
    X(p, 0, 0x10AD, 10ad, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_nudge */      \
    X(p, 0, 0x114B, 114b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_walk_react */      \
    X(p, 0, 0x11C3, 11c3, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_serial */             \
    X(p, 0, 0x11FA, 11fa, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_timed */      \
    X(p, 0, 0x1200, 1200, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x122A, 122a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_mark_descending */        \
    X(p, 0, 0x123E, 123e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hold_strength */   \
    X(p, 0, 0x125F, 125f, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_bob */             \
    X(p, 0, 0x127F, 127f, _, RT_CODE_HASH_FROM_FILE, 7)                                       \
    X(p, 0, 0x1286, 1286, _, RT_CODE_HASH_FROM_FILE, 7)                                       \
    X(p, 0, 0x128D, 128d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hit_count */       \
    X(p, 0, 0x132C, 132c, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hitbox_from_pattern */    \
    X(p, 0, 0x1334, 1334, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x133C, 133c, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x1344, 1344, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x1455, 1455, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_flag_by_pattern */ \
    X(p, 0, 0x147B, 147b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_burst_18_20 */     \
    X(p, 0, 0x14DD, 14dd, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_emit_type21 */     \
    X(p, 0, 0x14EB, 14eb, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x152D, 152d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_death_sweep */     \
    X(p, 0, 0x1593, 1593, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_offset_path */     \
    X(p, 0, 0x163D, 163d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_wall_walk */       \
    X(p, 0, 0x1687, 1687, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_player */             \
    X(p, 0, 0x1700, 1700, _, RT_CODE_HASH_FROM_FILE, 8)                                       \
    X(p, 0, 0x1741, 1741, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_objects */            \
    X(p, 0, 0x17ED, 17ed, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_offset_x_by_facing */     \

#define ENEMY6_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x344D, 344d, sideways_mover, RT_CODE_HASH_FROM_FILE, 8) /* blocked: type 17; steps */        \
    X(p, 0, 0x345F, 345f, drop_hang, RT_CODE_HASH_FROM_FILE, 8) /* home height; lets go at step 7 */     \
    X(p, 0, 0x348E, 348e, drop_fall, RT_CODE_HASH_FROM_FILE, 8) /* falls; settles on a marked code */    \
    X(p, 0, 0x34DF, 34df, drop_rest, RT_CODE_HASH_FROM_FILE, 8) /* back home after 50 frames */          \
    X(p, 0, 0x34F8, 34f8, ground_wait, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 on a find */               \
    X(p, 0, 0x350A, 350a, follow_player, RT_CODE_HASH_FROM_FILE, 8) /* modes 1-3 by the player's x */     \
    X(p, 0, 0x3547, 3547, ground_search, RT_CODE_HASH_FROM_FILE, 8) /* near: three rows under the player */ \
    X(p, 0, 0x3696, 3696, aimed_shot, RT_CODE_HASH_FROM_FILE, 8) /* a type-75 shot at step 2 */         \
    X(p, 0, 0x36CC, 36cc, circling_flier, RT_CODE_HASH_FROM_FILE, 8) /* circles; mode 1/1 near the player */ \
    X(p, 0, 0x36F0, 36f0, six_way_burst, RT_CODE_HASH_FROM_FILE, 8) /* six type-74 shots at step 24 */    \
    X(p, 0, 0x372D, 372d, straight_mover, RT_CODE_HASH_FROM_FILE, 8) /* steps along the direction */    \
    X(p, 0, 0x3736, 3736, contact_mover, RT_CODE_HASH_FROM_FILE, 8) /* map contact from 5: type 17 */    \
    X(p, 0, 0x3754, 3754, jump_wait, RT_CODE_HASH_FROM_FILE, 8) /* takes off every 64 frames */          \
    X(p, 0, 0x3778, 3778, jump_fly, RT_CODE_HASH_FROM_FILE, 8) /* lands at home; two shots at 10 */     \
    X(p, 0, 0x37C7, 37c7, clinger_left, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends left */   \
    X(p, 0, 0x3808, 3808, pair_shots_up, RT_CODE_HASH_FROM_FILE, 8) /* from 5: shots 32 and 96, mode 0 */ \
    X(p, 0, 0x3831, 3831, clinger_right, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends right */ \
    X(p, 0, 0x383E, 383e, _, RT_CODE_HASH_FROM_FILE, 8) /* 3831h from its mode change */                 \
    X(p, 0, 0x3872, 3872, pair_shots_down, RT_CODE_HASH_FROM_FILE, 8) /* from 5: 160 and 224, mode 0 */ \
    X(p, 0, 0x389B, 389b, clinger_ceiling, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends above */ \
    X(p, 0, 0x38DB, 38db, pair_shots_side, RT_CODE_HASH_FROM_FILE, 8) /* from 5: 96 and 160, mode 0 */ \
    X(p, 0, 0x3904, 3904, probe_above, RT_CODE_HASH_FROM_FILE, 8) /* near: service 6 at y - 12 */     \
    X(p, 0, 0x397D, 397d, homing_shield_keep, RT_CODE_HASH_FROM_FILE, 8) /* keeps +64; mode 3/3 at 50 */ \
    X(p, 0, 0x399F, 399f, homing_open, RT_CODE_HASH_FROM_FILE, 8) /* mode 4/4 after 50 or a hit */       \
    X(p, 0, 0x39C3, 39c3, straight_mover_39c3, RT_CODE_HASH_FROM_FILE, 8) /* steps along the direction */ \
    X(p, 0, 0x39CC, 39cc, homing_shield_1, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1, effect 28h at 16 */ \
    X(p, 0, 0x39F7, 39f7, homing_shield_0, RT_CODE_HASH_FROM_FILE, 8) /* mode 0/0, effect 28h at 16 */ \
    X(p, 0, 0x3A22, 3a22, quiet_end, RT_CODE_HASH_FROM_FILE, 8) /* drop, mode 2/2, stop; RETF */      \
    X(p, 0, 0x3A39, 3a39, chain_head, RT_CODE_HASH_FROM_FILE, 8) /* its body, its path, its history */ \
    X(p, 0, 0x3B4A, 3b4a, path_ahead, RT_CODE_HASH_FROM_FILE, 8) /* near: on after 20 */                \
    X(p, 0, 0x3B5C, 3b5c, path_left, RT_CODE_HASH_FROM_FILE, 8) /* near: turns -7, on after 30 */       \
    X(p, 0, 0x3B72, 3b72, path_right, RT_CODE_HASH_FROM_FILE, 8) /* near: turns +7, on after 30 */      \
    X(p, 0, 0x3B88, 3b88, path_aim, RT_CODE_HASH_FROM_FILE, 8) /* near: three shots at 5, on at 13 */   \
    X(p, 0, 0x3BE0, 3be0, path_until_out, RT_CODE_HASH_FROM_FILE, 8) /* near: on when out of its window */ \
    X(p, 0, 0x3BF1, 3bf1, path_short, RT_CODE_HASH_FROM_FILE, 8) /* near: on at 10 */                   \
    X(p, 0, 0x3C4E, 3c4e, chain_history, RT_CODE_HASH_FROM_FILE, 8) /* near: places and directions */   \
    X(p, 0, 0x3C9D, 3c9d, chain_follower, RT_CODE_HASH_FROM_FILE, 8) /* trails its leader; hits to the head */ \
    X(p, 0, 0x3D14, 3d14, eighth_mover, RT_CODE_HASH_FROM_FILE, 8) /* image by the direction; steps */ \
    X(p, 0, 0x3D38, 3d38, closing_sweep, RT_CODE_HASH_FROM_FILE, 8) /* path start, sweep, service 9 */

#define ENEMY6_ENTRIES(X, p) ENEMY6_LIBRARY_ENTRIES(X, p) ENEMY6_STAGE_ENTRIES(X, p)
