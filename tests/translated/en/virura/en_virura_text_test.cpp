// Text in the English driver: the code conversion at 48AEh rebuilt from its
// steps as a listing and run by the interpreter against the translation
// under "en/VIRURA.COM", its relation to the Japanese conversion over every
// code, the glyph fetch of the English text code 82h:nn and of single-byte
// codes, and English text drawn through the character services.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"
#include "translated/programs/programs.h"

namespace en_virura_text_test {

namespace {

// The conversion from its steps: the lead byte's adjustment, the doubling,
// the three trail cases and the row's final subtraction, every stated
// offset asserted. Only forward jumps: the routine has no polling point.
//
// The room is 48AEh-48DCh (the glyph widening begins at 48DDh in both
// builds), the second half at 48CDh as in the Japanese build; the second
// half written here takes two bytes more than its room (the drivers' text
// listing, which the game check holds, leaves the high trail's path out).
// Where no second half is written (FIRST_HALF_ONLY), the jumps' distances
// into it are gaps too.
std::string convert_listing() {
    return kt_listing_head(0) + R"(cpu 186
%macro to_done 1
%ifdef FIRST_HALF_ONLY
    db %1, GAP_FILL
%else
    db %1, .done - ($ + 2)
%endif
%endmacro
gap_to 0x48AE
offset_is 0x48AE
convert:
    cmp ah, 0x80
    to_done 0x74            ; JE
    cmp ah, 0xA0
    jae .high_lead
    sub ah, 0x70            ; 00h-7Fh, 81h-9Fh: less 70h
    jmp short .join
.high_lead:
    cmp ah, 0xF0
    to_done 0x73            ; JAE
    sub ah, 0xB0            ; A0h-EFh: + 50h
.join:
    shl ah, 1
    cmp al, 0x80
    jb .trail
    dec al                  ; trail 80h and above
.trail:
offset_is 0x48CD
%ifndef FIRST_HALF_ONLY
    cmp al, 0x9E
    jb .low_trail
    jmp short .high_trail   ; five instructions on this side, four on the other
.high_trail:
    sub al, 0x5E            ; 9Fh-FFh: less 5Fh in all
    jmp short .done
.low_trail:
    sub al, 0x00            ; 00h-7Fh unchanged, 80h-9Eh less 1
    dec ah
.done:
    sub ah, 0x1A
    ret
%endif
)";
}
// What the game check holds of the conversion: the drivers' text listing,
// 48AEh-48D8h (the first half, the low trail's path and the row's
// subtraction), not the high trail's path at 48D9h-48DCh, whose five
// instructions its four bytes cannot hold; the widening from 48DDh on. The
// first half's bytes are the tests' listing's but for the JAE's distance to
// the end; the English immediates where the Japanese build has its own.
TEST(EnViruraConversionListing, GameCheckHoldsAllButTheHighTrailsPath) {
    const size_t row = kt_check_listing_row("en/VIRURA.COM", "text");
    ASSERT_LT(row, kt_check_listings().size());
    const KtCheckBytes& held = kt_check_assembled(row);
    ASSERT_EQ(held.error, "");
    EXPECT_EQ(kt_check_listing_row("en/VIRURA.COM", "code conversion"), kt_check_listings().size());
    KtBytes full;
    std::string error;
    ASSERT_TRUE(kt_nasm(convert_listing(), &full, &error)) << error;
    ASSERT_EQ(held.origin, 0);
    ASSERT_EQ(held.bytes.size(), 0x49A4u);
    for (uint32_t at = 0x4700; at < 0x49A4; at++) {
        const bool high_trail = at >= 0x48D9 && at < 0x48DD;
        EXPECT_EQ(held.held[at], at >= 0x477E && !high_trail) << std::hex << at;
        if (at >= 0x48AE && at < 0x48CD && at != 0x48B2 && at != 0x48C1) {
            EXPECT_EQ(held.bytes[at], full[at]) << std::hex << at;
        }
    }
    const KtCheckBytes& ja = kt_check_assembled(kt_check_listing_row("VIRURA.COM", "text"));
    ASSERT_EQ(ja.bytes.size(), held.bytes.size());
    std::vector<uint32_t> differ;
    for (uint32_t at = 0x477E; at < 0x49A4; at++)
        if (held.bytes[at] != ja.bytes[at]) differ.push_back(at);
    // The low trail's 00h, the row's 1Ah.
    EXPECT_EQ(differ, (std::vector<uint32_t>{0x48D2, 0x48D7}));
}

const uint16_t FLAG_BITS = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

struct EnViruraText : KtViruraTest {
    void SetUp() override {
        KtViruraTest::SetUp();
        real = &en_virura_module;
        kt_font_rom_fill();
        place();
    }
    static std::vector<uint8_t> glyph(uint8_t row, uint8_t cell, bool wide) { return kt_font_glyph(row, cell, wide); }
    void fetch(uint16_t code, uint16_t at) {
        virura_push16(cpu, at);
        virura_push16(cpu, code);
        cpu->ds = cpu->es = seg;
        ASSERT_TRUE(call(en_virura_4841));
        cpu->sp = (uint16_t)(cpu->sp + 4);
    }
    // The conversion of `code` under `module`: AX and the flags after.
    uint16_t convert(const ModuleDescriptor* module, uint16_t code, uint16_t* flags) {
        cpu->module = module;
        cpu->ax = code;
        cpu->flags = 0x0202;
        EXPECT_TRUE(call(en_virura_48ae));
        cpu->module = twin;
        *flags = cpu->flags;
        return cpu->ax;
    }
};

// The listing against the translation under the English module: the
// stated examples, registers, flags and instruction counts; then each
// example's value, flags (those of the row less 1Ah, the rest kept) and cost.
TEST_F(EnViruraText, ConversionAgainstItsSteps) {
    KtBytes code;
    std::string error;
    ASSERT_TRUE(kt_nasm(convert_listing(), &code, &error)) << error;
    KtDiffRoutine r = kt_virura_diff_routine(seg, code, 0x48AE, 0x48AE, en_virura_48ae);
    r.module = &en_virura_module;
    struct Example {
        uint16_t code, rom;
        unsigned cost;
    } const examples[] = {
        {0x8241, 0x0941, 15}, {0x8220, 0x0920, 15}, {0x8200, 0x0900, 15}, {0x827F, 0x097F, 15},
        {0x8280, 0x097F, 16}, {0x829E, 0x099D, 16}, {0x829F, 0x0A40, 17}, {0x82FF, 0x0AA0, 17},
        {0x8140, 0x0740, 15}, {0x889F, 0x1640, 17}, {0xE040, 0x4540, 16}, {0x8041, 0x6641, 4},
        {0xF041, 0xD641, 8},  {0x0141, 0x0741, 15}, {0xE080, 0x457F, 17}, {0xE0FC, 0x469D, 18},
        {0xFF00, 0xE500, 8},
    };
    std::vector<KtDiffCase> cases;
    for (const Example& e : examples) {
        char name[32];
        snprintf(name, sizeof name, "code %04X", e.code);
        uint16_t c = e.code;
        cases.push_back({name, [c](CpuState* s) {
                             s->ax = c;
                             s->bx = 0x1357, s->cx = 0x2468, s->dx = 0x9ABC;
                             s->flags = 0x0ED7;  // every flag set beforehand
                         }});
    }
    EXPECT_EQ(kt_diff_expect(cpu, r, cases), (int)cases.size());

    for (const Example& e : examples) {
        SCOPED_TRACE(testing::Message() << std::hex << e.code);
        cpu->ax = e.code;
        cpu->bx = 0x1357, cpu->cx = 0x2468, cpu->dx = 0x9ABC, cpu->si = 0x1111, cpu->di = 0x2222;
        cpu->flags = 0x0202;
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(call(en_virura_48ae));
        EXPECT_EQ(cpu->cycles - c0, e.cost);
        EXPECT_EQ(cpu->ax, e.rom);
        CpuState ref{};
        ref.flags = 0x0202;
        rt_flags_sub8(&ref, (uint8_t)((e.rom >> 8) + 0x1A), 0x1A);
        EXPECT_EQ(cpu->flags & FLAG_BITS, ref.flags & FLAG_BITS);
        EXPECT_EQ(cpu->flags & ~FLAG_BITS, 0x0202);
        EXPECT_EQ(cpu->bx, 0x1357);
        EXPECT_EQ(cpu->cx, 0x2468);
        EXPECT_EQ(cpu->dx, 0x9ABC);
        EXPECT_EQ(cpu->si, 0x1111);
        EXPECT_EQ(cpu->di, 0x2222);
    }
}

// Over every lead and trail byte: the English result is the Japanese one
// plus 06h on the row and 1Fh on the cell, bytewise; for leads 80h and
// F0h-FFh the row alone differs. The same function runs both, chosen by
// the running module's name.
TEST_F(EnViruraText, RelationToTheJapaneseConversion) {
    for (unsigned code = 0; code < 0x10000; code++) {
        uint8_t lead = (uint8_t)(code >> 8);
        uint16_t en_flags, ja_flags;
        uint16_t en = convert(twin, (uint16_t)code, &en_flags);
        uint16_t ja = convert(&virura_module, (uint16_t)code, &ja_flags);
        bool kept = lead == 0x80 || lead >= 0xF0;
        uint8_t row = (uint8_t)((ja >> 8) + 0x06), cell = (uint8_t)(ja + (kept ? 0 : 0x1F));
        ASSERT_EQ(en, (uint16_t)(row << 8 | cell)) << std::hex << code << " ja " << ja;
    }
}

// The fetch under the English module: 8241h reads ROM code 09h:41h, both
// bytes of each line (A5h = 20h + i, then i), AX = 1; 0041h the same cell's
// left bytes with 00h right bytes, AX = 0 and ZF; 00C1h row 0Ah.
TEST_F(EnViruraText, FetchOfEnglishAndSingleByteCodes) {
    struct Case {
        uint16_t code;
        uint8_t row, cell, read_cell;
    } const cases[] = {
        {0x8241, 0x09, 0x41, 0x41}, {0x822C, 0x09, 0x2C, 0x2C}, {0x8200, 0x09, 0x00, 0x00},
        {0x0041, 0x09, 0x41, 0x41}, {0x00C1, 0x0A, 0xC1, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        bool wide = c.code >> 8;
        std::vector<uint8_t> want = glyph(c.row, c.read_cell, wide);
        cpu->bx = 0x1357, cpu->dx = 0xABCD, cpu->di = 0x4321, cpu->bp = 0x8765;
        cpu->flags = 0x0202;
        KtPortLog log;
        fetch(c.code, 0x0100);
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
            EXPECT_TRUE(cpu->flags & RT_PF);
            EXPECT_FALSE(cpu->flags & (RT_CF | RT_SF | RT_OF));
        }
        EXPECT_EQ(cpu->bx, 0x1330);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->dx, 0xABCD);
        EXPECT_EQ(cpu->di, 0x4321);
        EXPECT_EQ(cpu->bp, 0x8765);
    }
}

