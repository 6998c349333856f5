// The entry list of the seventh stage's enemy overlay "ENEMY7.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY7_LIBRARY_ENTRIES expands to aliases enemy7_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY7_STAGE_ENTRIES.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY7_LIBRARY_ENTRIES(X, p) \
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
    X(p, 0, 0x00EB, 00eb, _, RT_CODE_HASH_FROM_FILE, 2)                                        \
    X(p, 0, 0x0105, 0105, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0132, 0132, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0136, 0136, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x013C, 013c, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x015F, 015f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_tick_serial */    \
    X(p, 0, 0x01B0, 01b0, _, RT_CODE_HASH_FROM_FILE, 3)                                        \
    X(p, 0, 0x01E2, 01e2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_marked */    \
    X(p, 0, 0x02B2, 02b2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02D8, 02d8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F0, 02f0, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F2, 02f2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F4, 02f4, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F6, 02f6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02F8, 02f8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02FC, 02fc, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x02FF, 02ff, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0301, 0301, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0312, 0312, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0325, 0325, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x034C, 034c, _, RT_CODE_HASH_FROM_FILE, 6)                                        \
    X(p, 0, 0x0353, 0353, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_filter */            \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_slot_index */              \
    X(p, 0, 0x0375, 0375, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0392, 0392, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object */            \
    X(p, 0, 0x03D0, 03d0, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_spawn_object_reserve */    \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_init_object */             \
    X(p, 0, 0x040A, 040a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0436, 0436, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0452, 0452, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04A6, 04a6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04B2, 04b2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04B8, 04b8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0579, 0579, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0580, 0580, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* enemylib_free_object */             \
    X(p, 0, 0x058A, 058a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_x */                  \
    X(p, 0, 0x05EC, 05ec, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player */             \
    X(p, 0, 0x062A, 062a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_at_player */           \
    X(p, 0, 0x0652, 0652, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_direction */          \
    X(p, 0, 0x06CA, 06ca, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band */          \
    X(p, 0, 0x06FC, 06fc, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_player_in_band_ahead */    \
    X(p, 0, 0x0709, 0709, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0732, 0732, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0740, 0740, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_change_type */             \
    X(p, 0, 0x074A, 074a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_set_mode */                \
    X(p, 0, 0x074D, 074d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x07A1, 07a1, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_drop_carried */            \
    X(p, 0, 0x07B2, 07b2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0814, 0814, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type18_20 */        \
    X(p, 0, 0x082D, 082d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type21 */           \
    X(p, 0, 0x0847, 0847, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_become_type17 */           \
    X(p, 0, 0x0854, 0854, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_probe_ahead */             \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_stop_object */             \
    X(p, 0, 0x08F8, 08f8, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_notify */            \
    X(p, 0, 0x0900, 0900, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0909, 0909, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above46 */     \
    X(p, 0, 0x094D, 094d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above62 */     \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_vanish */              \
    X(p, 0, 0x09B8, 09b8, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
    X(p, 0, 0x09B9, 09b9, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type18_20 */           \
    X(p, 0, 0x09D2, 09d2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_type21 */              \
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
    X(p, 0, 0x0B74, 0b74, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
    X(p, 0, 0x0B75, 0b75, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0B8D, 0b8d, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BA5, 0ba5, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BBD, 0bbd, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BD5, 0bd5, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0BED, 0bed, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0C04, 0c04, _, RT_CODE_HASH_FROM_FILE, 1)                                        \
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
    X(p, 0, 0x1200, 1200, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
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
    X(p, 0, 0x14B3, 14b3, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x14DD, 14dd, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_emit_type21 */      \
    X(p, 0, 0x14EB, 14eb, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x152D, 152d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_death_sweep */      \
    X(p, 0, 0x1593, 1593, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_offset_path */      \
    X(p, 0, 0x15B8, 15b8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x163D, 163d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_behave_wall_walk */        \
    X(p, 0, 0x1687, 1687, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_player */              \
    X(p, 0, 0x1700, 1700, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x1741, 1741, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_hit_objects */             \
    X(p, 0, 0x17ED, 17ed, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_offset_x_by_facing */      \
    X(p, 0, 0x17FF, 17ff, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_child_set_vspeed */        \
    X(p, 0, 0x1808, 1808, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player_first_frame */ \
    X(p, 0, 0x1812, 1812, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_player_first_frame */  \
    X(p, 0, 0x181C, 181c, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_random_x_first_frame */    \

#define ENEMY7_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x32FB, 32fb, _, RT_CODE_HASH_FROM_FILE, 8) /* to type 18-20 from frame 10 */ \
    X(p, 0, 0x331C, 331c, _, RT_CODE_HASH_FROM_FILE, 8) /* platform dropping 20 frames after contact */ \
    X(p, 0, 0x334D, 334d, _, RT_CODE_HASH_FROM_FILE, 8) /* walks; turns and hops every 32 frames */ \
    X(p, 0, 0x3387, 3387, _, RT_CODE_HASH_FROM_FILE, 8) /* the hop; lands at its take-off height */ \
    X(p, 0, 0x33BC, 33bc, _, RT_CODE_HASH_FROM_FILE, 8) /* falls; mode 1 at 50 or less */ \
    X(p, 0, 0x33DF, 33df, _, RT_CODE_HASH_FROM_FILE, 8) /* hops back or jumps at a player ahead */ \
    X(p, 0, 0x3437, 3437, _, RT_CODE_HASH_FROM_FILE, 8) /* lands: faces the player, mode 0 */ \
    X(p, 0, 0x345A, 345a, _, RT_CODE_HASH_FROM_FILE, 8) /* lands: faces the player, mode 4 */ \
    X(p, 0, 0x347D, 347d, _, RT_CODE_HASH_FROM_FILE, 8) /* seven shots ahead; mode 0 at 30 */ \
    X(p, 0, 0x34D0, 34d0, _, RT_CODE_HASH_FROM_FILE, 8) /* end: becomes type 42h */ \
    X(p, 0, 0x34E2, 34e2, _, RT_CODE_HASH_FROM_FILE, 8) /* walks on ground, flies in the air */ \
    X(p, 0, 0x34E8, 34e8, _, RT_CODE_HASH_FROM_FILE, 8) /* inside 34E2h: from the gravity step */ \
    X(p, 0, 0x34FC, 34fc, _, RT_CODE_HASH_FROM_FILE, 8) /* random x, aimed, swerves on 20-31 */ \
    X(p, 0, 0x3527, 3527, _, RT_CODE_HASH_FROM_FILE, 8) /* walks; a hit: mode 1 */ \
    X(p, 0, 0x354D, 354d, _, RT_CODE_HASH_FROM_FILE, 8) /* holds; mode 0 60 frames after a hit */ \
    X(p, 0, 0x3575, 3575, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, waits, EFh */ \
    X(p, 0, 0x357C, 357c, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, waits, ECh */ \
    X(p, 0, 0x3583, 3583, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, at once, EFh */ \
    X(p, 0, 0x358A, 358a, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, at once, ECh */ \
    X(p, 0, 0x35B8, 35b8, _, RT_CODE_HASH_FROM_FILE, 8) /* inside the jumpers: the start height */ \
    X(p, 0, 0x35E1, 35e1, _, RT_CODE_HASH_FROM_FILE, 8) /* stands; mode 1 at 25 or less */ \
    X(p, 0, 0x3600, 3600, _, RT_CODE_HASH_FROM_FILE, 8) /* throws two type 4Bh at pattern 5 */ \
    X(p, 0, 0x366D, 366d, _, RT_CODE_HASH_FROM_FILE, 8) /* falls, moves by its direction */ \
    X(p, 0, 0x367C, 367c, _, RT_CODE_HASH_FROM_FILE, 8) /* pattern 1, gate free: mode 1 on a draw */ \
    X(p, 0, 0x36AD, 36ad, _, RT_CODE_HASH_FROM_FILE, 8) /* the gated sequence: two children */ \
    X(p, 0, 0x373B, 373b, _, RT_CODE_HASH_FROM_FILE, 8) /* closing routine; RETF */ \
    X(p, 0, 0x3792, 3792, _, RT_CODE_HASH_FROM_FILE, 8) /* steps through the direction cycle */

#define ENEMY7_ENTRIES(X, p) ENEMY7_LIBRARY_ENTRIES(X, p) ENEMY7_STAGE_ENTRIES(X, p)
