// The display, flip, retrace wait, screen save, clear and palette routines
// rebuilt from their instructions and run by the interpreter against their
// translations from the same machine state: registers, instruction count,
// memory, both pages, GRCG, EGC, palette and polling points must agree.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_display_listing.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "tests/translated/ja/virura/virura_status_diff.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_display_diff_test {

namespace {

// Each test pairs an entry offset with its translated function, lets routine() build the program
// to compare, and passes it with a list of cases to a comparer. A case is a lambda that prepares
// registers, driver variables, ports and video memory, so it has to set again whatever an earlier
// run may have changed. Routines that wait on a status port go through
// expect_same_with_status_reads, the others through kt_diff_expect, whose result is checked
// against the number of cases. Entries in the middle of a routine find the word their skipped
// start would have pushed through the pushed list.
struct ViruraDisplayDiff : KtViruraTest, KtViruraBuild {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn, bool far_call = true) {
        KtBytes code;
        std::string error;
        EXPECT_TRUE(kt_nasm(virura_display_listing_source(), &code, &error)) << error;
        KtDiffRoutine s;
        s.module = build_module();
        s.image = kt_virura_image();
        // A failed assembly does not stop the test here, so the size check keeps the iterators
        // inside a short or empty result; a range that does not fit leaves the image's own bytes
        // in place.
        for (const uint16_t* r : {range_display, range_palette})
            if (code.size() >= r[1]) kt_image_put(s.image, r[0], KtBytes(code.begin() + r[0], code.begin() + r[1]));
        // These five offsets lie outside both ranges, so the listing puts no code there; a call to
        // one of them runs the translation instead.
        s.callees = {{0x4739, virura_4739}, {0x4779, virura_4779}, {0x00D6, virura_00d6},
                     {0x00B9, virura_00b9}, {0x10E0, virura_10e0}};
        s.seg = seg;
        s.sp = 0x7F00;  // inside the driver area, above the image
        s.entry = entry;
        s.fn = fn;
        s.far_call = far_call;
        return s;
    }
    // Start and end offsets, the end not included: 076Ah is already the halftone's entry, and
    // 12B2h below is the first cell put.
    const uint16_t range_display[2] = {0x067D, 0x076A};
    const uint16_t range_palette[2] = {0x1143, 0x12B2};
};

TEST_P(ViruraDisplayDiff, ModeLinesAndGraphics) {
    auto regs = [](uint16_t flags) {
        return [flags](CpuState* c) {
            c->ax = 0x1234, c->bx = 0x2345, c->cx = 0x3456, c->dx = 0x4567, c->si = 0x5678, c->di = 0x6789;
            c->flags = flags;
        };
    };
    // 0202h has only the interrupt flag on; 0AD7h adds carry, parity, auxiliary, zero, sign and
    // overflow, which shows whether a routine keeps or changes them.
    std::vector<KtDiffCase> inputs = {{"flags clear", regs(0x0202)}, {"flags set", regs(0x0AD7)}};
    const struct {
        uint16_t off;
        TranslatedFn fn;
    } routines[] = {{0x067D, virura_067d}, {0x0690, virura_0690}, {0x06A2, virura_06a2},
                    {0x06B0, virura_06b0}, {0x06BB, virura_06bb}};
    for (const auto& r : routines) {
        SCOPED_TRACE(testing::Message() << std::hex << r.off);
        EXPECT_EQ(kt_diff_expect(cpu, routine(r.off, r.fn), inputs), 2);
    }
}

TEST_P(ViruraDisplayDiff, Flip) {
    std::vector<KtDiffCase> inputs;
    for (uint8_t page : {0, 1, 2, 3})
        inputs.push_back({"grp_page " + std::to_string(page), [this, page](CpuState* c) {
                              // Odd values also run with the direction flag set (0ED7h), even ones
                              // with it clear.
                              kt_poke8(*c, kt_lin(seg, grp_page), page);
                              c->ax = 0x5500;
                              c->flags = page & 1 ? 0x0ED7 : 0x0202;
                          }});
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x06C6, virura_06c6), inputs), 4);
}

