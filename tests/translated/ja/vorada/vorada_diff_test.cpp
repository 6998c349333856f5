// The host link's set-up, the display set-up, the pages and the graphics
// scroll, run from their rebuilt instructions by the interpreter against
// their translations from the same machine state: registers, instruction
// count, memory, both pages, GRCG, GDC, display flags and the polling points
// must agree, under either build's descriptor.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_library.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace vorada_diff_test {

namespace {

// Each test builds closures that write registers, memory and ports, then passes them with an entry
// offset and a translated function to the kt_diff helpers. Where kt_diff_expect is used, the
// number it returns must equal the number of cases. diff_routine ties the entry to the build given
// by the test parameter, so one test body serves both descriptors in the suite at the end. Tests
// that also need absolute results use kt_diff_case and afterwards read the memory, page and
// controller state left by the run.
struct VoradaDiff : KtVoradaTest, testing::WithParamInterface<const ModuleDescriptor*> {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        return kt_vorada_library_routine(GetParam(), seg, entry, fn);
    }
    // Takes the routine by value, so the caller's copy stays as it was, and replaces the callee
    // list instead of adding to it.
    KtDiffRoutine with_calls(KtDiffRoutine s, std::vector<KtDiffCallee> callees) {
        s.callees = callees;
        return s;
    }
};

// The scene entry's registers as the main program passes them.
KtDiffCase entry_case(const char* name, uint16_t es, uint16_t di) {
    // ES and DI are captured by value because the closure runs after this function has returned.
    return {name, [es, di](CpuState* c) {
                c->ds = 0x1234;
                c->si = 0x63FC;
                c->es = es;
                c->di = di;
                c->bx = 0x4567;
                c->ax = 0x9876;
                // 08D7h sets OF, SF, ZF, AF, PF and CF with DF clear, so an arithmetic flag that
                // only one side clears shows up as a difference.
                c->flags = 0x08D7;
            }};
}

TEST_P(VoradaDiff, SetHostAndItsInnerEntries) {
    // The DI values fall on both sides of a 16-byte boundary (000Fh and 0010h) and close to the
    // end of the segment (FFF8h).
    std::vector<KtDiffCase> cases = {entry_case("di 0000h", 0x5000, 0x0000),
                                     entry_case("di 0001h", 0x5000, 0x0001),
                                     entry_case("di 000Fh", 0x5000, 0x000F),
                                     entry_case("di 0010h, es near the top", 0xF000, 0x0010),
                                     entry_case("di FFF8h", 0x5000, 0xFFF8)};
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x0026, vorada_0026), cases), 5);
    // Inner entries, started with the stack and registers as they stand: the
    // words the routine pushed before them lie above the return address.
    struct Inner {
        uint16_t off;
        TranslatedFn fn;
        // Listed in the order of the pushes, so the last word is the first one popped.
        std::vector<uint16_t> pushed;
    };
    // The number of words follows the stack depth at each offset: one up to 0034h, three at 003Bh
    // and 003Fh, one again from 0046h. With a wrong count the closing pops and the return would
    // take the wrong words.
    for (const Inner& in : std::vector<Inner>{{0x002C, vorada_002c, {0x1111}},
                                              {0x0031, vorada_0031, {0x1111}},
                                              {0x0034, vorada_0034, {0x1111}},
                                              {0x003B, vorada_003b, {0x1111, 0x2222, 0x3333}},
                                              {0x003F, vorada_003f, {0x1111, 0x2222, 0x3333}},
                                              {0x0046, vorada_0046, {0x1111}},
                                              {0x0067, vorada_0067, {0x1111}}}) {
        SCOPED_TRACE(in.off);
        KtDiffRoutine s = diff_routine(in.off, in.fn);
        s.pushed = in.pushed;
        EXPECT_EQ(kt_diff_expect(cpu, s, {entry_case("as they stand", 0x5000, 0x0021)}), 1);
    }
}

