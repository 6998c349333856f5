// The logo program "VORNLOGO.EXE": the maker's logo over music. An EXE with
// two code segments: segment 0000 holds the program (display set-up, retrace
// waits, palette and fades, GRCG drawing and the 99-frame wave animation),
// segment 0051h its run-time (start-up and end, the interrupt handlers, the
// standard text files, byte moves and 32-bit arithmetic). The data segment
// lies at load segment + 00AEh; every table is read from the image there.
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"
#include "translated/ja/vornlogo/vornlogo_entries.h"

RT_DECLARE_PROGRAM_HELPERS(vornlogo)
// Addition with a carry-in; addition of 4.
static inline uint16_t vornlogo_add16(CpuState* cpu, uint16_t a, uint16_t b, unsigned carry_in) {
    if (!carry_in) return vornlogo_add16(cpu, a, b);
    cpu->flags |= RT_CF;
    return vornlogo_adc16(cpu, a, b);
}
static inline uint16_t vornlogo_add16_4(CpuState* cpu, uint16_t a) { return vornlogo_add16(cpu, a, 4); }

// ---------------------------------------------------------------------------
// Entries: segment 0000 (the program; from 074Fh the run-time's text-file
// routines as segment 0000 reaches the same bytes) and segment 0051h (the
// run-time).

RT_DECLARE_ENTRIES(VORNLOGO_ENTRIES, vornlogo)

// Shared code without an entry row (0051:00E2h): run-time error AX at the
// far return address on top of the stack; ends the program.
void vornlogo_at_s0051_00e2(CpuState* cpu);

// The entry table: 40 rows in segment 0000, 32 in segment 0051h.
extern const ModuleEntry vornlogo_entries[];
enum { VORNLOGO_ENTRY_COUNT = RT_ENTRY_COUNT(VORNLOGO_ENTRIES) };

// Segments relative to the load segment.
enum : uint16_t {
    VORNLOGO_RT_SEG = 0x0051,
    VORNLOGO_DATA_SEG = 0x00AE,
};

// Offsets in the data segment.
enum : uint16_t {
    VORNLOGO_TILES = 0x0002,          // 16 colours of 4 GRCG tile bytes
    VORNLOGO_SONG = 0x0042,           // song data for the music driver
    VORNLOGO_SONG_BYTES = 425,
    VORNLOGO_EFFECTS = 0x01EC,        // effect data for the effect driver
    VORNLOGO_EFFECT_BYTES = 10976,
    VORNLOGO_PICTURE = 0x2CCC,        // 100 rows of 40 bytes, one bit a pixel
    VORNLOGO_WAVE = 0x3C6C,           // 256 bytes; displacement unit = byte - 128
    VORNLOGO_PALETTE_A = 0x3D6C,      // palettes: 16 entries of green, red, blue
    VORNLOGO_PALETTE_B = 0x3D9C,
    VORNLOGO_PALETTE_C = 0x3DCC,
    VORNLOGO_HEAP_PARAGRAPHS = 0x3DFE,  // added to the first paragraph above the stack
    VORNLOGO_STACK_TOP = 0x3E04,      // first paragraph above the stack, twice
    VORNLOGO_SEGMENT_CHAIN = 0x3E0A,  // maps an error segment
    VORNLOGO_MEMORY_TOP = 0x3E1A,     // PSP:0002h
    VORNLOGO_UNUSED_PROC = 0x3E24,    // far pointer to CS:00A9h
    VORNLOGO_EXIT_PROC = 0x3E28,      // far pointer, 0000:0000 = none
    VORNLOGO_EXIT_CODE = 0x3E2C,
    VORNLOGO_ERROR_OFFSET = 0x3E2E,
    VORNLOGO_ERROR_SEGMENT = 0x3E30,  // relative to the load segment
    VORNLOGO_PSP = 0x3E32,
    VORNLOGO_IO_RESULT = 0x3E36,
    VORNLOGO_CURRENT_PALETTE = 0x3E3E,
    VORNLOGO_COPIES = 0x3E6E,         // 8 copies of 4000 bytes, copy k shifted by k bits
    VORNLOGO_DRAWN_PAGE = 0xBB6E,     // byte
    VORNLOGO_SHOWN_PAGE = 0xBB6F,     // byte
    VORNLOGO_COUNTER = 0xBB70,        // copy, shift and frame counter
    VORNLOGO_ROW_COUNTER = 0xBB72,
    VORNLOGO_INPUT = 0xBB74,          // standard input TextFileRecord
    VORNLOGO_OUTPUT = 0xBC74,         // standard output TextFileRecord
    VORNLOGO_SAVED_VECTORS = 0xBD74,  // 19 far pointers
};

// Offsets in the run-time code segment.
enum : uint16_t {
    VORNLOGO_VECTOR_TABLE = 0x01EE,   // 19 interrupt numbers
    VORNLOGO_VECTOR_COUNT = 19,
    VORNLOGO_MESSAGE_1 = 0x0201,      // run-time error message pieces, zero-terminated
    VORNLOGO_MESSAGE_2 = 0x0210,
    VORNLOGO_MESSAGE_3 = 0x0215,
    VORNLOGO_STD_NAME = 0x0218,       // length byte and name of both standard files
};

// TextFileRecord fields and modes.
enum : uint16_t {
    VORNLOGO_TF_HANDLE = 0x00,
    VORNLOGO_TF_MODE = 0x02,
    VORNLOGO_TF_BUFFER_SIZE = 0x04,
    VORNLOGO_TF_POSITION = 0x08,
    VORNLOGO_TF_END = 0x0A,
    VORNLOGO_TF_BUFFER_PTR = 0x0C,
    VORNLOGO_TF_OPEN_FN = 0x10,
    VORNLOGO_TF_INOUT_FN = 0x14,
    VORNLOGO_TF_FLUSH_FN = 0x18,
    VORNLOGO_TF_CLOSE_FN = 0x1C,
    VORNLOGO_TF_NAME = 0x30,
    VORNLOGO_TF_BUFFER = 0x80,
    VORNLOGO_MODE_CLOSED = 0xD7B0,
    VORNLOGO_MODE_INPUT = 0xD7B1,
    VORNLOGO_MODE_OUTPUT = 0xD7B2,
    VORNLOGO_MODE_APPEND = 0xD7B3,
};

// ---------------------------------------------------------------------------
// Shapes shared by the program's sources.

static inline uint16_t vornlogo_data(const CpuState* cpu) {
    return (uint16_t)(cpu->load_seg + VORNLOGO_DATA_SEG);
}
