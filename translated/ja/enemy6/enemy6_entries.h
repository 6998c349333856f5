// The entry list of the sixth stage's enemy overlay "ENEMY6.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY6_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file;
// ENEMY6_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy6_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY6_STAGE_ENTRIES,
// those translated so far; the others run in the interpreter.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY6_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 00a6) R(X, p, 00ab) R(X, p, 00b2) R(X, p, 00bf)                 \
    R(X, p, 00c7) R(X, p, 0102) R(X, p, 0105) R(X, p, 0107) R(X, p, 011f) R(X, p, 012a)                 \
    R(X, p, 012c) R(X, p, 013c) R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0156)                 \
    R(X, p, 015f) R(X, p, 0166) R(X, p, 0175) R(X, p, 0182) R(X, p, 019f) R(X, p, 01a2)                 \
    R(X, p, 01d2) R(X, p, 01df) R(X, p, 01e2) R(X, p, 01f4) R(X, p, 01ff) R(X, p, 0203)                 \
    R(X, p, 020e) R(X, p, 021f) R(X, p, 022a) R(X, p, 025f) R(X, p, 026f) R(X, p, 0276)                 \
    R(X, p, 0286) R(X, p, 028e) R(X, p, 029d) R(X, p, 02a6) R(X, p, 02af) R(X, p, 02ce)                 \
    R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8)                 \
    R(X, p, 02fc) R(X, p, 02ff) R(X, p, 0301) R(X, p, 0312) R(X, p, 031f) R(X, p, 0323)                 \
    R(X, p, 0325) R(X, p, 032f) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373) R(X, p, 0375)                 \
    R(X, p, 0380) R(X, p, 0381) R(X, p, 0392) R(X, p, 03a7) R(X, p, 03d0) R(X, p, 03e6)                 \
    R(X, p, 03ff) R(X, p, 0401) R(X, p, 0404) R(X, p, 0429) R(X, p, 0440) R(X, p, 0475)                 \
    R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0581) R(X, p, 058a) R(X, p, 0607) R(X, p, 063a)                 \
    R(X, p, 0640) R(X, p, 0652) R(X, p, 06ca) R(X, p, 0740) R(X, p, 074a) R(X, p, 074d)                 \
    R(X, p, 07a1) R(X, p, 07b2) R(X, p, 0814) R(X, p, 082d) R(X, p, 0847) R(X, p, 08a0)                 \
    R(X, p, 08e7) R(X, p, 08f8) R(X, p, 0900) R(X, p, 0903) R(X, p, 093e) R(X, p, 094d)                 \
    R(X, p, 096b) R(X, p, 0999) R(X, p, 09b8) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 09e8)                 \
    R(X, p, 09eb) R(X, p, 0a01) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75) R(X, p, 0a86)                 \
    R(X, p, 0adc) R(X, p, 0ae8) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44)                 \
    R(X, p, 0b5d) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd) R(X, p, 0bd5)                 \
    R(X, p, 0bed) R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e)                 \
    R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c81) R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091)                 \
    R(X, p, 10ad) R(X, p, 114b) R(X, p, 11c3) R(X, p, 11fa) R(X, p, 1200) R(X, p, 122a)                 \
    R(X, p, 123e) R(X, p, 125f) R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c)                 \
    R(X, p, 1334) R(X, p, 133c) R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd)                 \
    R(X, p, 14eb) R(X, p, 152d) R(X, p, 1593) R(X, p, 163d) R(X, p, 1687) R(X, p, 1700)                 \
    R(X, p, 1741) R(X, p, 17ed)
