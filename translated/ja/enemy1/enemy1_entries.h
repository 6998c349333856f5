// The entry list of the first stage's enemy overlay "ENEMY1.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h): ENEMY1_LIBRARY names which of
// the library's rows (translated/modules/enemylib/enemylib_entries.h) the
// overlay has, their hashes taken from the user's file;
// ENEMY1_LIBRARY_ENTRIES expands them into rows of the usual columns, whose
// functions are aliases enemy1_<offset> of enemylib_<offset>.
// The stage's own routines follow in ENEMY1_STAGE_ENTRIES.
#pragma once
#include "translated/modules/enemylib/enemylib_entries.h"

#define ENEMY1_LIBRARY(R, X, p)                                                                         \
    R(X, p, 0016) R(X, p, 0017) R(X, p, 001b) R(X, p, 001f) R(X, p, 0023) R(X, p, 0027)                 \
    R(X, p, 0028) R(X, p, 002d) R(X, p, 0032) R(X, p, 0037) R(X, p, 0046) R(X, p, 0051)                 \
    R(X, p, 005f) R(X, p, 0062) R(X, p, 006f) R(X, p, 0070) R(X, p, 007a) R(X, p, 0080)                 \
    R(X, p, 0081) R(X, p, 009f) R(X, p, 00ab) R(X, p, 00b2) R(X, p, 00bf) R(X, p, 0102)                 \
    R(X, p, 0105) R(X, p, 0107) R(X, p, 011f) R(X, p, 012c) R(X, p, 013c) R(X, p, 013f)                 \
    R(X, p, 014a) R(X, p, 014e) R(X, p, 0151) R(X, p, 015f) R(X, p, 0175) R(X, p, 01b0)                 \
    R(X, p, 01e2) R(X, p, 01e6) R(X, p, 01f4) R(X, p, 01ff) R(X, p, 0203) R(X, p, 0221)                 \
    R(X, p, 0223) R(X, p, 022a) R(X, p, 0233) R(X, p, 0266) R(X, p, 028e) R(X, p, 029d)                 \
    R(X, p, 02b2) R(X, p, 02d8) R(X, p, 02f0) R(X, p, 02f2) R(X, p, 02f4) R(X, p, 02f6)                 \
    R(X, p, 02f8) R(X, p, 02fc) R(X, p, 02ff) R(X, p, 0301) R(X, p, 0308) R(X, p, 030e)                 \
    R(X, p, 0325) R(X, p, 0330) R(X, p, 033e) R(X, p, 034c) R(X, p, 0353) R(X, p, 0356)                 \
    R(X, p, 035c) R(X, p, 0368) R(X, p, 036e) R(X, p, 0373) R(X, p, 0375) R(X, p, 0381)                 \
    R(X, p, 0382) R(X, p, 0392) R(X, p, 03d0) R(X, p, 03e8) R(X, p, 03f2) R(X, p, 03f8)                 \
    R(X, p, 03ff) R(X, p, 0404) R(X, p, 040a) R(X, p, 040c) R(X, p, 0413) R(X, p, 0416)                 \
    R(X, p, 041f) R(X, p, 0429) R(X, p, 042e) R(X, p, 0440) R(X, p, 044e) R(X, p, 0475)                 \
    R(X, p, 048a) R(X, p, 04b2) R(X, p, 04b8) R(X, p, 04c6) R(X, p, 0581) R(X, p, 058a)                 \
    R(X, p, 05ec) R(X, p, 0601) R(X, p, 062a) R(X, p, 0652) R(X, p, 06ca) R(X, p, 0740)                 \
    R(X, p, 074a) R(X, p, 074d) R(X, p, 07a1) R(X, p, 07b2) R(X, p, 0806) R(X, p, 0814)                 \
    R(X, p, 082d) R(X, p, 0847) R(X, p, 0854) R(X, p, 08a0) R(X, p, 08e7) R(X, p, 08f8)                 \
    R(X, p, 093e) R(X, p, 094d) R(X, p, 096b) R(X, p, 0999) R(X, p, 09b8) R(X, p, 09b9)                 \
    R(X, p, 09d2) R(X, p, 0a04) R(X, p, 0a20) R(X, p, 0a41) R(X, p, 0a6c) R(X, p, 0a75)                 \
    R(X, p, 0a86) R(X, p, 0adc) R(X, p, 0af6) R(X, p, 0b00) R(X, p, 0b10) R(X, p, 0b2a)                 \
    R(X, p, 0b44) R(X, p, 0b5d) R(X, p, 0b74) R(X, p, 0b75) R(X, p, 0b8d) R(X, p, 0ba5)                 \
    R(X, p, 0bbd) R(X, p, 0bd5) R(X, p, 0bed) R(X, p, 0c04) R(X, p, 0c05) R(X, p, 0c1d)                 \
    R(X, p, 0c36) R(X, p, 0c4e) R(X, p, 0c67) R(X, p, 0c80) R(X, p, 0c89) R(X, p, 1090)                 \
    R(X, p, 1091) R(X, p, 10ad) R(X, p, 114b) R(X, p, 1172) R(X, p, 11c3) R(X, p, 11fa)                 \
    R(X, p, 1200) R(X, p, 1203) R(X, p, 122a) R(X, p, 123e) R(X, p, 125f) R(X, p, 127f)                 \
    R(X, p, 1286) R(X, p, 128d) R(X, p, 132c) R(X, p, 1334) R(X, p, 133c) R(X, p, 1344)                 \
    R(X, p, 1455) R(X, p, 147b) R(X, p, 14dd) R(X, p, 14eb) R(X, p, 152d) R(X, p, 1593)                 \
    R(X, p, 15b8) R(X, p, 163d) R(X, p, 1687) R(X, p, 1741) R(X, p, 17ed) R(X, p, 1808)
