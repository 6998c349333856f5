// The entry list of the ninth stage's enemy overlay "ENEMY9.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY9_LIBRARY_ENTRIES expands to aliases enemy9_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY9_STAGE_ENTRIES.
// The closing's three entries (3D0Ch, 3D0Fh, 3D19h) pass each build's own
// texts, so each has two rows: the Japanese build's enemy9_<offset> and the
// English build's en_enemy9_<offset> (translated/en/enemy9), one body with
// other text rows.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY9_LIBRARY_ENTRIES(X, p) \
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
    X(p, 0, 0x009F, 009f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00AB, 00ab, _, RT_CODE_HASH_FROM_FILE, 7) /* enemylib_schedule_tick */           \
    X(p, 0, 0x00AE, 00ae, _, RT_CODE_HASH_FROM_FILE, 4)                                        \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_serial */    \
    X(p, 0, 0x00BF, 00bf, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00C2, 00c2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x00FE, 00fe, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0132, 0132, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_tick_serial */    \
    X(p, 0, 0x01A2, 01a2, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x01AE, 01ae, _, RT_CODE_HASH_FROM_FILE, 5)                                        \
    X(p, 0, 0x01B0, 01b0, _, RT_CODE_HASH_FROM_FILE, 3)                                        \
    X(p, 0, 0x01C2, 01c2, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x01D2, 01d2, _, RT_CODE_HASH_FROM_FILE, 5)                                        \
    X(p, 0, 0x01E6, 01e6, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0, 0x01F6, 01f6, _, RT_CODE_HASH_FROM_FILE, 5)                                        \
    X(p, 0, 0x01FF, 01ff, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x020E, 020e, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x021F, 021f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_schedule_walk_marked */    \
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
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_init_object */             \
    X(p, 0, 0x040A, 040a, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0413, 0413, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x041F, 041f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x047F, 047f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x049F, 049f, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* enemylib_free_object */             \
    X(p, 0, 0x058A, 058a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_step_x */                  \
    X(p, 0, 0x05EC, 05ec, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_face_player */             \
    X(p, 0, 0x0607, 0607, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_chase_player */            \
    X(p, 0, 0x062A, 062a, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_at_player */           \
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
    X(p, 0, 0x08D9, 08d9, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_blink_colour */            \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_stop_object */             \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above46 */     \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_sweep_reset_above62 */     \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_die_vanish */              \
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
    X(p, 0, 0x1812, 1812, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_aim_player_first_frame */  \
    X(p, 0, 0x181C, 181c, _, RT_CODE_HASH_FROM_FILE, 8) /* enemylib_random_x_first_frame */    \

#define ENEMY9_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x3483, 3483, riser, RT_CODE_HASH_FROM_FILE, 8) /* up by 2 from frame 20 while below 208 */ \
    X(p, 0, 0x34BE, 34be, walk_face16, RT_CODE_HASH_FROM_FILE, 8) /* faces the player every 16 frames */ \
    X(p, 0, 0x34E9, 34e9, faller, RT_CODE_HASH_FROM_FILE, 8) /* mode 0/0 on ground */ \
    X(p, 0, 0x3503, 3503, walk_face_pattern, RT_CODE_HASH_FROM_FILE, 8) /* faces the player on pattern 1 */ \
    X(p, 0, 0x352E, 352e, _, RT_CODE_HASH_FROM_FILE, 8) /* the faller's code again */ \
    X(p, 0, 0x3624, 3624, walk_speed_up, RT_CODE_HASH_FROM_FILE, 8) /* speed 4 near the player */ \
    X(p, 0, 0x3666, 3666, jumper, RT_CODE_HASH_FROM_FILE, 8) /* jumps on frame 6, lands in mode 0/0 */ \
    X(p, 0, 0x3698, 3698, ledge_walk_hit, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 when hit */ \
    X(p, 0, 0x36BE, 36be, pause_hit, RT_CODE_HASH_FROM_FILE, 8) /* a hit restarts the 60 frames */ \
    X(p, 0, 0x36E6, 36e6, switch_frame10, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2, strength 5 at 10 */ \
    X(p, 0, 0x36FD, 36fd, idle, RT_CODE_HASH_FROM_FILE, 3) /* the lone jump to 0A6Ch */ \
    X(p, 0, 0x3700, 3700, patroller, RT_CODE_HASH_FROM_FILE, 8) /* turns every 64 frames, lunges */ \
    X(p, 0, 0x3719, 3719, _, RT_CODE_HASH_FROM_FILE, 8) /* the patroller from its probe, AX pushed */ \
    X(p, 0, 0x3755, 3755, lunge, RT_CODE_HASH_FROM_FILE, 8) /* back to mode 2/2 at 10 */ \
    X(p, 0, 0x37AF, 37af, die_burst, RT_CODE_HASH_FROM_FILE, 8) /* drop, mode 1/1, the burst; RETF */ \
    X(p, 0, 0x37C0, 37c0, burst_nine, RT_CODE_HASH_FROM_FILE, 8) /* near: the nine pieces of type 4Fh */ \
    X(p, 0, 0x3845, 3845, fall_random_pattern, RT_CODE_HASH_FROM_FILE, 8) /* pattern drawn on frame 1 */ \
    X(p, 0, 0x3865, 3865, shoot_on_pattern, RT_CODE_HASH_FROM_FILE, 8) /* a shot of type 4Dh on pattern 2 */ \
    X(p, 0, 0x389A, 389a, walk_until_flag6, RT_CODE_HASH_FROM_FILE, 8) /* type 17 when blocked */ \
    X(p, 0, 0x38AC, 38ac, random_aim_then_mode1, RT_CODE_HASH_FROM_FILE, 8) /* placed, aimed; mode 1/1 at 20 */ \
    X(p, 0, 0x38CD, 38cd, homing, RT_CODE_HASH_FROM_FILE, 8) /* turns by 6 every 8th frame */ \
    X(p, 0, 0x38E5, 38e5, watcher, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2 and aimed near the player */ \
    X(p, 0, 0x3908, 3908, circler, RT_CODE_HASH_FROM_FILE, 8) /* circles; from 60 breaks off to aim */ \
    X(p, 0, 0x3958, 3958, chase_by_distance, RT_CODE_HASH_FROM_FILE, 8) /* turn step from the distance */ \
    X(p, 0, 0x3984, 3984, landing_mark, RT_CODE_HASH_FROM_FILE, 8) /* pattern 1 while on ground */ \
    X(p, 0, 0x39A3, 39a3, blink_then_mode3, RT_CODE_HASH_FROM_FILE, 8) /* blinks; mode 3/3 at 6 */ \
    X(p, 0, 0x39C1, 39c1, reappear_random, RT_CODE_HASH_FROM_FILE, 8) /* blinks; a random place at 15 */ \
    X(p, 0, 0x3A04, 3a04, blink_bob, RT_CODE_HASH_FROM_FILE, 8) /* bobs; mode 1/1 at 40 */ \
    X(p, 0, 0x3A45, 3a45, four_mode_attack, RT_CODE_HASH_FROM_FILE, 8) /* an attack by the player's place */ \
    X(p, 0, 0x3B7D, 3b7d, flash_and_move, RT_CODE_HASH_FROM_FILE, 8) /* flashes, steps */ \
    X(p, 0, 0x3B8B, 3b8b, bounce_in_view, RT_CODE_HASH_FROM_FILE, 8) /* reflects at the view's edges */ \
    X(p, 0, 0x3BF3, 3bf3, fall_until_landed, RT_CODE_HASH_FROM_FILE, 8) /* falls; mode 1/1 on landing */ \
    X(p, 0, 0x3C1B, 3c1b, spread_pairs, RT_CODE_HASH_FROM_FILE, 8) /* pairs every fourth frame */ \
    X(p, 0, 0x3C7F, 3c7f, curve_shot, RT_CODE_HASH_FROM_FILE, 8) /* aimed, curls, freed after 30 */ \
    X(p, 0, 0x3D0C, 3d0c, closing, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* three texts, services 9, 15 */ \
    X(p, 0, 0x3D0C, 3d0c, closing, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3D0F, 3d0f, _, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* the closing after the save */ \
    X(p, 0, 0x3D0F, 3d0f, _, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) \
    X(p, 0, 0x3D19, 3d19, _, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* from the first text's DI load */ \
    X(p, 0, 0x3D19, 3d19, _, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY)

#define ENEMY9_ENTRIES(X, p) ENEMY9_LIBRARY_ENTRIES(X, p) ENEMY9_STAGE_ENTRIES(X, p)
