// The opening's routines whose instructions are given step by step, rebuilt
// as nasm listings at their offsets and run by the interpreter against the
// translation: the rectangle copy from the plane buffers, the PCM call, and
// the foreground fade with the palette routine and the level clamp (the tick
// wait that the scenes share is the fade's). Registers, flags, memory, VRAM,
// instruction counts and polling points must agree.
#include <gtest/gtest.h>
#include <stdio.h>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op_second_half.h"
#include "translated/programs/programs.h"

extern const KtListing op_rect_listing_built;
extern const KtListing op_pcm_listing_built;
extern const KtListing op_fade_listing_built;
extern const KtListing op_glyphs_listing_built;

namespace op_listing_test {

namespace {

const std::string RECT_SOURCE = kt_listing_source(op_rect_listing_built);

const std::string PCM_SOURCE = kt_listing_source(op_pcm_listing_built);

const std::string FADE_SOURCE = kt_listing_source(op_fade_listing_built);

const std::string GLYPHS_SOURCE = kt_listing_source(op_glyphs_listing_built);
[[maybe_unused]] const bool op_checked = kt_check_register("OP.COM", "rectangle copy", [] { return RECT_SOURCE; }) &&
                                          kt_check_register("OP.COM", "sound effect call", [] { return PCM_SOURCE; }) &&
                                          kt_check_register("OP.COM", "fade", [] { return FADE_SOURCE; }) &&
                                          kt_check_register("OP.COM", "glyph upload", [] { return GLYPHS_SOURCE; });

class OpListingTest : public KtOpTest {
  protected:
    KtDiffRoutine diff_routine(const std::string& source, uint16_t origin, uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = &op_module;
        s.image = image;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(kt_nasm(source, &bytes, &error)) << error;
        kt_image_put(s.image, origin, bytes);
        s.entry = entry;
        s.fn = fn;
        return s;
    }
};

// Buffer planes of a pattern at 2000h, +800h, +1000h, +1800h.
void rect_buffers(CpuState* c) {
    for (uint32_t i = 0; i < 0x20000; i++) c->mem[0x20000 + i] = (uint8_t)(i * 7 + (i >> 9));
    c->ds = 0x2000;
}

TEST_F(OpListingTest, TheRectangleCopyAgreesWithItsInstructions) {
    KtDiffRoutine s = diff_routine(RECT_SOURCE, 0x0BB0, 0x0BB0, op_0bb0);
    struct Rect {
        uint16_t x, y, w, h, d;
    };
    auto rect = [](Rect r) {
        return [r](CpuState* c) {
            rect_buffers(c);
            c->ax = r.x;
            c->bx = r.y;
            c->cx = r.w;
            c->dx = r.h;
            c->di = r.d;
            c->flags |= RT_CF | RT_ZF;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, s,
                             {
                                 {"(20, 100, 40, 200) to the same place", rect({20, 100, 40, 200, 0xFFFF})},
                                 {"(0, 0, 6, 53) to 3CC4h", rect({0, 0, 6, 53, 0x3CC4})},
                                 {"odd width (3, 5, 7, 3) to 0", rect({3, 5, 7, 3, 0})},
                                 {"whole planes", rect({0, 0, 80, 400, 0xFFFF})},
                             }),
              4);
    // The count from the instructions: 20 before the first plane (21 with DI
    // = FFFFh), per plane 1 and per line 9 plus the repetitions, 13 between
    // planes and 9 before the last, 5 at the end.
    KtDiffResult r = kt_diff_case(cpu, s, {"count", rect({3, 5, 7, 3, 0})});
    EXPECT_EQ(r.translation.cycles, 20u + 4 * (1 + 3 * (9 + 3 + 1)) + 13 + 13 + 9 + 5);
}

// The PCM driver's stop call may change registers; the start call gets them
// as the stop call left them, and the caller gets its own back.
void pcm_driver(CpuState* cpu) {
    if (rt_hi(cpu->ax) != 0x00) return;
    cpu->ax = 0x0066;
    cpu->bx = 0x1111;
    cpu->cx = 0x2222;
    cpu->dx = 0x3333;
    cpu->es = 0x4444;
}

TEST_F(OpListingTest, ThePcmCallSavesTheRegistersOnceAroundBothDriverCalls) {
    kt_int_hook(cpu, 0x63, pcm_driver);
    KtDiffRoutine s = diff_routine(PCM_SOURCE, 0x1072, 0x1072, op_1072);
    auto args = [](uint8_t status) {
        return [status](CpuState* c) {
            rt_write8(c, c->cs, 0x39F0, status);
            c->ax = 0x0071;
            c->bx = 0x0000;
            c->cx = 0x1F01;
            c->dx = 0x4B40;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, s, {{"board", args(0x01)}, {"no board", args(0xFF)}}), 2);
    kt_int_calls.clear();
    KtDiffResult r = kt_diff_case(cpu, s, {"board", args(0x01)});
    EXPECT_EQ(r.translation.cycles, 13u);
    std::vector<KtIntCall> calls = kt_int_calls_of(0x63);
    ASSERT_EQ(calls.size(), 4u);  // the listing's two, then the translation's
    EXPECT_EQ(calls[2].ax, 0x0071);
    EXPECT_EQ(calls[3].ax, 0x0366);
    EXPECT_EQ(calls[3].bx, 0x1111);
    EXPECT_EQ(calls[3].cx, 0x2222);
    EXPECT_EQ(calls[3].dx, 0x3333);
    EXPECT_EQ(calls[3].es, 0x4444);
    EXPECT_EQ(r.translation.regs.w[0], 0x0071);  // AX as the caller had it
    r = kt_diff_case(cpu, s, {"no board", args(0xFF)});
    EXPECT_EQ(r.translation.cycles, 3u);
}

// With a key waiting every wait ends after one key sense; the fade sets its
// levels at the speed of the palette output.
TEST_F(OpListingTest, TheFadeWithItsTickWaitPaletteAndClampAgreesWithItsInstructions) {
    KtDiffRoutine s = diff_routine(FADE_SOURCE, 0x0CFF, 0x0D33, op_0d33);
    host_key_change(0x1C, 1);
    host_key_change(0x1C, 0);
    auto fade = [](uint16_t bx, uint8_t dl) {
        return [bx, dl](CpuState* c) {
            for (int i = 0; i < 48; i++) rt_write8(c, c->ds, (uint16_t)(0x399E + i), (uint8_t)((i * 5) & 15));
            c->si = 0x399E;
            c->bx = bx;
            rt_set_lo(&c->dx, dl);
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, s,
                             {
                                 {"in from -16", fade(0x00F0, 0x01)},
                                 {"out to -16", fade(0xF000, 0xFF)},
                                 {"up to +16 (white)", fade(0x1000, 0x01)},
                             }),
              3);
}

// The glyph upload, with the file reader and the one-glyph routine run
// natively in both: the character generator switched with AL loaded as the
// program loads it.
void bios_pass(CpuState* cpu) { kt_int_pass(cpu, 0x18); }

TEST_F(OpListingTest, TheGlyphUploadAgreesWithItsInstructions) {
    KtBytes glyphs = kt_pattern(189 * 34, 4);
    put_game_file(kt_op_glyph_file, kt_lzss_pack(glyphs));
    KtDiffRoutine s = diff_routine(GLYPHS_SOURCE, 0x10C2, 0x10C2, op_10c2);
    s.callees = {{0x0834, op_0834}, {0x1109, op_1109}};
    // The image and the read buffer in segments of their own, out of the way
    // of the block the routine allocates.
    s.seg = reserve_segment();
    uint16_t read_buffer = reserve_segment();
    auto named = [read_buffer](CpuState* c) {
        c->dx = KT_OP_GLYPH_NAME;
        rt_write16(c, c->cs, 0x3B24, read_buffer);
    };
    KtDiffResult r = kt_diff_case(cpu, s, {"the glyph file", named});
    EXPECT_EQ(r.listing.end, "return");
    // An INT that DOS or the BIOS serve pushes its frame on the stack only in
    // the interpreter; the last one (the block's release) leaves its flags
    // word below the final stack pointer, which the translation does not write.
    char frame[64];
    snprintf(frame, sizeof frame, "memory differs at %05xh:", (unsigned)(s.seg * 16 + 0xFFE6));
    std::string difference = r.difference;
    size_t at = difference.find(frame);
    if (at != std::string::npos && difference.find("(2 bytes differ)", at) != std::string::npos)
        difference.erase(at, difference.find('\n', at) - at + 1);
    kt_check_diff_judged(difference);  // the game check takes the case as judged here
    EXPECT_EQ(difference, "");
    EXPECT_EQ(r.translation.cycles, r.listing.cycles);

    // The character generator is switched back with AL = 0Ah, which the
    // text-display call then gets.
    kt_int_hook(cpu, 0x18, bios_pass);
    kt_place_image(*cpu, s.seg, 0x100, s.image.file, 0xFFFE);
    cpu->module = &op_module;
    named(cpu);
    kt_int_calls.clear();
    ASSERT_TRUE(kt_near_call(*cpu, op_10c2, 0xBEEF));
    std::vector<KtIntCall> bios = kt_int_calls_of(0x18);
    ASSERT_EQ(bios.size(), 2u);  // text off, text on
    EXPECT_EQ(bios[1].ax, 0x0C0A);
}

}  // namespace

}  // namespace op_listing_test
