// The logo program's display, palette and drawing routines on their own,
// with the image placed in memory and the real machine behind the ports:
// retrace waits against the scheduler's clock, palette fades with their
// truncation, the GRCG fills in the real planes, the bit shift, one
// animation frame, and the inner entries.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_vornlogo.h"

namespace vornlogo_display_test {

namespace {

const uint16_t L = KT_LOGO_LOAD_SEG;
const uint16_t DATA = L + VORNLOGO_DATA_SEG;

class DisplayTest : public KtLogoTest {
  protected:
    void SetUp() override {
        KtLogoTest::SetUp();
        load_in_place();
    }
    // PUSH CS, near CALL: a routine of segment 0000 with its arguments
    // pushed first.
    void call0(TranslatedFn fn, std::initializer_list<uint16_t> args = {}) {
        for (uint16_t a : args) rt_push16(cpu, a);
        ASSERT_TRUE(far_call(0, fn));
    }
    int32_t frame_index() { return pc98_frame_index_now(); }
    uint8_t& plane(int page, int p, int off) {
        return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES + off];
    }
    void set_palette_data(uint16_t off, const uint8_t* pal) {
        for (int i = 0; i < 48; i++) rt_write8(cpu, DATA, (uint16_t)(off + i), pal[i]);
    }
};

// ---------------------------------------------------------------------------
// Retrace waits.

TEST_F(DisplayTest, RetraceWaitReturnsAtTheStartOfTheNextRetrace) {
    // Called during a retrace (just after a frame began) and between two.
    for (double into : {0.01, 0.5}) {
        pc98_update_now(cpu);
        int64_t period = pc98_clock.frame_period_ns;
        int64_t next = (pc98_clock.now_ns / period + 2) * period + (int64_t)(into * period);
        pc98_clock.time_offset_ns += next - pc98_clock.now_ns;
        pc98_update_now(cpu);
        int32_t before = frame_index();
        call0(vornlogo_0026);
        EXPECT_EQ(frame_index(), before + 1) << into;
        EXPECT_NE(rt_lo(cpu->ax) & 0x20, 0);
        EXPECT_LT(pc98_clock.now_ns % period, period / 16);
    }
}

TEST_F(DisplayTest, WaitForNPlusOneRetraces) {
    struct Case {
        int16_t n;
        int retraces;
    } cases[] = {{150, 151}, {0, 1}, {1, 2}, {-1, 0}, {-300, 0}};
    for (const Case& c : cases) {
        call0(vornlogo_0026);  // start at a retrace
        int32_t before = frame_index();
        int64_t t = pc98_clock.now_ns;
        call0(vornlogo_0033, {(uint16_t)c.n});
        EXPECT_EQ(frame_index() - before, c.retraces) << c.n;
        if (c.retraces == 0) {
            EXPECT_LT(pc98_clock.now_ns - t, 100000);
        }
    }
}

// The waits poll at the offsets of their closing jumps: 002Ah while the
// retrace lasts, 0030h until the next begins, 0056h once per counted
// retrace (the last time too, when the counts are equal).
TEST_F(DisplayTest, TheRetraceWaitsPollAtTheirJumps) {
    call0(vornlogo_0026);  // at the start of a retrace
    KtPollRecorder rec;
    call0(vornlogo_0033, {2});
    size_t during = kt_poll_count(0x002A), between = kt_poll_count(0x0030), counted = kt_poll_count(0x0056);
    EXPECT_EQ(counted, 3u);
    EXPECT_GT(during, 0u);
    EXPECT_GT(between, during);
    EXPECT_EQ(during + between + counted, kt_polls().size());
    for (const KtPoll& p : kt_polls()) EXPECT_EQ(p.key >> 16, L);
}

// ---------------------------------------------------------------------------
// Palette and fades.

TEST_F(DisplayTest, PaletteSetProgramsGreenRedBlueAndKeepsTheCurrentPalette) {
    const KtLogoData& d = kt_logo_data();
    call0(vornlogo_00d7, {DATA, VORNLOGO_PALETTE_B});
    for (int j = 0; j < 16; j++) {
        EXPECT_EQ(video_palette.palette_rgb[j][0], d.palette_b[3 * j + 1]);
        EXPECT_EQ(video_palette.palette_rgb[j][1], d.palette_b[3 * j]);
        EXPECT_EQ(video_palette.palette_rgb[j][2], d.palette_b[3 * j + 2]);
    }
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i)), d.palette_b[i]);
}

