// Text from the font ROM: the glyph fetch, the Shift-JIS conversion, the
// widening, the bitmap copies and the two character services, the routines
// both builds carry (translated/modules/grpsvc) with this build's offsets
// and entries. The fetch calls the conversion at 48AEh through the running
// module's entry table, so a build whose conversion alone differs keeps the
// fetch.
#include "translated/ja/virura/virura.h"

static const GrpTextLayout text = {
    grp_page, grp_glyph_colour, grp_row_offset_table, grp_glyph_expand_table, grp_glyph_expanded,
    grp_glyph_shifted, grp_glyph_pattern,
    1,  // the glyph fetch counts the font-ROM line in BL
    0x4857, 0x48AE, 0x487C, 0x48A1, 0x48F7, 0x4918, {0x47A4, 0x47AA, 0x47BF, 0x47D8},
    {0x4805, 0x480B, 0x4820, 0x4839}, {0x4975, 0x497C}, 0x4991, 0x49A0, 0x499B, 0x493A, 0x4954, 0x494F,
    virura_4841, virura_48ae, virura_48dd, virura_4958, virura_4988, virura_491e, virura_4739, virura_4779,
};

void virura_477e(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 0, GRPSVC_CHAR_ENTRY); }
void virura_47df(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 1, GRPSVC_CHAR_ENTRY); }
void virura_47e0(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 1, GRPSVC_CHAR_AFTER_PUSHA); }
void virura_4830(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 1, GRPSVC_CHAR_AT_SECOND_COPY); }
// RETF
void virura_4840(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
void virura_4841(CpuState* cpu) { grpsvc_glyph_fetch(cpu, &text); }
// The two builds' conversions are the same instructions with other
// immediates: the running build's record holds them.
void virura_48ae(CpuState* cpu) { grpsvc_sjis_to_jis(cpu, GRPSVC_CONVERT_ENTRY, &virura_build(cpu)->convert); }
void virura_48dd(CpuState* cpu) { grpsvc_widen(cpu, &text); }
void virura_491e(CpuState* cpu) { grpsvc_tall_rows(cpu, &text); }
void virura_4958(CpuState* cpu) { grpsvc_both_pages(cpu, &text); }
void virura_4988(CpuState* cpu) { grpsvc_rows(cpu, &text); }