// With DF set the single-byte path stores its words downwards from the
// destination; the double-byte path steps one byte up regardless.
TEST_F(EnViruraText, FetchDirection) {
    for (uint16_t i = 0; i < 0xC0; i++) put_byte((uint16_t)(0x0100 + i), 0xEE);
    cpu->flags = 0x0602;
    virura_push16(cpu, 0x0140);
    virura_push16(cpu, 0x0041);
    cpu->ds = cpu->es = seg;
    ASSERT_TRUE(call(en_virura_4841));
    cpu->sp = (uint16_t)(cpu->sp + 4);
    std::vector<uint8_t> left = glyph(0x09, 0x41, false);
    for (int n = 0; n < 16; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(byte_at((uint16_t)(0x0140 - 2 * n)), left[2 * (size_t)n]);
        EXPECT_EQ(byte_at((uint16_t)(0x0141 - 2 * n)), 0);
    }
    EXPECT_EQ(byte_at(0x0142), 0xEE);
    EXPECT_EQ(byte_at(0x0120), 0xEE);

    cpu->flags = 0x0602;
    virura_push16(cpu, 0x0180);
    virura_push16(cpu, 0x8241);
    ASSERT_TRUE(call(en_virura_4841));
    cpu->sp = (uint16_t)(cpu->sp + 4);
    EXPECT_EQ(bytes_at(0x0180, 32), glyph(0x09, 0x41, true));
    EXPECT_EQ(byte_at(0x017F), 0xEE);  // below the destination: untouched
    EXPECT_EQ(byte_at(0x01A0), 0xEE);
}

