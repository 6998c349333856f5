// The enemy library's rows, the one list of its entries: every overlay's
// entry list names only which of them it has (and a hash of its own where it
// has one); the offsets, names, role names, lengths and stated hashes are
// the library's.
#pragma once
#include "runtime/core/entries.h"

// Every entry of the library in any overlay, in address order: the offset,
// the function's name without the prefix, its role name (_ for none), the
// code hash that the overlays' descriptions state for it (the same in every
// overlay that states one) or RT_CODE_HASH_FROM_FILE where none states it or
// their hashes differ, and the code length (the same in every overlay).
// Some descriptions of the overlays name routines otherwise:
// enemylib_schedule_tick_serial (0175h) is also enemylib_schedule_tick_edge
// and enemylib_schedule_update; enemylib_parent_record (0381h) is also
// enemylib_slot_record; the tail at 0579h stores AL into the field BX of the
// record DI that a spawn returned; enemylib_blink_colour (08D9h) is also
// enemylib_flash_even_frames and enemylib_tint_even_frames;
// enemylib_die_type17_effect (09EBh) is also called a variant of
// enemylib_die_type17.
#define ENEMYLIB_ENTRIES(X)                                                                                    \
    X(0x0016, 0016, call_host, 0x4a37630b8ff83a17ull, 8) /* calls host service AX */                           \
    X(0x0017, 0017, _, 0xb7b5cf65f771e4b7ull, 8) X(0x001B, 001b, _, 0x9c60c1a57f481f69ull, 8)                  \
    X(0x001F, 001f, _, 0xf746471c9fbb880bull, 8) X(0x0023, 0023, _, 0xa6b13043d853b723ull, 8)                  \
    X(0x0027, 0027, _, 0xba21757bada6cbf1ull, 7) X(0x0028, 0028, _, 0x5cfa3fb219640553ull, 6)                  \
    X(0x002D, 002d, near_return, 0xaf647e4c8602ffd2ull, 1) /* where the host's far return lands */             \
    X(0x0032, 0032, save_host_regs, 0xe0cd184feb6bd954ull, 8) /* DI ES BX DS CX DX into the image */           \
    X(0x0037, 0037, _, 0x84540565b20726b8ull, 8) X(0x003C, 003c, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0046, 0046, set_camera, 0x2e83e184935ee89dull, 8) /* CX DX only */                                     \
    X(0x0050, 0050, _, 0xaf647e4c8602ffd2ull, 1)                                                               \
    X(0x0051, 0051, fall_step, 0x3efc8c87a8bbd47bull, 8) /* gravity: +21 grows to 12, added to +36 */          \
    X(0x0055, 0055, _, 0xf2bea81849642abbull, 8) X(0x0057, 0057, _, 0x0c1a85c215855028ull, 8)                  \
    X(0x005F, 005f, _, RT_CODE_HASH_FROM_FILE, 8) X(0x0062, 0062, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x006F, 006f, _, 0xaf647e4c8602ffd2ull, 1)                                                               \
    X(0x0070, 0070, fall_stop, 0xc5b85287640cc0a1ull, 8) /* landing: +21 = 0 */                                \
    X(0x007A, 007a, _, RT_CODE_HASH_FROM_FILE, 7) X(0x0080, 0080, _, 0xaf647e4c8602ffd2ull, 1)                 \
    X(0x0081, 0081, fall_rebound, 0x8cf1ff87d4e3fedeull, 8) /* landing with a rebound */                       \
    X(0x009F, 009f, _, 0x21e99b994dc96cd8ull, 8) X(0x00A6, 00a6, _, 0x907b8198ea09bd79ull, 5)                  \
    X(0x00AA, 00aa, _, 0xaf647e4c8602ffd2ull, 1)                                                               \
    X(0x00AB, 00ab, schedule_tick, 0x0a67439a58d97fdaull, 7) /* far: the marked walk */                        \
    X(0x00AE, 00ae, _, 0xabd74cfa1baeea31ull, 4)                                                               \
    X(0x00B2, 00b2, schedule_walk_serial, RT_CODE_HASH_FROM_FILE, 8) /* the full serial walk */                \
    X(0x00B8, 00b8, _, RT_CODE_HASH_FROM_FILE, 8) X(0x00BF, 00bf, _, 0xa84030808a151d97ull, 8)                 \
    X(0x00C2, 00c2, _, 0xb20d483897e2d6b5ull, 8) X(0x00C7, 00c7, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x00CE, 00ce, _, RT_CODE_HASH_FROM_FILE, 8) X(0x00EB, 00eb, _, RT_CODE_HASH_FROM_FILE, 2)                \
    X(0x00F6, 00f6, _, 0xdb5fbd1814c3a2baull, 4) X(0x00F8, 00f8, _, 0x0a713907b6d4009full, 2)                  \
    X(0x00FA, 00fa, _, 0xe66ad66ed4f55a5bull, 8) X(0x00FE, 00fe, _, 0x656c46e18f5f25c4ull, 8)                  \
    X(0x0102, 0102, _, 0x2eabe6a613c068b1ull, 8) X(0x0105, 0105, _, 0xdc8412318b23651eull, 8)                  \
    X(0x0107, 0107, _, 0xc690055992e9907cull, 8) X(0x010D, 010d, _, 0x04b3c9aa8fe91ec2ull, 8)                  \
    X(0x0116, 0116, _, 0x7ceebca3da158eadull, 8) X(0x011F, 011f, _, 0xa23a6732e13f6660ull, 8)                  \
    X(0x012A, 012a, _, RT_CODE_HASH_FROM_FILE, 8) X(0x012C, 012c, _, 0x3817f09df1bb6eddull, 8)                 \
    X(0x012E, 012e, _, 0xddb37847b08787dcull, 8) X(0x0132, 0132, _, 0x59c65a1a117bc7a4ull, 8)                  \
    X(0x0136, 0136, _, 0xadc26c1ef382fa67ull, 8) X(0x0137, 0137, _, 0x1c470066e5b076cdull, 8)                  \
    X(0x013C, 013c, _, 0xe1e0c959dd9da0a2ull, 8) X(0x013F, 013f, _, 0xff1471fbdf411067ull, 8)                  \
    X(0x0141, 0141, _, RT_CODE_HASH_FROM_FILE, 8) X(0x014A, 014a, _, 0x023ba289c8371f8dull, 8)                 \
    X(0x014E, 014e, _, 0xdac9dd35cbce6e48ull, 8) X(0x0151, 0151, _, 0x3bff3c3e79ddb0b0ull, 8)                  \
    X(0x0156, 0156, _, RT_CODE_HASH_FROM_FILE, 8) X(0x015F, 015f, _, 0xfbccebe18070d50full, 8)                 \
    X(0x0166, 0166, _, RT_CODE_HASH_FROM_FILE, 8) X(0x0171, 0171, _, 0x810df61ba069d39full, 3)                 \
    X(0x0174, 0174, _, 0xaf647e4c8602ffd2ull, 1)                                                               \
    X(0x0175, 0175, schedule_tick_serial, 0xe6e6de548478659full, 8) /* far: full walk on request, edge pass, marked walk */ \
    X(0x0180, 0180, _, 0x0719ed57dc766979ull, 8) X(0x0182, 0182, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x018A, 018a, _, 0x90662f67ed2f9529ull, 8) X(0x0196, 0196, _, 0x4c5469498b88ecd1ull, 8)                  \
    X(0x019F, 019f, _, 0x0f0583c1a57df78eull, 8) X(0x01A2, 01a2, _, 0x244ad335b1965a46ull, 8)                  \
    X(0x01AE, 01ae, _, 0x06d92d10bf954ad6ull, 5) X(0x01B0, 01b0, _, 0x7e8f431b9e4b5b92ull, 3)                  \
    X(0x01BB, 01bb, _, RT_CODE_HASH_FROM_FILE, 8) X(0x01C2, 01c2, _, 0xe7a324a3ec96d0abull, 7)                 \
    X(0x01D2, 01d2, _, 0x82083df7378ae961ull, 5) X(0x01DF, 01df, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x01E2, 01e2, _, 0xdc8745318b25f19eull, 8) X(0x01E6, 01e6, _, 0xd6b710abf18562f0ull, 7)                  \
    X(0x01F4, 01f4, _, 0x12ed02c8f094d4a9ull, 7) X(0x01F6, 01f6, _, RT_CODE_HASH_FROM_FILE, 5)                 \
    X(0x01FF, 01ff, _, 0xa51d351a3fff776aull, 8) X(0x0203, 0203, _, 0x5c022ad61ad6e282ull, 8)                  \
    X(0x0207, 0207, _, RT_CODE_HASH_FROM_FILE, 8) X(0x020E, 020e, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x021F, 021f, _, RT_CODE_HASH_FROM_FILE, 8) X(0x0221, 0221, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x0223, 0223, _, RT_CODE_HASH_FROM_FILE, 8) X(0x022A, 022a, _, 0x33bfaf1b38b80d80ull, 8)                 \
    X(0x0233, 0233, _, RT_CODE_HASH_FROM_FILE, 8) X(0x025F, 025f, _, 0x83215234a9faffd8ull, 8)                 \
    X(0x0266, 0266, _, RT_CODE_HASH_FROM_FILE, 8) X(0x026F, 026f, _, 0x023ba289c8371f8dull, 8)                 \
    X(0x0273, 0273, _, 0xdac9dd35cbce6e48ull, 8) X(0x0276, 0276, _, 0x3bff3c3e79ddb0b0ull, 8)                  \
    X(0x027E, 027e, _, 0x0790210764d0266dull, 8) X(0x0286, 0286, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0288, 0288, _, 0x83ef2757bfb08192ull, 8) X(0x028E, 028e, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x029D, 029d, schedule_walk_marked, RT_CODE_HASH_FROM_FILE, 8) /* the marked walk */                     \
    X(0x02A6, 02a6, _, RT_CODE_HASH_FROM_FILE, 8) X(0x02AF, 02af, _, 0x0f5ddbc1a5c902ecull, 8)                 \
    X(0x02B2, 02b2, _, 0x5a722d06505c0af0ull, 8) X(0x02CE, 02ce, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x02D8, 02d8, _, 0x0910fdcc319bae59ull, 8) X(0x02DF, 02df, _, 0x2072a90be5bc9a9cull, 6)                  \
    X(0x02F0, 02f0, _, 0xdc8421318b237e9bull, 8) X(0x02F2, 02f2, _, 0x36872659d22537e1ull, 8)                  \
    X(0x02F4, 02f4, _, 0x1d74d6e22312fa3cull, 8) X(0x02F6, 02f6, _, 0xcc8fc87d7a458fb5ull, 8)                  \
    X(0x02F8, 02f8, _, 0x04b3c9aa8fe91ec2ull, 8) X(0x02FC, 02fc, _, 0x622df1269683afb8ull, 8)                  \
    X(0x02FF, 02ff, _, 0x7214f44350037cc7ull, 8) X(0x0301, 0301, _, 0x2e6753d8828aa560ull, 8)                  \
    X(0x0303, 0303, _, 0xb5ac5b83442d96c9ull, 8) X(0x0308, 0308, _, 0xa89aeb3d7745ed37ull, 8)                  \
    X(0x030B, 030b, _, RT_CODE_HASH_FROM_FILE, 8) X(0x030E, 030e, _, 0xdd744e7781a16b8eull, 8)                 \
    X(0x0312, 0312, _, 0x0ec21cf942b73c20ull, 8) X(0x0316, 0316, _, 0xe2a510d99838a51eull, 8)                  \
    X(0x031F, 031f, _, RT_CODE_HASH_FROM_FILE, 8) X(0x0323, 0323, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x0325, 0325, _, 0x3817f09df1bb6eddull, 8) X(0x032B, 032b, _, 0x5722121a0f3d362bull, 8)                  \
    X(0x032F, 032f, _, 0x79cf33ed1f666f3dull, 8) X(0x0330, 0330, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x033E, 033e, _, RT_CODE_HASH_FROM_FILE, 8) X(0x034C, 034c, _, 0x71118a3f80218ed3ull, 6)                 \
    X(0x0353, 0353, spawn_filter, 0xdbe7fa3ce58a8a86ull, 8) /* CF set: refuse the record at x CX */            \
    X(0x0356, 0356, _, 0x06d14a426e009b7full, 8) X(0x035C, 035c, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0368, 0368, _, RT_CODE_HASH_FROM_FILE, 5) X(0x036E, 036e, _, RT_CODE_HASH_FROM_FILE, 1)                \
    X(0x0373, 0373, slot_index, 0x61329db7a22ee2b4ull, 8) /* AL = AH = slot of DS:SI */                        \
    X(0x0375, 0375, _, 0xaba3fd506472b7fbull, 8) X(0x037E, 037e, _, 0x85f05d1b1234e86cull, 3)                  \
    X(0x0380, 0380, _, RT_CODE_HASH_FROM_FILE, 1)                                                              \
    X(0x0381, 0381, parent_record, RT_CODE_HASH_FROM_FILE, 8) /* DI = record of slot +22 */                    \
    X(0x0382, 0382, _, RT_CODE_HASH_FROM_FILE, 8)                                                              \
    X(0x0392, 0392, spawn_object, 0xc8d106b9aec39b1aull, 8) /* DI = a new record of type AL, or FFFFh */       \
    X(0x03A7, 03a7, _, RT_CODE_HASH_FROM_FILE, 8) X(0x03B6, 03b6, _, 0xd9e29f97ca665323ull, 8)                 \
    X(0x03CF, 03cf, _, 0xaf647e4c8602ffd2ull, 1)                                                               \
    X(0x03D0, 03d0, spawn_object_reserve, 0xc8d106b9aec39b1aull, 8) /* the same, leaving seven free records */ \
    X(0x03D4, 03d4, _, 0x18585f391a8c01bfull, 8) X(0x03DA, 03da, _, 0x4404cc95fb3c14c2ull, 8)                  \
    X(0x03E6, 03e6, _, 0xc826dc5824392082ull, 8) X(0x03E8, 03e8, _, 0x2843af0077cec79eull, 8)                  \
    X(0x03EC, 03ec, _, RT_CODE_HASH_FROM_FILE, 8) X(0x03EE, 03ee, _, 0xbd8f72e4013030cdull, 8)                 \
    X(0x03EF, 03ef, _, 0xc05cfd12e70f5329ull, 8) X(0x03F2, 03f2, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x03F8, 03f8, _, RT_CODE_HASH_FROM_FILE, 8) X(0x03FA, 03fa, _, 0xad9390a9eb0105b7ull, 7)                 \
    X(0x03FF, 03ff, _, 0x0a719707b6d4a059ull, 2) X(0x0401, 0401, _, 0xd40c811a1c388ed7ull, 3)                  \
    X(0x0402, 0402, _, 0x0a717707b6d469f9ull, 2)                                                               \
    X(0x0404, 0404, init_object, 0xe708e0fcd6103061ull, 8) /* fills DS:SI from type AL's descriptor */         \
    X(0x0405, 0405, _, 0x5021b70706882605ull, 8) X(0x040A, 040a, _, 0x8e814037c48efa53ull, 8)                  \
    X(0x040C, 040c, _, RT_CODE_HASH_FROM_FILE, 8) X(0x040F, 040f, _, 0x36e93a08999ecb70ull, 8)                 \
    X(0x0413, 0413, _, 0x16e6b3e8613ccb4eull, 8) X(0x0416, 0416, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0417, 0417, _, 0x0ee3052d5ad1b99dull, 8) X(0x041F, 041f, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8) X(0x042E, 042e, _, 0x3190e9b76db96ab6ull, 8)                 \
    X(0x0432, 0432, _, 0x9a6e4fe4faf00338ull, 8) X(0x0436, 0436, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0440, 0440, _, RT_CODE_HASH_FROM_FILE, 8) X(0x044E, 044e, _, 0xac9195c09039e8c1ull, 8)                 \
    X(0x0452, 0452, _, RT_CODE_HASH_FROM_FILE, 8) X(0x0475, 0475, _, 0xd052c0c9ab7ee33aull, 8)                 \
    X(0x047F, 047f, _, RT_CODE_HASH_FROM_FILE, 8) X(0x048A, 048a, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x049F, 049f, _, 0x09692b09a8fa96beull, 8) X(0x04A6, 04a6, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x04B2, 04b2, _, 0x02314843a7282148ull, 8) X(0x04B8, 04b8, _, 0x63a1dd2183213961ull, 8)                  \
    X(0x04C6, 04c6, _, 0x306621ce139d1de5ull, 8) X(0x0503, 0503, _, 0xfc79e590dbe34d37ull, 8)                  \
    X(0x0508, 0508, _, 0x98b70df42a611efdull, 8) X(0x050D, 050d, _, 0x047dbe11b59f3727ull, 6)                  \
    X(0x0512, 0512, _, RT_CODE_HASH_FROM_FILE, 1)                                                              \
    X(0x0579, 0579, _, RT_CODE_HASH_FROM_FILE, 8) /* byte [DI+BX] = AL unless DI is FFFFh */                   \
    X(0x0580, 0580, _, RT_CODE_HASH_FROM_FILE, 1)                                                              \
    X(0x0581, 0581, free_object, 0xbbcb669902928ceaull, 5) /* byte +2 = 0 */                                   \
    X(0x058A, 058a, step_x, 0xa2ad52a0ef9cadddull, 8) /* horizontal step by +19 */                             \
    X(0x05B8, 05b8, _, 0x69b3b7a21d6e402cull, 8)                                                               \
    X(0x05EC, 05ec, face_player, 0xdce0535f82db4bbcull, 8) /* direction 64 or 192 towards the player */        \
    X(0x05FF, 05ff, _, 0x0a70e207b6d36ccaull, 2) X(0x0601, 0601, _, RT_CODE_HASH_FROM_FILE, 5)                 \
    X(0x0607, 0607, chase_player, 0x075e15f257681c49ull, 8) /* turn by DL towards the player, step */          \
    X(0x0615, 0615, _, 0x4892f87f01bf9747ull, 8) X(0x0618, 0618, _, 0xe725047faf817368ull, 8)                  \
    X(0x062A, 062a, aim_at_player, 0xcb48991ea480e8bfull, 8) /* direction from service 28 */                   \
    X(0x063A, 063a, aim_at_point, 0x4ebac8b1cf972f25ull, 8) /* direction to CX, DX from service 32 */          \
    X(0x0640, 0640, _, 0xcb48cd1ea481411bull, 8)                                                               \
    X(0x0652, 0652, step_direction, 0x27704128c0b02e42ull, 8) /* step along direction +10 */                   \
    X(0x065F, 065f, _, 0xe4cdedfc13ffbdb0ull, 8) X(0x06C1, 06c1, _, 0xe2ba6c03973d9bb7ull, 8)                  \
    X(0x06CA, 06ca, player_in_band, 0x0a2a81061f886cfcull, 8) /* AX = x distance, FFFFh off the band */        \
    X(0x06FC, 06fc, player_in_band_ahead, 0x0a2a81061f886cfcull, 8) /* the same on the facing side only */     \
    X(0x0709, 0709, _, 0x6d33f1dad756d8d3ull, 8) X(0x0732, 0732, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0734, 0734, _, 0x51147146a00f15cfull, 8)                                                               \
    X(0x0740, 0740, change_type, 0xcaa6361ea3f79236ull, 8) /* rebuilt as type AL at its own place */           \
    X(0x074A, 074a, set_mode, 0xbea8d615c6f4b938ull, 8) /* mode AH, animation set AL */                        \
    X(0x074D, 074d, _, 0x91d22593210ace02ull, 8)                                                               \
    X(0x07A1, 07a1, drop_carried, 0xf9287ba7d41eabb1ull, 8) /* spawns the carried item, service 1 */           \
    X(0x07B2, 07b2, _, 0x00e8739dd9239c25ull, 8) X(0x07C5, 07c5, _, 0xc554261a149f5b7eull, 3)                  \
    X(0x0806, 0806, _, RT_CODE_HASH_FROM_FILE, 8)                                                              \
    X(0x0814, 0814, become_type18_20, 0xe7365bd382e5cae2ull, 8) /* type 18 + service 23's pick of 3 */         \
    X(0x0817, 0817, _, 0x390253b83f9bbe00ull, 8) X(0x0820, 0820, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x082D, 082d, become_type21, 0x93f61c1609425252ull, 8)                                                   \
    X(0x083A, 083a, become_type23, 0xa71e072cd71d8a96ull, 8)                                                   \
    X(0x083D, 083d, _, RT_CODE_HASH_FROM_FILE, 8)                                                              \
    X(0x0847, 0847, become_type17, 0xde51653987d83d6bull, 8)                                                   \
    X(0x0854, 0854, probe_ahead, 0x6e06ddc1bb605cd7ull, 8) /* turn at walls and edges */                       \
    X(0x08A0, 08a0, blink_by_strength, 0xe1caed55e93c8268ull, 8) /* +29 by strength and frame */               \
    X(0x08D9, 08d9, blink_colour, 0x945f454976e2a6a9ull, 8) /* +29 = DL on even frames */                      \
    X(0x08E7, 08e7, stop_object, 0x816b13224766069cull, 8) /* +8, +9, +23 = 0, +3 = FFh */                     \
    X(0x08F8, 08f8, sweep_notify, 0xa0be8435df98e894ull, 8) /* class objects to group 19, service 47 */        \
    X(0x0900, 0900, _, 0x6f1c3908bdb0c624ull, 8) X(0x0903, 0903, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x0909, 0909, _, 0x362a545aa32b63fbull, 8) X(0x091F, 091f, _, 0x861e046e2fd190e5ull, 8)                  \
    X(0x0928, 0928, _, 0xe406f61098623a38ull, 8) X(0x0934, 0934, _, 0x9c33da8129aa8844ull, 8)                  \
    X(0x093E, 093e, sweep_reset_above46, 0xa0be8435df98e894ull, 8) /* strength and state of types 47 on */     \
    X(0x094D, 094d, _, 0xc8405888ff8252edull, 8)                                                               \
    X(0x096B, 096b, sweep_reset_above62, 0xa0be8435df98e894ull, 8) /* the same for types 63 on */              \
    X(0x0999, 0999, die_vanish, 0xa0c06a199c9c2a23ull, 8) /* far: drop, mode 0 set 2, stop, effect */          \
    X(0x09B8, 09b8, _, 0xaf64864c86030d6aull, 1)                                                               \
    X(0x09B9, 09b9, die_type18_20, 0x693adc8202aae486ull, 8) /* far: drop, types 18-20, effect */              \
    X(0x09D2, 09d2, die_type21, 0x0636bb4e62e022f4ull, 8) /* far: drop, type 21, effect */                     \
    X(0x09E8, 09e8, restore_far_return, 0xe426ad1a24feafabull, 3) /* POP DX; POP BX; RETF */                   \
    X(0x09EB, 09eb, die_type17_effect, 0xe32d86905b91ed71ull, 8) /* far: drop, type 17, effect */              \
    X(0x0A01, 0a01, _, 0xe426ad1a24feafabull, 3)                                                               \
    X(0x0A04, 0a04, die_type18_20_keep_motion, RT_CODE_HASH_FROM_FILE, 8) /* far: types 18-20 moving on */     \
    X(0x0A20, 0a20, _, RT_CODE_HASH_FROM_FILE, 8)                                                              \
    X(0x0A41, 0a41, reverse_step, 0x832b07bbef2d41a7ull, 8) /* far: turn back and step */                      \
    X(0x0A44, 0a44, _, 0xed791ef70748fbd8ull, 8)                                                               \
    X(0x0A6C, 0a6c, far_return, 0xaf64864c86030d6aull, 1) /* a lone RETF */                                    \
    X(0x0A75, 0a75, die_type17, 0xa6c218e18b24da20ull, 8) /* far: drop, type 17, service 5 */                  \
    X(0x0A86, 0a86, defeat, 0xc90e312c079543b2ull, 8) /* far: the type's outcome, type 17 */                   \
    X(0x0ADC, 0adc, _, 0x642a39fd3f9f981aull, 8) X(0x0AE8, 0ae8, _, 0xb863931b47344240ull, 8) /* the outcome actions and their entries */ \
    X(0x0AF6, 0af6, _, 0x57caeedf84fcd231ull, 8) X(0x0B00, 0b00, _, 0x51cb99001d4f702dull, 8)                  \
    X(0x0B10, 0b10, _, 0xa76ef0d9edd46bd4ull, 8) X(0x0B2A, 0b2a, _, 0xdae1f4bbe2a45eb3ull, 8)                  \
    X(0x0B44, 0b44, _, 0xc0a65e2e5debfe57ull, 8) X(0x0B5D, 0b5d, _, 0xcababa27931ef10dull, 8)                  \
    X(0x0B6F, 0b6f, _, 0x6d0788a52b4dbfd5ull, 6) X(0x0B72, 0b72, _, 0xe426a51a24fea213ull, 3)                  \
    X(0x0B74, 0b74, _, 0xaf647e4c8602ffd2ull, 1) X(0x0B75, 0b75, _, 0xf60f8559840a938full, 8)                  \
    X(0x0B84, 0b84, _, 0x912a1bda450c30b6ull, 8) X(0x0B87, 0b87, _, 0xab8a392a6f3bca4dull, 6)                  \
    X(0x0B8D, 0b8d, _, 0x3631b42e6ea93e9eull, 8) X(0x0BA5, 0ba5, _, 0x5c08141f07abfb63ull, 8)                  \
    X(0x0BBD, 0bbd, _, 0x5f08e9e08637f0acull, 8) X(0x0BD5, 0bd5, _, 0x3af93a1893616979ull, 8)                  \
    X(0x0BED, 0bed, _, 0x8f3693576492f963ull, 8) X(0x0C04, 0c04, _, 0xaf647e4c8602ffd2ull, 1)                  \
    X(0x0C05, 0c05, _, 0xf4b44ffd0065e396ull, 8) X(0x0C17, 0c17, _, 0x4cf7c7d13f9fdf5aull, 6)                  \
    X(0x0C1D, 0c1d, _, 0x8f71674f658d8464ull, 8) X(0x0C36, 0c36, _, 0x1741844ce3f35356ull, 8)                  \
    X(0x0C40, 0c40, _, 0x6223f7b2628c6291ull, 8) X(0x0C4E, 0c4e, _, 0xd6538d8195624df8ull, 8)                  \
    X(0x0C54, 0c54, _, 0x22e633f7561b7e26ull, 8) X(0x0C67, 0c67, _, 0x147e6527fbabd15dull, 8)                  \
    X(0x0C75, 0c75, _, 0xbff760e98e98e993ull, 8) X(0x0C80, 0c80, _, 0xaf647e4c8602ffd2ull, 1)                  \
    X(0x0C81, 0c81, _, RT_CODE_HASH_FROM_FILE, 8) /* far: byte +64 = 1 */                                      \
    X(0x0C89, 0c89, spawn_object_far, 0xce6a10b954270afbull, 7) /* far: enemy_spawn_entry's shape */           \
    X(0x1090, 1090, behave_none, 0xaf64864c86030d6aull, 1) /* a lone RETF */                                   \
    X(0x1091, 1091, behave_fall_move, 0x7d3dff1c4a6b5fbeull, 8) /* rebound, fall, step unless service 54 */    \
    X(0x10AD, 10ad, behave_fall_nudge, 0xf335225a5c73e291ull, 8) /* landing effect, pushed, mode by strength */ \
    X(0x10E9, 10e9, _, 0x26721dbf861be2f9ull, 8) X(0x1100, 1100, _, 0xbcc09f304cd573c8ull, 8)                  \
    X(0x114B, 114b, behave_walk_react, 0x1d53bbb19b07e2cdull, 8) /* fall and step, triggers once near the player */ \
    X(0x1172, 1172, _, RT_CODE_HASH_FROM_FILE, 8) X(0x11BB, 11bb, _, RT_CODE_HASH_FROM_FILE, 8)                \
    X(0x11C3, 11c3, die_serial, 0xec01573849d5e1a7ull, 8) /* far: release the serial, drop, mode 4 */          \
    X(0x11FA, 11fa, behave_fall_timed, 0x3e482953142b06fbull, 8) /* blinks from frame 80, freed at 120 */      \
    X(0x1200, 1200, _, 0x95eb9c2619a8addcull, 8) X(0x1203, 1203, _, RT_CODE_HASH_FROM_FILE, 8)                 \
    X(0x1206, 1206, _, 0x608ecf3be0daa78full, 8) X(0x1217, 1217, _, 0xbcba89ee76377fdfull, 8)                  \
    X(0x122A, 122a, mark_descending, 0x49ba47f630ffde53ull, 8) /* +9 = 1 while a class-1 object falls */       \
    X(0x123E, 123e, behave_hold_strength, 0x8f3f2c780e7d3126ull, 8) /* strength 200, service 25 on bit 7 */    \
    X(0x125F, 125f, behave_bob, 0x0776d515767301a5ull, 8) /* vertical motion by the animation step */          \
    X(0x127F, 127f, _, 0x913f31054bd128b6ull, 7) X(0x1286, 1286, _, 0x8c53eff038923148ull, 7)                  \
    X(0x128D, 128d, behave_hit_count, 0x6757a88d0b2b4f12ull, 8) /* platform counting the player's frames */    \
    X(0x132C, 132c, hitbox_from_pattern, 0x84453ca97f8bdbdfull, 8) /* far: box from the animation step */      \
    X(0x1334, 1334, _, 0xca50fa188b6d6136ull, 8) X(0x133C, 133c, _, 0x58713b0226490bdeull, 8)                  \
    X(0x1344, 1344, _, 0xa0af46ac62aba8c8ull, 8)                                                               \
    X(0x1455, 1455, behave_flag_by_pattern, 0xe083e1ef91996623ull, 8) /* contact flags by the animation step */ \
    X(0x147B, 147b, behave_burst_18_20, 0x07ccfb5e24c6e651ull, 8) /* first frame: four pieces of 18-20 */      \
    X(0x14B3, 14b3, _, RT_CODE_HASH_FROM_FILE, 8)                                                              \
    X(0x14DD, 14dd, behave_emit_type21, 0x8cd9845faa8aff89ull, 8) /* every 8th frame: two pieces of 21 */      \
    X(0x14EB, 14eb, _, 0x424da3cfec90ee98ull, 8) X(0x14FD, 14fd, _, 0xfc0dd4fe8c26c7e1ull, 8)                  \
    X(0x1500, 1500, _, 0xda1ca51284d5ed21ull, 8)                                                               \
    X(0x152D, 152d, behave_death_sweep, 0xebacfb847e3671aaull, 8) /* blink, sweeps, then type 21 */            \
    X(0x1571, 1571, _, 0xfdcb18a8f1dd876dull, 8) X(0x1573, 1573, _, 0xe74afdd8a9c2c566ull, 8)                  \
    X(0x1574, 1574, _, 0x3190e7a9f6a4e69dull, 8)                                                               \
    X(0x1593, 1593, behave_offset_path, 0x4908a8ef03f8cdacull, 8) /* placed by the camera, sinks */            \
    X(0x15B8, 15b8, _, 0xf51498c55610b8c5ull, 8)                                                               \
    X(0x163D, 163d, behave_wall_walk, 0x8ea28edeb490263full, 8) /* steps, turns by service 18, carries */      \
    X(0x1687, 1687, hit_player, 0x963dbe3fd32b34b2ull, 8) /* the player set onto the object */                 \
    X(0x1688, 1688, _, 0x2165143588a625ceull, 8) X(0x1700, 1700, _, 0x4c621fc48e2aca9bull, 8)                  \
    X(0x1741, 1741, hit_objects, 0xa11cc8e53817223cull, 8) /* riding objects set onto it */                    \
    X(0x1772, 1772, _, 0x31a650c21c16e060ull, 8) X(0x1774, 1774, _, 0x9a906f6f6edff374ull, 8)                  \
    X(0x17ED, 17ed, offset_x_by_facing, 0x57c88cdf8dc3fb21ull, 8) /* CX moved by DX towards the facing side */ \
    X(0x17FF, 17ff, child_set_vspeed, 0xb7f850cd920e61d1ull, 8) /* byte [DI+21] = BH unless DI is FFFFh */     \
    X(0x1808, 1808, face_player_first_frame, 0xa1d0f3beea3f5280ull, 8)                                         \
    X(0x1812, 1812, aim_player_first_frame, 0xa1d0c7beea3f07bcull, 8)                                          \
    X(0x181C, 181c, random_x_first_frame, 0x34b96dbf3d5b9942ull, 8) /* x = camera x + a draw below 80 */

