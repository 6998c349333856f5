// Routines that both builds of the graphics driver carry: the GRCG colour
// and switch, the display controller's commands and the vertical scroll; the
// display mode, page flip and retrace wait; the page-to-page copies and the
// row window; the palette and its fades; glyphs from the font ROM and the
// character services; lines, box outlines and filled boxes; the background
// map draw by cells with its cell routines. The build
// without the EGC ("GRPGDC.COM") holds them lower in its segment than the
// EGC build ("VIRURA.COM"), with its variables moved alike, and each build
// lists its own inner entries.
//
// Each routine is written once here and takes its build's layout record:
// every offset it uses (variables, polling keys, return offsets) and the
// entries of the build that it calls. Each build has one-line entry
// functions under its own names that pass its layout (and, for a routine
// with inner entries, where to start).
#pragma once
#include "runtime/core/insn.h"

// Two flag forms of a driver build beside its RT_DECLARE_PROGRAM_HELPERS:
// the compare of a byte with 10h, and SBB with its carry in given (the
// result a - b - carry; CF, PF, AF, ZF, SF and OF replaced).
#define GRPSVC_DECLARE_FLAG_HELPERS(p)                                                   \
    static inline void p##_cmp8_10h(CpuState* cpu, uint8_t a) { p##_cmp8(cpu, a, 0x10); } \
    static inline uint8_t p##_sbb8(CpuState* cpu, uint8_t a, uint8_t b, int carry) {      \
        cpu->flags = (uint16_t)((cpu->flags & ~RT_CF) | (carry ? RT_CF : 0));           \
        return p##_sbb8(cpu, a, b);                                                     \
    }

// ---------------------------------------------------------------------------
// GRCG colour and switch, display-controller command and parameters, scroll.

struct GrpGdcLayout {
    uint16_t colour_table;     // 16 x 4 GRCG tile bytes
    uint16_t scroll_len_bits;  // word ORed into both scroll length words
    uint16_t command_wait_jump;  // JNZ of the command's status wait
    uint16_t param_wait_jump;    // JNZ of the parameter's status wait
    uint8_t param_tail_count;    // instructions from the parameter's POP AX to its RET
    uint16_t sequence_command_return;     // the SCROLL sequence's call of the command
    uint16_t sequence_param_return[4];    // its four calls of the parameter word
    uint16_t scroll_sequence_return;      // the scroll service's call of the sequence
    uint16_t colour_service_return;       // the colour service's call of the tile colour
    uint16_t grcg_off_service_return;     // the switch-off service's call
    TranslatedFn gdc_command, gdc_param, scroll_sequence, set_tile_colour, grcg_off;
};

// Where the scroll service, the parameter word and the tile colour start.
enum GrpScrollStart {
    GRPSVC_SCROLL_ENTRY,
    GRPSVC_SCROLL_AT_STORE_JUMP,  // the JNZ after the test of port 31h bit 7
    GRPSVC_SCROLL_AT_POPA,        // POPA; STI; RETF
};
enum GrpParamStart { GRPSVC_PARAM_ENTRY, GRPSVC_PARAM_AFTER_WAIT };
enum GrpColourStart { GRPSVC_COLOUR_ENTRY, GRPSVC_COLOUR_AFTER_TEST };

void grpsvc_scroll(CpuState* cpu, const GrpGdcLayout* lay, int start);
void grpsvc_gdc_command(CpuState* cpu, const GrpGdcLayout* lay);
void grpsvc_gdc_param(CpuState* cpu, const GrpGdcLayout* lay, int start);
void grpsvc_scroll_sequence(CpuState* cpu, const GrpGdcLayout* lay);
void grpsvc_set_tile_colour(CpuState* cpu, const GrpGdcLayout* lay, int start);
void grpsvc_grcg_off(CpuState* cpu);
void grpsvc_colour_service(CpuState* cpu, const GrpGdcLayout* lay);
void grpsvc_grcg_off_service(CpuState* cpu, const GrpGdcLayout* lay);

// ---------------------------------------------------------------------------
// Display mode, graphics on and off, page flip, retrace wait.

