// The background map draw through the EGC as the main program calls it:
// the view against a rendering of the map made here, the settle of mode 0,
// the saved screen and the empty band, bands and attributes against the
// draw's own rules, the one-byte shift in the machine's EGC, a rendered frame,
// and a band outside the view.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "translated/ja/virura/virura.h"

namespace virura_map_test {

namespace {

struct ViruraMapDraw : ViruraMapFixture, KtViruraBuild {
    int page = 1;  // the access page

    void put_window(uint8_t first, uint8_t end, bool attr_test) {
        put_byte(grp_map_row_first, first);
        put_byte(grp_map_row_end, end);
        put_byte(grp_attribute_flag, attr_test ? 0x01 : 0x00);
    }
    // The service with DI = x, BX = y, CX = W, DX = H, SI = mode, DS = the
    // map; true when it returned with every register it keeps as it was,
    // BX = y and the EGC and GRCG off. *x_used: DI.
    bool draw(int x, int y, uint16_t mode, int* x_used = nullptr) {
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        cpu->di = (uint16_t)x;
        cpu->bx = (uint16_t)y;
        cpu->cx = (uint16_t)map.w;
        cpu->dx = (uint16_t)map.h;
        cpu->si = mode;
        cpu->ds = map_seg;
        cpu->es = 0x3333;
        cpu->bp = 0x4444;
        bool ok = service(0x00D6);
        if (x_used) *x_used = cpu->di;
        EXPECT_EQ(cpu->bx, (uint16_t)y);
        EXPECT_EQ(cpu->cx, (uint16_t)map.w);
        EXPECT_EQ(cpu->dx, (uint16_t)map.h);
        EXPECT_EQ(cpu->si, mode);
        EXPECT_EQ(cpu->ds, map_seg);
        EXPECT_EQ(cpu->es, 0x3333);
        EXPECT_EQ(cpu->bp, 0x4444);
        EXPECT_EQ(cpu->ax, 0x00D6);  // as the gate called it
        EXPECT_EQ(video_egc.egc_enabled, 0);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        return ok;
    }
    // "" when lines 0-191 of the access page show the map at (x, y): each
    // byte the tile byte of the map byte x + b, line y + l.
    std::string view_difference(const KtVram& got, const KtVram& old, int x, int y) {
        for (int l = 0; l < 192; l++)
            for (int b = 0; b < 80; b++)
                for (int plane = 0; plane < 4; plane++) {
                    int mx = x + b, my = y + l;
                    uint8_t want = virura_tile_byte(old, page, plane, map.tile(mx / 4, my / 16), my % 16, mx % 4);
                    uint8_t is = got.at(page, plane, (uint32_t)(80 * l + b));
                    if (is != want) {
                        char t[120];
                        snprintf(t, sizeof t, "x %d y %d: plane %d line %d byte %d: %02X, expected %02X", x, y, plane,
                                 l, b, is, want);
                        return t;
                    }
                }
        return "";
    }
};

const int W = 24, H = 15;  // four cells and three rows more than the view

// The whole band, no attribute test: for every alignment of x and several of
// y, in mode 1 and in mode 0 with an x that differs from the last, the view
// at (x, y), nothing below line 191 or on the other page, DI = x.
TEST_P(ViruraMapDraw, ViewOfTheMap) {
    put_map(virura_map_random(W, H, 7, {0x40, 0xFF, 0x00}));
    put_window(0, 12, false);
    int n = 0;
    for (int x : {0, 1, 2, 3, 13, 14, 15, 16})
        for (int y : {0, 1, 5, 15, 32, 33, 37, 47, 48})
            for (uint16_t mode : {1, 0}) {
                SCOPED_TRACE("x " + std::to_string(x) + " y " + std::to_string(y) + " mode " + std::to_string(mode));
                KtVram old = kt_vram_random((uint32_t)(100 + n++));
                kt_vram_restore(old);
                put_word(grp_map_last_x, (uint16_t)(x + 2));
                put_word(grp_map_x_step, 0x5555);
                int used = -1;
                ASSERT_TRUE(draw(x, y, mode, &used));
                EXPECT_EQ(used, x);
                KtVram got = kt_vram_snapshot();
                EXPECT_EQ(view_difference(got, old, x, y), "");
                KtVram want = old;
                virura_map_model(want, page, map, ViruraDraw{x, y});
                EXPECT_EQ(kt_vram_diff(got, want), "");
                // Mode 1 leaves the settle's state alone; mode 0 notes the x.
                EXPECT_EQ(word_at(grp_map_last_x), mode ? x + 2 : x);
                EXPECT_EQ(word_at(grp_map_x_step), mode ? 0x5555 : 0xFFFF);
            }
}

// Mode 0 settles an odd x that comes twice by one byte in the direction of
// the last change; mode 1 draws the x it is given.
TEST_P(ViruraMapDraw, ModeZeroSettlesARepeatedOddX) {
    put_map(virura_map_random(W, H, 8));
    put_window(0, 12, false);
    struct Run {
        const char* name;
        uint16_t last_x;
        std::vector<int> given, used;
    };
    const Run runs[] = {
        {"from the left", 4, {5, 5, 5, 6, 6, 7, 7, 7}, {5, 6, 5, 6, 6, 7, 8, 7}},
        {"from the right", 9, {5, 5, 5, 6, 6, 7, 7, 7}, {5, 4, 5, 6, 6, 7, 8, 7}},
        {"staying", 4, {5, 5, 5, 5, 5, 5}, {5, 6, 5, 4, 5, 6}},
    };
    int n = 0;
    for (const Run& r : runs)
        for (uint16_t mode : {0, 1}) {
            put_word(grp_map_last_x, r.last_x);
            put_word(grp_map_x_step, 0);
            for (size_t i = 0; i < r.given.size(); i++) {
                SCOPED_TRACE(std::string(r.name) + " mode " + std::to_string(mode) + " call " + std::to_string(i));
                KtVram old = kt_vram_random((uint32_t)(300 + n++));
                kt_vram_restore(old);
                int used = -1;
                ASSERT_TRUE(draw(r.given[i], 16, mode, &used));
                int want_x = mode ? r.given[i] : r.used[i];
                EXPECT_EQ(used, want_x);
                EXPECT_EQ(view_difference(kt_vram_snapshot(), old, want_x, 16), "");
            }
            if (mode) {
                EXPECT_EQ(word_at(grp_map_last_x), r.last_x);
            }
        }
}

// With a saved screen, mode 0 copies lines 200-391 back to 0-191 and reads
// no map (its segment holds no map); mode 1 draws the map.
TEST_P(ViruraMapDraw, SavedScreenAndEmptyBand) {
    put_map(virura_map_random(W, H, 9));
    put_window(0, 12, false);
    put_byte(grp_background_saved, 1);
    put_word(grp_map_last_x, 2);
    KtVram old = kt_vram_random(400);
    kt_vram_restore(old);
    const uint16_t real_map = map_seg;
    map_seg = 0x0040;  // the BIOS data area: no map
    int used = -1;
    ASSERT_TRUE(draw(7, 21, 0, &used));
    EXPECT_EQ(used, 7);
    EXPECT_EQ(word_at(grp_map_last_x), 2);  // no settle
    KtVram want = old;
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 192 * 80; off++) want.at(page, plane, off) = old.at(page, plane, 16000 + off);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    map_seg = real_map;
    kt_vram_restore(old);
    ASSERT_TRUE(draw(7, 21, 1));
    EXPECT_EQ(view_difference(kt_vram_snapshot(), old, 7, 21), "");
    put_byte(grp_background_saved, 0);

