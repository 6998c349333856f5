// Lines, box outlines and filled boxes of the build without the EGC against
// models written here: the line's points from the closed form of its
// stepper (pass k plots x1 + floor(k xs / 65536) and y1 plus the floor, or
// minus the ceiling, of k ys / 65536), points off the screen left out; the
// outline's ordering, range test and its four lines in their order; the
// filled box by the whole-byte rule, and the GRCG state it leaves.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_lines_test {

namespace {

using Points = std::vector<std::pair<int, int>>;

// The steps and the pass count by the case table of the stepper, then the
// closed form of every pass.
Points closed_form(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    int64_t xs, ys, n;
    if (dy == 0)
        xs = 0xFFFF, ys = 0, n = dx == 0 ? 1 : dx;
    else if (dx == 0)
        xs = 0, ys = 0xFFFF, n = dy;
    else if (dy == dx)
        xs = 0xFFFF, ys = 0xFFFF, n = dy;
    else if (dy < dx)
        xs = 0xFFFF, ys = dy * 65536 / dx, n = dx;
    else
        xs = dx * 65536 / dy, ys = 0xFFFF, n = dy + 1;
    Points p;
    for (int64_t k = 0; k < n; k++) {
        int64_t y = y1;
        if (y2 > y1) y += k * ys / 65536;
        if (y2 < y1) y -= (k * ys + 65535) / 65536;
        p.push_back({(int)(x1 + k * xs / 65536), (int)y});
    }
    return p;
}

struct GrpgdcLines : KtGrpTest {
    KtVram background;
    KtPixels want;
    void SetUp() override {
        KtGrpTest::SetUp();
        background = kt_vram_random(46);
        restart();
    }
    void restart() {
        kt_vram_restore(background);
        want = kt_pixels_of(background);
        pc98_out8(cpu, 0xA6, 1);
    }
    // The points in the colour on the access page (1), those at x 640 or
    // more or at y `lines` or more left out.
    void plot(const Points& points, int colour, int lines) {
        for (auto [x, y] : points)
            if (x < 640 && y < lines) want.at(1, x, y) = kt_grp_tile_colour(colour, x);
    }
    std::string picture() { return kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want); }
    void set_regs(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t bx) {
        cpu->cx = x1, cpu->dx = y1, cpu->si = x2, cpu->di = y2, cpu->bx = bx;
        cpu->ax = 0x1212, cpu->bp = 0x7531, cpu->ret_ip = cpu->ret_cs = 0;
    }
};