struct GrpDisplayLayout {
    uint16_t page;          // byte: bit 1 the next access page, bit 0 the next shown page
    uint16_t screen_lines;  // word: 192 or 400
    uint16_t retrace_end_jump;    // the wait's loop while the retrace bit is set
    uint16_t retrace_start_jump;  // its loop while the bit is clear
};
enum GrpLinesStart { GRPSVC_LINES_ENTRY, GRPSVC_LINES_AFTER_CH };
enum GrpVsyncStart { GRPSVC_VSYNC_ENTRY, GRPSVC_VSYNC_AFTER_PUSH };

void grpsvc_display_setup(CpuState* cpu, const GrpDisplayLayout* lay);
void grpsvc_lines_200(CpuState* cpu, const GrpDisplayLayout* lay, int start);
void grpsvc_lines_400(CpuState* cpu, const GrpDisplayLayout* lay);
void grpsvc_graphics_switch(CpuState* cpu, uint8_t function);  // INT 18h AH = 40h on, 41h off
void grpsvc_flip(CpuState* cpu, const GrpDisplayLayout* lay);
void grpsvc_vsync(CpuState* cpu, const GrpDisplayLayout* lay, int start);

// ---------------------------------------------------------------------------
// Page-to-page copies and the row window.

struct GrpPageLayout {
    uint16_t page;       // byte: the page state of the flip
    uint16_t row_first;  // byte: first cell row of the row window
    uint16_t row_end;    // byte: the row after the last
    uint16_t from_shown_loop_jump;  // LOOP of the copy out of the page shown
    uint16_t to_shown_loop_jump;    // LOOP of the copy into the page shown
    uint16_t from_shown_return[4];  // the whole-page copies' calls, plane by plane
    uint16_t to_shown_return[4];    // the off-screen copy's calls
    TranslatedFn copy_from_shown, copy_to_shown;
};
// Where a copy loop starts: its entry, its LOOP (with the loop's state on
// the stack) or the second shift of a pass (AL = grp_page, the word read on
// the stack), the one inner entry of each build.
enum GrpCopyStart { GRPSVC_COPY_ENTRY, GRPSVC_COPY_AT_LOOP, GRPSVC_COPY_AT_SECOND_SHIFT };
// Where the copies out of the page shown start.
enum GrpShownStart {
    GRPSVC_SHOWN_ALL,               // lines 0-399: PUSHA, PUSH DS, PUSH ES, CX = 16000
    GRPSVC_SHOWN_ALL_AFTER_PUSHA,   // the same after the PUSHA
    GRPSVC_SHOWN_HALF,              // lines 0-199: CX = 8000
    GRPSVC_SHOWN_PLANES,            // behind the MOV CX: the four planes, the exit
    GRPSVC_SHOWN_EXIT,              // POP ES; POP DS; POPA; RETF
};

void grpsvc_page_copy(CpuState* cpu, const GrpPageLayout* lay, int to_shown, int start);
void grpsvc_copy_from_shown(CpuState* cpu, const GrpPageLayout* lay, int start);
void grpsvc_copy_to_shown(CpuState* cpu, const GrpPageLayout* lay);
void grpsvc_row_window(CpuState* cpu, const GrpPageLayout* lay);

// ---------------------------------------------------------------------------
// Palette and fades.

enum GrpFade {
    GRPSVC_FADE_FROM_BLACK,  // black up to the palette
    GRPSVC_FADE_TO_BLACK,    // the palette down to black
    GRPSVC_FADE_FROM_WHITE,  // white down to the palette
    GRPSVC_FADE_TO_WHITE,    // the palette up to white
};
struct GrpFadeOffsets {
    uint16_t component_loop_jump;  // LOOP over the 48 components
    uint16_t step_loop_jump;       // LOOP over the 16 steps
    uint16_t setter_return;        // return offset of the call of the setter
};
struct GrpPaletteLayout {
    uint16_t fade_palette;   // 48 bytes: integer levels
    uint16_t fade_fraction;  // 48 bytes: their fractions
    uint16_t setter_loop_jump;     // JB of the setter's entry loop
    uint16_t entry_vsync_return;   // the one-entry service's call of the wait
    uint16_t setter_vsync_return;  // the setter's call of the wait
    GrpFadeOffsets fade[4];        // by GrpFade
    TranslatedFn vsync, setter;
};