    // Row window FFh: nothing drawn and no port written: an EGC left on with
    // registers of its own stays as it was (the service's own switch-off
    // would turn it off). Mode 0 still settles x first.
    put_byte(grp_map_row_first, 0xFF);
    for (uint16_t mode : {1, 0}) {
        kt_vram_restore(old);
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        pc98_out8(cpu, 0x6A, 0x07);
        pc98_out8(cpu, 0x6A, 0x05);
        pc98_out8(cpu, 0x7C, 0x80);
        pc98_out16(cpu, 0x4A8, 0x1234);
        pc98_out16(cpu, 0x4AC, 0x0003);
        Egc egc = video_egc;
        put_word(grp_map_last_x, 9);
        put_word(grp_map_x_step, 1);
        cpu->di = 9, cpu->bx = 0, cpu->cx = W, cpu->dx = H, cpu->si = mode, cpu->ds = map_seg;
        ASSERT_TRUE(service(0x00D6));
        EXPECT_EQ(cpu->di, mode ? 9 : 10);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), old), "");
        EXPECT_EQ(memcmp(&video_egc, &egc, sizeof egc), 0);
        EXPECT_EQ(video_grcg.grcg_mode, 0x80);
        pc98_out8(cpu, 0x6A, 0x04);
        pc98_out8(cpu, 0x7C, 0x00);
    }
}

