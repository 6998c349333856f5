// The opening's display set-up, pages, page clears through the GRCG,
// palettes at brightness levels and fades, observed in the machine's
// palette, VRAM and display controller.
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"
#include "translated/ja/op/op_scene_steps.h"

namespace op_display_test {

namespace {

// Each test pokes the program's variables and palettes at fixed offsets in its segment, loads
// registers, runs one translated routine and compares the emulated palette, video memory or
// display controller with an expectation worked out here. Palette tests put 48 bytes in memory,
// overwrite the machine's palette with junk, and compare what the routine programmed with a model
// that adds a level and clamps. Tests that count ticks or retraces call op_02fb before anything
// timed. Retrace-driven fades go on only as frames are run, so their checks depend on the exact
// number of frames run so far.
struct OpDisplayTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        place();
    }

    void put_palette(uint16_t at, const KtBytes& p) { kt_poke_bytes(*cpu, kt_lin(seg, at), p); }

    // The machine's palette in the program's order: green, red, blue.
    KtBytes shown() {
        // The machine stores red, green, blue, so components 0 and 1 change places: entry 2 fills
        // bytes 6, 7 and 8 from components 1, 0 and 2.
        KtBytes p(48);
        for (int e = 0; e < 16; e++) {
            p[(size_t)(3 * e)] = video_palette.palette_rgb[e][1];
            p[(size_t)(3 * e + 1)] = video_palette.palette_rgb[e][0];
            p[(size_t)(3 * e + 2)] = video_palette.palette_rgb[e][2];
        }
        return p;
    }

    // A uniform 7 matches no expected palette: the ramp holds every value from 0 to 15, and the
    // extreme levels give all 0 or all 15. An entry the routine fails to program therefore shows
    // up.
    void junk_palette() {
        for (int e = 0; e < 16; e++)
            for (int c = 0; c < 3; c++) video_palette.palette_rgb[e][c] = 7;
    }

    // The level goes in BL as a signed byte, so F0h means -16; BH keeps whatever it held.
    bool palette_at(uint16_t at, uint8_t level) {
        cpu->ds = seg;
        cpu->si = at;
        rt_set_lo(&cpu->bx, level);
        return call(op_0cff);
    }

    // Pages follow one another, each with its planes in order. The offset is not checked, so one
    // past the plane's size would read the next plane.
    uint8_t vram(int page, int plane, uint32_t off) {
        return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + off];
    }
};

KtBytes peek_bytes(const CpuState& cpu, uint32_t linear, size_t n) {
    KtBytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = kt_peek8(cpu, linear + (uint32_t)i);
    return b;
}

// Component c of entry e, 0 to 15.
uint8_t ramp(int e, int c) { return (uint8_t)((e + 4 * c) % 16); }

// The expected palette for a signed level. The sum is taken as an int so that it can go below 0
// before the clamp: 3 at -5 gives -2 and then 0, and 12 at 5 gives 17 and then 15.
KtBytes at_level(const KtBytes& p, int level) {
    KtBytes r(p.size());
    for (size_t i = 0; i < p.size(); i++) {
        int v = p[i] + level;
        r[i] = (uint8_t)(v < 0 ? 0 : v > 15 ? 15 : v);
    }
    return r;
}

TEST_F(OpDisplayTest, APaletteAtEveryLevelIsClampedTo0To15) {
    KtBytes p = kt_op_palette(ramp);
    put_palette(0x3A2C, p);
    for (int level : {0, 1, -1, 5, -5, 15, -15, 16, -16}) {
        SCOPED_TRACE(level);
        junk_palette();
        cpu->di = 0x4321;
        uint16_t flags = cpu->flags;
        ASSERT_TRUE(palette_at(0x3A2C, (uint8_t)level));
        EXPECT_EQ(shown(), at_level(p, level));
        EXPECT_EQ(cpu->si, 0x3A2C);
        EXPECT_EQ(cpu->di, 0x4321);
        EXPECT_EQ(cpu->flags, flags);
    }
    // The two extremes again with literal results, independent of at_level: even 15 - 16 falls
    // below 0, and even 0 + 16 exceeds 15.
    ASSERT_TRUE(palette_at(0x3A2C, 0xF0));
    EXPECT_EQ(shown(), KtBytes(48, 0));
    ASSERT_TRUE(palette_at(0x3A2C, 0x10));
    EXPECT_EQ(shown(), KtBytes(48, 15));
}

