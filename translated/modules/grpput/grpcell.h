// The graphics driver's small far services, written once for both driver
// builds: the two cell puts (a 16 x 8 pixel cell of an 80-byte record: mask,
// then four planes of 8 words; the tall one ORs every plane row into two
// lines), the halftone fill of lines 0-191, the tile store, and the two
// one-byte setters of the map draws' flags. A build gives the offsets of its
// variables, its return offsets and polling key, and its entries of the GRCG
// routines in a GrpCellLayout.
//
// The cell puts clip nothing: the offset 80 y + x is a 16-bit number, so a
// cell at x = 79 puts its right byte into the next line and offsets wrap in
// the plane segment.
#pragma once
#include "runtime/core/insn.h"

struct GrpCellLayout {
    uint16_t background_saved;  // byte: the lines 0-191 are saved over the tile bank
    uint16_t attribute_flag;    // byte: the map draws test the cells' attribute bit 40h
    TranslatedFn set_tile_colour, grcg_off;
    uint16_t halftone_tile_colour_return;  // return offsets of the halftone's two calls
    uint16_t halftone_grcg_off_return;
    uint16_t halftone_loop_jump;           // polling key of its LOOP
};

// Where a cell put is entered: its start, its multiplication 80 y (AX, DX as
// found), or the word load of row r of plane pass p (p 0-3 for A800h, B000h,
// B800h, E000h; ES, DI and DX as that pass has them): GRPCELL_AT_ROW(p, r).
enum { GRPCELL_AT_START = -2, GRPCELL_AT_MULTIPLY = -1 };
#define GRPCELL_AT_ROW(p, r) (8 * (p) + (r))
void grpcell_put(CpuState* cpu, int start);

// Where the tall cell put is entered: its start, or its load of ES for the
// mask (ES = AX as found; SI at the record, DX = DI = the offset).
enum { GRPCELL_TALL_AT_START, GRPCELL_TALL_AT_MASK_SEGMENT };
void grpcell_put_tall(CpuState* cpu, int start);

// The halftone fill: DL = the pattern of the even lines (a 0 bit clears the
// pixel to colour 0), rotated right by one for the odd lines.
void grpcell_halftone(CpuState* cpu, const GrpCellLayout* lay);
// Tile DL: the 256 bytes at DS:SI to offset 3E80h + 64 DL of the four
// planes, unless the background is saved there.
void grpcell_store_tile(CpuState* cpu, const GrpCellLayout* lay);
// The saved-background flag to 0; the attribute flag to DL.
void grpcell_clear_background_saved(CpuState* cpu, const GrpCellLayout* lay);
void grpcell_set_attribute_flag(CpuState* cpu, const GrpCellLayout* lay);
