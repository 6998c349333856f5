// The entry list of the third stage's enemy overlay "ENEMY3.COM", in address
// order (see runtime/core/entries.h for the columns). Its hashes are the
// ones its description states.
//
// The rows of the enemy library (0016h-1825h): ENEMY3_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, with the library's stated hashes and its own where they differ;
// ENEMY3_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy3_<offset> of enemylib_<offset>.
// The stage's own routines (3449h-3BDCh) follow in
// ENEMY3_STAGE_ENTRIES, with their role names.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY3_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 006f) R(X, p, 0070) R(X, p, 0080) R(X, p, 0081) R(X, p, 00ab)                               \
    ENEMYLIB_OWN_ROW(X, p, 00b2, 0x36e78b34d0a3fadbull)                                                 \
    R(X, p, 00bf) R(X, p, 00fa) R(X, p, 0107) R(X, p, 012c) R(X, p, 012e) R(X, p, 0132)                 \
    R(X, p, 013c) R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0175) R(X, p, 0180)                 \
    R(X, p, 018a) R(X, p, 019f) R(X, p, 01b0) R(X, p, 01c2) R(X, p, 01e2) R(X, p, 01e6)                 \
    R(X, p, 01f4) R(X, p, 01ff) R(X, p, 0203) R(X, p, 022a)                                             \
    ENEMYLIB_OWN_ROW(X, p, 029d, 0x4c899e528fe129a2ull)                                                 \
    R(X, p, 02af) R(X, p, 02b2) R(X, p, 02d8) R(X, p, 02df) R(X, p, 02f0) R(X, p, 02f2)                 \
    R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8) R(X, p, 02fc) R(X, p, 02ff) R(X, p, 0301)                 \
    R(X, p, 0303) R(X, p, 0308) R(X, p, 0325) R(X, p, 034c) R(X, p, 0353) R(X, p, 0356)                 \
    R(X, p, 0373) R(X, p, 0375) R(X, p, 0392) R(X, p, 03d0) R(X, p, 03e8) R(X, p, 03fa)                 \
    R(X, p, 03ff) R(X, p, 0401) R(X, p, 0402) R(X, p, 0404) R(X, p, 040a) R(X, p, 0417)                 \
    ENEMYLIB_OWN_ROW(X, p, 0429, 0x3e2ecab19f4f74feull)                                                 \
    R(X, p, 042e) R(X, p, 0432) R(X, p, 044e) R(X, p, 0475) R(X, p, 04b2) R(X, p, 04b8)                 \
    R(X, p, 04c6) R(X, p, 0581) R(X, p, 058a) R(X, p, 05ec) R(X, p, 0607) R(X, p, 0618)                 \
    R(X, p, 062a) R(X, p, 063a) R(X, p, 0640) R(X, p, 0652) R(X, p, 06c1) R(X, p, 06ca)                 \
    R(X, p, 06fc) R(X, p, 0709) R(X, p, 0734) R(X, p, 0740) R(X, p, 074a) R(X, p, 074d)                 \
    R(X, p, 07a1) R(X, p, 07b2) R(X, p, 07c5) R(X, p, 0814) R(X, p, 0817) R(X, p, 082d)                 \
    R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08e7) R(X, p, 08f8) R(X, p, 0900)                 \
    R(X, p, 0909) R(X, p, 0934) R(X, p, 093e) R(X, p, 094d) R(X, p, 096b) R(X, p, 0999)                 \
    R(X, p, 09b8) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 0a41) R(X, p, 0a44) R(X, p, 0a6c)                 \
    R(X, p, 0a75) R(X, p, 0a86) R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b00) R(X, p, 0b10)                 \
    R(X, p, 0b2a) R(X, p, 0b44) R(X, p, 0b5d) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5)                 \
    R(X, p, 0bbd) R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c17)                 \
    R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e) R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89)                 \
    R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad) R(X, p, 10e9) R(X, p, 1100) R(X, p, 114b)                 \
    R(X, p, 11c3) R(X, p, 11fa) R(X, p, 1200) R(X, p, 1217) R(X, p, 122a) R(X, p, 123e)                 \
    R(X, p, 125f) R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c) R(X, p, 1334)                 \
    R(X, p, 133c) R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd) R(X, p, 14eb)                 \
    R(X, p, 1500) R(X, p, 152d) R(X, p, 1573) R(X, p, 1593) R(X, p, 15b8) R(X, p, 163d)                 \
    R(X, p, 1687) R(X, p, 1700) R(X, p, 1741) R(X, p, 1772) R(X, p, 17ed) R(X, p, 17ff)
#define ENEMY3_LIBRARY_ENTRIES(X, p) ENEMY3_LIBRARY(ENEMYLIB_STATED_ROW, X, p)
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