// The named lines and the five cases of the stepper, through the line
// service: the pixels, the passes (visits of the LOOP at 4C69h), AX = CS,
// BH = 0 and every other register kept, the GRCG off.
TEST_F(GrpgdcLines, LinesByTheClosedForm) {
    // The model against the worked examples first.
    EXPECT_EQ(closed_form(10, 5, 10, 5), (Points{{10, 5}}));
    EXPECT_EQ(closed_form(100, 50, 103, 50), (Points{{100, 50}, {100, 50}, {101, 50}}));
    Points steep = closed_form(0, 0, 10, 20);
    ASSERT_EQ(steep.size(), 21u);
    for (int k = 0; k < 21; k++) EXPECT_EQ(steep[k], std::make_pair(k / 2, (int)(k * 65535ll / 65536))) << k;

    struct Case {
        uint16_t x1, y1, x2, y2;
    } cases[] = {
        {10, 5, 10, 5},    {100, 50, 103, 50}, {103, 50, 100, 50}, {0, 0, 10, 20},   {10, 20, 0, 0},
        {30, 10, 30, 90},  {30, 90, 30, 10},   {0, 0, 40, 40},     {0, 40, 40, 0},   {300, 0, 0, 20},
        {5, 100, 600, 130}, {7, 300, 20, 2},  {639, 0, 639, 399}, {0, 399, 639, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        restart();
        Points p = closed_form(c.x1, c.y1, c.x2, c.y2);
        plot(p, 7, 400);
        set_regs(c.x1, c.y1, c.x2, c.y2, 0xAB07);
        KtRegs before = kt_regs(*cpu);
        KtPollRecorder rec;
        ASSERT_TRUE(grp_service(0x4B1C));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(kt_poll_count(0x4C69), p.size());
        EXPECT_EQ(cpu->ax, seg);
        EXPECT_EQ(cpu->bx, 0x0007);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax bx ret_ip ret_cs");
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// Points at x 640 and on and at y grp_screen_lines and on are left out in
// both line modes while the rest of the line is drawn.
TEST_F(GrpgdcLines, PointsOffTheScreenAreLeftOut) {
    struct Case {
        uint16_t x1, y1, x2, y2;
    } cases[] = {{630, 5, 660, 5}, {600, 100, 700, 180}, {100, 150, 100, 420}, {20, 180, 60, 450}, {639, 191, 700, 191}};
    for (uint16_t lines : {192, 400})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << lines << " lines: " << c.x1 << "," << c.y1 << " - " << c.x2 << ","
                                            << c.y2);
            restart();
            put_word(KT_GRP_SCREEN_LINES, lines);
            Points p = closed_form(c.x1, c.y1, c.x2, c.y2);
            plot(p, 12, lines);
            set_regs(c.x1, c.y1, c.x2, c.y2, 12);
            KtPollRecorder rec;
            ASSERT_TRUE(grp_service(0x4B1C));
            EXPECT_EQ(picture(), "");
            EXPECT_EQ(kt_poll_count(0x4C69), p.size());
        }
}

// The line routine from its five stack words keeps every register and BP;
// the point routine: clipped, every register kept; plotted, CX = x >> 3,
// DX = x AND 7, AL the mask over the offset's high byte, SI kept.
TEST_F(GrpgdcLines, RoutinesKeepTheirRegisters) {
    plot(closed_form(17, 30, 90, 61), 3, 400);
    for (uint16_t w : {3, 61, 90, 30, 17}) grpgdc_push16(cpu, w);  // colour, y2, x2, y1, x1
    cpu->ds = seg;
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666;
    cpu->bp = 0x7777, cpu->es = 0x0123;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(grpgdc_4b30));
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ret_ip");
    EXPECT_EQ(word_at(0x4DB0), 3);

    cpu->es = 0xA800;
    put_word(KT_GRP_SCREEN_LINES, 192);
    struct Point {
        uint16_t x, y;
        bool plotted;
    } points[] = {{0, 0, true}, {13, 191, true}, {639, 100, true}, {640, 100, false}, {5, 192, false}, {700, 300, false}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        cpu->cx = p.x, cpu->dx = p.y, cpu->si = 0x5555, cpu->ax = 0x1111, cpu->ret_ip = 0;
        before = kt_regs(*cpu);
        ASSERT_TRUE(call(grpgdc_4c84));
        if (!p.plotted) {
            EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ret_ip");
            continue;
        }
        EXPECT_EQ(cpu->cx, p.x >> 3);
        EXPECT_EQ(cpu->dx, p.x & 7);
        EXPECT_EQ(cpu->si, 0x5555);
        EXPECT_EQ(cpu->ax, (uint16_t)(((80 * p.y + (p.x >> 3)) & 0xFF00) | (0x80 >> (p.x & 7))));
    }
}

