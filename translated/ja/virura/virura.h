// The graphics driver "VIRURA.COM", EGC build: a flat image that the main
// program reads to offset 0 of a segment of its own and far-calls through the
// service table at 0000h (38 words, word n = offset of service n). Code,
// constant tables and variables share that segment, so every routine reaches
// its data CS-relative, from emulated memory at every use.
//
// One native function per entry offset. Services end with RETF, inner
// routines with RET; a near call pushes its return offset and returns at
// once when the callee came back elsewhere.
#pragma once
#include "runtime/core/insn.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/virura/virura_entries.h"
#include "translated/modules/grpsvc/grpsvc.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define VIRURA_IMAGE 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu

RT_DECLARE_PROGRAM_HELPERS(virura)
GRPSVC_DECLARE_FLAG_HELPERS(virura)

// The driver's data in its own segment (offsets from CS). Where another
// description of the driver calls the same bytes otherwise, that name is
// given beside; code uses these.
enum ViruraData : uint16_t {
    grp_service_table = 0x0000,        // 38 words: GrpServiceTable
    grp_put_width_table = 0x15E9,      // 41 words: put routine for widths 0-40 (constant)
    grp_scroll_flags = 0x4721,         // word ORed into both scroll-area length words
    grp_glyph_expanded = 0x49A4,       // 64 bytes (also grp_glyph_wide)
    grp_glyph_shifted = 0x49E4,        // 64 bytes; its second half is grp_glyph_pattern
    grp_glyph_pattern = 0x4A04,        // 32 bytes (also grp_glyph_buffer)
    grp_glyph_colour = 0x4A24,         // byte (also grp_text_colour)
    grp_colour_table = 0x4DAD,         // 16 x 4 GRCG tile bytes (constant)
    // The line and box variables (together also called grp_text_state).
    grp_draw_x1 = 0x4DED,
    grp_draw_x2 = 0x4DEF,
    grp_draw_y1 = 0x4DF1,
    grp_draw_y2 = 0x4DF3,
    grp_outline_x1 = 0x4DF5,
    grp_outline_x2 = 0x4DF7,
    grp_outline_y1 = 0x4DF9,
    grp_outline_y2 = 0x4DFB,
    grp_line_colour = 0x4DFD,
    grp_line_x_step = 0x4DFF,
    grp_line_y_step = 0x4E01,
    grp_line_x = 0x4E03,
    grp_line_x_frac = 0x4E05,
    grp_line_y = 0x4E07,
    grp_line_y_frac = 0x4E09,
    grp_pixel_mask_table = 0x4E0B,     // 8 bytes (constant)
    grp_fade_work = 0x4E23,            // 2 x 48 bytes of the fade services
    grp_fade_palette = 0x4E23,         // 48 bytes: the levels the fades load
    grp_fade_fraction = 0x4E53,        // 48 bytes: their fractions
    grp_column_buffer = 0x4E83,        // 768 bytes
    grp_strip_buffer = 0x5483,         // 16 bytes
    grp_row_offset_table = 0x5493,     // 400 words (also grp_line_table; constant)
    grp_glyph_expand_table = 0x57B3,   // 256 words (also grp_widen_table; constant)
    grp_map_row_first = 0x59B3,
    grp_map_row_end = 0x59B4,
    grp_map_row = 0x59B5,
    // grp_block_request: the five words 59B6h-59BFh of a map-draw request
    // (also counted from grp_map_row at 59B5h up to grp_tile_lines at 59C4h).
    grp_block_request = 0x59B6,
    grp_map_segment = 0x59B6,          // (also grp_map_seg)
    grp_map_x = 0x59B8,
    grp_map_y = 0x59BA,
    grp_map_width = 0x59BC,
    grp_map_height = 0x59BE,
    grp_map_cells_left = 0x59C0,
    grp_map_rows_left = 0x59C2,
    grp_tile_lines = 0x59C4,           // byte (also grp_cell_lines)
    grp_tile_line_offset = 0x59C5,     // word (also grp_cell_line_offset)
    grp_column_line_offset = 0x59C7,
    grp_map_last_x = 0x59C9,           // (also grp_map_prev_x)
    grp_map_x_step = 0x59CB,
    grp_column_bytes = 0x59CD,         // byte (also grp_column_width)
    grp_column_lines = 0x59CE,         // byte
    grp_put_width = 0x59CF,
    grp_put_rows = 0x59D1,
    grp_put_plane_size = 0x59D3,
    grp_put_clip = 0x59D5,             // grp_put_x, grp_put_y, grp_put_cut, grp_put_stride
    grp_put_x = 0x59D5,
    grp_put_y = 0x59D7,
    grp_put_cut = 0x59D9,              // byte
    grp_put_stride = 0x59DA,
    grp_background_saved = 0x59DC,     // byte (also grp_saved_screen)
    // grp_page (byte): the page pair for the next flip. The flip sends bit 1
    // to the access-page port and bit 0 to the display-page port, then
    // inverts both bits; so between flips, with grp_page 1 or 2, grp_page >> 1
    // is the page shown and its complement the page drawn.
    grp_page = 0x59DD,
    grp_put_colour = 0x59DE,           // byte
    grp_attribute_flag = 0x59DF,       // byte (also grp_map_attr_test)
    grp_screen_lines = 0x59E0,         // word
    VIRURA_IMAGE_SIZE = 0x5A00,
};

// Entries. The role names are the driver's own (grp_...), without the
// program prefix: the main program's description meets them under these.
#define VIRURA_DECLARE_(p, seg, off, name, role, hash, len) \
    void p##_##name(CpuState* cpu);                         \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn role = p##_##name;)
VIRURA_ENTRIES(VIRURA_DECLARE_, virura)
#undef VIRURA_DECLARE_

// The column-cell code of the map draws past its tests, which the processor
// map draw jumps to: the full-height cell's draw (0503h) and end (053Ch), the
// cut cell's draw (0565h) and end (05A5h). Each ends with the cell's RET.
void virura_at_0503(CpuState* cpu);
void virura_at_053c(CpuState* cpu);
void virura_at_0565(CpuState* cpu);
void virura_at_05a5(CpuState* cpu);
// The end of a partial tile row, which both map draws share: AX = AL x AH
// (the row's lines x 80), SI and BP popped and one map row on, DX popped
// and AX lines on, RET. Its caller charges it.
void virura_partial_row_end(CpuState* cpu);
// The map draw logs a band outside the view once per run; this forgets it.
void virura_map_log_reset();

// The width-unrolled put members of this build (see grpput.h).
extern const GrpPutLayout virura_grpput;

// The table of entries, in the order of the list.
extern const ModuleEntry virura_entries[];

// What the driver's two builds do differently: the immediates of the
// code conversion at 48AEh (the ROM rows of the English build's text code
// 82h:nn), and the pause of the parameter write at 46E6h between its two
// bytes (the English build's: one instruction that does nothing).
// virura_build hands out the running program's record: the English one is
// translated/en/virura's.
struct ViruraBuild {
    GrpConvertSteps convert;
    uint8_t param_pause;
};
extern const ViruraBuild virura_build_ja;
const ViruraBuild* virura_build(const CpuState* cpu);