TEST_P(VoradaDiff, PagesAndTileColour) {
    // One random picture of the pages is taken here and restored by each case, so the cases do not
    // depend on what an earlier one drew.
    KtVram v = kt_vram_random(48);
    auto pages = [this, v](uint8_t shown, uint8_t drawn, uint8_t colour) {
        return [this, v, shown, drawn, colour](CpuState* c) {
            kt_vram_restore(v);
            // The page bytes in memory and the access page at port A6h are set together, since the
            // routines keep the two in step. Port A4h is left alone here; a test that checks the
            // displayed page has to set it itself.
            kt_poke8(*c, kt_lin(seg, VORADA_SHOWN_PAGE), shown);
            kt_poke8(*c, kt_lin(seg, VORADA_DRAW_PAGE), drawn);
            pc98_out8(c, 0xA6, drawn);
            // The colour is in CL. CH holds A5h so that a change to the upper half is noticed.
            c->cx = (uint16_t)(0xA500 | colour);
            c->ax = 0x1234;
            c->flags = 0x0ED7;  // DF set: the clears clear it
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x33C6, vorada_33c6),
                             {{"0 shown", pages(0, 1, 0)}, {"1 shown", pages(1, 0, 0)}}),
              2);
    // FAh has 10 in its low four bits and extra bits above them, which covers a colour byte that
    // is not masked beforehand.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3A76, vorada_3a76),
                             {{"colour 5", pages(0, 1, 5)}, {"colour 10, high bits", pages(0, 1, 0xFA)}}),
              2);
    auto s = with_calls(diff_routine(0x33A7, vorada_33a7), {});
    EXPECT_EQ(kt_diff_expect(cpu, s, {{"colour 9 on page 1", pages(0, 1, 9)}, {"colour 15 on page 0", pages(1, 0, 15)}}),
              2);
    // Both pages cleared, the page bytes and ports A4h/A6h as before.
    for (uint8_t shown : {0, 1}) {
        SCOPED_TRACE(shown);
        // kt_diff_case is used here because the checks below read the machine as the run left it,
        // which a list of cases would overwrite.
        KtDiffResult r = kt_diff_case(cpu, diff_routine(0x3396, vorada_3396),
                                      {"colour 6", [pages, shown](CpuState* c) {
                                           pages(shown, (uint8_t)(shown ^ 1), 6)(c);
                                           // Completes the starting state: without this write the
                                           // displayed page would be whatever an earlier run left,
                                           // and the display_page check below would mean nothing.
                                           pc98_out8(c, 0xA4, shown);
                                       }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), shown);
        EXPECT_EQ(byte_at(VORADA_DRAW_PAGE), shown ^ 1);
        EXPECT_EQ(video_vram.display_page, shown);
        EXPECT_EQ(video_vram.access_page, shown ^ 1);
        KtVram after = kt_vram_snapshot();
        // Bit p of the colour decides plane p: 6 is 0110b, so planes 1 and 2 must be FFh and
        // planes 0 and 3 must be 00h. Mismatches are counted, giving one failure instead of up to
        // 256000.
        int other = 0;
        for (int page = 0; page < 2; page++)
            for (int plane = 0; plane < 4; plane++)
                for (uint32_t o = 0; o < 32000; o++)
                    other += after.at(page, plane, o) != (6 >> plane & 1 ? 0xFF : 0x00);
        EXPECT_EQ(other, 0) << "both pages in tile colour 6";
    }
}

