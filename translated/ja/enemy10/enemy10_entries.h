// The entry list of the tenth stage's enemy overlay "ENEMY10.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY10_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file (and the English build's own);
// ENEMY10_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy10_<offset> of enemylib_<offset>.
// The stage's own routines (36F5h-401Fh) follow in
// ENEMY10_STAGE_ENTRIES, with their role names. The four that show texts
// have a row for each build (RT_JA_ONLY, RT_EN_ONLY): each build's function
// passes its own texts to the one body.
//
// The English build's "en/ENEMY10.COM" expands the same list: it has one
// more library entry, 01BBh (marked), and states its own hashes of 01BBh,
// 03FFh and 05FFh.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY10_LIBRARY(R, X, p)                                                                        \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 003c) R(X, p, 0046)                 \
    R(X, p, 0051) R(X, p, 0070) R(X, p, 0081) R(X, p, 00ab) R(X, p, 00b2) R(X, p, 00fe)                 \
    R(X, p, 0102) R(X, p, 0105) R(X, p, 0107) R(X, p, 012c) R(X, p, 013c) R(X, p, 0141)                 \
    R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0175)                                             \
    ENEMYLIB_MARKED_ROW(X, p, 01bb, 0x337a37cd113ce4d1ull, RT_EN_ONLY)                                  \
    R(X, p, 01f4) R(X, p, 0203) R(X, p, 020e) R(X, p, 022a) R(X, p, 029d) R(X, p, 02b2)                 \
    R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8)                 \
    R(X, p, 02fc) R(X, p, 02ff) R(X, p, 030b) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373)                 \
    R(X, p, 0392) R(X, p, 03b6) R(X, p, 03d0)                                                           \
    ENEMYLIB_MARKED_ROW(X, p, 03ff, RT_CODE_HASH_FROM_FILE, RT_EN_HASH(0x0a719707b6d4a059ull))          \
    R(X, p, 0404) R(X, p, 040a) R(X, p, 040c) R(X, p, 0429) R(X, p, 0475) R(X, p, 04b2)                 \
    R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0581) R(X, p, 05ec)                                             \
    ENEMYLIB_MARKED_ROW(X, p, 05ff, RT_CODE_HASH_FROM_FILE, RT_EN_HASH(0x0a70e207b6d36ccaull))          \
    R(X, p, 063a) R(X, p, 0640) R(X, p, 0652) R(X, p, 06ca) R(X, p, 0740) R(X, p, 074a)                 \
    R(X, p, 074d) R(X, p, 07a1) R(X, p, 0814) R(X, p, 0820) R(X, p, 082d) R(X, p, 083a)                 \
    R(X, p, 083d) R(X, p, 0847) R(X, p, 08a0) R(X, p, 08e7) R(X, p, 08f8) R(X, p, 0900)                 \
    R(X, p, 093e) R(X, p, 094d) R(X, p, 096b) R(X, p, 0999) R(X, p, 09b9) R(X, p, 09d2)                 \
    R(X, p, 09e8) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75) R(X, p, 0a86) R(X, p, 0adc)                 \
    R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44) R(X, p, 0b5d) R(X, p, 0b75)                 \
    R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd) R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c05)                 \
    R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e) R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89)                 \
    R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad) R(X, p, 114b) R(X, p, 11bb) R(X, p, 11c3)                 \
    R(X, p, 11fa) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f) R(X, p, 127f) R(X, p, 1286)                 \
    R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c) R(X, p, 1344) R(X, p, 1455)                 \
    R(X, p, 147b) R(X, p, 14dd) R(X, p, 152d) R(X, p, 1593) R(X, p, 15b8) R(X, p, 163d)                 \
    R(X, p, 1687) R(X, p, 1741)
