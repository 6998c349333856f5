// The sprite put services (top-left at 07D5h, bottom-centre at 07A5h), the
// entries inside them, their common far return and the three pairs of
// clipped passes, on the bodies shared with the GRCG build.
#include "translated/ja/virura/virura.h"
#include "translated/modules/grpput/grpsheet.h"

static const GrpSheetLayout virura_sheet = {
    "VIRURA.COM",
    grp_put_width, grp_put_rows, grp_put_plane_size, grp_put_x, grp_put_y, grp_put_cut, grp_put_stride,
    grp_put_colour, grp_screen_lines,
    virura_4739, virura_163b, virura_07d5, 0x08FE,
    {
        // mask, plane; service's returns; its exit jump; the passes' own offsets
        {virura_0927, virura_0958, 0x0903, {0x0911, 0x0917, 0x091D, 0x0923}, 0, 0x0930, 0x0951, 0x0970, 0x097C,
         false},
        {virura_09bf, virura_09f7, 0x099C, {0x09AA, 0x09B0, 0x09B6, 0x09BC}, 0x09BC, 0x09C9, 0x09EA, 0x0A10,
         0x0A1C, true},
        {virura_0a72, virura_0aaa, 0x0A4F, {0x0A5D, 0x0A63, 0x0A69, 0x0A6F}, 0x0A6F, 0x0A7C, 0x0A9D, 0x0AC3,
         0x0ACF, true},
    },
};

void virura_07a5(CpuState* cpu) { grpsheet_put_centred(cpu, &virura_sheet, GRPSHEET_CENTRED_AT_START); }
void virura_07d0(CpuState* cpu) { grpsheet_put_centred(cpu, &virura_sheet, GRPSHEET_CENTRED_AT_SUBTRACT); }
void virura_07d5(CpuState* cpu) { grpsheet_put(cpu, &virura_sheet, GRPSHEET_AT_START); }
void virura_0820(CpuState* cpu) { grpsheet_put(cpu, &virura_sheet, GRPSHEET_AT_SHEET_ENTRY); }
void virura_0a45(CpuState* cpu) { grpsheet_put(cpu, &virura_sheet, GRPSHEET_AT_ROW_SKIP); }

// The RETF that ends the services' common exit, entered by itself.
void virura_0926(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void virura_0927(CpuState* cpu) { grpsheet_mask_pass(cpu, &virura_sheet, GRPSHEET_HORIZONTAL); }
void virura_0958(CpuState* cpu) { grpsheet_plane_pass(cpu, &virura_sheet, GRPSHEET_HORIZONTAL, GRPSHEET_PASS_AT_START); }
void virura_09bf(CpuState* cpu) { grpsheet_mask_pass(cpu, &virura_sheet, GRPSHEET_BOTTOM); }
void virura_09f7(CpuState* cpu) { grpsheet_plane_pass(cpu, &virura_sheet, GRPSHEET_BOTTOM, GRPSHEET_PASS_AT_START); }
void virura_0a72(CpuState* cpu) { grpsheet_mask_pass(cpu, &virura_sheet, GRPSHEET_TOP); }
void virura_0aaa(CpuState* cpu) { grpsheet_plane_pass(cpu, &virura_sheet, GRPSHEET_TOP, GRPSHEET_PASS_AT_START); }
