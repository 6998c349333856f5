// The driver's out-of-line helpers: the memory rule at the edges of a
// segment and of the VRAM window, and the hand-written flag helpers against
// the core's flag functions.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_helpers_test {

namespace {

const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

struct GrpgdcHelpers : KtGrpTest {};

// Each case: one access by the helpers, what it reads or leaves in memory
// and the plane, and how far the progress counter moves.
TEST_F(GrpgdcHelpers, MemoryRule) {
    pc98_out8(cpu, 0xA6, 0);
    struct Case {
        const char* what;
        uint16_t seg, off;
        int word, write;
        uint16_t value;     // written, or expected read
        uint64_t progress;  // rise of rt_progress_counter
    } cases[] = {
        {"word read at FFFFh wraps to 0000h", 0x2000, 0xFFFF, 1, 0, 0x1234, 0},
        {"word write at FFFFh wraps to 0000h", 0x2000, 0xFFFF, 1, 1, 0xBBAA, 2},
        {"even window word: one machine word access", 0xA800, 0x0102, 1, 0, 0x9A78, 3},
        {"odd window word: two byte accesses", 0xA800, 0x0101, 1, 0, 0x7856, 2},
        {"odd window word write", 0xA800, 0x0103, 1, 1, 0x1122, 2},
        {"A7FFFh is ordinary memory", 0xA000, 0x7FFF, 0, 0, 0x3C, 0},
        {"A8000h goes to the machine", 0xA000, 0x8000, 0, 0, 0xC3, 1},
        {"E7FFFh goes to the machine", 0xE000, 0x7FFF, 0, 0, 0x5D, 1},
        {"E8000h is ordinary memory", 0xE800, 0x0000, 0, 0, 0x6E, 0},
        {"unchanged byte leaves the counter", 0x3100, 0x0000, 0, 1, 0x42, 0},
        {"changed byte raises it once", 0x3100, 0x0001, 0, 1, 0x43, 1},
    };
    kt_poke8(*cpu, kt_lin(0x2000, 0xFFFF), 0x34);
    kt_poke8(*cpu, kt_lin(0x2000, 0x0000), 0x12);
    kt_poke8(*cpu, kt_lin(0x2000, 0xFFFF) + 1, 0x77);
    video_vram.vram_bytes[0x101] = 0x56;
    video_vram.vram_bytes[0x102] = 0x78;
    video_vram.vram_bytes[0x103] = 0x9A;
    video_vram.vram_bytes[0] = 0xC3;
    video_vram.vram_bytes[3 * VIDEO_PLANE_BYTES + 0x7FFF] = 0x5D;
    kt_poke8(*cpu, 0xA7FFF, 0x3C);
    kt_poke8(*cpu, 0xA8000, 0xEE);  // memory under the window is not read
    kt_poke8(*cpu, 0xE8000, 0x6E);
    kt_poke8(*cpu, 0x31000, 0x42);
    kt_poke8(*cpu, 0x31001, 0x00);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t p0 = rt_progress_counter;
        if (c.write) {
            if (c.word)
                grpgdc_write16(cpu, c.seg, c.off, c.value);
            else
                grpgdc_write8(cpu, c.seg, c.off, (uint8_t)c.value);
        } else if (c.word) {
            EXPECT_EQ(grpgdc_read16(cpu, c.seg, c.off), c.value);
        } else {
            EXPECT_EQ(grpgdc_read8(cpu, c.seg, c.off), c.value);
        }
        EXPECT_EQ(rt_progress_counter - p0, c.progress);
    }
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0xFFFF)), 0xAA);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0x0000)), 0xBB);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0xFFFF) + 1), 0x77);
    EXPECT_EQ(video_vram.vram_bytes[0x103], 0x22);
    EXPECT_EQ(video_vram.vram_bytes[0x104], 0x11);
    EXPECT_EQ(kt_peek8(*cpu, 0x31001), 0x43);
}

