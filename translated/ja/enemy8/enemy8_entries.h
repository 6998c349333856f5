// The entry list of the eighth stage's enemy overlay "ENEMY8.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY8_LIBRARY_ENTRIES expands to aliases enemy8_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY8_STAGE_ENTRIES,
// all translated.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY8_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_call_host */               \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x001B, 001b, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x001F, 001f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0023, 0023, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0027, 0027, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x0028, 0028, _, RT_CODE_HASH_FROM_FILE, 6)                                        \
    X(p, 0, 0x002D, 002d, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_near_return */             \
    X(p, 0, 0x0032, 0032, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_save_host_regs */          \
    X(p, 0, 0x0037, 0037, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0046, 0046, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_camera */              \
    X(p, 0, 0x0051, 0051, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_step */               \
    X(p, 0, 0x0070, 0070, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_stop */               \
    X(p, 0, 0x0081, 0081, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_fall_rebound */            \
    X(p, 0, 0x00AB, 00ab, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_schedule_tick */           \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_serial */    \
    X(p, 0, 0x00B8, 00b8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00C2, 00c2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00CE, 00ce, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00EB, 00eb, _, RT_CODE_HASH_FROM_FILE, 2)                                        \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x011F, 011f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x012E, 012e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0136, 0136, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_tick_serial */    \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x01FF, 01ff, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0207, 0207, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_marked */    \
    X(p, 0, 0x02AF, 02af, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02D8, 02d8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F0, 02f0, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F2, 02f2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F4, 02f4, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F6, 02f6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F8, 02f8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02FC, 02fc, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02FF, 02ff, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x034C, 034c, _, RT_CODE_HASH_FROM_FILE, 6)                                        \
    X(p, 0, 0x0353, 0353, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_filter */            \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_slot_index */              \
    X(p, 0, 0x0392, 0392, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object */            \
    X(p, 0, 0x03D0, 03d0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object_reserve */    \
    X(p, 0, 0x03EC, 03ec, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x03EF, 03ef, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_init_object */             \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x050D, 050d, _, RT_CODE_HASH_FROM_FILE, 6)                                        \
    X(p, 0, 0x0512, 0512, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* enemylib_free_object */             \
    X(p, 0, 0x058A, 058a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_x */                  \
    X(p, 0, 0x05EC, 05ec, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player */             \
    X(p, 0, 0x0652, 0652, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_direction */          \
    X(p, 0, 0x06CA, 06ca, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band */          \
    X(p, 0, 0x06FC, 06fc, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band_ahead */    \
    X(p, 0, 0x0740, 0740, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_change_type */             \
    X(p, 0, 0x074A, 074a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_mode */                \
    X(p, 0, 0x074D, 074d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x07A1, 07a1, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_drop_carried */            \
    X(p, 0, 0x0814, 0814, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type18_20 */        \
    X(p, 0, 0x082D, 082d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type21 */           \
    X(p, 0, 0x0847, 0847, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type17 */           \
    X(p, 0, 0x0854, 0854, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_probe_ahead */             \
    X(p, 0, 0x08A0, 08a0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_blink_by_strength */       \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_stop_object */             \
    X(p, 0, 0x08F8, 08f8, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_notify */            \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above46 */     \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above62 */     \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_vanish */              \
    X(p, 0, 0x09B9, 09b9, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type18_20 */           \
    X(p, 0, 0x09D2, 09d2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type21 */              \
    X(p, 0, 0x09E8, 09e8, _, RT_CODE_HASH_FROM_FILE, 3) /* enemylib_restore_far_return */      \
    X(p, 0, 0x0A41, 0a41, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_reverse_step */            \
    X(p, 0, 0x0A6C, 0a6c, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_far_return */              \
    X(p, 0, 0x0A75, 0a75, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type17 */              \
    X(p, 0, 0x0A86, 0a86, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_defeat */                  \
    X(p, 0, 0x0ADC, 0adc, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0AF6, 0af6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B10, 0b10, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B2A, 0b2a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B44, 0b44, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B5D, 0b5d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B75, 0b75, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B8D, 0b8d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BA5, 0ba5, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BBD, 0bbd, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BD5, 0bd5, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BED, 0bed, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C05, 0c05, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C1D, 0c1d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C36, 0c36, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C4E, 0c4e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C67, 0c67, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C80, 0c80, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
    X(p, 0, 0x0C89, 0c89, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_spawn_object_far */        \
    X(p, 0, 0x1090, 1090, _, RT_CODE_HASH_FROM_FILE, 1) /* enemylib_behave_none */             \
    X(p, 0, 0x1091, 1091, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_move */        \
    X(p, 0, 0x10AD, 10ad, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_nudge */       \
    X(p, 0, 0x114B, 114b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_walk_react */       \
    X(p, 0, 0x11C3, 11c3, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_serial */              \
    X(p, 0, 0x11FA, 11fa, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_fall_timed */       \
    X(p, 0, 0x122A, 122a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_mark_descending */         \
    X(p, 0, 0x123E, 123e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hold_strength */    \
    X(p, 0, 0x125F, 125f, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_bob */              \
    X(p, 0, 0x127F, 127f, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x1286, 1286, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x128D, 128d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_hit_count */        \
    X(p, 0, 0x132C, 132c, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hitbox_from_pattern */     \
    X(p, 0, 0x1334, 1334, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x133C, 133c, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x1344, 1344, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x1455, 1455, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_flag_by_pattern */  \
    X(p, 0, 0x147B, 147b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_burst_18_20 */      \
    X(p, 0, 0x14DD, 14dd, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_emit_type21 */      \
    X(p, 0, 0x152D, 152d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_death_sweep */      \
    X(p, 0, 0x1593, 1593, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_offset_path */      \
    X(p, 0, 0x163D, 163d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_wall_walk */        \
    X(p, 0, 0x1687, 1687, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_player */              \
    X(p, 0, 0x1741, 1741, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_objects */             \
    X(p, 0, 0x17ED, 17ed, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_offset_x_by_facing */      \
    X(p, 0, 0x17FF, 17ff, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_child_set_vspeed */        \
    X(p, 0, 0x1808, 1808, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player_first_frame */ \

#define ENEMY8_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x385F, 385f, drop_bounce, RT_CODE_HASH_FROM_FILE, 8) /* rumbles, enters at 24, bounces */     \
    X(p, 0, 0x38D7, 38d7, surface_profile, RT_CODE_HASH_FROM_FILE, 8) /* catches the player, +1 */         \
    X(p, 0, 0x38DF, 38df, _, RT_CODE_HASH_FROM_FILE, 8) /* the same with the probe shifted by -1 */        \
    X(p, 0, 0x392D, 392d, _, RT_CODE_HASH_FROM_FILE, 8) /* inside: the first vertical test */              \
    X(p, 0, 0x392F, 392f, _, RT_CODE_HASH_FROM_FILE, 8) /* inside: the second vertical test */             \
    X(p, 0, 0x39A6, 39a6, wave_flyer, RT_CODE_HASH_FROM_FILE, 8) /* placed once at the far edge, weaves */ \
    X(p, 0, 0x39E8, 39e8, _, RT_CODE_HASH_FROM_FILE, 8) /* the weave alone */                              \
    X(p, 0, 0x3A1D, 3a1d, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, burst, types 18-20, 1Bh */                \
    X(p, 0, 0x3A39, 3a39, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, burst, type 21, 1Bh */                    \
    X(p, 0, 0x3A55, 3a55, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2 and strength 5 at 10 */                \
    X(p, 0, 0x3A6C, 3a6c, _, RT_CODE_HASH_FROM_FILE, 8) /* the end jump alone */                           \
    X(p, 0, 0x3A6F, 3a6f, patrol, RT_CODE_HASH_FROM_FILE, 8) /* turns at 64 and edges, strikes */          \
    X(p, 0, 0x3AC4, 3ac4, strike, RT_CODE_HASH_FROM_FILE, 8) /* the strike box 6-9, back at 10 */          \
    X(p, 0, 0x3B09, 3b09, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, mode 1/1, burst */                        \
    X(p, 0, 0x3B1A, 3b1a, burst_fragments, RT_CODE_HASH_FROM_FILE, 8) /* near: nine type-68 */             \
    X(p, 0, 0x3B9F, 3b9f, fragment, RT_CODE_HASH_FROM_FILE, 8) /* pattern drawn, falls, moves */           \
    X(p, 0, 0x3BBF, 3bbf, _, RT_CODE_HASH_FROM_FILE, 8) /* faces the player, rises by 8 */                 \
    X(p, 0, 0x3BDC, 3bdc, _, RT_CODE_HASH_FROM_FILE, 8) /* class by parity, +9 by pattern */               \
    X(p, 0, 0x3BFA, 3bfa, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 every 32 frames */                     \
    X(p, 0, 0x3C13, 3c13, watch_walker, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 near the player */          \
    X(p, 0, 0x3C3D, 3c3d, shoot_once, RT_CODE_HASH_FROM_FILE, 8) /* a shot at 13, mode 0/0 at 20 */        \
    X(p, 0, 0x3C88, 3c88, _, RT_CODE_HASH_FROM_FILE, 8) /* moves along its direction */                    \
    X(p, 0, 0x3CA0, 3ca0, circle_mode, RT_CODE_HASH_FROM_FILE, 8) /* turns by 8, fires 1 in 16 */          \
    X(p, 0, 0x3CC9, 3cc9, fire_mode, RT_CODE_HASH_FROM_FILE, 8) /* shots at 10, 15, 20 */                  \
    X(p, 0, 0x3D1C, 3d1c, recoil_mode, RT_CODE_HASH_FROM_FILE, 8) /* two steps home, mode 0/0 */           \
    X(p, 0, 0x3D81, 3d81, strength_watch, RT_CODE_HASH_FROM_FILE, 8) /* near: mode 2/2 on a hit */         \
    X(p, 0, 0x3D9D, 3d9d, set_mark, RT_CODE_HASH_FROM_FILE, 8) /* near: the marker record */               \
    X(p, 0, 0x3DD5, 3dd5, follow_mark, RT_CODE_HASH_FROM_FILE, 8) /* steps along the marker */             \
    X(p, 0, 0x3E49, 3e49, edge_spawner, RT_CODE_HASH_FROM_FILE, 8) /* type 71 every 64 frames */           \
    X(p, 0, 0x3E79, 3e79, closing, RT_CODE_HASH_FROM_FILE, 8) /* type 23, service 9, the flag */          

#define ENEMY8_ENTRIES(X, p) ENEMY8_LIBRARY_ENTRIES(X, p) ENEMY8_STAGE_ENTRIES(X, p)
