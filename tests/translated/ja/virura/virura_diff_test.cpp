// The routines whose instructions are given one by one, rebuilt as a listing
// and run by the interpreter against their translations from the same
// machine state: registers, instruction count, memory, both pages, GRCG,
// EGC, GDC, palette and the polling points must agree.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_listing.h"
#include "tests/translated/ja/virura/virura_status_diff.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_diff_test {

namespace {

struct ViruraDiff : KtViruraTest, KtViruraBuild {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = build_module();
        s.image = kt_virura_image();
        KtBytes code;
        std::string error;
        EXPECT_TRUE(kt_nasm(virura_listing_source(), &code, &error)) << error;
        // The listing from the first code byte on; the service table stays.
        if (code.size() > 0x4C)
            kt_image_put(s.image, 0x4C, KtBytes(code.begin() + 0x4C, code.end()));
        // The English build pauses between the two bytes of a parameter
        // word: its display controller routines after the scroll service's
        // set-up are the shared listing's.
        if (build_module() == &en_virura_module) {
            KtBytes gdc;
            EXPECT_TRUE(kt_nasm(kt_grp_grcg_listing(kt_grp_egc, true), &gdc, &error)) << error;
            if (gdc.size() >= 0x4721) kt_image_put(s.image, 0x46D6, KtBytes(gdc.begin() + 0x46D6, gdc.begin() + 0x4721));
        }
        s.seg = seg;
        s.sp = 0x7F00;  // inside the driver area, above the image
        s.entry = entry;
        s.fn = fn;
        return s;
    }
};

TEST_P(ViruraDiff, EgcOnAndOff) {
    auto regs = [](CpuState* c) {
        c->ax = 0x1234;
        c->dx = 0xABCD;
        c->bx = 0x5555;
    };
    std::vector<KtDiffCase> on = {
        {"interrupts on", [&](CpuState* c) { regs(c); c->flags = 0x0202; }},
        {"interrupts off, flags set", [&](CpuState* c) { regs(c); c->flags = 0x0CD7; }},
        {"EGC already on, shifter busy", [&](CpuState* c) {
             regs(c);
             kt_virura_egc_on(c);
             pc98_out16(c, 0x4AC, 0x0008);
             c->flags = 0x0202;
         }},
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x004C, virura_004c), on), 3);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x004D, virura_004d), on), 3);
    std::vector<KtDiffCase> off = {
        {"EGC on", [&](CpuState* c) { regs(c); kt_virura_egc_on(c); pc98_out16(c, 0x4A8, 0x0F0F); c->flags = 0x0ED7; }},
        {"EGC already off", [&](CpuState* c) { regs(c); c->flags = 0x0002; }},
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x0094, virura_0094), off), 2);
}

TEST_P(ViruraDiff, BlockCopyThroughTheEgc) {
    KtVram v = kt_vram_random(21);
    auto copy = [v](uint16_t si, uint16_t di, int page) {
        return [v, si, di, page](CpuState* c) {
            kt_vram_restore(v);
            pc98_out8(c, 0xA6, (uint8_t)page);
            kt_virura_egc_on(c);
            c->ds = 0xA800;
            c->es = 0xB800;
            c->si = si;
            c->di = di;
            c->ax = 0x1111;
            c->dx = 0x2222;
            c->flags = 0x0602;  // DF set: the copy clears it
        };
    };
    // From the start (the EGC set up by 004Ch) and from the length write
    // (the EGC already on as 004Ch leaves it).
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x00B9, virura_00b9),
                             {{"EGC off before, page 1", [copy](CpuState* c) {
                                   copy(0x3E80, 0, 1)(c);
                                   kt_virura_egc_off(c);
                               }}}),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x00C3, virura_00c3),
                             {{"lines 0-191 to 200-391, page 1", copy(0, 0x3E80, 1)}}),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x00CC, virura_00cc),
                             {{"lines 200-391 to 0-191, page 1", copy(0x3E80, 0, 1)},
                              {"lines 0-191 to 200-391, page 0", copy(0, 0x3E80, 0)}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x00CF, virura_00cf),
                             {{"no words", [copy](CpuState* c) { copy(0x3E80, 0, 0)(c); c->cx = 0; }},
                              {"one line", [copy](CpuState* c) { copy(0x3E80, 0, 0)(c); c->cx = 40; }}}),
              2);
}