// The outline: both pairs ordered in the registers; equal x or equal y a
// line through the line service without the range test; a corner at 641
// or at grp_screen_lines + 1 draws nothing, 640 and the limit pass.
TEST_F(GrpgdcLines, Outlines) {
    auto edges = [&](uint16_t l, uint16_t t, uint16_t r, uint16_t b, int colour, int lines) {
        for (const Points& p :
             {closed_form(l, t, r, t), closed_form(l, b, r, b), closed_form(l, t, l, b), closed_form(r, t, r, b)})
            plot(p, colour, lines);
    };
    struct Case {
        const char* what;
        uint16_t cx, dx, si, di, lines;
        enum { BOX, LINE, NOTHING } kind;
    } cases[] = {
        {"ordered", 100, 50, 300, 150, 400, Case::BOX},
        {"both pairs exchanged", 300, 150, 100, 50, 400, Case::BOX},
        {"x exchanged", 300, 50, 100, 150, 400, Case::BOX},
        {"640 and the limit", 20, 100, 640, 192, 192, Case::BOX},
        {"x 641", 20, 100, 641, 150, 192, Case::NOTHING},
        {"left x 641", 641, 100, 700, 150, 192, Case::NOTHING},
        {"y 193", 20, 100, 300, 193, 192, Case::NOTHING},
        {"y 401 given first", 20, 401, 300, 10, 400, Case::NOTHING},
        {"equal x past the limit", 100, 420, 100, 150, 192, Case::LINE},
        {"equal y past 640", 700, 90, 20, 90, 400, Case::LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        put_word(KT_GRP_SCREEN_LINES, c.lines);
        const uint16_t l = std::min(c.cx, c.si), r = std::max(c.cx, c.si);
        const uint16_t t = std::min(c.dx, c.di), b = std::max(c.dx, c.di);
        if (c.kind == Case::BOX) edges(l, t, r, b, 13, c.lines);
        if (c.kind == Case::LINE) plot(closed_form(c.cx, c.dx, c.si, c.di), 13, c.lines);
        set_regs(c.cx, c.dx, c.si, c.di, 0x770D);
        ASSERT_TRUE(grp_service(0x49D8));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        if (c.kind == Case::LINE) continue;  // the line service's registers
        EXPECT_EQ(cpu->cx, c.kind == Case::BOX ? r : l);
        EXPECT_EQ(cpu->si, r);
        EXPECT_EQ(cpu->dx, t);
        EXPECT_EQ(cpu->di, b);
        if (c.kind == Case::BOX) {
            EXPECT_EQ(cpu->ax, seg);
            EXPECT_EQ(cpu->bx, 0x000D);
        }
    }
}

// The four lines in their order (top, bottom, left, right) on a box whose
// bottom lies on the limit and whose right on x 640: the passes of the
// point loop come in four runs, each pass costing what its points cost (13
// a pass, the LOOP, a downward y step of 5; a point 23 plotted, 3 below the
// limit, 5 right of the screen).
TEST_F(GrpgdcLines, OutlineDrawsItsLinesInOrder) {
    put_word(KT_GRP_SCREEN_LINES, 192);
    set_regs(100, 50, 640, 192, 2);
    KtPollRecorder rec;
    ASSERT_TRUE(grp_service(0x49D8));
    const std::vector<KtPoll>& polls = kt_polls();
    const size_t dx = 540, dy = 142;
    ASSERT_EQ(polls.size(), 2 * dx + 2 * dy);
    struct Run {
        size_t passes;
        uint64_t pass;
    } runs[] = {{dx, 13 + 23 + 1}, {dx, 13 + 3 + 1}, {dy, 13 + 23 + 5 + 1}, {dy, 13 + 5 + 5 + 1}};
    size_t i = 0;
    for (const Run& run : runs) {
        for (size_t k = 1; k < run.passes; k++)
            ASSERT_EQ(polls[i + k].cycles - polls[i + k - 1].cycles, run.pass) << "run from " << i << " pass " << k;
        i += run.passes;
    }
    // The line state holds the last line's ends.
    EXPECT_EQ(word_at(0x4DA0), 640);
    EXPECT_EQ(word_at(0x4DA4), 50);
    EXPECT_EQ(word_at(0x4DA6), 192);
}

// The filled box by the whole-byte rule: lines from the smaller y to the
// line above the larger, bytes from the smaller x rounded up to a byte
// boundary to the byte holding the larger x (not filled); nothing when no
// whole byte lies between, nor when both lie in one byte column. The
// registers come back with the corners ordered, the GRCG in read-modify-
// write mode with the colour's tiles.
TEST_F(GrpgdcLines, FilledBoxes) {
    struct Case {
        uint16_t cx, dx, si, di;
    } cases[] = {
        {8, 10, 16, 12},    {16, 12, 8, 10},     {8, 10, 15, 12},    {9, 10, 14, 12},    {9, 10, 15, 11},
        {136, 262, 528, 392}, {528, 392, 136, 262}, {136, 392, 528, 262}, {0, 0, 640, 1},   {7, 5, 633, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " - " << c.si << "," << c.di);
        restart();
        const uint16_t l = std::min(c.cx, c.si), r = std::max(c.cx, c.si);
        const uint16_t t = std::min(c.dx, c.di), b = std::max(c.dx, c.di);
        for (int y = t; y < b; y++)
            for (int byte = 0; byte < 80; byte++)
                if (8 * byte >= l && byte < r / 8)
                    for (int x = 8 * byte; x < 8 * byte + 8; x++) want.at(1, x, y) = kt_grp_tile_colour(9, x);
        set_regs(c.cx, c.dx, c.si, c.di, 0x4409);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(grp_service(0x4AAD));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(cpu->cx, l);
        EXPECT_EQ(cpu->si, r);
        EXPECT_EQ(cpu->dx, t);
        EXPECT_EQ(cpu->di, b);
        KtRegs after = kt_regs(*cpu);  // the corner words (CX, DX, SI, DI) told above
        for (int w = 2; w <= 5; w++) after.w[w] = before.w[w];
        EXPECT_EQ(kt_changed_but_flags(before, after), "ax ret_ip ret_cs");
        EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
        for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], kt_virura_tile(9, k));
    }
    // The worked example by its bytes: colour 0 (tiles all 0 in the image)
    // over (136, 262)-(528, 392) fills bytes 17-65 of lines 262-391 with 0,
    // and nothing else changes.
    restart();
    set_regs(136, 262, 528, 392, 0);
    ASSERT_TRUE(grp_service(0x4AAD));
    KtVram got = kt_vram_snapshot();
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < VIDEO_PLANE_BYTES; off++) {
            const uint32_t y = off / 80, byte = off % 80;
            const bool in = y >= 262 && y < 392 && byte >= 17 && byte <= 65;
            ASSERT_EQ(got.at(1, plane, off), in ? 0 : background.at(1, plane, off))
                << plane << " " << off;
            ASSERT_EQ(got.at(0, plane, off), background.at(0, plane, off));
        }
    pc98_out8(cpu, 0x7C, 0);
}

// A box that is a line: equal x before the y are ordered, equal y after the
// x are, each drawn by the line service (the GRCG off afterwards).
TEST_F(GrpgdcLines, FilledBoxOfNoWidthIsALine) {
    struct Case {
        uint16_t cx, dx, si, di;
    } cases[] = {{200, 50, 200, 10}, {300, 90, 100, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " - " << c.si << "," << c.di);
        restart();
        plot(closed_form(c.cx == c.si ? c.cx : std::min(c.cx, c.si), c.dx, c.cx == c.si ? c.si : std::max(c.cx, c.si),
                         c.di),
             11, 400);
        set_regs(c.cx, c.dx, c.si, c.di, 0x770B);
        ASSERT_TRUE(grp_service(0x4AAD));
        EXPECT_EQ(picture(), "");
        EXPECT_EQ(cpu->bx, 0x000B);
        EXPECT_EQ(cpu->ax, seg);
        EXPECT_EQ(cpu->dx, c.dx);
        EXPECT_EQ(cpu->di, c.di);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

}  // namespace

}  // namespace grpgdc_lines_test
