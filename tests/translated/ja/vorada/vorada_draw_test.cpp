// The drawing routines pixel for pixel against models written from what
// they must draw: boxes, the frame with its shadow, the mesh, the text-window
// scroll and the rectangle copies; and the header search.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_draw_test {

namespace {

// Runs the overlay's drawing routines on emulated video memory filled with random pixels and
// compares the outcome with a model. A drawing test takes the pixels from start, changes that copy
// as the routine should change the screen, loads the registers, makes the call and hands the copy
// to expect_pixels, so a stray write fails like a missing one. start comes first because it places
// the overlay and sets up the display. put_picture supplies the header whose box the frame and
// mesh are drawn from. The plane copy compares raw video memory instead, and the header search
// draws nothing.
struct VoradaDraw : KtVoradaTest {
    // The display set up (page 0 shown, page 1 drawn), then random pages.
    KtPixels start(uint32_t seed) {
        place();
        // EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(call(vorada_3231));
        kt_vram_restore_random(seed);
        return kt_pixels_of(kt_vram_snapshot());
    }
    void expect_pixels(const KtPixels& want) {
        EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
        // Bit 7 of the mode enables the GRCG; left set, it would alter later writes to video
        // memory.
        EXPECT_EQ(video_grcg.grcg_mode & 0x80, 0) << "GRCG left on";
    }
    // A MAG picture at data_seg:lead (DS:DX = data_seg:0).
    void put_picture(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, size_t lead = 9) {
        kt_poke_bytes(*cpu, kt_lin(data_seg, 0), kt_vorada_mag(x1, y1, x2, y2, lead));
        cpu->ds = data_seg;
        cpu->dx = 0;
    }
};

TEST_F(VoradaDraw, FillBox) {
    struct Case {
        uint16_t width, lines;
    };
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 1}, {3, 1}, {1, 5}, {2, 5}, {3, 5}, {80, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.lines);
        KtPixels want = start(c.width * 10 + c.lines);
        const int col = 7, line = 201, colour = 9;
        cpu->ax = (uint16_t)(0x3300 | colour);
        // A byte offset into a plane at 80 bytes a line: 201 * 80 + 7 = 16087.
        cpu->di = (uint16_t)(line * 80 + col);
        cpu->cx = c.width;
        cpu->dx = c.lines;
        // 0602h has the direction flag set, so a string instruction that relied on it being clear
        // would run backwards.
        cpu->flags = 0x0602;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_43a4));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        // Width counts bytes of 8 pixels: 3 from column 7 covers x 56 to 79. The width of 80 runs
        // to x 695, 7 bytes into the following line.
        for (int y = line; y < line + c.lines; y++)
            for (int x = 8 * col; x < 8 * (col + c.width); x++) want.at(1, x, y) = colour;
        expect_pixels(want);
        EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), colour);
    }
}

TEST_F(VoradaDraw, FrameAroundAPictureNotByteAligned) {
    struct Case {
        uint16_t x1, y1, x2, y2;
        uint8_t inner, outer;
    };
    // Left edges at bit 3 (83 = 8 * 10 + 3) and bit 5 of a byte, a box of two pixels on one line,
    // and a large box on byte boundaries.
    for (const Case& c : std::vector<Case>{{83, 100, 250, 140, 0, 15}, {205, 41, 206, 41, 6, 3}, {16, 8, 623, 383, 12, 1}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        KtPixels want = start(c.x1 + c.y2);
        put_picture(c.x1, c.y1, c.x2, c.y2);
        cpu->ax = (uint16_t)(c.outer << 8 | c.inner);
        cpu->flags = 0x0602;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_34cd));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        kt_vorada_frame_model(want, 1, c.x1, c.y1, c.x2, c.y2, c.inner, c.outer);
        expect_pixels(want);
        EXPECT_EQ(byte_at(VORADA_FRAME_INNER), c.inner);
        EXPECT_EQ(byte_at(VORADA_FRAME_OUTER), c.outer);
    }
}

TEST_F(VoradaDraw, MeshDarkensHalfThePixels) {
    struct Case {
        uint16_t x1, y1, x2, y2;
    };
    for (const Case& c : std::vector<Case>{{100, 77, 200, 77}, {100, 77, 107, 78}, {3, 0, 638, 398}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        KtPixels want = start(c.y2);
        // With 300 bytes ahead of the header, its offset no longer fits in 8 bits.
        put_picture(c.x1, c.y1, c.x2, c.y2, 300);
        cpu->flags = 0x0602;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3423));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        for (int y = c.y1; y <= c.y2; y++)
            for (int x = (c.x1 / 8) * 8; x <= (c.x2 / 8) * 8 + 7; x++)
                if ((x + (y - c.y1)) % 2 == 1) want.at(1, x, y) = 0;
        expect_pixels(want);
    }
}