void grpsvc_set_palette_entry(CpuState* cpu, const GrpPaletteLayout* lay);
void grpsvc_set_palette(CpuState* cpu, const GrpPaletteLayout* lay);
void grpsvc_fade(CpuState* cpu, const GrpPaletteLayout* lay, int fade);
// Where a fade starts: its entry; its PUSH ES (the fades from black and
// from white: the PUSHA words and DS already on the stack); inside a step
// at its INC SI (the step's count in CX before its LOOP, SI and DI at the
// component just done, BP past it, the step's SI and CX on the stack); the
// copy of the caller's palette (the fades from the palette: the caller's SI
// on the stack, ES as found).
enum GrpFadeStart { GRPSVC_FADE_ENTRY, GRPSVC_FADE_AT_PUSH_ES, GRPSVC_FADE_IN_STEP, GRPSVC_FADE_AT_COPY };
void grpsvc_fade_from(CpuState* cpu, const GrpPaletteLayout* lay, int fade, int start);

// ---------------------------------------------------------------------------
// Glyphs from the font ROM and the character services.

struct GrpTextLayout {
    uint16_t page;           // byte: the page state of the flip
    uint16_t text_colour;    // byte: colour of the next bitmap copy
    uint16_t line_offsets;   // 400 words: plane offset of line y
    uint16_t widen_table;    // 256 words: a glyph byte widened
    uint16_t glyph_wide;     // 64 bytes
    uint16_t glyph_shifted;  // 64 bytes
    uint16_t glyph_raw;      // 32 bytes (the second half of glyph_shifted)
    // The glyph fetch counts the font-ROM line in DL (0) or in BL (1).
    int fetch_line_in_bl;
    uint16_t fetch_convert_return;  // its call of the conversion
    // 0: the fetch calls sjis_to_jis; else the offset of the conversion,
    // called through the running module's entry table (a build whose only
    // different routine is the conversion reuses the fetch as it stands).
    uint16_t fetch_convert_entry;
    uint16_t fetch_double_jump;     // LOOP over the lines of a double-byte glyph
    uint16_t fetch_single_jump;     // LOOP over the lines of a single-byte glyph
    uint16_t widen_loop_jump;       // LOOP over the raw bytes
    uint16_t shift_loop_jump;       // LOOP over the lines of the shifted copy
    // The character services: the calls of the fetch, the widening and the
    // two bitmap copies (shadow, character), 16-line and 32-line service.
    uint16_t both_returns[4];
    uint16_t tall_returns[4];
    uint16_t both_pages_return[2];  // the two-page copy's calls of the row copy
    uint16_t rows_colour_return, rows_off_return, rows_loop_jump;  // row copy
    uint16_t tall_colour_return, tall_off_return, tall_loop_jump;  // doubled rows
    TranslatedFn glyph_fetch, sjis_to_jis, widen, both_pages, rows, tall_rows, set_tile_colour, grcg_off;
};
enum GrpConvertStart { GRPSVC_CONVERT_ENTRY, GRPSVC_CONVERT_SECOND_HALF };
// The immediates of the conversion, where its builds differ: what the
// trail byte loses below 9Eh (after the decrement of a trail from 80h on)
// and from 9Eh on, and what the row loses at the end. The Shift-JIS build's
// are 1Fh, 7Dh and 20h.
struct GrpConvertSteps {
    uint8_t trail_low, trail_high, row;
};
extern const GrpConvertSteps grpsvc_convert_sjis;
// Where a character service starts: its entry, behind its PUSHA (the eight
// words found on the stack are taken as the pushed registers), or at its
// second copy's PUSH AX (AX = words a row, the word on top of the stack the
// rows, the colour as it stands).
enum GrpCharStart { GRPSVC_CHAR_ENTRY, GRPSVC_CHAR_AFTER_PUSHA, GRPSVC_CHAR_AT_SECOND_COPY };

