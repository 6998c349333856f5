// The scene text's glyphs against models written from what they must show:
// a double-byte glyph enlarged from a synthetic font with its drop shadow,
// put opaquely on both pages; a single-byte glyph read through the window's
// single-byte rule and painted in the tile colour, without the two stray
// lines a large glyph used to leave under it; the window's port traffic.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_glyph_test {

namespace {

const std::initializer_list<uint16_t> window_ports = {0x68, 0xA1, 0xA3, 0xA5, 0xA9};

uint8_t doubled(int n) { return kt_vorada_doubled(n); }

typedef uint8_t Images[4][32][4];  // plane, line, byte

struct VoradaGlyph : KtVoradaTest {
    // The display set up: page 0 shown, page 1 drawn.
    void start() {
        place();
        ASSERT_TRUE(call(vorada_3231));
    }
    void set_nibbles(const uint8_t t[16]) {
        for (int n = 0; n < 16; n++) put_byte((uint16_t)(VORADA_GLYPH_NIBBLES + n), t[n]);
    }
    void put_kanji(uint8_t row, uint8_t cell, const uint8_t pattern[16][2]) {
        kt_vorada_put_kanji(row, cell, pattern);
    }
    void put_single(uint8_t code, const uint8_t lines[16]) { kt_vorada_put_single(code, lines); }
    void images(Images& out) {
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < 32; l++)
                for (int b = 0; b < 4; b++)
                    out[p][l][b] = byte_at((uint16_t)(VORADA_GLYPH_PLANES + p * 128 + l * 4 + b));
    }
    std::string draw(uint16_t ax) {
        cpu->ax = ax;
        cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333, cpu->si = 0x4444, cpu->di = 0x5555, cpu->bp = 0x6666;
        cpu->es = data_seg;
        cpu->ds = data_seg;
        cpu->flags = 0x0602;  // direction down on entry
        KtRegs before = kt_regs(*cpu);
        if (!call(vorada_3aa9)) return "wrong return";
        EXPECT_EQ(cpu->ds, seg);
        EXPECT_EQ(cpu->flags & RT_DF, 0);
        cpu->ds = data_seg;
        return kt_vorada_changed(before, kt_regs(*cpu));
    }
};

void model_doubled(const uint8_t pattern[16][2], int c, Images& want) { kt_vorada_cell_model(pattern, c, want); }

std::string images_diff(const Images& got, const Images& want) {
    for (int p = 0; p < 4; p++)
        for (int l = 0; l < 32; l++)
            for (int b = 0; b < 4; b++)
                if (got[p][l][b] != want[p][l][b]) {
                    char s[96];
                    snprintf(s, sizeof s, "image %d line %d byte %d: %02x, want %02x", p, l, b, got[p][l][b],
                             want[p][l][b]);
                    return s;
                }
    return "";
}

TEST_F(VoradaGlyph, DoubleByteGlyphIsEnlargedWithItsShadow) {
    start();
    uint8_t table[16];
    for (int n = 0; n < 16; n++) table[n] = doubled(n);
    set_nibbles(table);
    std::mt19937 rng(7);
    uint8_t pattern[16][2];
    for (auto& row : pattern)
        for (uint8_t& b : row) b = (uint8_t)(rng() & rng());
    pattern[0][0] |= 0x80;   // font row 0 shades lines 2-3
    pattern[15][1] |= 0x01;  // the last row's rightmost pixel casts nothing
    pattern[7][1] |= 0x01;   // a shadow past the right edge is dropped
    put_kanji(0x10, 0x21, pattern);  // JIS 3021h, Shift-JIS 889Fh
    for (int c : {0, 5, 15}) {
        SCOPED_TRACE(testing::Message() << "shadow colour " << c);
        put_byte(VORADA_GLYPH_SHADOW, (uint8_t)c);
        EXPECT_EQ(draw(0x889F), "");
        Images got, want;
        images(got);
        model_doubled(pattern, c, want);
        EXPECT_EQ(images_diff(got, want), "");
        for (int r = 0; r < 16; r++) {
            EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + 2 * r)), pattern[r][0]) << r;
            EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + 2 * r + 1)), pattern[r][1]) << r;
        }
    }
}