// One component: (b i + a (n - i)) / n, truncated, through the caller's
// frame (step i at link - 50, step count n at link + 6).
TEST_F(DisplayTest, FadeComponentTruncates) {
    struct Case {
        uint16_t a, b;
        int16_t i, n;
        uint16_t result;
    } cases[] = {
        {0, 15, 4, 64, 0},  {0, 15, 5, 64, 1}, {0, 15, 64, 64, 15},  {15, 0, 0, 64, 15},
        {15, 0, 63, 64, 0}, {3, 9, 32, 64, 6}, {255, 0, 1, 64, 251}, {10, 2, 1, 3, 7},
    };
    const uint16_t link = 0x3000;
    for (const Case& c : cases) {
        rt_write16(cpu, cpu->ss, (uint16_t)(link - 50), (uint16_t)c.i);
        rt_write16(cpu, cpu->ss, (uint16_t)(link + 6), (uint16_t)c.n);
        call0(vornlogo_0169, {c.a, c.b, link});
        EXPECT_EQ(cpu->ax, c.result) << c.a << " -> " << c.b << " step " << c.i << " of " << c.n;
    }
}

// A probe on the byte move counts the palettes set during a fade.
int palettes_set;
void count_palette_moves(CpuState* cpu) {
    if (rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 6)) == VORNLOGO_CURRENT_PALETTE) palettes_set++;
    RT_TAIL(cpu, vornlogo_rt_move);
}

class FadeTest : public DisplayTest {
  protected:
    void SetUp() override {
        KtLogoTest::SetUp();
        entries.replace(VORNLOGO_RT_SEG, 0x04C0, count_palette_moves);
        load_in_place();
        palettes_set = 0;
    }
};

TEST_F(FadeTest, AFadeShowsNPlusOnePalettesOnePerRetraceAndEndsOnTheTarget) {
    const KtLogoData& d = kt_logo_data();
    call0(vornlogo_00d7, {DATA, VORNLOGO_PALETTE_A});
    palettes_set = 0;
    call0(vornlogo_0026);
    int32_t before = frame_index();
    call0(vornlogo_01c3, {DATA, VORNLOGO_PALETTE_C, 64});
    EXPECT_EQ(palettes_set, 65);
    EXPECT_EQ(frame_index() - before, 65);
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i)), d.palette_c[i]);
    // To itself: the same 16 entries 65 times.
    palettes_set = 0;
    call0(vornlogo_01c3, {DATA, VORNLOGO_PALETTE_C, 64});
    EXPECT_EQ(palettes_set, 65);
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i)), d.palette_c[i]);
    // A negative count returns after the two copies, without a retrace.
    palettes_set = 0;
    before = frame_index();
    call0(vornlogo_01c3, {DATA, VORNLOGO_PALETTE_A, 0xFFFF});
    EXPECT_EQ(palettes_set, 0);
    EXPECT_EQ(frame_index(), before);
    EXPECT_EQ(rt_read8(cpu, DATA, VORNLOGO_CURRENT_PALETTE + 5), d.palette_c[5]);
}

// ---------------------------------------------------------------------------
// GRCG drawing.