// "Ab," as the English string routines pass it (82nnh, CX two bytes further
// each) through 477Eh: each glyph over its shadow in colour 1, on both
// pages, the cells overlapping without erasing; then the same code through
// 47DFh, 32 lines on the access page alone.
TEST_F(EnViruraText, EnglishTextThroughTheServices) {
    const uint16_t codes[3] = {0x8241, 0x8262, 0x822C};
    KtVram v = kt_vram_random(85);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    for (int i = 0; i < 3; i++)
        kt_grp_char_model(want, glyph(0x09, (uint8_t)codes[i], true), 10 + 2 * i, 100, 1, false, 3);
    put_byte(grp_page, 2);
    pc98_out8(cpu, 0xA6, 0);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        cpu->bx = codes[i], cpu->cx = (uint16_t)(10 + 2 * i), cpu->di = 100, cpu->dx = 1;
        cpu->ax = 0x5A5A, cpu->si = 0x1234, cpu->bp = 0x4321;
        ASSERT_TRUE(service(0x477E));
        EXPECT_EQ(cpu->bx, codes[i]);
        EXPECT_EQ(cpu->dx, 1);
        EXPECT_EQ(byte_at(grp_glyph_colour), 0x0F);
        EXPECT_EQ(video_vram.access_page, 1);  // grp_page >> 1
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");

    kt_vram_restore(v);
    want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x09, 0x41, true), 30, 100, 1, true, 1 << 1);
    pc98_out8(cpu, 0xA6, 1);
    cpu->bx = 0x8241, cpu->cx = 30, cpu->di = 100, cpu->dx = 1;
    ASSERT_TRUE(service(0x47DF));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(video_vram.access_page, 1);
}

