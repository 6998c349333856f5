// The opening's text layer on the real machine: the glyph file in the
// character generator's RAM (the font window), double-width cells and
// attributes in text VRAM, the full mask, the bars and the wipe.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/translated/ja/op/second_half_fixture.h"

namespace text_test {

namespace {

// Each test starts from prepare(), which uploads the glyphs and hooks the retrace interrupt, then
// loads the registers a routine expects, calls it and reads the result back from emulated memory.
// Tests that must prove where a routine writes first fill text VRAM with a known pattern, so cells
// inside the target are compared with the wanted character and those outside with the pattern.
// Register snapshots around the direct calls check what a routine may change. The last test goes
// on to the rendered pixels.
typedef OpSceneTest OpTextTest;

// Font image offset of a user character's row (left or right half).
uint32_t font_offset(uint16_t code, int row, int right) {
    // A glyph takes 32 bytes, the sixteen rows of its left half and then those of its right. For
    // 7621h, high is 56h (86) and low 33, so the left half starts at (86 * 96 + 33 + 64) * 32 =
    // 267296 and the right half at 267312.
    uint32_t high = (uint32_t)(code >> 8) - 0x20, low = code & 0xFF;
    return (high * 96 + low + 64) * 32 + (right ? 16 : 0) + (uint32_t)row;
}

// Characters start at A0000h and their attributes 2000h above, both with two bytes per column and
// 160 per row.
uint8_t* text(CpuState* cpu) { return cpu->mem + 0xA0000; }

// The two cells of a double-width character at a text offset.
::testing::AssertionResult cell_is(CpuState* cpu, uint32_t off, uint16_t code) {
    uint8_t* t = text(cpu);
    // The high byte is stored less 20h, and the right half repeats the pair with bit 7 set in its
    // first byte: 7621h becomes 56h 21h D6h 21h.
    uint8_t first = (uint8_t)((code >> 8) - 0x20), second = (uint8_t)code;
    uint8_t want[4] = {first, second, (uint8_t)(first | 0x80), second};
    for (int i = 0; i < 4; i++)
        if (t[off + i] != want[i])
            return ::testing::AssertionFailure() << "text byte " << off + i << " = " << (int)t[off + i]
                                                 << ", expected " << (int)want[i];
    // Each half has an attribute of its own, two bytes apart, so both are checked.
    if (t[0x2000 + off] != 0x01 || t[0x2000 + off + 2] != 0x01)
        return ::testing::AssertionFailure() << "attributes at " << off << ": " << (int)t[0x2000 + off] << " "
                                             << (int)t[0x2000 + off + 2];
    return ::testing::AssertionSuccess();
}

// Text VRAM filled with a pattern that no routine writes.
void scramble(CpuState* cpu) {
    // The values run from C0h to FEh, so a scrambled cell can match neither the first byte of a
    // 76xxh character (56h) nor attribute 01h. The 4000h bytes cover characters and attributes
    // alike.
    for (uint32_t i = 0; i < 0x4000; i++) text(cpu)[i] = (uint8_t)(0xC0 | (i % 0x3F));
}
bool untouched(CpuState* cpu, uint32_t off) {
    return text(cpu)[off] == (uint8_t)(0xC0 | (off % 0x3F));
}

TEST_F(OpTextTest, TheGlyphFileGoesIntoTheUserCharactersAndItsBlockIsFreed) {
    prepare();
    int wrong = 0;
    std::vector<uint16_t> codes;
    for (int r = 0; r < 94; r++) codes.push_back((uint16_t)(0x7621 + r));
    for (int r = 0; r < 95; r++) codes.push_back((uint16_t)(0x7721 + r));
    for (uint16_t code : codes)
        for (int row = 0; row < 16; row++)
            for (int right = 0; right < 2; right++)
                if (video_kanji.font_rom[font_offset(code, row, right)] != opt_glyph_row(code, row, right))
                    wrong++;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(video_flags.text_on);
    // Again, with the block count watched: the 402-paragraph block goes back.
    int before = blocks();
    cpu->dx = KT_OP_GLYPH_NAME;
    // CF is cleared before the snapshot, so an error return would show up as a changed flags word.
    cpu->flags &= (uint16_t)~RT_CF;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_10c2, 0x0204));
    EXPECT_EQ(changed(regs), "");
    EXPECT_EQ(blocks(), before);
}

// Five bytes are too few for the header; the routine must still return, with CF set to report the
// failure.
TEST_F(OpTextTest, AGlyphFileShorterThanItsHeaderFails) {
    prepare();
    put_game_file(kt_op_glyph_file, {1, 2, 3, 4, 5});
    cpu->dx = KT_OP_GLYPH_NAME;
    ASSERT_TRUE(call(op_10c2));
    EXPECT_TRUE(cpu->flags & RT_CF);
}

