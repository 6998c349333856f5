// The entry list of the fifth stage's enemy overlay "ENEMY5.COM", in address
// order (see runtime/core/entries.h for the columns). Its hashes are the
// ones its description states.
//
// The rows of the enemy library (0016h-1825h): ENEMY5_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, with the library's stated hashes and its own where they differ;
// ENEMY5_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy5_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY5_STAGE_ENTRIES;
// those not listed yet run in the interpreter.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY5_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0050)                 \
    R(X, p, 0051) R(X, p, 0055) R(X, p, 0057) R(X, p, 0070) R(X, p, 0081) R(X, p, 009f)                 \
    R(X, p, 00ab)                                                                                       \
    ENEMYLIB_OWN_ROW(X, p, 00b2, 0x36e78634d0a3f25cull)                                                 \
    R(X, p, 00bf) R(X, p, 00c2) R(X, p, 00f6) R(X, p, 00fa) R(X, p, 00fe) R(X, p, 0105)                 \
    R(X, p, 0107) R(X, p, 0116) R(X, p, 012c) R(X, p, 0136) R(X, p, 0137) R(X, p, 013c)                 \
    R(X, p, 013f) R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0171) R(X, p, 0174)                 \
    R(X, p, 0175) R(X, p, 0196) R(X, p, 01a2) R(X, p, 01b0) R(X, p, 01e2) R(X, p, 01f4)                 \
    R(X, p, 01ff) R(X, p, 0203) R(X, p, 022a) R(X, p, 025f) R(X, p, 026f) R(X, p, 0273)                 \
    R(X, p, 0276) R(X, p, 027e) R(X, p, 0288)                                                           \
    ENEMYLIB_OWN_ROW(X, p, 029d, 0x4c89a3528fe13221ull)                                                 \
    R(X, p, 02b2) R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6)                 \
    R(X, p, 02f8) R(X, p, 02fc) R(X, p, 02ff) R(X, p, 0301) R(X, p, 0312) R(X, p, 0316)                 \
    R(X, p, 0325) R(X, p, 032b) R(X, p, 032f) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373)                 \
    R(X, p, 0375) R(X, p, 037e) R(X, p, 0392) R(X, p, 03d0) R(X, p, 03d4) R(X, p, 03da)                 \
    R(X, p, 03e6) R(X, p, 03ee) R(X, p, 03ff) R(X, p, 0401) R(X, p, 0404) R(X, p, 0405)                 \
    R(X, p, 040f) R(X, p, 0413)                                                                         \
    ENEMYLIB_OWN_ROW(X, p, 0429, 0xdf1fd3519fc131efull)                                                 \
    R(X, p, 0475) R(X, p, 049f) R(X, p, 04b2) R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0581)                 \
    R(X, p, 058a) R(X, p, 05ec) R(X, p, 0607) R(X, p, 0615) R(X, p, 062a) R(X, p, 0652)                 \
    R(X, p, 06ca) R(X, p, 0740) R(X, p, 074a) R(X, p, 074d) R(X, p, 07a1) R(X, p, 07b2)                 \
    R(X, p, 0814) R(X, p, 082d) R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08e7)                 \
    R(X, p, 08f8) R(X, p, 0900) R(X, p, 091f) R(X, p, 0928) R(X, p, 093e) R(X, p, 094d)                 \
    R(X, p, 096b) R(X, p, 0999) R(X, p, 09b8) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 09e8)                 \
    R(X, p, 09eb) R(X, p, 0a01) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75) R(X, p, 0a86)                 \
    R(X, p, 0adc) R(X, p, 0ae8) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44)                 \
    R(X, p, 0b5d) R(X, p, 0b6f) R(X, p, 0b72) R(X, p, 0b74) R(X, p, 0b75) R(X, p, 0b84)                 \
    R(X, p, 0b87) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd) R(X, p, 0bd5) R(X, p, 0bed)                 \
    R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e) R(X, p, 0c67)                 \
    R(X, p, 0c75) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad)                 \
    R(X, p, 114b) R(X, p, 11c3) R(X, p, 11fa) R(X, p, 1200) R(X, p, 1206) R(X, p, 122a)                 \
    R(X, p, 123e) R(X, p, 125f) R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c)                 \
    R(X, p, 1334) R(X, p, 133c) R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd)                 \
    R(X, p, 14eb) R(X, p, 152d) R(X, p, 1571) R(X, p, 1574) R(X, p, 1593) R(X, p, 15b8)                 \
    R(X, p, 163d) R(X, p, 1687) R(X, p, 1688) R(X, p, 1700) R(X, p, 1741) R(X, p, 1774)                 \
    R(X, p, 17ed) R(X, p, 17ff) R(X, p, 1808)
#define ENEMY5_LIBRARY_ENTRIES(X, p) ENEMY5_LIBRARY(ENEMYLIB_STATED_ROW, X, p)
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