TEST_P(VoradaDiff, Scroll) {
    // The states passed in are consistent rings: the two line counts add up to 400 and area 1
    // starts at 40 words times the lines of area 2, for example 4000 = 40 * 100 with 300 + 100
    // lines.
    auto from = [this](uint16_t a1, uint16_t l1, uint16_t l2, uint16_t n, bool im) {
        return [this, a1, l1, l2, n, im](CpuState* c) {
            kt_poke16(*c, kt_lin(seg, VORADA_AREA1_START), a1);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA1_LINES), l1);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA2_LINES), l2);
            // A stale value that belongs to no line, as it is not a multiple of 80.
            kt_poke16(*c, kt_lin(seg, VORADA_TOP_OFFSET), 0x5555);
            kt_poke8(*c, kt_lin(seg, VORADA_IM_BITS), im ? 0x40 : 0x00);
            // The step is a signed 16-bit number: FFFFh is -1, FFF8h is -8 and FE70h is -400.
            c->ax = n;
            c->dx = 0x7777;
            c->flags = 0x0A93;
        };
    };
    std::vector<KtDiffCase> cases = {
        {"reset +10", from(0, 400, 0, 10, false)},      {"reset -1", from(0, 400, 0, 0xFFFF, true)},
        {"reset +400", from(0, 400, 0, 400, false)},    {"0", from(4000, 300, 100, 0, true)},
        {"+8 wrapping", from(15840, 4, 396, 8, false)}, {"-8 wrapping", from(160, 396, 4, 0xFFF8, true)},
        {"-400", from(0, 400, 0, 0xFE70, false)},
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x32AC, vorada_32ac), cases), (int)cases.size());
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x32A5, vorada_32a5), cases), (int)cases.size());
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3328, vorada_3328), cases), (int)cases.size());
    // One state is already at rest and the other is 100 lines into the ring, so the second gives
    // the reset something to undo.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x327D, vorada_327d), {cases[1], cases[3]}), 2);
    // 3373h: parameter 6 on, with the registers the routine has there.
    auto at_param6 = [from](CpuState* c) {
        // The general state has to come first, because it also sets AX and DX, which are then
        // replaced by the values for this point in the routine.
        from(15960, 1, 399, 0, true)(c);
        c->ds = c->cs;
        c->si = VORADA_SCROLL_STATE;
        c->bx = 6;
        c->cx = 0x0004;
        c->dx = 0x0040;
        // Parameter 6 carries the low four bits of area 2's line count, shifted up by four: 399 &
        // 15 is 15, which gives F0h.
        c->ax = 0x00F0;
    };
    KtDiffRoutine p6 = diff_routine(0x3373, vorada_3373);
    // PUSHA, PUSH DS, PUSH ES, PUSH DS
    p6.pushed = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x2345, 0x3456, 0x2345};
    EXPECT_EQ(kt_diff_expect(cpu, p6, {{"parameter 6", at_param6}}), 1);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x338B, vorada_338b),
                             {{"address 3", [](CpuState* c) { c->bx = 0x0003; c->ax = 0x1259; }}}),
              1);
}