TEST_P(ViruraDiff, PageCopyLoop) {
    KtVram v = kt_vram_random(22);
    auto loop = [this, v](uint8_t page_var, uint16_t cx, uint16_t si, uint16_t df) {
        return [this, v, page_var, cx, si, df](CpuState* c) {
            kt_vram_restore(v);
            kt_poke8(*c, kt_lin(seg, grp_page), page_var);
            c->ax = 0xB000;
            c->cx = cx;
            c->si = si;
            c->di = 0x7FFE;  // the last word of the plane
            c->bx = 0x3333;
            c->flags = (uint16_t)(0x0202 | df | RT_CF | RT_OF);
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x10BC, virura_10bc),
                             {{"grp_page 1, one word", loop(1, 1, 0x0100, 0)},
                              {"grp_page 2, three words, odd source", loop(2, 3, 0x0101, 0)},
                              {"grp_page 1, DF set", loop(1, 4, 0x2000, RT_DF)},
                              {"grp_page 3", loop(3, 2, 0x0010, 0)}}),
              4);
}

TEST_P(ViruraDiff, DisplayControllerWritesAndScroll) {
    expect_same_with_status_reads(cpu, diff_routine(0x46DB, virura_46db),
                                  {{"command 70h", [](CpuState* c) { c->ax = 0x1270; }},
                                   {"command 0Dh", [](CpuState* c) { c->ax = 0xFF0D; c->flags = 0x08D7; }},
                                   {"FIFO full for two reads", [](CpuState* c) {
                                        pc98_ports.gdc_full_reads = 2;
                                        c->ax = 0x4D6B;
                                    }}},
                                  2);
    expect_same_with_status_reads(cpu, diff_routine(0x46E6, virura_46e6),
                                  {{"after SCROLL", [](CpuState* c) {
                                        pc98_out8(c, 0xA2, 0x70);
                                        c->ax = 0x2EE0;
                                    }},
                                   {"no command", [](CpuState* c) { c->ax = 0xFFFF; }}},
                                  2);
    auto areas = [this](uint16_t ax, uint16_t cx, uint16_t bx, uint16_t dx, uint16_t flags) {
        return [this, ax, cx, bx, dx, flags](CpuState* c) {
            kt_poke16(*c, kt_lin(seg, grp_scroll_flags), flags);
            c->ax = ax, c->cx = cx, c->bx = bx, c->dx = dx;
            c->si = 0x4444;
        };
    };
    // The SCROLL sequence is one stretch of 16 around its calls.
    expect_same_with_status_reads(cpu, diff_routine(0x46F7, virura_46f7),
                                  {{"scroll by 100", areas(0x2EE0, 100, 0, 300, 0)},
                                   {"plain, image bit", areas(0, 400, 0, 0, 0x4000)},
                                   {"lengths above 0FFFh", areas(0xFFD8, 0x1234, 0x8000, 0xFFFF, 0x0003)}},
                                  16 + 2);
    // The scroll service far-called: both paths of the line count (the
    // sequence and its waits interpreted too).
    KtDiffRoutine scroll = diff_routine(0x4695, virura_4695);
    scroll.far_call = true;
    auto lines = [this](uint16_t dx) {
        return [this, dx](CpuState* c) {
            kt_poke16(*c, kt_lin(seg, grp_scroll_flags), 0);
            c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = dx, c->si = 0x4444;
        };
    };
    expect_same_with_status_reads(cpu, scroll, {{"down 100", lines(100)}, {"plain", lines(0)}, {"down 400", lines(400)}},
                                  32);
}

KT_VIRURA_BUILDS(ViruraDiff);

}  // namespace

}  // namespace virura_diff_test
