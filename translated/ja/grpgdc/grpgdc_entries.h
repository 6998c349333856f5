// The entry list of the graphics driver "GRPGDC.COM" (the build without the
// EGC), in address order (see runtime/core/entries.h for the columns). Code
// hashes are taken from the user's file once build detection has verified
// it, except where the bytes are known. The list grows row by row to all the
// driver's entries. The role column holds the driver's own names (grp_...),
// declared without the program prefix by grpgdc.h.
#pragma once
#include "runtime/core/entries.h"
#include "translated/modules/grpput/grpput.h"

// The width-unrolled put members this build translates (widths 2-14, 16,
// 18, 19, 20 and 40; the others run in the interpreter) and the entries
// inside them, in address order (see grpput.h).
#define GRPGDC_PUT_FAMILY(M, I, X, p)                                                                    \
    M(X, p, 2, 1, 0, 1673) I(X, p, 2, 16d0, 8) M(X, p, 3, 1, 1, 16e7) I(X, p, 3, 1720, 8)                 \
    M(X, p, 4, 2, 0, 1770) M(X, p, 5, 2, 1, 17f8) M(X, p, 6, 3, 0, 1895) I(X, p, 6, 1900, 8)              \
    M(X, p, 7, 3, 1, 1931) I(X, p, 7, 1950, 5) M(X, p, 8, 4, 0, 19e5) M(X, p, 9, 4, 1, 1a98)              \
    M(X, p, 10, 5, 0, 1b60) M(X, p, 11, 5, 1, 1c27) M(X, p, 12, 6, 0, 1d03) M(X, p, 13, 6, 1, 1dde)       \
    M(X, p, 14, 7, 0, 1ece) I(X, p, 14, 1f40, 8) M(X, p, 16, 8, 0, 20c1) M(X, p, 18, 9, 0, 22dc)          \
    M(X, p, 19, 9, 1, 23f3) M(X, p, 20, 10, 0, 251f) M(X, p, 40, 20, 0, 4455)

