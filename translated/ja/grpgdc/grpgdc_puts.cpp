// The sprite puts: the two put services (top-left at 0788h, bottom-centre at
// 0758h) with their three pairs of clipped passes, the put dispatcher with
// its generic path, and the width-unrolled members this build translates,
// on the bodies shared with the EGC build (grpput.h, grpsheet.h).
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/modules/grpput/grpsheet.h"

GRPPUT_INSTANTIATE(grpgdc, GRPGDC_PUT_FAMILY, grp_put_rows, grp_put_colour)

static const GrpDispatchLayout dispatch = {
    grp_put_width, grp_put_rows, grp_put_colour, grp_put_width_table, grpgdc_46ec, 0x15F7,
    grpgdc_1613, grpgdc_1637, grpgdc_1653, 0x1616, {0x1624, 0x162A, 0x1630, 0x1636},
    0x164C, 0x166A, 0x1670,
};

void grpgdc_15ee(CpuState* cpu) { grpput_dispatch(cpu, &dispatch); }
void grpgdc_1613(CpuState* cpu) { grpput_wide(cpu, &dispatch, GRPPUT_WIDE_AT_START); }
void grpgdc_1637(CpuState* cpu) { grpput_wide_mask_pass(cpu, &dispatch); }
void grpgdc_1653(CpuState* cpu) { grpput_wide_plane_pass(cpu, &dispatch); }

static const GrpSheetLayout sheet = {
    "GRPGDC.COM",
    grp_put_width, grp_put_rows, grp_put_plane_size, grp_put_x, grp_put_y, grp_put_cut, grp_put_stride,
    grp_put_colour, grp_screen_lines,
    grpgdc_46ec, grpgdc_15ee, grpgdc_0788, 0x08B1,
    {
        // mask, plane; service's returns; its exit jump; the passes' own offsets
        {grpgdc_08da, grpgdc_090b, 0x08B6, {0x08C4, 0x08CA, 0x08D0, 0x08D6}, 0, 0x08E3, 0x0904, 0x0923, 0x092F,
         false},
        {grpgdc_0972, grpgdc_09aa, 0x094F, {0x095D, 0x0963, 0x0969, 0x096F}, 0x096F, 0x097C, 0x099D, 0x09C3,
         0x09CF, true},
        {grpgdc_0a25, grpgdc_0a5d, 0x0A02, {0x0A10, 0x0A16, 0x0A1C, 0x0A22}, 0x0A22, 0x0A2F, 0x0A50, 0x0A76,
         0x0A82, true},
    },
};

void grpgdc_0758(CpuState* cpu) { grpsheet_put_centred(cpu, &sheet, GRPSHEET_CENTRED_AT_START); }
void grpgdc_0788(CpuState* cpu) { grpsheet_put(cpu, &sheet, GRPSHEET_AT_START); }

void grpgdc_08da(CpuState* cpu) { grpsheet_mask_pass(cpu, &sheet, GRPSHEET_HORIZONTAL); }
void grpgdc_090b(CpuState* cpu) { grpsheet_plane_pass(cpu, &sheet, GRPSHEET_HORIZONTAL, GRPSHEET_PASS_AT_START); }
void grpgdc_0926(CpuState* cpu) {
    grpsheet_plane_pass(cpu, &sheet, GRPSHEET_HORIZONTAL, GRPSHEET_PASS_AT_STRIDE_STEP);
}
void grpgdc_0972(CpuState* cpu) { grpsheet_mask_pass(cpu, &sheet, GRPSHEET_BOTTOM); }
void grpgdc_09aa(CpuState* cpu) { grpsheet_plane_pass(cpu, &sheet, GRPSHEET_BOTTOM, GRPSHEET_PASS_AT_START); }
void grpgdc_0a25(CpuState* cpu) { grpsheet_mask_pass(cpu, &sheet, GRPSHEET_TOP); }
void grpgdc_0a5d(CpuState* cpu) { grpsheet_plane_pass(cpu, &sheet, GRPSHEET_TOP, GRPSHEET_PASS_AT_START); }
