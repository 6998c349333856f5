// The driver's display, page, palette, display-controller, GRCG and text
// entries: the routines both builds carry (translated/modules/grpsvc), with
// this build's offsets and entries.
#include "translated/ja/grpgdc/grpgdc.h"

// Ties this build's entry points to the shared driver routines: a wrapper hands over the CPU state
// and the routine does the work. Six constant layouts supply what is particular to this build,
// namely variables, code offsets and the entries to use. Where a routine can be entered part-way,
// several wrappers share its body and differ only in the start selector, as at 4699h and 46A0h.
// Two entries, 47F3h and 48D0h, are bare returns and run here directly.
static const GrpGdcLayout gdc = {
    grp_colour_table, grp_scroll_len_bits, 0x4693, 0x469E, 6, 0x46B0, {0x46B4, 0x46C1, 0x46C6, 0x46D3},
    0x4689, 0x46DE, 0x46E8, grpgdc_468e, grpgdc_4699, grpgdc_46aa, grpgdc_46ec, grpgdc_472c,
};
static const GrpDisplayLayout display = {grp_page, grp_screen_lines, 0x0697, 0x069D};
// Filled by position, so the order must stay: 06A5h-06D0h lie in the view save at 06A1h,
// 06FAh-0701h in the clear at 06F4h, 0711h and 071Ch past the entry at 0705h.
static const GrpScreenLayout screen = {
    grp_tiles_locked, 0x06A5, 0x06AB, 0x06BD, 0x06CC, 0x06D0, 0x06FA, 0x06FE, 0x0701, 0x0711, 0x071C,
    grpgdc_00b0, grpgdc_004c, grpgdc_1093, grpgdc_0705, grpgdc_0679, grpgdc_46ec, grpgdc_472c,
};
static const GrpPageLayout pages = {
    grp_page, grp_row_first, grp_row_end, 0x108D, 0x10E3, {0x104F, 0x1055, 0x105B, 0x1061},
    {0x10A5, 0x10AB, 0x10B1, 0x10B7}, grpgdc_106f, grpgdc_10c5,
};
// The four triples follow the order of the fade entries: 1160h lies in the fade at 1131h, 11B0h in
// 1177h's, 11FAh in 11C7h's and 124Eh in 1211h's.
static const GrpPaletteLayout palette = {
    grp_fade_palette,
    grp_fade_fraction,
    0x112B,
    0x10FD,
    0x1117,
    {{0x1160, 0x1171, 0x116E}, {0x11B0, 0x11C1, 0x11BE}, {0x11FA, 0x120B, 0x1208}, {0x124E, 0x125F, 0x125C}},
    grpgdc_0692,
    grpgdc_1110,
};
// Of the two groups of four offsets, 4757h-478Bh lie in the character routine at 4731h and
// 47B8h-47ECh in the one at 4792h.
static const GrpTextLayout text = {
    grp_page, grp_text_colour, grp_line_offsets, grp_widen_table, grp_glyph_wide, grp_glyph_shifted,
    grp_glyph_raw,
    0,  // the glyph fetch counts the line in DL
    0x480A, 0, 0x482F, 0x4854, 0x48AA, 0x48CB, {0x4757, 0x475D, 0x4772, 0x478B}, {0x47B8, 0x47BE, 0x47D3, 0x47EC},
    {0x4928, 0x492F}, 0x4944, 0x4953, 0x494E, 0x48ED, 0x4907, 0x4902, grpgdc_47f4, grpgdc_4861, grpgdc_4890,
    grpgdc_490b, grpgdc_493b, grpgdc_48d1, grpgdc_46ec, grpgdc_472c,
};

// Display mode, lines, graphics on and off, flip, retrace wait.
void grpgdc_0630(CpuState* cpu) { grpsvc_display_setup(cpu, &display); }
void grpgdc_0643(CpuState* cpu) { grpsvc_lines_200(cpu, &display, GRPSVC_LINES_ENTRY); }
// Two bytes into the routine at 0643h, past its CH step, so CH is what the caller brought.
void grpgdc_0645(CpuState* cpu) { grpsvc_lines_200(cpu, &display, GRPSVC_LINES_AFTER_CH); }
void grpgdc_0655(CpuState* cpu) { grpsvc_lines_400(cpu, &display); }
void grpgdc_0663(CpuState* cpu) { grpsvc_graphics_switch(cpu, 0x40); }
void grpgdc_066e(CpuState* cpu) { grpsvc_graphics_switch(cpu, 0x41); }
void grpgdc_0679(CpuState* cpu) { grpsvc_flip(cpu, &display); }
void grpgdc_0692(CpuState* cpu) { grpsvc_vsync(cpu, &display, GRPSVC_VSYNC_ENTRY); }

// The view save and the page clears.
void grpgdc_06a1(CpuState* cpu) { grpsvc_save_screen(cpu, &screen, GRPSVC_SAVE_ENTRY); }
void grpgdc_06f4(CpuState* cpu) { grpsvc_clear_pages(cpu, &screen); }
void grpgdc_0705(CpuState* cpu) { grpsvc_page_clear(cpu, &screen); }

