// The vertical-sync handler with the real machine: installation (vector,
// sound check, mask, arming), the count per frame, end of interrupt and
// re-arming, removal, and the wait for the next vertical sync.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace jo_vsync_test {

namespace {

struct JoVsync : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
    uint32_t vector0a() { return kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16; }
    void set_vector0a(uint16_t seg, uint16_t off) {
        kt_poke16(*cpu, 0x28, off);
        kt_poke16(*cpu, 0x2A, seg);
    }
    // The general registers, segment registers and SP (not the flags).
    std::vector<uint16_t> regs() {
        return {cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->si, cpu->di, cpu->bp,
                cpu->sp, cpu->cs, cpu->ds, cpu->es, cpu->ss};
    }
    void fill_regs() {
        cpu->ax = 0x1111;
        cpu->bx = 0x2222;
        cpu->cx = 0x3333;
        cpu->dx = 0x4444;
        cpu->si = 0x5555;
        cpu->di = 0x6666;
        cpu->bp = 0x7777;
    }
};

TEST_F(JoVsync, InstallHooksUnmasksAndArms) {
    set_vector0a(0x1234, 0x5678);
    pc98_out8(cpu, 0x02, 0xFF);
    pc98_pic.vsync_armed = 0;
    fill_regs();
    cpu->flags = 0x0002;
    auto before = regs();
    ASSERT_TRUE(call(jo_install_vsync));
    EXPECT_EQ(regs(), before);
    EXPECT_EQ(cs16(JO_OLD_VSYNC_VECTOR), 0x5678);
    EXPECT_EQ(cs16(JO_OLD_VSYNC_VECTOR + 2), 0x1234);
    EXPECT_EQ(vector0a(), (uint32_t)L << 16 | 0x164F);
    EXPECT_EQ(pc98_pic.master_mask, 0xFB);
    EXPECT_EQ(pc98_pic.vsync_armed, 1);
    EXPECT_EQ(cpu->flags & RT_IF, RT_IF);
}

TEST_F(JoVsync, SoundFlagFromTheMusicDriver) {
    struct Case {
        const char* name;
        bool apart;      // the INT 60h and INT 63h vectors in different segments
        uint8_t status;  // AL of INT 60h AH=09h
        uint8_t flag;
    };
    const Case cases[] = {
        {"one segment", false, 0x00, 0}, {"board", true, 0x01, 1}, {"answer 00h", true, 0x00, 1},
        {"answer 7Fh", true, 0x7F, 1},   {"bit 7", true, 0x80, 0}, {"no board", true, 0xFF, 0},
    };
    for (const Case& c : cases) {
        kt_int_calls.clear();
        if (c.apart)
            kt_sound_install_apart(cpu);
        else
            kt_sound_install(cpu);
        kt_sound.status = c.status;
        set8(JO_SOUND_FLAG, 0x55);
        ASSERT_TRUE(call(jo_install_vsync)) << c.name;
        EXPECT_EQ(var8(JO_SOUND_FLAG), c.flag) << c.name;
        EXPECT_EQ(kt_int_trace(kt_int_calls_of(0x60)), c.apart ? "60:09" : "") << c.name;
    }
}

TEST_F(JoVsync, HandlerCountsOncePerFrameAndKeepsTheRegisters) {
    ASSERT_TRUE(call(jo_install_vsync));
    set_cs16(JO_VSYNC_COUNTER, 0xFFFE);
    cpu->flags = 0x0202;
    fill_regs();
    auto before = regs();
    run_frames(5);
    EXPECT_EQ(cs16(JO_VSYNC_COUNTER), 0x0003);  // five, wrapping past FFFFh
    EXPECT_EQ(regs(), before);
    EXPECT_EQ(pc98_pic.pic_isr & 0x04, 0);  // the end of interrupt was sent
    EXPECT_EQ(pc98_pic.vsync_armed, 1);     // armed for the next frame
    EXPECT_EQ(pc98_pic.irq_counts[2], 5u);
    // With interrupts off nothing is counted; the request waits.
    cpu->flags = 0x0002;
    run_frames(3);
    EXPECT_EQ(cs16(JO_VSYNC_COUNTER), 0x0003);
}

