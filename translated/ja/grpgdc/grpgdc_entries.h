// The entry list of the graphics driver "GRPGDC.COM" (the build without the
// EGC), in address order (see runtime/core/entries.h for the columns). Code
// hashes are taken from the user's file once build detection has verified
// it, except where the bytes are known. The list grows row by row to all the
// driver's entries. The role column holds the driver's own names (grp_...),
// declared without the program prefix by grpgdc.h.
#pragma once
#include "runtime/core/entries.h"

#define GRPGDC_ENTRIES(X, p)                                                                                      \
    X(p, 0, 0x0630, 0630, _, RT_CODE_HASH_FROM_FILE, 8) /* display mode set-up, grp_page = 1 */                    \
    X(p, 0, 0x0643, 0643, _, RT_CODE_HASH_FROM_FILE, 8) /* 200 lines */                                           \
    X(p, 0, 0x0645, 0645, _, RT_CODE_HASH_FROM_FILE, 8) /* the line mode of CH */                                 \
    X(p, 0, 0x0655, 0655, _, RT_CODE_HASH_FROM_FILE, 8) /* 400 lines */                                           \
    X(p, 0, 0x0663, 0663, _, RT_CODE_HASH_FROM_FILE, 8) /* graphics display on */                                 \
    X(p, 0, 0x066E, 066e, _, RT_CODE_HASH_FROM_FILE, 8) /* graphics display off */                                \
    X(p, 0, 0x0679, 0679, _, RT_CODE_HASH_FROM_FILE, 8) /* page flip */                                           \
    X(p, 0, 0x0692, 0692, _, RT_CODE_HASH_FROM_FILE, 8) /* wait for the start of a retrace */                     \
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
    X(p, 0, 0x493B, 493b, _, RT_CODE_HASH_FROM_FILE, 8) /* bitmap through the GRCG */