TEST_F(VoradaGlyph, PlaneImagesFollowTheNibbleTable) {
    start();
    // A table that does not double: every nibble n gives the byte 3n + 1.
    uint8_t table[16];
    for (int n = 0; n < 16; n++) table[n] = (uint8_t)(3 * n + 1);
    set_nibbles(table);
    uint8_t pattern[16][2];
    for (int r = 0; r < 16; r++) pattern[r][0] = (uint8_t)(r * 17), pattern[r][1] = (uint8_t)(0xF0 - r);
    put_kanji(0x01, 0x21, pattern);  // JIS 2121h, Shift-JIS 8140h
    put_byte(VORADA_GLYPH_SHADOW, 0);
    KtPortLog log;
    EXPECT_EQ(draw(0x8140), "");
    Images got;
    images(got);
    for (int p = 0; p < 4; p++)
        for (int l = 0; l < 32; l++) {
            const uint8_t* row = pattern[l / 2];
            uint8_t want[4] = {table[row[0] >> 4], table[row[0] & 15], table[row[1] >> 4], table[row[1] & 15]};
            for (int b = 0; b < 4; b++) EXPECT_EQ(got[p][l][b], want[b]) << p << " " << l << " " << b;
        }
    // 8140h reaches the window as A1h = 21h and A3h = 01h; port 68h is 0Bh
    // for the whole fetch and 0Ah after it; each line's right half is read
    // first, then the left one with bit 5 of the line set.
    std::vector<KtPortAccess> want = {kt_out(0x68, 0x0B), kt_out(0xA1, 0x21), kt_out(0xA3, 0x01)};
    for (int l = 0; l < 16; l++) {
        want.push_back(kt_out(0xA5, (uint8_t)l));
        want.push_back(kt_in(0xA9, pattern[l][1]));
        want.push_back(kt_out(0xA5, (uint8_t)(l | 0x20)));
        want.push_back(kt_in(0xA9, pattern[l][0]));
    }
    want.push_back(kt_out(0x68, 0x0A));
    EXPECT_EQ(kt_port_text(log.of(window_ports)), kt_port_text(want));
}

TEST_F(VoradaGlyph, EdgeRowsOfTheShadow) {
    start();
    uint8_t table[16];
    for (int n = 0; n < 16; n++) table[n] = doubled(n);
    set_nibbles(table);
    put_byte(VORADA_GLYPH_SHADOW, 15);
    struct Case {
        int row;
        uint8_t left, right;
    } cases[] = {{0, 0x80, 0}, {15, 0x80, 0}, {15, 0, 0x01}, {4, 0, 0x01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font row " << c.row);
        uint8_t pattern[16][2] = {};
        pattern[c.row][0] = c.left, pattern[c.row][1] = c.right;
        put_kanji(0x01, 0x22, pattern);
        EXPECT_EQ(draw(0x8141), "");
        Images got;
        images(got);
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < 32; l++) {
                uint8_t want[4] = {0, 0, 0, 0};
                if (l / 2 == c.row) {
                    want[0] = doubled(c.left >> 4), want[1] = doubled(c.left & 15);
                    want[2] = doubled(c.right >> 4), want[3] = doubled(c.right & 15);
                }
                if (l / 2 == c.row + 1) {
                    // a shadow of colour 15 in every plane: the pixel and the next
                    if (c.left == 0x80) want[0] = 0xF0;
                    if (c.right == 0x01) want[3] = 0x03;  // the next pixel lies past the edge
                }
                for (int b = 0; b < 4; b++) EXPECT_EQ(got[p][l][b], want[b]) << p << " " << l << " " << b;
            }
    }
}

