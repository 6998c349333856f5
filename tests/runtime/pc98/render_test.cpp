// The composed frame against a per-pixel reading of the video state, the
// frame record, the PPM dump and the video snapshot.
#include <sys/stat.h>
#include <time.h>

#include "runtime/core/state_stream.h"
#include "tests/runtime/pc98/video_test.h"

namespace render_test {

namespace {

// The synthetic FONT.ROM, loaded through the font loader.
struct Render : VideoTest {
    // The variable must name the file before the loader runs, and is reset afterwards so it does
    // not go on naming this test's file. The captured log has to match exactly, so a failed font
    // load is reported here and not as wrong glyph pixels in a test.
    void SetUp() override {
        VideoTest::SetUp();
        std::string path = kv_write_file("FONT.ROM", kv_font_image());
        kt_setenv("KESTO_FONT_ROM", path.c_str());
        testing::internal::CaptureStderr();
        video_load_kanji_rom();
        std::string log = testing::internal::GetCapturedStderr();
        kt_setenv("KESTO_FONT_ROM", "");
        ASSERT_EQ(log, "[rt] video: kanji ROM loaded (" + path + ")\n");
    }
};

// Sends command 70h and then its eight parameter bytes, four per area. The third byte of a group
// shares two start bits with the low four length bits. Start 100h with length 100 (64h) goes out
// as 00 01 40 06. Starts are cut to 18 bits and lengths to 10, so 1023 is the longest length that
// fits.
static void set_areas(uint32_t sad1, uint32_t len1, uint32_t sad2, uint32_t len2) {
    kv_out(0xA2, 0x70);
    const uint8_t p[8] = {(uint8_t)sad1,
                          (uint8_t)(sad1 >> 8),
                          (uint8_t)((sad1 >> 16 & 3) | (len1 & 15) << 4),
                          (uint8_t)(len1 >> 4 & 0x3F),
                          (uint8_t)sad2,
                          (uint8_t)(sad2 >> 8),
                          (uint8_t)((sad2 >> 16 & 3) | (len2 & 15) << 4),
                          (uint8_t)(len2 >> 4 & 0x3F)};
    for (uint8_t b : p) kv_out(0xA0, b);
}

// A text row takes 160 bytes, two per column, and the attribute lies 2000h above the first code
// byte. Row 24, column 79 puts its codes at A0F9Eh and A0F9Fh and its attribute at A2F9Eh.
static void put_cell(CpuState& cpu, int row, int col, uint8_t c1, uint8_t c2, uint8_t attr) {
    uint32_t a = 0xA0000 + 160 * row + 2 * col;
    kt_poke8(cpu, a, c1);
    kt_poke8(cpu, a + 1, c2);
    kt_poke8(cpu, a + 0x2000, attr);
}

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

static Rgb frame_pixel(const CpuFrame* f, int x, int y) {
    const uint8_t* p = f->rgb[y][x];
    return {p[0], p[1], p[2]};
}

// Colour number of the graphics pixel (x, t) of a source line, read plane by plane.
static int graphics_colour(int x, int t) {
    // A first-area length of 0 means that the area covers all the lines, so the second area is
    // reached only with a non-zero length below the line count.
    int lines = video_flags.line_mode_400 ? 400 : 200;
    int m = (int)video_len1() ? (int)video_len1() : lines;
    uint32_t a = t < m ? (uint32_t)t * 80 + video_sad1() * 2 : (uint32_t)(t - m) * 80 + video_sad2() * 2;
    // The wrap is applied to each byte address and not once per row, so a single row can run over
    // the end of the plane and go on at offset 0.
    uint32_t o = (a + (uint32_t)x / 8) & 0x7FFF;
    int c = 0;
    // The leftmost pixel of a byte is its top bit, and plane p supplies bit p of the colour
    // number.
    for (int p = 0; p < 4; p++) c |= ((kv_plane(video_vram.display_page, p, o) >> (7 - x % 8)) & 1) << p;
    return c;
}

// The pixel as the video state describes it, computed independently.
static Rgb reference_pixel(const CpuState& cpu, int x, int y) {
    // Layers are settled in order: black, then graphics if switched on, then text wherever its
    // glyph bit is set. Each early return leaves the layer below showing.
    Rgb out = {0, 0, 0};
    if (video_flags.graphics_on) {
        int t = video_flags.line_mode_400 ? y : y / 2;
        const uint8_t* e = video_palette.palette_rgb[graphics_colour(x, t)];
        out = {(uint8_t)(e[0] * 17), (uint8_t)(e[1] * 17), (uint8_t)(e[2] * 17)};
    }
    if (!video_flags.text_on) return out;
    int ty = y + (video_crtc.crtc_regs[3] & 0x0F);  // raised by the smooth-scroll count
    int j = ty / 16, n = ty % 16, cx = x / 8;
    uint32_t cell = 0xA0000 + 160 * j + 2 * cx;
    uint8_t c1 = kt_peek8(cpu, cell), c2 = kt_peek8(cpu, cell + 1), attr = kt_peek8(cpu, cell + 0x2000);
    if (!(attr & 1)) return out;
    // The order of these tests matters: a zero second byte selects the single-byte glyph of c1
    // even when c1 is 80h. Single-byte glyphs take 16 bytes each and end at 17FFh. Two-byte glyphs
    // take 32 bytes, the right half 16 bytes in, chosen by bit 7 of c1. They start at 1800h (c1 =
    // 1, c2 = 20h), and the largest index, for 5Ch and 7Fh, is 288767, the last byte of the font
    // image. An index left at -1 means no glyph.
    int index = -1;
    if (c2 == 0)
        index = 0x800 + c1 * 16 + n;
    else if ((c1 & 0x7F) == 0)
        index = 0x800 + c2 * 16 + n;
    else if ((c1 & 0x7F) <= 0x5C && c2 >= 0x20 && c2 <= 0x7F)
        index = ((c1 & 0x7F) * 96 + c2 + 64) * 32 + 16 * (c1 >> 7) + n;
    uint8_t g = index < 0 ? 0 : kv_font_byte((uint32_t)index);
    // Reversal comes after the missing glyph has been turned into 0, so a reversed cell without a
    // glyph becomes a solid block.
    if (attr & 4) g = (uint8_t)~g;
    // A set glyph bit replaces the graphics pixel even when all three colour bits of the attribute
    // are clear, in which case it is drawn black.
    if (g & (0x80 >> (x % 8)))
        out = {(uint8_t)(attr & 0x40 ? 0xFF : 0), (uint8_t)(attr & 0x80 ? 0xFF : 0), (uint8_t)(attr & 0x20 ? 0xFF : 0)};
    return out;
}

// The increment sits behind the comparison in the same condition, so every mismatch is counted
// while only the first one stores its position. With no mismatch the string stays as the caller
// passed it.
static int count_differences(const CpuState& cpu, const CpuFrame* f, std::string* first) {
    int wrong = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 640; x++)
            if (!(frame_pixel(f, x, y) == reference_pixel(cpu, x, y)) && wrong++ == 0)
                *first = std::to_string(x) + "," + std::to_string(y);
    return wrong;
}

static void random_text(CpuState& cpu, uint64_t seed) {
    KvRandom r(seed);
    // One row more than the 25 that are visible unscrolled, because the scroll test brings part of
    // row 25 into the picture.
    for (int j = 0; j < 26; j++)
        for (int x = 0; x < 80; x++) {
            uint8_t c1 = r.byte(), c2 = r.byte(), attr = r.byte();
            switch (r.next() % 5) {
            case 0: c2 = 0; break;                                   // single byte
            case 1: c1 &= 0x80; break;                               // row 0: c2 is the character
            // Forces a valid two-byte code while keeping the half-select bit. For c1 = B0h, 176
            // mod 92 is 84, plus 1 gives 55h, and with bit 7 kept D5h. The second byte ends up
            // between 20h and 7Fh.
            case 2: c1 = (uint8_t)((c1 & 0x80) | (1 + c1 % 0x5C)); c2 = (uint8_t)(0x20 + c2 % 0x60); break;
            default: break;                                          // anything, often no glyph
            }
            put_cell(cpu, j, x, c1, c2, attr);
        }
}

static void random_palette(uint64_t seed) {
    KvRandom r(seed);
    // Components stay between 0 and 15, so that the scaling by 17 in the reference fits a byte: 15
    // x 17 = 255.
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) video_palette.palette_rgb[i][c] = (uint8_t)(r.next() % 16);
}

