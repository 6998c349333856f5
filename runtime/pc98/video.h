// The video part of the machine: graphics VRAM behind the memory window
// A8000h-E7FFFh with the GRCG and the EGC, the graphics display controller,
// display flags, analog palette, kanji font ROM window, the composed frame,
// the frame record for the GPU path and the video part of a snapshot.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"

struct StateStream;

// ---------------------------------------------------------------------------
// Graphics VRAM and GRCG.

enum {
    VIDEO_PAGE_BYTES = 0x20000,
    VIDEO_PLANE_BYTES = 0x8000,
    VIDEO_VRAM_BYTES = 2 * VIDEO_PAGE_BYTES,
};

struct VramPlanes {
    // byte (page, plane, offset) at page * 0x20000 + plane * 0x8000 + offset
    uint8_t vram_bytes[VIDEO_VRAM_BYTES];
    int32_t display_page;  // port A4h bit 0
    int32_t access_page;   // port A6h bit 0
};

struct Grcg {
    uint8_t grcg_mode;  // port 7Ch: bit 7 on, bit 6 read-modify-write, bits 0-3 planes left out
    uint8_t grcg_tiles[4];
    int32_t grcg_tile_index;  // plane whose tile the next write to port 7Eh sets
};

extern VramPlanes video_vram;
extern Grcg video_grcg;

// GRCG accesses to a plane offset of the access page (GRCG on, EGC off),
// inline in the window's paths: the page is found once, the tiles taken
// together, the planes unrolled.
static inline uint8_t* grcg_page_byte(uint32_t offset) {
    return video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES + offset;
}
// Compare read: a set bit where every plane taking part equals its tile.
static inline uint8_t grcg_read8(uint32_t offset) {
    const uint8_t* b = grcg_page_byte(offset);
    uint8_t mode = video_grcg.grcg_mode, r = 0xFF;
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++)
        if (!(mode & (1 << i))) r &= (uint8_t)~(b[i * VIDEO_PLANE_BYTES] ^ video_grcg.grcg_tiles[i]);
    return r;
}
// Tile write (every bit from the tile) or read-modify-write (the bits set in
// value from the tile, the others kept).
static inline void grcg_write8(uint32_t offset, uint8_t value) {
    uint8_t* b = grcg_page_byte(offset);
    uint8_t mode = video_grcg.grcg_mode;
    uint8_t tiles[4];
    for (int i = 0; i < 4; i++) tiles[i] = video_grcg.grcg_tiles[i];
    uint8_t take = (mode & 0x40) ? value : 0xFF, keep = (uint8_t)~take;
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++) {
        if (mode & (1 << i)) continue;
        uint8_t* p = b + i * VIDEO_PLANE_BYTES;
        *p = (uint8_t)((tiles[i] & take) | (*p & keep));
    }
}
// Ports 7Ch and 7Eh.
void grcg_port_out(uint16_t port, uint8_t value);

uint8_t video_vram_read8(CpuState* cpu, uint32_t linear);
void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value);
uint16_t video_vram_read16(CpuState* cpu, uint32_t linear);
void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value);
// REP MOVSW over the window, one MOVS element with a side in it and REP
// STOS over the window, as the core's machine record (runtime/core/machine.h)
// describes them.
uint32_t video_vram_move_words(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down);
void video_vram_movs(CpuState* cpu, uint16_t src, uint32_t src_linear, uint32_t dst_linear, int size);
uint32_t video_vram_move_bytes(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down);
int video_vram_store(CpuState* cpu, uint32_t dst, uint32_t count, int size, int down, uint16_t value);

// ---------------------------------------------------------------------------
// EGC.

enum { EGC_RING_SIZE = 8192 };

