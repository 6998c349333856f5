// The graphics display controller (commands, parameter RAM with the two
// scroll areas), the text display controller's registers, the display flags,
// the video part's start-up and its first refusal of every port access.
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

GraphicsGdc video_gdc;
TextCrtc video_crtc;
static const VideoFlags FLAGS_START = {1, 1, 1};
VideoFlags video_flags = FLAGS_START;

static uint8_t* video_mem;
static int scroll_trace;

// A scroll area in the parameter RAM: start address in words (18 bits) and
// line count (10 bits), from four bytes.
static uint32_t area_start(const uint8_t* p) { return p[0] | p[1] << 8 | (uint32_t)(p[2] & 0x03) << 16; }
static uint32_t area_lines(const uint8_t* p) { return (uint32_t)(p[2] >> 4) + (uint32_t)(p[3] & 0x3F) * 16; }

uint32_t video_sad1() { return area_start(video_gdc.gdc_pram); }
uint32_t video_len1() { return area_lines(video_gdc.gdc_pram); }
uint32_t video_sad2() { return area_start(video_gdc.gdc_pram + 4); }
uint32_t video_len2() { return area_lines(video_gdc.gdc_pram + 4); }

void video_read_scroll_trace() { scroll_trace = settings().trace_scroll != nullptr; }

void gdc_port_out(uint16_t port, uint8_t value) {
    GraphicsGdc& g = video_gdc;
    if (port == 0xA2) {
        g.gdc_command = value;
        g.gdc_param_count = 0;
        if (value == 0x0D || value == 0x6B)
            video_flags.graphics_on = 1;
        else if (value == 0x0C)
            video_flags.graphics_on = 0;
        return;
    }
    if ((g.gdc_command & 0xF0) == 0x70) {
        int32_t i = (g.gdc_command & 0x0F) + g.gdc_param_count;
        if (i >= 0 && i <= 15) {
            g.gdc_pram[i] = value;
            if (scroll_trace && i == 7)
                rt_log("scroll frame %ld: %u/%d %u/%d", (long)pc98_frame_counter(), video_sad1() * 2,
                       (int)video_len1(), video_sad2() * 2, (int)video_len2());
        }
    }
    // Counted for every parameter byte; held at its ceiling rather than wrapping.
    if (g.gdc_param_count < INT32_MAX) g.gdc_param_count++;
}

// The 25-row set-up: 16 raster lines per row, no smooth scroll.
static const uint8_t crtc_setup[TEXT_CRTC_REGS] = {0x00, 0x0F, 0x10, 0x00, 0x00, 0x18};
// Ports already reported for a value other than the set-up's (one line each).
static uint8_t crtc_reported[TEXT_CRTC_REGS];

void video_crtc_reset() {
    memcpy(video_crtc.crtc_regs, crtc_setup, sizeof crtc_setup);
    memset(crtc_reported, 0, sizeof crtc_reported);
}

void crtc_port_out(uint16_t port, uint8_t value) {
    int i = (port - 0x70) / 2;
    if (port < 0x70 || port > 0x7A || (port & 1)) return;
    video_crtc.crtc_regs[i] = value;
    // Any smooth-scroll count 0-15 belongs to the 25-row layout.
    int known = i == 3 ? value <= 0x0F : value == crtc_setup[i];
    if (known || crtc_reported[i]) return;
    crtc_reported[i] = 1;
    rt_log("video: text display controller port %02x = %02x stored, not modelled", port, value);
}

void video_set_line_mode(uint8_t ch) { video_flags.line_mode_400 = (ch & 0xC0) == 0xC0; }
void video_set_graphics_display(int flag) { video_flags.graphics_on = flag; }
void video_set_text_display(int flag) { video_flags.text_on = flag; }

uint8_t* video_memory() { return video_mem; }
void video_set_memory(uint8_t* mem) { video_mem = mem; }

void video_init(uint8_t* mem) {
    video_mem = mem;
    video_build_expand_tables();
    video_load_kanji_rom();
    video_read_dump_settings();
    video_read_scroll_trace();
    video_palette_defaults();
    video_crtc_reset();
}

void video_reset() {
    video_vram = VramPlanes{};
    video_grcg = Grcg{};
    video_egc = Egc{};
    video_gdc = GraphicsGdc{};
    video_flags = FLAGS_START;
}

void video_reset_all() {
    video_reset();
    video_mem = nullptr;  // video_init gives the next machine's memory
    video_palette = AnalogPalette{};
    video_crtc = TextCrtc{};
    memset(crtc_reported, 0, sizeof crtc_reported);
    video_font_reset();
}

int video_port_out(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x68:
    case 0x6C:
    case 0x6E:
        return 1;
    case 0x6A:
        egc_port_out(port, value);
        return 1;
    case 0x70:
    case 0x72:
    case 0x74:
    case 0x76:
    case 0x78:
    case 0x7A:
        crtc_port_out(port, value);
        return 1;
    case 0x7C:
    case 0x7E:
        grcg_port_out(port, value);
        return 1;
    case 0xA0:
    case 0xA2:
        gdc_port_out(port, value);
        return 1;
    case 0xA1:
    case 0xA3:
    case 0xA5:
    case 0xA9:
        font_port_out(port, value);
        return 1;
    case 0xA4:
        video_vram.display_page = value & 1;
        return 1;
    case 0xA6:
        video_vram.access_page = value & 1;
        return 1;
    case 0xA8:
    case 0xAA:
    case 0xAC:
    case 0xAE:
        palette_port_out(port, value);
        return 1;
    default:
        if (port - 0x4A0u < 0x10u) {
            egc_port_out(port, value);
            return 1;
        }
        return 0;
    }
}

int video_port_in(uint16_t port, uint8_t* value) {
    if (port != 0xA9) return 0;
    *value = font_port_in_a9();
    return 1;
}
