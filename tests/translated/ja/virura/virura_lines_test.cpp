// Lines, box outlines and filled boxes of the EGC build against a pixel
// model on random pages: the worked point lists of the stepper, points off
// the screen left out without ending the line, the box fill's bytes and its
// line for a flat box, the outline's range test and edges, and the GRCG
// colour and release services.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/virura/virura.h"

namespace virura_lines_test {

namespace {

using Points = std::vector<std::pair<int, int>>;

// The line's points as the stepper gives them: ends ordered left to right;
// the longer axis steps FFFFh/65536 of a pixel a point, the shorter the
// quotient of the distances; dx points (1 for a single point), dy for a
// vertical or diagonal line, dy + 1 for a steep one; a coordinate that
// falls moves at every step (its fraction borrows from the first step on).
Points line_points(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The distance in y by the sign of the 16-bit difference, the direction
    // by the unsigned compare of the ends.
    uint16_t d = (uint16_t)(y2 - y1);
    int64_t dx = x2 - x1, dy = d & 0x8000 ? (uint16_t)(y1 - y2) : d;
    int64_t xs, ys, n;
    if (dy == 0)
        xs = 0xFFFF, ys = 0, n = dx ? dx : 1;
    else if (dx == 0)
        xs = 0, ys = 0xFFFF, n = dy;
    else if (dx == dy)
        xs = ys = 0xFFFF, n = dy;
    else if (dy < dx)
        xs = 0xFFFF, ys = (dy << 16) / dx, n = dx;
    else
        xs = (dx << 16) / dy, ys = 0xFFFF, n = dy + 1;
    Points p;
    for (int64_t k = 0; k < n; k++) {
        int64_t y = y2 >= y1 ? ((int64_t)y1 << 16) + k * ys : ((int64_t)y1 << 16) - k * ys;
        p.push_back({(int)(x1 + ((k * xs) >> 16)), (int)((y >> 16) & 0xFFFF)});  // arithmetic shift: floor
    }
    return p;
}

struct ViruraLines : KtViruraTest, KtViruraBuild {
    KtVram background;
    KtPixels want;
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        background = kt_vram_random(91);
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        pc98_out8(cpu, 0xA6, 1);
    }
    // The model's points in the colour on the access page (1), those off the
    // screen (x 640 or more, y at or past `lines`) left out.
    void plot(const Points& points, int colour, int lines = 400) {
        for (auto [x, y] : points)
            if (x >= 0 && x < 640 && y >= 0 && y < lines) want.at(1, x, y) = kt_grp_tile_colour(colour, x);
    }
    std::string picture() { return kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want); }
    void set_regs(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t bx) {
        cpu->cx = x1, cpu->dx = y1, cpu->si = x2, cpu->di = y2, cpu->bx = bx;
        cpu->ax = 0x1212, cpu->bp = 0x7531, cpu->ret_ip = cpu->ret_cs = 0;
    }
};

