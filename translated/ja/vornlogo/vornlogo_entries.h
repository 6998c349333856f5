// The logo program's entry list: segment, offset, name, role, code hash, code
// length (see runtime/core/entries.h). 40 entries in segment 0000 (the
// program), 32 in segment 0051h (its run-time). The code hashes known here are
// stated; the others are taken at start-up from the verified program file.
#pragma once
#include "runtime/core/entries.h"

#define VORNLOGO_ENTRIES(X, p)                                                                      \
    X(p, 0x0000, 0x0000, 0000, _, 0x3e97a7b196714a25ull, 5) /* graphics display on */               \
    X(p, 0x0000, 0x0002, 0002, _, 0x72147e1c28815f91ull, 3)                                         \
    X(p, 0x0000, 0x0005, 0005, _, RT_CODE_HASH_FROM_FILE, 5) /* graphics display off */             \
    X(p, 0x0000, 0x0007, 0007, _, 0x72147e1c28815f91ull, 3)                                         \
    X(p, 0x0000, 0x000A, 000a, _, RT_CODE_HASH_FROM_FILE, 8) /* 400 lines, 16 colours */            \
    X(p, 0x0000, 0x000E, 000e, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0x0000, 0x0010, 0010, _, RT_CODE_HASH_FROM_FILE, 5)                                        \
    X(p, 0x0000, 0x0014, 0014, _, 0xaf64864c86030d6aull, 1)                                         \
    X(p, 0x0000, 0x0015, 0015, _, RT_CODE_HASH_FROM_FILE, 8) /* drawn page, shown page */           \
    /* waits for the start of a retrace */                                                          \
    X(p, 0x0000, 0x0026, 0026, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x0028, 0028, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x0030, 0030, _, RT_CODE_HASH_FROM_FILE, 3)                                        \
    X(p, 0x0000, 0x0033, 0033, _, RT_CODE_HASH_FROM_FILE, 8) /* waits for n + 1 retraces */         \
    X(p, 0x0000, 0x0042, 0042, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0x0000, 0x005C, 005c, _, RT_CODE_HASH_FROM_FILE, 8) /* GRCG tile of a colour */            \
    X(p, 0x0000, 0x0066, 0066, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x007F, 007f, _, RT_CODE_HASH_FROM_FILE, 8) /* fills memory with a word */         \
    X(p, 0x0000, 0x0080, 0080, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    /* copies words between far addresses */                                                        \
    X(p, 0x0000, 0x0094, 0094, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    /* fills the drawn page with a colour */                                                        \
    X(p, 0x0000, 0x00AE, 00ae, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x00C8, 00c8, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x00D7, 00d7, _, RT_CODE_HASH_FROM_FILE, 8) /* sets the palette */                 \
    X(p, 0x0000, 0x00DF, 00df, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x00E6, 00e6, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x00FF, 00ff, _, RT_CODE_HASH_FROM_FILE, 5)                                        \
    X(p, 0x0000, 0x0123, 0123, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x0140, 0140, _, RT_CODE_HASH_FROM_FILE, 8) /* shifts a bit stream right */        \
    X(p, 0x0000, 0x0169, 0169, _, RT_CODE_HASH_FROM_FILE, 8) /* one component of a fade step */     \
    X(p, 0x0000, 0x01C3, 01c3, _, RT_CODE_HASH_FROM_FILE, 8) /* fades the palette to a target */    \
    X(p, 0x0000, 0x01EC, 01ec, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x0201, 0201, _, RT_CODE_HASH_FROM_FILE, 7)                                        \
    X(p, 0x0000, 0x0210, 0210, _, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0x0000, 0x02C0, 02c0, _, RT_CODE_HASH_FROM_FILE, 8) /* draws one animation frame */        \
    X(p, 0x0000, 0x03A5, 03a5, main, 0xe7c74e6ec4f07321ull, 8) /* the program */                    \
    /* the program from its animation on */                                                         \
    X(p, 0x0000, 0x04A7, 04a7, _, 0x0a70e207b6d36ccaull, 2)                                         \
    X(p, 0x0000, 0x074F, 074f, _, 0x2a110e0bed04e16dull, 8) /* assign */                            \
    X(p, 0x0000, 0x07BF, 07bf, _, RT_CODE_HASH_FROM_FILE, 5) /* open for input */                   \
    X(p, 0x0000, 0x07C4, 07c4, _, RT_CODE_HASH_FROM_FILE, 5) /* open for output */                  \
    X(p, 0x0000, 0x0819, 0819, _, RT_CODE_HASH_FROM_FILE, 8) /* close */                            \
    X(p, 0x0000, 0x0855, 0855, _, RT_CODE_HASH_FROM_FILE, 8) /* call a record function */           \
    X(p, 0x0051, 0x0000, s0051_0000, rt_init, 0x19b9bea9f1e2144dull, 8) /* start-up */              \
    X(p, 0x0051, 0x0010, s0051_0010, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x0014, s0051_0014, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x0028, s0051_0028, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x0067, s0051_0067, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x0080, s0051_0080, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x00AE, s0051_00ae, _, RT_CODE_HASH_FROM_FILE, 8) /* INT 24h handler */            \
    X(p, 0x0051, 0x00D7, s0051_00d7, _, RT_CODE_HASH_FROM_FILE, 8) /* INT 3Fh handler */            \
    X(p, 0x0051, 0x00DF, s0051_00df, _, RT_CODE_HASH_FROM_FILE, 7) /* INT 00h handler */            \
    X(p, 0x0051, 0x00E6, s0051_00e6, _, RT_CODE_HASH_FROM_FILE, 8) /* INT 23h handler */            \
    /* program end, AX = exit code */                                                               \
    X(p, 0x0051, 0x00E9, s0051_00e9, rt_halt, 0x24734d8731cf408dull, 8)                             \
    X(p, 0x0051, 0x0123, s0051_0123, _, RT_CODE_HASH_FROM_FILE, 8) /* exit-procedure loop */        \
    /* console: zero-terminated text at CS:BX */                                                    \
    X(p, 0x0051, 0x01A5, s0051_01a5, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    /* console: AL in three decimal digits */                                                       \
    X(p, 0x0051, 0x01B3, s0051_01b3, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    /* console: one decimal digit of AL by CL */                                                    \
    X(p, 0x0051, 0x01BF, s0051_01bf, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    /* console: AX in four hexadecimal digits */                                                    \
    X(p, 0x0051, 0x01CD, s0051_01cd, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    /* console: AL in two hexadecimal digits */                                                     \
    X(p, 0x0051, 0x01D4, s0051_01d4, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    /* console: low four bits of AL */                                                              \
    X(p, 0x0051, 0x01DF, s0051_01df, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x01E7, s0051_01e7, _, RT_CODE_HASH_FROM_FILE, 7) /* console: the character AL */  \
    X(p, 0x0051, 0x023F, s0051_023f, _, 0x2a110e0bed04e16dull, 8) /* assign a text file record */   \
    X(p, 0x0051, 0x02AF, s0051_02af, _, RT_CODE_HASH_FROM_FILE, 5) /* open for input */             \
    X(p, 0x0051, 0x02B4, s0051_02b4, _, RT_CODE_HASH_FROM_FILE, 5) /* open for output */            \
    X(p, 0x0051, 0x0309, s0051_0309, _, RT_CODE_HASH_FROM_FILE, 8) /* close */                      \
    X(p, 0x0051, 0x0345, s0051_0345, _, RT_CODE_HASH_FROM_FILE, 8) /* call a record function */     \
    X(p, 0x0051, 0x0356, s0051_0356, _, RT_CODE_HASH_FROM_FILE, 8) /* record open function */       \
    X(p, 0x0051, 0x03D8, s0051_03d8, _, RT_CODE_HASH_FROM_FILE, 8) /* append preparation */         \
    /* record write function, character devices */                                                  \
    X(p, 0x0051, 0x0487, s0051_0487, _, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0x0051, 0x04A7, s0051_04a7, _, RT_CODE_HASH_FROM_FILE, 8) /* record close function */      \
    X(p, 0x0051, 0x04C0, s0051_04c0, rt_move, 0x687c91a327bc9044ull, 8) /* byte move, ascending */  \
    X(p, 0x0051, 0x04DC, s0051_04dc, rt_long_mul, RT_CODE_HASH_FROM_FILE, 8) /* 32-bit multiply */  \
    /* 32-bit signed divide */                                                                      \
    X(p, 0x0051, 0x04F7, s0051_04f7, rt_long_div, RT_CODE_HASH_FROM_FILE, 8)                        \
    /* byte move, descending over an overlap */                                                     \
    X(p, 0x0051, 0x058C, s0051_058c, rt_move_overlap, 0x687c91a327bc9044ull, 8)