#define GRPGDC_ENTRIES(X, p)                                                                                      \
    X(p, 0, 0x004C, 004c, _, RT_CODE_HASH_FROM_FILE, 8) /* screen block copy, four planes */                          \
    X(p, 0, 0x0087, 0087, _, RT_CODE_HASH_FROM_FILE, 8) /* one plane of it */                                         \
    X(p, 0, 0x00B0, 00b0, _, RT_CODE_HASH_FROM_FILE, 8) /* block map draw */                                          \
    X(p, 0, 0x0102, 0102, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its odd-x test */                              \
    X(p, 0, 0x0190, 0190, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its whole-band loop */                         \
    X(p, 0, 0x01E5, 01e5, _, RT_CODE_HASH_FROM_FILE, 8) /* top partial band */                                        \
    X(p, 0, 0x023A, 023a, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom partial band */                                     \
    X(p, 0, 0x0262, 0262, _, RT_CODE_HASH_FROM_FILE, 8) /* left edge column */                                        \
    X(p, 0, 0x0280, 0280, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its width */                               \
    X(p, 0, 0x02D0, 02d0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its bottom cell */                             \
    X(p, 0, 0x02E0, 02e0, _, RT_CODE_HASH_FROM_FILE, 8) /* cell of a partial band */                                  \
    X(p, 0, 0x0300, 0300, _, RT_CODE_HASH_FROM_FILE, 5) /* the same at its first-row jump */                          \
    X(p, 0, 0x0305, 0305, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its end-row compare */                         \
    X(p, 0, 0x0320, 0320, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its copy */                                    \
    X(p, 0, 0x033C, 033c, _, RT_CODE_HASH_FROM_FILE, 8) /* the same before its second plane */                        \
    X(p, 0, 0x033F, 033f, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its second plane */                            \
    X(p, 0, 0x0372, 0372, _, RT_CODE_HASH_FROM_FILE, 8) /* the same before its fourth plane */                        \
    X(p, 0, 0x0393, 0393, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, four planes */                                 \
    X(p, 0, 0x03CF, 03cf, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its copy */                                    \
    X(p, 0, 0x03F0, 03f0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 5 of plane 0 */                            \
    X(p, 0, 0x0408, 0408, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 11 of plane 0 */                           \
    X(p, 0, 0x0410, 0410, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 13 of plane 0 */                           \
    X(p, 0, 0x0460, 0460, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at the step of row 13, plane 1 */                 \
    X(p, 0, 0x0473, 0473, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at the DS of plane 2 */                           \
    X(p, 0, 0x04B0, 04b0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 14 of plane 2 */                           \
    X(p, 0, 0x04E0, 04e0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at the step of row 6, plane 3 */                  \
    X(p, 0, 0x0500, 0500, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at the step of row 14, plane 3 */                 \
    X(p, 0, 0x0509, 0509, _, RT_CODE_HASH_FROM_FILE, 5) /* the same at its POP DS */                                  \
    X(p, 0, 0x050E, 050e, _, RT_CODE_HASH_FROM_FILE, 8) /* left edge cell of a whole band */                          \
    X(p, 0, 0x0570, 0570, _, RT_CODE_HASH_FROM_FILE, 8) /* left edge cell of a partial band */                        \
    X(p, 0, 0x05DF, 05df, _, RT_CODE_HASH_FROM_FILE, 8) /* plane column copy of the cut lines */                      \
    X(p, 0, 0x0607, 0607, _, RT_CODE_HASH_FROM_FILE, 8) /* plane column copy of 16 lines */                           \
    X(p, 0, 0x061E, 061e, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its row loop */                                \
    X(p, 0, 0x0630, 0630, _, RT_CODE_HASH_FROM_FILE, 8) /* display mode set-up, grp_page = 1 */                    \
    X(p, 0, 0x0643, 0643, _, RT_CODE_HASH_FROM_FILE, 8) /* 200 lines */                                           \
    X(p, 0, 0x0645, 0645, _, RT_CODE_HASH_FROM_FILE, 8) /* the line mode of CH */                                 \
    X(p, 0, 0x0655, 0655, _, RT_CODE_HASH_FROM_FILE, 8) /* 400 lines */                                           \
    X(p, 0, 0x0663, 0663, _, RT_CODE_HASH_FROM_FILE, 8) /* graphics display on */                                 \
    X(p, 0, 0x066E, 066e, _, RT_CODE_HASH_FROM_FILE, 8) /* graphics display off */                                \
    X(p, 0, 0x0679, 0679, _, RT_CODE_HASH_FROM_FILE, 8) /* page flip */                                           \
    X(p, 0, 0x0692, 0692, _, RT_CODE_HASH_FROM_FILE, 8) /* wait for the start of a retrace */                     \
    X(p, 0, 0x06A1, 06a1, _, RT_CODE_HASH_FROM_FILE, 8) /* view save into lines 200-391 */                            \
    X(p, 0, 0x06D8, 06d8, _, RT_CODE_HASH_FROM_FILE, 7) /* saved view given up */                                     \
    X(p, 0, 0x06DF, 06df, _, RT_CODE_HASH_FROM_FILE, 8) /* saved view back to lines 0-191 */                          \
    X(p, 0, 0x06F4, 06f4, _, RT_CODE_HASH_FROM_FILE, 8) /* both pages cleared, a flip between */                      \
    X(p, 0, 0x0705, 0705, _, RT_CODE_HASH_FROM_FILE, 8) /* access page cleared */                                     \
    X(p, 0, 0x071D, 071d, _, RT_CODE_HASH_FROM_FILE, 8) /* halftone of lines 0-191 */                                 \
    X(p, 0, 0x0752, 0752, _, RT_CODE_HASH_FROM_FILE, 6) /* attribute test of the block draw */                        \
    X(p, 0, 0x0758, 0758, _, RT_CODE_HASH_FROM_FILE, 8) /* sprite put at its bottom-centre point */               \
    X(p, 0, 0x0788, 0788, _, RT_CODE_HASH_FROM_FILE, 8) /* sprite put at its top-left corner, clipped */          \
    X(p, 0, 0x08DA, 08da, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the left or right */                 \
    X(p, 0, 0x090B, 090b, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the left or right */                \
    X(p, 0, 0x0926, 0926, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, at the source step after a row */            \
    X(p, 0, 0x0972, 0972, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the bottom */                        \
    X(p, 0, 0x09AA, 09aa, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the bottom */                       \
    X(p, 0, 0x0A25, 0a25, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the top */                           \
    X(p, 0, 0x0A5D, 0a5d, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the top */                          \
    X(p, 0, 0x0A8B, 0a8b, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw by cells: the marked cells */ \
    X(p, 0, 0x0B2E, 0b2e, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its right edge test */ \
    X(p, 0, 0x0B65, 0b65, _, RT_CODE_HASH_FROM_FILE, 8) /* top partial band */ \
    X(p, 0, 0x0BD4, 0bd4, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom partial band */ \
    X(p, 0, 0x0C00, 0c00, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its edge width test */ \
    X(p, 0, 0x0C0B, 0c0b, _, RT_CODE_HASH_FROM_FILE, 8) /* marked cell of a partial band */ \
    X(p, 0, 0x0C0C, 0c0c, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its LODSB */ \
    X(p, 0, 0x0C4F, 0c4f, _, RT_CODE_HASH_FROM_FILE, 8) /* its rows in one plane */ \
    X(p, 0, 0x0C64, 0c64, _, RT_CODE_HASH_FROM_FILE, 8) /* marked right edge cell of a partial band */ \
    X(p, 0, 0x0CA8, 0ca8, _, RT_CODE_HASH_FROM_FILE, 8) /* its rows in one plane */ \
    X(p, 0, 0x0CCB, 0ccb, _, RT_CODE_HASH_FROM_FILE, 8) /* marked right edge cell of a whole band */ \
    X(p, 0, 0x0CCC, 0ccc, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its LODSB */ \
    X(p, 0, 0x0CD0, 0cd0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its INC BP */ \
    X(p, 0, 0x0D07, 0d07, _, RT_CODE_HASH_FROM_FILE, 8) /* its 16 rows in one plane, unrolled */ \
    X(p, 0, 0x0D20, 0d20, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 2 */ \
    X(p, 0, 0x0DE9, 0de9, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at row 12 */ \
    X(p, 0, 0x0E41, 0e41, _, RT_CODE_HASH_FROM_FILE, 8) /* marked whole cell, unrolled over four planes */ \
    X(p, 0, 0x0EFF, 0eff, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2's segment loads */ \
    X(p, 0, 0x0F03, 0f03, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2's line step load */ \
    X(p, 0, 0x0F0C, 0f0c, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 2's line step */ \
    X(p, 0, 0x0F0F, 0f0f, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 3's second word */ \
    X(p, 0, 0x0F30, 0f30, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 11's line step */ \
    X(p, 0, 0x0F33, 0f33, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 12's second word */ \
    X(p, 0, 0x0F3C, 0f3c, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 14's line step */ \
    X(p, 0, 0x0F3F, 0f3f, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at plane 2 row 15's second word */ \
    X(p, 0, 0x0F9B, 0f9b, _, RT_CODE_HASH_FROM_FILE, 8) /* left edge column of the map draw */ \
    X(p, 0, 0x0FCC, 0fcc, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its top cell */ \
    X(p, 0, 0x0FCF, 0fcf, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its top cell */ \
    X(p, 0, 0x1019, 1019, _, RT_CODE_HASH_FROM_FILE, 8) /* marked left edge cell, 16 lines */ \
    X(p, 0, 0x1020, 1020, _, RT_CODE_HASH_FROM_FILE, 5) /* the same at its JZ */ \
    X(p, 0, 0x1028, 1028, _, RT_CODE_HASH_FROM_FILE, 8) /* marked left edge cell, cut */ \
    X(p, 0, 0x1037, 1037, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of lines 0-399 */                            \
    X(p, 0, 0x103F, 103f, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of lines 0-199 */                            \
    X(p, 0, 0x1045, 1045, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind the count */                           \
    X(p, 0, 0x106F, 106f, _, RT_CODE_HASH_FROM_FILE, 8) /* copy loop, from the page shown */                      \
    X(p, 0, 0x1085, 1085, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its second shift */                        \
    X(p, 0, 0x1093, 1093, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of the off-screen half */                    \
    X(p, 0, 0x10C5, 10c5, _, RT_CODE_HASH_FROM_FILE, 8) /* copy loop, into the page shown */                      \
    X(p, 0, 0x10E9, 10e9, _, RT_CODE_HASH_FROM_FILE, 8) /* row window of the map draws */                         \
    X(p, 0, 0x10F6, 10f6, _, RT_CODE_HASH_FROM_FILE, 8) /* one palette entry */                                   \
    X(p, 0, 0x1110, 1110, _, RT_CODE_HASH_FROM_FILE, 8) /* the whole palette */                                   \
    X(p, 0, 0x1131, 1131, _, RT_CODE_HASH_FROM_FILE, 8) /* fade from black */                                     \
    X(p, 0, 0x1177, 1177, _, RT_CODE_HASH_FROM_FILE, 8) /* fade to black */                                       \
    X(p, 0, 0x11C7, 11c7, _, RT_CODE_HASH_FROM_FILE, 8) /* fade from white */                                     \
    X(p, 0, 0x1211, 1211, _, RT_CODE_HASH_FROM_FILE, 8) /* fade to white */                                       \
    X(p, 0, 0x1265, 1265, _, RT_CODE_HASH_FROM_FILE, 8) /* cell put */                                                \
    X(p, 0, 0x1388, 1388, _, RT_CODE_HASH_FROM_FILE, 8) /* cell put, double height */                                 \
    X(p, 0, 0x154B, 154b, _, RT_CODE_HASH_FROM_FILE, 8) /* tile store */                                              \
    X(p, 0, 0x15EE, 15ee, grp_put_dispatch, RT_CODE_HASH_FROM_FILE, 8) /* sprite put: mask, then planes */        \
    X(p, 0, 0x1613, 1613, _, RT_CODE_HASH_FROM_FILE, 8) /* put wider than 40 bytes */                             \
    X(p, 0, 0x1637, 1637, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, any width */                                \
    X(p, 0, 0x1653, 1653, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, any width */                               \
    GRPPUT_ENTRY_ROWS(GRPGDC_PUT_FAMILY, X, p) /* the width-unrolled put members, 1673h-4647h */                   \
    X(p, 0, 0x4648, 4648, _, RT_CODE_HASH_FROM_FILE, 8) /* vertical scroll */                                     \
    X(p, 0, 0x4650, 4650, _, RT_CODE_HASH_FROM_FILE, 8) /* the same at its JNZ */                                 \
    X(p, 0, 0x468B, 468b, _, RT_CODE_HASH_FROM_FILE, 3) /* the same at its POPA */                                \
    X(p, 0, 0x468E, 468e, grp_gdc_command, RT_CODE_HASH_FROM_FILE, 8) /* command byte to the display controller */ \
    X(p, 0, 0x4699, 4699, _, RT_CODE_HASH_FROM_FILE, 8) /* one parameter word */                                  \
    X(p, 0, 0x46A0, 46a0, _, RT_CODE_HASH_FROM_FILE, 5) /* the same after its wait */                             \
    X(p, 0, 0x46AA, 46aa, _, RT_CODE_HASH_FROM_FILE, 8) /* SCROLL with its two areas */                           \
    X(p, 0, 0x46D6, 46d6, _, RT_CODE_HASH_FROM_FILE, 8) /* GRCG on with the colour of DL */                       \
    X(p, 0, 0x46E2, 46e2, _, RT_CODE_HASH_FROM_FILE, 8) /* GRCG off, every register kept */                       \
    X(p, 0, 0x46EC, 46ec, grp_set_tile_colour, RT_CODE_HASH_FROM_FILE, 8) /* GRCG on with a colour's tiles */     \
    X(p, 0, 0x46F0, 46f0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its test of AL */                      \
    X(p, 0, 0x472C, 472c, grp_grcg_off, 0x66a4b0c28a796642ull, 5) /* GRCG off */                                  \
    X(p, 0, 0x4731, 4731, _, RT_CODE_HASH_FROM_FILE, 8) /* character with shadow on both pages */                 \
    X(p, 0, 0x4792, 4792, _, RT_CODE_HASH_FROM_FILE, 8) /* character with shadow, 32 lines */                     \
    X(p, 0, 0x47F3, 47f3, _, RT_CODE_HASH_FROM_FILE, 1) /* RETF */                                                \
    X(p, 0, 0x47F4, 47f4, grp_glyph_fetch, RT_CODE_HASH_FROM_FILE, 8) /* one glyph from the font ROM */           \
    X(p, 0, 0x4861, 4861, grp_sjis_to_jis, RT_CODE_HASH_FROM_FILE, 8) /* Shift-JIS to the font ROM's code */      \
    X(p, 0, 0x4880, 4880, _, RT_CODE_HASH_FROM_FILE, 8) /* its second half */                                     \
    X(p, 0, 0x4890, 4890, _, RT_CODE_HASH_FROM_FILE, 8) /* widen the glyph, the shifted copy */                   \
    X(p, 0, 0x48D0, 48d0, _, RT_CODE_HASH_FROM_FILE, 1) /* RET */                                                 \
    X(p, 0, 0x48D1, 48d1, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap with every row twice */                         \
    X(p, 0, 0x490B, 490b, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap on both pages */                                \
    X(p, 0, 0x493B, 493b, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap through the GRCG */                        \
    X(p, 0, 0x49D8, 49d8, _, RT_CODE_HASH_FROM_FILE, 7) /* box outline */                                         \
    X(p, 0, 0x4AAD, 4aad, _, RT_CODE_HASH_FROM_FILE, 8) /* filled box in whole bytes */                           \
    X(p, 0, 0x4B1C, 4b1c, _, RT_CODE_HASH_FROM_FILE, 8) /* line */                                                \
    X(p, 0, 0x4B30, 4b30, _, RT_CODE_HASH_FROM_FILE, 8) /* the line from five stack words */                      \
    X(p, 0, 0x4C73, 4c73, _, RT_CODE_HASH_FROM_FILE, 8) /* distance of the line's ends in y */                    \
    X(p, 0, 0x4C84, 4c84, _, RT_CODE_HASH_FROM_FILE, 8) /* one point, off-screen ones left out */