TEST_F(Render, FramesMatchThePerPixelReading) {
    // The table mixes both line modes and pages with the switches on and off, and picks area
    // splits at the edges. Lengths 399 and 199 leave just the last line to the second area, 1023
    // is longer than the picture, and starts such as 3FFCh make a row wrap at the plane end.
    struct Case {
        int lines_400, graphics, text, display_page;
        uint32_t sad1, len1, sad2;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0},           {0, 1, 1, 0, 0, 0, 0x1000},     {1, 1, 1, 1, 0x100, 100, 0},
        {0, 1, 1, 1, 0x3FFC, 37, 0x3FF0}, {1, 1, 0, 0, 0x3FFFC, 0, 0},   {1, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},           {1, 1, 1, 0, 0x2345, 399, 0x111}, {0, 1, 1, 0, 0x10, 199, 0x20},
        {1, 1, 1, 1, 0x7, 1023, 0x3},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The two pages are filled from different seeds, so a frame composed from the wrong page
        // shows up as differing pixels.
        kv_fill_random(0, 100 + (uint64_t)n);
        kv_fill_random(1, 200 + (uint64_t)n);
        random_text(cpu, 300 + (uint64_t)n);
        random_palette(400 + (uint64_t)n);
        // Counted up before the check, so the failure message numbers the cases from 1.
        n++;
        video_flags.line_mode_400 = c.lines_400;
        video_flags.graphics_on = c.graphics;
        video_flags.text_on = c.text;
        kv_out(0xA4, (uint8_t)c.display_page);
        set_areas(c.sad1, c.len1, c.sad2, 0);
        const CpuFrame* f = video_render_cpu_frame();
        std::string first;
        EXPECT_EQ(count_differences(cpu, f, &first), 0) << "case " << n << ", first at " << first;
    }
}