struct Egc {
    int32_t egc_present = 1;  // the machine has an EGC (KESTO_EGC)
    int32_t egc_permission;  // port 6Ah 07h sets, 06h clears
    int32_t egc_enabled;     // port 6Ah 05h sets, 04h clears (present and permitted only)
    uint16_t egc_regs[8];    // ports 4A0h, 4A2h, ..., 4AEh
    uint8_t egc_low_latch[8];
    uint16_t egc_pattern[4];
    uint16_t egc_source[4];      // shifter output of the last drain
    uint16_t egc_read_latch[4];  // plane words of the last EGC read
    uint8_t egc_ring[EGC_RING_SIZE];  // pixel ring, planes 0-3 in bits 0-3
    int32_t egc_ring_start;
    int32_t egc_ring_count;
    int32_t egc_in_skip;
    int32_t egc_out_skip;
    int32_t egc_remaining;
    // The ring as plane bits, the form the window accesses work on: word
    // p / 16 holds positions p to p + 15 of the four planes, position p of
    // plane j at bit 16j + 15 - p % 16. egc_ring_planar tells which form
    // holds the ring's pixels (1: these words, 0: egc_ring, the form that
    // snapshots keep); neither is saved.
    uint64_t egc_ring_planes[EGC_RING_SIZE / 16];
    int32_t egc_ring_planar;
};

extern Egc video_egc;
// byte k of egc_expand_msb[v] is bit 7 - k of v; of egc_expand_lsb[v], bit k
extern uint64_t egc_expand_msb[256];
extern uint64_t egc_expand_lsb[256];

void video_build_expand_tables();
uint16_t egc_read(uint32_t offset, int bits, int plane);
void egc_write(uint32_t offset, int bits, uint16_t value);
// count word reads, each followed by its write, from offsets src and dst on,
// both stepping by step bytes and staying inside the plane.
void egc_move_words(uint32_t src, uint32_t dst, uint32_t count, int step, int src_plane);
// One word read at offset src and its write at dst.
void egc_move_word(uint32_t src, uint32_t dst, int src_plane);
void video_set_egc_present(int flag);
// EGC path of the window: EGC enabled and GRCG switched on.
static inline int egc_path() { return video_egc.egc_enabled && (video_grcg.grcg_mode & 0x80); }
// Port 6Ah and 4A0h-4AFh writes.
void egc_port_out(uint16_t port, uint8_t value);
void egc_shifter_reset();
void egc_read_planes(uint32_t offset, int bits, uint16_t out[4]);
// The shifter at the pixel level, over egc_ring: pixels appended by a feed
// are also written there, and a drain takes the pixels held there.
void egc_shifter_feed(const uint16_t words[4], int bits);
void egc_shifter_drain(uint16_t* valid, int bits);
// Brings the ring's pixels into egc_ring (snapshots).
void egc_ring_to_pixels();
// Raster operation: every result bit is bit 4s + 2d + p of rop.
static inline uint16_t egc_raster_op(uint8_t rop, uint16_t s, uint16_t d, uint16_t p) {
    uint16_t r = 0;
    if (rop & 0x80) r |= s & d & p;
    if (rop & 0x40) r |= s & d & ~p;
    if (rop & 0x20) r |= s & ~d & p;
    if (rop & 0x10) r |= s & ~d & ~p;
    if (rop & 0x08) r |= ~s & d & p;
    if (rop & 0x04) r |= ~s & d & ~p;
    if (rop & 0x02) r |= ~s & ~d & p;
    if (rop & 0x01) r |= ~s & ~d & ~p;
    return r;
}

// ---------------------------------------------------------------------------
// Graphics display controller, display flags, palette, font ROM.

struct GraphicsGdc {
    uint16_t gdc_command;     // last command byte written to port A2h
    int32_t gdc_param_count;  // parameter bytes since that command
    uint8_t gdc_pram[16];     // parameter RAM; bytes 0-7 are the two scroll areas
};

struct VideoFlags {
    int32_t graphics_on;
    int32_t text_on;
    int32_t line_mode_400;  // 0: 200 lines, each shown twice
};

struct AnalogPalette {
    uint8_t palette_rgb[16][3];  // red, green, blue, 0-15 each
    uint8_t palette_index;
};

enum { VIDEO_FONT_SIZE = 0x46800, VIDEO_FONT_TRACE_MAX = 512 };

struct KanjiRom {
    uint8_t font_rom[VIDEO_FONT_SIZE];
    uint8_t cg_code_low;   // port A1h
    uint8_t cg_code_high;  // port A3h
    uint8_t cg_line;       // port A5h
    uint32_t font_generation;
};

