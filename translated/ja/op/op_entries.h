// The opening's entry list: segment, offset, name, role, code hash, code
// length (see runtime/core/entries.h). Every picture scene begins with the
// same eight bytes (MOV [3A24h],SS; MOV [3A28h],SP), whose hash is stated;
// the other hashes left to the file are taken from the user's file at
// start-up. Two rows are the English build's only (see op.h).
#pragma once
#include "runtime/core/entries.h"

#define OP_SCENE_HASH 0xa81c389f939cfa6cull

#define OP_ENTRIES(X, p)                                                                            \
    X(p, 0, 0x0100, 0100, main, 0x2cc71da7a6606487ull, 8)                                           \
    /* inner stretches of the main routine that only the English build lists: */                   \
    /* the start-up text and set-up, and the head of the scene loop */                              \
    X(p, 0, 0x013E, 013e, main_from_013e, 0xf82cb6b74c01a143ull, 8, RT_EN_ONLY)                     \
    X(p, 0, 0x01E0, 01e0, main_from_01e0, 0x89ddf3f96e9704e5ull, 8, RT_EN_ONLY)                     \
    X(p, 0, 0x0277, 0277, check_skip, RT_CODE_HASH_FROM_FILE, 8)                                    \
    X(p, 0, 0x0299, 0299, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x02EB, 02eb, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x02F3, 02f3, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x02FB, 02fb, hook_vsync, RT_CODE_HASH_FROM_FILE, 8)                                    \
    X(p, 0, 0x0344, 0344, unhook_vsync, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0, 0x0367, 0367, _, 0xaf64824c8603069eull, 1)                                              \
    X(p, 0, 0x0368, 0368, _, 0xaf64824c8603069eull, 1)                                              \
    X(p, 0, 0x0369, 0369, _, 0xaf64824c8603069eull, 1)                                              \
    X(p, 0, 0x036B, 036b, vsync_irq, RT_CODE_HASH_FROM_FILE, 8)                                     \
    X(p, 0, 0x03A4, 03a4, _, 0xaf64864c86030d6aull, 1)                                              \
    X(p, 0, 0x04AE, 04ae, _, RT_CODE_HASH_FROM_FILE, 5)                                             \
    X(p, 0, 0x04B3, 04b3, open_file, RT_CODE_HASH_FROM_FILE, 8)                                     \
    X(p, 0, 0x050E, 050e, disk_prompt, RT_CODE_HASH_FROM_FILE, 8)                                   \
    X(p, 0, 0x0572, 0572, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x057A, 057a, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x058E, 058e, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x07CF, 07cf, load_file, RT_CODE_HASH_FROM_FILE, 8)                                     \
    X(p, 0, 0x0834, 0834, load_packed, RT_CODE_HASH_FROM_FILE, 8)                                   \
    X(p, 0, 0x0863, 0863, unpack, RT_CODE_HASH_FROM_FILE, 8)                                        \
    X(p, 0, 0x08E9, 08e9, stream_open, RT_CODE_HASH_FROM_FILE, 8)                                   \
    X(p, 0, 0x0928, 0928, stream_close, RT_CODE_HASH_FROM_FILE, 8)                                  \
    X(p, 0, 0x093C, 093c, stream_word, RT_CODE_HASH_FROM_FILE, 8)                                   \
    X(p, 0, 0x0949, 0949, stream_byte, RT_CODE_HASH_FROM_FILE, 8)                                   \
    X(p, 0, 0x09FE, 09fe, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0A48, 0a48, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0A67, 0a67, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0A78, 0a78, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* file DS:DX decoded into the drawn page, palette to ES:DI */                                  \
    X(p, 0, 0x0AEE, 0aee, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* picture in memory (DS) decoded into the drawn page */                                        \
    X(p, 0, 0x0B0D, 0b0d, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* file DS:DX decoded into the plane buffers at BX */                                           \
    X(p, 0, 0x0B25, 0b25, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* picture in memory (DS) decoded into the plane buffers at BX */                               \
    X(p, 0, 0x0B44, 0b44, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* rectangle of plane buffers DS to the drawn page */                                           \
    X(p, 0, 0x0BB0, 0bb0, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0CFF, 0cff, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0D24, 0d24, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0D33, 0d33, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0D64, 0d64, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0D9E, 0d9e, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0DAB, 0dab, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0E22, 0e22, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0E4A, 0e4a, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0EBC, 0ebc, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0F19, 0f19, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0F24, 0f24, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0F53, 0f53, _, RT_CODE_HASH_FROM_FILE, 6)                                             \
    X(p, 0, 0x0FD2, 0fd2, _, 0xbf784e03d73fe5f8ull, 5)                                              \
    X(p, 0, 0x0FD7, 0fd7, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x0FFD, 0ffd, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x103B, 103b, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x1043, 1043, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x1055, 1055, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x1067, 1067, call_music, RT_CODE_HASH_FROM_FILE, 8)                                    \
    X(p, 0, 0x1072, 1072, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x10C2, 10c2, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* one user-defined glyph into the CG RAM */                                                    \
    X(p, 0, 0x1109, 1109, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x1137, 1137, _, RT_CODE_HASH_FROM_FILE, 8) /* bars at the top and bottom */            \
    /* one text row of 40 double-width cells */                                                     \
    X(p, 0, 0x1166, 1166, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x119C, 119c, _, RT_CODE_HASH_FROM_FILE, 8) /* rectangle of double-width cells */       \
    X(p, 0, 0x11DD, 11dd, _, RT_CODE_HASH_FROM_FILE, 8) /* Role names. */                           \
    X(p, 0, 0x122E, 122e, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x128C, 128c, _, OP_SCENE_HASH, 8)                                                      \
    /* flash of picture AX of the segment list over the background */                               \
    X(p, 0, 0x1669, 1669, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* picture buffer 1 copied to picture buffer 2 */                                               \
    X(p, 0, 0x1727, 1727, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x1747, 1747, _, RT_CODE_HASH_FROM_FILE, 8) /* one 32 KB plane DS to ES */              \
    X(p, 0, 0x1788, 1788, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x190F, 190f, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x19C8, 19c8, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x1ACC, 1acc, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x1BA8, 1ba8, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x1DDE, 1dde, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x1ED6, 1ed6, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x20B4, 20b4, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x21B6, 21b6, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x2316, 2316, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x2374, 2374, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x246C, 246c, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x261A, 261a, _, OP_SCENE_HASH, 8)                                                      \
    /* interlaced wipe of picture buffer 2 onto both pages */                                       \
    X(p, 0, 0x2845, 2845, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* line AX of picture buffer 2 to the drawn planes */                                           \
    X(p, 0, 0x289F, 289f, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* 80 bytes of one plane of picture buffer 1 + AX paragraphs */                                 \
    X(p, 0, 0x28CE, 28ce, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    /* picture buffer 2 XOR picture buffer 1, lines 50-349 */                                       \
    X(p, 0, 0x28E1, 28e1, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x2903, 2903, _, RT_CODE_HASH_FROM_FILE, 8) /* one plane of that XOR */                 \
    X(p, 0, 0x29E8, 29e8, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x2B10, 2b10, _, RT_CODE_HASH_FROM_FILE, 5)                                             \
    X(p, 0, 0x2B34, 2b34, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x2C5A, 2c5a, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x2D42, 2d42, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x2EE1, 2ee1, _, RT_CODE_HASH_FROM_FILE, 8) /* wipe through the glyphs 7621h-7630h */   \
    X(p, 0, 0x2F14, 2f14, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x3020, 3020, _, OP_SCENE_HASH, 8)                                                      \
    X(p, 0, 0x325E, 325e, _, OP_SCENE_HASH, 8)                                                      \
    /* page window of page AL to the other page */                                                  \
    X(p, 0, 0x344D, 344d, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x346F, 346f, _, RT_CODE_HASH_FROM_FILE, 8) /* that window in one plane */              \
    /* packed window at buffer 1 + AX paragraphs to the drawn page */                               \
    X(p, 0, 0x34A7, 34a7, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x34D1, 34d1, _, RT_CODE_HASH_FROM_FILE, 8) /* one plane of a packed window to VRAM */  \
    /* file decoded into the drawn page, its window packed */                                       \
    X(p, 0, 0x34E4, 34e4, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x3519, 3519, _, RT_CODE_HASH_FROM_FILE, 8) /* one plane of the window packed */        \
    X(p, 0, 0x352C, 352c, _, OP_SCENE_HASH, 8)                                                      \
    /* two lines of picture buffer 1 to the drawn planes */                                         \
    X(p, 0, 0x36C1, 36c1, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x36ED, 36ed, _, RT_CODE_HASH_FROM_FILE, 8) /* two lines of one plane */                \
    /* two lines at BX cleared in the drawn planes */                                               \
    X(p, 0, 0x3700, 3700, _, RT_CODE_HASH_FROM_FILE, 8)                                             \
    X(p, 0, 0x3722, 3722, _, RT_CODE_HASH_FROM_FILE, 8) /* 80 words of AX at BX:DI */               \
    X(p, 0, 0x372C, 372c, _, RT_CODE_HASH_FROM_FILE, 8) /* caption AL */                            \
    /* Routines of the text layer that the main routine calls (glyph upload, */                     \
    X(p, 0, 0x378E, 378e, _, RT_CODE_HASH_FROM_FILE, 8)