TEST_F(DisplayTest, PageFillSetsEveryPlaneByteOfTheDrawnPageToTheTile) {
    const KtLogoData& d = kt_logo_data();
    uint8_t other = plane(0, 2, 1234);
    pc98_out8(cpu, 0xA6, 1);
    call0(vornlogo_00ae, {0x0109});  // colour 9: only the low four bits count
    for (int p = 0; p < 4; p++)
        for (int off = 0; off < 32000; off++) ASSERT_EQ(plane(1, p, off), d.tiles[9][p]) << p << " " << off;
    EXPECT_EQ(plane(0, 2, 1234), other);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

TEST_F(DisplayTest, BitShiftCarriesBitsAcrossBytes) {
    struct Case {
        std::vector<uint8_t> before;  // the byte before the buffer, then the buffer
        uint16_t shift, count;
        std::vector<uint8_t> after;
    } cases[] = {
        {{0x00, 0x80, 0x01}, 1, 2, {0x00, 0x40, 0x00}},
        {{0x00, 0x80, 0x01, 0x00}, 1, 3, {0x00, 0x40, 0x00, 0x80}},
        {{0xFF, 0x00, 0x00}, 3, 2, {0xFF, 0xE0, 0x00}},
        {{0x12, 0x34, 0x56}, 4, 2, {0x12, 0x23, 0x45}},
        {{0xFF, 0x80, 0x01}, 5, 0, {0xFF, 0x80, 0x01}},  // count 0
        {{0xFF, 0x80, 0x01}, 0, 2, {0xFF, 0x80, 0x01}},  // shift 0
    };
    const uint16_t buf = 0x0E00;
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.before.size(); i++)
            rt_write8(cpu, DATA, (uint16_t)(buf - 1 + i), c.before[i]);
        cpu->cx = 0;
        call0(vornlogo_0140, {DATA, buf, c.shift, c.count});
        for (size_t i = 0; i < c.after.size(); i++)
            EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(buf - 1 + i)), c.after[i]) << c.shift << " byte " << i;
    }
}

