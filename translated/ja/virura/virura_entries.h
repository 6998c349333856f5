// The entry list of the graphics driver "VIRURA.COM" (EGC build), in address
// order (see runtime/core/entries.h for the columns). Every code hash is taken
// from the user's file once build detection has verified it. The list grows
// row by row to all the driver's entries; a build of the driver that shares
// these routines expands it again under its own prefix. The role column holds
// the driver's own names (grp_...), declared without the program prefix by
// virura.h; another expansion gives them a prefix of its own.
#pragma once
#include "runtime/core/entries.h"
#include "translated/modules/grpput/grpput.h"

// The width-unrolled put members (all 39 widths) and their inner entries, in
// address order (see grpput.h).
#define VIRURA_PUT_FAMILY(M, I, X, p)                                                                     \
    M(X, p, 2, 1, 0, 16c0) I(X, p, 2, 16d0, 8)                                                              \
    M(X, p, 3, 1, 1, 1734)                                                                            \
    M(X, p, 4, 2, 0, 17bd) I(X, p, 4, 17c0, 8) I(X, p, 4, 1810, 8)                                                \
    M(X, p, 5, 2, 1, 1845) I(X, p, 5, 1875, 8)                                                              \
    M(X, p, 6, 3, 0, 18e2)                                                                            \
    M(X, p, 7, 3, 1, 197e) I(X, p, 7, 19f0, 8)                                                              \
    M(X, p, 8, 4, 0, 1a32) I(X, p, 8, 1a40, 8) I(X, p, 8, 1a90, 8) I(X, p, 8, 1ae0, 5)                                  \
    M(X, p, 9, 4, 1, 1ae5) I(X, p, 9, 1b30, 8) I(X, p, 9, 1b80, 8)                                                \
    M(X, p, 10, 5, 0, 1bad) I(X, p, 10, 1bd0, 8)                                                            \
    M(X, p, 11, 5, 1, 1c74) I(X, p, 11, 1cc0, 8) I(X, p, 11, 1d10, 8)                                             \
    M(X, p, 12, 6, 0, 1d50) I(X, p, 12, 1d60, 8) I(X, p, 12, 1db0, 8) I(X, p, 12, 1e00, 8)                              \
    M(X, p, 13, 6, 1, 1e2b) I(X, p, 13, 1ecb, 8) I(X, p, 13, 1f07, 8)                                             \
    M(X, p, 14, 7, 0, 1f1b)                                                                           \
    M(X, p, 15, 7, 1, 200a)                                                                           \
    M(X, p, 16, 8, 0, 210e) I(X, p, 16, 2120, 8) I(X, p, 16, 2170, 8)                                             \
    M(X, p, 17, 8, 1, 2211)                                                                           \
    M(X, p, 18, 9, 0, 2329) I(X, p, 18, 23a0, 8) I(X, p, 18, 23f0, 8)                                             \
    M(X, p, 19, 9, 1, 2440) I(X, p, 19, 2490, 8) I(X, p, 19, 24a0, 8) I(X, p, 19, 24e0, 8)                              \
    M(X, p, 20, 10, 0, 256c) I(X, p, 20, 2620, 8) I(X, p, 20, 2670, 8)                                            \
    M(X, p, 21, 10, 1, 2697)                                                                          \
    M(X, p, 22, 11, 0, 27d7)                                                                          \
    M(X, p, 23, 11, 1, 2916)                                                                          \
    M(X, p, 24, 12, 0, 2a6a)                                                                          \
    M(X, p, 25, 12, 1, 2bbd)                                                                          \
    M(X, p, 26, 13, 0, 2d25)                                                                          \
    M(X, p, 27, 13, 1, 2e8c)                                                                          \
    M(X, p, 28, 14, 0, 3008)                                                                          \
    M(X, p, 29, 14, 1, 3183)                                                                          \
    M(X, p, 30, 15, 0, 3313)                                                                          \
    M(X, p, 31, 15, 1, 34a2)                                                                          \
    M(X, p, 32, 16, 0, 3646)                                                                          \
    M(X, p, 33, 16, 1, 37e9)                                                                          \
    M(X, p, 34, 17, 0, 39a1)                                                                          \
    M(X, p, 35, 17, 1, 3b58)                                                                          \
    M(X, p, 36, 18, 0, 3d24)                                                                          \
    M(X, p, 37, 18, 1, 3eef)                                                                          \
    M(X, p, 38, 19, 0, 40cf)                                                                          \
    M(X, p, 39, 19, 1, 42ae)                                                                          \
    M(X, p, 40, 20, 0, 44a2) I(X, p, 40, 44c0, 5) I(X, p, 40, 44e8, 8) I(X, p, 40, 4510, 8) I(X, p, 40, 4560, 8)               \
        I(X, p, 40, 4600, 8) I(X, p, 40, 4650, 8) I(X, p, 40, 468b, 8)