#define ENEMY6_LIBRARY_ENTRIES(X, p) ENEMY6_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
#define ENEMY6_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x344D, 344d, sideways_mover, RT_CODE_HASH_FROM_FILE, 8) /* blocked: type 17; steps */        \
    X(p, 0, 0x345F, 345f, drop_hang, RT_CODE_HASH_FROM_FILE, 8) /* home height; lets go at step 7 */     \
    X(p, 0, 0x348E, 348e, drop_fall, RT_CODE_HASH_FROM_FILE, 8) /* falls; settles on a marked code */    \
    X(p, 0, 0x34DF, 34df, drop_rest, RT_CODE_HASH_FROM_FILE, 8) /* back home after 50 frames */          \
    X(p, 0, 0x34F8, 34f8, ground_wait, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 on a find */               \
    X(p, 0, 0x350A, 350a, follow_player, RT_CODE_HASH_FROM_FILE, 8) /* modes 1-3 by the player's x */     \
    X(p, 0, 0x3547, 3547, ground_search, RT_CODE_HASH_FROM_FILE, 8) /* near: three rows under the player */ \
    X(p, 0, 0x3696, 3696, aimed_shot, RT_CODE_HASH_FROM_FILE, 8) /* a type-75 shot at step 2 */         \
    X(p, 0, 0x36CC, 36cc, circling_flier, RT_CODE_HASH_FROM_FILE, 8) /* circles; mode 1/1 near the player */ \
    X(p, 0, 0x36F0, 36f0, six_way_burst, RT_CODE_HASH_FROM_FILE, 8) /* six type-74 shots at step 24 */    \
    X(p, 0, 0x372D, 372d, straight_mover, RT_CODE_HASH_FROM_FILE, 8) /* steps along the direction */    \
    X(p, 0, 0x3736, 3736, contact_mover, RT_CODE_HASH_FROM_FILE, 8) /* map contact from 5: type 17 */    \
    X(p, 0, 0x3754, 3754, jump_wait, RT_CODE_HASH_FROM_FILE, 8) /* takes off every 64 frames */          \
    X(p, 0, 0x3778, 3778, jump_fly, RT_CODE_HASH_FROM_FILE, 8) /* lands at home; two shots at 10 */     \
    X(p, 0, 0x37C7, 37c7, clinger_left, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends left */   \
    X(p, 0, 0x3808, 3808, pair_shots_up, RT_CODE_HASH_FROM_FILE, 8) /* from 5: shots 32 and 96, mode 0 */ \
    X(p, 0, 0x3831, 3831, clinger_right, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends right */ \
    X(p, 0, 0x383E, 383e, _, RT_CODE_HASH_FROM_FILE, 8) /* 3831h from its mode change */                 \
    X(p, 0, 0x3872, 3872, pair_shots_down, RT_CODE_HASH_FROM_FILE, 8) /* from 5: 160 and 224, mode 0 */ \
    X(p, 0, 0x389B, 389b, clinger_ceiling, RT_CODE_HASH_FROM_FILE, 8) /* turns where the map ends above */ \
    X(p, 0, 0x38DB, 38db, pair_shots_side, RT_CODE_HASH_FROM_FILE, 8) /* from 5: 96 and 160, mode 0 */ \
    X(p, 0, 0x3904, 3904, probe_above, RT_CODE_HASH_FROM_FILE, 8) /* near: service 6 at y - 12 */     \
    X(p, 0, 0x390E, 390e, hop_walk, RT_CODE_HASH_FROM_FILE, 8) /* walks; turns and hops every 32 frames */ \
    X(p, 0, 0x3948, 3948, hop_fly, RT_CODE_HASH_FROM_FILE, 8) /* the hop; lands at its take-off height */ \
    X(p, 0, 0x397D, 397d, homing_shield_keep, RT_CODE_HASH_FROM_FILE, 8) /* keeps +64; mode 3/3 at 50 */ \
    X(p, 0, 0x399F, 399f, homing_open, RT_CODE_HASH_FROM_FILE, 8) /* mode 4/4 after 50 or a hit */       \
    X(p, 0, 0x39C3, 39c3, straight_mover_39c3, RT_CODE_HASH_FROM_FILE, 8) /* steps along the direction */ \
    X(p, 0, 0x39CC, 39cc, homing_shield_1, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1, effect 28h at 16 */ \
    X(p, 0, 0x39F7, 39f7, homing_shield_0, RT_CODE_HASH_FROM_FILE, 8) /* mode 0/0, effect 28h at 16 */ \
    X(p, 0, 0x3A22, 3a22, quiet_end, RT_CODE_HASH_FROM_FILE, 8) /* drop, mode 2/2, stop; RETF */      \
    X(p, 0, 0x3A39, 3a39, chain_head, RT_CODE_HASH_FROM_FILE, 8) /* its body, its path, its history */ \
    X(p, 0, 0x3B4A, 3b4a, path_ahead, RT_CODE_HASH_FROM_FILE, 8) /* near: on after 20 */                \
    X(p, 0, 0x3B5C, 3b5c, path_left, RT_CODE_HASH_FROM_FILE, 8) /* near: turns -7, on after 30 */       \
    X(p, 0, 0x3B72, 3b72, path_right, RT_CODE_HASH_FROM_FILE, 8) /* near: turns +7, on after 30 */      \
    X(p, 0, 0x3B88, 3b88, path_aim, RT_CODE_HASH_FROM_FILE, 8) /* near: three shots at 5, on at 13 */   \
    X(p, 0, 0x3BE0, 3be0, path_until_out, RT_CODE_HASH_FROM_FILE, 8) /* near: on when out of its window */ \
    X(p, 0, 0x3BF1, 3bf1, path_short, RT_CODE_HASH_FROM_FILE, 8) /* near: on at 10 */                   \
    X(p, 0, 0x3C4E, 3c4e, chain_history, RT_CODE_HASH_FROM_FILE, 8) /* near: places and directions */   \
    X(p, 0, 0x3C9D, 3c9d, chain_follower, RT_CODE_HASH_FROM_FILE, 8) /* trails its leader; hits to the head */ \
    X(p, 0, 0x3D14, 3d14, eighth_mover, RT_CODE_HASH_FROM_FILE, 8) /* image by the direction; steps */ \
    X(p, 0, 0x3D38, 3d38, closing_sweep, RT_CODE_HASH_FROM_FILE, 8) /* path start, sweep, service 9 */

#define ENEMY6_ENTRIES(X, p) ENEMY6_LIBRARY_ENTRIES(X, p) ENEMY6_STAGE_ENTRIES(X, p)
