// The entry list of the fifth stage's enemy overlay "ENEMY5.COM", in address
// order (see runtime/core/entries.h for the columns). Its library rows carry the code hashes its description states.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY5_LIBRARY_ENTRIES expands to aliases enemy5_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY5_STAGE_ENTRIES;
// those not listed yet run in the interpreter.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY5_LIBRARY_ENTRIES(X, p) \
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
    X(p, 0, 0x0050, 0050, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0051, 0051, _, 0x3efc8c87a8bbd47bull, 8) /* enemylib_fall_step */               \
    X(p, 0, 0x0055, 0055, _, 0xf2bea81849642abbull, 8)                                        \
    X(p, 0, 0x0057, 0057, _, 0x0c1a85c215855028ull, 8)                                        \
    X(p, 0, 0x0070, 0070, _, 0xc5b85287640cc0a1ull, 8) /* enemylib_fall_stop */               \
    X(p, 0, 0x0081, 0081, _, 0x8cf1ff87d4e3fedeull, 8) /* enemylib_fall_rebound */            \
    X(p, 0, 0x009F, 009f, _, 0x21e99b994dc96cd8ull, 8)                                        \
    X(p, 0, 0x00AB, 00ab, _, 0x0a67439a58d97fdaull, 7) /* enemylib_schedule_tick */           \
    X(p, 0, 0x00B2, 00b2, _, 0x36e78634d0a3f25cull, 8) /* enemylib_schedule_walk_serial */    \
    X(p, 0, 0x00BF, 00bf, _, 0xa84030808a151d97ull, 8)                                        \
    X(p, 0, 0x00C2, 00c2, _, 0xb20d483897e2d6b5ull, 8)                                        \
    X(p, 0, 0x00F6, 00f6, _, 0xdb5fbd1814c3a2baull, 4)                                        \
    X(p, 0, 0x00FA, 00fa, _, 0xe66ad66ed4f55a5bull, 8)                                        \
    X(p, 0, 0x00FE, 00fe, _, 0x656c46e18f5f25c4ull, 8)                                        \
    X(p, 0, 0x0105, 0105, _, 0xdc8412318b23651eull, 8)                                        \
    X(p, 0, 0x0107, 0107, _, 0xc690055992e9907cull, 8)                                        \
    X(p, 0, 0x0116, 0116, _, 0x7ceebca3da158eadull, 8)                                        \
    X(p, 0, 0x012C, 012c, _, 0x3817f09df1bb6eddull, 8)                                        \
    X(p, 0, 0x0136, 0136, _, 0xadc26c1ef382fa67ull, 8)                                        \
    X(p, 0, 0x0137, 0137, _, 0x1c470066e5b076cdull, 8)                                        \
    X(p, 0, 0x013C, 013c, _, 0xe1e0c959dd9da0a2ull, 8)                                        \
    X(p, 0, 0x013F, 013f, _, 0xff1471fbdf411067ull, 8)                                        \
    X(p, 0, 0x014A, 014a, _, 0x023ba289c8371f8dull, 8)                                        \
    X(p, 0, 0x014E, 014e, _, 0xdac9dd35cbce6e48ull, 8)                                        \
    X(p, 0, 0x0151, 0151, _, 0x3bff3c3e79ddb0b0ull, 8)                                        \
    X(p, 0, 0x0171, 0171, _, 0x810df61ba069d39full, 3)                                        \
    X(p, 0, 0x0174, 0174, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0175, 0175, _, 0xe6e6de548478659full, 8) /* enemylib_schedule_tick_serial */    \
    X(p, 0, 0x0196, 0196, _, 0x4c5469498b88ecd1ull, 8)                                        \
    X(p, 0, 0x01A2, 01a2, _, 0x244ad335b1965a46ull, 8)                                        \
    X(p, 0, 0x01B0, 01b0, _, 0x7e8f431b9e4b5b92ull, 3)                                        \
    X(p, 0, 0x01E2, 01e2, _, 0xdc8745318b25f19eull, 8)                                        \
    X(p, 0, 0x01F4, 01f4, _, 0x12ed02c8f094d4a9ull, 7)                                        \
    X(p, 0, 0x01FF, 01ff, _, 0xa51d351a3fff776aull, 8)                                        \
    X(p, 0, 0x0203, 0203, _, 0x5c022ad61ad6e282ull, 8)                                        \
    X(p, 0, 0x022A, 022a, _, 0x33bfaf1b38b80d80ull, 8)                                        \
    X(p, 0, 0x025F, 025f, _, 0x83215234a9faffd8ull, 8)                                        \
    X(p, 0, 0x026F, 026f, _, 0x023ba289c8371f8dull, 8)                                        \
    X(p, 0, 0x0273, 0273, _, 0xdac9dd35cbce6e48ull, 8)                                        \
    X(p, 0, 0x0276, 0276, _, 0x3bff3c3e79ddb0b0ull, 8)                                        \
    X(p, 0, 0x027E, 027e, _, 0x0790210764d0266dull, 8)                                        \
    X(p, 0, 0x0288, 0288, _, 0x83ef2757bfb08192ull, 8)                                        \
    X(p, 0, 0x029D, 029d, _, 0x4c89a3528fe13221ull, 8) /* enemylib_schedule_walk_marked */    \
    X(p, 0, 0x02B2, 02b2, _, 0x5a722d06505c0af0ull, 8)                                        \
    X(p, 0, 0x02D8, 02d8, _, 0x0910fdcc319bae59ull, 8)                                        \
    X(p, 0, 0x02F0, 02f0, _, 0xdc8421318b237e9bull, 8)                                        \
    X(p, 0, 0x02F2, 02f2, _, 0x36872659d22537e1ull, 8)                                        \
    X(p, 0, 0x02F4, 02f4, _, 0x1d74d6e22312fa3cull, 8)                                        \
    X(p, 0, 0x02F6, 02f6, _, 0xcc8fc87d7a458fb5ull, 8)                                        \
    X(p, 0, 0x02F8, 02f8, _, 0x04b3c9aa8fe91ec2ull, 8)                                        \
    X(p, 0, 0x02FC, 02fc, _, 0x622df1269683afb8ull, 8)                                        \
    X(p, 0, 0x02FF, 02ff, _, 0x7214f44350037cc7ull, 8)                                        \
    X(p, 0, 0x0301, 0301, _, 0x2e6753d8828aa560ull, 8)                                        \
    X(p, 0, 0x0312, 0312, _, 0x0ec21cf942b73c20ull, 8)                                        \
    X(p, 0, 0x0316, 0316, _, 0xe2a510d99838a51eull, 8)                                        \
    X(p, 0, 0x0325, 0325, _, 0x3817f09df1bb6eddull, 8)                                        \
    X(p, 0, 0x032B, 032b, _, 0x5722121a0f3d362bull, 8)                                        \
    X(p, 0, 0x032F, 032f, _, 0x79cf33ed1f666f3dull, 8)                                        \
    X(p, 0, 0x034C, 034c, _, 0x71118a3f80218ed3ull, 6)                                        \
    X(p, 0, 0x0353, 0353, _, 0xdbe7fa3ce58a8a86ull, 8) /* enemylib_spawn_filter */            \
    X(p, 0, 0x0373, 0373, _, 0x61329db7a22ee2b4ull, 8) /* enemylib_slot_index */              \
    X(p, 0, 0x0375, 0375, _, 0xaba3fd506472b7fbull, 8)                                        \
    X(p, 0, 0x037E, 037e, _, 0x85f05d1b1234e86cull, 3)                                        \
    X(p, 0, 0x0392, 0392, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object */            \
    X(p, 0, 0x03D0, 03d0, _, 0xc8d106b9aec39b1aull, 8) /* enemylib_spawn_object_reserve */    \
    X(p, 0, 0x03D4, 03d4, _, 0x18585f391a8c01bfull, 8)                                        \
    X(p, 0, 0x03DA, 03da, _, 0x4404cc95fb3c14c2ull, 8)                                        \
    X(p, 0, 0x03E6, 03e6, _, 0xc826dc5824392082ull, 8)                                        \
    X(p, 0, 0x03EE, 03ee, _, 0xbd8f72e4013030cdull, 8)                                        \
    X(p, 0, 0x03FF, 03ff, _, 0x0a719707b6d4a059ull, 2)                                        \
    X(p, 0, 0x0401, 0401, _, 0xd40c811a1c388ed7ull, 3)                                        \
    X(p, 0, 0x0404, 0404, _, 0xe708e0fcd6103061ull, 8) /* enemylib_init_object */             \
    X(p, 0, 0x0405, 0405, _, 0x5021b70706882605ull, 8)                                        \
    X(p, 0, 0x040F, 040f, _, 0x36e93a08999ecb70ull, 8)                                        \
    X(p, 0, 0x0413, 0413, _, 0x16e6b3e8613ccb4eull, 8)                                        \
    X(p, 0, 0x0429, 0429, _, 0xdf1fd3519fc131efull, 8)                                        \
    X(p, 0, 0x0475, 0475, _, 0xd052c0c9ab7ee33aull, 8)                                        \
    X(p, 0, 0x049F, 049f, _, 0x09692b09a8fa96beull, 8)                                        \
    X(p, 0, 0x04B2, 04b2, _, 0x02314843a7282148ull, 8)                                        \
    X(p, 0, 0x04B8, 04b8, _, 0x63a1dd2183213961ull, 8)                                        \
    X(p, 0, 0x04C6, 04c6, _, 0x306621ce139d1de5ull, 8)                                        \
    X(p, 0, 0x0581, 0581, _, 0xbbcb669902928ceaull, 5) /* enemylib_free_object */             \
    X(p, 0, 0x058A, 058a, _, 0xa2ad52a0ef9cadddull, 8) /* enemylib_step_x */                  \
    X(p, 0, 0x05EC, 05ec, _, 0xdce0535f82db4bbcull, 8) /* enemylib_face_player */             \
    X(p, 0, 0x0607, 0607, _, 0x075e15f257681c49ull, 8) /* enemylib_chase_player */            \
    X(p, 0, 0x0615, 0615, _, 0x4892f87f01bf9747ull, 8)                                        \
    X(p, 0, 0x062A, 062a, _, 0xcb48991ea480e8bfull, 8) /* enemylib_aim_at_player */           \
    X(p, 0, 0x0652, 0652, _, 0x27704128c0b02e42ull, 8) /* enemylib_step_direction */          \
    X(p, 0, 0x06CA, 06ca, _, 0x0a2a81061f886cfcull, 8) /* enemylib_player_in_band */          \
    X(p, 0, 0x0740, 0740, _, 0xcaa6361ea3f79236ull, 8) /* enemylib_change_type */             \
    X(p, 0, 0x074A, 074a, _, 0xbea8d615c6f4b938ull, 8) /* enemylib_set_mode */                \
    X(p, 0, 0x074D, 074d, _, 0x91d22593210ace02ull, 8)                                        \
    X(p, 0, 0x07A1, 07a1, _, 0xf9287ba7d41eabb1ull, 8) /* enemylib_drop_carried */            \
    X(p, 0, 0x07B2, 07b2, _, 0x00e8739dd9239c25ull, 8)                                        \
    X(p, 0, 0x0814, 0814, _, 0xe7365bd382e5cae2ull, 8) /* enemylib_become_type18_20 */        \
    X(p, 0, 0x082D, 082d, _, 0x93f61c1609425252ull, 8) /* enemylib_become_type21 */           \
    X(p, 0, 0x0847, 0847, _, 0xde51653987d83d6bull, 8) /* enemylib_become_type17 */           \
    X(p, 0, 0x0854, 0854, _, 0x6e06ddc1bb605cd7ull, 8) /* enemylib_probe_ahead */             \
    X(p, 0, 0x08A0, 08a0, _, 0xe1caed55e93c8268ull, 8) /* enemylib_blink_by_strength */       \
    X(p, 0, 0x08E7, 08e7, _, 0x816b13224766069cull, 8) /* enemylib_stop_object */             \
    X(p, 0, 0x08F8, 08f8, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_notify */            \
    X(p, 0, 0x0900, 0900, _, 0x6f1c3908bdb0c624ull, 8)                                        \
    X(p, 0, 0x091F, 091f, _, 0x861e046e2fd190e5ull, 8)                                        \
    X(p, 0, 0x0928, 0928, _, 0xe406f61098623a38ull, 8)                                        \
    X(p, 0, 0x093E, 093e, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above46 */     \
    X(p, 0, 0x094D, 094d, _, 0xc8405888ff8252edull, 8)                                        \
    X(p, 0, 0x096B, 096b, _, 0xa0be8435df98e894ull, 8) /* enemylib_sweep_reset_above62 */     \
    X(p, 0, 0x0999, 0999, _, 0xa0c06a199c9c2a23ull, 8) /* enemylib_die_vanish */              \
    X(p, 0, 0x09B8, 09b8, _, 0xaf64864c86030d6aull, 1)                                        \
    X(p, 0, 0x09B9, 09b9, _, 0x693adc8202aae486ull, 8) /* enemylib_die_type18_20 */           \
    X(p, 0, 0x09D2, 09d2, _, 0x0636bb4e62e022f4ull, 8) /* enemylib_die_type21 */              \
    X(p, 0, 0x09E8, 09e8, _, 0xe426ad1a24feafabull, 3) /* enemylib_restore_far_return */      \
    X(p, 0, 0x09EB, 09eb, _, 0xe32d86905b91ed71ull, 8) /* enemylib_die_type17_effect */       \
    X(p, 0, 0x0A01, 0a01, _, 0xe426ad1a24feafabull, 3)                                        \
    X(p, 0, 0x0A41, 0a41, _, 0x832b07bbef2d41a7ull, 8) /* enemylib_reverse_step */            \
    X(p, 0, 0x0A6C, 0a6c, _, 0xaf64864c86030d6aull, 1) /* enemylib_far_return */              \
    X(p, 0, 0x0A75, 0a75, _, 0xa6c218e18b24da20ull, 8) /* enemylib_die_type17 */              \
    X(p, 0, 0x0A86, 0a86, _, 0xc90e312c079543b2ull, 8) /* enemylib_defeat */                  \
    X(p, 0, 0x0ADC, 0adc, _, 0x642a39fd3f9f981aull, 8)                                        \
    X(p, 0, 0x0AE8, 0ae8, _, 0xb863931b47344240ull, 8)                                        \
    X(p, 0, 0x0AF6, 0af6, _, 0x57caeedf84fcd231ull, 8)                                        \
    X(p, 0, 0x0B10, 0b10, _, 0xa76ef0d9edd46bd4ull, 8)                                        \
    X(p, 0, 0x0B2A, 0b2a, _, 0xdae1f4bbe2a45eb3ull, 8)                                        \
    X(p, 0, 0x0B44, 0b44, _, 0xc0a65e2e5debfe57ull, 8)                                        \
    X(p, 0, 0x0B5D, 0b5d, _, 0xcababa27931ef10dull, 8)                                        \
    X(p, 0, 0x0B6F, 0b6f, _, 0x6d0788a52b4dbfd5ull, 6)                                        \
    X(p, 0, 0x0B72, 0b72, _, 0xe426a51a24fea213ull, 3)                                        \
    X(p, 0, 0x0B74, 0b74, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0B75, 0b75, _, 0xf60f8559840a938full, 8)                                        \
    X(p, 0, 0x0B84, 0b84, _, 0x912a1bda450c30b6ull, 8)                                        \
    X(p, 0, 0x0B87, 0b87, _, 0xab8a392a6f3bca4dull, 6)                                        \
    X(p, 0, 0x0B8D, 0b8d, _, 0x3631b42e6ea93e9eull, 8)                                        \
    X(p, 0, 0x0BA5, 0ba5, _, 0x5c08141f07abfb63ull, 8)                                        \
    X(p, 0, 0x0BBD, 0bbd, _, 0x5f08e9e08637f0acull, 8)                                        \
    X(p, 0, 0x0BD5, 0bd5, _, 0x3af93a1893616979ull, 8)                                        \
    X(p, 0, 0x0BED, 0bed, _, 0x8f3693576492f963ull, 8)                                        \
    X(p, 0, 0x0C04, 0c04, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0C05, 0c05, _, 0xf4b44ffd0065e396ull, 8)                                        \
    X(p, 0, 0x0C1D, 0c1d, _, 0x8f71674f658d8464ull, 8)                                        \
    X(p, 0, 0x0C36, 0c36, _, 0x1741844ce3f35356ull, 8)                                        \
    X(p, 0, 0x0C4E, 0c4e, _, 0xd6538d8195624df8ull, 8)                                        \
    X(p, 0, 0x0C67, 0c67, _, 0x147e6527fbabd15dull, 8)                                        \
    X(p, 0, 0x0C75, 0c75, _, 0xbff760e98e98e993ull, 8)                                        \
    X(p, 0, 0x0C80, 0c80, _, 0xaf647e4c8602ffd2ull, 1)                                        \
    X(p, 0, 0x0C89, 0c89, _, 0xce6a10b954270afbull, 7) /* enemylib_spawn_object_far */        \
    X(p, 0, 0x1090, 1090, _, 0xaf64864c86030d6aull, 1) /* enemylib_behave_none */             \
    X(p, 0, 0x1091, 1091, _, 0x7d3dff1c4a6b5fbeull, 8) /* enemylib_behave_fall_move */        \
    X(p, 0, 0x10AD, 10ad, _, 0xf335225a5c73e291ull, 8) /* enemylib_behave_fall_nudge */       \
    X(p, 0, 0x114B, 114b, _, 0x1d53bbb19b07e2cdull, 8) /* enemylib_behave_walk_react */       \
    X(p, 0, 0x11C3, 11c3, _, 0xec01573849d5e1a7ull, 8) /* enemylib_die_serial */              \
    X(p, 0, 0x11FA, 11fa, _, 0x3e482953142b06fbull, 8) /* enemylib_behave_fall_timed */       \
    X(p, 0, 0x1200, 1200, _, 0x95eb9c2619a8addcull, 8)                                        \
    X(p, 0, 0x1206, 1206, _, 0x608ecf3be0daa78full, 8)                                        \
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
    X(p, 0, 0x14EB, 14eb, _, 0x424da3cfec90ee98ull, 8)                                        \
    X(p, 0, 0x152D, 152d, _, 0xebacfb847e3671aaull, 8) /* enemylib_behave_death_sweep */      \
    X(p, 0, 0x1571, 1571, _, 0xfdcb18a8f1dd876dull, 8)                                        \
    X(p, 0, 0x1574, 1574, _, 0x3190e7a9f6a4e69dull, 8)                                        \
    X(p, 0, 0x1593, 1593, _, 0x4908a8ef03f8cdacull, 8) /* enemylib_behave_offset_path */      \
    X(p, 0, 0x15B8, 15b8, _, 0xf51498c55610b8c5ull, 8)                                        \
    X(p, 0, 0x163D, 163d, _, 0x8ea28edeb490263full, 8) /* enemylib_behave_wall_walk */        \
    X(p, 0, 0x1687, 1687, _, 0x963dbe3fd32b34b2ull, 8) /* enemylib_hit_player */              \
    X(p, 0, 0x1688, 1688, _, 0x2165143588a625ceull, 8)                                        \
    X(p, 0, 0x1700, 1700, _, 0x4c621fc48e2aca9bull, 8)                                        \
    X(p, 0, 0x1741, 1741, _, 0xa11cc8e53817223cull, 8) /* enemylib_hit_objects */             \
    X(p, 0, 0x1774, 1774, _, 0x9a906f6f6edff374ull, 8)                                        \
    X(p, 0, 0x17ED, 17ed, _, 0x57c88cdf8dc3fb21ull, 8) /* enemylib_offset_x_by_facing */      \
    X(p, 0, 0x17FF, 17ff, _, 0xb7f850cd920e61d1ull, 8) /* enemylib_child_set_vspeed */        \
    X(p, 0, 0x1808, 1808, _, 0xa1d0f3beea3f5280ull, 8) /* enemylib_face_player_first_frame */ \

#define ENEMY5_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x394B, 394b, shoot_on_pattern, 0xc2eca3159e4bea2eull, 8) /* a type-55h shot on pattern 2 */ \
    X(p, 0, 0x3980, 3980, walk_until_flag6, 0x5d31ddd8e1bb7d32ull, 8) /* walks; blocked: type 17 */ \
    X(p, 0, 0x3992, 3992, burst_shooter, 0xd0432dd65c7ca72full, 8) /* five type-57h shots a 55-frame cycle */ \
    X(p, 0, 0x39EA, 39ea, wait_then_aim, 0xe4b1fee1b4f8a08full, 8) /* mode 2/2 and aimed within 40 */ \
    X(p, 0, 0x3A0D, 3a0d, circle_then_aim, 0x1dd5d4fff2b1304eull, 8) /* circles; aims from frame 60 */ \
    X(p, 0, 0x3A5D, 3a5d, homing_by_distance, 0x9925f79ad035bb50ull, 8) /* chases, turn by distance / 4 */ \
    X(p, 0, 0x3A89, 3a89, patrol_attribute, 0x40fc639bebd99477ull, 8) /* patrols on attribute 20h; hit: type 4Eh */ \
    X(p, 0, 0x3AD8, 3ad8, walk_face_probe, 0x7682986c967f0d78ull, 8) /* walks; a hit: mode 1/1 */ \
    X(p, 0, 0x3AFE, 3afe, hit_pause, 0x45b9b0fa5f1d48a2ull, 8) /* mode 0/0 after 60 quiet frames */ \
    X(p, 0, 0x3B26, 3b26, hang_until_below, 0x320f5591a9cccceeull, 8) /* mode 1/1 with the player below */ \
    X(p, 0, 0x3B5E, 3b5e, drop_until_landed, 0x929db135861e015bull, 8) /* falls; landed: mode 2/2 */ \
    X(p, 0, 0x3B7E, 3b7e, hopper, 0x0d56ec4c362bf1b0ull, 8) /* jumps every 32 frames */ \
    X(p, 0, 0x3BBA, 3bba, follow_player, 0x3347a66af56415afull, 8) /* sits 2 behind the player */ \
    X(p, 0, 0x3BF6, 3bf6, arm_mode3, 0x228cb94f488983a8ull, 8) /* flags, mode 3/3, tick at 0A6Ch; RETF */ \
    X(p, 0, 0x3C05, 3c05, arm_mode3_tail, 0x8b31cc7f5eba7fe4ull, 8) /* the same without +9, +8, +4 */ \
    X(p, 0, 0x3C1E, 3c1e, move_until_contact, 0xed2270dfb97337fcull, 8) /* moves; contact from 5: type 17 */ \
    X(p, 0, 0x3C3C, 3c3c, jump_every_64, 0xe8e99e857c344a22ull, 8) /* the turret: a jump every 64 */ \
    X(p, 0, 0x3C60, 3c60, jump_fire_pair, 0x864f0d1fa369974dull, 8) /* the jump: shots on 10, lands */ \
    X(p, 0, 0x3CAF, 3caf, crawl_probe_left, 0xafa35de57930587full, 8) /* crawls, the probe beyond its left */ \
    X(p, 0, 0x3CF0, 3cf0, fire_pair_32_96, 0x5896001d01b6fe3dull, 8) /* shots 32 and 96 from 5, mode 0 */ \
    X(p, 0, 0x3D00, 3d00, fire_pair_tail, 0xfa133edfe54ab5cfull, 8) /* the spawns with AX and CX found */ \
    X(p, 0, 0x3D0F, 3d0f, back_to_mode0, 0xf5399f20538e8074ull, 8) /* mode 0/0 */ \
    X(p, 0, 0x3D19, 3d19, crawl_probe_right, 0x81459135148b1cd1ull, 8) /* crawls, the probe beyond its right */ \
    X(p, 0, 0x3D5A, 3d5a, fire_pair_160_224, 0x0c34d88f4a92b8c2ull, 8) /* shots 160 and 224 from 5 */ \
    X(p, 0, 0x3D83, 3d83, crawl_probe_above, 0x1b339e11ab4ade7eull, 8) /* crawls, the probe above its top */ \
    X(p, 0, 0x3DC3, 3dc3, fire_pair_96_160, 0x90d8773a4c836815ull, 8) /* shots 96 and 160 from 5 */ \
    X(p, 0, 0x3DEC, 3dec, probe_raised, 0x50e0a8ef61bf6d85ull, 8) /* near: service 6 at (CX, DX - 12) */ \
    X(p, 0, 0x3DF6, 3df6, jumper, 0xa6ca33fb62ce8158ull, 8) /* leaps at the player or dashes */ \
    X(p, 0, 0x3E45, 3e45, volley_spawner, 0xa7562f7dc5aff3fbull, 8) /* a child on 25, volleys on 10, 20, 30 */ \
    X(p, 0, 0x3EEE, 3eee, leap_after_12, 0x0664bbf2c39a6208ull, 8) /* leaps from frame 12 */ \
    X(p, 0, 0x3F00, 3f00, leap, 0x01e6651ea73e87f2ull, 8) /* the leap: mode 0/0, -14, speed 9 */ \
    X(p, 0, 0x3F12, 3f12, mode1_after_14, 0xf75b8703702c75deull, 8) /* mode 1/1 from frame 14 */ \
    X(p, 0, 0x3F25, 3f25, track_player_x, 0x8a888bf9d82c876eull, 8) /* under the player, view y + 175 */ \
    X(p, 0, 0x3F43, 3f43, drop_spawner, 0xe00b3a4ec323d32cull, 8) /* pinned; type-49h drops from the top */ \
    X(p, 0, 0x3FAD, 3fad, fall_walk, 0x60be4a7109542b3full, 8) /* falls and steps; +8 from frame 3 */ \
    X(p, 0, 0x3FC6, 3fc6, fall_settle, 0xbc49a20713806938ull, 8) /* falls; strength 0 from frame 22 */ \
    X(p, 0, 0x3FDC, 3fdc, bounce_walk, 0x508e1d715798001eull, 8) /* bounces, reverses when blocked */ \
    X(p, 0, 0x4000, 4000, bounce, 0x42d95e883bec5d3dull, 8) /* near: the rebound at -(v - 1) / 2 */ \
    X(p, 0, 0x4025, 4025, bounce_thud, 0x19ca6e342b1acbbfull, 8) /* near: services 33 and 12 */ \
    X(p, 0, 0x4045, 4045, burst_four, 0x598f7cf72c6d234aull, 8) /* four type-48h throws; types 18-20 */ \
    X(p, 0, 0x4058, 4058, burst_four_at, 0xc7b749e34e8b768dull, 8) /* the throws from the caller's AX, CX, DX */ \
    X(p, 0, 0x409B, 409b, idle, 0x7ed4061b9e8673b7ull, 3) /* nothing */ \
    X(p, 0, 0x40CC, 40cc, wake_player_right, 0x374d91898d6b6548ull, 8) /* mode 1/1 with the player 12 right */ \
    X(p, 0, 0x40F4, 40f4, wake_player_past, 0x6550f37e43d28c08ull, 8) /* mode 1/1 with the player at x 232 */ \
    X(p, 0, 0x4116, 4116, step_first16, 0x977769a1a80d8c7dull, 8) /* steps on frames 1-16 */ \
    X(p, 0, 0x4125, 4125, runner_wait, 0xb45f9ff5cc23a15aull, 8) /* mode 3 at most at column 0 */ \
    X(p, 0, 0x4151, 4151, runner_pick, 0x9aa2f14d263bce30ull, 8) /* 4 right; a random mode and row */ \
    X(p, 0, 0x418A, 418a, runner_advance, 0x3af8cf86cd3027f0ull, 8) /* 3 and 4 right; mode 3 */ \
    X(p, 0, 0x41D2, 41d2, runner_dash, 0x736e03fb42a03691ull, 8) /* 5 right; mode 1 from column 1 */ \
    X(p, 0, 0x4204, 4204, empty_return, 0xaf647e4c8602ffd2ull, 1) /* a lone RET */ \
    X(p, 0, 0x4284, 4284, rider, 0x64ffcb5066869218ull, 8) /* rides the first type 2Fh; shots */ \
    X(p, 0, 0x42EA, 42ea, wobble_shot, 0x92d74cb5dea6bb3cull, 8) /* three openings, then C0h */ \
    X(p, 0, 0x4333, 4333, runner_limit, 0xff4a5c499f68e1c3ull, 8) /* near: the limit byte */ \
    X(p, 0, 0x4357, 4357, closing, 0x5fe853646666a779ull, 8) /* the stage's close; service 9 */

#define ENEMY5_ENTRIES(X, p) ENEMY5_LIBRARY_ENTRIES(X, p) ENEMY5_STAGE_ENTRIES(X, p)
