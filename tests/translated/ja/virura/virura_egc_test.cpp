// EGC on and off, the 192-line block copy through the EGC and the restore of
// the saved background, run on the real machine.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

namespace virura_egc_test {

namespace {

const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

// The register set the driver loads, by port 4A0h + 2i.
const uint16_t standard_set[8] = {0xFFF0, 0x00FF, 0x28F0, 0x0000, 0xFFFF, 0, 0x0000, 0x027F};

struct ViruraEgc : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        video_set_egc_present(1);
    }
    void expect_egc_on_with_standard_set() {
        EXPECT_EQ(video_egc.egc_enabled, 1);
        EXPECT_EQ(video_egc.egc_permission, 0);
        EXPECT_EQ(video_grcg.grcg_mode, 0x80);
        for (int i = 0; i < 8; i++)
            if (i != 5) {
                EXPECT_EQ(video_egc.egc_regs[i], standard_set[i]) << std::hex << 0x4A0 + 2 * i;
            }
    }
    // Lines 200-391 of the page copied over lines 0-191, all four planes.
    static KtVram restored(KtVram v, int page) {
        for (int k = 0; k < 4; k++)
            memmove(&v.at(page, k, 0), &v.at(page, k, 0x3E80), 0x3C00);
        return v;
    }
};

TEST_P(ViruraEgc, EgcOnLoadsTheStandardSet) {
    cpu->ax = 0x1234, cpu->dx = 0x5678;
    cpu->flags = 0x0402 | ARITH;  // IF clear, DF set
    KtRegs before = kt_regs(*cpu);
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    ASSERT_TRUE(call(virura_004c));
    expect_egc_on_with_standard_set();
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "flags ret_ip");
    EXPECT_EQ(cpu->flags, 0x0602 | ARITH);  // only IF changed
    std::vector<int> ports(4, KT_NS_OUT8);
    ports.insert(ports.end(), 7, KT_NS_OUT16);
    EXPECT_EQ(cpu->cycles - c0, 36 + kt_port_cycles(ports));
}

// 4A2h is written before 4A8h: a pattern source in 4A2h that blocks the
// mask is cleared first.
TEST_P(ViruraEgc, MaskWrittenAfterThePatternSource) {
    ASSERT_TRUE(call(virura_004c));
    pc98_out8(cpu, 0x6A, 0x07);
    pc98_out8(cpu, 0x6A, 0x06);
    pc98_out16(cpu, 0x4A2, 0x6000);
    pc98_out16(cpu, 0x4A8, 0x1234);
    ASSERT_EQ(video_egc.egc_regs[4], 0xFFFF);  // blocked
    video_egc.egc_regs[4] = 0x1234;
    ASSERT_TRUE(call(virura_004c));
    expect_egc_on_with_standard_set();
}

// Interrupts are off while the registers are loaded: a waiting request is
// taken at the closing STI and finds the whole set in place.
uint16_t seen_length;
int seen_enabled = -1;
void egc_irq(CpuState* cpu) {
    seen_length = video_egc.egc_regs[7];
    seen_enabled = video_egc.egc_enabled;
    pc98_pic.pic_isr = 0;
    rt_iret(cpu);
}

TEST_P(ViruraEgc, WaitingInterruptTakenAtTheClosingSti) {
    video_egc.egc_regs[7] = 0;
    seen_enabled = -1;
    request_irq2(egc_irq);
    cpu->flags = 0x0202;
    ASSERT_TRUE(call(virura_004c));
    EXPECT_EQ(seen_enabled, 1);
    EXPECT_EQ(seen_length, 0x027F);
}

