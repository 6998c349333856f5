// The graphics driver "GRPGDC.COM", the build for machines without the EGC:
// a flat image that the main program reads to offset 0 of a segment of its
// own and far-calls through the service table at 0000h (38 words, word n =
// offset of service n). Code, constant tables and variables share that
// segment, so every routine reaches its data CS-relative, from emulated
// memory at every use. From 0630h up its routines are those of the EGC
// build, lower in the segment (translated/modules/grpsvc).
//
// One native function per entry offset. Services end with RETF, inner
// routines with RET; a near call pushes its return offset and returns at
// once when the callee came back elsewhere.
#pragma once
#include "runtime/core/insn.h"
#include "translated/ja/grpgdc/grpgdc_entries.h"
#include "translated/modules/grpsvc/grpsvc.h"

RT_DECLARE_PROGRAM_HELPERS(grpgdc)
GRPSVC_DECLARE_FLAG_HELPERS(grpgdc)
// The driver's variables and tables in its own segment (offsets from CS).
enum GrpgdcData : uint16_t {
    grp_service_table = 0x0000,    // 38 words: GrpServiceTable
    grp_put_width_table = 0x159C,  // 41 words: put routine for widths 0-40
    grp_scroll_len_bits = 0x46D4,  // word ORed into both scroll length words
    grp_glyph_wide = 0x4957,       // 64 bytes: the glyph widened to 32 pixels a line
    grp_glyph_shifted = 0x4997,    // 64 bytes: the same one pixel to the left
    grp_glyph_raw = 0x49B7,        // 32 bytes: the glyph as fetched
    grp_text_colour = 0x49D7,      // byte
    grp_colour_table = 0x4D60,     // 16 x 4 GRCG tile bytes
    grp_line_state = 0x4DA0,       // 15 words of the line and box services
    grp_pixel_masks = 0x4DBE,      // 8 bytes
    grp_fade_palette = 0x4DD6,     // 48 bytes
    grp_fade_fraction = 0x4E06,    // 48 bytes
    grp_line_offsets = 0x5446,     // 400 words: plane offset of line y
    grp_widen_table = 0x5766,      // 256 words
    grp_row_first = 0x5966,        // byte: grp_row_window, first row
    grp_row_end = 0x5967,          // byte: grp_row_window, the row after the last
    grp_block_request = 0x5968,    // 5968h-5977h: the block map draw's request and band counters
    grp_block_work = 0x5978,       // 5978h-5981h: block and map work variables
    grp_put_width = 0x5982,        // word
    grp_put_rows = 0x5984,         // word
    grp_put_plane_size = 0x5986,   // word
    grp_put_clip = 0x5988,         // word, word, byte, word:
    grp_put_x = 0x5988,            //   the left column (0 after a cut at the left)
    grp_put_y = 0x598A,            //   the top line
    grp_put_cut = 0x598C,          //   byte: 1 when cut at the left or right
    grp_put_stride = 0x598D,       //   the full width in bytes: the clipped passes' row stride
    grp_tiles_locked = 0x598F,     // byte
    // grp_page (byte): the page pair of the next flip, bit 1 to the
    // access-page port and bit 0 to the shown-page port; between flips, with
    // grp_page 1 or 2, grp_page >> 1 is the page shown and its complement
    // the page drawn.
    grp_page = 0x5990,
    grp_put_colour = 0x5991,       // byte
    grp_attr_enable = 0x5992,      // byte
    grp_screen_lines = 0x5993,     // word
    GRPGDC_IMAGE_SIZE = 0x59B3,
};

// Entries. The role names are the driver's own (grp_...), without the
// program prefix: the main program's description meets them under these.
#define GRPGDC_DECLARE_(p, seg, off, name, role, hash, len) \
    void p##_##name(CpuState* cpu);                         \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn role = p##_##name;)
GRPGDC_ENTRIES(GRPGDC_DECLARE_, grpgdc)
#undef GRPGDC_DECLARE_

enum { GRPGDC_ENTRY_COUNT = RT_ENTRY_COUNT(GRPGDC_ENTRIES) };

// The width-unrolled put members of this build (see grpput.h).
extern const GrpPutLayout grpgdc_grpput;

// The table of entries, in the order of the list.
extern const ModuleEntry grpgdc_entries[];