void grpsvc_glyph_fetch(CpuState* cpu, const GrpTextLayout* lay);
void grpsvc_sjis_to_jis(CpuState* cpu, int start, const GrpConvertSteps* steps);
void grpsvc_widen(CpuState* cpu, const GrpTextLayout* lay);
// The character with its shadow: tall = 0 16 lines on both pages, 1 every
// line twice on the access page.
void grpsvc_draw_char(CpuState* cpu, const GrpTextLayout* lay, int tall, int start);
void grpsvc_both_pages(CpuState* cpu, const GrpTextLayout* lay);
void grpsvc_rows(CpuState* cpu, const GrpTextLayout* lay);
void grpsvc_tall_rows(CpuState* cpu, const GrpTextLayout* lay);

// ---------------------------------------------------------------------------
// Page clears and the screen save.

struct GrpScreenLayout {
    uint16_t background_saved;  // byte: 1 while lines 200 and on hold the saved screen
    // The screen save's calls: the map draw, the tile colour, the GRCG off,
    // the block copy of lines 0-191 to line 200, the page copy from line 200.
    uint16_t save_draw_return, save_colour_return, save_grcg_off_return, save_copy_return, save_pages_return;
    // The two-page clear's calls: the page clear, the flip, the page clear.
    uint16_t clear_first_return, clear_flip_return, clear_second_return;
    // The page clear's calls: the tile colour, the GRCG off.
    uint16_t page_clear_colour_return, page_clear_grcg_off_return;
    TranslatedFn map_draw, block_copy, page_copy, page_clear, flip, set_tile_colour, grcg_off;
};
// Where the screen save starts: its entry, the fill count (ES:DI and the
// GRCG as found), the load of DS (AX = source segment, ES = destination), the
// block copy (DS:SI, ES:DI as found). The inner entries push no DS: their
// POP DS takes the word on top of the stack.
enum GrpSaveStart { GRPSVC_SAVE_ENTRY, GRPSVC_SAVE_AT_FILL, GRPSVC_SAVE_AT_SOURCE, GRPSVC_SAVE_AT_COPY };

void grpsvc_save_screen(CpuState* cpu, const GrpScreenLayout* lay, int start);
void grpsvc_clear_pages(CpuState* cpu, const GrpScreenLayout* lay);
void grpsvc_page_clear(CpuState* cpu, const GrpScreenLayout* lay);
// Lines, box outlines and filled boxes through the GRCG.

struct GrpLineLayout {
    const char* driver;      // the driver file's name, for the log
    uint16_t screen_lines;   // word: a point from this line down is left out
    uint16_t row_offsets;    // 400 words: plane offset of line y
    uint16_t pixel_masks;    // 8 bytes: the mask of pixel x AND 7
    // Words: the line's ends (the filled box's corners), the outline's
    // corners, the colour and the stepper.
    uint16_t draw_x1, draw_x2, draw_y1, draw_y2;
    uint16_t outline_x1, outline_x2, outline_y1, outline_y2;
    uint16_t line_colour, x_step, y_step, line_x, x_frac, line_y, y_frac;
    // The line core's calls: the tile colour, the first distance, the
    // distance again (shallow, steep, vertical, diagonal), the point, the
    // GRCG off; the LOOP over the points.
    uint16_t core_colour_return, core_dy_return;
    uint16_t core_shallow_return, core_steep_return, core_vertical_return, core_diagonal_return;
    uint16_t core_plot_return, core_off_return, point_loop_jump;
    uint16_t line_return;         // the line service's call of the core
    uint16_t outline_returns[4];  // the outline's calls: top, bottom, left, right edge
    uint16_t fill_colour_return;  // the filled box's call of the tile colour
    uint16_t fill_loop_jump;      // its JNZ over the rows
    TranslatedFn line_service, line_core, line_dy, plot_point, set_tile_colour, grcg_off;
    // Nonzero: the filled box takes a byte count that borrows (both x inside
    // one byte column, the left one not on a byte boundary) as no whole byte
    // and draws nothing; zero: it fills rows of that count.
    int fill_skips_borrow;
};

