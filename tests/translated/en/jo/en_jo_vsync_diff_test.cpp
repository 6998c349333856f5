// The vertical-sync routines of the English build against their
// instructions rebuilt at their offsets and run by the interpreter: the
// installation with and without sound drivers, the removal, the counter's
// read and reset, and the wait, in which the machine delivers the sync to
// the handler in both runs. Both runs must agree in registers, memory,
// instruction counts and polling points.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_vsync_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_vsync_diff_test {

namespace {

struct EnJoVsyncDiff : KtJoTest {
    EnJoVsyncDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        KtBytes bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_vsync_listing(), &bytes, &error)) << error;
        kt_image_put(image, 0x15A0, bytes);
    }
    void TearDown() override {
        kt_int_reset();
        KtJoTest::TearDown();
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        return s;
    }
    // DS the data segment, the program's stack, the master mask `mask`.
    std::function<void(CpuState*)> regs(uint8_t mask, std::function<void(CpuState*)> more = {}) {
        return [this, mask, more](CpuState* c) {
            c->ds = c->es = data_seg();
            c->ss = (uint16_t)(L + JO_SEG_STACK);
            c->sp = JO_STACK_TOP;
            c->ax = 0x1111;
            c->bx = 0x2222;
            c->cx = 0x3333;
            c->dx = 0x4444;
            c->si = 0x5555;
            c->di = 0x6666;
            pc98_out8(c, 0x02, mask);
            if (more) more(c);
        };
    }
    uint8_t mask() { return pc98_in8(cpu, 0x02); }
    uint32_t vector(uint8_t v) { return (uint32_t)kt_peek16(*cpu, v * 4u + 2) << 16 | kt_peek16(*cpu, v * 4u); }
};

TEST_F(EnJoVsyncDiff, InstallAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        int drivers;  // 0: vectors 60h and 63h in one segment; 1: the fakes
                      // in one segment; 2: each in its own
        uint8_t status, mask_before;
        uint8_t flag;
        size_t music_calls;  // INT 60h calls of both runs
    } cases[] = {
        {"vectors 60h and 63h in one segment", 0, 0x01, 0xFF, 0, 0},
        {"drivers in one segment", 1, 0x01, 0x3C, 0, 0},
        {"drivers apart, no board", 2, 0xFF, 0x04, 0, 2},
        {"drivers apart, a board", 2, 0x01, 0xA5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_int_calls.clear();
        if (c.drivers == 1) kt_sound_install(cpu);
        if (c.drivers == 2) kt_sound_install_apart(cpu);
        kt_sound.status = c.status;
        const uint32_t old = vector(0x0A);
        KtDiffResult r = kt_diff_case(cpu, routine(0x15BB, jo_install_vsync), {c.name, regs(c.mask_before, [&](CpuState* cp) {
                                          rt_write8(cp, L, JO_VSYNC_UNUSED_BYTE, 0x77);
                                          rt_write8(cp, data_seg(), JO_SOUND_FLAG, 0x55);
                                          if (c.drivers == 0) rt_write16(cp, 0, 0x018E, rt_read16(cp, 0, 0x0182));
                                      })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        for (int i = 0; i < 6; i++) EXPECT_EQ(t.w[i], r.listing.regs.w[i]);
        EXPECT_EQ(t.w[1], 0x2222);  // BX kept
        EXPECT_EQ(var8(JO_SOUND_FLAG), c.flag);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_VSYNC_UNUSED_BYTE)), 0);
        EXPECT_EQ(mask(), (uint8_t)(c.mask_before & 0xFB));
        EXPECT_EQ(vector(0x0A), (uint32_t)L << 16 | 0x164F);
        EXPECT_EQ(cs16(JO_OLD_VSYNC_VECTOR), (uint16_t)old);
        EXPECT_EQ(cs16(JO_OLD_VSYNC_VECTOR + 2), (uint16_t)(old >> 16));
        const std::vector<KtIntCall> music = kt_int_calls_of(0x60);
        ASSERT_EQ(music.size(), c.music_calls);
        for (const KtIntCall& m : music) {
            EXPECT_EQ(m.ax >> 8, 0x09);
            EXPECT_EQ(m.bx, kt_peek16(*cpu, 0x018E));  // the PCM driver's segment, as loaded
        }
        // Put the vector back for the next case.
        kt_poke16(*cpu, 0x0A * 4, (uint16_t)old);
        kt_poke16(*cpu, 0x0A * 4 + 2, (uint16_t)(old >> 16));
    }
}

