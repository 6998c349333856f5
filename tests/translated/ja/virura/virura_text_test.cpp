// Text from the font ROM in the EGC build: the glyph fetch's port sequence
// and buffer over a synthetic font image, its call of the conversion through
// the module's entry table, the conversion of every code against the rows of
// the JIS table, the widening through a table of random words, and the
// character services against a pixel model on random pages, with their two
// inner entries and a string drawn four bytes a character.
#include <gtest/gtest.h>
#include <string.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_text_test {

namespace {

// Shift-JIS code to the font ROM's row and cell through the rows (ku) and
// cells (ten) of JIS X 0208, all in 8-bit arithmetic: lead bytes 81h-9Fh and
// E0h-EFh each cover two rows; trail bytes 40h-9Eh (7Fh skipped) give cells
// 1-94 of the first, 9Fh-FCh those of the second; the cell code is ten + 20h.
// Leads 80h and F0h-FFh keep the trail byte, the row being the lead less 20h.
uint16_t sjis_ku_ten(uint8_t lead, uint8_t trail) {
    if (lead == 0x80 || lead >= 0xF0) return (uint16_t)((uint8_t)(lead - 0x20) << 8 | trail);
    uint8_t pair = (uint8_t)(lead < 0xA0 ? lead - 0x81 : lead - 0xC1);
    uint8_t ku = (uint8_t)(2 * pair + 1), ten;
    if (trail >= 0x9F) {
        ku = (uint8_t)(ku + 1);
        ten = (uint8_t)(trail - 0x9E);
    } else {
        ten = (uint8_t)(trail < 0x80 ? trail - 0x3F : trail - 0x40);
    }
    return (uint16_t)(ku << 8 | (uint8_t)(ten + 0x20));
}

const uint16_t FLAG_BITS = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

struct ViruraText : KtViruraTest {
    void SetUp() override {
        KtViruraTest::SetUp();
        kt_font_rom_fill();
        place();
    }
    static std::vector<uint8_t> glyph(uint8_t row, uint8_t cell, bool wide) { return kt_font_glyph(row, cell, wide); }
    // The fetch of `code` into buffer 0100h by a near call.
    void fetch(uint16_t code) {
        virura_push16(cpu, 0x0100);
        virura_push16(cpu, code);
        cpu->ds = cpu->es = seg;
        ASSERT_TRUE(call(grp_glyph_fetch));
        cpu->sp = (uint16_t)(cpu->sp + 4);
    }
};

// The examples of the conversion, each fetched: the ports, the bytes of the
// row and cell, the registers; single-byte codes from rows 09h and 0Ah.
TEST_F(ViruraText, FetchOfEachKindOfCode) {
    struct Case {
        uint16_t code;
        uint8_t row, cell;   // sent to A3h and A1h
        uint8_t read_cell;   // the cell whose bytes come back
    } cases[] = {
        {0x8140, 0x01, 0x21, 0x21}, {0x82A0, 0x04, 0x22, 0x22}, {0x889F, 0x10, 0x21, 0x21},
        {0xE040, 0x3F, 0x21, 0x21}, {0x8041, 0x60, 0x41, 0x41}, {0xF041, 0xD0, 0x41, 0x41},
        {0x0041, 0x09, 0x41, 0x41}, {0x00C1, 0x0A, 0xC1, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        bool wide = c.code >> 8;
        std::vector<uint8_t> want = glyph(c.row, c.read_cell, wide);
        if (c.row <= 0x5C) {
            EXPECT_NE(want, std::vector<uint8_t>(32, 0));
        }
        cpu->bx = 0x1357, cpu->si = 0x2468, cpu->dx = 0xABCD, cpu->di = 0x4321, cpu->bp = 0x8765;
        cpu->flags = 0x0202;
        KtPortLog log;
        fetch(c.code);
        std::vector<KtPortAccess> ports = {kt_out(0x68, 0x0B), kt_out(0xA1, c.cell), kt_out(0xA3, c.row)};
        for (int n = 0; n < 16; n++) {
            ports.push_back(kt_out(0xA5, (uint8_t)(0x20 + n)));
            ports.push_back(kt_in(0xA9, want[2 * (size_t)n]));
            if (wide) {
                ports.push_back(kt_out(0xA5, (uint8_t)n));
                ports.push_back(kt_in(0xA9, want[2 * (size_t)n + 1]));
            }
        }
        ports.push_back(kt_out(0x68, 0x0A));
        EXPECT_EQ(kt_port_text(log.all), kt_port_text(ports));
        EXPECT_EQ(bytes_at(0x0100, 32), want);
        EXPECT_EQ(cpu->ax, wide ? 1 : 0);
        if (!wide) {
            EXPECT_TRUE(cpu->flags & RT_ZF);
        }
        EXPECT_EQ(cpu->bx, 0x1330);  // BL = 30h, BH kept
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->dx, 0xABCD);
        EXPECT_EQ(cpu->si, 0x2468);
        EXPECT_EQ(cpu->di, 0x4321);
        EXPECT_EQ(cpu->bp, 0x8765);
    }
}

// The fetch reaches the conversion through the running module's entry at
// 48AEh (the English build replaces that routine alone), returning to 4857h.
TEST_F(ViruraText, FetchCallsTheConversionThroughTheEntryTable) {
    static ModuleEntry rows[RT_ENTRY_COUNT(VIRURA_ENTRIES) + 1];
    static uint16_t seen_code, seen_return;
    static int calls;
    size_t n = 0;
    for (const ModuleEntry* e = virura_module.entries; e->func; e++) rows[n++] = *e;
    rows[n] = ModuleEntry{};
    for (size_t i = 0; i < n; i++)
        if (rows[i].off == 0x48AE)
            rows[i].func = [](CpuState* c) {
                calls++;
                seen_code = c->ax;
                seen_return = kt_peek16(*c, kt_lin(c->ss, c->sp));
                c->ax = 0x0425;  // row 04h, cell 25h
                rt_ret(c, 0);
            };
    static ModuleDescriptor own;
    own = virura_module;
    own.entries = rows;
    real = &own;
    image.file[0] ^= 0x55;  // a twin of its own
    place();
    calls = 0;
    fetch(0x889F);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_code, 0x889F);
    EXPECT_EQ(seen_return, 0x4857);
    EXPECT_EQ(bytes_at(0x0100, 32), glyph(0x04, 0x25, true));
}