// The worked examples of the stepper, each through the line service: the
// points the model gives, the pixels set on the access page, the number of
// points (passes of the point loop) and the registers.
TEST_P(ViruraLines, WorkedPointLists) {
    struct Case {
        uint16_t x1, y1, x2, y2;
        Points points;
    } cases[] = {
        {5, 5, 5, 5, {{5, 5}}},
        {0, 0, 10, 0, {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {10, 0, 0, 0, {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {3, 0, 3, 5, {{3, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {3, 5, 3, 0, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        {3, 10, 3, 14, {{3, 10}, {3, 10}, {3, 11}, {3, 12}}},
        {3, 14, 3, 10, {{3, 14}, {3, 13}, {3, 12}, {3, 11}}},
        {0, 0, 4, 4, {{0, 0}, {0, 0}, {1, 1}, {2, 2}}},
        {0, 4, 4, 0, {{0, 4}, {0, 3}, {1, 2}, {2, 1}}},
        {0, 0, 8, 2, {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {0, 2, 8, 0, {{0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}}},
        {8, 0, 0, 2, {{0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}}},
        {0, 0, 2, 8, {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}}},
        {0, 8, 2, 0, {{0, 8}, {0, 7}, {0, 6}, {0, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        EXPECT_EQ(line_points(c.x1, c.y1, c.x2, c.y2), c.points);  // the model itself
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        // Moved to x 300, y 100, where the moved list must hold too.
        Points moved;
        for (auto [x, y] : c.points) moved.push_back({x + 300, y + 100});
        plot(moved, 7);
        set_regs((uint16_t)(c.x1 + 300), (uint16_t)(c.y1 + 100), (uint16_t)(c.x2 + 300), (uint16_t)(c.y2 + 100), 0xAB07);
        KtRegs before = kt_regs(*cpu);
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x4B69));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(kt_poll_count(0x4CB6), c.points.size());
        EXPECT_EQ(cpu->ax, seg);
        EXPECT_EQ(cpu->bx, 0x0007);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax bx ret_ip ret_cs");
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// Points at x 640-648 and at y from grp_screen_lines (192) on are left out
// and the line goes on; a y that falls below 0 wraps and is left out too.
TEST_P(ViruraLines, PointsOffTheScreenAreLeftOut) {
    put_word(grp_screen_lines, 192);
    struct Case {
        uint16_t x1, y1, x2, y2;
    } cases[] = {{630, 5, 650, 5}, {100, 188, 100, 200}, {20, 180, 60, 199}, {50, 3, 40, 0xFFFC}, {5, 2, 5, 0xFFFE},
                   {639, 191, 700, 191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        Points p = line_points(c.x1, c.y1, c.x2, c.y2);
        plot(p, 12, 192);
        set_regs(c.x1, c.y1, c.x2, c.y2, 12);
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x4B69));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(kt_poll_count(0x4CB6), p.size());
    }
    // The first case by its pixels: 630-639 of line 5 and nothing else.
    kt_vram_restore(background);
    set_regs(630, 5, 650, 5, 12);
    ASSERT_TRUE(service(0x4B69));
    KtPixels got = kt_pixels_of(kt_vram_snapshot()), old = kt_pixels_of(background);
    std::set<int> changed;
    for (int x = 0; x < 640; x++)
        for (int y = 0; y < 400; y++)
            if (got.at(1, x, y) != old.at(1, x, y) || got.at(0, x, y) != old.at(0, x, y)) changed.insert(640 * y + x);
    for (int x : changed) EXPECT_TRUE(x / 640 == 5 && x % 640 >= 630) << x % 640 << "," << x / 640;
}

// The core from its five stack words keeps every register and BP.
TEST_P(ViruraLines, CoreKeepsEveryRegister) {
    plot(line_points(17, 30, 90, 61), 3);
    virura_push16(cpu, 3);  // colour, y2, x2, y1, x1
    virura_push16(cpu, 61);
    virura_push16(cpu, 90);
    virura_push16(cpu, 30);
    virura_push16(cpu, 17);
    cpu->ds = seg;
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666;
    cpu->bp = 0x7777;
    cpu->es = 0x0123;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(grp_line_core));
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ret_ip");
    EXPECT_EQ(word_at(grp_line_colour), 3);
}

// The filled box: whole bytes from the smaller x rounded up to the byte
// holding the larger x, lines from the smaller y to the line above the
// larger; corners in any order; the GRCG left on in the colour; the
// corners come back ordered, the rest kept.
TEST_P(ViruraLines, FilledBoxes) {
    struct Case {
        uint16_t cx, dx, si, di;
    } orders[] = {{136, 262, 528, 392}, {528, 392, 136, 262}, {136, 392, 528, 262}, {528, 262, 136, 392}};
    for (const Case& c : orders) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " - " << c.si << "," << c.di);
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        for (int y = 262; y < 392; y++)
            for (int x = 17 * 8; x < 66 * 8; x++) want.at(1, x, y) = kt_grp_tile_colour(9, x);
        set_regs(c.cx, c.dx, c.si, c.di, 0x4409);
        cpu->ax = 0x1212;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(0x4AFA));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(cpu->cx, 136);
        EXPECT_EQ(cpu->si, 528);
        EXPECT_EQ(cpu->dx, 262);
        EXPECT_EQ(cpu->di, 392);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), c.cx == 136 && c.dx == 262 ? "ax ret_ip ret_cs"
                                                                                       : c.cx == 136 ? "ax dx di ret_ip ret_cs"
                                                                                       : c.dx == 262 ? "ax cx si ret_ip ret_cs"
                                                                                                     : "ax cx dx si di ret_ip ret_cs");
        EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
        for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], kt_virura_tile(9, k));
        EXPECT_EQ(word_at(grp_draw_x1), 136);
        EXPECT_EQ(word_at(grp_draw_y2), 392);
    }
    // x 8 to 24: bytes 1 and 2; x 9 to 16: x rounded up to 16 and the byte
    // holding 16 give a count of 0, nothing written.
    struct Small {
        uint16_t cx, si;
        int first, bytes;
    } small[] = {{8, 24, 1, 2}, {9, 16, 2, 0}};
    for (const Small& c : small) {
        SCOPED_TRACE(testing::Message() << c.cx << ",10 - " << c.si << ",12");
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        for (int y = 10; y < 12; y++)
            for (int x = 8 * c.first; x < 8 * (c.first + c.bytes); x++) want.at(1, x, y) = kt_grp_tile_colour(9, x);
        set_regs(c.cx, 10, c.si, 12, 9);
        ASSERT_TRUE(service(0x4AFA));
        EXPECT_EQ(picture(), "");
    }
    // x 8 to 15 holds no whole byte: nothing written, the GRCG still on.
    kt_vram_restore(background);
    want = kt_pixels_of(background);
    pc98_out8(cpu, 0x7C, 0);
    set_regs(8, 40, 15, 60, 5);
    ASSERT_TRUE(service(0x4AFA));
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
}

// Equal x or equal y: the line between the corners in the colour, the
// GRCG off after it, BH = 0 and AX = the driver segment.
TEST_P(ViruraLines, FlatBoxesBecomeLines) {
    struct Case {
        uint16_t cx, dx, si, di;
    } cases[] = {{200, 10, 200, 50}, {300, 90, 100, 90}, {40, 70, 40, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " - " << c.si << "," << c.di);
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        plot(line_points(c.cx, c.dx, c.si, c.di), 11);
        set_regs(c.cx, c.dx, c.si, c.di, 0x770B);
        ASSERT_TRUE(service(0x4AFA));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(cpu->bx, 0x000B);
        EXPECT_EQ(cpu->ax, seg);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// x 9 to 15: the byte count is FFFFh, and every row writes 65535 bytes
// through the GRCG, the access page in the colour from end to end. The
// driver does so; logged once per run.
TEST_P(ViruraLines, FillWithoutAWholeByteIsKeptAndLoggedOnce) {
    grpsvc_fill_log_reset();
    KtChild child = kt_run_child([&] {
        for (int i = 0; i < 2; i++) {
            set_regs(9, 10, 15, 11, 6);
            if (!service(0x4AFA)) printf("bad return\n");
        }
        KtPixels got = kt_pixels_of(kt_vram_snapshot()), old = kt_pixels_of(background);
        int wrong = 0, other = 0;
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 640; x++) {
                wrong += got.at(1, x, y) != kt_grp_tile_colour(6, x);
                other += got.at(0, x, y) != old.at(0, x, y);
            }
        printf("wrong %d, other page %d\n", wrong, other);
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "wrong 0, other page 0\n");
    const std::string line = "VIRURA.COM: box fill of x 9 to 15 holds no whole byte; each of its rows writes 65535 bytes";
    size_t first = child.err.find(line);
    EXPECT_NE(first, std::string::npos) << child.err;
    EXPECT_EQ(child.err.find("VIRURA.COM: box fill", first + 1), std::string::npos) << child.err;
}

// The outline: four edges (top, bottom, left, right) in the colour, the
// corners ordered; equal x goes to the line service before the range test;
// a corner past x 640 or below grp_screen_lines draws nothing, x 640 and
// the limit themselves pass (their points left out).
TEST_P(ViruraLines, BoxOutlines) {
    auto outline = [&](uint16_t l, uint16_t t, uint16_t r, uint16_t b, int colour, int lines) {
        for (const Points& p : {line_points(l, t, r, t), line_points(l, b, r, b), line_points(l, t, l, b),
                                line_points(r, t, r, b)})
            plot(p, colour, lines);
    };
    struct Case {
        uint16_t cx, dx, si, di;
        uint16_t lines;
        bool drawn;
    } cases[] = {
        {100, 50, 300, 150, 400, true}, {300, 150, 100, 50, 400, true}, {100, 150, 300, 50, 400, true},
        {20, 100, 640, 192, 192, true}, {10, 10, 700, 20, 400, false},  {10, 10, 20, 193, 192, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " - " << c.si << "," << c.di);
        put_word(grp_screen_lines, c.lines);
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        uint16_t l = std::min(c.cx, c.si), r = std::max(c.cx, c.si), t = std::min(c.dx, c.di), b = std::max(c.dx, c.di);
        if (c.drawn) outline(l, t, r, b, 13, c.lines);
        set_regs(c.cx, c.dx, c.si, c.di, 0x330D);
        cpu->ax = 0x1212;
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x4A25));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(cpu->cx, c.drawn ? r : l);
        EXPECT_EQ(cpu->si, r);
        EXPECT_EQ(cpu->dx, t);
        EXPECT_EQ(cpu->di, b);
        if (c.drawn) {
            EXPECT_EQ(cpu->ax, seg);
            EXPECT_EQ(cpu->bx, 0x000D);
            EXPECT_EQ(word_at(grp_outline_x1), l);
            EXPECT_EQ(word_at(grp_outline_y2), b);
            EXPECT_EQ(kt_poll_count(0x4CB6), 2 * (r - l) + 2 * (b - t));
        } else {
            EXPECT_EQ(cpu->ax, 0x4A25);  // the gate's
            EXPECT_EQ(cpu->bx, 0x330D);
            EXPECT_EQ(kt_poll_count(0x4CB6), 0u);
        }
    }
    // Equal x: the line service's line, without the range test.
    put_word(grp_screen_lines, 400);
    kt_vram_restore(background);
    want = kt_pixels_of(background);
    plot(line_points(100, 420, 100, 380), 13);
    set_regs(100, 420, 100, 380, 0x000D);
    KtPollRecorder rec;
    ASSERT_TRUE(service(0x4A25));
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(kt_poll_count(0x4CB6), 40u);
    EXPECT_EQ(cpu->dx, 420);  // not ordered
}

// The GRCG colour and release services keep every register.
TEST_P(ViruraLines, GrcgColourAndRelease) {
    for (uint8_t colour : {0, 5, 15}) {
        SCOPED_TRACE(colour);
        cpu->dx = (uint16_t)(0x5500 | colour);
        cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->si = 0x3333, cpu->di = 0x4444, cpu->bp = 0x5555;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(service(0x4723));
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");  // AX: the gate's
        std::vector<KtPortAccess> ports = {kt_out(0x7C, 0xC0)};
        for (int k = 0; k < 4; k++) ports.push_back(kt_out(0x7E, colour ? kt_virura_tile(colour, k) : 0));
        EXPECT_EQ(kt_port_text(log.writes()), kt_port_text(ports));
        before = kt_regs(*cpu);
        log.clear();
        ASSERT_TRUE(service(0x472F));
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax");
        EXPECT_EQ(kt_port_text(log.writes()), kt_port_text({kt_out(0x7C, 0x00)}));
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

KT_VIRURA_BUILDS(ViruraLines);

}  // namespace

}  // namespace virura_lines_test