// CX, DX = first point, SI, DI = second point, BL = colour (far services).
void grpsvc_line_service(CpuState* cpu, const GrpLineLayout* lay);
void grpsvc_box_outline(CpuState* cpu, const GrpLineLayout* lay);
void grpsvc_fill_box(CpuState* cpu, const GrpLineLayout* lay);
// The line core (five stack words: x1, y1, x2, y2, colour), the distance of
// its ends' y, one point (CX = x, DX = y).
void grpsvc_line_core(CpuState* cpu, const GrpLineLayout* lay);
void grpsvc_line_dy(CpuState* cpu, const GrpLineLayout* lay);
void grpsvc_plot_point(CpuState* cpu, const GrpLineLayout* lay);
// The filled box logs a fill without a whole byte once per run; this forgets it.
void grpsvc_fill_log_reset();

// ---------------------------------------------------------------------------
// The background map draw by cells: the 80 x 192 view of the map, only the
// cells whose attribute has bit 40h, each plane copied by itself with the
// processor (the GRCG off), no port written; the whole cells through an
// unrolled copy, the partial bands and the right edge through looped or
// unrolled edge copies, the left edge column last through the block layer's
// column-cell code past its tests.

// The block layer's column-cell code that the left edge column's cells jump
// into (plain functions, not entries; each ends with the cell's RET).
typedef void (*GrpJumpFn)(CpuState* cpu);

struct GrpMapCellLayout {
    // Variables in the driver segment.
    uint16_t map_row;             // byte: whole cells of the left column drawn
    uint16_t map_seg;             // word: the caller's DS
    uint16_t map_x, map_y;        // words: view left edge in bytes, top in lines
    uint16_t map_width;           // word: W, the map row step
    uint16_t map_height;          // word: H
    uint16_t cells_left;          // word: whole cells left in the band
    uint16_t rows_left;           // word: whole bands left
    uint16_t tile_lines;          // byte: lines of the partial band
    uint16_t tile_line_offset;    // word: offset in the tile of its first row
    uint16_t column_line_offset;  // word: the same for the left column's cut cell
    uint16_t column_bytes;        // byte: width of the edge cells
    uint16_t column_lines;        // byte: lines of the left column's cut cell
    // The service: its first stretch's instructions (PUSHA to the JZ on
    // x AND 3, as each build's description counts them); the return offsets
    // of its calls of the top band, the whole cell, the right cell, the
    // bottom band and the left column; the JNZ of the cell loop and of the
    // band loop.
    uint8_t service_head_count;
    uint16_t top_return, whole_return, right_return, bottom_return, column_return;
    uint16_t cell_loop_jump, band_loop_jump;
    // The partial bands: the calls of the cell and of the right cut cell; the
    // cell loop's JNZ; the bottom band's JZ on no lines, its JZ on no edge
    // and its JMP to the cell loop.
    uint16_t band_cell_return, band_right_return;
    uint16_t band_cell_loop_jump, bottom_none_jump, bottom_width_jump, bottom_loop_jump;
    // The cells' calls of their plane copies (A800h, B000h, B800h, E000h) and
    // the LOOPs of the two looped copies.
    uint16_t cell_returns[4], right_cut_returns[4], right_returns[4];
    uint16_t cell_rows_loop_jump, edge_rows_loop_jump;
    // The left column: the calls of the top cut cell, the whole cell and the
    // bottom cut cell; its JNZ; the JMPs of the two cells into the copy and
    // to the end.
    uint16_t column_top_return, column_cell_return, column_bottom_return, column_loop_jump;
    uint16_t left_copy_jump, left_skip_jump, left_cut_copy_jump, left_cut_skip_jump;
    // The build's entries of the routines called.
    TranslatedFn top_band, bottom_band, whole_cell, right_cell, left_column;
    TranslatedFn cell, right_cut_cell, cell_rows, edge_rows, right_rows, left_cell, left_cut_cell;
    // The column-cell code: the 16-line cell's copy (from its PUSH DS) and
    // end (ADD DX,500h; RET), the cut cell's copy and end.
    GrpJumpFn left_copy, left_end, left_cut_copy, left_cut_end;
};

