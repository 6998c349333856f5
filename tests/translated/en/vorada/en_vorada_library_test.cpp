// The visual library's page copies, block copy, box and text window (the
// code both builds run), rebuilt as a listing at their offsets and run by the
// interpreter against the translation under either descriptor; the polling
// points each visits per byte and line; the copy of an empty rectangle.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_library.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/modules/modules.h"

namespace {

struct VoradaLibrary : KtVoradaTest, testing::WithParamInterface<const ModuleDescriptor*> {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        return kt_vorada_library_routine(GetParam(), seg, entry, fn);
    }
};

int visits(const KtDiffRun& run, uint16_t key) {
    int n = 0;
    for (const KtPoll& p : run.polls) n += (p.key & 0xFFFF) == key;
    return n;
}

// Both pages random, page `shown` shown, the other drawn.
void pages(CpuState* c, int shown, uint32_t seed) {
    kt_vram_restore(kt_vram_random(seed));
    kt_poke8(*c, kt_lin(c->cs, VORADA_SHOWN_PAGE), (uint8_t)shown);
    kt_poke8(*c, kt_lin(c->cs, VORADA_DRAW_PAGE), (uint8_t)(shown ^ 1));
    pc98_out8(c, 0xA4, (uint8_t)shown);
    pc98_out8(c, 0xA6, (uint8_t)(shown ^ 1));
}

TEST_P(VoradaLibrary, CopyOfTheShownRectangle) {
    struct Case {
        uint16_t x, y, w, h;
        int shown;
    } cases[] = {{0, 0, 1, 1, 0}, {13, 100, 3, 5, 1}, {70, 390, 10, 10, 0}};
    KtDiffRoutine s = routine(0x38BE, vorada_38be);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        KtDiffResult r = kt_diff_case(cpu, s, {"rectangle", [c](CpuState* cpu) {
                                                   pages(cpu, c.shown, c.w * 7 + c.h);
                                                   cpu->ax = c.x, cpu->bx = c.y, cpu->cx = c.w, cpu->dx = c.h;
                                                   cpu->si = 0x1111, cpu->di = 0x2222, cpu->bp = 0x3333;
                                                   cpu->flags = 0x0602;
                                               }});
        EXPECT_EQ(r.difference, "");
        // Per plane: a byte key per byte, a line key per line.
        EXPECT_EQ(visits(r.translation, 0x3913), 4 * c.w * c.h);
        EXPECT_EQ(visits(r.translation, 0x391B), 4 * c.h);
        EXPECT_EQ(video_vram.access_page, c.shown ^ 1);
    }
    // 38FFh on its own: one plane.
    KtDiffRoutine plane = routine(0x38FF, vorada_38ff);
    EXPECT_EQ(kt_diff_expect(cpu, plane, {{"plane 2", [](CpuState* cpu) {
                                               pages(cpu, 1, 5);
                                               cpu->ax = VORADA_PLANE_2;
                                               cpu->si = cpu->di = 200 * 80 + 9;
                                               cpu->cx = 4, cpu->dx = 2, cpu->bp = 76;
                                               cpu->bx = 0x0001;
                                               cpu->flags = 0x0ED7;
                                           }}}),
              1);
}

// A width or a height of 0 copies nothing (the host's answer for a picture
// it could not draw), the registers kept.
TEST_P(VoradaLibrary, EmptyRectangleCopiesNothing) {
    real = GetParam();
    place();
    cpu->module = twin;
    for (int empty = 0; empty < 2; empty++) {
        SCOPED_TRACE(empty);
        pages(cpu, 0, 77);
        KtVram before = kt_vram_snapshot();
        cpu->ax = 10, cpu->bx = 20;
        cpu->cx = empty ? 5 : 0;
        cpu->dx = empty ? 0 : 5;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_38be));
        EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), before), "");
        EXPECT_EQ(video_vram.access_page, 1);
    }
}

TEST_P(VoradaLibrary, BlockBoxAndWindow) {
    KtDiffRoutine block = routine(0x39EC, vorada_39ec);
    for (uint16_t width : {5, 4}) {
        SCOPED_TRACE(width);
        KtDiffResult r = kt_diff_case(cpu, block, {"block", [width](CpuState* c) {
                                                       kt_vram_restore(kt_vram_random(60 + width));
                                                       c->ax = VORADA_PLANE_1;
                                                       c->si = 100 * 80 + 10;
                                                       c->di = 300 * 80 + 61;
                                                       c->bx = width;
                                                       c->dx = 3;
                                                       c->bp = (uint16_t)(80 - width);
                                                       c->flags = 0x0202;
                                                   }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x3A02), 3);
    }
    KtDiffRoutine box = routine(0x43A4, vorada_43a4);
    for (uint16_t width : {3, 2}) {
        SCOPED_TRACE(width);
        KtDiffResult r = kt_diff_case(cpu, box, {"box", [width](CpuState* c) {
                                                     kt_vram_restore(kt_vram_random(width));
                                                     pc98_out8(c, 0xA6, 1);
                                                     c->ax = 0x3305;
                                                     c->di = 201 * 80 + 7;
                                                     c->cx = width;
                                                     c->dx = 6;
                                                     c->flags = 0x0602;
                                                 }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x43CB), 6);
    }
    KtDiffRoutine window = routine(0x3A08, vorada_3a08);
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        KtDiffResult r = kt_diff_case(cpu, window, {"window", [shown](CpuState* c) {
                                                        pages(c, shown, 40 + shown);
                                                        c->cx = 0x1234;
                                                        c->flags = 0x0602;
                                                    }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x3A4F), 8);
        EXPECT_EQ(r.translation.regs.w[2], 0x1234);  // CX kept
        EXPECT_EQ(video_vram.display_page, shown);  // eight exchanges
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, VoradaLibrary, testing::Values(&vorada_module, &en_vorada_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(i.param == &vorada_module ? "Japanese" : "English");
                         });

}  // namespace