TEST_F(OpDisplayTest, TheLevelClamp) {
    // The sum is a byte, and its bit 7 is tested as a sign. 7 + F9h wraps to 0, 7 + FAh wraps to
    // 1, 15 + F0h is FFh and gives 0, and 0 + 10h is 16 and gives 15.
    struct Case {
        uint8_t component, level, out;
    } cases[] = {
        {0, 0, 0},      {15, 0, 15},    {15, 1, 15},   {0, 0xFF, 0},  {7, 0xF9, 0},
        {7, 0xFA, 1},   {3, 0x0C, 15},  {3, 0x0B, 14}, {0, 0x10, 15}, {15, 0xF0, 0},
        {0x7F, 1, 0},  // a sum with bit 7 set gives 0
    };
    for (const Case& c : cases) {
        rt_set_al(cpu, c.component);
        rt_set_lo(&cpu->bx, c.level);
        ASSERT_TRUE(call(op_0d24));
        EXPECT_EQ(rt_al(cpu), c.out) << (int)c.component << " at " << (int)c.level;
    }
}

TEST_F(OpDisplayTest, AForegroundFadeSetsThePaletteEveryFourTicks) {
    KtBytes p = kt_op_palette(ramp);
    put_palette(0x3A5C, p);
    ASSERT_TRUE(call(op_02fb));
    // Both end levels are set, so F0h to 00h by 1 makes 17 settings, and 0 to 10h by 4 makes five:
    // 0, 4, 8, 12 and 16. Equal ends still make one.
    struct Case {
        uint8_t first, last, step;
        int settings;
        bool near_wrap;  // the tick counter wraps during the fade
    } cases[] = {{0xF0, 0x00, 1, 17, false},
                 {0x00, 0xF0, 0xFF, 17, false},
                 {0x00, 0x10, 4, 5, false},
                 {0x03, 0x03, 1, 1, false},
                 {0xF0, 0x00, 1, 17, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The counter wraps after two ticks. It ends at 0042h, and the 16-bit subtraction below
        // still gives 68, which is 4 * 17.
        if (c.near_wrap) put_word(0x3A1A, 0xFFFE);
        cpu->ds = seg;
        cpu->si = 0x3A5C;
        // BH holds the last level and BL the first; both must survive the call.
        cpu->bx = (uint16_t)(c.last << 8 | c.first);
        cpu->dx = c.step;
        uint16_t ticks = word_at(0x3A1A);
        ASSERT_TRUE(call(op_0d33));
        EXPECT_EQ((uint16_t)(word_at(0x3A1A) - ticks), 4 * c.settings);
        EXPECT_EQ(shown(), at_level(p, (int8_t)c.last));
        EXPECT_EQ(cpu->bx, (uint16_t)(c.last << 8 | c.first));
    }

    // A waiting key makes every wait end at once; the key stays.
    host_key_change(0x1C, 1);
    cpu->si = 0x3A5C;
    cpu->bx = 0x00F0;
    cpu->dx = 1;
    uint16_t ticks = word_at(0x3A1A);
    ASSERT_TRUE(call(op_0d33));
    // Without the key these 17 settings would take 68 ticks. One tick is allowed for, as it may
    // fall during the call.
    EXPECT_LE((uint16_t)(word_at(0x3A1A) - ticks), 1);
    EXPECT_EQ(shown(), p);
    uint8_t code;
    EXPECT_TRUE(host_key_fifo_pop(&code, 0));
}

TEST_F(OpDisplayTest, TheCaptionPaletteFadesToBlack) {
    put_palette(0x3AEC, kt_op_palette(ramp));
    ASSERT_TRUE(call(op_02fb));
    uint16_t ticks = word_at(0x3A1A);
    // DS points away from the program, so the routine has to reach its palette without the
    // caller's DS and then put that DS back.
    cpu->ds = 0x1234;
    ASSERT_TRUE(call(op_378e));
    EXPECT_EQ(shown(), KtBytes(48, 0));
    // 17 settings of four ticks each, as in the foreground fade.
    EXPECT_EQ((uint16_t)(word_at(0x3A1A) - ticks), 68);
    EXPECT_EQ(cpu->ds, 0x1234);
}

// The background fade as the scenes start it, stepped by counted retraces.
TEST_F(OpDisplayTest, TheBackgroundFadeStepsEveryNRetraces) {
    KtBytes p = kt_op_palette(ramp);
    put_palette(0x3A8C, p);
    ASSERT_TRUE(call(op_02fb));
    struct Case {
        uint8_t rate, countdown;
        int first;  // counted retraces to the first setting
    } cases[] = {{2, 1, 1}, {4, 1, 1}, {1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The word at 3A12h selects the retrace hook's fade routine. The bytes from 39DCh on are
        // the current level, last level, step, retraces per step and countdown, followed by the
        // palette's offset.
        put_word(0x3A12, 0x0DAB);
        put_byte(0x39DC, 0xF0);
        put_byte(0x39DD, 0x00);
        put_byte(0x39DE, 0x01);
        put_byte(0x39DF, c.rate);
        put_byte(0x39E0, c.countdown);
        put_word(0x39E1, 0x3A8C);
        // This flag stays 1 while the fade runs and is cleared by the hook at the last setting. It
        // is raised here only once the parameters are in place.
        put_byte(0x39DB, 1);
        junk_palette();
        // The 17th setting comes 16 intervals after the first: rate 4 with countdown 1 sets the
        // palette at retrace 1 and ends at retrace 65.
        int last = c.first + 16 * c.rate;  // 17 settings
        run_frames(c.first - 1);
        EXPECT_EQ(shown(), KtBytes(48, 7));
        run_frames(1);
        EXPECT_EQ(shown(), KtBytes(48, 0));
        // This stops one retrace short of the end, where the 16th setting, level -1, must still be
        // showing.
        run_frames(last - c.first - 1);
        EXPECT_EQ(byte_at(0x39DB), 1);
        EXPECT_EQ(shown(), at_level(p, -1));
        run_frames(1);
        EXPECT_EQ(byte_at(0x39DB), 0);
        EXPECT_EQ(shown(), p);
        EXPECT_EQ(byte_at(0x39DC), 1);  // stepped once more after the last setting
        junk_palette();
        run_frames(3);
        EXPECT_EQ(shown(), KtBytes(48, 7));
    }

    // A countdown of 0 runs 256 counted retraces to the first step.
    put_byte(0x39DC, 0xF0);
    // The last level, step, rate and palette offset still hold from the last case. The level had
    // to be rewritten because the finished fade left it at 1.
    put_byte(0x39E0, 0);
    put_byte(0x39DB, 1);
    junk_palette();
    run_frames(255);
    EXPECT_EQ(shown(), KtBytes(48, 7));
    run_frames(1);
    EXPECT_EQ(shown(), KtBytes(48, 0));
}

// The scenes' background fade-in as its start step sets it: from black, a
// setting every n retraces, the palette itself at the 17th, and the hook
// idle after it.
TEST_F(OpDisplayTest, TheScenesFadeInReachesThePaletteAtItsSeventeenthSetting) {
    KtBytes p = kt_op_palette(ramp);
    put_palette(0x3A8C, p);
    ASSERT_TRUE(call(op_02fb));
    for (uint8_t rate : {1, 4, 10}) {
        SCOPED_TRACE(rate);
        junk_palette();
        // op_bg_fade_in is called directly and not through call(), so the program's segment is set
        // here first.
        cpu->cs = seg;
        op_bg_fade_in(cpu, 0x3A8C, rate);
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(seg, 0x3A12)), 0x0DAB);
        run_frames(1);
        EXPECT_EQ(shown(), KtBytes(48, 0));
        // The first setting took one retrace, so this reaches retrace 16 * rate, one before the
        // last setting; for rate 4 that is 64 of 65.
        run_frames(16 * rate - 1);
        EXPECT_EQ(byte_at(0x39DB), 1);
        EXPECT_EQ(shown(), at_level(p, -1));
        run_frames(1);
        EXPECT_EQ(byte_at(0x39DB), 0);
        EXPECT_EQ(shown(), p);
        junk_palette();
        // Long enough for two more settings if the hook were still fading.
        run_frames(2 * rate);
        EXPECT_EQ(shown(), KtBytes(48, 7));
    }
}