// A frame with A = 0 puts every row at byte column 20 from copy 0, whatever
// the divisor; the row colours are j div 7 + 1; the pages swap.
TEST_F(DisplayTest, FrameWithoutAmplitudeCentresEveryRow) {
    const KtLogoData& d = kt_logo_data();
    for (int i = 0; i < 4000; i++) rt_write8(cpu, DATA, (uint16_t)(VORNLOGO_COPIES + i), d.picture[i]);
    for (uint16_t k = 1; k < 8; k++)
        for (int i = 0; i < 4000; i++) rt_write8(cpu, DATA, (uint16_t)(VORNLOGO_COPIES + 4000 * k + i), 0xFF);
    rt_write8(cpu, DATA, VORNLOGO_DRAWN_PAGE, 0);
    rt_write8(cpu, DATA, VORNLOGO_SHOWN_PAGE, 1);
    pc98_out8(cpu, 0xA6, 0);
    uint8_t outside = plane(0, 1, 149 * 80 + 5);
    call0(vornlogo_02c0, {0, 37});
    for (int j = 0; j < 100; j++) {
        int c = j / 7 + 1;
        for (int b = -1; b <= 40; b++) {
            int off = (150 + j) * 80 + 20 + b;
            uint8_t src = b < 0 || b >= 40 ? 0 : d.picture[40 * j + b];
            for (int p = 0; p < 4; p++)
                ASSERT_EQ(plane(0, p, off), (uint8_t)((d.tiles[c][p] & src) | (d.tiles[0][p] & ~src)))
                    << "row " << j << " byte " << b << " plane " << p;
        }
    }
    EXPECT_EQ(plane(0, 1, 149 * 80 + 5), outside);  // above the band: untouched
    EXPECT_EQ(rt_read8(cpu, DATA, VORNLOGO_DRAWN_PAGE), 1);
    EXPECT_EQ(rt_read8(cpu, DATA, VORNLOGO_SHOWN_PAGE), 0);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

// ---------------------------------------------------------------------------
// Inner entries: the rest of their routine from that instruction.

TEST_F(DisplayTest, InnerEntriesOfTheDisplayRoutines) {
    // INT 18h with AH as found.
    cpu->ax = 0x4000;
    call0(vornlogo_0002);
    EXPECT_EQ(video_flags.graphics_on, 1);
    cpu->ax = 0x4100;
    call0(vornlogo_0007);
    EXPECT_EQ(video_flags.graphics_on, 0);
    // The line mode from the CH given; then 0010h and 0014h.
    cpu->ax = 0x4200;
    cpu->cx = 0x8000;
    call0(vornlogo_000e);
    EXPECT_EQ(video_flags.line_mode_400, 0);
    EXPECT_EQ(rt_lo(cpu->ax), 1);
    call0(vornlogo_000a);
    EXPECT_EQ(video_flags.line_mode_400, 1);
    cpu->ax = 0;
    call0(vornlogo_0010);
    EXPECT_EQ(cpu->ax, 1);
    uint16_t sp = cpu->sp;
    call0(vornlogo_0014);
    EXPECT_EQ(cpu->sp, sp);
    // The retrace tests on the AL and flags given, at the start of a retrace.
    call0(vornlogo_0026);
    int32_t before = frame_index();
    cpu->ax = 0x0020;  // taken for in a retrace: waits it out, to the next one
    call0(vornlogo_0028);
    EXPECT_EQ(frame_index(), before + 1);
    cpu->ax = 0x0000;  // taken for outside: the retrace that runs now ends the wait
    call0(vornlogo_0028);
    EXPECT_EQ(frame_index(), before + 1);
    cpu->flags &= (uint16_t)~RT_ZF;  // JZ not taken: returns at once
    call0(vornlogo_0030);
    EXPECT_EQ(frame_index(), before + 1);
}

TEST_F(DisplayTest, InnerEntriesOfTheDrawingRoutines) {
    const KtLogoData& d = kt_logo_data();
    // 0066h: the SHL AL,2 on the colour in AL (AH as found).
    cpu->ax = 0x0003;
    rt_push16(cpu, 0);
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;  // the frame that the routine's start builds
    cpu->cs = L;
    rt_call(cpu, vornlogo_0066);
    for (int p = 0; p < 4; p++) EXPECT_EQ(video_grcg.grcg_tiles[p], d.tiles[3][p]);
    // 0080h: MOV BP,SP with BP pushed; fills 4 bytes with 1234h.
    rt_push16(cpu, DATA);
    rt_push16(cpu, 0x0E00);
    rt_push16(cpu, 4);
    rt_push16(cpu, 0x1234);
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_push16(cpu, cpu->bp);
    uint16_t sp = cpu->sp;
    rt_call(cpu, vornlogo_0080);
    EXPECT_EQ(cpu->sp, sp + 14);
    EXPECT_EQ(rt_read16(cpu, DATA, 0x0E00), 0x1234);
    EXPECT_EQ(rt_read16(cpu, DATA, 0x0E02), 0x1234);
    // 00C8h: the page fill from its last push, with the frame, destination
    // and count in place and the GRCG set by the caller.
    pc98_out8(cpu, 0x7C, 0x80);
    for (int p = 0; p < 4; p++) pc98_out8(cpu, 0x7E, d.tiles[12][p]);
    pc98_out8(cpu, 0xA6, 0);
    rt_push16(cpu, 0x000C);
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_push16(cpu, 0xA800);
    rt_push16(cpu, 0x0000);
    rt_push16(cpu, 0x7D00);
    rt_call(cpu, vornlogo_00c8);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(plane(0, p, 0), d.tiles[12][p]);
        EXPECT_EQ(plane(0, p, 31999), d.tiles[12][p]);
    }
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

// The palette routine from inside: 00FFh programs the frame's copy; 00E6h
// decodes the bytes in the middle of the first move call.
TEST_F(DisplayTest, InnerEntriesOfThePaletteRoutines) {
    const KtLogoData& d = kt_logo_data();
    auto frame = [&](const uint8_t* pal) {
        rt_push16(cpu, DATA);
        rt_push16(cpu, VORNLOGO_PALETTE_A);
        rt_push16(cpu, L);
        rt_push16(cpu, 0x4321);
        rt_enter(cpu, 50, 0);
        for (int i = 0; i < 48; i++) rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 48 + i), pal[i]);
        cpu->cs = L;
    };
    frame(d.palette_b);
    cpu->ax = 0;
    uint16_t sp = cpu->bp + 10;
    rt_call(cpu, vornlogo_00ff);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    EXPECT_EQ(cpu->sp, sp);
    for (int j = 0; j < 16; j++) EXPECT_EQ(video_palette.palette_rgb[j][1], d.palette_b[3 * j]);
    // 00E6h: XOR [BP+SI+04C0h],BL; PUSH CX; ADD [DI-2F82h],CL; then the
    // second move from SS:DI and the programming of the frame's copy.
    frame(d.palette_c);
    cpu->si = (uint16_t)(0x0100 - 0x04C0);
    cpu->bx = 0x00F0;
    rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp + 0x0100), 0x0F);
    cpu->cx = 0x0003;
    cpu->di = (uint16_t)(cpu->bp - 48);
    uint16_t xored = (uint16_t)(cpu->bp + 0x0100), added = (uint16_t)(cpu->di - 0x2F82);
    uint8_t was = rt_read8(cpu, DATA, added);
    rt_call(cpu, vornlogo_00e6);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    EXPECT_EQ(rt_read8(cpu, cpu->ss, xored), 0xFF);
    EXPECT_EQ(rt_read8(cpu, DATA, added), (uint8_t)(was + 3));
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i)), d.palette_c[i]);
    for (int j = 0; j < 16; j++) EXPECT_EQ(video_palette.palette_rgb[j][0], d.palette_c[3 * j + 1]);
}

