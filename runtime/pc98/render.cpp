// The picture of a frame: graphics planes of the display page through the two
// scroll areas and the palette, with the text layer drawn from text VRAM and
// the font ROM over it. Also the frame record for the GPU path, the PPM frame
// dump and the video part of a snapshot.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/settings.h"
#include "runtime/core/state_stream.h"
#include "runtime/pc98/video.h"

// The frame with room behind it for the last 8-byte pixel store.
static struct {
    CpuFrame frame;
    uint8_t tail[8];
} frame_store;

static int32_t dump_every = -1;
static char dump_dir[512];

void video_read_dump_settings() {
    const char* every = settings().dump_every;
    const char* dir = settings().dump_dir;
    dump_every = -1;
    dump_dir[0] = 0;
    if (dir) snprintf(dump_dir, sizeof dump_dir, "%s", dir);
    if (every && dir) dump_every = (int32_t)strtol(every, nullptr, 10);
}

// Colours of two pixels (red | green << 8 | blue << 16 each, side by side),
// stored 8 bytes at a time, left to right; each store's last two bytes are
// overwritten by the next.
static inline void put_pair(uint8_t* p, uint64_t rgb2) { memcpy(p, &rgb2, 8); }

static void render_graphics(CpuFrame* f) {
    uint32_t lut[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t* c = video_palette.palette_rgb[i];
        lut[i] = (uint32_t)(c[0] * 17) | (uint32_t)(c[1] * 17) << 8 | (uint32_t)(c[2] * 17) << 16;
    }
    // lut2[a | b << 4]: pixel a then pixel b, 6 bytes.
    uint64_t lut2[256];
    for (int i = 0; i < 256; i++) lut2[i] = (uint64_t)lut[i & 15] | (uint64_t)lut[i >> 4] << 24;
    const uint8_t* page = video_vram.vram_bytes + (video_vram.display_page & 1) * VIDEO_PAGE_BYTES;
    const uint8_t* p0 = page;
    const uint8_t* p1 = page + VIDEO_PLANE_BYTES;
    const uint8_t* p2 = page + 2 * VIDEO_PLANE_BYTES;
    const uint8_t* p3 = page + 3 * VIDEO_PLANE_BYTES;
    int lines_400 = video_flags.line_mode_400 != 0;
    uint32_t lines = lines_400 ? 400 : 200;
    uint32_t m = video_len1();
    if (m == 0) m = lines;
    uint32_t sad1 = video_sad1() * 2, sad2 = video_sad2() * 2;
    for (uint32_t t = 0; t < lines; t++) {
        uint8_t* row = f->rgb[lines_400 ? t : 2 * t][0];
        uint32_t a = (t < m ? t * 80 + sad1 : (t - m) * 80 + sad2) & 0x7FFFu;
        for (uint32_t x = 0; x < 80; x++) {
            uint32_t o = (a + x) & 0x7FFFu;
            uint64_t idx = egc_expand_msb[p0[o]] | egc_expand_msb[p1[o]] << 1 | egc_expand_msb[p2[o]] << 2 |
                           egc_expand_msb[p3[o]] << 3;
            // Two pixels a store: the pair's index is both colour numbers.
            uint64_t pairs = (idx | idx >> 4) & 0x00FF00FF00FF00FFull;
            uint8_t* px = row + x * 24;
            for (int k = 0; k < 4; k++) put_pair(px + 6 * k, lut2[(pairs >> (16 * k)) & 0xFF]);
        }
        if (!lines_400) memcpy(f->rgb[2 * t + 1], row, sizeof f->rgb[0]);
    }
}

static const uint8_t no_glyph[16] = {0};

// Glyph bytes of a text cell; sixteen zero bytes when the cell has no glyph.
static const uint8_t* cell_glyph(uint8_t c1, uint8_t c2) {
    const uint8_t* font = video_kanji.font_rom;
    if (c2 == 0) return font + 0x800 + c1 * 16;
    uint32_t r = c1 & 0x7F;
    if (r == 0) return font + 0x800 + c2 * 16;
    if (r <= 0x5C && c2 >= 0x20 && c2 <= 0x7F) return font + (r * 96 + c2 + 64) * 32 + ((c1 & 0x80) ? 16 : 0);
    return no_glyph;
}

// text_masks[g]: the 24 bytes of one glyph line of 8 pixels, FFh at the
// bytes of every pixel whose bit is set in g.
static uint64_t text_masks[256][3];
static int text_masks_built;