#define ENEMY10_LIBRARY_ENTRIES(X, p) ENEMY10_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
#define ENEMY10_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x36F5, 36f5, jump_in_dialogue, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* an arc from pattern 52; at 60 mode 1/1 and nine texts */ \
    X(p, 0, 0x36F5, 36f5, jump_in_dialogue, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3800, 3800, dialogue_last_three, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* inside 36F5h: the dialogue's last three texts */ \
    X(p, 0, 0x3800, 3800, dialogue_last_three, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3865, 3865, hover_flyer, RT_CODE_HASH_FROM_FILE, 8) /* hovers between targets; mode 2/2 at rest */ \
    X(p, 0, 0x394F, 394f, ring_launcher, RT_CODE_HASH_FROM_FILE, 8) /* a ring of eight at frame 76; mode 1/1 from pattern 79 */ \
    X(p, 0, 0x39EC, 39ec, speed_up, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 from 5 with both speeds doubled */ \
    X(p, 0, 0x3A12, 3a12, delayed_aim, RT_CODE_HASH_FROM_FILE, 8) /* stands for +68 frames, aims once */ \
    X(p, 0, 0x3A40, 3a40, pause_then_leave, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2 from 18 */ \
    X(p, 0, 0x3A56, 3a56, column_jumper, RT_CODE_HASH_FROM_FILE, 8) /* shakes, then jumps between five columns */ \
    X(p, 0, 0x3AE8, 3ae8, row_and_spread, RT_CODE_HASH_FROM_FILE, 8) /* a row at 5, a spread at 18 */ \
    X(p, 0, 0x3B7E, 3b7e, flashing_marker, RT_CODE_HASH_FROM_FILE, 8) /* colours, effect 21h at 3; never moves */ \
    X(p, 0, 0x3BB7, 3bb7, levelling_mover, RT_CODE_HASH_FROM_FILE, 8) /* horizontal from 5 */ \
    X(p, 0, 0x3BD0, 3bd0, three_mode_entry, RT_CODE_HASH_FROM_FILE, 8) /* mode 0: rise, drop, hold, lift, anchor */ \
    X(p, 0, 0x3C7D, 3c7d, path_mode, RT_CODE_HASH_FROM_FILE, 8) /* mode 1: the path about the anchor */ \
    X(p, 0, 0x3D59, 3d59, jump_mode, RT_CODE_HASH_FROM_FILE, 8) /* mode 2: jump, fall, hold, lift */ \
    X(p, 0, 0x3DE2, 3de2, two_pattern_gun, RT_CODE_HASH_FROM_FILE, 8) /* the stream or the pairs every 128 frames */ \
    X(p, 0, 0x3E74, 3e74, stream_effect, RT_CODE_HASH_FROM_FILE, 8) /* inside 3DE2h: the stream's effect, then the hit test */ \
    X(p, 0, 0x3EA7, 3ea7, wave_step, RT_CODE_HASH_FROM_FILE, 8) /* near: BH += the wave byte; RET */ \
    X(p, 0, 0x3EDD, 3edd, bouncer, RT_CODE_HASH_FROM_FILE, 8) /* mirrors at the view's box; expires from 100 */ \
    X(p, 0, 0x3F28, 3f28, expire_on_bounce, RT_CODE_HASH_FROM_FILE, 8) /* frees from 100; RET */ \
    X(p, 0, 0x3F33, 3f33, straight_mover, RT_CODE_HASH_FROM_FILE, 8) /* steps along its direction */ \
    X(p, 0, 0x3F3C, 3f3c, closing_callback, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* a text, the call-back, the sweep, a type-23 object; RETF */ \
    X(p, 0, 0x3F3C, 3f3c, closing_callback, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English text */ \
    X(p, 0, 0x3F8D, 3f8d, closing_two_texts, RT_CODE_HASH_FROM_FILE, 8, RT_JA_ONLY) /* two texts, the sweep, a type-23 object, service 9; RETF */ \
    X(p, 0, 0x3F8D, 3f8d, closing_two_texts, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* the same with the English texts */ \
    X(p, 0, 0x3FED, 3fed, closing_type23, RT_CODE_HASH_FROM_FILE, 8) /* service 9, the call-back, type 23, service 15; RETF */ \
    X(p, 0, 0x4006, 4006, callback_call, RT_CODE_HASH_FROM_FILE, 8) /* inside 3FEDh: from the far call through the cell */

#define ENEMY10_ENTRIES(X, p) ENEMY10_LIBRARY_ENTRIES(X, p) ENEMY10_STAGE_ENTRIES(X, p)