// 0042h: the JG on the flags given, AX the first counter value; 0123h: the
// red output of the entry whose triple offset is in DI, then the rest.
TEST_F(DisplayTest, InnerEntriesOfTheWaitAndPaletteLoops) {
    const KtLogoData& d = kt_logo_data();
    rt_push16(cpu, 2);
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_enter(cpu, 4, 0);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4), 2);
    call0(vornlogo_0026);
    int32_t before = frame_index();
    cpu->ax = 1;  // counts 1 and 2: two retraces
    rt_flags_cmp16(cpu, 0, 2);
    rt_call(cpu, vornlogo_0042);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    EXPECT_EQ(frame_index() - before, 2);
    // The palette loop from entry 1's red, with its frame in place.
    for (int j = 0; j < 16; j++) {
        video_palette.palette_rgb[j][0] = video_palette.palette_rgb[j][1] = 0x0F;
    }
    rt_push16(cpu, DATA);
    rt_push16(cpu, VORNLOGO_PALETTE_A);
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_enter(cpu, 50, 0);
    for (int i = 0; i < 48; i++) rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 48 + i), d.palette_b[i]);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 50), 1);
    pc98_out8(cpu, 0xA8, 1);
    cpu->di = 3;
    cpu->cs = L;
    rt_call(cpu, vornlogo_0123);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    EXPECT_EQ(video_palette.palette_rgb[0][0], 0x0F);  // entry 0 untouched
    EXPECT_EQ(video_palette.palette_rgb[1][0], d.palette_b[3 + 1]);
    EXPECT_EQ(video_palette.palette_rgb[1][1], 0x0F);  // entry 1's green was not written
    for (int j = 2; j < 16; j++) {
        EXPECT_EQ(video_palette.palette_rgb[j][0], d.palette_b[3 * j + 1]) << j;
        EXPECT_EQ(video_palette.palette_rgb[j][1], d.palette_b[3 * j]) << j;
    }
}

// 01ECh: the fade from the store of the step count, with both copies made.
TEST_F(DisplayTest, FadeFromItsStepCountStore) {
    const KtLogoData& d = kt_logo_data();
    rt_push16(cpu, DATA);
    rt_push16(cpu, VORNLOGO_PALETTE_B);
    rt_push16(cpu, 4);  // n, which the component routine reads
    rt_push16(cpu, L);
    rt_push16(cpu, 0x4321);
    rt_enter(cpu, 102, 0);
    for (int i = 0; i < 48; i++) {
        rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 48 + i), d.palette_b[i]);   // target
        rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 100 + i), d.palette_a[i]);  // start
    }
    cpu->cs = L;
    cpu->ax = 4;  // the step count as found in AX
    int32_t before = frame_index();
    rt_call(cpu, vornlogo_01ec);
    EXPECT_EQ(cpu->ret_ip, 0x4321);
    EXPECT_EQ(frame_index() - before, 5);
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i)), d.palette_b[i]);
}

// A step count of 0 divides by zero in the fade's component: run-time error
// 200 at the return address of that call (0000:01B9h).
void fade_of_zero_steps(CpuState* cpu) {
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x0000, 0x03AA);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, VORNLOGO_PALETTE_B);
    rt_push16(cpu, 0);
    rt_push_cs_near_call(cpu, vornlogo_01c3, 0x04D1);
}

TEST_F(DisplayTest, FadeOfZeroStepsIsRunTimeError200) {
    kt_program_clear();
    entries = kt_logo_entries();
    kt_logo_set_scenario(&entries, fade_of_zero_steps);
    KtChild r = run_child();
    EXPECT_EQ(r.out, kt_logo_message(200, 0x0000, 0x01B9) + "run returned 200\n") << r.err;
}

}  // namespace

}  // namespace vornlogo_display_test
