// Copies between the two graphics pages and the row window of the map
// draws: the routines both builds carry (translated/modules/grpsvc), with
// this build's offsets and entries.
#include "translated/ja/virura/virura.h"

static const GrpPageLayout pages = {
    grp_page, grp_map_row_first, grp_map_row_end, 0x10DA, 0x1130, {0x109C, 0x10A2, 0x10A8, 0x10AE},
    {0x10F2, 0x10F8, 0x10FE, 0x1104}, virura_10bc, virura_1112,
};

void virura_10bc(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 0, GRPSVC_COPY_ENTRY); }
void virura_1112(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 1, GRPSVC_COPY_ENTRY); }
void virura_1130(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 1, GRPSVC_COPY_AT_LOOP); }
void virura_1084(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_ALL); }
void virura_1085(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_ALL_AFTER_PUSHA); }
void virura_108c(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_HALF); }
void virura_10b8(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_EXIT); }
void virura_10e0(CpuState* cpu) { grpsvc_copy_to_shown(cpu, &pages); }
void virura_1136(CpuState* cpu) { grpsvc_row_window(cpu, &pages); }