// 0103h, entered with the service's pushes on the stack: the saved screen
// back, then the exit with DI and BX from the request.
TEST_P(ViruraMapDraw, SavedScreenEntry) {
    KtVram old = kt_vram_random(410);
    kt_vram_restore(old);
    pc98_out8(cpu, 0xA6, (uint8_t)page);
    put_word(grp_map_x, 9);
    put_word(grp_map_y, 30);
    virura_push16(cpu, 0x1234);  // the far return
    virura_push16(cpu, 0x0BEE);
    const uint16_t sp = cpu->sp;
    cpu->ax = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333, cpu->si = 0x4444;
    cpu->ds = 0x0600, cpu->es = 0x0700;
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    cpu->ds = cpu->es = 0x0800;
    cpu->ax = 0;
    rt_call(cpu, virura_0103);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    EXPECT_EQ(cpu->sp, sp + 4);
    EXPECT_EQ(cpu->di, 9);
    EXPECT_EQ(cpu->bx, 30);
    EXPECT_EQ(cpu->ax, 0x1111);
    EXPECT_EQ(cpu->ds, 0x0600);
    EXPECT_EQ(cpu->es, 0x0700);
    KtVram want = old;
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 192 * 80; off++) want.at(page, plane, off) = old.at(page, plane, 16000 + off);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
}

// Bands and attributes: cells outside the band or marked with bit 40h (with
// the test on) keep the old picture; for odd x the band's lines are shifted
// as they stand, kept cells included.
TEST_P(ViruraMapDraw, BandsAndAttributes) {
    const std::vector<uint8_t> attrs = {0x40, 0xC0, 0xFF, 0x00, 0x3F, 0xBF};
    put_map(virura_map_random(W, H, 10, attrs));
    struct Band {
        uint8_t first, end;
        bool odd_x;  // the shift pass meets this band as it should
    };
    const Band bands[] = {{0, 12, true}, {3, 6, true}, {8, 12, true}, {5, 5, false}, {6, 3, false}};
    int n = 0;
    for (const Band& band : bands)
        for (bool attr_test : {false, true})
            for (int x : {4, 6, 9, 11, 5, 7})
                for (int y : {0, 5, 35}) {
                    bool odd = x & 1;
                    // An empty band with x AND 3 = 1 moves no line; the other
                    // odd cases of a band outside the view are the
                    // differential runner's.
                    if (odd && !band.odd_x && !(band.first == band.end && (x & 3) == 1)) continue;
                    SCOPED_TRACE("band " + std::to_string(band.first) + "-" + std::to_string(band.end) + " attr " +
                                 std::to_string(attr_test) + " x " + std::to_string(x) + " y " + std::to_string(y));
                    put_window(band.first, band.end, attr_test);
                    KtVram old = kt_vram_random((uint32_t)(500 + n++));
                    kt_vram_restore(old);
                    ASSERT_TRUE(draw(x, y, 1));
                    KtVram want = old;
                    ViruraDraw d{x, y, band.first, band.end, attr_test};
                    if (band.first > band.end) d.first = d.end = 0;  // nothing drawn
                    virura_map_model(want, page, map, d);
                    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
                }
}

// The shift in the machine's EGC as the draw sets it up: a line of known
// bytes moves one byte right with its first word written as zero; the column
// put-back of x AND 3 = 3 then writes the saved byte 0 to byte 1.
TEST_P(ViruraMapDraw, OneByteShiftInTheEgc) {
    pc98_out8(cpu, 0xA6, 0);
    for (int plane = 0; plane < 4; plane++)
        for (int b = 0; b < 80; b++) {
            video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + 80 * 7 + b] = (uint8_t)(0x10 * plane + b + 1);
            video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + 80 * 8 + b] = (uint8_t)(0xA0 + b);
        }
    KtVram old = kt_vram_snapshot();
    put_word(grp_map_x, 7);
    cpu->di = 80 * 7;
    cpu->cx = 1;
    cpu->si = grp_column_buffer;
    const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    for (uint16_t p : planes) {
        cpu->ax = p;
        ASSERT_TRUE(call(virura_035e));
    }
    ASSERT_TRUE(call(virura_004c));
    pc98_out16(cpu, 0x4AC, 0x0008);
    pc98_out16(cpu, 0x4AE, 0x026F);
    cpu->ds = cpu->es = 0xA800;
    cpu->si = cpu->di = 80 * 7;
    cpu->cx = 40;
    rt_rep_movsw(cpu);
    ASSERT_TRUE(call(virura_0094));
    KtVram shifted = kt_vram_snapshot();
    for (int plane = 0; plane < 4; plane++) {
        SCOPED_TRACE(plane);
        EXPECT_EQ(shifted.at(0, plane, 80 * 7), 0);
        EXPECT_EQ(shifted.at(0, plane, 80 * 7 + 1), 0);
        for (int b = 2; b < 80; b++) EXPECT_EQ(shifted.at(0, plane, 80 * 7 + b), old.at(0, plane, 80 * 7 + b - 1)) << b;
        for (int b = 0; b < 80; b++) EXPECT_EQ(shifted.at(0, plane, 80 * 8 + b), old.at(0, plane, 80 * 8 + b)) << b;
    }
    cpu->ds = cpu->es = seg;
    cpu->di = 80 * 7;
    cpu->cx = 1;
    cpu->si = grp_column_buffer;
    for (uint16_t p : planes) {
        cpu->ax = p;
        ASSERT_TRUE(call(virura_0335));
    }
    for (int plane = 0; plane < 4; plane++) {
        EXPECT_EQ(video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + 80 * 7], 0);
        EXPECT_EQ(video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + 80 * 7 + 1], old.at(0, plane, 80 * 7));
    }
}