// Shadow colour 0 (DL = 0): through 477Eh on both pages and through the
// 32-line service's entry after its PUSHA (47E0h, the eight words on the
// stack), the shadow in colour 0 under the white glyph; then 4830h entered
// with the frame the 32-line service has there (PUSHA's words, DS, ES, the
// rows word 16; AX = 2 words a row, DI the line offset, the colour 0Fh):
// the white glyph of the shifted copy alone, no shadow.
TEST_F(EnViruraText, ShadowColourZeroAndTheInnerEntries) {
    KtVram v = kt_vram_random(0x4830);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x09, 0x62, true), 40, 200, 0, false, 3);
    put_byte(grp_page, 1);
    cpu->bx = 0x8262, cpu->cx = 40, cpu->di = 200, cpu->dx = 0;
    ASSERT_TRUE(service(0x477E));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(video_vram.access_page, 0);

    kt_vram_restore(v);
    want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x09, 0x41, true), 30, 100, 0, true, 1 << 1);
    pc98_out8(cpu, 0xA6, 1);
    const uint16_t regs[8] = {0x0D01, 0x0C02, 0x0B03, 0x0A04, 0x0905, 0x0806, 0x0705, 0x0608};  // DI ... AX
    ASSERT_TRUE(far_entry(0x47E0, [&] {
        for (int i = 7; i >= 0; i--) virura_push16(cpu, regs[i]);
        cpu->bx = 0x8241, cpu->cx = 30, cpu->di = 100, cpu->dx = 0;
    }));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(cpu->di, regs[0]);
    EXPECT_EQ(cpu->ax, regs[7]);
    EXPECT_EQ(byte_at(grp_glyph_colour), 0x0F);

    // The shifted copy still holds 8241h's glyph.
    kt_vram_restore(v);
    want = kt_pixels_of(v);
    kt_grp_char_model(want, glyph(0x09, 0x41, true), 50, 120, -1, true, 1 << 1);
    ASSERT_TRUE(far_entry(0x4830, [&] {
        for (int i = 7; i >= 0; i--) virura_push16(cpu, regs[i]);
        virura_push16(cpu, cpu->ds);
        virura_push16(cpu, cpu->es);
        virura_push16(cpu, 16);  // the rows
        cpu->ax = 2;
        cpu->di = (uint16_t)(word_at((uint16_t)(grp_row_offset_table + 2 * 120)) + 50);
        cpu->ds = seg;
    }));
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
    EXPECT_EQ(cpu->ax, regs[7]);
    EXPECT_EQ(cpu->di, regs[0]);
}

}  // namespace

}  // namespace en_virura_text_test