// Text display controller: the registers written through ports 70h, 72h, 74h,
// 76h, 78h and 7Ah. Only the smooth-scroll count (76h, low four bits) acts:
// the text layer is shown that many raster lines higher, row 25 rising into
// view; the other registers are stored and keep the 25-row layout.
enum { TEXT_CRTC_REGS = 6 };

struct TextCrtc {
    uint8_t crtc_regs[TEXT_CRTC_REGS];  // ports 70h + 2 * i
};

extern GraphicsGdc video_gdc;
extern TextCrtc video_crtc;
extern VideoFlags video_flags;
extern AnalogPalette video_palette;
extern KanjiRom video_kanji;

// Scroll areas decoded from the parameter RAM: starts in words, lengths in lines.
uint32_t video_sad1();
uint32_t video_len1();
uint32_t video_sad2();
uint32_t video_len2();

void video_init(uint8_t* mem);
// The video part as a new process has it: both pages blank, page 0 shown and
// accessed, the GRCG and the EGC off, the display controller's parameters
// cleared, graphics, text and 400 lines on. A machine started after another
// (pc98_reset_state) sees nothing the other drew or set.
void video_reset();
// video_reset, and the palette, the text display controller's registers and
// reports and the kanji ROM with its ports and trace as at program start
// (video_init sets the palette's and the controller's start-up values and
// loads the ROM).
void video_reset_all();
// No kanji ROM, its ports and trace cleared; its generation moves on, so that
// a copy made of the old ROM is made anew.
void video_font_reset();
uint8_t* video_memory();  // the memory given to video_init, null before
// The memory the text layer is read from from now on (a machine whose memory
// moved; video_init gives it at start).
void video_set_memory(uint8_t* mem);
int video_port_out(uint16_t port, uint8_t value);
int video_port_in(uint16_t port, uint8_t* value);
uint32_t video_kanji_rom_offset();
void video_load_kanji_rom();
void video_set_line_mode(uint8_t ch);
void video_set_graphics_display(int flag);
void video_set_text_display(int flag);
void video_palette_defaults();
void gdc_port_out(uint16_t port, uint8_t value);
// Ports 70h-7Ah (even); the 25-row values are those video_init sets.
void crtc_port_out(uint16_t port, uint8_t value);
void video_crtc_reset();
// Raster lines the text layer is raised by (0-15).
static inline uint32_t video_text_scroll() { return video_crtc.crtc_regs[3] & 0x0Fu; }
void palette_port_out(uint16_t port, uint8_t value);
// Ports A1h, A3h, A5h and A9h.
void font_port_out(uint16_t port, uint8_t value);
uint8_t font_port_in_a9();
// Settings read by video_init: the dump interval and folder, the scroll trace.
void video_read_dump_settings();
void video_read_scroll_trace();

// ---------------------------------------------------------------------------
// Frame, frame record, dumps, snapshot.

enum { VIDEO_WIDTH = 640, VIDEO_HEIGHT = 400 };

struct CpuFrame {
    uint8_t rgb[VIDEO_HEIGHT][VIDEO_WIDTH][3];
};

struct GpuFrameInfo {
    const uint8_t* page_planes;  // four planes of the display page, 0x8000 bytes each
    const uint8_t* text_vram;    // memory + A0000h: codes, attributes at + 2000h
    const uint8_t* font_image;
    uint32_t font_size;
    uint32_t font_generation;
    uint8_t palette_rgb[16][3];
    uint32_t area1_start;  // byte offsets within a plane
    uint32_t area2_start;
    uint32_t area1_lines;
    uint32_t lines_400;
    uint32_t graphics_on;
    uint32_t text_on;
    uint32_t text_scroll;  // raster lines the text layer is raised by, 0-15
};

CpuFrame* video_render_cpu_frame();
void video_get_frame_info(GpuFrameInfo* info);
void video_dump_frame(long frame);
// The video saver, both directions. Returns 0 when a loaded value was out of
// range and had to be replaced by a safe one (the state is then suspect).
int video_save_state(StateStream* stream);