TEST_P(ViruraEgc, EgcOffTwiceLeavesWhatOnceLeaves) {
    ASSERT_TRUE(call(virura_004c));
    pc98_out16(cpu, 0x4A0, 0xFFF3);
    pc98_out16(cpu, 0x4A8, 0x00F0);
    cpu->ax = 0x12FF, cpu->dx = 0x5678;
    cpu->flags = 0x0002 | RT_CF | RT_SF | RT_OF | RT_AF;
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    ASSERT_TRUE(call(virura_0094));
    EXPECT_EQ(cpu->cycles - c0, 21 + kt_port_cycles({KT_NS_OUT16, KT_NS_OUT16, KT_NS_OUT8, KT_NS_OUT8,
                                                     KT_NS_OUT8, KT_NS_OUT8}));
    EXPECT_EQ(cpu->ax, 0x12FF);
    EXPECT_EQ(cpu->dx, 0x5678);
    EXPECT_EQ(cpu->flags, 0x0202 | RT_ZF | RT_PF);
    Egc once = video_egc;
    Grcg grcg_once = video_grcg;
    EXPECT_EQ(once.egc_enabled, 0);
    EXPECT_EQ(once.egc_permission, 0);
    EXPECT_EQ(grcg_once.grcg_mode, 0);
    EXPECT_EQ(once.egc_regs[0], 0xFFF0);
    EXPECT_EQ(once.egc_regs[4], 0xFFFF);
    ASSERT_TRUE(call(virura_0094));
    EXPECT_EQ(memcmp(&once, &video_egc, sizeof once), 0);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

TEST_P(ViruraEgc, BlockCopyMovesLines200To391OverLines0To191) {
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        KtVram v = kt_vram_random((uint32_t)(11 + page));
        kt_vram_restore(v);
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        cpu->ds = cpu->es = 0xA800;
        cpu->si = 0x3E80, cpu->di = 0;
        cpu->ax = 0x1111, cpu->dx = 0x2222, cpu->cx = 5;
        cpu->flags = 0x0602;
        uint64_t c0 = cpu->cycles;
        kt_port_fraction_reset();
        ASSERT_TRUE(call(virura_00b9));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), restored(v, page)), "");
        EXPECT_EQ(cpu->si, 0x7A80);
        EXPECT_EQ(cpu->di, 0x3C00);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->ax, 0x027F);  // as the last word write left them
        EXPECT_EQ(cpu->dx, 0x04AE);
        EXPECT_EQ(cpu->flags & (RT_DF | RT_IF), RT_IF);
        EXPECT_EQ(video_egc.egc_enabled, 0);
        std::vector<int> ports(4, KT_NS_OUT8);
        ports.insert(ports.end(), 7 + 2 + 2, KT_NS_OUT16);
        ports.insert(ports.end(), 4, KT_NS_OUT8);
        EXPECT_EQ(cpu->cycles - c0, 14 + 7680 + 36 + 21 + kt_port_cycles(ports));
    }
}

// The entries inside the routines, each with the stack and registers that
// its point of the routine expects.
TEST_P(ViruraEgc, EgcOnEntriesInsideTheRoutine) {
    // 004Dh: interrupts as the caller left them until the closing STI.
    cpu->flags = 0x0002;
    cpu->ax = 0x1234, cpu->dx = 0x5678;
    ASSERT_TRUE(call(virura_004d));
    expect_egc_on_with_standard_set();
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_TRUE(cpu->flags & RT_IF);
    ASSERT_TRUE(call(virura_0094));

    // 004Eh: the caller pushed the word that the closing POP AX takes.
    virura_push16(cpu, 0xBEEF);
    virura_push16(cpu, 0x7777);
    uint16_t sp = cpu->sp;
    cpu->ax = 0x1111;
    rt_call(cpu, virura_004e);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp + 4);
    EXPECT_EQ(cpu->ax, 0x7777);
    expect_egc_on_with_standard_set();
    ASSERT_TRUE(call(virura_0094));

    // 0059h: AX and DX pushed, the EGC switched on; AL is the GRCG mode.
    for (uint8_t mode : {0x80, 0x00}) {
        SCOPED_TRACE(mode);
        pc98_out8(cpu, 0x6A, 0x07);
        pc98_out8(cpu, 0x6A, 0x05);
        virura_push16(cpu, 0xBEEF);
        virura_push16(cpu, 0xAAAA);
        virura_push16(cpu, 0xDDDD);
        cpu->ax = mode;
        rt_call(cpu, virura_0059);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        EXPECT_EQ(cpu->ax, 0xAAAA);
        EXPECT_EQ(cpu->dx, 0xDDDD);
        EXPECT_EQ(video_egc.egc_enabled, 1);
        EXPECT_EQ(video_grcg.grcg_mode, mode);
        EXPECT_EQ(egc_path(), mode == 0x80);  // VRAM reaches the EGC only with bit 7
        ASSERT_TRUE(call(virura_0094));
    }
}