// Every code through the conversion: the rows and cells of the JIS table,
// the flags of the final subtraction (the row less 20h), BX untouched.
TEST_F(ViruraText, ConversionOfEveryCode) {
    for (unsigned code = 0; code < 0x10000; code++) {
        uint8_t lead = (uint8_t)(code >> 8), trail = (uint8_t)code;
        cpu->ax = (uint16_t)code;
        cpu->bx = 0x2468;
        cpu->flags = 0x0202;
        ASSERT_TRUE(call(grp_sjis_to_jis));
        uint16_t want = sjis_ku_ten(lead, trail);
        ASSERT_EQ(cpu->ax, want) << std::hex << code;
        CpuState ref{};
        ref.flags = 0x0202;
        rt_flags_sub8(&ref, (uint8_t)((want >> 8) + 0x20), 0x20);
        ASSERT_EQ(cpu->flags & FLAG_BITS, ref.flags & FLAG_BITS) << std::hex << code;
        ASSERT_EQ(cpu->flags & ~FLAG_BITS, 0x0202) << std::hex << code;
        ASSERT_EQ(cpu->bx, 0x2468);
    }
}

// Widening through a widening table of random words (the table is read):
// each line's 32 pixels are the table's words for its two bytes, the shifted
// copy loses the leftmost pixel and gains a 0 at the right. The shifted
// copy's second half is the pattern, so a second widening without a fetch
// widens the shifted lines 8-15.
TEST_F(ViruraText, WideningThroughTheTable) {
    std::mt19937 rng(42);
    uint16_t table[256];
    for (int i = 0; i < 256; i++) {
        table[i] = (uint16_t)rng();
        put_word((uint16_t)(grp_glyph_expand_table + 2 * i), table[i]);
    }
    std::vector<uint8_t> pattern(32);
    for (auto& b : pattern) b = (uint8_t)rng();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        if (pass == 0)
            for (int i = 0; i < 32; i++) put_byte((uint16_t)(grp_glyph_pattern + i), pattern[(size_t)i]);
        else
            pattern = bytes_at(grp_glyph_pattern, 32);  // what the first widening left there
        std::vector<uint8_t> wide(64), shifted(64);
        for (int n = 0; n < 16; n++) {
            uint16_t l = table[pattern[2 * (size_t)n]], r = table[pattern[2 * (size_t)n + 1]];
            uint32_t line = (uint32_t)(l & 0xFF) << 24 | (uint32_t)(l >> 8) << 16 | (uint32_t)(r & 0xFF) << 8 | (r >> 8);
            for (int k = 0; k < 4; k++) {
                wide[4 * (size_t)n + (size_t)k] = (uint8_t)(line >> (24 - 8 * k));
                shifted[4 * (size_t)n + (size_t)k] = (uint8_t)((line << 1) >> (24 - 8 * k));
            }
        }
        cpu->ds = cpu->es = seg;
        cpu->bx = 0x1111, cpu->si = 0x2222, cpu->di = 0x3333;
        cpu->flags = 0x0202;
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(call(virura_48dd));
        EXPECT_EQ(cpu->cycles - c0, 445u);
        EXPECT_EQ(bytes_at(grp_glyph_expanded, 64), wide);
        EXPECT_EQ(bytes_at(grp_glyph_shifted, 64), shifted);
        EXPECT_EQ(cpu->bx, 0x1111);
        EXPECT_EQ(cpu->si, 0x2222);
        EXPECT_EQ(cpu->di, 0x3333);
        EXPECT_EQ(cpu->cx, 0);
    }
}