#define ENEMY1_LIBRARY_ENTRIES(X, p) ENEMY1_LIBRARY(ENEMYLIB_FILE_ROW, X, p)
#define ENEMY1_STAGE_ENTRIES(X, p) \
    X(p, 0, 0x37DE, 37de, _, RT_CODE_HASH_FROM_FILE, 8) /* walker: falls, faces the player every 16th frame, steps */ \
    X(p, 0, 0x3800, 3800, _, RT_CODE_HASH_FROM_FILE, 8) /* from the turn to the player */                      \
    X(p, 0, 0x3809, 3809, _, RT_CODE_HASH_FROM_FILE, 8) /* faller: mode 0 on landing */                        \
    X(p, 0, 0x3823, 3823, _, RT_CODE_HASH_FROM_FILE, 8) /* walker facing at animation step 1 */                \
    X(p, 0, 0x384E, 384e, _, RT_CODE_HASH_FROM_FILE, 8) /* faller: mode 0 on landing */                        \
    X(p, 0, 0x3904, 3904, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 1 when the player comes within 20 pixels */    \
    X(p, 0, 0x3921, 3921, _, RT_CODE_HASH_FROM_FILE, 8) /* faller: from frame 10 map collision, mode 0 on landing */ \
    X(p, 0, 0x3944, 3944, _, RT_CODE_HASH_FROM_FILE, 8) /* walker that charges near the player */              \
    X(p, 0, 0x3986, 3986, _, RT_CODE_HASH_FROM_FILE, 8) /* leaper: jumps at frame 6 */                         \
    X(p, 0, 0x39B8, 39b8, _, RT_CODE_HASH_FROM_FILE, 8) /* walker that turns at walls and pauses at frame 80 */ \
    X(p, 0, 0x39E8, 39e8, _, RT_CODE_HASH_FROM_FILE, 8) /* dash back to mode 0 on turning or at frame 20 */    \
    X(p, 0, 0x3A2B, 3a2b, _, RT_CODE_HASH_FROM_FILE, 8) /* faller that arms itself at frame 10 */              \
    X(p, 0, 0x3A67, 3a67, _, RT_CODE_HASH_FROM_FILE, 8) /* shooter: type 75 at animation step 2 */             \
    X(p, 0, 0x3A9C, 3a9c, _, RT_CODE_HASH_FROM_FILE, 8) /* horizontal mover, type 17 when blocked */           \
    X(p, 0, 0x3AAE, 3aae, _, RT_CODE_HASH_FROM_FILE, 8) /* dropper released once the player is past */         \
    X(p, 0, 0x3AE1, 3ae1, _, RT_CODE_HASH_FROM_FILE, 8) /* walker answering every hit with mode 1 */           \
    X(p, 0, 0x3B01, 3b01, _, RT_CODE_HASH_FROM_FILE, 6) /* from the step */                                    \
    X(p, 0, 0x3B07, 3b07, _, RT_CODE_HASH_FROM_FILE, 8) /* mode 0 after 60 frames without a hit */             \
    X(p, 0, 0x3B2F, 3b2f, _, RT_CODE_HASH_FROM_FILE, 8) /* hopper: jumps at animation step 3 */                \
    X(p, 0, 0x3B48, 3b48, _, RT_CODE_HASH_FROM_FILE, 8) /* hopper: jumps and turns at animation step 3 */      \
    X(p, 0, 0x3F6E, 3f6e, _, RT_CODE_HASH_FROM_FILE, 8) /* falls and steps along its direction */              \
    X(p, 0, 0x3F7D, 3f7d, _, RT_CODE_HASH_FROM_FILE, 8) /* builder of two attached parts */                    \
    X(p, 0, 0x3FB5, 3fb5, _, RT_CODE_HASH_FROM_FILE, 8) /* falls to camera y + 163, then the next mode */      \
    X(p, 0, 0x3FE4, 3fe4, _, RT_CODE_HASH_FROM_FILE, 8) /* rises to camera y + 90, then the next mode */       \
    X(p, 0, 0x3FEB, 3feb, _, RT_CODE_HASH_FROM_FILE, 8) /* with AX as found */                                 \
    X(p, 0, 0x4005, 4005, _, RT_CODE_HASH_FROM_FILE, 8) /* circling flyer dropping onto the player */          \
    X(p, 0, 0x4049, 4049, _, RT_CODE_HASH_FROM_FILE, 8) /* from the column test, AX and CX as found */         \
    X(p, 0, 0x4068, 4068, _, RT_CODE_HASH_FROM_FILE, 8) /* twin shooter: two type 50 at animation step 8 */    \
    X(p, 0, 0x40A4, 40a4, _, RT_CODE_HASH_FROM_FILE, 8) /* attached part: follows its parent, fires in bursts */ \
    X(p, 0, 0x40D0, 40d0, _, RT_CODE_HASH_FROM_FILE, 8) /* from the y offset, AX BP DI as found */             \
    X(p, 0, 0x4144, 4144, _, RT_CODE_HASH_FROM_FILE, 8) /* from the shot's type, AX as found */                \
    X(p, 0, 0x4167, 4167, _, RT_CODE_HASH_FROM_FILE, 8) /* on the fourth call replaced by type 56, x - 6 */    \
    X(p, 0, 0x41A2, 41a2, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, x - 3 */                                  \
    X(p, 0, 0x41DD, 41dd, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, x */                                      \
    X(p, 0, 0x4215, 4215, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, x + 3 */                                  \
    X(p, 0, 0x424C, 424c, _, RT_CODE_HASH_FROM_FILE, 4) /* the last pop and the end */                         \
    X(p, 0, 0x4250, 4250, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, x + 6 */                                  \
    X(p, 0, 0x428B, 428b, _, RT_CODE_HASH_FROM_FILE, 3) /* does nothing */                                     \
    X(p, 0, 0x428E, 428e, _, RT_CODE_HASH_FROM_FILE, 8) /* stage end: sweep, type 23, service 9 */

#define ENEMY1_ENTRIES(X, p) ENEMY1_LIBRARY_ENTRIES(X, p) ENEMY1_STAGE_ENTRIES(X, p)