TEST_F(EnJoVsyncDiff, RemoveAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t saved_off, saved_seg;
        uint8_t mask_before, mask_after;
    } cases[] = {
        {"nothing installed", 0, 0, 0x00, 0x00},
        {"installed", 0x1234, 0xF800, 0x81, 0x85},
        {"offset 0 in a segment", 0x0000, 0x0060, 0x7A, 0x7E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffResult r = kt_diff_case(cpu, routine(0x1629, jo_remove_vsync), {c.name, regs(c.mask_before, [&](CpuState* cp) {
                                          rt_write16(cp, L, JO_OLD_VSYNC_VECTOR, c.saved_off);
                                          rt_write16(cp, L, JO_OLD_VSYNC_VECTOR + 2, c.saved_seg);
                                          rt_write16(cp, 0, 0x0A * 4, 0x164F);
                                          rt_write16(cp, 0, 0x0A * 4 + 2, L);
                                      })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[0], 0x1111);
        EXPECT_EQ(t.w[3], 0x4444);
        EXPECT_EQ(mask(), c.mask_after);
        const bool restored = c.saved_off || c.saved_seg;
        EXPECT_EQ(vector(0x0A), restored ? (uint32_t)c.saved_seg << 16 | c.saved_off : (uint32_t)L << 16 | 0x164F);
        EXPECT_EQ(cs16(JO_OLD_VSYNC_VECTOR), c.saved_off);  // the saved words stay
    }
}

TEST_F(EnJoVsyncDiff, CounterReadAndResetAgreeWithTheirInstructions) {
    for (uint16_t n : {0x0000, 0x0003, 0xFFFF}) {
        SCOPED_TRACE(n);
        auto at = [&](CpuState* cp) { rt_write16(cp, L, JO_VSYNC_COUNTER, n); };
        KtDiffResult r = kt_diff_case(cpu, routine(0x15AE, jo_get_vsync_counter), {"read", regs(0xFF, at)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0], n);
        r = kt_diff_case(cpu, routine(0x15B3, jo_reset_vsync_counter), {"reset", regs(0xFF, at)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0], 0x1111);
        EXPECT_EQ(cs16(JO_VSYNC_COUNTER), 0);
    }
}

TEST_F(EnJoVsyncDiff, WaitAgreesWithItsInstructionsAcrossTheHandler) {
    // The handler installed and armed: the sync reaches it at the wait's
    // polling point in both runs, and the wait returns on the change. Each
    // case waits for a sync of its own, so the handler must have re-armed
    // the interrupt in the case before.
    ASSERT_TRUE(call(jo_install_vsync));
    for (uint16_t n : {0x0000, 0x7FFF, 0xFFFF}) {
        SCOPED_TRACE(n);
        KtDiffResult r = kt_diff_case(cpu, routine(0x15A0, jo_wait_vsync), {"wait", regs(mask(), [&](CpuState* cp) {
                                          rt_write16(cp, L, JO_VSYNC_COUNTER, n);
                                          cp->flags |= RT_IF;
                                      })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(cs16(JO_VSYNC_COUNTER), (uint16_t)(n + 1));  // one sync counted
        EXPECT_EQ(r.translation.regs.w[0], 0x1111);             // AX kept
        EXPECT_EQ(r.translation.regs.w[12] & RT_ZF, 0);         // the last comparison's
        ASSERT_FALSE(r.translation.polls.empty());
        for (const KtPoll& p : r.translation.polls) EXPECT_EQ(p.key & 0xFFFF, 0x15AAu);
    }
    call(jo_remove_vsync);
}

}  // namespace

}  // namespace en_jo_vsync_diff_test