TEST_F(OpDisplayTest, ABlendStepMovesEveryComponentOneUnit) {
    KtBytes work = kt_op_palette(ramp);
    KtBytes target = kt_op_palette([](int e, int c) { return (uint8_t)((15 - e + c) % 16); });
    put_palette(0x3ABC, work);
    put_palette(0x3A2C, target);
    // Fifteen steps are enough because no two components differ by more than 15; entry 0 goes from
    // 0 to 15 in its first component and needs them all.
    for (int step = 1; step <= 15; step++) {
        junk_palette();
        cpu->ds = seg;
        cpu->si = 0x3ABC;
        cpu->di = 0x3A2C;
        ASSERT_TRUE(call(op_0d64));
        EXPECT_EQ(cpu->si, 0x3ABC);
        EXPECT_EQ(cpu->di, 0x3A2C);
        KtBytes expected(48);
        for (size_t i = 0; i < 48; i++) {
            int d = target[i] - work[i];
            // The distance moved since the start is the step count, limited to the whole
            // difference: for d = -9 it is -4 after step 4 and stays -9 from step 9 on.
            int moved = d > 0 ? (d < step ? d : step) : (-d < step ? d : -step);
            expected[i] = (uint8_t)(work[i] + moved);
        }
        ASSERT_EQ(peek_bytes(*cpu, kt_lin(seg, 0x3ABC), 48), expected) << step;
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(peek_bytes(*cpu, kt_lin(seg, 0x3ABC), 48), target);

    // Equal palettes: nothing changes, all 16 entries are programmed again.
    junk_palette();
    // SI and DI still point at the two palettes, since the calls above were checked to keep them.
    ASSERT_TRUE(call(op_0d64));
    EXPECT_EQ(shown(), target);
}

TEST_F(OpDisplayTest, OneUnitTowardsATarget) {
    struct Case {
        uint8_t al, ah, out;
        bool cf;
    } cases[] = {{3, 9, 4, true}, {9, 3, 8, false}, {5, 5, 5, false}, {0, 15, 1, true}, {15, 0, 14, false}};
    for (const Case& c : cases) {
        cpu->ax = (uint16_t)(c.ah << 8 | c.al);
        // Carry enters as the opposite of what the last case left. The third case, with equal
        // values, thus starts with it set and must come back with it clear.
        cpu->flags ^= RT_CF;
        ASSERT_TRUE(call(op_0d9e));
        EXPECT_EQ(rt_al(cpu), c.out);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf);
    }
}