TEST_F(VoradaDraw, TextWindowScrollsOnBothPages) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        KtPixels want = start(40 + shown);
        // The call swaps the pages, so the second round shows page 1 and draws on page 0.
        if (shown) {
            ASSERT_TRUE(call(vorada_33c6));
        }
        KtPixels before = want;
        for (int page = 0; page < 2; page++)
            for (int x = 0; x < 640; x++) {
                for (int y = 336; y < 368; y++) want.at(page, x, y) = before.at(page, x, y + 32);
                for (int y = 368; y < 400; y++) want.at(page, x, y) = 0;
            }
        cpu->flags = 0x0602;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3a08));
        EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
        expect_pixels(want);
        EXPECT_EQ(video_vram.display_page, shown);
        EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), shown);
        EXPECT_EQ(video_vram.access_page, shown ^ 1);
    }
}

TEST_F(VoradaDraw, CopyShownRect) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        KtPixels want = start(50 + shown);
        if (shown) {
            ASSERT_TRUE(call(vorada_33c6));
        }
        const int col = 3, line = 390, width = 5, lines = 10;
        for (int y = line; y < line + lines; y++)
            for (int x = 8 * col; x < 8 * (col + width); x++) want.at(shown ^ 1, x, y) = want.at(shown, x, y);
        cpu->ax = col;
        cpu->bx = line;
        cpu->cx = width;
        cpu->dx = lines;
        cpu->flags = 0x0602;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_38be));
        EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
        expect_pixels(want);
        EXPECT_EQ(video_vram.access_page, shown ^ 1);
        EXPECT_EQ(video_vram.display_page, shown);
    }
}

TEST_F(VoradaDraw, CopyPlaneRectWithAnOddWidth) {
    start(60);
    KtVram want = kt_vram_snapshot();
    // Byte columns 10 and 61: an even source and an odd destination.
    const uint16_t src = 100 * 80 + 10, dst = 300 * 80 + 61;
    const int width = 5, lines = 3;
    for (int y = 0; y < lines; y++)
        for (int x = 0; x < width; x++) want.at(1, 2, dst + 80 * y + x) = want.at(1, 2, src + 80 * y + x);
    cpu->ax = VORADA_PLANE_2;
    cpu->si = src;
    cpu->di = dst;
    cpu->bx = width;
    cpu->dx = lines;
    // BP is the gap from the end of one row to the start of the next: 5 + 75 = 80.
    cpu->bp = 80 - width;
    // CX holds junk because the width goes in BX; its value afterwards is not checked.
    cpu->cx = 0x7777;
    cpu->flags = 0x0202;
    ASSERT_TRUE(call(vorada_39ec));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(cpu->dx, lines);
    EXPECT_EQ(cpu->si, src);
    EXPECT_EQ(cpu->di, dst);
    EXPECT_EQ(cpu->ds, VORADA_PLANE_2);
    EXPECT_EQ(cpu->es, VORADA_PLANE_2);
}

TEST_F(VoradaDraw, HeaderSearchCrossesIntoTheNextSegment) {
    place();
    // Non-zero bytes from data_seg:FFF0h on, the first 00h at the 5th byte
    // of the next 64 KB.
    for (uint32_t i = 0; i < 32; i++) kt_poke8(*cpu, kt_lin(data_seg, 0xFFF0) + i, 0x4D);
    kt_poke8(*cpu, kt_lin(data_seg, 0) + 0x10004, 0);
    cpu->ds = data_seg;
    // The search starts on the segment's last byte, so its next step must wrap BX to 0 and raise
    // DS by 1000h paragraphs, which is 64 KB.
    cpu->bx = 0xFFFF;
    cpu->ax = 0x1234;
    // The direction flag is set on entry and must be clear on return.
    cpu->flags = 0x0402;
    ASSERT_TRUE(call(vorada_33e5));
    EXPECT_EQ(cpu->ds, data_seg + 0x1000);
    EXPECT_EQ(cpu->bx, 4);
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_TRUE(cpu->flags & RT_ZF);
    EXPECT_FALSE(cpu->flags & RT_DF);
}

}  // namespace

}  // namespace vorada_draw_test