// The scroll from rest (area 1 from 0, 400 lines; area 2 none) by +1, -1,
// +400 and 0, the areas and the top offset as the steps give them and as
// the GDC got them; then 400 steps of +1 back to rest.
TEST_P(VoradaDiff, ScrollFromRest) {
    struct State {
        // The units differ: a1 and a2 count words, 40 to a line, while top counts bytes, 80 to a
        // line.
        uint16_t a1, l1, a2, l2, top;
    };
    auto put = [this](const State& st) {
        return [this, st](CpuState* c) {
            // The block is zeroed before the fields are written, so bytes that State has no member
            // for do not carry over from an earlier case.
            for (uint16_t i = 0; i < 12; i++) kt_poke8(*c, kt_lin(seg, (uint16_t)(VORADA_SCROLL_STATE + i)), 0);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA1_START), st.a1);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA1_LINES), st.l1);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA2_START), st.a2);
            kt_poke16(*c, kt_lin(seg, VORADA_AREA2_LINES), st.l2);
            kt_poke16(*c, kt_lin(seg, VORADA_TOP_OFFSET), st.top);
            kt_poke8(*c, kt_lin(seg, VORADA_IM_BITS), 0x40);
            c->flags = 0x0A93;
        };
    };
    auto state = [this] {
        return State{word_at(VORADA_AREA1_START), word_at(VORADA_AREA1_LINES), word_at(VORADA_AREA2_START),
                     word_at(VORADA_AREA2_LINES), word_at(VORADA_TOP_OFFSET)};
    };
    const State rest = {0, 400, 0, 0, 0};
    // From rest, +1 moves area 1 to word 40 with 399 lines, gives area 2 one line and sets the top
    // offset to 80. A step of -1 equals 399 forward: word 399 * 40 = 15960 and byte 399 * 80 =
    // 31920. Steps of 400 and 0 both end where they began.
    struct Exact {
        const char* what;
        uint16_t n;
        State want;
    } cases[] = {{"+1", 1, {40, 399, 0, 1, 80}},
                 {"-1", 0xFFFF, {16000 - 40, 1, 0, 399, 31920}},
                 {"+400", 400, {0, 400, 0, 0, 0}},
                 {"0", 0, {0, 400, 0, 0, 0}}};
    KtDiffRoutine s = diff_routine(0x32A5, vorada_32a5);
    for (const Exact& e : cases) {
        SCOPED_TRACE(e.what);
        KtDiffResult r = kt_diff_case(cpu, s, {e.what, [put, rest, e](CpuState* c) {
                                                   put(rest)(c);
                                                   c->ax = e.n;
                                               }});
        EXPECT_EQ(r.difference, "");
        State got = state();
        EXPECT_EQ(got.a1, e.want.a1);
        EXPECT_EQ(got.l1, e.want.l1);
        EXPECT_EQ(got.a2, e.want.a2);
        EXPECT_EQ(got.l2, e.want.l2);
        EXPECT_EQ(got.top, e.want.top);
        // These values are read from the display controller's side, so a step that updates the
        // words in memory but sends other parameters fails here.
        EXPECT_EQ(video_sad1(), e.want.a1);
        EXPECT_EQ(video_len1(), e.want.l1);
        EXPECT_EQ(video_len2(), e.want.l2);
    }
    // 400 single steps of the translation from rest, the last one (the wrap
    // back to rest) also run both ways.
    real = GetParam();
    place();
    cpu->module = twin;
    put(rest)(cpu);
    // Follows the state after each step, so that the last step can be set up again from it for the
    // comparison.
    State at = rest;
    for (int step = 0; step < 400; step++) {
        // The 400th step starts with area 1 at word 15960 and one line long, and is the only one
        // that crosses the seam.
        if (step == 399) {
            KtDiffResult r = kt_diff_case(cpu, s, {"+1 to rest", [put, at](CpuState* c) {
                                                       put(at)(c);
                                                       c->ax = 1;
                                                   }});
            ASSERT_EQ(r.difference, "");
        } else {
            cpu->ax = 1;
            ASSERT_TRUE(call(vorada_32a5));
        }
        at = state();
        // The top offset grows by 80 a step, from 80 after the first to 31920 after the 399th. The
        // last step is left out because it returns to 0 and does not reach 32000.
        if (step < 399) {
            ASSERT_EQ(at.top, 80 * (step + 1)) << step;
        }
    }
    EXPECT_EQ(at.a1, rest.a1);
    EXPECT_EQ(at.l1, rest.l1);
    EXPECT_EQ(at.l2, rest.l2);
    EXPECT_EQ(at.top, rest.top);
    EXPECT_EQ(video_sad1(), 0u);
    EXPECT_EQ(video_len1(), 400u);
}

TEST_P(VoradaDiff, DisplayInit) {
    auto state = [](bool im) {
        return [im](CpuState* c) {
            kt_vram_restore_random(7);
            // The two values are complements: 04h has only bit 2 set and FBh has every bit but
            // that one. A routine that tests another bit gets the opposite answer in both cases.
            kt_poke8(*c, 0x054D, im ? 0x04 : 0xFB);
            c->ax = 0x1111;
            c->cx = 0x2222;
            // DF is set on entry, so a string fill that relied on the caller's direction would run
            // downwards.
            c->flags = 0x0ED7;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3231, vorada_3231), {{"IM bit clear", state(false)}, {"IM bit set", state(true)}}),
              2);
    // The inner entries with the four saves on the stack.
    auto saved = [state](CpuState* c) {
        // The outer entry's state is applied first, then DS and CX are changed to what they hold
        // by the time the inner offsets are reached.
        state(true)(c);
        c->ds = c->cs;
        c->cx = 0x0003;
    };
    for (auto e : {std::make_pair((uint16_t)0x325F, vorada_325f), std::make_pair((uint16_t)0x3273, vorada_3273)}) {
        KtDiffRoutine s = diff_routine(e.first, e.second);
        // PUSHF, PUSHA, PUSH DS, PUSH ES
        s.pushed = {0x0ED7, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x2345, 0x3456};
        EXPECT_EQ(kt_diff_expect(cpu, s, {{"saves on the stack", saved}}), 1);
    }
}