TEST_F(Render, PaletteColoursScaleBySeventeen) {
    video_flags.text_on = 0;
    // The entry number goes first, because the three component writes that follow apply to the
    // selected entry. ACh carries red, AAh green and AEh blue, so entry 5 becomes 1, 15 and 8,
    // which scale to 17, 255 and 136.
    kv_out(0xA8, 0x05);
    kv_out(0xAC, 0x01);
    kv_out(0xAA, 0x0F);
    kv_out(0xAE, 0x08);
    kv_plane(0, 0, 0) = 0x80;  // pixel 0: colour 5 = planes 0 and 2
    kv_plane(0, 2, 0) = 0xC0;  // pixel 1: colour 4
    const CpuFrame* f = video_render_cpu_frame();
    EXPECT_EQ(frame_pixel(f, 0, 0), (Rgb{17, 255, 136}));
    EXPECT_EQ(frame_pixel(f, 1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(frame_pixel(f, 2, 0), (Rgb{0, 0, 0}));
}

TEST_F(Render, TwoHundredLinesShowEachLineTwice) {
    video_flags.text_on = 0;
    video_flags.line_mode_400 = 0;
    set_areas(0, 0, 0x2000, 0);
    kv_fill_random(0, 5);
    const CpuFrame* f = video_render_cpu_frame();
    for (int k = 0; k < 200; k++) {
        ASSERT_EQ(memcmp(f->rgb[2 * k], f->rgb[2 * k + 1], sizeof f->rgb[0]), 0) << k;
        // A step of 7 has no common factor with 8, so the samples pass through all eight bit
        // positions of a byte while checking only a part of the pixels.
        for (int x = 0; x < 640; x += 7) {
            const uint8_t* e = video_palette.palette_rgb[graphics_colour(x, k)];
            ASSERT_EQ(frame_pixel(f, x, 2 * k), (Rgb{(uint8_t)(e[0] * 17), (uint8_t)(e[1] * 17), (uint8_t)(e[2] * 17)}));
        }
    }
    // Area 2 (offset 4000h) is never reached: line 199 comes from 199 x 80.
    kv_plane(0, 3, 199 * 80) = 0xFF;
    kv_plane(0, 3, 0x4000) = 0x00;
    f = video_render_cpu_frame();
    EXPECT_EQ(frame_pixel(f, 0, 399), (Rgb{(uint8_t)(video_palette.palette_rgb[graphics_colour(0, 199)][0] * 17),
                                          (uint8_t)(video_palette.palette_rgb[graphics_colour(0, 199)][1] * 17),
                                          (uint8_t)(video_palette.palette_rgb[graphics_colour(0, 199)][2] * 17)}));
    EXPECT_GE(graphics_colour(0, 199), 8);
}

TEST_F(Render, SecondAreaStartsAfterTheFirstAreasLines) {
    video_flags.text_on = 0;
    // Word address 1000h is byte offset 2000h. Each marker below lies in a plane of its own, so
    // the colour found at a line tells which marker was read.
    set_areas(0x1000, 100, 0, 0);
    // Colour 1 at the first byte of each area's first line, colour 2 at area 1's line 99.
    kv_plane(0, 0, 0x2000) = 0x80;
    kv_plane(0, 1, 0x2000 + 99 * 80) = 0x80;
    kv_plane(0, 2, 0x0000) = 0x80;
    const CpuFrame* f = video_render_cpu_frame();
    EXPECT_EQ(frame_pixel(f, 0, 0), (Rgb{0, 0, 255}));     // colour 1: blue
    EXPECT_EQ(frame_pixel(f, 0, 99), (Rgb{255, 0, 0}));    // colour 2: red
    EXPECT_EQ(frame_pixel(f, 0, 100), (Rgb{0, 255, 0}));   // colour 4: green, plane offset 0
    EXPECT_EQ(frame_pixel(f, 1, 100), (Rgb{0, 0, 0}));
}

TEST_F(Render, AreaStartNearThePlaneEndWrapsWithinTheRow) {
    video_flags.text_on = 0;
    // Only eight bytes remain before the plane end, enough for pixels 0 to 63. Pixel 64 must
    // therefore come from offset 0, and row 1 must carry on from the wrapped address.
    set_areas(0x3FFC, 0, 0, 0);  // byte offset 7FF8h
    kv_plane(0, 0, 0x7FFF) = 0x01;  // pixel 63 of row 0
    kv_plane(0, 1, 0x0000) = 0x80;  // pixel 64 of row 0
    kv_plane(0, 2, 0x7FF8 + 80 - 0x8000) = 0x80;  // row 1 starts at 0048h
    const CpuFrame* f = video_render_cpu_frame();
    EXPECT_EQ(frame_pixel(f, 63, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(frame_pixel(f, 64, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(frame_pixel(f, 0, 1), (Rgb{0, 255, 0}));
}

TEST_F(Render, TextCellsAttributesAndHalves) {
    video_flags.graphics_on = 0;
    const Rgb white = {255, 255, 255}, black = {0, 0, 0};
    // In the attributes, bit 0 makes the cell visible and bit 2 reverses it. Bits 5, 6 and 7
    // switch on blue, red and green, so E1h is plain white and E5h reversed white.
    put_cell(cpu, 0, 0, 0x41, 0x00, 0xE1);  // white single-byte 'A'
    put_cell(cpu, 0, 1, 0x41, 0x00, 0xE5);  // reversed
    put_cell(cpu, 0, 2, 0x41, 0x00, 0xE0);  // bit 0 clear: not drawn
    put_cell(cpu, 0, 3, 0x30, 0x21, 0x41);  // left half, red
    put_cell(cpu, 0, 4, 0xB0, 0x21, 0x81);  // right half, green
    put_cell(cpu, 0, 5, 0x80, 0x42, 0x21);  // row 0: the single-byte glyph of c2, blue
    put_cell(cpu, 0, 6, 0x5D, 0x21, 0xE1);  // row above 92: no glyph
    put_cell(cpu, 0, 7, 0x5D, 0x21, 0xE5);  // reversed: a solid cell
    const CpuFrame* f = video_render_cpu_frame();
    for (int n = 0; n < 16; n++) {
        uint8_t a = kv_font_byte(0x800 + 0x41 * 16 + n);
        uint8_t left = kv_font_byte((0x30 * 96 + 0x21 + 64) * 32 + n);
        uint8_t right = kv_font_byte((0x30 * 96 + 0x21 + 64) * 32 + 16 + n);
        uint8_t b = kv_font_byte(0x800 + 0x42 * 16 + n);
        for (int k = 0; k < 8; k++) {
            bool bit = 0x80 >> k;
            EXPECT_EQ(frame_pixel(f, k, n), (a & (0x80 >> k)) ? white : black);
            EXPECT_EQ(frame_pixel(f, 8 + k, n), (a & (0x80 >> k)) ? black : white);
            EXPECT_EQ(frame_pixel(f, 16 + k, n), black);
            EXPECT_EQ(frame_pixel(f, 24 + k, n), (left & (0x80 >> k)) ? (Rgb{255, 0, 0}) : black);
            EXPECT_EQ(frame_pixel(f, 32 + k, n), (right & (0x80 >> k)) ? (Rgb{0, 255, 0}) : black);
            EXPECT_EQ(frame_pixel(f, 40 + k, n), (b & (0x80 >> k)) ? (Rgb{0, 0, 255}) : black);
            EXPECT_EQ(frame_pixel(f, 48 + k, n), black);
            EXPECT_EQ(frame_pixel(f, 56 + k, n), white);
            (void)bit;
        }
    }
}

// Port 76h raises the whole text layer by its low four bits of raster lines:
// row 0 loses its top lines, row 25 (never shown at 0) rises in from below.
TEST_F(Render, SmoothScrollRaisesTheTextLayer) {
    struct Case {
        uint8_t port76;
        int lines;
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x0F, 15}};
    // Row 0 is cut at the top, row 24 stays whole at every count, and row 25 enters from below.
    // Together they show that the layer moves as one piece.
    const struct {
        int row, col;
        uint8_t code;
    } cells[] = {{0, 3, 0x41}, {24, 5, 0x42}, {25, 7, 0x43}};
    const Rgb white = {255, 255, 255}, black = {0, 0, 0};
    video_flags.graphics_on = 0;
    for (const Case& c : cases) {
        // Clears codes and attributes alike, since the previous pass left random text in all 26
        // rows that would disturb the single-cell checks.
        memset(cpu.mem + 0xA0000, 0, 0x4000);
        for (const auto& cell : cells) put_cell(cpu, cell.row, cell.col, cell.code, 0x00, 0xE1);
        kv_out(0x76, c.port76);
        const CpuFrame* f = video_render_cpu_frame();
        for (const auto& cell : cells) {
            int shown = 0;
            for (int n = 0; n < 16; n++) {
                int y = 16 * cell.row + n - c.lines;
                if (y < 0 || y >= 400) continue;
                shown++;
                uint8_t g = kv_font_byte(0x800 + cell.code * 16u + (uint32_t)n);
                for (int k = 0; k < 8; k++)
                    ASSERT_EQ(frame_pixel(f, 8 * cell.col + k, y), (g & (0x80 >> k)) ? white : black)
                        << "76h=" << (int)c.port76 << " row " << cell.row << " line " << n;
            }
            int expect = cell.row == 0 ? 16 - c.lines : cell.row == 25 ? c.lines : 16;
            EXPECT_EQ(shown, expect) << "76h=" << (int)c.port76 << " row " << cell.row;
        }
        // The whole picture with random text in rows 0-25 over graphics.
        video_flags.graphics_on = 1;
        kv_fill_random(0, 700 + c.port76);
        random_text(cpu, 800 + c.port76);
        std::string first;
        EXPECT_EQ(count_differences(cpu, video_render_cpu_frame(), &first), 0)
            << "76h=" << (int)c.port76 << ", first at " << first;
        video_flags.graphics_on = 0;
    }
}

TEST_F(Render, TextShowsOverGraphicsWhereTheGlyphIsClear) {
    memset(video_vram.vram_bytes, 0xFF, VIDEO_PAGE_BYTES);  // colour 15 everywhere
    // Entry 15 gets green 3, red 2 and blue 1, which gives the expected background of 34, 51, 17
    // after scaling by 17.
    kv_out(0xA8, 15);
    kv_out(0xAA, 3);
    kv_out(0xAC, 2);
    kv_out(0xAE, 1);
    const Rgb gray = {34, 51, 17};
    put_cell(cpu, 24, 79, 0x41, 0x00, 0x45);  // red, reversed, bottom right cell
    const CpuFrame* f = video_render_cpu_frame();
    for (int n = 0; n < 16; n++) {
        uint8_t g = (uint8_t)~kv_font_byte(0x800 + 0x41 * 16 + n);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(frame_pixel(f, 632 + k, 384 + n), (g & (0x80 >> k)) ? (Rgb{255, 0, 0}) : gray);
    }
    EXPECT_EQ(frame_pixel(f, 631, 399), gray);
    video_flags.text_on = 0;  // hidden text
    f = video_render_cpu_frame();
    for (int n = 0; n < 16; n++)
        for (int k = 0; k < 8; k++) EXPECT_EQ(frame_pixel(f, 632 + k, 384 + n), gray);
}

TEST_F(Render, FrameRecordDescribesTheRawState) {
    // The record holds starts as byte offsets, so word addresses 1234h and 2345h must come back
    // doubled, as 2468h and 468Ah.
    set_areas(0x1234, 77, 0x2345, 5);
    kv_out(0xA4, 1);
    video_flags.line_mode_400 = 0;
    video_flags.text_on = 0;
    video_kanji.font_generation = 42;
    kv_out(0x76, 0x07);
    GpuFrameInfo info;
    video_get_frame_info(&info);
    EXPECT_EQ(info.page_planes, video_vram.vram_bytes + VIDEO_PAGE_BYTES);
    EXPECT_EQ(info.text_vram, cpu.mem + 0xA0000);
    EXPECT_EQ(info.font_image, video_kanji.font_rom);
    EXPECT_EQ(info.font_size, 288768u);
    EXPECT_EQ(info.font_generation, 42u);
    EXPECT_EQ(memcmp(info.palette_rgb, video_palette.palette_rgb, 48), 0);
    EXPECT_EQ(info.area1_start, 0x2468u);
    EXPECT_EQ(info.area2_start, 0x468Au);
    EXPECT_EQ(info.area1_lines, 77u);
    EXPECT_EQ(info.lines_400, 0u);
    EXPECT_EQ(info.graphics_on, 1u);
    EXPECT_EQ(info.text_on, 0u);
    EXPECT_EQ(info.text_scroll, 7u);
}

// Gives an empty string when the file cannot be opened. The dump test asserts the size before it
// looks at the contents, so a missing file ends the test there.
static std::string read_file(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

static bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST_F(Render, DumpWritesEveryNthFrameAsPpm) {
    std::string dir = kt_temp_dir() + "/dump";
    mkdir(dir.c_str(), 0755);
    kv_fill_random(0, 9);
    random_text(cpu, 10);
    kt_setenv("KESTO_DUMP_EVERY", "60");
    kt_setenv("KESTO_DUMP_DIR", dir.c_str());
    // Settings are read again after each change of the variables below, as the dump works from
    // what this call took in.
    video_read_dump_settings();
    for (long frame : {0L, 59L, 60L, 61L, 119L, 120L}) video_dump_frame(frame);
    std::string ppm = read_file(dir + "/frame_000060.ppm");
    // The header is 3 + 8 + 4 = 15 bytes, followed by 640 x 400 pixels of three bytes each.
    ASSERT_EQ(ppm.size(), 15u + 768000u);
    EXPECT_EQ(ppm.substr(0, 15), "P6\n640 400\n255\n");
    EXPECT_EQ(memcmp(ppm.data() + 15, video_render_cpu_frame(), 768000), 0);
    EXPECT_TRUE(exists(dir + "/frame_000120.ppm"));
    EXPECT_TRUE(exists(dir + "/frame_000000.ppm"));
    EXPECT_FALSE(exists(dir + "/frame_000059.ppm"));
    EXPECT_FALSE(exists(dir + "/frame_000061.ppm"));
    EXPECT_FALSE(exists(dir + "/frame_000119.ppm"));

    // Without the folder, or without the interval, nothing is written.
    std::string other = kt_temp_dir() + "/dump2";
    mkdir(other.c_str(), 0755);
    kt_setenv("KESTO_DUMP_DIR", nullptr);
    video_read_dump_settings();
    // Frame 180 is a multiple of 60, so a missing file here comes from the unset folder and not
    // from the interval.
    video_dump_frame(180);
    EXPECT_FALSE(exists(dir + "/frame_000180.ppm"));
    kt_setenv("KESTO_DUMP_DIR", other.c_str());
    kt_setenv("KESTO_DUMP_EVERY", nullptr);
    video_read_dump_settings();
    video_dump_frame(180);
    EXPECT_FALSE(exists(other + "/frame_000180.ppm"));
    // A folder that cannot be written is skipped without a message.
    kt_setenv("KESTO_DUMP_EVERY", "1");
    kt_setenv("KESTO_DUMP_DIR", (kt_temp_dir() + "/no/such/folder").c_str());
    KtChild r = kt_run_child([] {
        video_read_dump_settings();
        video_dump_frame(5);
    });
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Render, BusyFrameRendersFast) {
    kv_fill_random(0, 1);
    // Even rows hold single-byte codes and odd rows two-byte codes. In the odd rows the first byte
    // passes 5Ch from column 60 on, so those cells take the path without a glyph.
    for (int j = 0; j < 25; j++)
        for (int x = 0; x < 80; x++) put_cell(cpu, j, x, (uint8_t)(0x21 + x), (uint8_t)(j & 1 ? 0x30 : 0), 0xE1);
    // One frame is rendered before the clock starts, so that work done only on the first call
    // stays out of the average.
    video_render_cpu_frame();
    const int frames = 200;
    timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    for (int i = 0; i < frames; i++) video_render_cpu_frame();
    clock_gettime(CLOCK_MONOTONIC, &b);
    // The nanosecond difference may be negative and still adds up: from 1.9 s to 3.1 s is 2000 -
    // 800 = 1200 ms, or 6 ms per frame over 200 frames.
    double ms = ((b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6) / frames;
    printf("video_render_cpu_frame: %.3f ms per busy frame (%.0f frames per second)\n", ms, 1000.0 / ms);
    RecordProperty("ms_per_frame", std::to_string(ms));
    // Far below the 17.7 ms of a frame even in an unoptimised build.
    EXPECT_LT(ms, 8.0);
}

}  // namespace

namespace {

// Sizes of the snapshot items in their order.
static const size_t state_items[] = {262144, 4, 4, 1, 4, 4,      1, 48, 4, 4, 4, 2, 4, 16, 288768, 1,
                                     1,      1, 4, 4, 16, 8, 8, 8, 8, 8192, 4, 4, 4, 4, 4, 6};
// These are positions in the size table, not byte offsets. Adding or moving an item there shifts
// the constants after it.
enum {
    ITEM_ACCESS_PAGE = 1,
    ITEM_DISPLAY_PAGE = 2,
    ITEM_TILE_INDEX = 5,
    ITEM_PALETTE_INDEX = 6,
    ITEM_PALETTE = 7,
    ITEM_LINE_MODE = 8,
    ITEM_PARAM_COUNT = 12,
    ITEM_ENABLED = 19,
    ITEM_RING_START = 26,
    ITEM_RING_COUNT = 27,
    ITEM_IN_SKIP = 28,
    ITEM_OUT_SKIP = 29,
    ITEM_REMAINING = 30,
};

// Items are packed without padding: the display page starts at 262148 and the tile index at the
// odd offset 262157. This is why the tests copy 32-bit values with memcpy instead of reading them
// through a pointer.
static size_t item_offset(int item) {
    size_t o = 0;
    for (int i = 0; i < item; i++) o += state_items[i];
    return o;
}

// Data fields are random, while indices and counts get fixed values within their limits, mostly
// non-zero, because the round-trip test expects the load to accept everything unchanged.
static void random_state(uint64_t seed) {
    KvRandom r(seed);
    for (int i = 0; i < VIDEO_VRAM_BYTES; i++) video_vram.vram_bytes[i] = r.byte();
    video_vram.access_page = 1;
    video_vram.display_page = 1;
    video_grcg.grcg_mode = 0xC5;
    for (int i = 0; i < 4; i++) video_grcg.grcg_tiles[i] = r.byte();
    video_grcg.grcg_tile_index = 3;
    video_palette.palette_index = 9;
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) video_palette.palette_rgb[i][c] = (uint8_t)(r.next() & 15);
    video_flags = VideoFlags{0, 1, 0};
    video_gdc.gdc_command = 0x70;
    video_gdc.gdc_param_count = 5;
    for (int i = 0; i < 16; i++) video_gdc.gdc_pram[i] = r.byte();
    for (int i = 0; i < VIDEO_FONT_SIZE; i++) video_kanji.font_rom[i] = r.byte();
    video_kanji.cg_code_low = 0x21;
    video_kanji.cg_code_high = 0x56;
    video_kanji.cg_line = 0x2A;
    Egc& e = video_egc;
    e.egc_permission = 1;
    e.egc_enabled = 1;
    for (int i = 0; i < 8; i++) {
        e.egc_regs[i] = r.word();
        e.egc_low_latch[i] = r.byte();
    }
    for (int i = 0; i < 4; i++) {
        e.egc_pattern[i] = r.word();
        e.egc_source[i] = r.word();
        e.egc_read_latch[i] = r.word();
    }
    for (int i = 0; i < EGC_RING_SIZE; i++) e.egc_ring[i] = (uint8_t)(r.next() & 15);
    e.egc_ring_start = 8000;
    e.egc_ring_count = 300;
    e.egc_in_skip = 2;
    e.egc_out_skip = 9;
    e.egc_remaining = 1000;
    // Registers 3 and 5 differ from their reset values 00h and 18h, which lets the short-payload
    // test tell a loaded register from an untouched one.
    const uint8_t crtc[6] = {0x01, 0x0E, 0x11, 0x05, 0x02, 0x13};
    memcpy(video_crtc.crtc_regs, crtc, 6);
}

// The stream starts zeroed and the save allocates its buffer. The bytes are copied out first and
// the buffer is then freed here.
static std::vector<uint8_t> save_bytes() {
    StateStream s = {};
    EXPECT_EQ(video_save_state(&s), 1);
    std::vector<uint8_t> v(s.data, s.data + s.length);
    free(s.data);
    return v;
}

// The stream borrows the vector's memory, so nothing is freed, and the copy handed back through
// out points into bytes and is valid only as long as that vector is.
static int load_bytes(std::vector<uint8_t>& bytes, StateStream* out = nullptr) {
    StateStream s = {};
    s.loading = 1;
    s.data = bytes.data();
    s.length = s.capacity = bytes.size();
    int ok = video_save_state(&s);
    if (out) *out = s;
    return ok;
}

TEST_F(Render, SnapshotRoundTripIsByteIdentical) {
    random_state(5);
    std::vector<uint8_t> first = save_bytes();
    size_t total = 0;
    for (size_t n : state_items) total += n;
    ASSERT_EQ(first.size(), total);
    EXPECT_EQ(memcmp(first.data(), video_vram.vram_bytes, VIDEO_VRAM_BYTES), 0);
    uint32_t access_page;
    memcpy(&access_page, first.data() + item_offset(ITEM_ACCESS_PAGE), 4);
    EXPECT_EQ(access_page, 1u);

    // Into a fresh machine.
    kv_reset_video(m);
    // Taken after the reset, so the later comparison sees only the change made by the load.
    uint32_t generation = video_kanji.font_generation;
    StateStream s;
    EXPECT_EQ(load_bytes(first, &s), 1);
    EXPECT_EQ(s.error, 0u);
    EXPECT_EQ(s.position, s.length);
    EXPECT_NE(video_kanji.font_generation, generation);
    EXPECT_EQ(video_egc.egc_ring_start, 8000);
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_text_scroll(), 5u);
    EXPECT_EQ(video_crtc.crtc_regs[5], 0x13);
    std::vector<uint8_t> second = save_bytes();
    EXPECT_EQ(first, second);
}

TEST_F(Render, LoadRaisesTheFontGenerationEvenForTheSameFont) {
    std::vector<uint8_t> bytes = save_bytes();
    uint32_t generation = video_kanji.font_generation;
    load_bytes(bytes);
    // The number rises by exactly one although the font bytes are identical, so the load does not
    // depend on comparing fonts.
    EXPECT_EQ(video_kanji.font_generation, generation + 1);
    // Saving leaves it alone.
    save_bytes();
    EXPECT_EQ(video_kanji.font_generation, generation + 1);
}

TEST_F(Render, LoadedIndicesAreBounded) {
    random_state(6);
    std::vector<uint8_t> good = save_bytes();
    struct Case {
        int item;
        int32_t value;
        int32_t expect;
        int32_t* field;
    } cases[] = {
        {ITEM_ACCESS_PAGE, 7, 1, &video_vram.access_page},
        {ITEM_DISPLAY_PAGE, -3, 0, &video_vram.display_page},
        {ITEM_TILE_INDEX, 9, 3, &video_grcg.grcg_tile_index},
        {ITEM_LINE_MODE, 5, 1, &video_flags.line_mode_400},
        {ITEM_PARAM_COUNT, -20, 0, &video_gdc.gdc_param_count},
        {ITEM_ENABLED, 2, 1, &video_egc.egc_enabled},
        {ITEM_RING_START, 9000, EGC_RING_SIZE - 1, &video_egc.egc_ring_start},
        {ITEM_RING_START, -1, 0, &video_egc.egc_ring_start},
        {ITEM_RING_COUNT, 100000, EGC_RING_SIZE, &video_egc.egc_ring_count},
        {ITEM_RING_COUNT, -5, 0, &video_egc.egc_ring_count},
        {ITEM_IN_SKIP, 100, 15, &video_egc.egc_in_skip},
        {ITEM_OUT_SKIP, -1, 0, &video_egc.egc_out_skip},
        {ITEM_REMAINING, -7, 0, &video_egc.egc_remaining},
        {ITEM_REMAINING, 70000, 4096, &video_egc.egc_remaining},
    };
    for (const Case& c : cases) {
        // Each case spoils one item in a fresh copy. The load then returns 0 while the stream
        // error stays 0: a corrected value is reported differently from a payload that ran out.
        std::vector<uint8_t> bad = good;
        memcpy(bad.data() + item_offset(c.item), &c.value, 4);
        StateStream s;
        EXPECT_EQ(load_bytes(bad, &s), 0) << "item " << c.item;
        EXPECT_EQ(s.error, 0u);
        EXPECT_EQ(*c.field, c.expect) << "item " << c.item;
    }
    std::vector<uint8_t> bad = good;
    // Palette values keep their low four bits instead of being clamped: 33h becomes 3, where a
    // clamp would give 15. Byte 5 of the palette is entry 1, component 2.
    bad[item_offset(ITEM_PALETTE_INDEX)] = 0x33;
    bad[item_offset(ITEM_PALETTE) + 5] = 0x4F;
    EXPECT_EQ(load_bytes(bad), 0);
    EXPECT_EQ(video_palette.palette_index, 0x03);
    EXPECT_EQ(video_palette.palette_rgb[1][2], 0x0F);
    EXPECT_EQ(load_bytes(good), 1);
}

TEST_F(Render, ShortPayloadStopsTheLoad) {
    random_state(8);
    std::vector<uint8_t> bytes = save_bytes();
    bytes.pop_back();
    // Needed because the state still holds the saved values, which would look like a successful
    // load of the last item.
    kv_reset_video(m);
    StateStream s;
    load_bytes(bytes, &s);
    EXPECT_EQ(s.error, 1u);
    // The last item is six bytes and only five remain. None of them may be applied, while items
    // before it, such as the remaining count of 1000, are already loaded.
    EXPECT_EQ(video_crtc.crtc_regs[3], 0x00);  // the last item kept its value
    EXPECT_EQ(video_crtc.crtc_regs[5], 0x18);
    EXPECT_EQ(video_egc.egc_remaining, 1000);
}

}  // namespace

}  // namespace render_test
