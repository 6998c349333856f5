// The entry list of the ninth stage's enemy overlay "ENEMY9.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY9_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file;
// ENEMY9_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy9_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY9_STAGE_ENTRIES.
// The closing's three entries (3D0Ch, 3D0Fh, 3D19h) pass each build's own
// texts, so each has two rows: the Japanese build's enemy9_<offset> and the
// English build's en_enemy9_<offset> (translated/en/enemy9), one body with
// other text rows.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY9_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 009f) R(X, p, 00ab) R(X, p, 00ae) R(X, p, 00b2)                 \
    R(X, p, 00bf) R(X, p, 00c2) R(X, p, 00fe) R(X, p, 0107) R(X, p, 012c) R(X, p, 0132)                 \
    R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0175) R(X, p, 01a2) R(X, p, 01ae)                 \
    R(X, p, 01b0) R(X, p, 01c2) R(X, p, 01d2) R(X, p, 01e6) R(X, p, 01f4) R(X, p, 01f6)                 \
    R(X, p, 01ff) R(X, p, 0203) R(X, p, 020e) R(X, p, 021f) R(X, p, 022a) R(X, p, 029d)                 \
    R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8)                 \
    R(X, p, 02fc) R(X, p, 02ff) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373) R(X, p, 0392)                 \
    R(X, p, 03d0) R(X, p, 0404) R(X, p, 040a) R(X, p, 0413) R(X, p, 041f) R(X, p, 0429)                 \
    R(X, p, 0475) R(X, p, 047f) R(X, p, 049f) R(X, p, 04c6) R(X, p, 0581) R(X, p, 058a)                 \
    R(X, p, 05ec) R(X, p, 0607) R(X, p, 062a) R(X, p, 0652) R(X, p, 06ca) R(X, p, 06fc)                 \
    R(X, p, 0740) R(X, p, 074a) R(X, p, 074d) R(X, p, 07a1) R(X, p, 0814) R(X, p, 082d)                 \
    R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08d9) R(X, p, 08e7) R(X, p, 093e)                 \
    R(X, p, 096b) R(X, p, 0999) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 0a41) R(X, p, 0a6c)                 \
    R(X, p, 0a75) R(X, p, 0a86) R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a)                 \
    R(X, p, 0b44) R(X, p, 0b5d) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd)                 \
    R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e)                 \
    R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad)                 \
    R(X, p, 114b) R(X, p, 11c3) R(X, p, 11fa) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f)                 \
    R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c)                 \
    R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd) R(X, p, 152d) R(X, p, 1593)                 \
    R(X, p, 163d) R(X, p, 1687) R(X, p, 1741) R(X, p, 17ed) R(X, p, 17ff) R(X, p, 1808)                 \
    R(X, p, 1812) R(X, p, 181c)
#define ENEMY9_LIBRARY_ENTRIES(X, p) ENEMY9_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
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