// The services over random pages: the shadow in DL's colour from y + 1, the
// character in colour 15 from y; 477Eh on both pages with port A6h left on
// grp_page >> 1, 47DFh 32 lines on the access page alone. Every register
// kept, the GRCG off.
TEST_F(ViruraText, CharactersOverTheirShadows) {
    struct Case {
        uint16_t service, code;
        uint8_t shadow, page, access;
        uint16_t x, y;
        uint8_t row, cell;  // the glyph drawn
    } cases[] = {
        {0x477E, 0x889F, 5, 1, 1, 10, 37, 0x10, 0x21},  {0x477E, 0x0041, 0, 2, 0, 0, 0, 0x09, 0x41},
        {0x477E, 0x00C1, 9, 2, 1, 76, 383, 0x0A, 0x41}, {0x47DF, 0x829E, 3, 1, 1, 20, 100, 0x03, 0x7E},
        {0x47DF, 0x0041, 0, 2, 0, 40, 7, 0x09, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service << " code " << c.code);
        place();
        KtVram v = kt_vram_random(c.code + c.service);
        kt_vram_restore(v);
        KtPixels want = kt_pixels_of(v);
        bool tall = c.service == 0x47DF;
        kt_grp_char_model(want, glyph(c.row, c.cell, c.code >> 8), c.x, c.y, c.shadow, tall,
                          tall ? 1 << c.access : 3);
        put_byte(grp_page, c.page);
        pc98_out8(cpu, 0xA6, c.access);
        cpu->bx = c.code, cpu->cx = c.x, cpu->di = c.y, cpu->dx = c.shadow;
        cpu->ax = 0x5A5A, cpu->si = 0x1234, cpu->bp = 0x4321;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(service(c.service));
        EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");  // AX: the gate's
        EXPECT_EQ(byte_at(grp_glyph_colour), 0x0F);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_vram.access_page, tall ? c.access : c.page >> 1);
        EXPECT_EQ(log.of({0xA6}).size(), tall ? 0u : 6u);
    }
}

// The return offsets of the services' calls, each on the stack while its
// callee runs: the fetch's and its conversion's, the widening's, the two
// blits' and, under them, the row copies' and the GRCG routines'. (A
// double-byte code, so that the fetch calls the conversion.)
TEST_F(ViruraText, CallsPushTheirReturnOffsets) {
    struct Case {
        uint16_t service;
        std::vector<uint16_t> returns;
    } const cases[] = {
        {0x477E, {0x47A4, 0x4857, 0x47AA, 0x47BF, 0x4975, 0x497C, 0x4991, 0x49A0, 0x47D8}},
        {0x47DF, {0x4805, 0x4857, 0x480B, 0x4820, 0x493A, 0x4954, 0x4839}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service);
        place();
        put_byte(grp_page, 1);
        cpu->bx = 0x889F, cpu->cx = 10, cpu->di = 37, cpu->dx = 5;
        cpu->ax = 0x5A5A, cpu->si = 0x1234, cpu->bp = 0x4321;
        bool returned = false;
        std::set<uint16_t> seen = kt_grp_stack_words(cpu, [&] { returned = service(c.service); });
        ASSERT_TRUE(returned);
        for (uint16_t r : c.returns) EXPECT_TRUE(seen.count(r)) << std::hex << r;
    }
}

// y is looked up unchecked: y 401 takes word 1 of the widening table that
// follows the row table (0300h, line 9 byte 48) as its line offset.
TEST_F(ViruraText, YPastTheRowTableReadsTheWideningTable) {
    ASSERT_EQ(word_at((uint16_t)(grp_row_offset_table + 2 * 401)), 0x0300);
    KtVram v = kt_vram_random(8);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x09, 0x41, false), 0 + 48, 9, 2, false, 3);
    cpu->bx = 0x0041, cpu->cx = 0, cpu->di = 401, cpu->dx = 2;
    ASSERT_TRUE(service(0x477E));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
}

