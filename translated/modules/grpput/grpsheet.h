// The sprite put services of the graphics driver and their clipped passes,
// written once for both driver builds: each build gives the offsets of its
// put variables, its return offsets and polling keys, and its own entries of
// the routines these call, in a GrpSheetLayout.
//
// The services take BH = colour x 16 + slot, BL = sprite number, CX, DX = the
// position and the caller's two slot tables at DS:SI (word per slot: the
// sheet's offset in DS) and DS:DI (far pointer per slot, of which only the
// segment is used). A sheet is an 8-byte header and one 12-byte entry per
// sprite: paragraph and byte offset of its data, width in pixels, height.
// The top-left service clips the sprite against the 80-byte line and the
// screen lines, records the put in the put variables and hands it to the put
// dispatcher, or, when an edge cuts it, to one of three pairs of passes
// (mask, then for colour 0 the four planes) that step the source by the
// sprite's full width. The bottom-centre service moves its point to the
// top-left corner and runs on into the top-left one.
#pragma once
#include "runtime/core/insn.h"

enum GrpSheetPair { GRPSHEET_HORIZONTAL, GRPSHEET_BOTTOM, GRPSHEET_TOP };

// One pair of clipped passes: its entries, where the service calls it, and
// the offsets inside the passes themselves.
struct GrpClipPair {
    TranslatedFn mask_pass, plane_pass;  // this build's entries of the pair
    uint16_t mask_return;                // return offset of the service's call of the mask pass
    uint16_t plane_return[4];            // ... of its calls of the plane pass (A800h, B000h, B800h, E000h)
    uint16_t exit_jump;                  // the service's jump back to its exit (polled); 0: runs on into it
    uint16_t tile_colour_return;         // return offset of the mask pass's call of the tile colour
    uint16_t mask_row_jump;              // polling key of the mask pass's row loop
    uint16_t plane_byte_jump;            // ... of the plane pass's byte loop
    uint16_t plane_row_jump;             // ... of its row loop
    bool by_plane_size;                  // the pass keeps SI from its entry and ends it one plane further
};

struct GrpSheetLayout {
    const char* driver;  // the driver's file name, for the log lines
    // The put variables (driver segment).
    uint16_t put_width, put_rows, put_plane_size, put_x, put_y, put_cut, put_stride, put_colour, screen_lines;
    TranslatedFn set_tile_colour;  // GRCG on with the colour in AL
    TranslatedFn put_dispatch;     // the put of an uncut sprite
    TranslatedFn put;              // the top-left service, where the bottom-centre one runs on
    uint16_t dispatch_return;      // return offset of the call of the dispatcher
    GrpClipPair pairs[3];          // GrpSheetPair order
};

// Where the top-left service is entered: its start, after the slot look-up
// and the vertical rejection (the frame pushed, the position stored, DS:SI
// at the sheet header, ES the slot's data segment), or on its top-cut path
// at the skip of the hidden rows (AX the bytes to skip).
enum GrpSheetStart { GRPSHEET_AT_START, GRPSHEET_AT_SHEET_ENTRY, GRPSHEET_AT_ROW_SKIP };
void grpsheet_put(CpuState* cpu, const GrpSheetLayout* lay, int start);
// Forgets what the put has logged once, as a new process has it.
void grpsheet_log_reset();

// The bottom-centre service, from its start or from its last subtraction
// (AX the half width, the caller's SI on the stack).
enum GrpSheetCentredStart { GRPSHEET_CENTRED_AT_START, GRPSHEET_CENTRED_AT_SUBTRACT };
void grpsheet_put_centred(CpuState* cpu, const GrpSheetLayout* lay, int start);

// The passes of one pair (near routines). The plane pass is entered at its
// start, or after a row at the step of the source by the stride (SI the
// row's source start, BP its VRAM offset, BX the rows left counting it).
enum GrpSheetPassStart { GRPSHEET_PASS_AT_START, GRPSHEET_PASS_AT_STRIDE_STEP };
void grpsheet_mask_pass(CpuState* cpu, const GrpSheetLayout* lay, int pair);
void grpsheet_plane_pass(CpuState* cpu, const GrpSheetLayout* lay, int pair, int start);
