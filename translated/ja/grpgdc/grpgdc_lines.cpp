// Lines, box outlines and filled boxes through the GRCG: the routines both
// builds carry (translated/modules/grpsvc), with this build's offsets and
// entries.
#include "translated/ja/grpgdc/grpgdc.h"

static const GrpLineLayout lines = {
    "GRPGDC.COM", grp_screen_lines, grp_line_offsets, grp_pixel_masks,
    0x4DA0, 0x4DA2, 0x4DA4, 0x4DA6,  // the line's ends
    0x4DA8, 0x4DAA, 0x4DAC, 0x4DAE,  // the outline's corners
    0x4DB0, 0x4DB2, 0x4DB4, 0x4DB6, 0x4DB8, 0x4DBA, 0x4DBC,
    0x4B5A, 0x4B84, 0x4B9B, 0x4BB7, 0x4BFB, 0x4C0E, 0x4C35, 0x4C6E, 0x4C69,
    0x4B2B, {0x4A4B, 0x4A6A, 0x4A89, 0x4AA8}, 0x4ADB, 0x4B16,
    grpgdc_4b1c, grpgdc_4b30, grpgdc_4c73, grpgdc_4c84, grpgdc_46ec, grpgdc_472c,
    1,  // a box inside one byte column (a byte count of FFFFh) draws nothing
};

void grpgdc_49d8(CpuState* cpu) { grpsvc_box_outline(cpu, &lines); }
void grpgdc_4aad(CpuState* cpu) { grpsvc_fill_box(cpu, &lines); }
void grpgdc_4b1c(CpuState* cpu) { grpsvc_line_service(cpu, &lines); }
void grpgdc_4b30(CpuState* cpu) { grpsvc_line_core(cpu, &lines); }
void grpgdc_4c73(CpuState* cpu) { grpsvc_line_dy(cpu, &lines); }
void grpgdc_4c84(CpuState* cpu) { grpsvc_plot_point(cpu, &lines); }