// The stated hash and the length of each row, by its name.
#define ENEMYLIB_ROW_CONSTANTS_(off, name, role, hash, len) \
    constexpr uint64_t enemylib_hash_##name = hash;          \
    constexpr unsigned enemylib_len_##name = len;
ENEMYLIB_ENTRIES(ENEMYLIB_ROW_CONSTANTS_)
#undef ENEMYLIB_ROW_CONSTANTS_

// An overlay's entry-list row (the seven columns of runtime/core/entries.h)
// of the library's row `name`: with the library's stated hash, with the hash
// taken from the user's file, with a hash of the overlay's own, or with its
// own hash and a build mark.
#define ENEMYLIB_STATED_ROW(X, p, name) X(p, 0, 0x##name, name, _, enemylib_hash_##name, enemylib_len_##name)
#define ENEMYLIB_FILE_ROW(X, p, name) X(p, 0, 0x##name, name, _, RT_CODE_HASH_FROM_FILE, enemylib_len_##name)
#define ENEMYLIB_OWN_ROW(X, p, name, hash) X(p, 0, 0x##name, name, _, hash, enemylib_len_##name)
#define ENEMYLIB_MARKED_ROW(X, p, name, hash, mark) X(p, 0, 0x##name, name, _, hash, enemylib_len_##name, mark)
