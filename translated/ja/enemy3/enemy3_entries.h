// The entry list of the third stage's enemy overlay "ENEMY3.COM", in address
// order (see runtime/core/entries.h for the columns). Its library rows carry the code hashes its description states.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY3_LIBRARY_ENTRIES expands to aliases enemy3_<offset> of
// enemylib_<offset>. The stage's own routines (3449h-3BDCh) follow in
// ENEMY3_STAGE_ENTRIES, with their role names.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY3_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, 0x4a37630b8ff83a17ull, 8) /* enemylib_call_host */              \
    X(p, 0, 0x0017, 0017, _, 0xb7b5cf65f771e4b7ull, 8)                                       \
    X(p, 0, 0x001B, 001b, _, 0x9c60c1a57f481f69ull, 8)                                       \
    X(p, 0, 0x001F, 001f, _, 0xf746471c9fbb880bull, 8)                                       \
    X(p, 0, 0x0023, 0023, _, 0xa6b13043d853b723ull, 8)                                       \
    X(p, 0, 0x0027, 0027, _, 0xba21757bada6cbf1ull, 7)                                       \
    X(p, 0, 0x0028, 0028, _, 0x5cfa3fb219640553ull, 6)                                       \
    X(p, 0, 0x002D, 002d, _, 0xaf647e4c8602ffd2ull, 1) /* enemylib_near_return */            \
    X(p, 0, 0x0032, 0032, _, 0xe0cd184feb6bd954ull, 8) /* enemylib_save_host_regs */         \
    X(p, 0, 0x0037, 0037, _, 0x84540565b20726b8ull, 8)                                       \
    X(p, 0, 0x0046, 0046, _, 0x2e83e184935ee89dull, 8) /* enemylib_set_camera */             \
    X(p, 0, 0x0051, 0051, _, 0x3efc8c87a8bbd47bull, 8) /* enemylib_fall_step */              \
    X(p, 0, 0x006F, 006f, _, 0xaf647e4c8602ffd2ull, 1)                                       \
    X(p, 0, 0x0070, 0070, _, 0xc5b85287640cc0a1ull, 8) /* enemylib_fall_stop */              \
    X(p, 0, 0x0080, 0080, _, 0xaf647e4c8602ffd2ull, 1)                                       \
    X(p, 0, 0x0081, 0081, _, 0x8cf1ff87d4e3fedeull, 8) /* enemylib_fall_rebound */           \
    X(p, 0, 0x00AB, 00ab, _, 0x0a67439a58d97fdaull, 7) /* enemylib_schedule_tick */          \
    X(p, 0, 0x00B2, 00b2, _, 0x36e78b34d0a3fadbull, 8) /* enemylib_schedule_walk_serial */   \
    X(p, 0, 0x00BF, 00bf, _, 0xa84030808a151d97ull, 8)                                       \
    X(p, 0, 0x00FA, 00fa, _, 0xe66ad66ed4f55a5bull, 8)                                       \
    X(p, 0, 0x0107, 0107, _, 0xc690055992e9907cull, 8)                                       \
    X(p, 0, 0x012C, 012c, _, 0x3817f09df1bb6eddull, 8)                                       \
    X(p, 0, 0x012E, 012e, _, 0xddb37847b08787dcull, 8)                                       \
    X(p, 0, 0x0132, 0132, _, 0x59c65a1a117bc7a4ull, 8)                                       \
    X(p, 0, 0x013C, 013c, _, 0xe1e0c959dd9da0a2ull, 8)                                       \
    X(p, 0, 0x014A, 014a, _, 0x023ba289c8371f8dull, 8)                                       \
    X(p, 0, 0x014E, 014e, _, 0xdac9dd35cbce6e48ull, 8)                                       \
    X(p, 0, 0x0151, 0151, _, 0x3bff3c3e79ddb0b0ull, 8)                                       \
    X(p, 0, 0x0175, 0175, _, 0xe6e6de548478659full, 8) /* enemylib_schedule_tick_serial */   \
    X(p, 0, 0x0180, 0180, _, 0x0719ed57dc766979ull, 8)                                       \
    X(p, 0, 0x018A, 018a, _, 0x90662f67ed2f9529ull, 8)                                       \
    X(p, 0, 0x019F, 019f, _, 0x0f0583c1a57df78eull, 8)                                       \
    X(p, 0, 0x01B0, 01b0, _, 0x7e8f431b9e4b5b92ull, 3)                                       \
    X(p, 0, 0x01C2, 01c2, _, 0xe7a324a3ec96d0abull, 7)                                       \
    X(p, 0, 0x01E2, 01e2, _, 0xdc8745318b25f19eull, 8)                                       \
    X(p, 0, 0x01E6, 01e6, _, 0xd6b710abf18562f0ull, 7)                                       \
    X(p, 0, 0x01F4, 01f4, _, 0x12ed02c8f094d4a9ull, 7)                                       \
    X(p, 0, 0x01FF, 01ff, _, 0xa51d351a3fff776aull, 8)                                       \
    X(p, 0, 0x0203, 0203, _, 0x5c022ad61ad6e282ull, 8)                                       \
    X(p, 0, 0x022A, 022a, _, 0x33bfaf1b38b80d80ull, 8)                                       \
    X(p, 0, 0x029D, 029d, _, 0x4c899e528fe129a2ull, 8) /* enemylib_schedule_walk_marked */   \
    X(p, 0, 0x02AF, 02af, _, 0x0f5ddbc1a5c902ecull, 8)                                       \
    X(p, 0, 0x02B2, 02b2, _, 0x5a722d06505c0af0ull, 8)                                       \
    X(p, 0, 0x02D8, 02d8, _, 0x0910fdcc319bae59ull, 8)                                       \
    X(p, 0, 0x02DF, 02df, _, 0x2072a90be5bc9a9cull, 6)                                       \
    X(p, 0, 0x02F0, 02f0, _, 0xdc8421318b237e9bull, 8)                                       \
    X(p, 0, 0x02F2, 02f2, _, 0x36872659d22537e1ull, 8)                                       \
    X(p, 0, 0x02F4, 02f4, _, 0x1d74d6e22312fa3cull, 8)                                       \
    X(p, 0, 0x02F6, 02f6, _, 0xcc8fc87d7a458fb5ull, 8)                                       \
    X(p, 0, 0x02F8, 02f8, _, 0x04b3c9aa8fe91ec2ull, 8)                                       \
    X(p, 0, 0x02FC, 02fc, _, 0x622df1269683afb8ull, 8)                                       \
    X(p, 0, 0x02FF, 02ff, _, 0x7214f44350037cc7ull, 8)                                       \
    X(p, 0, 0x0301, 0301, _, 0x2e6753d8828aa560ull, 8)                                       \
    X(p, 0, 0x0303, 0303, _, 0xb5ac5b83442d96c9ull, 8)                                       \
    X(p, 0, 0x0308, 0308, _, 0xa89aeb3d7745ed37ull, 8)                                       \
    X(p, 0, 0x0325, 0325, _, 0x3817f09df1bb6eddull, 8)                                       \
    X(p, 0, 0x034C, 034c, _, 0x71118a3f80218ed3ull, 6)                                       \
    X(p, 0, 0x0353, 0353, _, 0xdbe7fa3ce58a8a86ull, 8) /* enemylib_spawn_filter */           \
    X(p, 0, 0x0356, 0356, _, 0x06d14a426e009b7full, 8)                                       \
    X(p, 0, 0x0373, 0373, _, 0x61329db7a22ee2b4ull, 8) /* enemylib_slot_index */             \
    X(p, 0, 0x0375, 0375, _, 0xaba3fd506472b7fbull, 8)                                       \
    X(p, 0, 0x0392, 0392, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object */           \
    X(p, 0, 0x03D0, 03d0, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object_reserve */   \
    X(p, 0, 0x03E8, 03e8, _, 0x2843af0077cec79eull, 8)                                       \
    X(p, 0, 0x03FA, 03fa, _, 0xad9390a9eb0105b7ull, 7)                                       \
    X(p, 0, 0x03FF, 03ff, _, 0x0a719707b6d4a059ull, 2)                                       \
    X(p, 0, 0x0401, 0401, _, 0xd40c811a1c388ed7ull, 3)                                       \
    X(p, 0, 0x0402, 0402, _, 0x0a717707b6d469f9ull, 2)                                       \
    X(p, 0, 0x0404, 0404, _, 0xe708e0fcd6103061ull, 8) /* enemylib_init_object */            \
    X(p, 0, 0x040A, 040a, _, 0x8e814037c48efa53ull, 8)                                       \
    X(p, 0, 0x0417, 0417, _, 0x0ee3052d5ad1b99dull, 8)                                       \
    X(p, 0, 0x0429, 0429, _, 0x3e2ecab19f4f74feull, 8)                                       \
    X(p, 0, 0x042E, 042e, _, 0x3190e9b76db96ab6ull, 8)                                       \
    X(p, 0, 0x0432, 0432, _, 0x9a6e4fe4faf00338ull, 8)                                       \
    X(p, 0, 0x044E, 044e, _, 0xac9195c09039e8c1ull, 8)                                       \
    X(p, 0, 0x0475, 0475, _, 0xd052c0c9ab7ee33aull, 8)                                       \
    X(p, 0, 0x04B2, 04b2, _, 0x02314843a7282148ull, 8)                                       \
    X(p, 0, 0x04B8, 04b8, _, 0x63a1dd2183213961ull, 8)                                       \
    X(p, 0, 0x04C6, 04c6, _, 0x306621ce139d1de5ull, 8)                                       \
    X(p, 0, 0x0581, 0581, _, 0xbbcb669902928ceaull, 5) /* enemylib_free_object */            \
    X(p, 0, 0x058A, 058a, _, 0xa2ad52a0ef9cadddull, 8) /* enemylib_step_x */                 \
    X(p, 0, 0x05EC, 05ec, _, 0xdce0535f82db4bbcull, 8) /* enemylib_face_player */            \
    X(p, 0, 0x0607, 0607, _, 0x075e15f257681c49ull, 8) /* enemylib_chase_player */           \
    X(p, 0, 0x0618, 0618, _, 0xe725047faf817368ull, 8)                                       \
    X(p, 0, 0x062A, 062a, _, 0xcb48991ea480e8bfull, 8) /* enemylib_aim_at_player */          \
    X(p, 0, 0x063A, 063a, _, 0x4ebac8b1cf972f25ull, 8) /* enemylib_aim_at_point */           \
    X(p, 0, 0x0640, 0640, _, 0xcb48cd1ea481411bull, 8)                                       \
    X(p, 0, 0x0652, 0652, _, 0x27704128c0b02e42ull, 8) /* enemylib_step_direction */         \
    X(p, 0, 0x06C1, 06c1, _, 0xe2ba6c03973d9bb7ull, 8)                                       \
    X(p, 0, 0x06CA, 06ca, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band */         \
    X(p, 0, 0x06FC, 06fc, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band_ahead */   \
    X(p, 0, 0x0709, 0709, _, 0x6d33f1dad756d8d3ull, 8)                                       \
    X(p, 0, 0x0734, 0734, _, 0x51147146a00f15cfull, 8)                                       \
    X(p, 0, 0x0740, 0740, _, 0xcaa6361ea3f79236ull, 8) /* enemylib_change_type */            \
    X(p, 0, 0x074A, 074a, _, 0xbea8d615c6f4b938ull, 8) /* enemylib_set_mode */               \
    X(p, 0, 0x074D, 074d, _, 0x91d22593210ace02ull, 8)                                       \
    X(p, 0, 0x07A1, 07a1, _, 0xf9287ba7d41eabb1ull, 8) /* enemylib_drop_carried */           \
    X(p, 0, 0x07B2, 07b2, _, 0x00e8739dd9239c25ull, 8)                                       \
    X(p, 0, 0x07C5, 07c5, _, 0xc554261a149f5b7eull, 3)                                       \
    X(p, 0, 0x0814, 0814, _, 0xe7365bd382e5cae2ull, 8) /* enemylib_become_type18_20 */       \
    X(p, 0, 0x0817, 0817, _, 0x390253b83f9bbe00ull, 8)                                       \
    X(p, 0, 0x082D, 082d, _, 0x93f61c1609425252ull, 8) /* enemylib_become_type21 */          \
    X(p, 0, 0x0847, 0847, _, 0xde51653987d83d6bull, 8) /* enemylib_become_type17 */          \
    X(p, 0, 0x0854, 0854, _, 0x6e06ddc1bb605cd7ull, 8) /* enemylib_probe_ahead */            \
    X(p, 0, 0x08A0, 08a0, _, 0xe1caed55e93c8268ull, 8) /* enemylib_blink_by_strength */      \
    X(p, 0, 0x08E7, 08e7, _, 0x816b13224766069cull, 8) /* enemylib_stop_object */            \
    X(p, 0, 0x08F8, 08f8, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_notify */           \
    X(p, 0, 0x0900, 0900, _, 0x6f1c3908bdb0c624ull, 8)                                       \
    X(p, 0, 0x0909, 0909, _, 0x362a545aa32b63fbull, 8)                                       \
    X(p, 0, 0x0934, 0934, _, 0x9c33da8129aa8844ull, 8)                                       \
    X(p, 0, 0x093E, 093e, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above46 */    \
    X(p, 0, 0x094D, 094d, _, 0xc8405888ff8252edull, 8)                                       \
    X(p, 0, 0x096B, 096b, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above62 */    \
    X(p, 0, 0x0999, 0999, _, 0xa0c06a199c9c2a23ull, 8) /* enemylib_die_vanish */             \
    X(p, 0, 0x09B8, 09b8, _, 0xaf64864c86030d6aull, 1)                                       \
    X(p, 0, 0x09B9, 09b9, _, 0x693adc8202aae486ull, 8) /* enemylib_die_type18_20 */          \
    X(p, 0, 0x09D2, 09d2, _, 0x0636bb4e62e022f4ull, 8) /* enemylib_die_type21 */             \
    X(p, 0, 0x0A41, 0a41, _, 0x832b07bbef2d41a7ull, 8) /* enemylib_reverse_step */           \
    X(p, 0, 0x0A44, 0a44, _, 0xed791ef70748fbd8ull, 8)                                       \
    X(p, 0, 0x0A6C, 0a6c, _, 0xaf64864c86030d6aull, 1) /* enemylib_far_return */             \
    X(p, 0, 0x0A75, 0a75, _, 0xa6c218e18b24da20ull, 8) /* enemylib_die_type17 */             \
    X(p, 0, 0x0A86, 0a86, _, 0xc90e312c079543b2ull, 8) /* enemylib_defeat */                 \
    X(p, 0, 0x0ADC, 0adc, _, 0x642a39fd3f9f981aull, 8)                                       \
    X(p, 0, 0x0AF6, 0af6, _, 0x57caeedf84fcd231ull, 8)                                       \
    X(p, 0, 0x0B00, 0b00, _, 0x51cb99001d4f702dull, 8)                                       \
    X(p, 0, 0x0B10, 0b10, _, 0xa76ef0d9edd46bd4ull, 8)                                       \
    X(p, 0, 0x0B2A, 0b2a, _, 0xdae1f4bbe2a45eb3ull, 8)                                       \
    X(p, 0, 0x0B44, 0b44, _, 0xc0a65e2e5debfe57ull, 8)                                       \
    X(p, 0, 0x0B5D, 0b5d, _, 0xcababa27931ef10dull, 8)                                       \
    X(p, 0, 0x0B75, 0b75, _, 0xf60f8559840a938full, 8)                                       \
    X(p, 0, 0x0B8D, 0b8d, _, 0x3631b42e6ea93e9eull, 8)                                       \
    X(p, 0, 0x0BA5, 0ba5, _, 0x5c08141f07abfb63ull, 8)                                       \
    X(p, 0, 0x0BBD, 0bbd, _, 0x5f08e9e08637f0acull, 8)                                       \
    X(p, 0, 0x0BD5, 0bd5, _, 0x3af93a1893616979ull, 8)                                       \
    X(p, 0, 0x0BED, 0bed, _, 0x8f3693576492f963ull, 8)                                       \
    X(p, 0, 0x0C04, 0c04, _, 0xaf647e4c8602ffd2ull, 1)                                       \
    X(p, 0, 0x0C05, 0c05, _, 0xf4b44ffd0065e396ull, 8)                                       \
    X(p, 0, 0x0C17, 0c17, _, 0x4cf7c7d13f9fdf5aull, 6)                                       \
    X(p, 0, 0x0C1D, 0c1d, _, 0x8f71674f658d8464ull, 8)                                       \
    X(p, 0, 0x0C36, 0c36, _, 0x1741844ce3f35356ull, 8)                                       \
    X(p, 0, 0x0C4E, 0c4e, _, 0xd6538d8195624df8ull, 8)                                       \
    X(p, 0, 0x0C67, 0c67, _, 0x147e6527fbabd15dull, 8)                                       \
    X(p, 0, 0x0C80, 0c80, _, 0xaf647e4c8602ffd2ull, 1)                                       \
    X(p, 0, 0x0C89, 0c89, _, 0xce6a10b954270afbull, 7) /* enemylib_spawn_object_far */       \
    X(p, 0, 0x1090, 1090, _, 0xaf64864c86030d6aull, 1) /* enemylib_behave_none */            \
    X(p, 0, 0x1091, 1091, _, 0x7d3dff1c4a6b5fbeull, 8) /* enemylib_behave_fall_move */       \
    X(p, 0, 0x10AD, 10ad, _, 0xf335225a5c73e291ull, 8) /* enemylib_behave_fall_nudge */      \
    X(p, 0, 0x10E9, 10e9, _, 0x26721dbf861be2f9ull, 8)                                       \
    X(p, 0, 0x1100, 1100, _, 0xbcc09f304cd573c8ull, 8)                                       \
    X(p, 0, 0x114B, 114b, _, 0x1d53bbb19b07e2cdull, 8) /* enemylib_behave_walk_react */      \
    X(p, 0, 0x11C3, 11c3, _, 0xec01573849d5e1a7ull, 8) /* enemylib_die_serial */             \
    X(p, 0, 0x11FA, 11fa, _, 0x3e482953142b06fbull, 8) /* enemylib_behave_fall_timed */      \
    X(p, 0, 0x1200, 1200, _, 0x95eb9c2619a8addcull, 8)                                       \
    X(p, 0, 0x1217, 1217, _, 0xbcba89ee76377fdfull, 8)                                       \
    X(p, 0, 0x122A, 122a, _, 0x49ba47f630ffde53ull, 8) /* enemylib_mark_descending */        \
    X(p, 0, 0x123E, 123e, _, 0x8f3f2c780e7d3126ull, 8) /* enemylib_behave_hold_strength */   \
    X(p, 0, 0x125F, 125f, _, 0x0776d515767301a5ull, 8) /* enemylib_behave_bob */             \
    X(p, 0, 0x127F, 127f, _, 0x913f31054bd128b6ull, 7)                                       \
    X(p, 0, 0x1286, 1286, _, 0x8c53eff038923148ull, 7)                                       \
    X(p, 0, 0x128D, 128d, _, 0x6757a88d0b2b4f12ull, 8) /* enemylib_behave_hit_count */       \
    X(p, 0, 0x132C, 132c, _, 0x84453ca97f8bdbdfull, 8) /* enemylib_hitbox_from_pattern */    \
    X(p, 0, 0x1334, 1334, _, 0xca50fa188b6d6136ull, 8)                                       \
    X(p, 0, 0x133C, 133c, _, 0x58713b0226490bdeull, 8)                                       \
    X(p, 0, 0x1344, 1344, _, 0xa0af46ac62aba8c8ull, 8)                                       \
    X(p, 0, 0x1455, 1455, _, 0xe083e1ef91996623ull, 8) /* enemylib_behave_flag_by_pattern */ \
    X(p, 0, 0x147B, 147b, _, 0x07ccfb5e24c6e651ull, 8) /* enemylib_behave_burst_18_20 */     \
    X(p, 0, 0x14DD, 14dd, _, 0x8cd9845faa8aff89ull, 8) /* enemylib_behave_emit_type21 */     \
    X(p, 0, 0x14EB, 14eb, _, 0x424da3cfec90ee98ull, 8)                                       \
    X(p, 0, 0x1500, 1500, _, 0xda1ca51284d5ed21ull, 8)                                       \
    X(p, 0, 0x152D, 152d, _, 0xebacfb847e3671aaull, 8) /* enemylib_behave_death_sweep */     \
    X(p, 0, 0x1573, 1573, _, 0xe74afdd8a9c2c566ull, 8)                                       \
    X(p, 0, 0x1593, 1593, _, 0x4908a8ef03f8cdacull, 8) /* enemylib_behave_offset_path */     \
    X(p, 0, 0x15B8, 15b8, _, 0xf51498c55610b8c5ull, 8)                                       \
    X(p, 0, 0x163D, 163d, _, 0x8ea28edeb490263full, 8) /* enemylib_behave_wall_walk */       \
    X(p, 0, 0x1687, 1687, _, 0x963dbe3fd32b34b2ull, 8) /* enemylib_hit_player */             \
    X(p, 0, 0x1700, 1700, _, 0x4c621fc48e2aca9bull, 8)                                       \
    X(p, 0, 0x1741, 1741, _, 0xa11cc8e53817223cull, 8) /* enemylib_hit_objects */            \
    X(p, 0, 0x1772, 1772, _, 0x31a650c21c16e060ull, 8)                                       \
    X(p, 0, 0x17ED, 17ed, _, 0x57c88cdf8dc3fb21ull, 8) /* enemylib_offset_x_by_facing */     \
    X(p, 0, 0x17FF, 17ff, _, 0xb7f850cd920e61d1ull, 8) /* enemylib_child_set_vspeed */       \

#define ENEMY3_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x3449, 3449, vertical_tracker, 0x9fb01c98d0eefddbull, 8) /* towards the player in its band, else home */                 \
    X(p, 0, 0x34E0, 34e0, watch_player, 0x912a72cc7e69c0d5ull, 8) /* faces the player; mode 1/1 at 20 */                               \
    X(p, 0, 0x34FE, 34fe, timed_walker, 0xdbae4eaa887e0042ull, 8) /* walks; mode 3/3 from 200 */                                       \
    X(p, 0, 0x3526, 3526, late_become_type18_20, 0x15464e2c0cb9f850ull, 8) /* type 18-20 from 10 */                                    \
    X(p, 0, 0x3535, 3535, _, 0x81081a1ba065a51dull, 3) /* idle: the jump to 1090h */                                                   \
    X(p, 0, 0x3538, 3538, die_stop, 0x0c9df9e8cab94621ull, 8) /* drop, mode 2/2, stop; RETF */                                         \
    X(p, 0, 0x3549, 3549, _, 0xb48182ce47ea2aadull, 8) /* mode 2/2 at exactly 10 */                                                    \
    X(p, 0, 0x3560, 3560, _, 0x7f7fd21b9f171e30ull, 3) /* idle: the jump to 1090h */                                                   \
    X(p, 0, 0x3563, 3563, ledge_striker, 0x75a1f1a8516733aeull, 8) /* turns at 64 and edges, strikes at 25 with a linked child */      \
    X(p, 0, 0x35D5, 35d5, resume_walk, 0xe5928fb273ead52bull, 8) /* mode 2/2 at pattern 6, the counter back */                         \
    X(p, 0, 0x35F4, 35f4, linked_box, 0x64a463e960b4db94ull, 8) /* hit box by pattern while the owner lives */                         \
    X(p, 0, 0x36CA, 36ca, _, 0xc2bb937e6f932ee3ull, 8) /* mode 2/2 at exactly 10 */                                                    \
    X(p, 0, 0x36E1, 36e1, _, 0x7dc9d01b9da35073ull, 3) /* idle: the jump to 1090h */                                                   \
    X(p, 0, 0x36E4, 36e4, ledge_walker, 0xc239f1ecb568143cull, 8) /* turns at 64 and edges, attacks at 35 */                           \
    X(p, 0, 0x3739, 3739, lunge, 0x6107b3e452b5cd08ull, 8) /* speeds up; the lunge box on frames 6-10 */                               \
    X(p, 0, 0x3793, 3793, die_burst, 0xd195070cebc9431eull, 8) /* drop, mode 1/1, the burst; RETF */                                   \
    X(p, 0, 0x37A4, 37a4, burst_spawner, 0xda5b4f5a4155e579ull, 8) /* nine fragments, the object stopped; RET */                       \
    X(p, 0, 0x3829, 3829, random_pattern_faller, 0x87c01165b26933e3ull, 8) /* pattern drawn, moves */                                  \
    X(p, 0, 0x3849, 3849, wait_for_player, 0x2c9b3fbc8c72638aull, 8) /* mode 2/2 at a player 40 away */                                \
    X(p, 0, 0x386C, 386c, looping_homer, 0x6a93043c1f1f8310ull, 8) /* loops; leaves towards the player from 60 */                      \
    X(p, 0, 0x38BC, 38bc, turning_chaser, 0x0f561c37ee00bb76ull, 8) /* turns by a quarter of the distance */                           \
    X(p, 0, 0x38E8, 38e8, hopper, 0x63ea9ed726da6b60ull, 8) /* a jump at pattern 3 */                                                  \
    X(p, 0, 0x3901, 3901, reversing_hopper, 0x9f93426658281c4dull, 8) /* a jump and a turn at pattern 3 */                             \
    X(p, 0, 0x3927, 3927, delayed_dash, 0x950555231f89df66ull, 8) /* steps from 20; mode 1/1 at 29 */                                  \
    X(p, 0, 0x395E, 395e, orbiter, 0xffafc328687b9872ull, 8) /* a path about home; a draw every 8th frame */                           \
    X(p, 0, 0x39F6, 39f6, fan_shooter, 0xf4737d49f5b1ef95ull, 8) /* seven objects on frame 17 */                                       \
    X(p, 0, 0x3A55, 3a55, drop_and_land, 0x974c82eefb08b536ull, 8) /* falls from 5, marks its landing */                               \
    X(p, 0, 0x3A58, 3a58, _, 0xc4d79eae8188a706ull, 8) /* the drop without the save */                                                 \
    X(p, 0, 0x3AAA, 3aaa, twin_shooter, 0x74afa2d9e406c123ull, 8) /* two objects on frame 14 */                                        \
    X(p, 0, 0x3B79, 3b79, straight_mover, 0x2f3a80bb094a700dull, 8) /* steps along its direction */                                    \
    X(p, 0, 0x3B82, 3b82, side_dasher, 0xc5eb4251e7dcad40ull, 8) /* a window of the camera; a jump at 30 */                            \
    X(p, 0, 0x3BBD, 3bbd, closing_sweep, 0x227647f23f369044ull, 8) /* the sweep, a type-23 record, service 9; RETF */                  \
    X(p, 0, 0x3BC3, 3bc3, _, 0xe157511318b768adull, 8) /* the close without the save and the sweep */                                 

#define ENEMY3_ENTRIES(X, p) ENEMY3_LIBRARY_ENTRIES(X, p) ENEMY3_STAGE_ENTRIES(X, p)