// 47E0h: the 32-line service without its PUSHA, the eight words on the
// stack taken as the registers. 4830h: its second copy from the PUSH AX,
// AX words a row, the word on top of the stack the rows, the colour as it
// stands; then the frame below it.
TEST_F(ViruraText, InnerEntriesOfTheTallService) {
    KtVram v = kt_vram_random(3);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x04, 0x22, true), 30, 50, 6, true, 2);
    pc98_out8(cpu, 0xA6, 1);
    const uint16_t regs[8] = {0x0D01, 0x0C02, 0x0B03, 0x0A04, 0x0905, 0x0806, 0x0705, 0x0608};  // DI ... AX
    ASSERT_TRUE(far_entry(0x47E0, [&] {
        for (int i = 7; i >= 0; i--) virura_push16(cpu, regs[i]);  // as PUSHA leaves them, DI lowest
        cpu->bx = 0x82A0, cpu->cx = 30, cpu->di = 50, cpu->dx = 6;
    }));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(cpu->di, regs[0]);
    EXPECT_EQ(cpu->si, regs[1]);
    EXPECT_EQ(cpu->bp, regs[2]);
    EXPECT_EQ(cpu->bx, regs[4]);
    EXPECT_EQ(cpu->dx, regs[5]);
    EXPECT_EQ(cpu->cx, regs[6]);
    EXPECT_EQ(cpu->ax, regs[7]);

    // 4830h: 3 rows of 1 word from the shifted copy at offset 80 x 10 + 5,
    // in the colour byte's colour 2.
    for (int i = 0; i < 64; i++) put_byte((uint16_t)(grp_glyph_shifted + i), (uint8_t)(0x11 * (i % 15) + 1));
    put_byte(grp_glyph_colour, 2);
    kt_vram_restore(v);
    want = kt_pixels_of(v);
    for (int r = 0; r < 3; r++)
        for (int p = 0; p < 16; p++)
            if (byte_at((uint16_t)(grp_glyph_shifted + 2 * r + p / 8)) & (0x80 >> (p % 8)))
                for (int twice = 0; twice < 2; twice++) want.at(1, 8 * 5 + p, 10 + 2 * r + twice) = kt_grp_tile_colour(2, p);
    ASSERT_TRUE(far_entry(0x4830, [&] {
        virura_push16(cpu, 0x0808);  // PUSHA's eight words
        for (int i = 0; i < 7; i++) virura_push16(cpu, (uint16_t)(0x0101 * (i + 1)));
        virura_push16(cpu, cpu->ds);  // PUSH DS, PUSH ES
        virura_push16(cpu, cpu->es);
        virura_push16(cpu, 3);  // the rows
        cpu->ax = 1, cpu->di = 80 * 10 + 5;
        cpu->ds = seg;
    }));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(cpu->ax, 0x0808);
    EXPECT_EQ(cpu->di, 0x0707);
}

// A string of four characters, CX four bytes further each, drawn on a page
// and shown: the rendered frame equals the model's picture through the
// palette.
TEST_F(ViruraText, StringInARenderedFrame) {
    const uint16_t codes[4] = {0x8140, 0x0041, 0x889F, 0x00B1};
    const uint8_t rows[4] = {0x01, 0x09, 0x10, 0x0A}, cells[4] = {0x21, 0x41, 0x21, 0x31};
    KtVram v = kt_vram_random(77);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    for (int i = 0; i < 4; i++) kt_grp_char_model(want, glyph(rows[i], cells[i], codes[i] >> 8), 12 + 4 * i, 120, 4, false, 3);
    put_byte(grp_page, 2);  // page 1 shown
    for (int i = 0; i < 4; i++) {
        cpu->bx = codes[i], cpu->cx = (uint16_t)(12 + 4 * i), cpu->di = 120, cpu->dx = 4;
        ASSERT_TRUE(service(0x477E));
    }
    std::mt19937 rng(5);
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 3; k++) video_palette.palette_rgb[c][k] = (uint8_t)(rng() & 15);
    video_flags.graphics_on = 1;
    video_flags.text_on = 0;
    video_flags.line_mode_400 = 1;
    pc98_out8(cpu, 0xA4, 1);
    pc98_out8(cpu, 0xA2, 0x70);  // SCROLL: one area of 400 lines from 0
    for (uint8_t b : {0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00}) pc98_out8(cpu, 0xA0, b);
    const CpuFrame* f = video_render_cpu_frame();
    for (int y = 100; y < 160; y++)
        for (int x = 0; x < 640; x++)
            for (int k = 0; k < 3; k++)
                ASSERT_EQ(f->rgb[y][x][k], video_palette.palette_rgb[want.at(1, x, y)][k] * 17) << x << "," << y;
}

}  // namespace

}  // namespace virura_text_test