static void build_text_masks() {
    for (int g = 0; g < 256; g++) {
        uint8_t bytes[24];
        for (int k = 0; k < 8; k++) memset(bytes + 3 * k, (g & (0x80 >> k)) ? 0xFF : 0x00, 3);
        memcpy(text_masks[g], bytes, 24);
    }
    text_masks_built = 1;
}

static void render_text(CpuFrame* f, const uint8_t* mem) {
    if (!text_masks_built) build_text_masks();
    const uint8_t* codes = mem + 0xA0000;
    const uint8_t* attrs = mem + 0xA2000;
    // Raised by the smooth-scroll count, the screen shows text lines s to
    // s + 399: rows 0-24 and, for s above 0, the top of row 25.
    int s = (int)video_text_scroll();
    for (int j = 0; j < 26; j++) {
        int first = j == 0 ? s : 0;   // the first line of row j on the screen
        int last = j == 25 ? s : 16;  // and one past its last
        if (first >= last) continue;
        for (int x = 0; x < 80; x++) {
            int cell = 160 * j + 2 * x;
            uint8_t attr = attrs[cell];
            if (!(attr & 0x01)) continue;
            const uint8_t* glyph = cell_glyph(codes[cell], codes[cell + 1]);
            uint8_t invert = (attr & 0x04) ? 0xFF : 0x00;
            uint8_t rgb[3] = {(uint8_t)((attr & 0x40) ? 0xFF : 0), (uint8_t)((attr & 0x80) ? 0xFF : 0),
                              (uint8_t)((attr & 0x20) ? 0xFF : 0)};
            uint8_t pattern[24];
            for (int k = 0; k < 8; k++) memcpy(pattern + 3 * k, rgb, 3);
            uint64_t c0, c1, c2;
            memcpy(&c0, pattern, 8);
            memcpy(&c1, pattern + 8, 8);
            memcpy(&c2, pattern + 16, 8);
            for (int n = first; n < last; n++) {
                const uint64_t* mask = text_masks[(uint8_t)(glyph[n] ^ invert)];
                uint8_t* px = f->rgb[16 * j + n - s][8 * x];
                uint64_t o0, o1, o2;
                memcpy(&o0, px, 8);
                memcpy(&o1, px + 8, 8);
                memcpy(&o2, px + 16, 8);
                o0 = (o0 & ~mask[0]) | (c0 & mask[0]);
                o1 = (o1 & ~mask[1]) | (c1 & mask[1]);
                o2 = (o2 & ~mask[2]) | (c2 & mask[2]);
                memcpy(px, &o0, 8);
                memcpy(px + 8, &o1, 8);
                memcpy(px + 16, &o2, 8);
            }
        }
    }
}

CpuFrame* video_render_cpu_frame() {
    CpuFrame* f = &frame_store.frame;
    if (video_flags.graphics_on)
        render_graphics(f);
    else
        memset(f, 0, sizeof *f);
    const uint8_t* mem = video_memory();
    if (video_flags.text_on && mem) render_text(f, mem);
    return f;
}

void video_get_frame_info(GpuFrameInfo* info) {
    const uint8_t* mem = video_memory();
    info->page_planes = video_vram.vram_bytes + (video_vram.display_page & 1) * VIDEO_PAGE_BYTES;
    info->text_vram = mem ? mem + 0xA0000 : nullptr;
    info->font_image = video_kanji.font_rom;
    info->font_size = VIDEO_FONT_SIZE;
    info->font_generation = video_kanji.font_generation;
    memcpy(info->palette_rgb, video_palette.palette_rgb, sizeof info->palette_rgb);
    info->area1_start = video_sad1() * 2;
    info->area2_start = video_sad2() * 2;
    info->area1_lines = video_len1();
    info->lines_400 = (uint32_t)video_flags.line_mode_400;
    info->graphics_on = (uint32_t)video_flags.graphics_on;
    info->text_on = (uint32_t)video_flags.text_on;
    info->text_scroll = video_text_scroll();
}

