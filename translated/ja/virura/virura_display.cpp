// Display mode, lines, graphics on and off, the page flip, the retrace wait,
// the page clears, the screen save, the palette and its fades: the routines
// both builds carry (translated/modules/grpsvc), with this build's offsets
// and entries.
#include "translated/ja/virura/virura.h"

// Binds this build's offsets, state and routines to shared bodies through three constant tables,
// so each entry only picks a table and a starting point. The two offsets here fall inside the
// retrace wait at 06DFh.
static const GrpDisplayLayout display = {grp_page, grp_screen_lines, 0x06E4, 0x06EA};
// The offsets follow address order: 06F2h to 071Dh lie in the screen save, 0747h to 074Eh in the
// clear of both pages, the last two in the single-page clear. They must match this build's entry
// addresses.
static const GrpScreenLayout screen = {
    grp_background_saved, 0x06F2, 0x06F8, 0x070A, 0x0719, 0x071D, 0x0747, 0x074B, 0x074E, 0x075E, 0x0769,
    virura_00d6, virura_00b9, virura_10e0, virura_0752, virura_06c6, virura_4739, virura_4779,
};
// One row of three offsets per fade, in address order: 1247h lies between 1214h and 125Eh, so the
// third row belongs to the fade from white.
static const GrpPaletteLayout palette = {
    grp_fade_palette,
    grp_fade_fraction,
    0x1178,
    0x114A,
    0x1164,
    {{0x11AD, 0x11BE, 0x11BB}, {0x11FD, 0x120E, 0x120B}, {0x1247, 0x1258, 0x1255}, {0x129B, 0x12AC, 0x12A9}},
    virura_06df,
    virura_115d,
};

void virura_067d(CpuState* cpu) { grpsvc_display_setup(cpu, &display); }
void virura_0690(CpuState* cpu) { grpsvc_lines_200(cpu, &display, GRPSVC_LINES_ENTRY); }
void virura_06a2(CpuState* cpu) { grpsvc_lines_400(cpu, &display); }
void virura_06b0(CpuState* cpu) { grpsvc_graphics_switch(cpu, 0x40); }
void virura_06bb(CpuState* cpu) { grpsvc_graphics_switch(cpu, 0x41); }
void virura_06c6(CpuState* cpu) { grpsvc_flip(cpu, &display); }
void virura_06df(CpuState* cpu) { grpsvc_vsync(cpu, &display, GRPSVC_VSYNC_ENTRY); }
// Entered behind the PUSH AX, so that word must already be on the stack.
void virura_06e0(CpuState* cpu) { grpsvc_vsync(cpu, &display, GRPSVC_VSYNC_AFTER_PUSH); }

void virura_06ee(CpuState* cpu) { grpsvc_save_screen(cpu, &screen, GRPSVC_SAVE_ENTRY); }
void virura_0700(CpuState* cpu) { grpsvc_save_screen(cpu, &screen, GRPSVC_SAVE_AT_FILL); }
void virura_070f(CpuState* cpu) { grpsvc_save_screen(cpu, &screen, GRPSVC_SAVE_AT_SOURCE); }
// Starts at the block copy, skipping the load of DS, so the source segment must already be set.
void virura_0716(CpuState* cpu) { grpsvc_save_screen(cpu, &screen, GRPSVC_SAVE_AT_COPY); }
void virura_0741(CpuState* cpu) { grpsvc_clear_pages(cpu, &screen); }
void virura_0752(CpuState* cpu) { grpsvc_page_clear(cpu, &screen); }

void virura_1143(CpuState* cpu) { grpsvc_set_palette_entry(cpu, &palette); }
void virura_115d(CpuState* cpu) { grpsvc_set_palette(cpu, &palette); }
void virura_117e(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_FROM_BLACK); }
// PUSHA and PUSH DS are skipped here; their nine words must already be on the stack.
void virura_1180(CpuState* cpu) { grpsvc_fade_from(cpu, &palette, GRPSVC_FADE_FROM_BLACK, GRPSVC_FADE_AT_PUSH_ES); }
void virura_11c4(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_TO_BLACK); }
void virura_1214(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_FROM_WHITE); }
void virura_1245(CpuState* cpu) { grpsvc_fade_from(cpu, &palette, GRPSVC_FADE_FROM_WHITE, GRPSVC_FADE_IN_STEP); }
void virura_125e(CpuState* cpu) { grpsvc_fade(cpu, &palette, GRPSVC_FADE_TO_WHITE); }
// Skips the fraction clear, so the fade starts from whatever fraction is already stored.
void virura_1270(CpuState* cpu) { grpsvc_fade_from(cpu, &palette, GRPSVC_FADE_TO_WHITE, GRPSVC_FADE_AT_COPY); }
