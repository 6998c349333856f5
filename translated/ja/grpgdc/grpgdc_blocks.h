// The block layer of the driver without the EGC (004Ch-0629h): the map draw
// by whole cells, its edge bands and left edge column, the screen block copy
// and the unrolled four-plane cell copy, all plain processor moves inside
// VRAM with the GRCG off. The variables they share, in the driver segment.
#pragma once
#include <stdint.h>

enum GrpgdcBlockData : uint16_t {
    grp_block_row = 0x5968,          // byte: row count of the band being drawn
    grp_block_map_seg = 0x5969,      // word: the caller's DS, the map
    grp_block_x = 0x596B,            // word: view left edge in bytes
    grp_block_y = 0x596D,            // word: view top in lines
    grp_block_w = 0x596F,            // word: map width in cells
    grp_block_h = 0x5971,            // word: map height in cells
    grp_block_cells = 0x5973,        // word: cells left in the band
    grp_block_bands = 0x5975,        // word: whole bands left
    grp_block_lines = 0x5977,        // byte: lines of the partial band
    grp_block_tile_row = 0x5978,     // word: offset in the tile of its first row
    grp_block_edge_row = 0x597A,     // word: the same for the left edge column's cut cell
    grp_block_last_x = 0x597C,       // word: settled x of the last mode-0 call
    grp_block_x_step = 0x597E,       // word: +1, -1 or 0
    grp_block_edge_width = 0x5980,   // byte: bytes of the left edge column
    grp_block_edge_lines = 0x5981,   // byte: lines of its cut cell
};

struct CpuState;
// The two left edge cells past their tests, which the map draw by cells
// jumps into: the 16-line cell's copy (from its PUSH DS) and end
// (ADD DX,500h; RET), the cut cell's copy and end. Each ends with the
// cell's RET.
void grpgdc_edge_cell_copy(CpuState* cpu);
void grpgdc_edge_cell_end(CpuState* cpu);
void grpgdc_cut_cell_copy(CpuState* cpu);
void grpgdc_cut_cell_end(CpuState* cpu);
