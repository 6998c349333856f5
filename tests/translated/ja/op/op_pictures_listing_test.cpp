// The opening's picture routines rebuilt as a listing at their offsets and
// run by the interpreter against the translation: the picture calls, the
// flash, the interlaced wipe, the buffer XOR, the page window, the packed
// window and the two-line copies and clears. The decoder is a RETF of the
// program, the key senses a fake that counts a tick at each one.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/op_generated.h"
#include "translated/ja/op/op_second_half.h"
#include "translated/programs/programs.h"

extern const KtListing op_pictures_listing_built;
extern const KtListing op_scene_parts_listing_built;

namespace op_pictures_listing_test {

namespace {

const std::string PICTURES_SOURCE = kt_listing_source(op_pictures_listing_built);
[[maybe_unused]] const bool op_checked =
    kt_check_register("OP.COM", "pictures and plane copies", [] { return PICTURES_SOURCE; });

// The key senses: each one counts a tick in the program's counter (so that a
// tick wait ends after one sense) and answers a key waiting once the counter
// reaches key_at (0: never); a key read answers Enter.
uint16_t program_seg = 0;
uint16_t key_at = 0;
void int18(CpuState* c) {
    if (rt_hi(c->ax) == 0x01) {
        uint16_t t = (uint16_t)(rt_read16(c, program_seg, 0x3A1A) + 1);
        rt_write16(c, program_seg, 0x3A1A, t);
        rt_set_hi(&c->bx, key_at != 0 && t >= key_at ? 1 : 0);
    } else if (rt_hi(c->ax) == 0x00) {
        c->ax = 0x1C0D;
    }
}

// The flags word of a run's registers.
enum { FLAGS_WORD = 12 };

uint32_t polls_at(const KtDiffRun& run, uint16_t seg, uint16_t off) {
    uint32_t n = 0;
    for (const KtPoll& p : run.polls)
        if (p.key == ((uint32_t)seg << 16 | off)) n++;
    return n;
}

class OpPicturesListingTest : public KtOpTest {
  protected:
    void SetUp() override {
        KtOpTest::SetUp();
        put_opening_files();
        place();
        // The decoder: the idle hook's RETF. Picture buffers 1 and 2 in free
        // memory, patterned; the tick counter at 0.
        image.file[0x03A4 - 0x100] = 0xCB;
        kt_op_put_word(image, 0x39FE, 0x03A4);
        kt_op_put_word(image, 0x3A00, seg);
        kt_op_put_word(image, 0x39FA, 0x6000);
        kt_op_put_word(image, 0x39FC, 0x8000);
        kt_op_put_word(image, 0x3A1A, 0);
        for (uint32_t i = 0; i < 0x40000; i++) cpu->mem[0x60000 + i] = (uint8_t)(i * 13 + (i >> 8) * 5);
        program_seg = seg;
        key_at = 0;
        kt_int_hook(cpu, 0x18, int18);
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(kt_nasm(PICTURES_SOURCE, &bytes, &error)) << error;
        KtImage im = image;
        // Only the listing's own routines: its gaps keep the image's bytes.
        const std::vector<std::pair<uint16_t, uint16_t>> held = {
            {0x0AEE, 0x0B0B}, {0x0B0D, 0x0B23}, {0x0B25, 0x0B42}, {0x0B44, 0x0B5A}, {0x1669, 0x1723},
            {0x2845, 0x289F}, {0x2903, 0x29E6}, {0x344D, 0x352C}, {0x36C1, 0x372C}};
        for (const auto& h : held)
            kt_image_put(im, h.first,
                         std::vector<uint8_t>(bytes.begin() + (h.first - 0x0AEE), bytes.begin() + (h.second - 0x0AEE)));
        // The XOR's frame at 28E1h, from the listing of the music scenes and
        // the plane copies.
        std::vector<uint8_t> copies;
        EXPECT_TRUE(kt_nasm(kt_listing_source(op_scene_parts_listing_built), &copies, &error)) << error;
        kt_image_put(im, 0x28E1,
                     std::vector<uint8_t>(copies.begin() + (0x28E1 - 0x122E), copies.begin() + (0x2903 - 0x122E)));
        KtDiffRoutine s = kt_diff_routine(&op_module, im, entry, fn);
        s.seg = seg;
        s.sp = 0x6E42;
        return s;
    }
};

// The XOR of one plane: the 200 bytes of a line lie beyond the LOOP's reach,
// so it closes through the near jump at 29E3h, met on every line but the
// last; 7 + 300 x 122 instructions.
TEST_F(OpPicturesListingTest, TheBufferXorClosesEachLineThroughTheNearJumpBack) {
    KtDiffRoutine s = routine(0x2903, op_2903);
    for (uint16_t plane : {0x0000, 0x1800}) {
        SCOPED_TRACE(plane);
        KtDiffResult r = kt_diff_case(cpu, s, {"plane", [plane](CpuState* c) { c->ax = plane; }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.cycles, 7u + 300u * 122u);
        EXPECT_EQ(polls_at(r.translation, seg, 0x29E3), 299u);
    }
}

// The whole XOR and the routines that clear the direction flag themselves,
// entered with it set and clear.
TEST_F(OpPicturesListingTest, TheRoutinesThatClearTheDirectionFlagAgreeEitherWay) {
    struct Case {
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> input;
    } cases[] = {
        {0x28E1, op_28e1, [](CpuState*) {}},
        {0x36C1, op_36c1, [](CpuState* c) { c->si = 0x1234; c->di = 0x0FA0; }},
        {0x3700, op_3700, [](CpuState* c) { c->bx = 0x7C60; }},
        {0x344D, op_344d, [](CpuState* c) { c->ax = 0x0001; }},
    };
    for (const Case& k : cases) {
        KtDiffRoutine s = routine(k.entry, k.fn);
        for (bool df : {false, true}) {
            SCOPED_TRACE(::testing::Message() << std::hex << k.entry << (df ? " DF set" : " DF clear"));
            auto input = [&k, df](CpuState* c) {
                k.input(c);
                c->flags = (uint16_t)(0x0202 | (df ? RT_DF : 0));
            };
            KtDiffResult r = kt_diff_case(cpu, s, {"direction", input});
            EXPECT_EQ(r.difference, "");
            EXPECT_EQ(r.listing.end, "return");
        }
    }
}

// The two-line clear returns the flags of its XOR AX,AX: CF, OF clear, ZF
// and PF set, whatever the caller had.
TEST_F(OpPicturesListingTest, TheTwoLineClearReturnsTheFlagsOfItsXor) {
    KtDiffRoutine s = routine(0x3700, op_3700);
    KtDiffResult r = kt_diff_case(cpu, s, {"carry set", [](CpuState* c) {
                                               c->bx = 0x0FA0;
                                               c->flags = 0x0A83;  // OF SF CF
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.regs.w[FLAGS_WORD] & (RT_CF | RT_OF | RT_SF | RT_ZF | RT_PF), RT_ZF | RT_PF);
}

// The packed window's line steps add BP by ADD: the carry of the last one
// reaches the caller (DEC DX keeps it).
TEST_F(OpPicturesListingTest, ThePackedWindowLinesLeaveTheCarryOfTheirLastStep) {
    struct Case {
        uint16_t entry;
        TranslatedFn fn;
    } cases[] = {{0x34D1, op_34d1}, {0x3519, op_3519}};
    for (const Case& k : cases)
        for (uint16_t bp : {(uint16_t)26, (uint16_t)0xFF00}) {
            SCOPED_TRACE(::testing::Message() << std::hex << k.entry << " BP " << bp);
            KtDiffRoutine s = routine(k.entry, k.fn);
            KtDiffResult r = kt_diff_case(cpu, s, {"bp", [bp, &k](CpuState* c) {
                                                       c->ax = 0xA800;
                                                       c->bp = bp;
                                                       if (k.entry == 0x34D1) c->ds = 0x6000;
                                                       else c->es = 0x6000;
                                                       c->si = c->di = 0;
                                                   }});
            EXPECT_EQ(r.difference, "");
            EXPECT_EQ((r.translation.regs.w[FLAGS_WORD] & RT_CF) != 0, bp == 0xFF00);
        }
}

// The page window, the packed window both ways and the two-line copies.
TEST_F(OpPicturesListingTest, TheWindowAndLineCopiesAgreeWithTheirInstructions) {
    struct Case {
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> input;
    } cases[] = {
        {0x346F, op_346f, [](CpuState* c) { c->ax = 0x0100; c->bx = 0xB000; }},
        {0x34A7, op_34a7, [](CpuState* c) { c->ax = 0x0801; }},
        {0x36ED, op_36ed, [](CpuState* c) { c->ax = 0x1000; c->bx = 0xE000; c->si = 0x0FA0; c->di = 0x1040; }},
        {0x3722, op_3722, [](CpuState* c) { c->ax = 0x5AA5; c->bx = 0xB800; c->di = 0x7CB0; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << k.entry);
        KtDiffRoutine s = routine(k.entry, k.fn);
        KtDiffResult r = kt_diff_case(cpu, s, {"copy", k.input});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
    }
}

// A file decoded and its window packed; the file load runs natively.
TEST_F(OpPicturesListingTest, TheCaptureAndThePictureCallsAgreeWithTheirInstructions) {
    struct Case {
        uint16_t entry;
        TranslatedFn fn;
    } cases[] = {{0x34E4, op_34e4}, {0x0AEE, op_0aee}, {0x0B25, op_0b25}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << k.entry);
        KtDiffRoutine s = routine(k.entry, k.fn);
        s.callees = {{0x07CF, op_07cf}};
        KtDiffResult r = kt_diff_case(cpu, s, {"the decoder's file", [](CpuState* c) {
                                                   c->dx = KT_OP_DECODER_NAME;
                                                   c->ax = 0x0800;
                                                   c->bx = 0x8000;
                                               }});
        // The frame of the block's release stays below the stack pointer in
        // the interpreted run only.
        const std::string why = op_gen_without_int_frame(r);
        kt_check_diff_judged(why);
        EXPECT_EQ(why, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.regs.w[FLAGS_WORD] & RT_CF, 0);
    }
}

// The picture calls for a block in memory, the decoder accepting (CF clear)
// and rejecting it (CF set: the block kept).
TEST_F(OpPicturesListingTest, ThePictureCallsForABlockFreeItOnlyAfterAGoodDecode) {
    for (TranslatedFn fn : {op_0b0d, op_0b44})
        for (uint16_t cf : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << (fn == op_0b0d ? "0B0Dh" : "0B44h") << " CF " << cf);
            KtDiffRoutine s = routine(fn == op_0b0d ? 0x0B0D : 0x0B44, fn);
            KtDiffResult r = kt_diff_case(cpu, s, {"block", [cf](CpuState* c) {
                                                       c->ds = dos_alloc_largest(0x10, 0);
                                                       c->flags = (uint16_t)(0x0202 | cf);
                                                   }});
            const std::string why = op_gen_without_int_frame(r);
            kt_check_diff_judged(why);
            EXPECT_EQ(why, "");
            EXPECT_EQ(r.translation.regs.w[FLAGS_WORD] & RT_CF, cf);
        }
}

// The flash: the holds end after BX and DX senses; the decoder's carry
// (here the carry of the segment list's index) skips palette, holds, flip
// and repair. The palette, the flip and the rectangle run natively.
TEST_F(OpPicturesListingTest, TheFlashHoldsRepairsAndSkipsAsItsInstructionsGive) {
    KtDiffRoutine s = routine(0x1669, op_1669);
    s.callees = {{0x0CFF, op_0cff}, {0x0A48, op_0a48}, {0x0BB0, op_0bb0}};
    struct Case {
        const char* name;
        uint16_t ax, bx, dx;
        bool cf;
    } cases[] = {{"holds 3 and 2", 1, 3, 2, false}, {"holds 0 and 1", 0, 0, 1, false}, {"rejected", 0x7500, 3, 2, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&k](CpuState* c) {
                                                   c->ax = k.ax;
                                                   c->bx = k.bx;
                                                   c->cx = 24;
                                                   c->dx = k.dx;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ((r.translation.regs.w[FLAGS_WORD] & RT_CF) != 0, k.cf);
        if (!k.cf) {
            EXPECT_EQ(polls_at(r.translation, seg, 0x16D3), k.bx);
            EXPECT_EQ(polls_at(r.translation, seg, 0x171A), k.dx);
        }
    }
}

// The wipe: 150 passes with a tick each, or skipped at a pass; its tick
// wait closes at 2890h, three instructions before the skip test's return
// 2897h, and a skip leaves without the LOOP.
TEST_F(OpPicturesListingTest, TheWipeWaitsAtItsStatedOffsetsAndLeavesAtTheSkip) {
    KtDiffRoutine s = routine(0x2845, op_2845);
    s.callees = {{0x289F, op_289f}, {0x0A48, op_0a48}, {0x0277, op_0277}};
    // The key's tick (0: none) and the passes that ran the LOOP: two senses
    // a pass, the wait's and the skip test's.
    const uint16_t cases[][2] = {{0, 150}, {2, 0}, {9, 4}};
    for (const auto& k : cases) {
        const uint16_t at = k[0];
        SCOPED_TRACE(at);
        key_at = at;
        KtDiffResult r = kt_diff_case(cpu, s, {"passes", [](CpuState* c) { c->flags = 0x0202; }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ((r.translation.regs.w[FLAGS_WORD] & RT_CF) != 0, at != 0);
        EXPECT_EQ(polls_at(r.translation, seg, 0x2891), 0u);
        EXPECT_EQ(polls_at(r.translation, seg, 0x2899), k[1]);
    }
    key_at = 0;
}

}  // namespace

}  // namespace op_pictures_listing_test
