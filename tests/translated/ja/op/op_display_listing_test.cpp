// The opening's display and scroll routines rebuilt as listings at their
// offsets and run by the interpreter against the translation: the set-up,
// the flip, the page clears through the GRCG, the blend step with its
// one-unit move, the background fade's retrace hook, the caption's fade-out,
// the scroll with its parameter bytes and the two scroll hooks, and the text
// layer's glyph, rows, bars, rectangles, cover and wipe.
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/op/op_second_half.h"
#include "translated/programs/programs.h"

extern const KtListing op_display_listing_built;
extern const KtListing op_scroll_listing_built;
extern const KtListing op_text_listing_built;

namespace op_display_listing_test {

namespace {

const std::string DISPLAY_SOURCE = kt_listing_source(op_display_listing_built);
const std::string SCROLL_SOURCE = kt_listing_source(op_scroll_listing_built);
const std::string TEXT_SOURCE = kt_listing_source(op_text_listing_built);
[[maybe_unused]] const bool op_checked =
    kt_check_register("OP.COM", "display, pages and palette steps", [] { return DISPLAY_SOURCE; }) &&
    kt_check_register("OP.COM", "scrolling and its hooks", [] { return SCROLL_SOURCE; }) &&
    kt_check_register("OP.COM", "text layer cells and wipe", [] { return TEXT_SOURCE; });

enum { FLAGS_WORD = 12 };

class OpDisplayListingTest : public KtOpTest {
  protected:
    void SetUp() override {
        KtOpTest::SetUp();
        place();
    }
    // The listing's routines over the image; the routines they call that
    // it does not hold run natively.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(kt_nasm(DISPLAY_SOURCE, &bytes, &error)) << error;
        KtImage im = image;
        const std::vector<std::pair<uint16_t, uint16_t>> held = {
            {0x09FE, 0x0A65}, {0x0A67, 0x0AB8}, {0x0D64, 0x0DE7}, {0x378E, 0x37A5}};
        for (const auto& h : held)
            kt_image_put(im, h.first,
                         std::vector<uint8_t>(bytes.begin() + (h.first - 0x09FE), bytes.begin() + (h.second - 0x09FE)));
        KtDiffRoutine s = kt_diff_routine(&op_module, im, entry, fn);
        s.seg = seg;
        s.sp = 0x6E42;
        s.callees = {{0x0CFF, op_0cff}, {0x0D33, op_0d33}, {0x0E22, op_0e22}};
        return s;
    }
};

// The one-unit move: below (up, CF = 1), equal (kept, CF = 0), above (down,
// CF = 0 from the SUB), at the ends of the range.
TEST_F(OpDisplayListingTest, TheOneUnitMoveGoesTowardsItsTargetWithTheCarryOfItsDirection) {
    KtDiffRoutine s = routine(0x0D9E, op_0d9e);
    const uint16_t cases[][3] = {
        {0x0F00, 0x01, 1}, {0x0E0F, 0x0E, 0}, {0x0505, 0x05, 0}, {0x0001, 0x00, 0}, {0x0100, 0x01, 1}, {0xFF00, 0x01, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        KtDiffResult r = kt_diff_case(cpu, s, {"move", [&k](CpuState* c) {
                                                   c->ax = k[0];
                                                   c->flags = 0x0203;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0] & 0xFF, k[1]);
        EXPECT_EQ(r.translation.regs.w[FLAGS_WORD] & RT_CF, k[2]);
    }
}

// The blend step over a working and a target palette, the hook at each of
// its ways out, the flip, the clears and the set-up (bit 2 of 054Dh clear
// and set).
TEST_F(OpDisplayListingTest, TheDisplayRoutinesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        bool far;
        std::function<void(CpuState*)> input;
    } cases[] = {
        {"blend", 0x0D64, op_0d64, false,
         [](CpuState* c) {
             for (int i = 0; i < 48; i++) {
                 rt_write8(c, c->ds, (uint16_t)(0x3A2C + i), (uint8_t)(i & 15));
                 rt_write8(c, c->ds, (uint16_t)(0x3A5C + i), (uint8_t)((i * 7) & 15));
             }
             c->si = 0x3A2C;
             c->di = 0x3A5C;
         }},
        {"hook idle", 0x0DAB, op_0dab, true, [](CpuState* c) { rt_write8(c, c->cs, 0x39DB, 0); }},
        {"hook counting", 0x0DAB, op_0dab, true,
         [](CpuState* c) {
             rt_write8(c, c->cs, 0x39DB, 1);
             rt_write8(c, c->cs, 0x39E0, 3);
         }},
        {"hook stepping", 0x0DAB, op_0dab, true,
         [](CpuState* c) {
             rt_write8(c, c->cs, 0x39DB, 1);
             rt_write8(c, c->cs, 0x39E0, 1);
             rt_write8(c, c->cs, 0x39DC, 0xF8);
             rt_write8(c, c->cs, 0x39DD, 0);
             rt_write8(c, c->cs, 0x39DE, 1);
             rt_write8(c, c->cs, 0x39DF, 2);
             rt_write16(c, c->cs, 0x39E1, 0x399E);
         }},
        {"hook at the last level", 0x0DAB, op_0dab, true,
         [](CpuState* c) {
             rt_write8(c, c->cs, 0x39DB, 1);
             rt_write8(c, c->cs, 0x39E0, 1);
             rt_write8(c, c->cs, 0x39DC, 0xF0);
             rt_write8(c, c->cs, 0x39DD, 0xF0);
             rt_write8(c, c->cs, 0x39DE, 0xFF);
             rt_write16(c, c->cs, 0x39E1, 0x399E);
         }},
        {"flip", 0x0A48, op_0a48, false, [](CpuState* c) { rt_write8(c, c->cs, 0x39EE, 1); }},
        {"clear colour 9", 0x0A78, op_0a78, false, [](CpuState* c) { c->ax = 0x0009; }},
        {"clear both colour 6", 0x0A67, op_0a67, false, [](CpuState* c) { c->ax = 0x0006; }},
        {"set-up", 0x09FE, op_09fe, false, [](CpuState* c) { rt_write8(c, 0, 0x054D, 0x00); }},
        {"set-up, bit 2", 0x09FE, op_09fe, false, [](CpuState* c) { rt_write8(c, 0, 0x054D, 0x04); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffRoutine s = routine(k.entry, k.fn);
        s.far_call = k.far;
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, k.input});
        // The set-up and the hook count past their calls: the scroll reset
        // and the palette routine see them ahead.
        std::string why = k.entry == 0x09FE   ? kt_diff_ahead_difference(r, 5)
                          : k.entry == 0x0DAB ? kt_diff_ahead_difference(r, 2)
                                              : r.difference;
        kt_check_diff_judged(why);
        EXPECT_EQ(why, "");
        EXPECT_EQ(r.listing.end, "return");
    }
}

// The scroll listing's routines over the image, the blend step native.
KtDiffRoutine scroll_routine(const KtImage& image, uint16_t seg, uint16_t entry, TranslatedFn fn) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(kt_nasm(SCROLL_SOURCE, &bytes, &error)) << error;
    KtImage im = image;
    const std::vector<std::pair<uint16_t, uint16_t>> held = {{0x0E22, 0x0F16}, {0x0F19, 0x0F53}, {0x190F, 0x19B0}};
    for (const auto& h : held)
        kt_image_put(im, h.first,
                     std::vector<uint8_t>(bytes.begin() + (h.first - 0x0E22), bytes.begin() + (h.second - 0x0E22)));
    KtDiffRoutine s = kt_diff_routine(&op_module, im, entry, fn);
    s.seg = seg;
    s.sp = 0x6E42;
    s.callees = {{0x0D64, op_0d64}};
    return s;
}

// The parameter bytes take the shift count in CL by MOV CL,4: CH stays as
// the caller had it.
TEST_F(OpDisplayListingTest, TheParameterBytesLoadTheShiftCountIntoClAlone) {
    KtDiffRoutine s = scroll_routine(image, seg, 0x0EBC, op_0ebc);
    KtDiffResult r = kt_diff_case(cpu, s, {"CH set", [](CpuState* c) { c->cx = 0xA5FF; }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.regs.w[2], 0xA504);
}

// The scroll both ways with and without the wrap, and the cycle hook in each
// phase, with the script's end: the phase tests compare the phase byte.
TEST_F(OpDisplayListingTest, TheScrollAndItsHooksAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> input;
    } cases[] = {
        {"reset", 0x0E22, op_0e22, [](CpuState*) {}},
        {"down 1", 0x0E4A, op_0e4a, [](CpuState* c) { c->ax = 0xFFFF; }},
        {"up 1", 0x0E4A, op_0e4a, [](CpuState* c) { c->ax = 1; }},
        {"up 400", 0x0E4A, op_0e4a, [](CpuState* c) { c->ax = 400; }},
        {"scroll hook, last step", 0x0F24, op_0f24,
         [](CpuState* c) {
             rt_write8(c, c->cs, 0x39E5, 1);
             rt_write8(c, c->cs, 0x39E3, 1);
             rt_write16(c, c->cs, 0x39E6, 1);
             rt_write16(c, c->cs, 0x39E8, (uint16_t)-50);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffRoutine s = scroll_routine(image, seg, k.entry, k.fn);
        s.far_call = k.entry == 0x0F24;
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&k](CpuState* c) {
                                                   rt_write16(c, c->cs, 0x39CE, 0);
                                                   rt_write16(c, c->cs, 0x39D1, 400);
                                                   rt_write16(c, c->cs, 0x39D6, 0);
                                                   k.input(c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
    }
    for (uint8_t phase = 0; phase < 4; phase++) {
        SCOPED_TRACE(::testing::Message() << "phase " << (int)phase);
        KtDiffRoutine s = scroll_routine(image, seg, 0x190F, op_190f);
        s.far_call = true;
        KtDiffResult r = kt_diff_case(cpu, s, {"cycle", [phase](CpuState* c) {
                                                   rt_write8(c, c->cs, 0x39E5, 1);
                                                   rt_write8(c, c->cs, 0x39E3, 2);
                                                   rt_write8(c, c->cs, 0x39EA, 1);
                                                   rt_write8(c, c->cs, 0x39EB, phase);
                                                   rt_write8(c, c->cs, 0x19B2, 7);
                                                   rt_write8(c, c->cs, 0x19B3, 0xFF);
                                                   rt_write16(c, c->cs, 0x39EC, 0x19B3);
                                               }});
        // A phase's block counts its calls of the blend step at once: the
        // blend's polling points see it up to ten instructions ahead.
        const std::string why = kt_diff_ahead_difference(r, 10);
        kt_check_diff_judged(why);
        EXPECT_EQ(why, "");
        EXPECT_EQ(r.listing.end, "return");
    }
}

// The text listing's routines over the image; the skip test native.
KtDiffRoutine text_routine(const KtImage& image, uint16_t seg, uint16_t entry, TranslatedFn fn) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(kt_nasm(TEXT_SOURCE, &bytes, &error)) << error;
    KtImage im = image;
    const std::vector<std::pair<uint16_t, uint16_t>> held = {{0x1109, 0x11F8}, {0x2EE1, 0x2F13}};
    for (const auto& h : held)
        kt_image_put(im, h.first,
                     std::vector<uint8_t>(bytes.begin() + (h.first - 0x1109), bytes.begin() + (h.second - 0x1109)));
    KtDiffRoutine s = kt_diff_routine(&op_module, im, entry, fn);
    s.seg = seg;
    s.sp = 0x6E42;
    s.callees = {{0x0277, op_0277}};
    return s;
}

// The bars load each row's code once (the returns of the rows of one code
// are three bytes apart); the glyph's first code byte and its rows' line
// port values are computed with their flags; the cover clears DI by XOR;
// the wipe's tick wait takes DX as it is, to the end and at a skip.
TEST_F(OpDisplayListingTest, TheTextRoutinesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> input;
    } cases[] = {
        {"bars", 0x1137, op_1137, [](CpuState*) {}},
        {"glyph", 0x1109, op_1109, [](CpuState* c) { c->ax = 0x7621; c->si = 0x3A2C; c->flags = 0x0A83; }},
        {"cover", 0x11DD, op_11dd, [](CpuState* c) { c->flags = 0x0A83; }},
        {"rectangle", 0x119C, op_119c, [](CpuState* c) { c->ax = 0x7625; c->di = 0x0140; c->cx = 7; c->bx = 3; }},
        {"wipe", 0x2EE1, op_2ee1, [](CpuState* c) { c->di = 0x01E0; c->cx = 4; c->bx = 2; c->dx = 0; }},
        {"wipe skipped", 0x2EE1, op_2ee1,
         [](CpuState* c) {
             c->di = 0x01E0;
             c->cx = 4;
             c->bx = 2;
             c->dx = 0;
             kt_sound.joystick = {0xEF};
             kt_sound.joystick_index = 0;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffRoutine s = text_routine(image, seg, k.entry, k.fn);
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, k.input});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
    }
    kt_sound.joystick = {0xFF};
    kt_sound.joystick_index = 0;
}

}  // namespace

}  // namespace op_display_listing_test
