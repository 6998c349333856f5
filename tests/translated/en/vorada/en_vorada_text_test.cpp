// English text end to end: bytes of a script drawn through the interpreter
// with the fake main program behind the host link, against what the English
// text scheme must show (a cell per byte from CG row 09h, the space's column
// from its 0Ah:20h pattern, the pen 16 pixels on, the typing sound after
// ordinary characters); the same bytes under the Japanese descriptor keep
// the Japanese rules.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_text_test {

namespace {

struct Font {
    uint8_t row, cell;
    uint8_t pattern[16][2];
};

Font font(uint8_t row, uint8_t cell, int seed) {
    Font f{row, cell, {}};
    for (int l = 0; l < 16; l++) {
        f.pattern[l][0] = (uint8_t)((0x81 + 37 * l + 11 * seed) | (l == 8 ? 0x18 : 0));
        f.pattern[l][1] = (uint8_t)(0x5A ^ (13 * l + 7 * seed));
    }
    return f;
}

struct EnVoradaText : KtVoradaHostTest {
    Font a = font(0x09, 0x41, 1), b = font(0x09, 0x42, 2), comma = font(0x09, 0x2C, 3), space = font(0x0A, 0x20, 4);
    static constexpr uint16_t script = 0x1000;
    static constexpr int tile = 6;

    void SetUp() override {
        KtVoradaHostTest::SetUp();
        real = &en_vorada_module;
        for (const Font* f : {&a, &b, &comma, &space}) kt_vorada_put_kanji(f->row, f->cell, f->pattern);
        for (int n = 0; n < 16; n++) kt_image_put(image, (uint16_t)(VORADA_GLYPH_NIBBLES + n), {kt_vorada_doubled(n)});
        kt_image_put(image, VORADA_TEXT_DELAYS, {1, 0, 1, 0, 1, 0, 1, 0});
    }
    // The bytes run as a script with the pen at `pen`, the tile colour 6.
    void run(const KtBytes& text, uint16_t pen, uint8_t shadow, uint8_t pcm) {
        KtBytes s = text;
        s.push_back(0x00);
        kt_image_put(image, script, s);
        kt_image_put(image, VORADA_GLYPH_SHADOW, {shadow});
        kt_image_put(image, VORADA_PCM_FLAG, {pcm});
        host.calls.clear();
        link();
        ASSERT_TRUE(call(vorada_3231));
        cpu->si = script;
        cpu->di = pen;
        cpu->cx = tile;
        ASSERT_TRUE(call(vorada_40a6));
    }
    uint8_t vram(int page, int plane, uint32_t off) {
        return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + off];
    }
};

// The column bytes of cell `f` at byte `b` (0-3) of line `l`, plane `p`.
uint8_t cell_byte(const Font& f, int shadow, int p, int l, int b) {
    KtVoradaCell c;
    kt_vorada_cell_model(f.pattern, shadow, c);
    return c[p][l][b];
}