TEST_P(ViruraEgc, BlockCopyEntriesInsideTheRoutine) {
    KtVram v = kt_vram_random(5);
    // 00C3h: the caller switched the EGC on and set its registers.
    kt_vram_restore(v);
    pc98_out8(cpu, 0xA6, 0);
    ASSERT_TRUE(call(virura_004c));
    pc98_out16(cpu, 0x4AE, 0x000F);
    cpu->ds = cpu->es = 0xB000;
    cpu->si = 0x3E80, cpu->di = 0;
    ASSERT_TRUE(call(virura_00c3));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), restored(v, 0)), "");
    EXPECT_EQ(video_egc.egc_regs[7], 0x027F);
    EXPECT_EQ(video_egc.egc_enabled, 0);

    // 00CCh: the same from the count.
    kt_vram_restore(v);
    ASSERT_TRUE(call(virura_004c));
    cpu->ds = cpu->es = 0xA800;
    cpu->si = 0x3E80, cpu->di = 0;
    ASSERT_TRUE(call(virura_00cc));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), restored(v, 0)), "");
    EXPECT_EQ(cpu->cx, 0);

    // 00CFh with CX = 0 moves nothing and only switches the EGC off.
    kt_vram_restore(v);
    ASSERT_TRUE(call(virura_004c));
    cpu->cx = 0;
    cpu->si = 0x3E80, cpu->di = 0;
    cpu->flags |= RT_DF;
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(call(virura_00cf));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    EXPECT_EQ(cpu->si, 0x3E80);
    EXPECT_EQ(cpu->di, 0);
    EXPECT_FALSE(cpu->flags & RT_DF);
    EXPECT_EQ(video_egc.egc_enabled, 0);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
    EXPECT_GE(cpu->cycles - c0, 4u + 21u);

    // 00CFh with a count: that many words.
    ASSERT_TRUE(call(virura_004c));
    cpu->cx = 40;  // one line
    cpu->si = 0x3E80, cpu->di = 0;
    ASSERT_TRUE(call(virura_00cf));
    KtVram one_line = v;
    for (int k = 0; k < 4; k++) memmove(&one_line.at(0, k, 0), &one_line.at(0, k, 0x3E80), 80);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), one_line), "");

    // 00D2h: the EGC off, and back.
    ASSERT_TRUE(call(virura_004c));
    ASSERT_TRUE(call(virura_00d2));
    EXPECT_EQ(video_egc.egc_enabled, 0);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
}

TEST_P(ViruraEgc, RestoreBackgroundKeepsDsAndLeavesEsA800) {
    KtVram v = kt_vram_random(9);
    kt_vram_restore(v);
    pc98_out8(cpu, 0xA6, 1);
    cpu->ds = 0x0640, cpu->es = 0x0650;
    cpu->flags = 0x0602;
    ASSERT_TRUE(service(0x072C));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), restored(v, 1)), "");
    EXPECT_EQ(cpu->ds, 0x0640);
    EXPECT_EQ(cpu->es, 0xA800);
    EXPECT_EQ(cpu->cx, 0);
    EXPECT_EQ(cpu->si, 0x7A80);
    EXPECT_EQ(cpu->di, 0x3C00);
    EXPECT_EQ(cpu->flags & (RT_DF | RT_IF), RT_IF);

    // 0730h: AX = the destination segment, the caller's DS word on top of the
    // far return.
    kt_vram_restore(v);
    pc98_out8(cpu, 0xA6, 0);
    virura_push16(cpu, 0x1234);
    virura_push16(cpu, 0x0BEE);
    virura_push16(cpu, 0x0777);
    cpu->ax = 0xB800;
    rt_call(cpu, virura_0730);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    EXPECT_EQ(cpu->ds, 0x0777);
    EXPECT_EQ(cpu->es, 0xB800);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), restored(v, 0)), "");
}

KT_VIRURA_BUILDS(ViruraEgc);

}  // namespace

}  // namespace virura_egc_test
