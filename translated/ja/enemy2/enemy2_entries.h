// The entry list of the second stage's enemy overlay "ENEMY2.COM", in address
// order (see runtime/core/entries.h for the columns). Its library rows carry the code hashes its description states.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY2_LIBRARY_ENTRIES expands to aliases enemy2_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY2_STAGE_ENTRIES.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY2_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, 0x4a37630b8ff83a17ull, 8) /* enemylib_call_host */               \
    X(p, 0, 0x0017, 0017, _, 0xb7b5cf65f771e4b7ull, 8)                                        \
    X(p, 0, 0x001B, 001b, _, 0x9c60c1a57f481f69ull, 8)                                        \
    X(p, 0, 0x001F, 001f, _, 0xf746471c9fbb880bull, 8)                                        \
    X(p, 0, 0x0023, 0023, _, 0xa6b13043d853b723ull, 8)                                        \
    X(p, 0, 0x0027, 0027, _, 0xba21757bada6cbf1ull, 7)                                        \
    X(p, 0, 0x0028, 0028, _, 0x5cfa3fb219640553ull, 6)                                        \
    X(p, 0, 0x002D, 002d, _, 0xaf647e4c8602ffd2ull, 1) /* enemylib_near_return */             \
    X(p, 0, 0x0032, 0032, _, 0xe0cd184feb6bd954ull, 8) /* enemylib_save_host_regs */          \
    X(p, 0, 0x0037, 0037, _, 0x84540565b20726b8ull, 8)                                        \
    X(p, 0, 0x0046, 0046, _, 0x2e83e184935ee89dull, 8) /* enemylib_set_camera */              \
    X(p, 0, 0x0051, 0051, _, 0x3efc8c87a8bbd47bull, 8) /* enemylib_fall_step */               \
    X(p, 0, 0x0070, 0070, _, 0xc5b85287640cc0a1ull, 8) /* enemylib_fall_stop */               \
    X(p, 0, 0x0081, 0081, _, 0x8cf1ff87d4e3fedeull, 8) /* enemylib_fall_rebound */            \
    X(p, 0, 0x00AA, 00aa, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x00AB, 00ab, _, 0x0a67439a58d97fdaull, 7) /* enemylib_schedule_tick */           \
    X(p, 0, 0x00B2, 00b2, _, 0x36e7df34d0a48997ull, 8) /* enemylib_schedule_walk_serial */    \
    X(p, 0, 0x00C2, 00c2, _, 0xb20d483897e2d6b5ull, 8)                                        \
    X(p, 0, 0x00F8, 00f8, _, 0x0a713907b6d4009full, 2)                                        \
    X(p, 0, 0x00FA, 00fa, _, 0xe66ad66ed4f55a5bull, 8)                                        \
    X(p, 0, 0x0102, 0102, _, 0x2eabe6a613c068b1ull, 8)                                        \
    X(p, 0, 0x0105, 0105, _, 0xdc8412318b23651eull, 8)                                        \
    X(p, 0, 0x0107, 0107, _, 0xc690055992e9907cull, 8)                                        \
    X(p, 0, 0x011F, 011f, _, 0xa23a6732e13f6660ull, 8)                                        \
    X(p, 0, 0x012C, 012c, _, 0x3817f09df1bb6eddull, 8)                                        \
    X(p, 0, 0x0136, 0136, _, 0xadc26c1ef382fa67ull, 8)                                        \
    X(p, 0, 0x013F, 013f, _, 0xff1471fbdf411067ull, 8)                                        \
    X(p, 0, 0x014A, 014a, _, 0x023ba289c8371f8dull, 8)                                        \
    X(p, 0, 0x014E, 014e, _, 0xdac9dd35cbce6e48ull, 8)                                        \
    X(p, 0, 0x0151, 0151, _, 0x3bff3c3e79ddb0b0ull, 8)                                        \
    X(p, 0, 0x015F, 015f, _, 0xfbccebe18070d50full, 8)                                        \
    X(p, 0, 0x0175, 0175, _, 0xe6e6de548478659full, 8) /* enemylib_schedule_tick_serial */    \
    X(p, 0, 0x0180, 0180, _, 0x0719ed57dc766979ull, 8)                                        \
    X(p, 0, 0x01A2, 01a2, _, 0x244ad335b1965a46ull, 8)                                        \
    X(p, 0, 0x01AE, 01ae, _, 0x06d92d10bf954ad6ull, 5)                                        \
    X(p, 0, 0x01D2, 01d2, _, 0x82083df7378ae961ull, 5)                                        \
    X(p, 0, 0x01F4, 01f4, _, 0x12ed02c8f094d4a9ull, 7)                                        \
    X(p, 0, 0x01FF, 01ff, _, 0xa51d351a3fff776aull, 8)                                        \
    X(p, 0, 0x0203, 0203, _, 0x5c022ad61ad6e282ull, 8)                                        \
    X(p, 0, 0x022A, 022a, _, 0x33bfaf1b38b80d80ull, 8)                                        \
    X(p, 0, 0x029D, 029d, _, 0x4c892a528fe06486ull, 8) /* enemylib_schedule_walk_marked */    \
    X(p, 0, 0x02AF, 02af, _, 0x0f5ddbc1a5c902ecull, 8)                                        \
    X(p, 0, 0x02D8, 02d8, _, 0x0910fdcc319bae59ull, 8)                                        \
    X(p, 0, 0x02F0, 02f0, _, 0xdc8421318b237e9bull, 8)                                        \
    X(p, 0, 0x02F2, 02f2, _, 0x36872659d22537e1ull, 8)                                        \
    X(p, 0, 0x02F4, 02f4, _, 0x1d74d6e22312fa3cull, 8)                                        \
    X(p, 0, 0x02F6, 02f6, _, 0xcc8fc87d7a458fb5ull, 8)                                        \
    X(p, 0, 0x02F8, 02f8, _, 0x04b3c9aa8fe91ec2ull, 8)                                        \
    X(p, 0, 0x02FC, 02fc, _, 0x622df1269683afb8ull, 8)                                        \
    X(p, 0, 0x02FF, 02ff, _, 0x7214f44350037cc7ull, 8)                                        \
    X(p, 0, 0x034C, 034c, _, 0x71118a3f80218ed3ull, 6)                                        \
    X(p, 0, 0x0353, 0353, _, 0xdbe7fa3ce58a8a86ull, 8) /* enemylib_spawn_filter */            \
    X(p, 0, 0x0373, 0373, _, 0x61329db7a22ee2b4ull, 8) /* enemylib_slot_index */              \
    X(p, 0, 0x0392, 0392, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object */            \
    X(p, 0, 0x03D0, 03d0, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object_reserve */    \
    X(p, 0, 0x0402, 0402, _, 0x0a717707b6d469f9ull, 2)                                        \
    X(p, 0, 0x0404, 0404, _, 0xe708e0fcd6103061ull, 8) /* enemylib_init_object */             \
    X(p, 0, 0x0429, 0429, _, 0xc1a5fe20eb10b78aull, 8)                                        \
    X(p, 0, 0x0475, 0475, _, 0xd052c0c9ab7ee33aull, 8)                                        \
    X(p, 0, 0x04C6, 04c6, _, 0x306621ce139d1de5ull, 8)                                        \
    X(p, 0, 0x0581, 0581, _, 0xbbcb669902928ceaull, 5) /* enemylib_free_object */             \
    X(p, 0, 0x058A, 058a, _, 0xa2ad52a0ef9cadddull, 8) /* enemylib_step_x */                  \
    X(p, 0, 0x05B8, 05b8, _, 0x69b3b7a21d6e402cull, 8)                                        \
    X(p, 0, 0x05EC, 05ec, _, 0xdce0535f82db4bbcull, 8) /* enemylib_face_player */             \
    X(p, 0, 0x05FF, 05ff, _, 0x0a70e207b6d36ccaull, 2)                                        \
    X(p, 0, 0x0607, 0607, _, 0x075e15f257681c49ull, 8) /* enemylib_chase_player */            \
    X(p, 0, 0x062A, 062a, _, 0xcb48991ea480e8bfull, 8) /* enemylib_aim_at_player */           \
    X(p, 0, 0x0652, 0652, _, 0x27704128c0b02e42ull, 8) /* enemylib_step_direction */          \
    X(p, 0, 0x06CA, 06ca, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band */          \
    X(p, 0, 0x06FC, 06fc, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band_ahead */    \
    X(p, 0, 0x0740, 0740, _, 0xcaa6361ea3f79236ull, 8) /* enemylib_change_type */             \
    X(p, 0, 0x074A, 074a, _, 0xbea8d615c6f4b938ull, 8) /* enemylib_set_mode */                \
    X(p, 0, 0x074D, 074d, _, 0x91d22593210ace02ull, 8)                                        \
    X(p, 0, 0x07A1, 07a1, _, 0xf9287ba7d41eabb1ull, 8) /* enemylib_drop_carried */            \
    X(p, 0, 0x0814, 0814, _, 0xe7365bd382e5cae2ull, 8) /* enemylib_become_type18_20 */        \
    X(p, 0, 0x082D, 082d, _, 0x93f61c1609425252ull, 8) /* enemylib_become_type21 */           \
    X(p, 0, 0x0847, 0847, _, 0xde51653987d83d6bull, 8) /* enemylib_become_type17 */           \
    X(p, 0, 0x0854, 0854, _, 0x6e06ddc1bb605cd7ull, 8) /* enemylib_probe_ahead */             \
    X(p, 0, 0x08A0, 08a0, _, 0xe1caed55e93c8268ull, 8) /* enemylib_blink_by_strength */       \
    X(p, 0, 0x08E7, 08e7, _, 0x816b13224766069cull, 8) /* enemylib_stop_object */             \
    X(p, 0, 0x08F8, 08f8, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_notify */            \
    X(p, 0, 0x093E, 093e, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above46 */     \
    X(p, 0, 0x096B, 096b, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above62 */     \
    X(p, 0, 0x0999, 0999, _, 0xa0c06a199c9c2a23ull, 8) /* enemylib_die_vanish */              \
    X(p, 0, 0x09B9, 09b9, _, 0x693adc8202aae486ull, 8) /* enemylib_die_type18_20 */           \
    X(p, 0, 0x09D2, 09d2, _, 0x0636bb4e62e022f4ull, 8) /* enemylib_die_type21 */              \
    X(p, 0, 0x0A41, 0a41, _, 0x832b07bbef2d41a7ull, 8) /* enemylib_reverse_step */            \
    X(p, 0, 0x0A6C, 0a6c, _, 0xaf64864c86030d6aull, 1) /* enemylib_far_return */              \
    X(p, 0, 0x0A75, 0a75, _, 0xa6c218e18b24da20ull, 8) /* enemylib_die_type17 */              \
    X(p, 0, 0x0A86, 0a86, _, 0xc90e312c079543b2ull, 8) /* enemylib_defeat */                  \
    X(p, 0, 0x0ADC, 0adc, _, 0x642a39fd3f9f981aull, 8)                                        \
    X(p, 0, 0x0AF6, 0af6, _, 0x57caeedf84fcd231ull, 8)                                        \
    X(p, 0, 0x0B10, 0b10, _, 0xa76ef0d9edd46bd4ull, 8)                                        \
    X(p, 0, 0x0B2A, 0b2a, _, 0xdae1f4bbe2a45eb3ull, 8)                                        \
    X(p, 0, 0x0B44, 0b44, _, 0xc0a65e2e5debfe57ull, 8)                                        \
    X(p, 0, 0x0B5D, 0b5d, _, 0xcababa27931ef10dull, 8)                                        \
    X(p, 0, 0x0B75, 0b75, _, 0xf60f8559840a938full, 8)                                        \
    X(p, 0, 0x0B8D, 0b8d, _, 0x3631b42e6ea93e9eull, 8)                                        \
    X(p, 0, 0x0BA5, 0ba5, _, 0x5c08141f07abfb63ull, 8)                                        \
    X(p, 0, 0x0BBD, 0bbd, _, 0x5f08e9e08637f0acull, 8)                                        \
    X(p, 0, 0x0BD5, 0bd5, _, 0x3af93a1893616979ull, 8)                                        \
    X(p, 0, 0x0BED, 0bed, _, 0x8f3693576492f963ull, 8)                                        \
    X(p, 0, 0x0C05, 0c05, _, 0xf4b44ffd0065e396ull, 8)                                        \
    X(p, 0, 0x0C1D, 0c1d, _, 0x8f71674f658d8464ull, 8)                                        \
    X(p, 0, 0x0C36, 0c36, _, 0x1741844ce3f35356ull, 8)                                        \
    X(p, 0, 0x0C4E, 0c4e, _, 0xd6538d8195624df8ull, 8)                                        \
    X(p, 0, 0x0C67, 0c67, _, 0x147e6527fbabd15dull, 8)                                        \
    X(p, 0, 0x0C80, 0c80, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0C89, 0c89, _, 0xce6a10b954270afbull, 7) /* enemylib_spawn_object_far */        \
    X(p, 0, 0x1090, 1090, _, 0xaf64864c86030d6aull, 1) /* enemylib_behave_none */             \
    X(p, 0, 0x1091, 1091, _, 0x7d3dff1c4a6b5fbeull, 8) /* enemylib_behave_fall_move */        \
    X(p, 0, 0x10AD, 10ad, _, 0xf335225a5c73e291ull, 8) /* enemylib_behave_fall_nudge */       \
    X(p, 0, 0x114B, 114b, _, 0x1d53bbb19b07e2cdull, 8) /* enemylib_behave_walk_react */       \
    X(p, 0, 0x11C3, 11c3, _, 0xec01573849d5e1a7ull, 8) /* enemylib_die_serial */              \
    X(p, 0, 0x11FA, 11fa, _, 0x3e482953142b06fbull, 8) /* enemylib_behave_fall_timed */       \
    X(p, 0, 0x122A, 122a, _, 0x49ba47f630ffde53ull, 8) /* enemylib_mark_descending */         \
    X(p, 0, 0x123E, 123e, _, 0x8f3f2c780e7d3126ull, 8) /* enemylib_behave_hold_strength */    \
    X(p, 0, 0x125F, 125f, _, 0x0776d515767301a5ull, 8) /* enemylib_behave_bob */              \
    X(p, 0, 0x127F, 127f, _, 0x913f31054bd128b6ull, 7)                                        \
    X(p, 0, 0x1286, 1286, _, 0x8c53eff038923148ull, 7)                                        \
    X(p, 0, 0x128D, 128d, _, 0x6757a88d0b2b4f12ull, 8) /* enemylib_behave_hit_count */        \
    X(p, 0, 0x132C, 132c, _, 0x84453ca97f8bdbdfull, 8) /* enemylib_hitbox_from_pattern */     \
    X(p, 0, 0x1334, 1334, _, 0xca50fa188b6d6136ull, 8)                                        \
    X(p, 0, 0x133C, 133c, _, 0x58713b0226490bdeull, 8)                                        \
    X(p, 0, 0x1344, 1344, _, 0xa0af46ac62aba8c8ull, 8)                                        \
    X(p, 0, 0x1455, 1455, _, 0xe083e1ef91996623ull, 8) /* enemylib_behave_flag_by_pattern */  \
    X(p, 0, 0x147B, 147b, _, 0x07ccfb5e24c6e651ull, 8) /* enemylib_behave_burst_18_20 */      \
    X(p, 0, 0x14DD, 14dd, _, 0x8cd9845faa8aff89ull, 8) /* enemylib_behave_emit_type21 */      \
    X(p, 0, 0x152D, 152d, _, 0xebacfb847e3671aaull, 8) /* enemylib_behave_death_sweep */      \
    X(p, 0, 0x1593, 1593, _, 0x4908a8ef03f8cdacull, 8) /* enemylib_behave_offset_path */      \
    X(p, 0, 0x163D, 163d, _, 0x8ea28edeb490263full, 8) /* enemylib_behave_wall_walk */        \
    X(p, 0, 0x1687, 1687, _, 0x963dbe3fd32b34b2ull, 8) /* enemylib_hit_player */              \
    X(p, 0, 0x1700, 1700, _, 0x4c621fc48e2aca9bull, 8)                                        \
    X(p, 0, 0x1741, 1741, _, 0xa11cc8e53817223cull, 8) /* enemylib_hit_objects */             \
    X(p, 0, 0x17ED, 17ed, _, 0x57c88cdf8dc3fb21ull, 8) /* enemylib_offset_x_by_facing */      \
    X(p, 0, 0x17FF, 17ff, _, 0xb7f850cd920e61d1ull, 8) /* enemylib_child_set_vspeed */        \
    X(p, 0, 0x1808, 1808, _, 0xa1d0f3beea3f5280ull, 8) /* enemylib_face_player_first_frame */ \
    X(p, 0, 0x1812, 1812, _, 0xa1d0c7beea3f07bcull, 8) /* enemylib_aim_player_first_frame */  \
    X(p, 0, 0x181C, 181c, _, 0x34b96dbf3d5b9942ull, 8) /* enemylib_random_x_first_frame */    \

#define ENEMY2_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x3813, 3813, watch_player, 0xe2df845dfdde04d6ull, 8) /* faces the player; mode 1/1 at 20 */ \
    X(p, 0, 0x3831, 3831, timed_walker, 0xb6db10309cff1c08ull, 8) /* walks; mode 3/3 from 200 */       \
    X(p, 0, 0x3859, 3859, late_become_type18_20, 0xe2dbd8a477e03a41ull, 8) /* type 18-20 from 10 */   \
    X(p, 0, 0x3868, 3868, _, 0x7f66151b9f027b51ull, 3) /* idle: the jump to 1090h */                  \
    X(p, 0, 0x386B, 386b, die_stop, 0xa75d720a86b8c565ull, 8) /* drop, mode 2/2, stop; RETF */     \
    X(p, 0, 0x38BE, 38be, wave_flier, 0x436f4242876ac592ull, 8) /* a 32-frame wave, steps sideways */   \
    X(p, 0, 0x38F3, 38f3, die_burst_type18_20, 0x6b5e173c17bfd850ull, 8) /* drop, burst, 18-20 */ \
    X(p, 0, 0x390F, 390f, die_burst_type21, 0xd1023ef2a1e24274ull, 8) /* drop, burst, type 21 */     \
    X(p, 0, 0x392B, 392b, _, 0x5da7f395f9f7f41eull, 8) /* mode 2/2 at exactly 10 */                   \
    X(p, 0, 0x3942, 3942, _, 0x80dbde1ba040043eull, 3) /* idle: the jump to 1090h */                  \
    X(p, 0, 0x3945, 3945, ledge_walker, 0x09321ca6b7a14348ull, 8) /* turns at 64 and edges, lunges */  \
    X(p, 0, 0x399A, 399a, lunge, 0x8507741f8b498068ull, 8) /* the lunge box on frames 6-10 */          \
    X(p, 0, 0x39DF, 39df, die_burst, 0xe931ce5106ae8803ull, 8) /* drop, mode 1/1, burst; RETF */   \
    X(p, 0, 0x39F0, 39f0, burst_spawner, 0xbd26cf49a8a10cbfull, 8) /* near: nine type-67 pieces */ \
    X(p, 0, 0x3A75, 3a75, random_pattern_faller, 0x4160355f9f0fa209ull, 8) /* pattern drawn, moves */  \
    X(p, 0, 0x3ADC, 3adc, flinching_walker, 0x6da954e06e0eab8cull, 8) /* walks; a hit: mode 1/1 */   \
    X(p, 0, 0x3B02, 3b02, flinch, 0xcb956dd65f7a3b06ull, 8) /* mode 0/0 after 60 quiet frames */       \
    X(p, 0, 0x3B2A, 3b2a, aim_and_wait, 0x2872e95efa1c666aull, 8) /* placed, aimed; mode 1/1 at 20 */ \
    X(p, 0, 0x3B4B, 3b4b, turning_chaser, 0x4933f2346c5ad418ull, 8) /* turns by 6 every 8th frame */ \
    X(p, 0, 0x3B63, 3b63, hopper, 0xdd6f18ebf2f36e22ull, 8) /* -8 a frame while blocked; steps */     \
    X(p, 0, 0x3B80, 3b80, _, 0x2588e2acdbaefdb7ull, 8) /* class 4/5 by frame, +9 by pattern */ \
    X(p, 0, 0x3B9E, 3b9e, drop_and_land, 0x83b8513eed30d750ull, 8) /* falls, lands; mode 1/1 at 68 */ \
    X(p, 0, 0x3BC4, 3bc4, band_spawner, 0xe3a99808ac79a85dull, 8) /* type 64 on odd 15-23 */       \
    X(p, 0, 0x3C08, 3c08, band_leaper, 0xf169e11305607dc2ull, 8) /* leaps from the band at 30 */ \
    X(p, 0, 0x3C49, 3c49, closing_sweep, 0x069ad45fd98a62fcull, 8) /* sweep, type 23, service 9 */

#define ENEMY2_ENTRIES(X, p) ENEMY2_LIBRARY_ENTRIES(X, p) ENEMY2_STAGE_ENTRIES(X, p)