TEST_P(VoradaDiff, FindMagHeader) {
    auto at = [this](uint16_t bx, uint32_t zero_at) {
        return [this, bx, zero_at](CpuState* c) {
            // Fills offsets FFE0h to 1001Fh with a nonzero byte, after which the single zero is
            // written. Addresses are linear, so the stretch runs on past the 64 KB end of the
            // segment, which is also why zero_at is 32 bits wide.
            for (uint32_t i = 0; i < 64; i++) kt_poke8(*c, kt_lin(data_seg, 0) + 0xFFE0 + i, 0x4D);
            kt_poke8(*c, kt_lin(data_seg, 0) + zero_at, 0);
            c->ds = data_seg;
            c->bx = bx;
            c->ax = 0xABCD;
            c->flags = 0x0402;
        };
    };
    // The zero lies at BX itself, three bytes on (FFE8h to FFEBh) and five bytes on (FFFFh to
    // 10004h), the last beyond what a 16-bit offset can reach without a segment change.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x33E5, vorada_33e5),
                             {{"at once", at(0xFFF0, 0xFFF0)}, {"three on", at(0xFFE8, 0xFFEB)},
                              {"across 64 KB", at(0xFFFF, 0x10004)}}),
              3);
}

// A picture header at data_seg:0020h (DS:DX = data_seg:0000h) and random pages.
void picture_case(CpuState* c, uint16_t data_seg, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    // The seed comes from the coordinates, so a case gets the same pages each time its closure
    // runs.
    kt_vram_restore_random(x1 + y2);
    kt_poke_bytes(*c, kt_lin(data_seg, 0), kt_vorada_mag(x1, y1, x2, y2, 0x20));
    pc98_out8(c, 0xA6, 1);
    c->ds = data_seg;
    c->dx = 0;
    c->ax = 0x0F00;
    // 0602h has DF set, so the routines start with the string direction reversed.
    c->flags = 0x0602;
}

TEST_P(VoradaDiff, PicturesAndMesh) {
    // A lambda cannot name a fixture member in its capture list; the local copy lets the closures
    // hold the segment by value without holding the fixture.
    uint16_t ds = data_seg;
    auto pic = [ds](uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
        return [=](CpuState* c) { picture_case(c, ds, x1, y1, x2, y2); };
    };
    // The smallest height is one line, where y1 equals y2. Pixels 3 to 631 touch byte columns 0 to
    // 78, which is 79 bytes and so an odd width.
    std::vector<KtDiffCase> pictures = {{"one line", pic(100, 77, 200, 77)},
                                        {"two lines", pic(100, 77, 107, 78)},
                                        {"wide, odd width", pic(3, 10, 631, 50)}};
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x33FB, vorada_33fb), pictures), 3);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3423, vorada_3423), pictures), 3);
    // This local name hides the fixture's place() for the rest of the test.
    auto place = [pic](uint16_t bx, uint16_t cx) {
        return [=](CpuState* c) {
            pic(0, 20, 99, 59)(c);
            // BX and CX give the new position, and FFFFh in either one stands for keeping that
            // coordinate from the header.
            c->bx = bx;
            c->cx = cx;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3497, vorada_3497),
                             {{"x kept", place(0xFFFF, 8)}, {"y kept", place(0x20, 0xFFFF)}, {"moved", place(8, 50)}}),
              3);
}

