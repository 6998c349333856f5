// The entry list of the eighth stage's enemy overlay "ENEMY8.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY8_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file;
// ENEMY8_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy8_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY8_STAGE_ENTRIES,
// all translated.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY8_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 00ab) R(X, p, 00b2) R(X, p, 00b8) R(X, p, 00c2)                 \
    R(X, p, 00ce) R(X, p, 00eb) R(X, p, 0107) R(X, p, 011f) R(X, p, 012c) R(X, p, 012e)                 \
    R(X, p, 0136) R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 0175) R(X, p, 01f4)                 \
    R(X, p, 01ff) R(X, p, 0203) R(X, p, 0207) R(X, p, 022a) R(X, p, 029d) R(X, p, 02af)                 \
    R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6) R(X, p, 02f8)                 \
    R(X, p, 02fc) R(X, p, 02ff) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373) R(X, p, 0392)                 \
    R(X, p, 03d0) R(X, p, 03ec) R(X, p, 03ef) R(X, p, 0404) R(X, p, 0429) R(X, p, 0475)                 \
    R(X, p, 04c6) R(X, p, 050d) R(X, p, 0512) R(X, p, 0581) R(X, p, 058a) R(X, p, 05ec)                 \
    R(X, p, 0652) R(X, p, 06ca) R(X, p, 06fc) R(X, p, 0740) R(X, p, 074a) R(X, p, 074d)                 \
    R(X, p, 07a1) R(X, p, 0814) R(X, p, 082d) R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0)                 \
    R(X, p, 08e7) R(X, p, 08f8) R(X, p, 093e) R(X, p, 096b) R(X, p, 0999) R(X, p, 09b9)                 \
    R(X, p, 09d2) R(X, p, 09e8) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75) R(X, p, 0a86)                 \
    R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a) R(X, p, 0b44) R(X, p, 0b5d)                 \
    R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd) R(X, p, 0bd5) R(X, p, 0bed)                 \
    R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e) R(X, p, 0c67) R(X, p, 0c80)                 \
    R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad) R(X, p, 114b) R(X, p, 11c3)                 \
    R(X, p, 11fa) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f) R(X, p, 127f) R(X, p, 1286)                 \
    R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c) R(X, p, 1344) R(X, p, 1455)                 \
    R(X, p, 147b) R(X, p, 14dd) R(X, p, 152d) R(X, p, 1593) R(X, p, 163d) R(X, p, 1687)                 \
    R(X, p, 1741) R(X, p, 17ed) R(X, p, 17ff) R(X, p, 1808)
#define ENEMY8_LIBRARY_ENTRIES(X, p) ENEMY8_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
#define ENEMY8_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x385F, 385f, drop_bounce, RT_CODE_HASH_FROM_FILE, 8) /* rumbles, enters at 24, bounces */     \
    X(p, 0, 0x38D7, 38d7, surface_profile, RT_CODE_HASH_FROM_FILE, 8) /* catches the player, +1 */         \
    X(p, 0, 0x38DF, 38df, _, RT_CODE_HASH_FROM_FILE, 8) /* surface_profile, the probe shifted by -1 */      \
    X(p, 0, 0x392D, 392d, _, RT_CODE_HASH_FROM_FILE, 8) /* inside: the first vertical test */              \
    X(p, 0, 0x392F, 392f, _, RT_CODE_HASH_FROM_FILE, 8) /* inside: the second vertical test */             \
    X(p, 0, 0x39A6, 39a6, wave_flyer, RT_CODE_HASH_FROM_FILE, 8) /* placed once at the far edge, weaves */ \
    X(p, 0, 0x39E8, 39e8, _, RT_CODE_HASH_FROM_FILE, 8) /* the weave alone */                              \
    X(p, 0, 0x3A1D, 3a1d, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, burst, types 18-20, 1Bh */                \
    X(p, 0, 0x3A39, 3a39, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, burst, type 21, 1Bh */                    \
    X(p, 0, 0x3A55, 3a55, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 2/2 and strength 5 at 10 */                \
    X(p, 0, 0x3A6C, 3a6c, _, RT_CODE_HASH_FROM_FILE, 8) /* the end jump alone */                           \
    X(p, 0, 0x3A6F, 3a6f, patrol, RT_CODE_HASH_FROM_FILE, 8) /* turns at 64 and edges, strikes */          \
    X(p, 0, 0x3AC4, 3ac4, strike, RT_CODE_HASH_FROM_FILE, 8) /* the strike box 6-9, back at 10 */          \
    X(p, 0, 0x3B09, 3b09, _, RT_CODE_HASH_FROM_FILE, 8) /* drop, mode 1/1, burst */                        \
    X(p, 0, 0x3B1A, 3b1a, burst_fragments, RT_CODE_HASH_FROM_FILE, 8) /* near: nine type-68 */             \
    X(p, 0, 0x3B9F, 3b9f, fragment, RT_CODE_HASH_FROM_FILE, 8) /* pattern drawn, falls, moves */           \
    X(p, 0, 0x3BBF, 3bbf, _, RT_CODE_HASH_FROM_FILE, 8) /* faces the player, rises by 8 */                 \
    X(p, 0, 0x3BDC, 3bdc, _, RT_CODE_HASH_FROM_FILE, 8) /* class by parity, +9 by pattern */               \
    X(p, 0, 0x3BFA, 3bfa, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 every 32 frames */                     \
    X(p, 0, 0x3C13, 3c13, watch_walker, RT_CODE_HASH_FROM_FILE, 8) /* mode 1/1 near the player */          \
    X(p, 0, 0x3C3D, 3c3d, shoot_once, RT_CODE_HASH_FROM_FILE, 8) /* a shot at 13, mode 0/0 at 20 */        \
    X(p, 0, 0x3C88, 3c88, _, RT_CODE_HASH_FROM_FILE, 8) /* moves along its direction */                    \
    X(p, 0, 0x3CA0, 3ca0, circle_mode, RT_CODE_HASH_FROM_FILE, 8) /* turns by 8, fires 1 in 16 */          \
    X(p, 0, 0x3CC9, 3cc9, fire_mode, RT_CODE_HASH_FROM_FILE, 8) /* shots at 10, 15, 20 */                  \
    X(p, 0, 0x3D1C, 3d1c, recoil_mode, RT_CODE_HASH_FROM_FILE, 8) /* two steps home, mode 0/0 */           \
    X(p, 0, 0x3D81, 3d81, strength_watch, RT_CODE_HASH_FROM_FILE, 8) /* near: mode 2/2 on a hit */         \
    X(p, 0, 0x3D9D, 3d9d, set_mark, RT_CODE_HASH_FROM_FILE, 8) /* near: the marker record */               \
    X(p, 0, 0x3DD5, 3dd5, follow_mark, RT_CODE_HASH_FROM_FILE, 8) /* steps along the marker */             \
    X(p, 0, 0x3E49, 3e49, edge_spawner, RT_CODE_HASH_FROM_FILE, 8) /* type 71 every 64 frames */           \
    X(p, 0, 0x3E79, 3e79, closing, RT_CODE_HASH_FROM_FILE, 8) /* type 23, service 9, the flag */          

#define ENEMY8_ENTRIES(X, p) ENEMY8_LIBRARY_ENTRIES(X, p) ENEMY8_STAGE_ENTRIES(X, p)