// Flags around the arithmetic ones: DF, IF, TF, the fixed bits, noise in the
// reserved ones, and the arithmetic flags set or clear before.
const uint16_t OTHER_BITS[] = {0x0002, 0x0702 | ARITH, 0xF02A, 0x0502 | RT_CF};

TEST_F(GrpgdcHelpers, ByteFlagHelpersAgainstTheCore) {
    CpuState ref = *cpu;
    for (uint16_t other : OTHER_BITS)
        for (unsigned a = 0; a < 256; a++) {
            ref.flags = cpu->flags = other;
            grpgdc_cmp8_10h(cpu, (uint8_t)a);
            rt_flags_cmp8(&ref, (uint8_t)a, 0x10);
            ASSERT_EQ(cpu->flags, ref.flags) << a;
            EXPECT_EQ((cpu->flags & RT_ZF) != 0, a == 0x10) << a;
            EXPECT_EQ((cpu->flags & RT_CF) != 0, a < 0x10) << a;
            EXPECT_EQ((cpu->flags & RT_OF) != 0, a >= 0x80 && a <= 0x8F) << a;
            // The setter ORs SF, ZF, PF in and clears nothing.
            cpu->flags = other;
            grpgdc_set_flags8(cpu, (uint8_t)a);
            ASSERT_EQ(cpu->flags, other | rt_flags_zsp(a, 0x80)) << a;
            for (unsigned b = 0; b < 256; b++) {
                ref.flags = cpu->flags = other;
                ASSERT_EQ(grpgdc_cmp8(cpu, (uint8_t)a, (uint8_t)b), (uint8_t)(a - b));
                rt_flags_cmp8(&ref, (uint8_t)a, (uint8_t)b);
                ASSERT_EQ(cpu->flags, ref.flags) << a << " " << b;
                for (int carry : {0, 1}) {
                    ref.flags = cpu->flags = other;
                    uint8_t r = grpgdc_sbb8(cpu, (uint8_t)a, (uint8_t)b, carry);
                    ref.flags = (uint16_t)((other & ~RT_CF) | (carry ? RT_CF : 0));
                    ASSERT_EQ(r, rt_flags_sbb8(&ref, (uint8_t)a, (uint8_t)b));
                    ASSERT_EQ(cpu->flags, ref.flags) << a << " " << b << " " << carry;
                }
            }
        }
}

// The word helpers over all 8-bit operand pairs, placed in the low byte, the
// high byte and across the sign bit.
TEST_F(GrpgdcHelpers, WordFlagHelpersAgainstTheCore) {
    CpuState ref = *cpu;
    for (uint16_t other : OTHER_BITS)
        for (unsigned a = 0; a < 256; a++)
            for (unsigned b = 0; b < 256; b++)
                for (int place = 0; place < 3; place++) {
                    uint16_t x = (uint16_t)(place == 0 ? a : place == 1 ? a << 8 : (a << 7) ^ 0x8000);
                    uint16_t y = (uint16_t)(place == 0 ? b : place == 1 ? b << 8 : b << 7);
                    ref.flags = cpu->flags = other;
                    ASSERT_EQ(grpgdc_cmp16(cpu, x, y), rt_flags_sub16(&ref, x, y));
                    ASSERT_EQ(cpu->flags, ref.flags);
                    ref.flags = cpu->flags = other;
                    ASSERT_EQ(grpgdc_add16(cpu, x, y), rt_flags_add16(&ref, x, y));
                    ASSERT_EQ(cpu->flags, ref.flags);
                    if (b == 0) {
                        ref.flags = cpu->flags = other;
                        ASSERT_EQ(grpgdc_dec16(cpu, x), (uint16_t)(x - 1));
                        rt_flags_sub16(&ref, x, 1);
                        ASSERT_EQ(cpu->flags, (uint16_t)((ref.flags & ~RT_CF) | (other & RT_CF))) << x;
                    }
                }
}

}  // namespace

}  // namespace grpgdc_helpers_test