TEST_P(ViruraDisplayDiff, RetraceWait) {
    auto at = [](int64_t ns) {
        return [ns](CpuState* c) {
            int64_t t = pc98_time_of_cycles(c->cycles);
            int64_t period = pc98_clock.frame_period_ns;
            // Moves the clock forward to ns after the start of the next frame: at 2.5 periods it
            // goes to 3 periods plus ns. Going to the next frame keeps the cycle count from
            // running backwards, and ns must be shorter than a period to stay in that frame.
            c->cycles = pc98_cycles_of_time(t - t % period + period + ns, c->cycles) + 1;
            c->ax = 0x1234;
            c->flags = 0x0202;
        };
    };
    std::vector<KtDiffCase> inputs = {{"inside a retrace", at(100000)}, {"mid-frame", at(9000000)}};
    expect_same_with_status_reads(cpu, routine(0x06DF, virura_06df), inputs, 3);
    // This entry is one byte after 06DFh, with the saved word already on the stack, so AX ends as
    // A5A5h and not as the 1234h of the case.
    KtDiffRoutine inner = routine(0x06E0, virura_06e0);
    inner.pushed = {0xA5A5};  // the AX that its POP takes
    expect_same_with_status_reads(cpu, inner, inputs, 3);
}

// The clears: both pages with the flip between, one page alone (near call).
TEST_P(ViruraDisplayDiff, Clears) {
    KtVram v = kt_vram_random(61);
    auto state = [this, v](uint8_t page, uint16_t flags) {
        return [this, v, page, flags](CpuState* c) {
            // Restored for every case, because the clear before it has wiped part of the pages.
            kt_vram_restore(v);
            kt_poke8(*c, kt_lin(seg, grp_page), page);
            // Selects the access page that belongs to grp_page: 1 gives (0 ^ 1) = page 1, and 2
            // gives (1 ^ 1) = page 0.
            pc98_out8(c, 0xA6, (uint8_t)((page >> 1) ^ 1));
            c->ax = 0x1111, c->cx = 0x2222, c->di = 0x3333, c->es = 0x4444;
            c->flags = flags;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0741, virura_0741),
                             {{"grp_page 1", state(1, 0x0202)}, {"grp_page 2, flags set", state(2, 0x0AD3)}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0752, virura_0752, false),
                             {{"page 0", state(2, 0x0202)}, {"page 1", state(1, 0x0ED7)}}),
              2);
}

// The screen save from its entry (the map draw running natively in both
// runs) and from each inner entry, with the stack each takes.
struct ViruraSaveDiff : ViruraDisplayDiff {
    uint16_t map_seg = 0;
    void SetUp() override {
        ViruraDisplayDiff::SetUp();
        // 200h paragraphs below the driver, which leaves the map 2000h bytes before it would run
        // into the driver's segment. The base SetUp has to come first, since seg is used here.
        map_seg = (uint16_t)(seg - 0x0200);
        // The 24 and 15 are the same numbers that the 06EEh case passes in CX and DX; change them
        // together.
        kt_poke_bytes(*cpu, kt_lin(map_seg, 0), virura_map_bytes(virura_map_random(24, 15, 62)));
        kt_virura_egc_off(cpu);
    }
};

TEST_P(ViruraSaveDiff, FromEachEntry) {
    KtVram v = kt_vram_random(63);
    auto state = [this, v](uint16_t entry) {
        return [this, v, entry](CpuState* c) {
            kt_vram_restore(v);
            kt_poke8(*c, kt_lin(seg, grp_page), 1);
            kt_poke8(*c, kt_lin(seg, grp_map_row_end), 12);
            // The flag starts clear, so that a change made by the save shows in the memory
            // comparison.
            kt_poke8(*c, kt_lin(seg, grp_background_saved), 0);
            pc98_out8(c, 0xA6, 1);
            c->flags = 0x0202;
            // Each inner entry gets only the registers and ports that the steps before it would
            // have left; the first entry takes the map's place and size instead.
            switch (entry) {
            case 0x06EE:
                c->di = 5, c->bx = 19, c->cx = 24, c->dx = 15, c->si = 1, c->ds = map_seg;
                break;
            case 0x0700:
                // The GRCG in read-modify-write mode with four zero tiles: a set bit written to
                // video memory clears that dot in all four planes.
                pc98_out8(c, 0x7C, 0xC0);
                for (int k = 0; k < 4; k++) pc98_out8(c, 0x7E, 0x00);
                c->es = 0xA800, c->di = 0x3E80;
                break;
            case 0x070F:
                c->ax = 0xA800, c->es = 0xA800;
                break;
            default:
                c->ds = 0xA800, c->si = 0x0050, c->es = 0xA800, c->di = 0x3E80;
            }
        };
    };
    const struct {
        uint16_t off;
        TranslatedFn fn;
    } entries[] = {{0x06EE, virura_06ee}, {0x0700, virura_0700}, {0x070F, virura_070f}, {0x0716, virura_0716}};
    for (const auto& e : entries) {
        SCOPED_TRACE(testing::Message() << std::hex << e.off);
        KtDiffRoutine s = routine(e.off, e.fn);
        if (e.off != 0x06EE) s.pushed = {0x2468};  // the word its POP DS takes
        EXPECT_EQ(kt_diff_expect(cpu, s, {{"saved", state(e.off)}}), 1);
    }
}

