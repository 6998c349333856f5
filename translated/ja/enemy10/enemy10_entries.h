// The entry list of the tenth stage's enemy overlay "ENEMY10.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY10_LIBRARY_ENTRIES expands to aliases enemy10_<offset> of
// enemylib_<offset>. The stage's own routines (36F5h-401Fh) follow in
// ENEMY10_STAGE_ENTRIES, with their role names. The four that show texts
// have a row for each build (RT_JA_ONLY, RT_EN_ONLY): each build's function
// passes its own texts to the one body.
//
// The English build's "en/ENEMY10.COM" expands the same list: it has one
// more library entry, 01BBh (marked), and states its own hashes of 01BBh,
// 03FFh and 05FFh.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY10_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_call_host */                \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x001B, 001b, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x001F, 001f, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0023, 0023, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0027, 0027, _, RT_CODE_HASH_FROM_FILE, 7)                                         \
    X(p, 0, 0x0028, 0028, _, RT_CODE_HASH_FROM_FILE, 6)                                         \
    X(p, 0, 0x002D, 002d, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_near_return */              \
    X(p, 0, 0x0032, 0032, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_save_host_regs */           \
    X(p, 0, 0x0037, 0037, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x003C, 003c, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0046, 0046, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_camera */               \
    X(p, 0, 0x0051, 0051, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_step */                \
    X(p, 0, 0x0070, 0070, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_stop */                \
    X(p, 0, 0x0081, 0081, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_rebound */             \
    X(p, 0, 0x00AB, 00ab, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_schedule_tick */            \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_serial */     \
    X(p, 0, 0x00FE, 00fe, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0102, 0102, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0105, 0105, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x013C, 013c, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0141, 0141, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_tick_serial */     \
    X(p, 0, 0x01BB, 01bb, _, 0x337a37cd113ce4d1ull, 8, RT_EN_ONLY) /* the English build only */ \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                         \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x020E, 020e, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_marked */     \
    X(p, 0, 0x02B2, 02b2, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02D8, 02d8, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02F0, 02f0, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02F2, 02f2, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02F4, 02f4, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02F6, 02f6, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02F8, 02f8, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02FC, 02fc, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x02FF, 02ff, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x030B, 030b, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x034C, 034c, _, RT_CODE_HASH_FROM_FILE, 6)                                         \
    X(p, 0, 0x0353, 0353, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_filter */             \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_slot_index */               \
    X(p, 0, 0x0392, 0392, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object */             \
    X(p, 0, 0x03B6, 03b6, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x03D0, 03d0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object_reserve */     \
    X(p, 0, 0x03FF, 03ff, _, RT_CODE_HASH_FROM_FILE, 2, RT_EN_HASH(0x0a719707b6d4a059ull))      \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_init_object */              \
    X(p, 0, 0x040A, 040a, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x040C, 040c, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x04B2, 04b2, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x04B8, 04b8, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* enemylib_free_object */              \
    X(p, 0, 0x05EC, 05ec, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player */              \
    X(p, 0, 0x05FF, 05ff, _, RT_CODE_HASH_FROM_FILE, 2, RT_EN_HASH(0x0a70e207b6d36ccaull))      \
    X(p, 0, 0x063A, 063a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_at_point */             \
    X(p, 0, 0x0640, 0640, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0652, 0652, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_direction */           \
    X(p, 0, 0x06CA, 06ca, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band */           \
    X(p, 0, 0x0740, 0740, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_change_type */              \
    X(p, 0, 0x074A, 074a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_mode */                 \
    X(p, 0, 0x074D, 074d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x07A1, 07a1, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_drop_carried */             \
    X(p, 0, 0x0814, 0814, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type18_20 */         \
    X(p, 0, 0x0820, 0820, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x082D, 082d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type21 */            \
    X(p, 0, 0x083A, 083a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type23 */            \
    X(p, 0, 0x083D, 083d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0847, 0847, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type17 */            \
    X(p, 0, 0x08A0, 08a0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_blink_by_strength */        \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_stop_object */              \
    X(p, 0, 0x08F8, 08f8, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_notify */             \
    X(p, 0, 0x0900, 0900, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above46 */      \
    X(p, 0, 0x094D, 094d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above62 */      \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_vanish */               \
    X(p, 0, 0x09B9, 09b9, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type18_20 */            \
    X(p, 0, 0x09D2, 09d2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type21 */               \
    X(p, 0, 0x09E8, 09e8, _, RT_CODE_HASH_FROM_FILE, 3) /* enemylib_restore_far_return */       \
    X(p, 0, 0x0A41, 0a41, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_reverse_step */             \
    X(p, 0, 0x0A6C, 0a6c, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_far_return */               \
    X(p, 0, 0x0A75, 0a75, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type17 */               \
    X(p, 0, 0x0A86, 0a86, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_defeat */                   \
    X(p, 0, 0x0ADC, 0adc, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0AF6, 0af6, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B10, 0b10, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B2A, 0b2a, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B44, 0b44, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B5D, 0b5d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B75, 0b75, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0B8D, 0b8d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0BA5, 0ba5, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0BBD, 0bbd, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0BD5, 0bd5, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0BED, 0bed, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C05, 0c05, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C1D, 0c1d, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C36, 0c36, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C4E, 0c4e, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C67, 0c67, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x0C80, 0c80, _, RT_CODE_HASH_FROM_FILE, 1)                                         \
    X(p, 0, 0x0C89, 0c89, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_spawn_object_far */         \
    X(p, 0, 0x1090, 1090, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_behave_none */              \
    X(p, 0, 0x1091, 1091, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_move */         \
    X(p, 0, 0x10AD, 10ad, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_nudge */        \
    X(p, 0, 0x114B, 114b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_walk_react */        \
    X(p, 0, 0x11BB, 11bb, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x11C3, 11c3, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_serial */               \
    X(p, 0, 0x11FA, 11fa, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_timed */        \
    X(p, 0, 0x122A, 122a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_mark_descending */          \
    X(p, 0, 0x123E, 123e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hold_strength */     \
    X(p, 0, 0x125F, 125f, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_bob */               \
    X(p, 0, 0x127F, 127f, _, RT_CODE_HASH_FROM_FILE, 7)                                         \
    X(p, 0, 0x1286, 1286, _, RT_CODE_HASH_FROM_FILE, 7)                                         \
    X(p, 0, 0x128D, 128d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hit_count */         \
    X(p, 0, 0x132C, 132c, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hitbox_from_pattern */      \
    X(p, 0, 0x1334, 1334, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x133C, 133c, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x1344, 1344, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x1455, 1455, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_flag_by_pattern */   \
    X(p, 0, 0x147B, 147b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_burst_18_20 */       \
    X(p, 0, 0x14DD, 14dd, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_emit_type21 */       \
    X(p, 0, 0x152D, 152d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_death_sweep */       \
    X(p, 0, 0x1593, 1593, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_offset_path */       \
    X(p, 0, 0x15B8, 15b8, _, RT_CODE_HASH_FROM_FILE, 8)                                         \
    X(p, 0, 0x163D, 163d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_wall_walk */         \
    X(p, 0, 0x1687, 1687, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_player */               \
    X(p, 0, 0x1741, 1741, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_objects */              \

#define ENEMY10_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x36F5, 36f5, jump_in_dialogue, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* an arc from pattern 52; at 60 mode 1/1 and nine texts */ \
    X(p, 0, 0x36F5, 36f5, jump_in_dialogue, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3800, 3800, dialogue_last_three, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* inside 36F5h: the dialogue's last three texts */ \
    X(p, 0, 0x3800, 3800, dialogue_last_three, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3865, 3865, hover_flyer, RT_CODE_HASH_FROM_FILE, 8) /* hovers between targets; mode 2/2 at rest */ \
    X(p, 0, 0x394F, 394f, ring_launcher, RT_CODE_HASH_FROM_FILE, 8) /* a ring of eight at frame 76; mode 1/1 from pattern 79 */ \
    X(p, 0, 0x39EC, 39ec, speed_up, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 from 5 with both speeds doubled */ \
    X(p, 0, 0x3A12, 3a12, delayed_aim, RT_CODE_HASH_FROM_FILE, 8) /* stands for +68 frames, aims once */ \
    X(p, 0, 0x3A40, 3a40, pause_then_leave, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2 from 18 */ \
    X(p, 0, 0x3A56, 3a56, column_jumper, RT_CODE_HASH_FROM_FILE, 8) /* shakes, then jumps between five columns */ \
    X(p, 0, 0x3AE8, 3ae8, row_and_spread, RT_CODE_HASH_FROM_FILE, 8) /* a row at 5, a spread at 18 */ \
    X(p, 0, 0x3B7E, 3b7e, flashing_marker, RT_CODE_HASH_FROM_FILE, 8) /* colours, effect 21h at 3; never moves */ \
    X(p, 0, 0x3BB7, 3bb7, levelling_mover, RT_CODE_HASH_FROM_FILE, 8) /* horizontal from 5 */ \
    X(p, 0, 0x3BD0, 3bd0, three_mode_entry, RT_CODE_HASH_FROM_FILE, 8) /* mode 0: rise, drop, hold, lift, anchor */ \
    X(p, 0, 0x3C7D, 3c7d, path_mode, RT_CODE_HASH_FROM_FILE, 8) /* mode 1: the path about the anchor */ \
    X(p, 0, 0x3D59, 3d59, jump_mode, RT_CODE_HASH_FROM_FILE, 8) /* mode 2: jump, fall, hold, lift */ \
    X(p, 0, 0x3DE2, 3de2, two_pattern_gun, RT_CODE_HASH_FROM_FILE, 8) /* the stream or the pairs every 128 frames */ \
    X(p, 0, 0x3E74, 3e74, stream_effect, RT_CODE_HASH_FROM_FILE, 8) /* inside 3DE2h: the stream's effect, then the hit test */ \
    X(p, 0, 0x3EA7, 3ea7, wave_step, RT_CODE_HASH_FROM_FILE, 8) /* near: BH += the wave byte; RET */ \
    X(p, 0, 0x3EDD, 3edd, bouncer, RT_CODE_HASH_FROM_FILE, 8) /* mirrors at the view's box; expires from 100 */ \
    X(p, 0, 0x3F28, 3f28, expire_on_bounce, RT_CODE_HASH_FROM_FILE, 8) /* frees from 100; RET */ \
    X(p, 0, 0x3F33, 3f33, straight_mover, RT_CODE_HASH_FROM_FILE, 8) /* steps along its direction */ \
    X(p, 0, 0x3F3C, 3f3c, closing_callback, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* a text, the call-back, the sweep, a type-23 object; RETF */ \
    X(p, 0, 0x3F3C, 3f3c, closing_callback, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English text */ \
    X(p, 0, 0x3F8D, 3f8d, closing_two_texts, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* two texts, the sweep, a type-23 object, service 9; RETF */ \
    X(p, 0, 0x3F8D, 3f8d, closing_two_texts, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3FED, 3fed, closing_type23, RT_CODE_HASH_FROM_FILE, 8) /* service 9, the call-back, type 23, service 15; RETF */ \
    X(p, 0, 0x4006, 4006, callback_call, RT_CODE_HASH_FROM_FILE, 8) /* inside 3FEDh: from the far call through the cell */

#define ENEMY10_ENTRIES(X, p) ENEMY10_LIBRARY_ENTRIES(X, p) ENEMY10_STAGE_ENTRIES(X, p)
