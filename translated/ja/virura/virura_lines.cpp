// Lines, box outlines and filled boxes through the GRCG: the routines both
// builds carry (translated/modules/grpsvc), with this build's offsets and
// entries.
#include "translated/ja/virura/virura.h"

static const GrpLineLayout lines = {
    "VIRURA.COM", grp_screen_lines, grp_row_offset_table, grp_pixel_mask_table,
    grp_draw_x1, grp_draw_x2, grp_draw_y1, grp_draw_y2,
    grp_outline_x1, grp_outline_x2, grp_outline_y1, grp_outline_y2,
    grp_line_colour, grp_line_x_step, grp_line_y_step, grp_line_x, grp_line_x_frac, grp_line_y, grp_line_y_frac,
    0x4BA7, 0x4BD1, 0x4BE8, 0x4C04, 0x4C48, 0x4C5B, 0x4C82, 0x4CBB, 0x4CB6,
    0x4B78, {0x4A98, 0x4AB7, 0x4AD6, 0x4AF5}, 0x4B28, 0x4B63,
    virura_4b69, virura_4b7d, virura_4cc0, virura_4cd1, virura_4739, virura_4779,
    0,  // a box inside one byte column fills rows of FFFFh bytes
};

void virura_4a25(CpuState* cpu) { grpsvc_box_outline(cpu, &lines); }
void virura_4afa(CpuState* cpu) { grpsvc_fill_box(cpu, &lines); }
void virura_4b69(CpuState* cpu) { grpsvc_line_service(cpu, &lines); }
void virura_4b7d(CpuState* cpu) { grpsvc_line_core(cpu, &lines); }
void virura_4cc0(CpuState* cpu) { grpsvc_line_dy(cpu, &lines); }
void virura_4cd1(CpuState* cpu) { grpsvc_plot_point(cpu, &lines); }