#define VIRURA_ENTRIES(X, p)                                              \
    X(p, 0, 0x004C, 004c, _, RT_CODE_HASH_FROM_FILE, 8) /* EGC on */                                               \
    X(p, 0, 0x004D, 004d, _, RT_CODE_HASH_FROM_FILE, 8) /* EGC on, after CLI */                                    \
    X(p, 0, 0x004E, 004e, _, RT_CODE_HASH_FROM_FILE, 8) /* EGC on, after PUSH AX */                                \
    X(p, 0, 0x0059, 0059, _, RT_CODE_HASH_FROM_FILE, 8) /* EGC on, at the GRCG mode write */                       \
    X(p, 0, 0x0094, 0094, _, RT_CODE_HASH_FROM_FILE, 8) /* EGC and GRCG off */                                     \
    X(p, 0, 0x00B8, 00b8, _, 0xaf647e4c8602ffd2ull, 1) /* the RET of the EGC switch-off */ \
    X(p, 0, 0x00B9, 00b9, _, RT_CODE_HASH_FROM_FILE, 8) /* block copy of 192 lines through the EGC */              \
    X(p, 0, 0x00C3, 00c3, _, RT_CODE_HASH_FROM_FILE, 8) /* block copy, at the length write */                      \
    X(p, 0, 0x00CC, 00cc, _, RT_CODE_HASH_FROM_FILE, 8) /* block copy, at the count */                             \
    X(p, 0, 0x00CF, 00cf, _, RT_CODE_HASH_FROM_FILE, 7) /* block copy, CX words */                                 \
    X(p, 0, 0x00D2, 00d2, _, RT_CODE_HASH_FROM_FILE, 4) /* block copy, the switch-off */                           \
    X(p, 0, 0x00D6, 00d6, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw through the EGC */ \
    X(p, 0, 0x00E0, 00e0, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, at the store of y */ \
    X(p, 0, 0x0103, 0103, _, RT_CODE_HASH_FROM_FILE, 7) /* map draw, the saved screen back */ \
    X(p, 0, 0x0159, 0159, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, the drawing proper */ \
    X(p, 0, 0x0190, 0190, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, the first full cell placed */ \
    X(p, 0, 0x0230, 0230, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, the column save of an odd x */ \
    X(p, 0, 0x0245, 0245, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, the fourth plane's column save */ \
    X(p, 0, 0x026F, 026f, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw, the one-byte shift */ \
    X(p, 0, 0x02B8, 02b8, _, RT_CODE_HASH_FROM_FILE, 8) /* top partial tile row */ \
    X(p, 0, 0x030C, 030c, _, 0xaf647e4c8602ffd2ull, 1) /* the partial rows' RET */ \
    X(p, 0, 0x030D, 030d, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom partial tile row */ \
    X(p, 0, 0x030F, 030f, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom row, AL given */ \
    X(p, 0, 0x0316, 0316, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom row, AL lines taken */ \
    X(p, 0, 0x0330, 0330, _, RT_CODE_HASH_FROM_FILE, 5) /* partial row, the pushes */ \
    X(p, 0, 0x0333, 0333, _, RT_CODE_HASH_FROM_FILE, 2) /* partial row, the jump into the cell loop */ \
    X(p, 0, 0x0335, 0335, _, RT_CODE_HASH_FROM_FILE, 8) /* column put-back, one byte right */ \
    X(p, 0, 0x034E, 034e, _, RT_CODE_HASH_FROM_FILE, 8) /* column put-back, after a byte */ \
    X(p, 0, 0x035E, 035e, _, RT_CODE_HASH_FROM_FILE, 8) /* column save */ \
    X(p, 0, 0x0384, 0384, _, RT_CODE_HASH_FROM_FILE, 8) /* left column, plane by plane */ \
    X(p, 0, 0x0391, 0391, _, RT_CODE_HASH_FROM_FILE, 8) /* left column, the alignment test */ \
    X(p, 0, 0x03A5, 03a5, _, RT_CODE_HASH_FROM_FILE, 8) /* left column, at the BP step */ \
    X(p, 0, 0x03CF, 03cf, _, RT_CODE_HASH_FROM_FILE, 8) /* left column, after a full cell */ \
    X(p, 0, 0x03F0, 03f0, _, RT_CODE_HASH_FROM_FILE, 8) /* left column, the bottom cell */ \
    X(p, 0, 0x0402, 0402, _, RT_CODE_HASH_FROM_FILE, 8) /* cell of a partial row through the EGC */ \
    X(p, 0, 0x0410, 0410, _, RT_CODE_HASH_FROM_FILE, 8) /* partial-row cell, the attribute test */ \
    X(p, 0, 0x0445, 0445, _, RT_CODE_HASH_FROM_FILE, 8) /* partial-row cell, the line count */ \
    X(p, 0, 0x0459, 0459, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell through the EGC, unrolled */ \
    X(p, 0, 0x0460, 0460, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, the attribute flag's jump */ \
    X(p, 0, 0x04A0, 04a0, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, tile line 2 */ \
    X(p, 0, 0x04A2, 04a2, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, line step after tile line 2 */ \
    X(p, 0, 0x04A4, 04a4, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, tile line 3 */ \
    X(p, 0, 0x04A6, 04a6, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, line step after tile line 3 */ \
    X(p, 0, 0x04A8, 04a8, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, tile line 4 */ \
    X(p, 0, 0x04AC, 04ac, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, tile line 5 */ \
    X(p, 0, 0x04AE, 04ae, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, line step after tile line 5 */ \
    X(p, 0, 0x04B0, 04b0, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, tile line 6 */ \
    X(p, 0, 0x04DF, 04df, _, RT_CODE_HASH_FROM_FILE, 8) /* left-column cell of 16 lines */ \
    X(p, 0, 0x0509, 0509, _, RT_CODE_HASH_FROM_FILE, 8) /* left-column cell, the tile number taken */ \
    X(p, 0, 0x0541, 0541, _, RT_CODE_HASH_FROM_FILE, 8) /* left-column cell, cut */ \
    X(p, 0, 0x0574, 0574, _, RT_CODE_HASH_FROM_FILE, 8) /* cut left-column cell, the source taken */ \
    X(p, 0, 0x05B0, 05b0, _, RT_CODE_HASH_FROM_FILE, 8) /* column copy of one plane, grp_column_lines lines */ \
    X(p, 0, 0x05D8, 05d8, _, RT_CODE_HASH_FROM_FILE, 8) /* column copy of one plane, 16 lines */ \
    X(p, 0, 0x05FB, 05fb, _, RT_CODE_HASH_FROM_FILE, 8) /* first 4 bytes of line 192 saved */ \
    X(p, 0, 0x061E, 061e, _, RT_CODE_HASH_FROM_FILE, 8) /* line 192 saved, from the third plane */ \
    X(p, 0, 0x063B, 063b, _, RT_CODE_HASH_FROM_FILE, 8) /* first 4 bytes of line 192 put back */ \
    X(p, 0, 0x0645, 0645, _, RT_CODE_HASH_FROM_FILE, 8) /* line 192 put back, at the first plane */ \
    X(p, 0, 0x067D, 067d, grp_display_init, RT_CODE_HASH_FROM_FILE, 8) /* display mode set-up, grp_page = 1 */ \
    X(p, 0, 0x0690, 0690, grp_set_200_lines, RT_CODE_HASH_FROM_FILE, 8) /* 200 lines, grp_screen_lines = 192 */ \
    X(p, 0, 0x06A2, 06a2, grp_set_400_lines, RT_CODE_HASH_FROM_FILE, 8) /* 400 lines */ \
    X(p, 0, 0x06B0, 06b0, grp_graphics_on, RT_CODE_HASH_FROM_FILE, 8) /* graphics display on */ \
    X(p, 0, 0x06BB, 06bb, grp_graphics_off, RT_CODE_HASH_FROM_FILE, 8) /* graphics display off */ \
    X(p, 0, 0x06C6, 06c6, grp_flip_pages, RT_CODE_HASH_FROM_FILE, 8) /* page flip */ \
    X(p, 0, 0x06DF, 06df, grp_wait_vsync, RT_CODE_HASH_FROM_FILE, 8) /* wait for the start of a retrace */ \
    X(p, 0, 0x06E0, 06e0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same after its PUSH AX */ \
    X(p, 0, 0x06EE, 06ee, grp_save_background, RT_CODE_HASH_FROM_FILE, 8) /* map draw, then lines 0-191 kept from line 200 of both pages */ \
    X(p, 0, 0x0700, 0700, _, RT_CODE_HASH_FROM_FILE, 8) /* the screen save at its fill count */ \
    X(p, 0, 0x070F, 070f, _, RT_CODE_HASH_FROM_FILE, 8) /* the screen save at its load of DS */ \
    X(p, 0, 0x0716, 0716, _, RT_CODE_HASH_FROM_FILE, 8) /* the screen save at its block copy */ \
    X(p, 0, 0x0725, 0725, _, RT_CODE_HASH_FROM_FILE, 7) /* saved-background flag to 0 */ \
    X(p, 0, 0x072C, 072c, grp_restore_background, RT_CODE_HASH_FROM_FILE, 8) /* lines 200-391 back to 0-191 */     \
    X(p, 0, 0x0730, 0730, _, RT_CODE_HASH_FROM_FILE, 8) /* the same into the segment in AX */                      \
    X(p, 0, 0x0741, 0741, grp_clear_pages, RT_CODE_HASH_FROM_FILE, 8) /* both pages cleared, one flip */ \
    X(p, 0, 0x0752, 0752, _, RT_CODE_HASH_FROM_FILE, 8) /* lines 0-399 of the access page cleared */ \
    X(p, 0, 0x076A, 076a, _, RT_CODE_HASH_FROM_FILE, 8) /* halftone fill of lines 0-191 */ \
    X(p, 0, 0x079F, 079f, _, RT_CODE_HASH_FROM_FILE, 6) /* attribute-test flag from DL */ \
    X(p, 0, 0x07A5, 07a5, _, RT_CODE_HASH_FROM_FILE, 8) /* sprite put at its bottom-centre point */ \
    X(p, 0, 0x07D0, 07d0, _, RT_CODE_HASH_FROM_FILE, 5) /* the same, at its last subtraction */ \
    X(p, 0, 0x07D5, 07d5, _, RT_CODE_HASH_FROM_FILE, 8) /* sprite put at its top-left corner, clipped */ \
    X(p, 0, 0x0820, 0820, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, after the slot look-up */ \
    X(p, 0, 0x0926, 0926, _, 0xaf64864c86030d6aull, 1) /* the sprite puts' far return */ \
    X(p, 0, 0x0927, 0927, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the left or right */ \
    X(p, 0, 0x0958, 0958, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the left or right */ \
    X(p, 0, 0x09BF, 09bf, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the bottom */ \
    X(p, 0, 0x09F7, 09f7, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the bottom */ \
    X(p, 0, 0x0A45, 0a45, _, RT_CODE_HASH_FROM_FILE, 8) /* sprite put, the top cut's row skip */ \
    X(p, 0, 0x0A72, 0a72, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, cut at the top */ \
    X(p, 0, 0x0AAA, 0aaa, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, cut at the top */ \
    X(p, 0, 0x0AD8, 0ad8, _, RT_CODE_HASH_FROM_FILE, 8) /* map draw by the processor: the marked cells */ \
    X(p, 0, 0x0BB2, 0bb2, _, RT_CODE_HASH_FROM_FILE, 8) /* processor map draw, top partial row */ \
    X(p, 0, 0x0BBE, 0bbe, _, RT_CODE_HASH_FROM_FILE, 8) /* top partial row, the line count in BL */ \
    X(p, 0, 0x0C0F, 0c0f, _, RT_CODE_HASH_FROM_FILE, 8) /* partial row, the tail from the multiply */ \
    X(p, 0, 0x0C21, 0c21, _, RT_CODE_HASH_FROM_FILE, 8) /* processor map draw, bottom partial row */ \
    X(p, 0, 0x0C3F, 0c3f, _, RT_CODE_HASH_FROM_FILE, 8) /* bottom partial row, at the third push */ \
    X(p, 0, 0x0C58, 0c58, _, RT_CODE_HASH_FROM_FILE, 8) /* marked cell of a partial row */ \
    X(p, 0, 0x0C9C, 0c9c, _, RT_CODE_HASH_FROM_FILE, 8) /* its lines in one plane */ \
    X(p, 0, 0x0CB1, 0cb1, _, RT_CODE_HASH_FROM_FILE, 8) /* marked right cell of a partial row */ \
    X(p, 0, 0x0CC0, 0cc0, _, RT_CODE_HASH_FROM_FILE, 8) /* right cell, from the multiply */ \
    X(p, 0, 0x0CCC, 0ccc, _, RT_CODE_HASH_FROM_FILE, 8) /* right cell, at CH = 0 */ \
    X(p, 0, 0x0CCF, 0ccf, _, RT_CODE_HASH_FROM_FILE, 8) /* right cell, at BX = SI */ \
    X(p, 0, 0x0CF0, 0cf0, _, RT_CODE_HASH_FROM_FILE, 5) /* right cell, the end */ \
    X(p, 0, 0x0CF5, 0cf5, _, RT_CODE_HASH_FROM_FILE, 8) /* its lines in one plane */ \
    X(p, 0, 0x0D18, 0d18, _, RT_CODE_HASH_FROM_FILE, 8) /* marked right cell of a full row */ \
    X(p, 0, 0x0D54, 0d54, _, RT_CODE_HASH_FROM_FILE, 8) /* its 16 lines in one plane, unrolled */ \
    X(p, 0, 0x0E8E, 0e8e, _, RT_CODE_HASH_FROM_FILE, 8) /* marked whole cell, unrolled over four planes */ \
    X(p, 0, 0x0EB0, 0eb0, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, the first plane's segment loads */ \
    X(p, 0, 0x0EE8, 0ee8, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, plane 0 row 13 */ \
    X(p, 0, 0x0F00, 0f00, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, the switch to plane 1 */ \
    X(p, 0, 0x0F0F, 0f0f, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, plane 1 row 3 */ \
    X(p, 0, 0x0F3F, 0f3f, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, plane 1 row 15 */ \
    X(p, 0, 0x0F50, 0f50, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, the switch to plane 2 */ \
    X(p, 0, 0x0FCF, 0fcf, _, RT_CODE_HASH_FROM_FILE, 8) /* whole cell, plane 3 row 12 */ \
    X(p, 0, 0x0FE8, 0fe8, _, RT_CODE_HASH_FROM_FILE, 8) /* processor map draw, left column */ \
    X(p, 0, 0x1066, 1066, _, RT_CODE_HASH_FROM_FILE, 8) /* marked left cell of a full row */ \
    X(p, 0, 0x1075, 1075, _, RT_CODE_HASH_FROM_FILE, 8) /* marked left cell of a partial row */ \
    X(p, 0, 0x1084, 1084, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of lines 0-399 */                             \
    X(p, 0, 0x1085, 1085, _, RT_CODE_HASH_FROM_FILE, 7) /* the same after its PUSHA */                             \
    X(p, 0, 0x108C, 108c, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of lines 0-199 */                             \
    X(p, 0, 0x10B8, 10b8, _, RT_CODE_HASH_FROM_FILE, 4) /* the page copies' common exit */                         \
    X(p, 0, 0x10BC, 10bc, _, RT_CODE_HASH_FROM_FILE, 8) /* copy loop, from the page shown */                       \
    X(p, 0, 0x10E0, 10e0, _, RT_CODE_HASH_FROM_FILE, 8) /* page copy of the off-screen half */                     \
    X(p, 0, 0x1112, 1112, _, RT_CODE_HASH_FROM_FILE, 8) /* copy loop, into the page shown */                       \
    X(p, 0, 0x1130, 1130, _, RT_CODE_HASH_FROM_FILE, 6) /* its LOOP */                                             \
    X(p, 0, 0x1136, 1136, _, RT_CODE_HASH_FROM_FILE, 8) /* row window of the map draws */                          \
    X(p, 0, 0x1143, 1143, grp_set_palette_entry, RT_CODE_HASH_FROM_FILE, 8) /* one palette entry */ \
    X(p, 0, 0x115D, 115d, grp_set_palette, RT_CODE_HASH_FROM_FILE, 8) /* the whole palette */ \
    X(p, 0, 0x117E, 117e, grp_fade_from_black, RT_CODE_HASH_FROM_FILE, 8) /* fade from black */ \
    X(p, 0, 0x1180, 1180, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its PUSHA and PUSH DS */ \
    X(p, 0, 0x11C4, 11c4, grp_fade_to_black, RT_CODE_HASH_FROM_FILE, 8) /* fade to black */ \
    X(p, 0, 0x1214, 1214, grp_fade_from_white, RT_CODE_HASH_FROM_FILE, 8) /* fade from white */ \
    X(p, 0, 0x1245, 1245, _, RT_CODE_HASH_FROM_FILE, 8) /* the same inside a step, at its INC SI */ \
    X(p, 0, 0x125E, 125e, grp_fade_to_white, RT_CODE_HASH_FROM_FILE, 8) /* fade to white */ \
    X(p, 0, 0x1270, 1270, _, RT_CODE_HASH_FROM_FILE, 8) /* the same behind its fraction clear */ \
    X(p, 0, 0x12B2, 12b2, grp_put_cell, RT_CODE_HASH_FROM_FILE, 8) /* 16 x 8 cell put, CX + 2 */ \
    X(p, 0, 0x12C0, 12c0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, at its multiplication */ \
    X(p, 0, 0x1360, 1360, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, at row 7 of its B000h pass */ \
    X(p, 0, 0x13B0, 13b0, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, at row 3 of its E000h pass */ \
    X(p, 0, 0x13D5, 13d5, grp_put_tall_cell, RT_CODE_HASH_FROM_FILE, 8) /* 16 x 16 cell put, CX + 2 */ \
    X(p, 0, 0x1400, 1400, _, RT_CODE_HASH_FROM_FILE, 8) /* the same, at its load of ES */ \
    X(p, 0, 0x1598, 1598, _, RT_CODE_HASH_FROM_FILE, 8) /* tile store into the tile bank */ \
    X(p, 0, 0x163B, 163b, grp_put_dispatch, RT_CODE_HASH_FROM_FILE, 8) /* sprite put: mask, then planes */       \
    X(p, 0, 0x1660, 1660, _, RT_CODE_HASH_FROM_FILE, 8) /* put wider than 40 bytes */                             \
    X(p, 0, 0x1680, 1680, _, RT_CODE_HASH_FROM_FILE, 4) /* the last plane pass of it */                           \
    X(p, 0, 0x1684, 1684, _, RT_CODE_HASH_FROM_FILE, 8) /* mask pass, any width */                                \
    X(p, 0, 0x16A0, 16a0, _, RT_CODE_HASH_FROM_FILE, 8) /* plane pass, any width */                               \
    GRPPUT_ENTRY_ROWS(VIRURA_PUT_FAMILY, X, p) /* the width-unrolled put members, 16C0h-4694h */                                     \
    X(p, 0, 0x4695, 4695, grp_set_scroll, RT_CODE_HASH_FROM_FILE, 8) /* vertical scroll */                         \
    X(p, 0, 0x46DB, 46db, grp_gdc_command, RT_CODE_HASH_FROM_FILE, 8) /* command byte to the display controller */ \
    X(p, 0, 0x46E6, 46e6, _, RT_CODE_HASH_FROM_FILE, 8) /* one parameter word */                                   \
    X(p, 0, 0x46F7, 46f7, _, RT_CODE_HASH_FROM_FILE, 8) /* SCROLL with its two areas */                            \
    X(p, 0, 0x4723, 4723, grp_grcg_colour, RT_CODE_HASH_FROM_FILE, 8) /* GRCG on with the colour of DL */         \
    X(p, 0, 0x472F, 472f, grp_grcg_release, RT_CODE_HASH_FROM_FILE, 8) /* GRCG off, every register kept */        \
    X(p, 0, 0x4739, 4739, grp_set_tile_colour, RT_CODE_HASH_FROM_FILE, 8) /* GRCG on with a colour's tiles */      \
    X(p, 0, 0x4779, 4779, grp_grcg_off, RT_CODE_HASH_FROM_FILE, 5) /* GRCG off */                                  \
    X(p, 0, 0x477E, 477e, grp_draw_shadow_char, RT_CODE_HASH_FROM_FILE, 8) /* character with shadow, both pages */ \
    X(p, 0, 0x47DF, 47df, grp_draw_shadow_char_tall, RT_CODE_HASH_FROM_FILE, 8) /* the same, 32 lines */          \
    X(p, 0, 0x47E0, 47e0, _, RT_CODE_HASH_FROM_FILE, 8) /* the 32-line character after its PUSHA */                 \
    X(p, 0, 0x4830, 4830, _, RT_CODE_HASH_FROM_FILE, 8) /* the 32-line character at its second copy */             \
    X(p, 0, 0x4840, 4840, _, 0xaf64864c86030d6aull, 1) /* RETF */                                                 \
    X(p, 0, 0x4841, 4841, grp_glyph_fetch, RT_CODE_HASH_FROM_FILE, 8) /* one glyph from the font ROM */            \
    X(p, 0, 0x48AE, 48ae, grp_sjis_to_jis, RT_CODE_HASH_FROM_FILE, 8) /* Shift-JIS to the font ROM's code */       \
    X(p, 0, 0x48DD, 48dd, _, RT_CODE_HASH_FROM_FILE, 8) /* widen the glyph, the shifted copy */                    \
    X(p, 0, 0x491E, 491e, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap with every row twice */                          \
    X(p, 0, 0x4958, 4958, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap on both pages */                                 \
    X(p, 0, 0x4988, 4988, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap through the GRCG */                              \
    X(p, 0, 0x4A25, 4a25, grp_draw_box, RT_CODE_HASH_FROM_FILE, 7) /* box outline */                               \
    X(p, 0, 0x4AFA, 4afa, _, RT_CODE_HASH_FROM_FILE, 8) /* filled box in whole bytes */                            \
    X(p, 0, 0x4B69, 4b69, grp_draw_line, RT_CODE_HASH_FROM_FILE, 8) /* line */                                     \
    X(p, 0, 0x4B7D, 4b7d, grp_line_core, RT_CODE_HASH_FROM_FILE, 8) /* the line from five stack words */           \
    X(p, 0, 0x4CC0, 4cc0, _, RT_CODE_HASH_FROM_FILE, 8) /* distance of the line's ends in y */                     \
    X(p, 0, 0x4CD1, 4cd1, grp_plot_point, RT_CODE_HASH_FROM_FILE, 8) /* one point, off-screen ones left out */