TEST_F(OpTextTest, RectanglesOfDoubleWidthCellsWithAttribute01) {
    prepare();
    struct Case {
        uint16_t code, di, cells, rows;
    } cases[] = {
        {0x7621, 0x01E0, 15, 19},  // rows 3-21, columns 0-29
        {0x7630, 0x021C, 25, 10},  // rows 3-12, columns 30-79
        {0x7642, 0x0000, 1, 1},    // one cell
        {0x7630, 0x0000, 40, 25},  // the whole screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " at " << c.di);
        scramble(cpu);
        cpu->ax = c.code;
        cpu->di = c.di;
        // CX counts double-width cells, not columns: 15 cells cover 30 columns, or 60 bytes of a
        // row.
        cpu->cx = c.cells;
        cpu->bx = c.rows;
        cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(kt_near_call(*cpu, op_119c, 0x0204));
        EXPECT_EQ(changed(regs), "");
        int wrong = 0;
        for (uint32_t row = 0; row < 25; row++)
            for (uint32_t col = 0; col < 80; col += 2) {
                uint32_t off = row * 160 + col * 2;
                uint32_t first_row = c.di / 160, first_col = (c.di % 160) / 2;
                // For DI = 021Ch (540) the first row is 540 / 160 = 3 and the first column 60 / 2
                // = 30; 25 cells then end before column 80, the right edge.
                bool inside = row >= first_row && row < first_row + c.rows && col >= first_col &&
                              col < first_col + 2u * c.cells;
                if (inside ? !cell_is(cpu, off, c.code) : !(untouched(cpu, off) && untouched(cpu, 0x2000 + off)))
                    wrong++;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(OpTextTest, ARowOfCellsMovesDIOnByARow) {
    prepare();
    scramble(cpu);
    cpu->di = 5 * 160;
    cpu->dx = 0x7650;
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    // CF goes in set and must come out set, since only DI may differ afterwards.
    cpu->flags |= RT_CF;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_1166, 0x0204));
    EXPECT_EQ(changed(regs), "di");
    EXPECT_EQ(cpu->di, 6 * 160);
    for (uint32_t col = 0; col < 80; col += 2) EXPECT_TRUE(cell_is(cpu, 5 * 160 + 2 * col, 0x7650));
    // The bytes just after and just before the row catch a write that runs past either end.
    EXPECT_TRUE(untouched(cpu, 6 * 160));
    EXPECT_TRUE(untouched(cpu, 5 * 160 - 1));
}

TEST_F(OpTextTest, TheFullMaskAndTheBars) {
    prepare();
    scramble(cpu);
    ASSERT_TRUE(call(op_11dd));
    EXPECT_TRUE(video_flags.text_on);
    int wrong = 0;
    for (uint32_t off = 0; off < 25 * 160; off += 4) wrong += !cell_is(cpu, off, 0x7630);
    EXPECT_EQ(wrong, 0);
    // The bars: rows 0-2, 3, 21 and 22-24; rows 4 to 20 stay.
    scramble(cpu);
    ASSERT_TRUE(call(op_1137));
    // A zero marks a row the bars must leave alone. Rows 3 and 21 use half-height glyphs, so the
    // black edges fall in the middle of a text row.
    const uint16_t bar[25] = {0x7640, 0x7640, 0x7640, 0x7632, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0,      0,      0,      0,      0, 0, 0, 0, 0x7642, 0x7650, 0x7650, 0x7650};
    wrong = 0;
    for (uint32_t row = 0; row < 25; row++)
        for (uint32_t off = row * 160; off < row * 160 + 160; off += 4)
            wrong += bar[row] ? !cell_is(cpu, off, bar[row]) : !(untouched(cpu, off) && untouched(cpu, 0x2000 + off));
    EXPECT_EQ(wrong, 0);
}

// What the wipe's rectangle shows at each skip test.
std::vector<uint16_t> wipe_codes;

TEST_F(OpTextTest, TheWipeStepsThroughTheSixteenGlyphs) {
    prepare();
    struct Case {
        uint16_t ticks;
        int min_retraces, max_retraces;
    } cases[] = {{3, 48, 50}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        wipe_codes.clear();
        // The wipe queries the joystick at each skip test, so this hook samples the rectangle's
        // first cell once per step and rebuilds the code by adding 20h back to its first byte. It
        // captures nothing, so the samples go to wipe_codes outside the test.
        kt_sound.on_joystick = [](CpuState* m) {
            uint8_t* t = m->mem + 0xA0000 + 0x21C;
            wipe_codes.push_back((uint16_t)(((t[0] + 0x20) << 8) | t[1]));
        };
        uint16_t start = w(OP_RETRACES);
        cpu->di = 0x021C;
        cpu->bx = 10;
        cpu->cx = 25;
        cpu->dx = c.ticks;
        cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
        // CF is set beforehand to prove that a wipe that runs to its end clears it; this is why
        // flags is the one register word expected to change.
        cpu->flags |= RT_CF;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(kt_near_call(*cpu, op_2ee1, 0x0204));
        EXPECT_FALSE(cpu->flags & RT_CF);
        EXPECT_EQ(changed(regs), "flags");
        ASSERT_EQ(wipe_codes.size(), 16u);
        for (int k = 0; k < 16; k++) EXPECT_EQ(wipe_codes[k], 0x7621 + k);
        // The 16-bit subtraction stays right when the retrace counter wraps. Sixteen glyphs at 3
        // retraces each give 48, with up to two more allowed; a wait of 0 may see one retrace at
        // most.
        uint16_t took = (uint16_t)(w(OP_RETRACES) - start);
        EXPECT_GE(took, c.min_retraces);
        EXPECT_LE(took, c.max_retraces);
        // This is the rectangle's last cell, row 12 and columns 78-79, so the final glyph has
        // reached the far corner.
        EXPECT_TRUE(cell_is(cpu, 0x021C + 9 * 160 + 24 * 4, 0x7630));
    }
}

TEST_F(OpTextTest, AKeyEndsTheWipeAfterItsFirstGlyph) {
    prepare();
    press_key();
    cpu->di = 0x01E0;
    cpu->bx = 19;
    cpu->cx = 15;
    // At 100 retraces a glyph the full wipe would take 1600, so ending within one shows that the
    // key cut the first wait short.
    cpu->dx = 100;
    uint16_t start = w(OP_RETRACES);
    ASSERT_TRUE(call(op_2ee1));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_LE((uint16_t)(w(OP_RETRACES) - start), 1);
    uint8_t code;
    // The keyboard buffer must be empty: the wipe takes the key out, so a later skip test does not
    // see it again.
    EXPECT_FALSE(host_key_fifo_pop(&code, 0));
    EXPECT_TRUE(cell_is(cpu, 0x01E0, 0x7621));
    EXPECT_TRUE(cell_is(cpu, 0x01E0 + 18 * 160 + 14 * 4, 0x7621));
}

// A picture under the cleared layer, the bars and two rectangles of the
// dissolve, as the machine composes them (written to the test folder for a
// look).
TEST_F(OpTextTest, TheMaskComposesOverThePicture) {
    prepare();
    put_picture(opt_name_at(0x37B0), opt_picture("under", 0, 0, 80, 400, 1, 0x47));
    cpu->dx = 0x37B0;
    cpu->di = OP_P1;
    ASSERT_TRUE(call(op_0aee));
    ASSERT_TRUE(call(op_0a48));
    cpu->si = OP_P1;
    cpu->bx = 0;
    ASSERT_TRUE(call(op_0cff));
    // The full mask writes all 25 rows, so it has to come before the bars and the rectangles or it
    // would wipe them out.
    ASSERT_TRUE(call(op_11dd));
    ASSERT_TRUE(call(op_1137));
    cpu->di = 8 * 160 + 40;
    cpu->cx = 10;
    cpu->bx = 6;
    ASSERT_TRUE(call(op_119c, 0x7621));
    // Only DI is set again; the rectangle routine keeps CX and BX, so the second rectangle is also
    // 10 cells by 6 rows.
    cpu->di = 8 * 160 + 100;
    ASSERT_TRUE(call(op_119c, 0x7628));
    std::string path = dump_frame("text_mask");
    ASSERT_FALSE(path.empty());
    CpuFrame* f = video_render_cpu_frame();
    // A pixel counts as lit when any colour component is non-zero. Among the lines sampled below,
    // 55 is the last of the upper bar (3 * 16 + 7) and 344 the first of the lower one (21 * 16 +
    // 8).
    auto lit = [&](int x, int y) { return (f->rgb[y][x][0] | f->rgb[y][x][1] | f->rgb[y][x][2]) != 0; };
    // The bars are black: rows 0-2 and 22-24, the upper half of row 3, the
    // lower half of row 21.
    for (int x = 0; x < 640; x += 37)
        for (int y : {0, 20, 47, 55, 344, 399}) EXPECT_FALSE(lit(x, y)) << x << "," << y;
    // Between them the picture shows where 7630h has cleared the layer,
    // not at all under 7621h, in part under 7628h.
    int open = 0, under_full = 0, under_half = 0;
    for (int y = 128; y < 224; y++)
        for (int x = 0; x < 80; x++) open += lit(x, y);
    for (int y = 128; y < 224; y++)
        for (int x = 160; x < 320; x++) under_full += lit(x, y);
    for (int y = 128; y < 224; y++)
        for (int x = 400; x < 560; x++) under_half += lit(x, y);
    // The pattern has black pixels of its own, so the bounds are loose: more than 3840 of 7680 lit
    // in the open area, and some but fewer than 11520 of 15360 under the half-dissolved glyph.
    EXPECT_GT(open, 80 * 96 / 2);
    EXPECT_EQ(under_full, 0);
    EXPECT_GT(under_half, 0);
    EXPECT_LT(under_half, 160 * 96 * 3 / 4);
}

}  // namespace

}  // namespace text_test
