// The background map draw by the processor (far service) and its cell
// routines: the routines both builds carry (translated/modules/grpsvc), with
// this build's offsets, entries and inner entries; the left column's cells
// jump into the column-cell code of the draw through the EGC.
#include "translated/ja/virura/virura.h"

// Each function here hands the CPU state to a shared routine, so what tells one from another is
// its arguments: the start point and, for most, this layout. Control also runs the other way,
// since the layout points back at twelve of these functions, giving the shared bodies this build's
// bands, cells and left column to call. The initialisers are positional, so the order must follow
// GrpMapCellLayout; two swapped offsets would still compile.
static const GrpMapCellLayout cells = {
    grp_map_row, grp_map_segment, grp_map_x, grp_map_y, grp_map_width, grp_map_height,
    grp_map_cells_left, grp_map_rows_left, grp_tile_lines, grp_tile_line_offset, grp_column_line_offset,
    grp_column_bytes, grp_column_lines,
    28, 0x0B3C, 0x0B6E, 0x0B80, 0x0BA3, 0x0BAE, 0x0B73, 0x0B96,
    0x0BF7, 0x0C09, 0x0BFC, 0x0C28, 0x0C4D, 0x0C56,
    {0x0C7E, 0x0C86, 0x0C8E, 0x0C96}, {0x0CD7, 0x0CDF, 0x0CE7, 0x0CEF}, {0x0D36, 0x0D3E, 0x0D46, 0x0D4E},
    0x0CAE, 0x0D15,
    0x101C, 0x1032, 0x1065, 0x1048, 0x106F, 0x1072, 0x107E, 0x1081,
    virura_0bb2, virura_0c21, virura_0e8e, virura_0d18, virura_0fe8,
    virura_0c58, virura_0cb1, virura_0c9c, virura_0cf5, virura_0d54, virura_1066, virura_1075,
    virura_at_0503, virura_at_053c, virura_at_0565, virura_at_05a5,
};

void virura_0ad8(CpuState* cpu) { grpsvc_map_cells(cpu, &cells, GRPSVC_MAP_ENTRY); }
void virura_0bb2(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_TOP); }
// Twelve bytes into the top band at 0BB2h: the same body from a later point, so the state the
// skipped steps would have set must already hold.
void virura_0bbe(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_TOP_AT_LINES); }
void virura_0c0f(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_AT_MULTIPLY); }
void virura_0c21(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_BOTTOM); }
void virura_0c3f(CpuState* cpu) { grpsvc_map_band(cpu, &cells, GRPSVC_BAND_BOTTOM_AT_PUSH_SI); }
void virura_0c58(CpuState* cpu) { grpsvc_map_cell(cpu, &cells, GRPSVC_CELL_ENTRY); }
void virura_0c9c(CpuState* cpu) { grpsvc_map_cell_rows(cpu, &cells); }
void virura_0cb1(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_ENTRY); }
// This and the next three enter the cell at 0CB1h partway, 15, 27, 30 and 63 bytes in; the last
// argument alone selects where.
void virura_0cc0(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_AT_MULTIPLY); }
void virura_0ccc(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_AT_CH); }
void virura_0ccf(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_AT_BX); }
void virura_0cf0(CpuState* cpu) { grpsvc_map_right_cut_cell(cpu, &cells, GRPSVC_CUT_AT_POP_DS); }
void virura_0cf5(CpuState* cpu) { grpsvc_map_edge_rows(cpu, &cells); }
void virura_0d18(CpuState* cpu) { grpsvc_map_right_cell(cpu, &cells, GRPSVC_CELL_ENTRY); }
void virura_0d54(CpuState* cpu) { grpsvc_map_right_rows(cpu, &cells, GRPSVC_EDGE_ENTRY); }
void virura_0e8e(CpuState* cpu) { grpsvc_map_whole_cell(cpu, &cells); }
// From here to 0FCFh the position inside the cell is given by four numbers instead of the layout,
// so a change to cells does not reach these entries through their arguments. The first number
// rises from 0 to 3 with the offset.
void virura_0eb0(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 0, 1, 1, 0); }
void virura_0ee8(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 0, 4, 13, 1); }
void virura_0f00(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 1, 2, 1, 0); }
void virura_0f0f(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 1, 4, 3, 2); }
void virura_0f3f(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 1, 4, 15, 2); }
void virura_0f50(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 2, 3, 1, 0); }
void virura_0fcf(CpuState* cpu) { grpsvc_map_whole_cell_at(cpu, 3, 4, 12, 2); }
void virura_0fe8(CpuState* cpu) { grpsvc_map_left_column(cpu, &cells, GRPSVC_COLUMN_ENTRY); }
void virura_1066(CpuState* cpu) { grpsvc_map_left_cell(cpu, &cells, GRPSVC_LEFT_ENTRY); }
void virura_1075(CpuState* cpu) { grpsvc_map_left_cut_cell(cpu, &cells); }