// Page copies and the row window.
void grpgdc_1037(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_ALL); }
void grpgdc_103f(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_HALF); }
void grpgdc_1045(CpuState* cpu) { grpsvc_copy_from_shown(cpu, &pages, GRPSVC_SHOWN_PLANES); }
void grpgdc_106f(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 0, GRPSVC_COPY_ENTRY); }
// Enters the copy of 106Fh 16h bytes in, so it passes the same 0; 1 belongs to the copy at 10C5h.
void grpgdc_1085(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 0, GRPSVC_COPY_AT_SECOND_SHIFT); }
void grpgdc_1093(CpuState* cpu) { grpsvc_copy_to_shown(cpu, &pages); }
void grpgdc_10c5(CpuState* cpu) { grpsvc_page_copy(cpu, &pages, 1, GRPSVC_COPY_ENTRY); }
void grpgdc_10e9(CpuState* cpu) { grpsvc_row_window(cpu, &pages); }

// Palette and fades.
void grpgdc_10f6(CpuState* cpu) { grpsvc_set_palette_entry(cpu, &palette); }
void grpgdc_1110(CpuState* cpu) { grpsvc_set_palette(cpu, &palette); }
void grpgdc_1131(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_FROM_BLACK); }
void grpgdc_1177(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_TO_BLACK); }
void grpgdc_11c7(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_FROM_WHITE); }
void grpgdc_1211(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_TO_WHITE); }

// Scroll, display-controller command and parameters, GRCG.
void grpgdc_4648(CpuState* cpu) { grpsvc_scroll(cpu, &gdc, GRPSVC_SCROLL_ENTRY); }
void grpgdc_4650(CpuState* cpu) { grpsvc_scroll(cpu, &gdc, GRPSVC_SCROLL_AT_STORE_JUMP); }
// Enters at the register restore: the eight words a POPA takes must already be on the guest stack,
// or the registers load whatever lies there.
void grpgdc_468b(CpuState* cpu) { grpsvc_scroll(cpu, &gdc, GRPSVC_SCROLL_AT_POPA); }
void grpgdc_468e(CpuState* cpu) { grpsvc_gdc_command(cpu, &gdc); }
void grpgdc_4699(CpuState* cpu) { grpsvc_gdc_param(cpu, &gdc, GRPSVC_PARAM_ENTRY); }
// Seven bytes into 4699h and past its wait, so the caller must have done the waiting.
void grpgdc_46a0(CpuState* cpu) { grpsvc_gdc_param(cpu, &gdc, GRPSVC_PARAM_AFTER_WAIT); }
void grpgdc_46aa(CpuState* cpu) { grpsvc_scroll_sequence(cpu, &gdc); }
void grpgdc_46d6(CpuState* cpu) { grpsvc_colour_service(cpu, &gdc); }
void grpgdc_46e2(CpuState* cpu) { grpsvc_grcg_off_service(cpu, &gdc); }
void grpgdc_46ec(CpuState* cpu) { grpsvc_set_tile_colour(cpu, &gdc, GRPSVC_COLOUR_ENTRY); }
void grpgdc_46f0(CpuState* cpu) { grpsvc_set_tile_colour(cpu, &gdc, GRPSVC_COLOUR_AFTER_TEST); }
// Takes no layout, as nothing in it depends on the build's offsets.
void grpgdc_472c(CpuState* cpu) { grpsvc_grcg_off(cpu); }

// Text.
void grpgdc_4731(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 0, GRPSVC_CHAR_ENTRY); }
void grpgdc_4792(CpuState* cpu) { grpsvc_draw_char(cpu, &text, 1, GRPSVC_CHAR_ENTRY); }
// RETF
void grpgdc_47f3(CpuState* cpu) {
    // The count is in guest instructions, and the RETF is the only one here.
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
void grpgdc_47f4(CpuState* cpu) { grpsvc_glyph_fetch(cpu, &text); }
void grpgdc_4861(CpuState* cpu) { grpsvc_sjis_to_jis(cpu, GRPSVC_CONVERT_ENTRY, &grpsvc_convert_sjis); }
// Enters the conversion of 4861h 1Fh bytes in, with the first half's results expected in the
// registers.
void grpgdc_4880(CpuState* cpu) { grpsvc_sjis_to_jis(cpu, GRPSVC_CONVERT_SECOND_HALF, &grpsvc_convert_sjis); }
void grpgdc_4890(CpuState* cpu) { grpsvc_widen(cpu, &text); }
// RET
void grpgdc_48d0(CpuState* cpu) {
    cpu->cycles += 1;
    // A near return takes only IP off the stack, unlike the far one at 47F3h, which takes CS too;
    // swapping them would unbalance the caller's stack.
    rt_ret(cpu, 0);
}
void grpgdc_48d1(CpuState* cpu) { grpsvc_tall_rows(cpu, &text); }
void grpgdc_490b(CpuState* cpu) { grpsvc_both_pages(cpu, &text); }
void grpgdc_493b(CpuState* cpu) { grpsvc_rows(cpu, &text); }
