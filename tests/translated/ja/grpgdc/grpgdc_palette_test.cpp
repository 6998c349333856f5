// The palette services and the four fades against a model of their levels
// written from the fades' closed forms; each palette write after its own
// retrace.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_palette_test {

namespace {

// Runs each service on the emulated machine while a port log records its output, then turns that
// log back into whole palettes and compares them with expected levels and frame numbers. The
// fixture keeps the source palette in a segment of its own, so a test must set DS to pal_seg and
// SI to 0x0200 (or to the last byte when DF is set) before the call. Frame numbers are measured
// from pc98_clock.frame_counter read just before the call, which is how the waits for retrace
// become visible.
struct GrpgdcPalette : KtGrpTest {
    uint16_t pal_seg = 0;
    void SetUp() override {
        KtGrpTest::SetUp();
        // 0x0100 paragraphs are 4 KB, so the 48 bytes at offset 0x0200 end well below the driver's
        // segment and are reached only through a DS that differs from it.
        pal_seg = (uint16_t)(seg - 0x0100);
    }
    void put_palette(const uint8_t* p, int n = 48) {
        for (int i = 0; i < n; i++) kt_poke8(*cpu, kt_lin(pal_seg, (uint16_t)(0x0200 + i)), p[i]);
    }
    // The palette writes of a log, one group of 16 x (A8h, ACh, AAh, AEh) per
    // palette write: the 48 component bytes in palette order (red, green,
    // blue), and the frame of each group.
    struct Written {
        std::vector<std::vector<uint8_t>> palettes;
        std::vector<int32_t> frames;
        std::string error;
    };
    Written palette_writes(const KtPortLog& log) {
        Written w;
        std::vector<KtPortAccess> p = log.of({0xA8, 0xAA, 0xAC, 0xAE});
        // A palette is 16 entries of 4 writes, 64 in all. A trailing partial group sets the error
        // and is left out by the loop below.
        if (p.size() % 64) w.error = "not whole palettes: " + std::to_string(p.size());
        for (size_t g = 0; g + 64 <= p.size(); g += 64) {
            std::vector<uint8_t> pal(48);
            for (int e = 0; e < 16; e++) {
                const KtPortAccess* a = &p[g + 4 * (size_t)e];
                // The index written to A8h must count 0 to 15 within each group. A later mismatch
                // overwrites an earlier one, so the text names the last bad entry.
                if (a[0].port != 0xA8 || a[0].value != e || a[1].port != 0xAC || a[2].port != 0xAA ||
                    a[3].port != 0xAE)
                    w.error = "order at entry " + std::to_string(e);
                // Values are kept unmasked, so tests can see high bits that went out to the port.
                pal[3 * (size_t)e] = a[1].value, pal[3 * (size_t)e + 1] = a[2].value, pal[3 * (size_t)e + 2] = a[3].value;
            }
            w.palettes.push_back(pal);
            w.frames.push_back(p[g].frame);
        }
        return w;
    }
};

TEST_F(GrpgdcPalette, WholePaletteAfterOneRetrace) {
    uint8_t p[48];
    // The largest value is 47 * 5 + 16 = 251, so nothing wraps. Byte 1 is 0x15: the port must get
    // 0x15, while the stored palette level is 5.
    for (int i = 0; i < 48; i++) p[i] = (uint8_t)(i * 5 + 0x10 * (i & 1));  // high bits too
    put_palette(p);
    cpu->ds = pal_seg, cpu->si = 0x0200;
    int32_t f0 = pc98_clock.frame_counter;
    // Zeroed so that whatever nonzero values the call leaves here show up as changes in the
    // register comparison below.
    cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
    KtRegs before = kt_regs(*cpu);
    KtPortLog log;
    ASSERT_TRUE(service(0x1110));
    Written w = palette_writes(log);
    EXPECT_EQ(w.error, "");
    ASSERT_EQ(w.palettes.size(), 1u);
    EXPECT_EQ(w.palettes[0], std::vector<uint8_t>(p, p + 48));
    EXPECT_EQ(w.frames[0], f0 + 1);
    // With 64 writes in the whole log, the service wrote to no port besides the four palette ones.
    EXPECT_EQ(log.writes().size(), 64u);
    for (int e = 0; e < 16; e++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(video_palette.palette_rgb[e][c], p[3 * e + c] & 0x0F);
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
    EXPECT_EQ(cpu->flags & (RT_CF | RT_ZF | RT_SF | RT_OF | RT_PF), RT_ZF | RT_PF);
}

// DF set: the setter reads its bytes downwards from SI.
TEST_F(GrpgdcPalette, WholePaletteWithTheDirectionFlagSet) {
    uint8_t p[48];
    for (int i = 0; i < 48; i++) p[i] = (uint8_t)(i & 15);
    put_palette(p);
    // SI starts at the last of the 48 bytes, so p[47] becomes entry 0's red and p[0] entry 15's
    // blue.
    cpu->ds = pal_seg, cpu->si = 0x0200 + 47;
    // 0x0400 in this value is DF.
    cpu->flags = 0x0602;
    KtPortLog log;
    ASSERT_TRUE(service(0x1110));
    Written w = palette_writes(log);
    ASSERT_EQ(w.palettes.size(), 1u);
    for (int i = 0; i < 48; i++) EXPECT_EQ(w.palettes[0][(size_t)i], p[47 - i]) << i;
}

TEST_F(GrpgdcPalette, OneEntry) {
    // 0x1A and 0xF5 lie beyond the 16 entries: the port gets the full byte, but the entry changed
    // is the low four bits, 10 and 5.
    for (uint8_t dl : {0x03, 0x0F, 0x1A, 0xF5}) {
        SCOPED_TRACE(dl);
        const uint8_t rgb[3] = {0x0A, 0x1B, 0x0C};
        put_palette(rgb, 3);
        cpu->ds = pal_seg, cpu->si = 0x0200, cpu->dx = (uint16_t)(0x6600 | dl);
        int32_t f0 = pc98_clock.frame_counter;
        KtPortLog log;
        ASSERT_TRUE(service(0x10F6));
        EXPECT_EQ(kt_port_text(log.writes()),
                  kt_port_text({kt_out(0xA8, dl), kt_out(0xAC, 0x0A), kt_out(0xAA, 0x1B), kt_out(0xAE, 0x0C)}));
        EXPECT_EQ(log.writes()[0].frame, f0 + 1);
        EXPECT_EQ(video_palette.palette_rgb[dl & 15][0], 0x0A);
        EXPECT_EQ(video_palette.palette_rgb[dl & 15][1], 0x0B);
        EXPECT_EQ(video_palette.palette_rgb[dl & 15][2], 0x0C);
        EXPECT_EQ(cpu->dx, 0x6600 | dl);
        EXPECT_EQ(cpu->flags & (RT_CF | RT_ZF | RT_SF | RT_OF | RT_PF), RT_ZF | RT_PF);  // XOR AH,AH
    }
}

// The level written at step k (1-16) for component p, from the closed forms.
int closed_form(uint16_t fade, int k, int p) {
    switch (fade) {
    case 0x1131: return k * p / 16;
    case 0x1177: return (16 - k) * p / 16;
    // Levels are 8.8 fixed point, and 3855 is 0x0F0F: level 15 with fraction 15. For p = 5, step 1
    // gives 3695 / 256 = 14 and step 16 gives 1295 / 256 = 5.
    case 0x11C7: return (3855 - 16 * k * (15 - p)) / 256;
    default: return p + k * (15 - p) / 16;
    }
}

TEST_F(GrpgdcPalette, FadesAgainstTheirClosedForms) {
    uint8_t p[48];
    // Components of one colour lie 3 bytes apart, so they advance by 21, which is 5 modulo 16. As
    // 5 is odd, the 16 entries run through all 16 levels.
    for (int i = 0; i < 48; i++) p[i] = (uint8_t)((i * 7) % 16);  // every level, in every colour
    for (uint16_t fade : {0x1131, 0x1177, 0x11C7, 0x1211}) {
        SCOPED_TRACE(testing::Message() << std::hex << fade);
        put_palette(p);
        cpu->ds = pal_seg, cpu->si = 0x0200;
        // Distinct values, so that a change to BX, CX or DX would show in the comparison after the
        // fade.
        cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333;
        cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        int32_t f0 = pc98_clock.frame_counter;
        KtPortLog log;
        ASSERT_TRUE(service(fade));
        Written w = palette_writes(log);
        EXPECT_EQ(w.error, "");
        ASSERT_EQ(w.palettes.size(), 16u);
        for (int k = 1; k <= 16; k++) {
            // One retrace per step: step k is written in frame f0 + k, so a fade takes 16 frames.
            EXPECT_EQ(w.frames[(size_t)k - 1], f0 + k) << k;
            for (int i = 0; i < 48; i++)
                ASSERT_EQ(w.palettes[(size_t)k - 1][(size_t)i], closed_form(fade, k, p[i])) << "step " << k << " i " << i;
        }
        for (int i = 0; i < 48; i++) {
            int target = fade == 0x1177 ? 0 : fade == 0x1211 ? 15 : p[i];
            EXPECT_EQ(w.palettes[15][(size_t)i], target);
            EXPECT_EQ(byte_at((uint16_t)(grp_fade_palette + i)), target);
            // Sixteen steps of 16 * d take off exactly d whole levels, so the fraction ends as it
            // began: 0x0F for the fade that starts from 0x0F0F, 0 for the others.
            EXPECT_EQ(byte_at((uint16_t)(grp_fade_fraction + i)), fade == 0x11C7 ? 0x0F : 0);
        }
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
    }
}

// A component above 15: the step byte is still 8-bit, so the level wanders;
// a model of the steps' 8.8 arithmetic with 8-bit wrap-around.
TEST_F(GrpgdcPalette, ComponentAboveFifteen) {
    uint8_t p[48];
    // The first three bytes are 0x13, 0x44 and 0x75, one for each colour of entry 0. The rest stay
    // within 0 to 15, and only the first three are checked.
    for (int i = 0; i < 48; i++) p[i] = (uint8_t)(i < 3 ? 0x13 + 0x31 * i : i % 16);
    for (uint16_t fade : {0x1131, 0x1177, 0x11C7, 0x1211}) {
        SCOPED_TRACE(testing::Message() << std::hex << fade);
        bool from_palette = fade == 0x1177 || fade == 0x1211, white = fade == 0x11C7 || fade == 0x1211;
        bool up = fade == 0x1131 || fade == 0x1211;
        put_palette(p);
        cpu->ds = pal_seg, cpu->si = 0x0200;
        KtPortLog log;
        ASSERT_TRUE(service(fade));
        Written w = palette_writes(log);
        ASSERT_EQ(w.palettes.size(), 16u);
        for (int i = 0; i < 3; i++) {
            // The fades at 1177h and 1211h start from the palette itself with no fraction, 1131h
            // from black, and 11C7h from 0x0F in both level and fraction.
            uint8_t level = from_palette ? p[i] : white ? 0x0F : 0, frac = from_palette ? 0 : white ? 0x0F : 0;
            // The shift drops the high four bits: 0x13 gives a step of 0x30, so 16 steps move the
            // level by 3, not 0x13. Towards or from white, 0x0F - 0x13 wraps to 0xFC and the step
            // is 0xC0, a move of 12.
            uint8_t s = (uint8_t)((white ? (uint8_t)(0x0F - p[i]) : p[i]) << 4);
            for (int k = 1; k <= 16; k++) {
                // Kept as an int so that the carry or borrow can still be seen after the fraction
                // is cut to 8 bits. With a step of 0x30 going up from 0, step 6 reaches 288: the
                // fraction becomes 32 and the level rises by one.
                int sum = up ? frac + s : frac - s;
                frac = (uint8_t)sum;
                level = (uint8_t)(level + (up ? (sum > 0xFF) : -(sum < 0)));
                EXPECT_EQ(w.palettes[(size_t)k - 1][(size_t)i], level) << "step " << k << " i " << i;
            }
        }
    }
}

}  // namespace

}  // namespace grpgdc_palette_test