// Where the routines start. The service: its entry, or the JZ of the right
// edge test in the band loop (ZF as the compare left it, BP, SI and DX of
// the band pushed).
enum GrpMapStart { GRPSVC_MAP_ENTRY, GRPSVC_MAP_AT_RIGHT_TEST };
// The partial bands: the top band's entry, the same with the lines in BL,
// the end from its MUL (AL lines, AH = 80, DX, BP and SI of the band
// pushed); the bottom band's entry, its PUSH SI (DX and BP pushed), its JZ
// on no edge (DX, BP and SI pushed, ZF as the compare left it).
enum GrpBandStart {
    GRPSVC_BAND_TOP,
    GRPSVC_BAND_TOP_AT_LINES,
    GRPSVC_BAND_AT_MULTIPLY,
    GRPSVC_BAND_BOTTOM,
    GRPSVC_BAND_BOTTOM_AT_PUSH_SI,
    GRPSVC_BAND_BOTTOM_AT_WIDTH_TEST,
};
// A cell: its entry (LODSB); behind the LODSB (AL the tile, SI stepped);
// behind the attribute read (AH the attribute, BP not yet stepped).
enum GrpCellStart { GRPSVC_CELL_ENTRY, GRPSVC_CELL_AT_ATTRIBUTE, GRPSVC_CELL_AT_INC_BP };
// The right cut cell from inside, DS and SI pushed: its MUL (AL the tile,
// AH 40h), its CH = 0 (SI the source), its BX = SI, its POP DS.
enum GrpCutStart {
    GRPSVC_CUT_ENTRY,
    GRPSVC_CUT_AT_MULTIPLY,
    GRPSVC_CUT_AT_CH,
    GRPSVC_CUT_AT_BX,
    GRPSVC_CUT_AT_POP_DS,
};
// The unrolled edge copy: its entry; row 2's ADD DI,80 (the row's first
// destination in AX, SI the row's source); row 12's REP MOVSB (CX the
// bytes left, AX the row's first destination, its source on the stack).
enum GrpEdgeStart { GRPSVC_EDGE_ENTRY, GRPSVC_EDGE_AT_ROW2_STEP, GRPSVC_EDGE_AT_ROW12_COPY };
// The left column: its entry; its call of the top cut cell (DX = 0, SI and
// BP at the column's top cell); the return of that call.
enum GrpColumnStart { GRPSVC_COLUMN_ENTRY, GRPSVC_COLUMN_AT_TOP_CALL, GRPSVC_COLUMN_AT_TOP_RETURN };
// The left column's 16-line cell: its entry, or its JZ (ZF clear: drawn).
enum GrpLeftStart { GRPSVC_LEFT_ENTRY, GRPSVC_LEFT_AT_JZ };

void grpsvc_map_cells(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_band(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_cell_rows(CpuState* cpu, const GrpMapCellLayout* lay);
void grpsvc_map_right_cut_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_edge_rows(CpuState* cpu, const GrpMapCellLayout* lay);
void grpsvc_map_right_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_right_rows(CpuState* cpu, const GrpMapCellLayout* lay, int start);
// The unrolled whole cell: its entry, or a point inside it: plane 0-3 (A800h,
// B000h, B800h, E000h) at `phase` of its start (0 the register loads of a
// plane switch, 1 the segment loads, 2 the second segment load, 3 AX = 4Ch)
// or inside its rows (phase 4: row 1-16 at its first word move (sub 0), its
// second (1) or its ADD DI,AX (2)); each point charges what it runs.
void grpsvc_map_whole_cell(CpuState* cpu, const GrpMapCellLayout* lay);
void grpsvc_map_whole_cell_at(CpuState* cpu, int plane, int phase, int row, int sub);
void grpsvc_map_left_column(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_left_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start);
void grpsvc_map_left_cut_cell(CpuState* cpu, const GrpMapCellLayout* lay);
// The end of a partial band, AL its lines and AH = 80: MUL AH; POP SI;
// POP BP; SI and BP one map row on (W read from CS:`width`); POP DX;
// ADD DX,AX; RET. The caller charges it.
void grpsvc_map_band_end(CpuState* cpu, uint16_t width);
