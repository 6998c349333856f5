// Display set-up, pages and the graphics scroll against what they must do:
// the scroll mirror, the parameters the display controller receives and the
// rendered frame against a model of the 400-line ring; the flip, the page
// clears and the tile colour against the machine's pages and GRCG.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "runtime/pc98/bios.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_display_test {

namespace {

struct VoradaDisplay : KtVoradaTest {
    // The ring as the scroll must leave it after a total of t lines (0-399):
    // area 2 = t lines from word 0, area 1 = the rest from line t.
    void expect_ring(int t, bool im) {
        SCOPED_TRACE(t);
        EXPECT_EQ(word_at(VORADA_AREA1_START), 40 * t);
        EXPECT_EQ(byte_at(VORADA_AREA1_START_HIGH), 0);
        EXPECT_EQ(word_at(VORADA_AREA1_LINES), 400 - t);
        EXPECT_EQ(word_at(VORADA_AREA2_START), 0);
        EXPECT_EQ(word_at(VORADA_AREA2_LINES), t);
        EXPECT_EQ(word_at(VORADA_TOP_OFFSET), (uint16_t)(80 * t));
        // The eight parameters as the controller holds them.
        uint8_t flag = im ? 0x40 : 0x00;
        const uint8_t want[8] = {(uint8_t)(40 * t), (uint8_t)((40 * t) >> 8), (uint8_t)(((400 - t) & 15) << 4),
                                 (uint8_t)(((400 - t) >> 4) | flag), 0, 0, (uint8_t)((t & 15) << 4),
                                 (uint8_t)((t >> 4) | flag)};
        for (int i = 0; i < 8; i++) EXPECT_EQ(video_gdc.gdc_pram[i], want[i]) << "parameter " << i;
        EXPECT_EQ(video_sad1(), (uint32_t)(40 * t));
        EXPECT_EQ(video_len1(), (uint32_t)(400 - t));
        EXPECT_EQ(video_sad2(), 0u);
        EXPECT_EQ(video_len2(), (uint32_t)t);
    }
    // The scroll keeps every register; the flags are those its last
    // parameter write left.
    void scroll(int n) {
        cpu->ax = (uint16_t)n;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_32a5));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    }
};

TEST_F(VoradaDisplay, ScrollKeepsTheRing) {
    place();
    kt_poke8(*cpu, 0x054D, 0x00);
    ASSERT_TRUE(call(vorada_327d));
    expect_ring(0, false);
    // The edge cases from the reset state, then a run of +8 steps past 400
    // lines and back with negative steps.
    struct Step {
        int n;
    };
    int t = 0;
    auto step = [&](int n) {
        scroll(n);
        t = ((t + n) % 400 + 400) % 400;
        expect_ring(t, false);
    };
    step(10);
    ASSERT_TRUE(call(vorada_327d));
    t = 0;
    step(-1);
    ASSERT_TRUE(call(vorada_327d));
    t = 0;
    step(400);
    step(0);
    for (int i = 0; i < 60; i++) step(8);
    for (int i = 0; i < 70; i++) step(-8);
    step(-400);
    step(399);
    step(1);
}

TEST_F(VoradaDisplay, ImBitFollowsTheBiosWorkByte) {
    for (uint8_t work : {0x04, 0xFF, 0x00, 0xFB}) {
        SCOPED_TRACE(work);
        place();
        kt_poke8(*cpu, 0x054D, work);
        ASSERT_TRUE(call(vorada_3231));
        bool im = (work & 0x04) != 0;
        EXPECT_EQ(byte_at(VORADA_IM_BITS), im ? 0x40 : 0x00);
        expect_ring(0, im);
        scroll(123);
        expect_ring(123, im);
    }
}

// The frame rows show plane lines (area 2 length + row) mod 400.
TEST_F(VoradaDisplay, RenderedFrameIsRolled) {
    place();
    ASSERT_TRUE(call(vorada_3231));
    for (int c = 0; c < 16; c++) {
        pc98_out8(cpu, 0xA8, (uint8_t)c);
        pc98_out8(cpu, 0xAA, (uint8_t)c);
        pc98_out8(cpu, 0xAC, (uint8_t)c);
        pc98_out8(cpu, 0xAE, (uint8_t)c);
    }
    // Line y of page 0: byte column k all colour 15 when bit k of y is set.
    for (int y = 0; y < 400; y++)
        for (int k = 0; k < 9; k++)
            for (int plane = 0; plane < 4; plane++)
                video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + y * 80 + k] = ((y >> k) & 1) ? 0xFF : 0x00;
    int total = 0;
    for (int n : {37, 8, 400, -100, 355}) {
        scroll(n);
        total = ((total + n) % 400 + 400) % 400;
        CpuFrame* f = video_render_cpu_frame();
        for (int row = 0; row < 400; row++) {
            // Byte column 79 is colour 0 on every line.
            int y = 0;
            for (int k = 0; k < 9; k++)
                if (memcmp(f->rgb[row][8 * k + 3], f->rgb[row][639], 3) != 0) y |= 1 << k;
            ASSERT_EQ(y, (total + row) % 400) << "total " << total << " row " << row;
        }
    }
}

