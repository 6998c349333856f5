// The entry list of the first stage's enemy overlay "ENEMY1.COM", in address
// order (see runtime/core/entries.h for the columns). Every code hash is
// taken from the user's file once build detection has verified it.
//
// The rows of the enemy library (0016h-1825h) name functions of the shared
// library: ENEMY1_LIBRARY_ENTRIES expands to aliases enemy1_<offset> of
// enemylib_<offset>. The stage's own routines follow in ENEMY1_STAGE_ENTRIES.
#pragma once
#include "runtime/core/entries.h"

#define ENEMY1_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0016, 0016, _, RT_CODE_HASH_FROM_FILE, 8) /* host service AX */                                   \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x001B, 001b, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x001F, 001f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0023, 0023, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0027, 0027, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x0028, 0028, _, RT_CODE_HASH_FROM_FILE, 6)                                                         \
    X(p, 0, 0x002D, 002d, _, RT_CODE_HASH_FROM_FILE, 1) /* the host call's final RET */                         \
    X(p, 0, 0x0032, 0032, _, RT_CODE_HASH_FROM_FILE, 8) /* save the host registers */                           \
    X(p, 0, 0x0037, 0037, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0046, 0046, _, RT_CODE_HASH_FROM_FILE, 8) /* set the camera words */                              \
    X(p, 0, 0x0051, 0051, _, RT_CODE_HASH_FROM_FILE, 8) /* gravity step */                                      \
    X(p, 0, 0x005F, 005f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0062, 0062, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x006F, 006f, _, RT_CODE_HASH_FROM_FILE, 1) /* its RET */                                           \
    X(p, 0, 0x0070, 0070, _, RT_CODE_HASH_FROM_FILE, 8) /* landing */                                           \
    X(p, 0, 0x007A, 007a, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x0080, 0080, _, RT_CODE_HASH_FROM_FILE, 1) /* its RET */                                           \
    X(p, 0, 0x0081, 0081, _, RT_CODE_HASH_FROM_FILE, 8) /* landing with a rebound */                            \
    X(p, 0, 0x009F, 009f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x00AB, 00ab, _, RT_CODE_HASH_FROM_FILE, 7) /* far: the marked walk */                              \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8) /* the full serial walk */                              \
    X(p, 0, 0x00BF, 00bf, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0102, 0102, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0105, 0105, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0107, 0107, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x011F, 011f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x013C, 013c, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x013F, 013f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x014A, 014a, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x014E, 014e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0151, 0151, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x015F, 015f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0175, 0175, _, RT_CODE_HASH_FROM_FILE, 8) /* far: full walk on request, edge pass, marked walk */ \
    X(p, 0, 0x01B0, 01b0, _, RT_CODE_HASH_FROM_FILE, 3)                                                         \
    X(p, 0, 0x01E2, 01e2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x01E6, 01e6, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x01F4, 01f4, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x01FF, 01ff, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0221, 0221, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0223, 0223, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x022A, 022a, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0233, 0233, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0266, 0266, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x028E, 028e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x029D, 029d, _, RT_CODE_HASH_FROM_FILE, 8) /* the marked walk */                                   \
    X(p, 0, 0x02B2, 02b2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02D8, 02d8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02F0, 02f0, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02F2, 02f2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02F4, 02f4, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02F6, 02f6, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02F8, 02f8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02FC, 02fc, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x02FF, 02ff, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0301, 0301, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0308, 0308, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x030E, 030e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0325, 0325, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0330, 0330, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x033E, 033e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x034C, 034c, _, RT_CODE_HASH_FROM_FILE, 6)                                                         \
    X(p, 0, 0x0353, 0353, _, RT_CODE_HASH_FROM_FILE, 8) /* CF set: refuse the record at x CX */                 \
    X(p, 0, 0x0356, 0356, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x035C, 035c, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0368, 0368, _, RT_CODE_HASH_FROM_FILE, 5)                                                         \
    X(p, 0, 0x036E, 036e, _, RT_CODE_HASH_FROM_FILE, 1) /* the filter's RET */                                  \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8) /* slot of DS:SI */                                     \
    X(p, 0, 0x0375, 0375, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0381, 0381, _, RT_CODE_HASH_FROM_FILE, 8) /* record of the parent slot */                         \
    X(p, 0, 0x0382, 0382, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0392, 0392, _, RT_CODE_HASH_FROM_FILE, 8) /* take the first free record */                        \
    X(p, 0, 0x03D0, 03d0, _, RT_CODE_HASH_FROM_FILE, 8) /* take the eighth free record */                       \
    X(p, 0, 0x03E8, 03e8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x03F2, 03f2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x03F8, 03f8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x03FF, 03ff, _, RT_CODE_HASH_FROM_FILE, 2)                                                         \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 8) /* fill DS:SI from type AL */                           \
    X(p, 0, 0x040A, 040a, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x040C, 040c, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0413, 0413, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0416, 0416, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x041F, 041f, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0429, 0429, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x042E, 042e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0440, 0440, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x044E, 044e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x048A, 048a, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x04B2, 04b2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x04B8, 04b8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x04C6, 04c6, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0581, 0581, _, RT_CODE_HASH_FROM_FILE, 5) /* free DS:SI */                                        \
    X(p, 0, 0x058A, 058a, _, RT_CODE_HASH_FROM_FILE, 8) /* horizontal step */                                   \
    X(p, 0, 0x05EC, 05ec, _, RT_CODE_HASH_FROM_FILE, 8) /* face the player */                                   \
    X(p, 0, 0x0601, 0601, _, RT_CODE_HASH_FROM_FILE, 5)                                                         \
    X(p, 0, 0x062A, 062a, _, RT_CODE_HASH_FROM_FILE, 8) /* aim at the player */                                 \
    X(p, 0, 0x0652, 0652, _, RT_CODE_HASH_FROM_FILE, 8) /* step along the direction */                          \
    X(p, 0, 0x06CA, 06ca, _, RT_CODE_HASH_FROM_FILE, 8) /* is the player level? */                              \
    X(p, 0, 0x0740, 0740, _, RT_CODE_HASH_FROM_FILE, 8) /* re-type DS:SI in place */                            \
    X(p, 0, 0x074A, 074a, _, RT_CODE_HASH_FROM_FILE, 8) /* set the mode */                                      \
    X(p, 0, 0x074D, 074d, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x07A1, 07a1, _, RT_CODE_HASH_FROM_FILE, 8) /* drop the carried item */                             \
    X(p, 0, 0x07B2, 07b2, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0806, 0806, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0814, 0814, _, RT_CODE_HASH_FROM_FILE, 8) /* become type 18-20 */                                 \
    X(p, 0, 0x082D, 082d, _, RT_CODE_HASH_FROM_FILE, 8) /* become type 21 */                                    \
    X(p, 0, 0x0847, 0847, _, RT_CODE_HASH_FROM_FILE, 8) /* become type 17 */                                    \
    X(p, 0, 0x0854, 0854, _, RT_CODE_HASH_FROM_FILE, 8) /* probe ahead */                                       \
    X(p, 0, 0x08A0, 08a0, _, RT_CODE_HASH_FROM_FILE, 8) /* blink by strength */                                 \
    X(p, 0, 0x08E7, 08e7, _, RT_CODE_HASH_FROM_FILE, 8) /* stop DS:SI */                                        \
    X(p, 0, 0x08F8, 08f8, _, RT_CODE_HASH_FROM_FILE, 8) /* sweep: to group 19 */                                \
    X(p, 0, 0x093E, 093e, _, RT_CODE_HASH_FROM_FILE, 8) /* sweep: reset types 47 on */                          \
    X(p, 0, 0x094D, 094d, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x096B, 096b, _, RT_CODE_HASH_FROM_FILE, 8) /* sweep: reset types 63 on */                          \
    X(p, 0, 0x0999, 0999, _, RT_CODE_HASH_FROM_FILE, 8) /* far: vanish */                                       \
    X(p, 0, 0x09B8, 09b8, _, RT_CODE_HASH_FROM_FILE, 1) /* its RETF */                                          \
    X(p, 0, 0x09B9, 09b9, _, RT_CODE_HASH_FROM_FILE, 8) /* far: end as type 18-20 */                            \
    X(p, 0, 0x09D2, 09d2, _, RT_CODE_HASH_FROM_FILE, 8) /* far: end as type 21 */                               \
    X(p, 0, 0x0A04, 0a04, _, RT_CODE_HASH_FROM_FILE, 8) /* far: end as type 18-20 moving on */                  \
    X(p, 0, 0x0A20, 0a20, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0A41, 0a41, _, RT_CODE_HASH_FROM_FILE, 8) /* far: turn back and step */                           \
    X(p, 0, 0x0A6C, 0a6c, _, RT_CODE_HASH_FROM_FILE, 1) /* a lone RETF */                                       \
    X(p, 0, 0x0A75, 0a75, _, RT_CODE_HASH_FROM_FILE, 8) /* far: end as type 17, service 5 */                    \
    X(p, 0, 0x0A86, 0a86, _, RT_CODE_HASH_FROM_FILE, 8) /* far: defeat, the type's outcome */                   \
    X(p, 0, 0x0ADC, 0adc, _, RT_CODE_HASH_FROM_FILE, 8) /* outcome actions */                                   \
    X(p, 0, 0x0AF6, 0af6, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B00, 0b00, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B10, 0b10, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B2A, 0b2a, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B44, 0b44, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B5D, 0b5d, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B74, 0b74, _, RT_CODE_HASH_FROM_FILE, 1) /* its RET */                                           \
    X(p, 0, 0x0B75, 0b75, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0B8D, 0b8d, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0BA5, 0ba5, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0BBD, 0bbd, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0BD5, 0bd5, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0BED, 0bed, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C04, 0c04, _, RT_CODE_HASH_FROM_FILE, 1) /* its RET */                                           \
    X(p, 0, 0x0C05, 0c05, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C1D, 0c1d, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C36, 0c36, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C4E, 0c4e, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C67, 0c67, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x0C80, 0c80, _, RT_CODE_HASH_FROM_FILE, 1) /* a lone RET */                                        \
    X(p, 0, 0x0C89, 0c89, _, RT_CODE_HASH_FROM_FILE, 7) /* far: spawn as the main program asks */               \
    X(p, 0, 0x1090, 1090, _, RT_CODE_HASH_FROM_FILE, 1) /* a lone RETF */                                       \
    X(p, 0, 0x1091, 1091, _, RT_CODE_HASH_FROM_FILE, 8) /* far: fall and move */                                \
    X(p, 0, 0x10AD, 10ad, _, RT_CODE_HASH_FROM_FILE, 8) /* far: fall, pushed by the player */                   \
    X(p, 0, 0x114B, 114b, _, RT_CODE_HASH_FROM_FILE, 8) /* far: walk, react to the player once */               \
    X(p, 0, 0x1172, 1172, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x11C3, 11c3, _, RT_CODE_HASH_FROM_FILE, 8) /* far: end of a serial object */                       \
    X(p, 0, 0x11FA, 11fa, _, RT_CODE_HASH_FROM_FILE, 8) /* far: timed fall */                                   \
    X(p, 0, 0x1200, 1200, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x1203, 1203, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x122A, 122a, _, RT_CODE_HASH_FROM_FILE, 8) /* mark a descending object */                          \
    X(p, 0, 0x123E, 123e, _, RT_CODE_HASH_FROM_FILE, 8) /* far: hold the strength */                            \
    X(p, 0, 0x125F, 125f, _, RT_CODE_HASH_FROM_FILE, 8) /* far: bob */                                          \
    X(p, 0, 0x127F, 127f, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x1286, 1286, _, RT_CODE_HASH_FROM_FILE, 7)                                                         \
    X(p, 0, 0x128D, 128d, _, RT_CODE_HASH_FROM_FILE, 8) /* far: platform counting the player's frames */        \
    X(p, 0, 0x132C, 132c, _, RT_CODE_HASH_FROM_FILE, 8) /* far: hit box from the animation step */              \
    X(p, 0, 0x1334, 1334, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x133C, 133c, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x1344, 1344, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x1455, 1455, _, RT_CODE_HASH_FROM_FILE, 8) /* far: contact flags by the animation step */          \
    X(p, 0, 0x147B, 147b, _, RT_CODE_HASH_FROM_FILE, 8) /* far: burst into four pieces */                       \
    X(p, 0, 0x14DD, 14dd, _, RT_CODE_HASH_FROM_FILE, 8) /* far: emit two pieces */                              \
    X(p, 0, 0x14EB, 14eb, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x152D, 152d, _, RT_CODE_HASH_FROM_FILE, 8) /* far: death sequence */                               \
    X(p, 0, 0x1593, 1593, _, RT_CODE_HASH_FROM_FILE, 8) /* far: path by the camera */                           \
    X(p, 0, 0x15B8, 15b8, _, RT_CODE_HASH_FROM_FILE, 8)                                                         \
    X(p, 0, 0x163D, 163d, _, RT_CODE_HASH_FROM_FILE, 8) /* far: wall walker */                                  \
    X(p, 0, 0x1687, 1687, _, RT_CODE_HASH_FROM_FILE, 8) /* the player onto the object */                        \
    X(p, 0, 0x1741, 1741, _, RT_CODE_HASH_FROM_FILE, 8) /* riders onto the object */                            \
    X(p, 0, 0x17ED, 17ed, _, RT_CODE_HASH_FROM_FILE, 8) /* x offset by the facing */                            \
    X(p, 0, 0x1808, 1808, _, RT_CODE_HASH_FROM_FILE, 8) /* face the player on the first frame */                \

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
