// The background map draw by cells (far service) and its cell routines: the
// routines both builds carry (translated/modules/grpsvc), with this build's
// offsets, entries and inner entries; the left edge column's cells jump into
// this build's block layer (the left edge cells of grpgdc_blocks.cpp).
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/ja/grpgdc/grpgdc_blocks.h"

// Binds the shared map-draw routines to this build's addresses. Each wrapper below hands over the
// CPU state, and except for the whole-cell inner entries also this table, with a constant naming
// the point to start from, so one body serves an entry and the addresses inside it. Function
// pointers in the table lead the shared code back to these wrappers and to the block layer's edge
// cells. The values are matched by position alone, so a swapped pair of offsets would still
// compile. The variables named here are those of the block layer, not a second set.
static const GrpMapCellLayout cells = {
    grp_block_row, grp_block_map_seg, grp_block_x, grp_block_y, grp_block_w, grp_block_h,
    grp_block_cells, grp_block_bands, grp_block_lines, grp_block_tile_row, grp_block_edge_row,
    grp_block_edge_width, grp_block_edge_lines,
    28, 0x0AEF, 0x0B21, 0x0B33, 0x0B56, 0x0B61, 0x0B26, 0x0B49,
    0x0BAA, 0x0BBC, 0x0BAF, 0x0BDB, 0x0C00, 0x0C09,
    {0x0C31, 0x0C39, 0x0C41, 0x0C49}, {0x0C8A, 0x0C92, 0x0C9A, 0x0CA2}, {0x0CE9, 0x0CF1, 0x0CF9, 0x0D01},
    0x0C61, 0x0CC8,
    0x0FCF, 0x0FE5, 0x1018, 0x0FFB, 0x1022, 0x1025, 0x1031, 0x1034,
    grpgdc_0b65, grpgdc_0bd4, grpgdc_0e41, grpgdc_0ccb, grpgdc_0f9b,
    grpgdc_0c0b, grpgdc_0c64, grpgdc_0c4f, grpgdc_0ca8, grpgdc_0d07, grpgdc_1019, grpgdc_1028,
    grpgdc_edge_cell_copy, grpgdc_edge_cell_end, grpgdc_cut_cell_copy, grpgdc_cut_cell_end,
};

void grpgdc_0a8b(CpuState* cpu) { grpsvc_map_cells(cpu, &cells, GRPSVC_MAP_ENTRY); }
void grpgdc_0b2e(CpuState* cpu) { grpsvc_map_cells(cpu, &cells, GRPSVC_MAP_AT_RIGHT_TEST); }
void grpgdc_0b65(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_TOP); }
void grpgdc_0bd4(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_BOTTOM); }
void grpgdc_0c00(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_BOTTOM_AT_WIDTH_TEST); }
void grpgdc_0c0b(CpuState* cpu) { grpsvc_map_cell(cpu, &cells, GRPSVC_CELL_ENTRY); }
// One byte past 0C0Bh: the LODSB is done, so AL must already hold the tile number and SI point
// past it.
void grpgdc_0c0c(CpuState* cpu) { grpsvc_map_cell(cpu, &cells, GRPSVC_CELL_AT_ATTRIBUTE); }
void grpgdc_0c4f(CpuState* cpu) { grpsvc_map_cell_rows(cpu, &cells); }
void grpgdc_0c64(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_ENTRY); }
void grpgdc_0ca8(CpuState* cpu) { grpsvc_map_edge_rows(cpu, &cells); }
void grpgdc_0ccb(CpuState* cpu) { grpsvc_map_right_cell(cpu, &cells, GRPSVC_CELL_ENTRY); }
void grpgdc_0ccc(CpuState* cpu) { grpsvc_map_right_cell(cpu, &cells, GRPSVC_CELL_AT_ATTRIBUTE); }
// BP has not been stepped yet here, while AH already holds the attribute read through it.
void grpgdc_0cd0(CpuState* cpu) { grpsvc_map_right_cell(cpu, &cells, GRPSVC_CELL_AT_INC_BP); }
void grpgdc_0d07(CpuState* cpu) { grpsvc_map_right_rows(cpu, &cells, GRPSVC_EDGE_ENTRY); }
void grpgdc_0d20(CpuState* cpu) { grpsvc_map_right_rows(cpu, &cells, GRPSVC_EDGE_AT_ROW2_STEP); }
void grpgdc_0de9(CpuState* cpu) { grpsvc_map_right_rows(cpu, &cells, GRPSVC_EDGE_AT_ROW12_COPY); }
void grpgdc_0e41(CpuState* cpu) { grpsvc_map_whole_cell(cpu, &cells); }
// The numbers are plane, set-up instructions already done, row and place in the row. One done
// means AX holds the plane segment but ES and DS are still to be loaded.
void grpgdc_0eff(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 1, 1, 0); }
void grpgdc_0f03(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 3, 1, 0); }
// Rows count from 1 here, unlike cell_stream. Rows take 4 bytes from 0F06h, so row 2 starts at
// 0F0Ah and its line step, place 2, is 0F0Ch.
void grpgdc_0f0c(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 2, 2); }
void grpgdc_0f0f(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 3, 1); }
void grpgdc_0f30(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 11, 2); }
void grpgdc_0f33(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 12, 1); }
void grpgdc_0f3c(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 14, 2); }
void grpgdc_0f3f(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 4, 15, 1); }
void grpgdc_0f9b(CpuState* cpu) { grpsvc_map_left_column(cpu, &cells, GRPSVC_COLUMN_ENTRY); }
void grpgdc_0fcc(CpuState* cpu) { grpsvc_map_left_column(cpu, &cells, GRPSVC_COLUMN_AT_TOP_CALL); }
// The return address of the three-byte call at 0FCCh.
void grpgdc_0fcf(CpuState* cpu) { grpsvc_map_left_column(cpu, &cells, GRPSVC_COLUMN_AT_TOP_RETURN); }
void grpgdc_1019(CpuState* cpu) { grpsvc_map_left_cell(cpu, &cells, GRPSVC_LEFT_ENTRY); }
// Entered on the jump itself, so the zero flag in the CPU state is an input.
void grpgdc_1020(CpuState* cpu) { grpsvc_map_left_cell(cpu, &cells, GRPSVC_LEFT_AT_JZ); }
void grpgdc_1028(CpuState* cpu) { grpsvc_map_left_cut_cell(cpu, &cells); }
