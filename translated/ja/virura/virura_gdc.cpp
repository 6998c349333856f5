// GRCG tile colour and GRCG off; commands and parameters to the graphics
// display controller; the vertical scroll service: the routines both builds
// carry (translated/modules/grpsvc), with this build's offsets and entries.
#include "translated/ja/virura/virura.h"

static const GrpGdcLayout gdc = {
    grp_colour_table, grp_scroll_flags, 0x46E0, 0x46EB, 5, 0x46FD, {0x4701, 0x470E, 0x4713, 0x4720},
    0x46D6, 0x472B, 0x4735, virura_46db, virura_46e6, virura_46f7, virura_4739, virura_4779,
};

void virura_4739(CpuState* cpu) { grpsvc_set_tile_colour(cpu, &gdc, GRPSVC_COLOUR_ENTRY); }
void virura_4779(CpuState* cpu) { grpsvc_grcg_off(cpu); }
void virura_4723(CpuState* cpu) { grpsvc_colour_service(cpu, &gdc); }
void virura_472f(CpuState* cpu) { grpsvc_grcg_off_service(cpu, &gdc); }
void virura_46db(CpuState* cpu) { grpsvc_gdc_command(cpu, &gdc); }
// The parameter write, with the build's pause between its bytes.
void virura_46e6(CpuState* cpu) {
    GrpGdcLayout lay = gdc;
    lay.param_tail_count = (uint8_t)(lay.param_tail_count + virura_build(cpu)->param_pause);
    grpsvc_gdc_param(cpu, &lay, GRPSVC_PARAM_ENTRY);
}
void virura_46f7(CpuState* cpu) { grpsvc_scroll_sequence(cpu, &gdc); }
void virura_4695(CpuState* cpu) { grpsvc_scroll(cpu, &gdc, GRPSVC_SCROLL_ENTRY); }