TEST_F(OpDisplayTest, TheSetUpShowsPage0DrawsPage1AndClearsBoth) {
    for (int bit : {0, 1}) {
        SCOPED_TRACE(bit);
        for (uint32_t i = 0; i < VIDEO_VRAM_BYTES; i++) video_vram.vram_bytes[i] = 0x5A;
        // Only bit 2 of this byte may count: 04h has it alone and FBh has everything else, so the
        // result at 39DAh must be 40h or 0.
        kt_poke8(*cpu, 0x054D, bit ? 0x04 : 0xFB);
        // A stale value in the display controller's parameters, so that the area checks below do
        // not start from a clean state.
        video_gdc.gdc_pram[2] = 0x77;
        put_byte(0x39EE, 1);
        cpu->ax = 0x1234;
        cpu->si = 0x5678;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(op_09fe));
        KtRegs after = kt_regs(*cpu);
        for (int i = 0; i < 13; i++) EXPECT_EQ(after.w[i], before.w[i]) << i;
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_vram.access_page, 1);
        EXPECT_EQ(byte_at(0x39EE), 0);
        EXPECT_EQ(byte_at(0x39EF), 1);
        EXPECT_EQ(byte_at(0x39DA), bit ? 0x40 : 0x00);
        EXPECT_EQ(video_flags.line_mode_400, 1);
        for (uint32_t i = 0; i < VIDEO_VRAM_BYTES; i += 97)
            if (i % VIDEO_PLANE_BYTES < 32000) {
                ASSERT_EQ(video_vram.vram_bytes[i], 0) << i;
            }
        EXPECT_EQ(video_len1(), 400u);
        EXPECT_EQ(video_sad1(), 0u);
        EXPECT_EQ(video_len2(), 0u);
        // The GRCG must be off on return, or later plain writes to video memory would still go
        // through it.
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

TEST_F(OpDisplayTest, FlipsAndPageClears) {
    for (uint32_t i = 0; i < VIDEO_VRAM_BYTES; i++) video_vram.vram_bytes[i] = 0x5A;
    ASSERT_TRUE(call(op_09fe));
    ASSERT_TRUE(call(op_0a48));
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(byte_at(0x39EE), 1);
    EXPECT_EQ(byte_at(0x39EF), 0);

    // Colour 5: planes of colour bits 0 and 2 full, the others empty.
    rt_set_al(cpu, 5);
    ASSERT_TRUE(call(op_0a67));
    // Clearing both pages must leave the page selection as the flip set it.
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_vram.access_page, 0);
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off : {0u, 1u, 16000u, 31999u}) {
                SCOPED_TRACE(page * 10 + plane);
                EXPECT_EQ(vram(page, plane, off), (plane == 0 || plane == 2) ? 0xFF : 0x00);
            }
    EXPECT_EQ(vram(0, 0, 32000), 0x5A);  // beyond the 400 lines

    // One page only: the drawn one.
    rt_set_al(cpu, 8);
    ASSERT_TRUE(call(op_0a78));
    EXPECT_EQ(vram(0, 3, 100), 0xFF);
    EXPECT_EQ(vram(0, 0, 100), 0x00);
    // Page 1 still holds colour 5 from the clear before, with plane 0 full and plane 3 empty,
    // while colour 8 fills only plane 3 of page 0.
    EXPECT_EQ(vram(1, 0, 100), 0xFF);
    EXPECT_EQ(vram(1, 3, 100), 0x00);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

}  // namespace

}  // namespace op_display_test