TEST_F(VoradaGlyph, LargeGlyphReplacesItsCellOnBothPages) {
    start();
    kt_vram_restore_random(11);
    KtVram want = kt_vram_snapshot();
    std::mt19937 rng(3);
    for (int i = 0; i < 512; i++) put_byte((uint16_t)(VORADA_GLYPH_PLANES + i), (uint8_t)rng());
    const uint16_t pen = 120 * 80 + 33;
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < 32; l++)
                for (int b = 0; b < 4; b++)
                    want.at(page, p, pen + l * 80 + b) = byte_at((uint16_t)(VORADA_GLYPH_PLANES + p * 128 + l * 4 + b));
    for (int round = 1; round <= 2; round++) {
        cpu->di = pen;
        cpu->ds = data_seg, cpu->es = data_seg;
        cpu->ax = 0x1234, cpu->dx = 0x9999, cpu->bp = 0x7777, cpu->si = 0x4242;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3efe));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        // Each glyph flips the pages once: two leave the shown page as it was.
        EXPECT_EQ(video_vram.display_page, round == 1 ? 1 : 0);
        EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), round == 1 ? 1 : 0);
    }
}

TEST_F(VoradaGlyph, SingleByteGlyphIsPaintedWithoutAnotherGlyphsLines) {
    start();
    uint8_t table[16];
    for (int n = 0; n < 16; n++) table[n] = doubled(n);
    set_nibbles(table);
    // A large glyph first: its rows fill the pattern buffer, so that row 8's
    // bytes stay at 3C14h-3C15h behind the single byte's 16 lines.
    uint8_t pattern[16][2];
    for (auto& row : pattern) row[0] = 0xFF, row[1] = 0xFF;
    put_kanji(0x01, 0x21, pattern);
    EXPECT_EQ(draw(0x8140), "");
    uint8_t lines[16];
    std::mt19937 rng(5);
    for (uint8_t& b : lines) b = (uint8_t)(rng() | 0x81);
    put_single(0x41, lines);

    KtPortLog log;
    int32_t frames = pc98_frame_counter();
    EXPECT_EQ(draw(0x0041), "");
    EXPECT_GE(pc98_frame_counter(), frames + 1) << "the fetch waits for a frame";
    // The code through A3h with 00h in A1h, the frame wait (its status reads
    // between the codes and the lines), then the sixteen lines.
    std::vector<KtPortAccess> ports = {kt_out(0x68, 0x0B), kt_out(0xA3, 0x41), kt_out(0xA1, 0x00)};
    for (int l = 0; l < 16; l++) {
        ports.push_back(kt_out(0xA5, (uint8_t)l));
        ports.push_back(kt_in(0xA9, lines[l]));
    }
    ports.push_back(kt_out(0x68, 0x0A));
    EXPECT_EQ(kt_port_text(log.of(window_ports)), kt_port_text(ports));
    std::vector<KtPortAccess> all = log.of({0xA0, 0xA1, 0xA5});
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].port, 0xA1);
    EXPECT_EQ(all[1].port, 0xA0);
    EXPECT_EQ(all.back().port, 0xA5);
    for (int l = 0; l < 16; l++) EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + l)), lines[l]) << l;
    EXPECT_EQ(byte_at(0x3C14), 0xFF);

    const int colour = 6;
    cpu->cx = colour;
    ASSERT_TRUE(call(vorada_3a76));
    kt_vram_restore_random(21);
    KtPixels want = kt_pixels_of(kt_vram_snapshot());
    const int col = 17, top = 250;
    cpu->di = (uint16_t)(top * 80 + col);
    cpu->ds = data_seg, cpu->es = data_seg;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_3e48));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    // Lines 2-15 of the glyph from the pen down, set bits in the tile colour,
    // clear bits keeping their pixels; the last two lines paint nothing.
    for (int page = 0; page < 2; page++)
        for (int l = 0; l < 14; l++)
            for (int x = 0; x < 8; x++)
                if (lines[l + 2] >> (7 - x) & 1) want.at(page, 8 * col + x, top + l) = colour;
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(video_grcg.grcg_mode & 0x80, 0) << "GRCG left on";
    EXPECT_EQ(video_vram.display_page, 1);
}

}  // namespace

}  // namespace vorada_glyph_test