TEST_F(EnVoradaText, CellsSpaceAndPenOfTheEnglishScheme) {
    const uint16_t pen = 80 * 100 + 20;
    for (int shadow : {0, 15}) {
        SCOPED_TRACE(shadow);
        run({0x41, 0x2C, 0x20, 0x42, 0x41}, pen, (uint8_t)shadow, 0);
        // The typing sound after 41h, 42h and 41h: BX = 19, DH = 0.
        std::vector<KtHostCall> sound = kt_host_calls_of(22, true);
        ASSERT_EQ(sound.size(), 3u);
        for (const KtHostCall& c : sound) {
            EXPECT_EQ(c.regs.w[1], 19);
            EXPECT_EQ(c.regs.w[3] >> 8, 0);
        }
        for (int page = 0; page < 2; page++)
            for (int p = 0; p < 4; p++)
                for (int l = 0; l < 32; l++) {
                    SCOPED_TRACE(testing::Message() << "page " << page << " plane " << p << " line " << l);
                    uint32_t at = (uint32_t)(pen + l * 80);
                    // 41h at p, its right half under the comma's cell at p + 2
                    EXPECT_EQ(vram(page, p, at + 0), cell_byte(a, shadow, p, l, 0));
                    EXPECT_EQ(vram(page, p, at + 1), cell_byte(a, shadow, p, l, 1));
                    EXPECT_EQ(vram(page, p, at + 2), cell_byte(comma, shadow, p, l, 0));
                    EXPECT_EQ(vram(page, p, at + 3), cell_byte(comma, shadow, p, l, 1));
                    // the space's column at p + 4 over the comma's third byte:
                    // lines 0-15 painted in the tile colour from bytes
                    // 3C06h-3C15h, the space's pattern lines 1-8 (both halves)
                    uint8_t under = cell_byte(comma, shadow, p, l, 2);
                    if (l < 16) {
                        uint8_t bits = space.pattern[1 + l / 2][l % 2];
                        under = (tile >> p & 1) ? (uint8_t)(under | bits) : (uint8_t)(under & ~bits);
                    }
                    EXPECT_EQ(vram(page, p, at + 4), under);
                    EXPECT_EQ(vram(page, p, at + 5), cell_byte(comma, shadow, p, l, 3));
                    // 42h at p + 6 with its right half under the last 41h at p + 8
                    EXPECT_EQ(vram(page, p, at + 6), cell_byte(b, shadow, p, l, 0));
                    EXPECT_EQ(vram(page, p, at + 7), cell_byte(b, shadow, p, l, 1));
                    for (int k = 0; k < 4; k++) EXPECT_EQ(vram(page, p, at + 8 + k), cell_byte(a, shadow, p, l, k));
                }
        // One flip per drawn character: five leave page 1 shown.
        EXPECT_EQ(video_vram.display_page, 1);
    }
    // With PCM on, no typing sound.
    run({0x41, 0x2C, 0x20, 0x42}, pen, 5, 1);
    EXPECT_EQ(kt_host_calls_of(22, true).size(), 0u);
}

// A byte from 80h up comes from CG row 0Ah, cell byte - 80h: 80h reads the
// window's single-byte glyph of code 0Ah, 81h a cell that holds nothing.
TEST_F(EnVoradaText, BytesFrom80hUpComeFromRow0Ah) {
    uint8_t lines[16];
    for (int l = 0; l < 16; l++) lines[l] = (uint8_t)(0x11 * (l % 15 + 1));
    kt_vorada_put_single(0x0A, lines);
    const uint16_t pen = 80 * 200;
    run({0x80, 0x20, 0x20, 0x81}, pen, 0, 1);
    for (int r = 0; r < 16; r++) EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + 2 * r)), 0) << r;
    // The 80h cell drawn before: whatever its pattern, the cell is opaque 4
    // bytes wide; the 81h cell is empty.
    for (int p = 0; p < 4; p++)
        for (int l = 0; l < 32; l++)
            for (int k = 0; k < 4; k++) EXPECT_EQ(vram(0, p, (uint32_t)(pen + 6 + l * 80 + k)), 0);
}

// The same bytes under the Japanese descriptor: each a single-byte glyph
// (lines 2-15 of its pattern in the tile colour, two blank lines), the pen
// 8 pixels on, no typing sound (single bytes have none).
TEST_F(EnVoradaText, JapaneseModuleKeepsItsRules) {
    real = &vorada_module;
    uint8_t lines[4][16];
    const uint8_t codes[4] = {0x41, 0x2C, 0x20, 0x42};
    for (int c = 0; c < 4; c++) {
        for (int l = 0; l < 16; l++) lines[c][l] = (uint8_t)(0x81 | (l * 9 + c * 5) << 1);
        kt_vorada_put_single(codes[c], lines[c]);
    }
    const uint16_t pen = 80 * 50 + 40;
    run({0x41, 0x2C, 0x20, 0x42}, pen, 0, 0);
    EXPECT_EQ(kt_host_calls_of(22, true).size(), 0u);
    KtVram after = kt_vram_snapshot();
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int c = 0; c < 4; c++)
                for (int l = 0; l < 16; l++) {
                    uint32_t at = (uint32_t)(pen + 2 * c + l * 80);
                    uint8_t bits = l < 14 ? lines[c][l + 2] : 0;
                    uint8_t want = (tile >> p & 1) ? bits : 0;  // over the pages the set-up cleared
                    EXPECT_EQ(after.at(page, p, at), want) << page << " " << p << " " << c << " " << l;
                }
}

}  // namespace

}  // namespace en_vorada_text_test
