// Lines through the English driver's line service (the Japanese code under
// "en/VIRURA.COM"): the points of the worked examples, written out here, on
// the access page in the tile colour; the far end never drawn, the first
// point twice; points from grp_screen_lines on left out.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/en/virura/en_virura.h"
#include "translated/programs/programs.h"

namespace en_virura_lines_test {

namespace {

using Points = std::vector<std::pair<int, int>>;

struct EnViruraLines : KtViruraTest {
    void SetUp() override {
        KtViruraTest::SetUp();
        real = &en_virura_module;
        place();
        pc98_out8(cpu, 0xA6, 1);
    }
};

TEST_F(EnViruraLines, WorkedExamples) {
    struct Case {
        uint16_t x1, y1, x2, y2, lines;
        Points points;  // in the order drawn, those off the screen included
        size_t drawn;   // how many of them lie on the screen
    } const cases[] = {
        {10, 5, 14, 5, 400, {{10, 5}, {10, 5}, {11, 5}, {12, 5}}, 4},
        {14, 5, 10, 5, 400, {{10, 5}, {10, 5}, {11, 5}, {12, 5}}, 4},  // ends right to left
        {7, 7, 7, 7, 400, {{7, 7}}, 1},
        // x2 - x1 = 10, y2 - y1 = 1: y steps 1999h a point and stays on y1.
        {20, 30, 30, 31, 400, {{20, 30}, {20, 30}, {21, 30}, {22, 30}, {23, 30}, {24, 30}, {25, 30}, {26, 30}, {27, 30}, {28, 30}}, 10},
        // y-major: x steps 4000h a point, dy + 1 points.
        {0, 0, 1, 4, 400, {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 3}}, 5},
        // Down across line 400 and line 192.
        {50, 397, 50, 402, 400, {{50, 397}, {50, 397}, {50, 398}, {50, 399}, {50, 400}}, 4},
        {60, 190, 60, 194, 192, {{60, 190}, {60, 190}, {60, 191}, {60, 192}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        KtVram v = kt_vram_random(c.x1 + c.y1);
        kt_vram_restore(v);
        KtPixels want = kt_pixels_of(v);
        size_t on_screen = 0;
        for (auto [x, y] : c.points)
            if (y < c.lines) {
                want.at(1, x, y) = kt_grp_tile_colour(5, x);
                on_screen++;
            }
        ASSERT_EQ(on_screen, c.drawn);
        put_word(grp_screen_lines, c.lines);
        cpu->cx = c.x1, cpu->dx = c.y1, cpu->si = c.x2, cpu->di = c.y2, cpu->bx = 0x0005;
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x4B69));
        EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
        EXPECT_EQ(kt_poll_count(0x4CB6), c.points.size());
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

}  // namespace

}  // namespace en_virura_lines_test
