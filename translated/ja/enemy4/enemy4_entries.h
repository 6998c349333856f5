// The entry list of the fourth stage's enemy overlay "ENEMY4.COM", in address
// order (see runtime/core/entries.h for the columns). Its hashes are the
// ones its description states.
//
// The rows of the enemy library (0016h-1825h): ENEMY4_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, with the library's stated hashes and its own where they differ;
// ENEMY4_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy4_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY4_STAGE_ENTRIES.
// The closing routine (3E09h) passes each build's own texts, so it has two
// rows: the Japanese build's enemy4_3e09 and the English build's
// en_enemy4_3e09 (translated/en/enemy4), one body with other text rows. The
// texts lie outside the hashed bytes, so both rows have one hash.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY4_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 00a6) R(X, p, 00ab) R(X, p, 00ae)                               \
    ENEMYLIB_OWN_ROW(X, p, 00b2, 0x36e77f34d0a3e677ull)                                                 \
    R(X, p, 00f6) R(X, p, 00fe) R(X, p, 0105) R(X, p, 0107) R(X, p, 010d) R(X, p, 012c)                 \
    R(X, p, 012e) R(X, p, 0132) R(X, p, 013c) R(X, p, 013f) R(X, p, 014a) R(X, p, 014e)                 \
    R(X, p, 0151) R(X, p, 0175) R(X, p, 01f4) R(X, p, 0203) R(X, p, 022a)                               \
    ENEMYLIB_OWN_ROW(X, p, 029d, 0x4c898a528fe107a6ull)                                                 \
    R(X, p, 02b2) R(X, p, 02d8) R(X, p, 02df) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4)                 \
    R(X, p, 02f6) R(X, p, 02f8) R(X, p, 02fc) R(X, p, 02ff) R(X, p, 0301) R(X, p, 030e)                 \
    R(X, p, 0325) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373) R(X, p, 0392) R(X, p, 03b6)                 \
    R(X, p, 03cf) R(X, p, 03d0) R(X, p, 03ef) R(X, p, 03fa) R(X, p, 03ff) R(X, p, 0404)                 \
    R(X, p, 040a) R(X, p, 040f)                                                                         \
    ENEMYLIB_OWN_ROW(X, p, 0429, 0xabe42b46c002262bull)                                                 \
    R(X, p, 0475) R(X, p, 049f) R(X, p, 04b2) R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0503)                 \
    R(X, p, 0508) R(X, p, 050d) R(X, p, 0581) R(X, p, 058a) R(X, p, 05ec) R(X, p, 0607)                 \
    R(X, p, 062a) R(X, p, 0652) R(X, p, 065f) R(X, p, 06ca) R(X, p, 0740) R(X, p, 074a)                 \
    R(X, p, 074d) R(X, p, 07a1) R(X, p, 07b2) R(X, p, 07c5) R(X, p, 0814) R(X, p, 082d)                 \
    R(X, p, 083a) R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08d9) R(X, p, 08e7)                 \
    R(X, p, 093e) R(X, p, 094d) R(X, p, 096b) R(X, p, 0999) R(X, p, 09b8) R(X, p, 09b9)                 \
    R(X, p, 09d2) R(X, p, 09e8) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75) R(X, p, 0a86)                 \
    R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b00) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44)                 \
    R(X, p, 0b5d) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd) R(X, p, 0bd5)                 \
    R(X, p, 0bed) R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c40)                 \
    R(X, p, 0c4e) R(X, p, 0c54) R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090)                 \
    R(X, p, 1091) R(X, p, 10ad) R(X, p, 10e9) R(X, p, 1100) R(X, p, 114b) R(X, p, 11c3)                 \
    R(X, p, 11fa) R(X, p, 1200) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f) R(X, p, 127f)                 \
    R(X, p, 1286) R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c) R(X, p, 1344)                 \
    R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd) R(X, p, 14eb) R(X, p, 14fd) R(X, p, 152d)                 \
    R(X, p, 1593) R(X, p, 15b8) R(X, p, 163d) R(X, p, 1687) R(X, p, 1700) R(X, p, 1741)                 \
    R(X, p, 17ed) R(X, p, 17ff) R(X, p, 1812) R(X, p, 181c)
#define ENEMY4_LIBRARY_ENTRIES(X, p) ENEMY4_LIBRARY(ENEMYLIB_STATED_ROW, X, p)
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