TEST_F(VoradaDisplay, FlipTogglesBothPages) {
    place();
    ASSERT_TRUE(call(vorada_3231));
    const uint16_t flag_words[3] = {0x0A93, 0x0287, 0x08D7};
    for (int i = 0; i < 3; i++) {
        uint16_t flags = cpu->flags = flag_words[i];
        cpu->ax = 0x5A5A;
        ASSERT_TRUE(call(vorada_33c6));
        int shown = (i + 1) & 1;
        EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), shown);
        EXPECT_EQ(byte_at(VORADA_DRAW_PAGE), shown ^ 1);
        EXPECT_EQ(video_vram.display_page, shown);
        EXPECT_EQ(video_vram.access_page, shown ^ 1);
        EXPECT_EQ(cpu->ax, 0x5A5A);
        EXPECT_EQ(cpu->flags, flags);
    }
}

TEST_F(VoradaDisplay, ClearPagesFillsBothAndKeepsTheShownPage) {
    place();
    ASSERT_TRUE(call(vorada_3231));
    ASSERT_TRUE(call(vorada_33c6));  // page 1 shown
    kt_vram_restore_random(3);
    cpu->cx = 0x0A0B;
    cpu->flags = 0x0602;
    ASSERT_TRUE(call(vorada_3396));
    EXPECT_EQ(cpu->cx, 0x0A0B);
    EXPECT_EQ(cpu->flags, 0x0602);
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), 1);
    KtPixels p = kt_pixels_of(kt_vram_snapshot());
    for (int page = 0; page < 2; page++)
        for (int y = 0; y < 400; y += 7)
            for (int x = 0; x < 640; x += 5) ASSERT_EQ(p.at(page, x, y), 11) << page << " " << x << " " << y;
    EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), 11);
    EXPECT_EQ(video_grcg.grcg_mode & 0x80, 0);
}

TEST_F(VoradaDisplay, TileColour) {
    place();
    struct Case {
        uint8_t cl;
        uint8_t tiles[4];
    };
    for (const Case& c : std::vector<Case>{{5, {0xFF, 0x00, 0xFF, 0x00}},
                                           {0x0A, {0x00, 0xFF, 0x00, 0xFF}},
                                           {0xF1, {0xFF, 0x00, 0x00, 0x00}}}) {
        SCOPED_TRACE(c.cl);
        pc98_out8(cpu, 0x7C, 0x80);
        cpu->ax = 0x1357;
        cpu->cx = (uint16_t)(0x2400 | c.cl);
        ASSERT_TRUE(call(vorada_3a76));
        EXPECT_EQ(cpu->ax, 0x1357);
        EXPECT_EQ(cpu->cx, 0x2400 | c.cl);
        for (int i = 0; i < 4; i++) EXPECT_EQ(video_grcg.grcg_tiles[i], c.tiles[i]) << i;
        EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), c.cl);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// The INT 18h calls of the set-up, in order, with AH and CH.
std::vector<uint16_t> int18_seen;
void int18_recorder(CpuState* cpu) {
    int18_seen.push_back(cpu->ax & 0xFF00);
    int18_seen.push_back(cpu->cx & 0xFF00);
    bios_int(cpu, 0x18);
    rt_iret(cpu);
}

TEST_F(VoradaDisplay, DisplayInit) {
    uint16_t hseg = dos_lower_mem_top(0x10);
    KtBytes head(32);
    for (int i = 0; i < 32; i++) head[(size_t)i] = (uint8_t)(0xB0 + i);
    kt_poke_bytes(*cpu, kt_lin(hseg, 0), head);
    kt_program_add(kt_twin("INT18.BIN", 0, head.data(), 0, 0, int18_recorder));
    place();
    kt_program_modules();
    kt_poke16(*cpu, 4 * 0x18, 0);
    kt_poke16(*cpu, 4 * 0x18 + 2, hseg);
    int18_seen.clear();
    put_byte(VORADA_SHOWN_PAGE, 1);
    put_byte(VORADA_DRAW_PAGE, 0);
    kt_vram_restore_random(9);
    video_set_graphics_display(0);
    put_word(VORADA_AREA1_START, 4000);
    put_word(VORADA_AREA2_LINES, 100);
    kt_poke8(*cpu, 0x054D, 0x04);
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_3231));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(cpu->flags, before.w[12]);
    ASSERT_EQ(int18_seen.size(), 6u);
    EXPECT_EQ(int18_seen[0], 0x1200);
    EXPECT_EQ(int18_seen[2], 0x4200);
    EXPECT_EQ(int18_seen[3], 0xC000);
    EXPECT_EQ(int18_seen[4], 0x4000);
    EXPECT_TRUE(video_flags.graphics_on);
    EXPECT_TRUE(video_flags.line_mode_400);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), 0);
    EXPECT_EQ(byte_at(VORADA_DRAW_PAGE), 1);
    KtVram v = kt_vram_snapshot();
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < 32000; off++) ASSERT_EQ(v.at(page, plane, off), 0) << page << " " << plane << " " << off;
    expect_ring(0, true);
}

}  // namespace

}  // namespace vorada_display_test