// The view restore from both entries (0730h with the destination segment in
// AX and the caller's DS on the stack) and the service that forgets the
// saved view; the block copy runs natively in both runs.
TEST_P(ViruraSaveDiff, RestoreAndForget) {
    KtVram v = kt_vram_random(64);
    auto state = [this, v](uint8_t saved, uint16_t ax) {
        return [this, v, saved, ax](CpuState* c) {
            kt_vram_restore(v);
            kt_poke8(*c, kt_lin(seg, grp_background_saved), saved);
            pc98_out8(c, 0xA6, 1);
            c->ax = ax, c->bx = 0x1234, c->cx = 0x2345, c->dx = 0x3456, c->si = 0x4567, c->di = 0x5678;
            c->ds = 0x0777;
            c->flags = 0x0AD7;
        };
    };
    // Both values of the flag are needed to follow the routine with and without a saved view.
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x072C, virura_072c),
                             {{"flag set", state(1, 0x1111)}, {"flag clear", state(0, 0x2222)}}),
              2);
    KtDiffRoutine s = routine(0x0730, virura_0730);
    s.pushed = {0x2468};  // the word its POP DS takes
    EXPECT_EQ(kt_diff_expect(cpu, s, {{"ES A800h", state(1, 0xA800)}, {"ES B800h", state(0, 0xB800)}}), 2);
    // 7 tells a store of zero from a toggle or a decrement, which would both leave 6.
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0725, virura_0725), {{"flag set", state(1, 0)}, {"flag 7", state(7, 0)}}),
              2);
}

// The palette services and the fades, with their retrace waits inside.
TEST_P(ViruraDisplayDiff, PaletteAndFades) {
    const uint16_t pal_seg = (uint16_t)(seg - 0x0100);
    auto palette = [pal_seg](uint16_t dx) {
        return [pal_seg, dx](CpuState* c) {
            // Sixteen entries of three bytes. As 7 is odd, every 16 bytes in a row hold each level
            // from 0 to 15 once (0, 7, 14, 5, 12 and so on), so the fades meet both ends of the
            // range.
            for (int i = 0; i < 48; i++) kt_poke8(*c, kt_lin(pal_seg, (uint16_t)(0x200 + i)), (uint8_t)((i * 7) % 16));
            c->ds = pal_seg, c->si = 0x0200, c->dx = dx;
            c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->di = 0x4444, c->bp = 0x5555;
            c->flags = 0x0202;
        };
    };
    // Each wait's stretch of 3 counted ahead.
    expect_same_with_status_reads(cpu, routine(0x1143, virura_1143), {{"entry 13h", palette(0x0013)}}, 3);
    expect_same_with_status_reads(cpu, routine(0x115D, virura_115d), {{"16 entries", palette(0)}}, 3);
    const struct {
        uint16_t off;
        TranslatedFn fn;
    } fades[] = {{0x117E, virura_117e}, {0x11C4, virura_11c4}, {0x1214, virura_1214}, {0x125E, virura_125e}};
    for (const auto& f : fades) {
        SCOPED_TRACE(testing::Message() << std::hex << f.off);
        expect_same_with_status_reads(cpu, routine(f.off, f.fn), {{"every level", palette(0)}}, 3);
    }
}

KT_VIRURA_BUILDS(ViruraDisplayDiff);
// The derived fixture is a test suite of its own and needs its own instantiation; the line above
// does not cover its tests.
KT_VIRURA_BUILDS(ViruraSaveDiff);

}  // namespace

}  // namespace virura_display_diff_test
