// The entry list of the second stage's enemy overlay "ENEMY2.COM", in address
// order (see runtime/core/entries.h for the columns). Its hashes are the
// ones its description states.
//
// The rows of the enemy library (0016h-1825h): ENEMY2_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, with the library's stated hashes and its own where they differ;
// ENEMY2_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy2_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY2_STAGE_ENTRIES.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY2_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 0070) R(X, p, 0081) R(X, p, 00aa) R(X, p, 00ab)                                             \
    ENEMYLIB_OWN_ROW(X, p, 00b2, 0x36e7df34d0a48997ull)                                                 \
    R(X, p, 00c2) R(X, p, 00f8) R(X, p, 00fa) R(X, p, 0102) R(X, p, 0105) R(X, p, 0107)                 \
    R(X, p, 011f) R(X, p, 012c) R(X, p, 0136) R(X, p, 013f) R(X, p, 014a) R(X, p, 014e)                 \
    R(X, p, 0151) R(X, p, 015f) R(X, p, 0175) R(X, p, 0180) R(X, p, 01a2) R(X, p, 01ae)                 \
    R(X, p, 01d2) R(X, p, 01f4) R(X, p, 01ff) R(X, p, 0203) R(X, p, 022a)                               \
    ENEMYLIB_OWN_ROW(X, p, 029d, 0x4c892a528fe06486ull)                                                 \
    R(X, p, 02af) R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6)                 \
    R(X, p, 02f8) R(X, p, 02fc) R(X, p, 02ff) R(X, p, 034c) R(X, p, 0353) R(X, p, 0373)                 \
    R(X, p, 0392) R(X, p, 03d0) R(X, p, 0402) R(X, p, 0404)                                             \
    ENEMYLIB_OWN_ROW(X, p, 0429, 0xc1a5fe20eb10b78aull)                                                 \
    R(X, p, 0475) R(X, p, 04c6) R(X, p, 0581) R(X, p, 058a) R(X, p, 05b8) R(X, p, 05ec)                 \
    R(X, p, 05ff) R(X, p, 0607) R(X, p, 062a) R(X, p, 0652) R(X, p, 06ca) R(X, p, 06fc)                 \
    R(X, p, 0740) R(X, p, 074a) R(X, p, 074d) R(X, p, 07a1) R(X, p, 0814) R(X, p, 082d)                 \
    R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08e7) R(X, p, 08f8) R(X, p, 093e)                 \
    R(X, p, 096b) R(X, p, 0999) R(X, p, 09b9) R(X, p, 09d2) R(X, p, 0a41) R(X, p, 0a6c)                 \
    R(X, p, 0a75) R(X, p, 0a86) R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b10) R(X, p, 0b2a)                 \
    R(X, p, 0b44) R(X, p, 0b5d) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5) R(X, p, 0bbd)                 \
    R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c05) R(X, p, 0c1d) R(X, p, 0c36) R(X, p, 0c4e)                 \
    R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090) R(X, p, 1091) R(X, p, 10ad)                 \
    R(X, p, 114b) R(X, p, 11c3) R(X, p, 11fa) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f)                 \
    R(X, p, 127f) R(X, p, 1286) R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c)                 \
    R(X, p, 1344) R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd) R(X, p, 152d) R(X, p, 1593)                 \
    R(X, p, 163d) R(X, p, 1687) R(X, p, 1700) R(X, p, 1741) R(X, p, 17ed) R(X, p, 17ff)                 \
    R(X, p, 1808) R(X, p, 1812) R(X, p, 181c)