TEST_P(VoradaDiff, BoxesCopiesAndTheTextWindow) {
    auto box = [](uint16_t width, uint16_t lines) {
        return [=](CpuState* c) {
            kt_vram_restore_random(width + lines);
            pc98_out8(c, 0xA6, 1);
            c->ax = 0x3309;
            c->di = 201 * 80 + 7;
            c->cx = width;
            c->dx = lines;
            c->flags = 0x0602;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x43A4, vorada_43a4),
                             {{"1 x 1", box(1, 1)}, {"2 x 5", box(2, 5)}, {"3 x 5", box(3, 5)}}),
              3);
    auto copy = [](uint16_t width, uint16_t df) {
        return [=](CpuState* c) {
            kt_vram_restore_random(60 + width);
            c->ax = VORADA_PLANE_2;
            c->si = 100 * 80 + 10;
            c->di = 300 * 80 + 61;
            c->bx = width;
            c->dx = 3;
            // The gap from the end of one row to the start of the next: a width of 5 leaves 75,
            // and 5 + 75 is one 80-byte line. The downwards case keeps the same formula and
            // differs in direction and width.
            c->bp = (uint16_t)(80 - width);
            c->flags = (uint16_t)(0x0202 | df);
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x39EC, vorada_39ec),
                             {{"odd width", copy(5, 0)}, {"even width", copy(4, 0)}, {"downwards", copy(3, RT_DF)}}),
              3);
    auto window = [](int shown) {
        return [=](CpuState* c) {
            kt_vram_restore_random(40 + shown);
            // CS is used for the segment, so the closure needs nothing from the fixture but relies
            // on CS being set before it runs.
            kt_poke8(*c, kt_lin(c->cs, VORADA_SHOWN_PAGE), (uint8_t)shown);
            kt_poke8(*c, kt_lin(c->cs, VORADA_DRAW_PAGE), (uint8_t)(shown ^ 1));
            pc98_out8(c, 0xA4, (uint8_t)shown);
            pc98_out8(c, 0xA6, (uint8_t)(shown ^ 1));
            c->flags = 0x0602;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x3A08, vorada_3a08), {{"page 0 shown", window(0)}, {"page 1 shown", window(1)}}),
              2);
    // Stopped at a LOOP's polling point: the registers as the jump finds
    // them, CX not yet counted down (the window's passes, a shown
    // rectangle's bytes).
    KtDiffRoutine passes = diff_routine(0x3A08, vorada_3a08);
    // The key is the code offset of the polling point and the count says which arrival to stop at.
    // Comparing only at the end would miss a CX that is off inside the loop, since a finished LOOP
    // leaves it at zero.
    passes.stop_key = 0x3A4F;
    passes.stop_count = 2;
    EXPECT_EQ(kt_diff_expect(cpu, passes, {{"second pass", window(0)}}), 1);
    KtDiffRoutine bytes = diff_routine(0x38BE, vorada_38be);
    bytes.stop_key = 0x3913;
    bytes.stop_count = 3;
    EXPECT_EQ(kt_diff_expect(cpu, bytes, {{"third byte", [](CpuState* c) {
                                              kt_vram_restore_random(77);
                                              c->ax = 10;
                                              c->bx = 20;
                                              c->cx = 5;
                                              c->dx = 2;
                                          }}}),
              1);
}

TEST_P(VoradaDiff, Cels) {
    uint16_t ds = data_seg;
    auto cel = [ds](uint8_t n) {
        return [=](CpuState* c) {
            kt_vram_restore_random(n);
            pc98_out8(c, 0xA6, 1);
            kt_poke16(*c, kt_lin(c->cs, VORADA_CEL_BUF_SEG), ds);
            kt_poke16(*c, kt_lin(c->cs, VORADA_ORIGIN), 120 * 80 + 12);
            uint32_t bank = kt_lin(ds, 0);
            // The bank opens with a table of word offsets indexed by cel number. Even number 255
            // would use only bytes 510 and 511, so the table cannot run into the cel at 0400h.
            kt_poke16(*c, bank + 2u * n, 0x0400);
            kt_poke16(*c, bank + 0x400, 3 * 80 + 2);
            kt_poke16(*c, bank + 0x402, 3);
            kt_poke16(*c, bank + 0x404, 2);
            // 24 bytes are 3 * 2 for each of four planes. The values depend on the position and
            // the cel number, so swapped bytes or planes show.
            for (int i = 0; i < 24; i++) kt_poke8(*c, bank + 0x406 + (uint32_t)i, (uint8_t)(0x11 * i + n));
            // AL holds the cel number; 77h in AH is filler that must not end up in the table
            // index.
            c->ax = (uint16_t)(0x7700 | n);
            c->flags = 0x0602;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x43D4, vorada_43d4), {{"cel 1", cel(1)}, {"cel 200", cel(200)}}), 2);
}

INSTANTIATE_TEST_SUITE_P(Builds, VoradaDiff, testing::Values(&vorada_module, &en_vorada_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             // The parameter is a pointer, so comparing addresses is enough to
                             // name the build. GoogleTest needs these names to be unique and free
                             // of spaces and punctuation.
                             return std::string(i.param == &vorada_module ? "Japanese" : "English");
                         });

}  // namespace

}  // namespace vorada_diff_test
