// The opening's picture decoder "DEVIRER.ERA" (module mgxload): a headerless
// overlay that the opening far-calls at offset 0 for each picture. It decodes
// one MGX picture held whole at offset 0 of DS into the VRAM through the GRCG
// (AL = 0) or into four plane buffers at BX, BX + 800h, BX + 1000h and
// BX + 1800h, and hands out its palette at ES:DI. Its routines are those of
// translated/modules/picdec over this image's layout.
#pragma once
#include "translated/ja/devirer/devirer_entries.h"
#include "translated/modules/picdec/picdec.h"

RT_DECLARE_ENTRIES(DEVIRER_ENTRIES, mgxload)

extern const ModuleEntry devirer_entries[];
enum { DEVIRER_ENTRY_COUNT = RT_ENTRY_COUNT(DEVIRER_ENTRIES) };
extern const PicdecLayout mgxload_layout;

// Offsets in the decoder's image.
enum : uint16_t {
    MGXLOAD_SIGNATURE = 0x03C2,    // 8 bytes (game data)
    MGXLOAD_TABLE = 0x03CA,        // reference table, 16 words (game data)
    MGXLOAD_TABLE_A = 0x03EA,      // -t[n]
    MGXLOAD_TABLE_B = 0x040A,      // -t[n] + 2
    MGXLOAD_RESULT_AX = 0x042A,    // then BX, CX, DX
    MGXLOAD_SAVED_SS = 0x0432,     // then SP
    MGXLOAD_TILE_SECOND = 0x0436,  // then the first unit
    MGXLOAD_OUT_OFFSET = 0x043A,
    MGXLOAD_CALLER_DS = 0x043C,
    MGXLOAD_PLANE_SEGS = 0x043E,
    MGXLOAD_CALLER_DI = 0x0446,    // then ES
    MGXLOAD_RING_POS = 0x044C,
    MGXLOAD_HEADER_PTR = 0x044E,
    MGXLOAD_FLAG_A_PTR = 0x0452,
    MGXLOAD_FLAG_B_PTR = 0x0456,
    MGXLOAD_UNIT_PTR = 0x045A,
    MGXLOAD_FLAG_LINE = 0x045E,    // 320 bytes
    MGXLOAD_RING = 0x059E,         // 16 lines of 1024 bytes
    MGXLOAD_MASK = 0x46DE,
    MGXLOAD_DOUBLING = 0x46DF,
    MGXLOAD_HEADER_COPY = 0x46E0,  // 80 bytes
    MGXLOAD_DEST = 0x4730,
    MGXLOAD_IMAGE_END = 0x4731,
};