// A frame rendered after a draw shows the map's view through the palette.
TEST_P(ViruraMapDraw, RenderedFrame) {
    put_map(virura_map_random(W, H, 11));
    put_window(0, 12, false);
    KtVram old = kt_vram_random(600);
    kt_vram_restore(old);
    ASSERT_TRUE(draw(13, 37, 1));
    std::mt19937 rng(12);
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 3; k++) video_palette.palette_rgb[c][k] = (uint8_t)(rng() & 15);
    video_flags.graphics_on = 1;
    video_flags.text_on = 0;
    video_flags.line_mode_400 = 1;
    pc98_out8(cpu, 0xA4, (uint8_t)page);
    pc98_out8(cpu, 0xA2, 0x70);  // SCROLL: one area of 400 lines from 0
    for (uint8_t b : {0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00}) pc98_out8(cpu, 0xA0, b);
    const CpuFrame* f = video_render_cpu_frame();
    for (int l = 0; l < 192; l++)
        for (int px = 0; px < 640; px++) {
            int mx = 13 + px / 8, my = 37 + l, colour = 0;
            for (int plane = 0; plane < 4; plane++)
                if (virura_tile_byte(old, page, plane, map.tile(mx / 4, my / 16), my % 16, mx % 4) & (0x80 >> (px % 8)))
                    colour |= 1 << plane;
            for (int k = 0; k < 3; k++)
                ASSERT_EQ(f->rgb[l][px][k], video_palette.palette_rgb[colour][k] * 17) << px << "," << l;
        }
}

// An empty band with x AND 3 = 3 hands the column save and put-back a line
// count of 0 (65536 lines): the save runs over the whole driver segment, the
// put-back over 64 KB from each plane. The draw does so, every access stays
// in the driver segment, the planes' segments and the stack; one log line
// for the run.
TEST_P(ViruraMapDraw, BandOutsideTheViewIsContainedAndLoggedOnce) {
    put_map(virura_map_random(W, H, 13));
    put_window(5, 5, false);
    virura_map_log_reset();
    KtChild child = kt_run_child([&] {
        kt_vram_restore_random(700);
        std::vector<uint8_t> before(cpu->mem, cpu->mem + RT_MEM_SIZE);
        KtVram vram = kt_vram_snapshot();
        for (int i = 0; i < 2; i++) {
            place();
            put_window(5, 5, false);
            pc98_out8(cpu, 0xA6, (uint8_t)page);
            cpu->di = 7, cpu->bx = 3, cpu->cx = W, cpu->dx = H, cpu->si = 1, cpu->ds = map_seg;
            if (!service(0x00D6)) printf("bad return\n");
        }
        auto inside = [&](uint32_t a, uint16_t s) { return a >= 16u * s && a < 16u * s + 0x10000; };
        int outside = 0;
        for (uint32_t a = 0; a < RT_MEM_SIZE; a++) {
            if (cpu->mem[a] == before[a]) continue;
            if (inside(a, seg) || inside(a, stack_seg) || (a >= 0xA8000 && a < 0xC8000) || (a >= 0xE0000 && a < 0xF0000))
                continue;
            if (outside++ < 3) printf("changed at %05X\n", a);
        }
        KtVram now = kt_vram_snapshot();
        int other_page = 0;
        for (size_t i = 0; i < (size_t)VIDEO_PAGE_BYTES; i++) other_page += now.bytes[i] != vram.bytes[i];
        printf("outside %d, other page %d\n", outside, other_page);
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "outside 0, other page 0\n");
    const std::string line = "VIRURA.COM: map draw at x 7: band of rows 5 to 5 lies outside the view's 12 rows";
    size_t first = child.err.find(line);
    EXPECT_NE(first, std::string::npos) << child.err;
    EXPECT_EQ(child.err.find("VIRURA.COM: map draw", first + 1), std::string::npos) << child.err;
}

KT_VIRURA_BUILDS(ViruraMapDraw);

}  // namespace

}  // namespace virura_map_test
