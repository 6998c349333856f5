// The main program's MAG picture decoder "MAGLOAD.COM": read into the
// graphics-driver area and far-called at offset 0. It decodes one 16-colour
// MAG picture held whole at offset 0 of DS into the VRAM through the GRCG
// (AL = 0, the planes of AH bits 0-3) or into plane buffers from BX on (the
// k-th written plane into the k-th buffer), and hands out its palette at
// ES:DI. Its routines are those of translated/modules/picdec over this
// image's layout.
#pragma once
#include "translated/ja/magload/magload_entries.h"
#include "translated/modules/picdec/picdec.h"

RT_DECLARE_ENTRIES(MAGLOAD_ENTRIES, magload)

extern const ModuleEntry magload_entries[];
enum { MAGLOAD_ENTRY_COUNT = RT_ENTRY_COUNT(MAGLOAD_ENTRIES) };
extern const PicdecLayout magload_layout;

// Offsets in the decoder's image.
enum : uint16_t {
    MAGLOAD_SIGNATURE = 0x0428,      // 8 bytes (game data)
    MAGLOAD_TABLE = 0x0430,          // reference table, 16 words (game data)
    MAGLOAD_TABLE_A = 0x0450,        // -t[n]
    MAGLOAD_TABLE_B = 0x0470,        // -t[n] + 2
    MAGLOAD_EXPAND_SECOND = 0x0490,  // 256 words (game data)
    MAGLOAD_EXPAND_FIRST = 0x0690,   // 256 words (game data)
    MAGLOAD_RESULT_AX = 0x0890,      // then BX, CX, DX
    MAGLOAD_SAVED_SS = 0x0898,       // then SP
    MAGLOAD_TILE_SECOND = 0x089C,    // then the first unit
    MAGLOAD_OUT_OFFSET = 0x08A0,
    MAGLOAD_CALLER_DS = 0x08A2,
    MAGLOAD_PLANE_SEGS = 0x08A4,
    MAGLOAD_CALLER_DI = 0x08AC,      // then ES
    MAGLOAD_RING_POS = 0x08B2,
    MAGLOAD_HEADER_PTR = 0x08B4,
    MAGLOAD_FLAG_A_PTR = 0x08B8,
    MAGLOAD_FLAG_B_PTR = 0x08BC,
    MAGLOAD_PIXEL_PTR = 0x08C0,
    MAGLOAD_FLAG_LINE = 0x08C4,      // 320 bytes
    MAGLOAD_RING = 0x0A04,           // 16 lines of 1024 bytes
    MAGLOAD_MASK = 0x4B44,
    MAGLOAD_DOUBLING = 0x4B45,
    MAGLOAD_HEADER_COPY = 0x4B46,    // 80 bytes
    MAGLOAD_DEST = 0x4B96,
    MAGLOAD_MODE = 0x4B97,           // GRCG mode byte
    MAGLOAD_IMAGE_END = 0x4B98,
};
