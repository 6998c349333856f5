// The text-plane scroller under the English descriptor: lines written to
// row 25 and rolled into view by the smooth-scroll count, 15 steps with a
// skip test each, then the row move; the rendered frame shows the text plane
// raised by the count at each step; a pair converted by the English code
// conversion.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_vorada.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_scroll_test {

namespace {

struct EnVoradaScroll : KtVoradaRollTest {
    void SetUp() override {
        real = &en_vorada_module;
        KtVoradaRollTest::SetUp();
    }
};

// A white pixel of the rendered frame at (x, y).
bool lit(int x, int y) {
    const CpuFrame* f = video_render_cpu_frame();
    return f->rgb[y][x][0] == 0xFF && f->rgb[y][x][1] == 0xFF && f->rgb[y][x][2] == 0xFF;
}

TEST_F(EnVoradaScroll, LinesRiseStepByStepThenMoveUpARow) {
    // Text shown in white; 'A' and 'C' glyphs of one full top line, the
    // other codes blank, so the top of row 25 marks how far the plane is raised.
    ASSERT_TRUE(call(vorada_31db));
    video_set_text_display(1);
    uint8_t a[16] = {0xFF};
    kt_vorada_put_single(0x41, a);
    kt_vorada_put_single(0x43, a);
    text({0x41, 0x42, 0x0D, 0x43, 0x0D, 0x00}, 0xFF);
    for (int row = 0; row < 26; row++)
        for (int col = 0; col < 80; col++) kt_poke8(*cpu, kt_lin(0xA200, (uint16_t)(row * 160 + col * 2)), 0xE1);
    // At every skip test: the count just written, row 25 holding the line.
    std::vector<uint8_t> seen;
    std::vector<uint16_t> row25;
    KtHostService skip = host.story[60];
    host.story[60] = [&](CpuState* c) {
        uint8_t k = (uint8_t)video_text_scroll();
        seen.push_back(k);
        row25.push_back(cell(25, 0));
        row25.push_back(cell(25, 1));
        // Row 25's top line k lines above the bottom, nothing below it.
        EXPECT_TRUE(lit(3, 400 - k)) << "step " << (int)k;
        if (k > 1) {
            EXPECT_FALSE(lit(3, 401 - k)) << "step " << (int)k;
        }
        EXPECT_FALSE(lit(3, 399 - k)) << "step " << (int)k;
        skip(c);
    };
    KtPortLog log;
    ASSERT_TRUE(call(vorada_459f));
    host.story[60] = skip;
    std::vector<uint8_t> want;
    for (int line = 0; line < 2; line++)
        for (int s = 1; s <= 15; s++) want.push_back((uint8_t)s);
    EXPECT_EQ(seen, want);
    ASSERT_EQ(row25.size(), 60u);
    EXPECT_EQ(row25[0], 0x0041);
    EXPECT_EQ(row25[1], 0x0042);
    EXPECT_EQ(row25[30], 0x0043);
    EXPECT_EQ(row25[31], 0x0020);
    // Port 76h: 0 at each row start, 1-15, 0 before each move; the moves
    // leave "AB" in row 23 and "C" in row 24.
    std::vector<uint8_t> ports;
    for (int line = 0; line < 2; line++) {
        ports.push_back(0);
        for (int s = 1; s <= 15; s++) ports.push_back((uint8_t)s);
        ports.push_back(0);
    }
    ports.push_back(0);
    EXPECT_EQ(kt_port_values(log.of({0x76})), ports);
    EXPECT_EQ(cell(23, 0), 0x0041);
    EXPECT_EQ(cell(23, 1), 0x0042);
    EXPECT_EQ(cell(24, 0), 0x0043);
    EXPECT_EQ(cell(24, 1), 0x0020);
    EXPECT_EQ(skip_calls(), 30u);
}

// The edge texts: port 76h's values, the cells left and the held lead byte.
TEST_F(EnVoradaScroll, EdgeTexts) {
    struct Case {
        const char* name;
        KtBytes text;
        std::vector<uint8_t> ports;
        uint16_t row24, row25;  // first cells after
        uint8_t held;
    } cases[] = {
        {"empty", {0x00}, {0}, 0x3018, 0x0020, 0},
        {"no final 0Dh", {0x41, 0x00}, {0}, 0x3018, 0x0041, 0},
        {"lead byte before 00h", {0x41, 0x82, 0x00}, {0}, 0x3018, 0x0041, 0x82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_byte(VORADA_PENDING_LEAD, 0x99);
        text(c.text, 0xFF);
        KtPortLog log;
        ASSERT_TRUE(call(vorada_459f));
        EXPECT_EQ(kt_port_values(log.of({0x76})), c.ports);
        EXPECT_EQ(cell(24, 0), c.row24);
        EXPECT_EQ(cell(25, 0), c.row25);
        EXPECT_EQ(cell(25, 1), 0x0020);
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), c.held);
        EXPECT_EQ(skip_calls(), 0u);
    }
    // Two 0Dh in a row roll an empty line after the first.
    text({0x41, 0x0D, 0x0D, 0x00}, 0xFF);
    ASSERT_TRUE(call(vorada_459f));
    EXPECT_EQ(skip_calls(), 30u);
    EXPECT_EQ(cell(23, 0), 0x0041);
    EXPECT_EQ(cell(24, 0), 0x0020);
}

// The English pair 82h:nn as the cells 03h:nn and 83h:nn; single bytes below
// 80h as 00h:byte.
TEST_F(EnVoradaScroll, PairsThroughTheEnglishConversion) {
    struct Case {
        KtBytes bytes;
        std::vector<uint16_t> cells;
    } cases[] = {
        {{0x82, 0x41}, {0x4103, 0x4183}},
        {{0x82, 0x7F}, {0x7F03, 0x7F83}},
        {{0x41, 0x7E}, {0x0041, 0x007E}},
    };
    for (const Case& c : cases) {
        put_byte(VORADA_PENDING_LEAD, 0);
        cpu->es = 0xA000;
        cpu->di = 0x0FA0;
        for (uint8_t b : c.bytes) {
            cpu->ax = b;
            ASSERT_TRUE(call(vorada_4604));
        }
        EXPECT_EQ(cpu->di, 0x0FA4);
        for (size_t i = 0; i < c.cells.size(); i++) EXPECT_EQ(cell(25, (int)i), c.cells[i]) << i;
    }
}

// A skip at the third step leaves through the exit, the count as the step
// left it until the exit's text reset puts it back to 0.
TEST_F(EnVoradaScroll, SkipDuringTheRoll) {
    text({0x41, 0x0D, 0x00}, 3);
    const uint16_t frame = 0x0F40;
    const uint16_t words[12] = {0x0A0A, 0x0B0B, 1, 2, 3, 4, 5, 6, 7, 8, 0xBEEF, 0x1234};
    for (int i = 0; i < 12; i++) kt_poke16(*cpu, kt_lin(stack_seg, (uint16_t)(frame + 2 * i)), words[i]);
    put_word(VORADA_HOST_SS, stack_seg);
    put_word(VORADA_HOST_SP, frame);
    uint8_t at_skip = 0xFF;
    KtHostService skip = host.story[60];
    host.story[60] = [&](CpuState* c) {
        at_skip = (uint8_t)video_text_scroll();
        skip(c);
    };
    KtPortLog log;
    EXPECT_FALSE(call(vorada_459f));
    host.story[60] = skip;
    EXPECT_EQ(at_skip, 3);
    EXPECT_EQ(kt_port_values(log.of({0x76})), (std::vector<uint8_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
}

}  // namespace

}  // namespace en_vorada_scroll_test
