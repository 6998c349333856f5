// The entry list of the fourth stage's enemy overlay "ENEMY4.COM", in address
// order (see runtime/core/entries.h for the columns). Its library rows carry the code hashes its description states.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY4_LIBRARY_ENTRIES expands to aliases enemy4_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY4_STAGE_ENTRIES.
// The closing routine (3E09h) passes each build's own texts, so it has two
// rows: the Japanese build's enemy4_3e09 and the English build's
// en_enemy4_3e09 (translated/en/enemy4), one body with other text rows. The
// texts lie outside the hashed bytes, so both rows have one hash.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY4_LIBRARY_ENTRIES(X, p) \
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
    X(p, 0, 0x0070, 0070, _, 0xc5b85287640cc0a1ull, 8) /* enemylib_fall_stop */              \
    X(p, 0, 0x0081, 0081, _, 0x8cf1ff87d4e3fedeull, 8) /* enemylib_fall_rebound */           \
    X(p, 0, 0x00A6, 00a6, _, 0x907b8198ea09bd79ull, 5)                                       \
    X(p, 0, 0x00AB, 00ab, _, 0x0a67439a58d97fdaull, 7) /* enemylib_schedule_tick */          \
    X(p, 0, 0x00AE, 00ae, _, 0xabd74cfa1baeea31ull, 4)                                       \
    X(p, 0, 0x00B2, 00b2, _, 0x36e77f34d0a3e677ull, 8) /* enemylib_schedule_walk_serial */   \
    X(p, 0, 0x00F6, 00f6, _, 0xdb5fbd1814c3a2baull, 4)                                       \
    X(p, 0, 0x00FE, 00fe, _, 0x656c46e18f5f25c4ull, 8)                                       \
    X(p, 0, 0x0105, 0105, _, 0xdc8412318b23651eull, 8)                                       \
    X(p, 0, 0x0107, 0107, _, 0xc690055992e9907cull, 8)                                       \
    X(p, 0, 0x010D, 010d, _, 0x04b3c9aa8fe91ec2ull, 8)                                       \
    X(p, 0, 0x012C, 012c, _, 0x3817f09df1bb6eddull, 8)                                       \
    X(p, 0, 0x012E, 012e, _, 0xddb37847b08787dcull, 8)                                       \
    X(p, 0, 0x0132, 0132, _, 0x59c65a1a117bc7a4ull, 8)                                       \
    X(p, 0, 0x013C, 013c, _, 0xe1e0c959dd9da0a2ull, 8)                                       \
    X(p, 0, 0x013F, 013f, _, 0xff1471fbdf411067ull, 8)                                       \
    X(p, 0, 0x014A, 014a, _, 0x023ba289c8371f8dull, 8)                                       \
    X(p, 0, 0x014E, 014e, _, 0xdac9dd35cbce6e48ull, 8)                                       \
    X(p, 0, 0x0151, 0151, _, 0x3bff3c3e79ddb0b0ull, 8)                                       \
    X(p, 0, 0x0175, 0175, _, 0xe6e6de548478659full, 8) /* enemylib_schedule_tick_serial */   \
    X(p, 0, 0x01F4, 01f4, _, 0x12ed02c8f094d4a9ull, 7)                                       \
    X(p, 0, 0x0203, 0203, _, 0x5c022ad61ad6e282ull, 8)                                       \
    X(p, 0, 0x022A, 022a, _, 0x33bfaf1b38b80d80ull, 8)                                       \
    X(p, 0, 0x029D, 029d, _, 0x4c898a528fe107a6ull, 8) /* enemylib_schedule_walk_marked */   \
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
    X(p, 0, 0x030E, 030e, _, 0xdd744e7781a16b8eull, 8)                                       \
    X(p, 0, 0x0325, 0325, _, 0x3817f09df1bb6eddull, 8)                                       \
    X(p, 0, 0x034C, 034c, _, 0x71118a3f80218ed3ull, 6)                                       \
    X(p, 0, 0x0353, 0353, _, 0xdbe7fa3ce58a8a86ull, 8) /* enemylib_spawn_filter */           \
    X(p, 0, 0x0373, 0373, _, 0x61329db7a22ee2b4ull, 8) /* enemylib_slot_index */             \
    X(p, 0, 0x0392, 0392, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object */           \
    X(p, 0, 0x03B6, 03b6, _, 0xd9e29f97ca665323ull, 8)                                       \
    X(p, 0, 0x03CF, 03cf, _, 0xaf647e4c8602ffd2ull, 1)                                       \
    X(p, 0, 0x03D0, 03d0, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object_reserve */   \
    X(p, 0, 0x03EF, 03ef, _, 0xc05cfd12e70f5329ull, 8)                                       \
    X(p, 0, 0x03FA, 03fa, _, 0xad9390a9eb0105b7ull, 7)                                       \
    X(p, 0, 0x03FF, 03ff, _, 0x0a719707b6d4a059ull, 2)                                       \
    X(p, 0, 0x0404, 0404, _, 0xe708e0fcd6103061ull, 8) /* enemylib_init_object */            \
    X(p, 0, 0x040A, 040a, _, 0x8e814037c48efa53ull, 8)                                       \
    X(p, 0, 0x040F, 040f, _, 0x36e93a08999ecb70ull, 8)                                       \
    X(p, 0, 0x0429, 0429, _, 0xabe42b46c002262bull, 8)                                       \
    X(p, 0, 0x0475, 0475, _, 0xd052c0c9ab7ee33aull, 8)                                       \
    X(p, 0, 0x049F, 049f, _, 0x09692b09a8fa96beull, 8)                                       \
    X(p, 0, 0x04B2, 04b2, _, 0x02314843a7282148ull, 8)                                       \
    X(p, 0, 0x04B8, 04b8, _, 0x63a1dd2183213961ull, 8)                                       \
    X(p, 0, 0x04C6, 04c6, _, 0x306621ce139d1de5ull, 8)                                       \
    X(p, 0, 0x0503, 0503, _, 0xfc79e590dbe34d37ull, 8)                                       \
    X(p, 0, 0x0508, 0508, _, 0x98b70df42a611efdull, 8)                                       \
    X(p, 0, 0x050D, 050d, _, 0x047dbe11b59f3727ull, 6)                                       \
    X(p, 0, 0x0581, 0581, _, 0xbbcb669902928ceaull, 5) /* enemylib_free_object */            \
    X(p, 0, 0x058A, 058a, _, 0xa2ad52a0ef9cadddull, 8) /* enemylib_step_x */                 \
    X(p, 0, 0x05EC, 05ec, _, 0xdce0535f82db4bbcull, 8) /* enemylib_face_player */            \
    X(p, 0, 0x0607, 0607, _, 0x075e15f257681c49ull, 8) /* enemylib_chase_player */           \
    X(p, 0, 0x062A, 062a, _, 0xcb48991ea480e8bfull, 8) /* enemylib_aim_at_player */          \
    X(p, 0, 0x0652, 0652, _, 0x27704128c0b02e42ull, 8) /* enemylib_step_direction */         \
    X(p, 0, 0x065F, 065f, _, 0xe4cdedfc13ffbdb0ull, 8)                                       \
    X(p, 0, 0x06CA, 06ca, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band */         \
    X(p, 0, 0x0740, 0740, _, 0xcaa6361ea3f79236ull, 8) /* enemylib_change_type */            \
    X(p, 0, 0x074A, 074a, _, 0xbea8d615c6f4b938ull, 8) /* enemylib_set_mode */               \
    X(p, 0, 0x074D, 074d, _, 0x91d22593210ace02ull, 8)                                       \
    X(p, 0, 0x07A1, 07a1, _, 0xf9287ba7d41eabb1ull, 8) /* enemylib_drop_carried */           \
    X(p, 0, 0x07B2, 07b2, _, 0x00e8739dd9239c25ull, 8)                                       \
    X(p, 0, 0x07C5, 07c5, _, 0xc554261a149f5b7eull, 3)                                       \
    X(p, 0, 0x0814, 0814, _, 0xe7365bd382e5cae2ull, 8) /* enemylib_become_type18_20 */       \
    X(p, 0, 0x082D, 082d, _, 0x93f61c1609425252ull, 8) /* enemylib_become_type21 */          \
    X(p, 0, 0x083A, 083a, _, 0xa71e072cd71d8a96ull, 8) /* enemylib_become_type23 */          \
    X(p, 0, 0x0847, 0847, _, 0xde51653987d83d6bull, 8) /* enemylib_become_type17 */          \
    X(p, 0, 0x0854, 0854, _, 0x6e06ddc1bb605cd7ull, 8) /* enemylib_probe_ahead */            \
    X(p, 0, 0x08A0, 08a0, _, 0xe1caed55e93c8268ull, 8) /* enemylib_blink_by_strength */      \
    X(p, 0, 0x08D9, 08d9, _, 0x945f454976e2a6a9ull, 8) /* enemylib_blink_colour */           \
    X(p, 0, 0x08E7, 08e7, _, 0x816b13224766069cull, 8) /* enemylib_stop_object */            \
    X(p, 0, 0x093E, 093e, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above46 */    \
    X(p, 0, 0x094D, 094d, _, 0xc8405888ff8252edull, 8)                                       \
    X(p, 0, 0x096B, 096b, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above62 */    \
    X(p, 0, 0x0999, 0999, _, 0xa0c06a199c9c2a23ull, 8) /* enemylib_die_vanish */             \
    X(p, 0, 0x09B8, 09b8, _, 0xaf64864c86030d6aull, 1)                                       \
    X(p, 0, 0x09B9, 09b9, _, 0x693adc8202aae486ull, 8) /* enemylib_die_type18_20 */          \
    X(p, 0, 0x09D2, 09d2, _, 0x0636bb4e62e022f4ull, 8) /* enemylib_die_type21 */             \
    X(p, 0, 0x09E8, 09e8, _, 0xe426ad1a24feafabull, 3) /* enemylib_restore_far_return */     \
    X(p, 0, 0x0A41, 0a41, _, 0x832b07bbef2d41a7ull, 8) /* enemylib_reverse_step */           \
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
    X(p, 0, 0x0C1D, 0c1d, _, 0x8f71674f658d8464ull, 8)                                       \
    X(p, 0, 0x0C36, 0c36, _, 0x1741844ce3f35356ull, 8)                                       \
    X(p, 0, 0x0C40, 0c40, _, 0x6223f7b2628c6291ull, 8)                                       \
    X(p, 0, 0x0C4E, 0c4e, _, 0xd6538d8195624df8ull, 8)                                       \
    X(p, 0, 0x0C54, 0c54, _, 0x22e633f7561b7e26ull, 8)                                       \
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
    X(p, 0, 0x14FD, 14fd, _, 0xfc0dd4fe8c26c7e1ull, 8)                                       \
    X(p, 0, 0x152D, 152d, _, 0xebacfb847e3671aaull, 8) /* enemylib_behave_death_sweep */     \
    X(p, 0, 0x1593, 1593, _, 0x4908a8ef03f8cdacull, 8) /* enemylib_behave_offset_path */     \
    X(p, 0, 0x15B8, 15b8, _, 0xf51498c55610b8c5ull, 8)                                       \
    X(p, 0, 0x163D, 163d, _, 0x8ea28edeb490263full, 8) /* enemylib_behave_wall_walk */       \
    X(p, 0, 0x1687, 1687, _, 0x963dbe3fd32b34b2ull, 8) /* enemylib_hit_player */             \
    X(p, 0, 0x1700, 1700, _, 0x4c621fc48e2aca9bull, 8)                                       \
    X(p, 0, 0x1741, 1741, _, 0xa11cc8e53817223cull, 8) /* enemylib_hit_objects */            \
    X(p, 0, 0x17ED, 17ed, _, 0x57c88cdf8dc3fb21ull, 8) /* enemylib_offset_x_by_facing */     \
    X(p, 0, 0x17FF, 17ff, _, 0xb7f850cd920e61d1ull, 8) /* enemylib_child_set_vspeed */       \
    X(p, 0, 0x1812, 1812, _, 0xa1d0c7beea3f07bcull, 8) /* enemylib_aim_player_first_frame */ \
    X(p, 0, 0x181C, 181c, _, 0x34b96dbf3d5b9942ull, 8) /* enemylib_random_x_first_frame */   \

#define ENEMY4_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x35C7, 35c7, circle_watch, 0x387b52e92b0ab949ull, 8) /* turns by 4; mode 1/1 near the player */ \
    X(p, 0, 0x35EB, 35eb, six_way_shot, 0xdb3dbee7dd4db414ull, 8) /* six shots on pattern 24 */ \
    X(p, 0, 0x3628, 3628, move_straight, 0xaab8b6ab8f4af4d6ull, 8) /* one step along its direction */ \
    X(p, 0, 0x3631, 3631, wait_for_player, 0x040235210c77d300ull, 8) /* mode 1/1 near the player */ \
    X(p, 0, 0x3650, 3650, lob_pair, 0x9cc720e04eebad03ull, 8) /* two thrown up on pattern 5 */ \
    X(p, 0, 0x36AE, 36ae, fall_and_move, 0x321daad126202ddaull, 8) /* lands, falls, steps */ \
    X(p, 0, 0x36BD, 36bd, side_wave, 0x001e26086029316bull, 8) /* enters away from the player, waves */ \
    X(p, 0, 0x3734, 3734, die_burst, 0x2e7b7f626624e95eull, 8) /* end: nine pieces, types 18-20 */ \
    X(p, 0, 0x3750, 3750, burst_nine, 0x58e44f7b99002255ull, 8) /* near: the nine pieces */ \
    X(p, 0, 0x37D5, 37d5, fall_random_pattern, 0x3ad997e8abedbbd7ull, 8) /* pattern drawn on frame 1 */ \
    X(p, 0, 0x37F5, 37f5, shoot_on_pattern, 0x8836829e538cdfbeull, 8) /* a shot on pattern 2 */ \
    X(p, 0, 0x3800, 3800, _, 0x3907232c8f0535d2ull, 8) /* the shot with the caller's AH */ \
    X(p, 0, 0x382A, 382a, walk_until_flag6, 0xd11bd615c46754a2ull, 8) /* type 17 when blocked */ \
    X(p, 0, 0x383C, 383c, random_aim_then_mode1, 0x2a5a057859eee70bull, 8) /* placed, aimed; mode 1/1 at 20 */ \
    X(p, 0, 0x385D, 385d, homing, 0x7cdea1da7566f9a5ull, 8) /* turns by 6 every 8th frame */ \
    X(p, 0, 0x3875, 3875, hitbox_from_table, 0x5de6ddbdb502ad98ull, 8) /* box from the table by pattern */ \
    X(p, 0, 0x39D4, 39d4, bob_cycle, 0x1b85d9c85a92b1edull, 8) /* a 64-frame bob of y */ \
    X(p, 0, 0x39F1, 39f1, walk_then_stop, 0xd31c316b77d50abfull, 8) /* walks; stands at 80 */ \
    X(p, 0, 0x3A21, 3a21, dash, 0xf92501818b2e5291ull, 8) /* speeds up; back at a turn or 20 */ \
    X(p, 0, 0x3AA0, 3aa0, blink_then_mode3, 0x2dfd3194e9c3aa77ull, 8) /* blinks; mode 3/3 at 6 */ \
    X(p, 0, 0x3ABE, 3abe, reappear_random, 0x37b715457f0932dbull, 8) /* blinks; a random place at 15 */ \
    X(p, 0, 0x3AE8, 3ae8, _, 0x46648940768e6c53ull, 8) /* the random height, range DH */ \
    X(p, 0, 0x3B01, 3b01, blink_wobble, 0x7fabc409df7ee94full, 8) /* wobbles; mode 1/1 at 40 */ \
    X(p, 0, 0x3B42, 3b42, triple_attack, 0xf405f719deb8bbd6ull, 8) /* an attack by the player's place */ \
    X(p, 0, 0x3C7A, 3c7a, flash_and_move, 0xd3f55ab546d1f65bull, 8) /* flashes, steps */ \
    X(p, 0, 0x3C88, 3c88, bounce_in_view, 0xfb7ab42bc2502dc3ull, 8) /* reflects at the view's edges */ \
    X(p, 0, 0x3CF0, 3cf0, fall_until_landed, 0xd5e0b4c27b840b40ull, 8) /* falls; mode 1/1 on landing */ \
    X(p, 0, 0x3D18, 3d18, spread_pairs, 0xfb51dd245c6cfe18ull, 8) /* pairs every fourth frame */ \
    X(p, 0, 0x3D7C, 3d7c, curve_shot, 0xbaaffe780858a2cdull, 8) /* aimed, curls, freed after 30 */ \
    X(p, 0, 0x3DE8, 3de8, _, 0xaddf2087955da6deull, 8) /* the facing animation and step */ \
    X(p, 0, 0x3E09, 3e09, closing_text, 0xadcb627feed48975ull, 8, RT_JA_ONLY) /* five texts, type 23, services 9, 15 */ \
    X(p, 0, 0x3E09, 3e09, closing_text, 0xadcb627feed48975ull, 8, RT_EN_ONLY) /* the same with the English texts */

#define ENEMY4_ENTRIES(X, p) ENEMY4_LIBRARY_ENTRIES(X, p) ENEMY4_STAGE_ENTRIES(X, p)