void video_dump_frame(long frame) {
    if (dump_every <= 0 || frame % dump_every != 0) return;
    char path[512];
    // A folder that would be cut names another place: no dump then.
    int n = snprintf(path, sizeof path, "%s/frame_%06ld.ppm", dump_dir, frame);
    if (n < 0 || n >= (int)sizeof path) return;
    CpuFrame* f = video_render_cpu_frame();
    FILE* out = fopen(path, "wb");
    if (!out) return;
    fwrite("P6\n640 400\n255\n", 1, 15, out);
    fwrite(f, 1, sizeof *f, out);
    fclose(out);
}

// Brings a loaded value into [lo, hi]; 0 when it was outside.
static int bound(int32_t* v, int32_t lo, int32_t hi) {
    if (*v >= lo && *v <= hi) return 1;
    *v = *v < lo ? lo : hi;
    return 0;
}

static int bound_flag(int32_t* v) {
    int ok = *v == 0 || *v == 1;
    *v = *v != 0;
    return ok;
}

int video_save_state(StateStream* s) {
    VramPlanes& v = video_vram;
    Grcg& g = video_grcg;
    AnalogPalette& pal = video_palette;
    VideoFlags& fl = video_flags;
    GraphicsGdc& gdc = video_gdc;
    KanjiRom& k = video_kanji;
    Egc& e = video_egc;
    state_io(s, v.vram_bytes, sizeof v.vram_bytes);
    state_io(s, &v.access_page, 4);
    state_io(s, &v.display_page, 4);
    state_io(s, &g.grcg_mode, 1);
    state_io(s, g.grcg_tiles, 4);
    state_io(s, &g.grcg_tile_index, 4);
    state_io(s, &pal.palette_index, 1);
    state_io(s, pal.palette_rgb, 48);
    state_io(s, &fl.line_mode_400, 4);
    state_io(s, &fl.graphics_on, 4);
    state_io(s, &fl.text_on, 4);
    state_io(s, &gdc.gdc_command, 2);
    state_io(s, &gdc.gdc_param_count, 4);
    state_io(s, gdc.gdc_pram, 16);
    state_io(s, k.font_rom, sizeof k.font_rom);
    state_io(s, &k.cg_code_low, 1);
    state_io(s, &k.cg_code_high, 1);
    state_io(s, &k.cg_line, 1);
    state_io(s, &e.egc_permission, 4);
    state_io(s, &e.egc_enabled, 4);
    state_io(s, e.egc_regs, 16);
    state_io(s, e.egc_low_latch, 8);
    state_io(s, e.egc_pattern, 8);
    state_io(s, e.egc_source, 8);
    state_io(s, e.egc_read_latch, 8);
    // Snapshots keep the ring in its pixel form.
    if (state_is_loading(s))
        e.egc_ring_planar = 0;
    else
        egc_ring_to_pixels();
    state_io(s, e.egc_ring, sizeof e.egc_ring);
    state_io(s, &e.egc_ring_start, 4);
    state_io(s, &e.egc_ring_count, 4);
    state_io(s, &e.egc_in_skip, 4);
    state_io(s, &e.egc_out_skip, 4);
    state_io(s, &e.egc_remaining, 4);
    state_io(s, video_crtc.crtc_regs, sizeof video_crtc.crtc_regs);
    if (!state_is_loading(s)) return 1;

    // Every loaded index and count is outside input: bring it into range.
    int ok = 1;
    ok &= bound(&v.access_page, 0, 1);
    ok &= bound(&v.display_page, 0, 1);
    ok &= bound(&g.grcg_tile_index, 0, 3);
    if (pal.palette_index > 0x0F) {
        pal.palette_index &= 0x0F;
        ok = 0;
    }
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++)
            if (pal.palette_rgb[i][c] > 0x0F) {
                pal.palette_rgb[i][c] &= 0x0F;
                ok = 0;
            }
    ok &= bound_flag(&fl.line_mode_400);
    ok &= bound_flag(&fl.graphics_on);
    ok &= bound_flag(&fl.text_on);
    ok &= bound(&gdc.gdc_param_count, 0, INT32_MAX);
    ok &= bound_flag(&e.egc_permission);
    ok &= bound_flag(&e.egc_enabled);
    ok &= bound(&e.egc_ring_start, 0, EGC_RING_SIZE - 1);
    ok &= bound(&e.egc_ring_count, 0, EGC_RING_SIZE);
    ok &= bound(&e.egc_in_skip, 0, 15);
    ok &= bound(&e.egc_out_skip, 0, 15);
    ok &= bound(&e.egc_remaining, 0, 0x1000);
    k.font_generation++;
    return ok;
}