TEST_F(JoVsync, HandlerOnItsOwn) {
    // Entered as the interrupt: EOI 22h to port 00h, port 64h armed again,
    // every register and the flags as they were.
    pc98_pic.pic_isr = 0x0004;
    pc98_pic.vsync_armed = 0;
    set_cs16(JO_VSYNC_COUNTER, 0x0041);
    fill_regs();
    cpu->flags = 0x0A83;
    auto before = regs();
    jo_push16(cpu, 0x0A83);
    jo_push16(cpu, L);
    jo_push16(cpu, 0x2000);
    rt_call(cpu, jo_vsync_handler);
    EXPECT_EQ(cpu->ret_ip, 0x2000);
    EXPECT_EQ(cpu->ret_cs, L);
    EXPECT_EQ(cpu->flags, 0x0A83);
    EXPECT_EQ(regs(), before);
    EXPECT_EQ(cs16(JO_VSYNC_COUNTER), 0x0042);
    EXPECT_EQ(pc98_pic.pic_isr, 0);
    EXPECT_EQ(pc98_pic.vsync_armed, 1);
}

TEST_F(JoVsync, RemoveMasksAndRestores) {
    set_vector0a(0x1234, 0x5678);
    ASSERT_TRUE(call(jo_install_vsync));
    fill_regs();
    auto before = regs();
    ASSERT_TRUE(call(jo_remove_vsync));
    EXPECT_EQ(regs(), before);
    EXPECT_EQ(vector0a(), 0x12345678u);
    EXPECT_EQ(pc98_pic.master_mask & 0x04, 0x04);
    // A second call restores the vector again: the saved words stay.
    set_vector0a(0x4321, 0x8765);
    pc98_out8(cpu, 0x02, 0x00);
    ASSERT_TRUE(call(jo_remove_vsync));
    EXPECT_EQ(vector0a(), 0x12345678u);
    EXPECT_EQ(pc98_pic.master_mask, 0x04);
    // Never installed (0:0 saved): nothing changes.
    set_cs16(JO_OLD_VSYNC_VECTOR, 0);
    set_cs16(JO_OLD_VSYNC_VECTOR + 2, 0);
    set_vector0a(0x4321, 0x8765);
    pc98_out8(cpu, 0x02, 0x00);
    ASSERT_TRUE(call(jo_remove_vsync));
    EXPECT_EQ(vector0a(), 0x43218765u);
    EXPECT_EQ(pc98_pic.master_mask, 0x00);
}

TEST_F(JoVsync, WaitReturnsAfterTheNextVsyncAndKeepsAx) {
    ASSERT_TRUE(call(jo_install_vsync));
    cpu->flags = 0x0202;
    run_frames(1);
    for (int i = 0; i < 3; i++) {
        uint16_t c0 = cs16(JO_VSYNC_COUNTER);
        int32_t f0 = pc98_frame_counter();
        cpu->ax = 0xABCD;
        ASSERT_TRUE(call(jo_wait_vsync));
        EXPECT_EQ(cpu->ax, 0xABCD);
        EXPECT_EQ(cs16(JO_VSYNC_COUNTER), (uint16_t)(c0 + 1));
        EXPECT_EQ(pc98_frame_counter() - f0, 1);
    }
    // The counter routines.
    set_cs16(JO_VSYNC_COUNTER, 0x0123);
    ASSERT_TRUE(call(jo_get_vsync_counter));
    EXPECT_EQ(cpu->ax, 0x0123);
    cpu->ax = 0x7777;
    ASSERT_TRUE(call(jo_reset_vsync_counter));
    EXPECT_EQ(cs16(JO_VSYNC_COUNTER), 0);
    EXPECT_EQ(cpu->ax, 0x7777);
}

}  // namespace

}  // namespace jo_vsync_test
