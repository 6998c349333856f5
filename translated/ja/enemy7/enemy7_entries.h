// The entry list of the seventh stage's enemy overlay "ENEMY7.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY7_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file;
// ENEMY7_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy7_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY7_STAGE_ENTRIES.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY7_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 00ab) R(X, p, 00b2) R(X, p, 00eb) R(X, p, 0105)                 \
    R(X, p, 0107) R(X, p, 012c) R(X, p, 0132) R(X, p, 0136) R(X, p, 013c) R(X, p, 014a)                 \
    R(X, p, 014e) R(X, p, 0151) R(X, p, 015f) R(X, p, 0175) R(X, p, 01b0) R(X, p, 01e2)                 \
    R(X, p, 01f4) R(X, p, 0203) R(X, p, 022a) R(X, p, 029d) R(X, p, 02b2) R(X, p, 02d8)                 \
    R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8) R(X, p, 02fc)                 \
    R(X, p, 02ff) R(X, p, 0301) R(X, p, 0312) R(X, p, 0325) R(X, p, 034c) R(X, p, 0353)                 \
    R(X, p, 0373) R(X, p, 0375) R(X, p, 0392) R(X, p, 03d0) R(X, p, 0404) R(X, p, 040a)                 \
    R(X, p, 0429) R(X, p, 0436) R(X, p, 0452) R(X, p, 0475) R(X, p, 04a6) R(X, p, 04b2)                 \
    R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0579) R(X, p, 0580) R(X, p, 0581) R(X, p, 058a)                 \
    R(X, p, 05ec) R(X, p, 062a) R(X, p, 0652) R(X, p, 06ca) R(X, p, 06fc) R(X, p, 0709)                 \
    R(X, p, 0732) R(X, p, 0740) R(X, p, 074a) R(X, p, 074d) R(X, p, 07a1) R(X, p, 07b2)                 \
    R(X, p, 0814) R(X, p, 082d) R(X, p, 0847) R(X, p, 0854) R(X, p, 08e7) R(X, p, 08f8)                 \
    R(X, p, 0900) R(X, p, 0909) R(X, p, 093e) R(X, p, 094d) R(X, p, 096b) R(X, p, 0999)                 \
    R(X, p, 09b8) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75)                 \
    R(X, p, 0a86) R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44)                 \
    R(X, p, 0b5d) R(X, p, 0b74) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd)                 \
    R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36)                 \
    R(X, p, 0c4e) R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091)                 \
    R(X, p, 10ad) R(X, p, 114b) R(X, p, 11c3) R(X, p, 11fa) R(X, p, 1200) R(X, p, 122a)                 \
    R(X, p, 123e) R(X, p, 125f) R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c)                 \
    R(X, p, 1334) R(X, p, 133c) R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14b3)                 \
    R(X, p, 14dd) R(X, p, 14eb) R(X, p, 152d) R(X, p, 1593) R(X, p, 15b8) R(X, p, 163d)                 \
    R(X, p, 1687) R(X, p, 1700) R(X, p, 1741) R(X, p, 17ed) R(X, p, 17ff) R(X, p, 1808)                 \
    R(X, p, 1812) R(X, p, 181c)
#define ENEMY7_LIBRARY_ENTRIES(X, p) ENEMY7_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
#define ENEMY7_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x32FB, 32fb, _, RT_CODE_HASH_FROM_FILE, 8) /* to type 18-20 from frame 10 */ \
    X(p, 0, 0x331C, 331c, _, RT_CODE_HASH_FROM_FILE, 8) /* platform dropping 20 frames after contact */ \
    X(p, 0, 0x334D, 334d, _, RT_CODE_HASH_FROM_FILE, 8) /* walks; turns and hops every 32 frames */ \
    X(p, 0, 0x3387, 3387, _, RT_CODE_HASH_FROM_FILE, 8) /* the hop; lands at its take-off height */ \
    X(p, 0, 0x33BC, 33bc, _, RT_CODE_HASH_FROM_FILE, 8) /* falls; mode 1 at 50 or less */ \
    X(p, 0, 0x33DF, 33df, _, RT_CODE_HASH_FROM_FILE, 8) /* hops back or jumps at a player ahead */ \
    X(p, 0, 0x3437, 3437, _, RT_CODE_HASH_FROM_FILE, 8) /* lands: faces the player, mode 0 */ \
    X(p, 0, 0x345A, 345a, _, RT_CODE_HASH_FROM_FILE, 8) /* lands: faces the player, mode 4 */ \
    X(p, 0, 0x347D, 347d, _, RT_CODE_HASH_FROM_FILE, 8) /* seven shots ahead; mode 0 at 30 */ \
    X(p, 0, 0x34D0, 34d0, _, RT_CODE_HASH_FROM_FILE, 8) /* end: becomes type 42h */ \
    X(p, 0, 0x34E2, 34e2, _, RT_CODE_HASH_FROM_FILE, 8) /* walks on ground, flies in the air */ \
    X(p, 0, 0x34E8, 34e8, _, RT_CODE_HASH_FROM_FILE, 8) /* inside 34E2h: from the gravity step */ \
    X(p, 0, 0x34FC, 34fc, _, RT_CODE_HASH_FROM_FILE, 8) /* random x, aimed, swerves on 20-31 */ \
    X(p, 0, 0x3527, 3527, _, RT_CODE_HASH_FROM_FILE, 8) /* walks; a hit: mode 1 */ \
    X(p, 0, 0x354D, 354d, _, RT_CODE_HASH_FROM_FILE, 8) /* holds; mode 0 60 frames after a hit */ \
    X(p, 0, 0x3575, 3575, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, waits, EFh */ \
    X(p, 0, 0x357C, 357c, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, waits, ECh */ \
    X(p, 0, 0x3583, 3583, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, at once, EFh */ \
    X(p, 0, 0x358A, 358a, _, RT_CODE_HASH_FROM_FILE, 7) /* jumper, at once, ECh */ \
    X(p, 0, 0x35B8, 35b8, _, RT_CODE_HASH_FROM_FILE, 8) /* inside the jumpers: the start height */ \
    X(p, 0, 0x35E1, 35e1, _, RT_CODE_HASH_FROM_FILE, 8) /* stands; mode 1 at 25 or less */ \
    X(p, 0, 0x3600, 3600, _, RT_CODE_HASH_FROM_FILE, 8) /* throws two type 4Bh at pattern 5 */ \
    X(p, 0, 0x366D, 366d, _, RT_CODE_HASH_FROM_FILE, 8) /* falls, moves by its direction */ \
    X(p, 0, 0x367C, 367c, _, RT_CODE_HASH_FROM_FILE, 8) /* pattern 1, gate free: mode 1 on a draw */ \
    X(p, 0, 0x36AD, 36ad, _, RT_CODE_HASH_FROM_FILE, 8) /* the gated sequence: two children */ \
    X(p, 0, 0x373B, 373b, _, RT_CODE_HASH_FROM_FILE, 8) /* closing routine; RETF */ \
    X(p, 0, 0x3792, 3792, _, RT_CODE_HASH_FROM_FILE, 8) /* steps through the direction cycle */

#define ENEMY7_ENTRIES(X, p) ENEMY7_LIBRARY_ENTRIES(X, p) ENEMY7_STAGE_ENTRIES(X, p)