#define ENEMY2_LIBRARY_ENTRIES(X, p) ENEMY2_LIBRARY(ENEMYLIB_STATED_ROW, X, p)
#define ENEMY2_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x3813, 3813, watch_player, 0xe2df845dfdde04d6ull, 8) /* faces the player; mode 1/1 at 20 */ \
    X(p, 0, 0x3831, 3831, timed_walker, 0xb6db10309cff1c08ull, 8) /* walks; mode 3/3 from 200 */       \
    X(p, 0, 0x3859, 3859, late_become_type18_20, 0xe2dbd8a477e03a41ull, 8) /* type 18-20 from 10 */   \
    X(p, 0, 0x3868, 3868, _, 0x7f66151b9f027b51ull, 3) /* idle: the jump to 1090h */                  \
    X(p, 0, 0x386B, 386b, die_stop, 0xa75d720a86b8c565ull, 8) /* drop, mode 2/2, stop; RETF */     \
    X(p, 0, 0x38BE, 38be, wave_flier, 0x436f4242876ac592ull, 8) /* a 32-frame wave, steps sideways */   \
    X(p, 0, 0x38F3, 38f3, die_burst_type18_20, 0x6b5e173c17bfd850ull, 8) /* drop, burst, 18-20 */ \
    X(p, 0, 0x390F, 390f, die_burst_type21, 0xd1023ef2a1e24274ull, 8) /* drop, burst, type 21 */     \
    X(p, 0, 0x392B, 392b, _, 0x5da7f395f9f7f41eull, 8) /* mode 2/2 at exactly 10 */                   \
    X(p, 0, 0x3942, 3942, _, 0x80dbde1ba040043eull, 3) /* idle: the jump to 1090h */                  \
    X(p, 0, 0x3945, 3945, ledge_walker, 0x09321ca6b7a14348ull, 8) /* turns at 64 and edges, lunges */  \
    X(p, 0, 0x399A, 399a, lunge, 0x8507741f8b498068ull, 8) /* the lunge box on frames 6-10 */          \
    X(p, 0, 0x39DF, 39df, die_burst, 0xe931ce5106ae8803ull, 8) /* drop, mode 1/1, burst; RETF */   \
    X(p, 0, 0x39F0, 39f0, burst_spawner, 0xbd26cf49a8a10cbfull, 8) /* near: nine type-67 pieces */ \
    X(p, 0, 0x3A75, 3a75, random_pattern_faller, 0x4160355f9f0fa209ull, 8) /* pattern drawn, moves */  \
    X(p, 0, 0x3ADC, 3adc, flinching_walker, 0x6da954e06e0eab8cull, 8) /* walks; a hit: mode 1/1 */   \
    X(p, 0, 0x3B02, 3b02, flinch, 0xcb956dd65f7a3b06ull, 8) /* mode 0/0 after 60 quiet frames */       \
    X(p, 0, 0x3B2A, 3b2a, aim_and_wait, 0x2872e95efa1c666aull, 8) /* placed, aimed; mode 1/1 at 20 */ \
    X(p, 0, 0x3B4B, 3b4b, turning_chaser, 0x4933f2346c5ad418ull, 8) /* turns by 6 every 8th frame */ \
    X(p, 0, 0x3B63, 3b63, hopper, 0xdd6f18ebf2f36e22ull, 8) /* -8 a frame while blocked; steps */     \
    X(p, 0, 0x3B80, 3b80, _, 0x2588e2acdbaefdb7ull, 8) /* class 4/5 by frame, +9 by pattern */ \
    X(p, 0, 0x3B9E, 3b9e, drop_and_land, 0x83b8513eed30d750ull, 8) /* falls, lands; mode 1/1 at 68 */ \
    X(p, 0, 0x3BC4, 3bc4, band_spawner, 0xe3a99808ac79a85dull, 8) /* type 64 on odd 15-23 */       \
    X(p, 0, 0x3C08, 3c08, band_leaper, 0xf169e11305607dc2ull, 8) /* leaps from the band at 30 */ \
    X(p, 0, 0x3C49, 3c49, closing_sweep, 0x069ad45fd98a62fcull, 8) /* sweep, type 23, service 9 */

#define ENEMY2_ENTRIES(X, p) ENEMY2_LIBRARY_ENTRIES(X, p) ENEMY2_STAGE_ENTRIES(X, p)
