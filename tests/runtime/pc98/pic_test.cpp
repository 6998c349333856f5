// Interrupt controllers: masks, end-of-interrupt forms, priorities, nesting.
#include <string>

#include "tests/runtime/pc98/machine_test.h"

namespace pic_test {

namespace {

// Order in which guest handlers ran; a handler appends its IRQ number.
std::string order;

// Handler of IRQ n: notes n, ends its interrupt at the controllers, IRET.
template <int N>
void eoi_handler(CpuState* cpu) {
    order += std::to_string(N) + " ";
    if (N >= 8) pc98_out8(cpu, 0x08, 0x20);
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

// Handler that notes its IRQ and returns without ending the interrupt.
template <int N>
void no_eoi_handler(CpuState* cpu) {
    order += std::to_string(N) + " ";
    rt_iret(cpu);
}

struct PicTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        order.clear();
    }
    // Every IRQ gets its EOI handler (entry i = IRQ i).
    void hook_all_eoi() {
        static const TranslatedFn fns[16] = {
            eoi_handler<0>,  eoi_handler<1>,  eoi_handler<2>,  eoi_handler<3>,
            eoi_handler<4>,  eoi_handler<5>,  eoi_handler<6>,  eoi_handler<7>,
            eoi_handler<8>,  eoi_handler<9>,  eoi_handler<10>, eoi_handler<11>,
            eoi_handler<12>, eoi_handler<13>, eoi_handler<14>, eoi_handler<15>};
        for (int i = 0; i < 16; i++) {
            km_set_handler(i, fns[i]);
            km_hook(cpu, (uint8_t)(8 + i), i);
        }
    }
    void unmask_all() {
        pc98_out8(&cpu, 0x02, 0x00);
        pc98_out8(&cpu, 0x0A, 0x00);
    }
};

TEST_F(PicTest, PendingFollowsTheMaskWord) {
    struct Case {
        uint8_t master, slave;
        int irq;
        uint32_t pending;
    } cases[] = {
        {0x7F, 0xEF, 12, 1},  // slave IRQ 12 open on both controllers
        {0xFF, 0xEF, 12, 0},  // master IRQ 7 masked hides every slave IRQ
        {0xFF, 0x00, 15, 0},
        {0x7F, 0xFF, 12, 0},
        {0x7F, 0xEF, 11, 0},
        {0xFE, 0xFF, 0, 1},
        {0xFF, 0xFF, 0, 0},
        {0x00, 0x00, 7, 1},
    };
    for (const Case& c : cases) {
        pic_reset();
        pc98_out8(&cpu, 0x02, c.master);
        pc98_out8(&cpu, 0x0A, c.slave);
        pic_raise(c.irq);
        EXPECT_EQ(rt_irq_pending, c.pending) << std::hex << (int)c.master << "/" << (int)c.slave
                                             << " irq " << std::dec << c.irq;
        // A mask write recomputes it: opening everything makes it pending.
        pc98_out8(&cpu, 0x02, 0x00);
        pc98_out8(&cpu, 0x0A, 0x00);
        EXPECT_EQ(rt_irq_pending, 1u);
    }
}

TEST_F(PicTest, EndOfInterruptForms) {
    struct Case {
        uint16_t isr;
        uint16_t port;
        uint8_t value;
        uint16_t after;
    } cases[] = {
        {0x0005, 0x00, 0x20, 0x0004},  // non-specific: the best (lowest) bit
        {0x0005, 0x00, 0x62, 0x0001},  // specific IRQ 2
        {0x0005, 0x00, 0x67, 0x0005},  // specific IRQ 7, not in service
        {0x1080, 0x08, 0x20, 0x0080},  // slave non-specific clears only slave bits
        {0x1080, 0x00, 0x20, 0x1000},  // master non-specific clears the cascade bit
        {0x3000, 0x08, 0x64, 0x2000},  // specific at the slave: IRQ 12
        {0x0000, 0x00, 0x20, 0x0000},  // nothing in service
        {0x0005, 0x00, 0x40, 0x0005},  // other commands have no effect
        {0x0005, 0x00, 0x00, 0x0005},
        {0x0005, 0x00, 0xE0, 0x0005},
    };
    for (const Case& c : cases) {
        pc98_pic.pic_isr = c.isr;
        pc98_out8(&cpu, c.port, c.value);
        EXPECT_EQ(pc98_pic.pic_isr, c.after)
            << std::hex << c.isr << " port " << c.port << " value " << (int)c.value;
    }
}

TEST_F(PicTest, PortReadsAndNoInitialisationWords) {
    pc98_pic.pic_isr = 0x8421;
    EXPECT_EQ(pc98_in8(&cpu, 0x00), 0x21);
    EXPECT_EQ(pc98_in8(&cpu, 0x08), 0x84);
    // An initialisation command word is taken as a mask.
    pc98_out8(&cpu, 0x02, 0x11);
    pc98_out8(&cpu, 0x0A, 0x5A);
    EXPECT_EQ(pc98_in8(&cpu, 0x02), 0x11);
    EXPECT_EQ(pc98_in8(&cpu, 0x0A), 0x5A);
}

TEST_F(PicTest, PriorityOrderOfDelivery) {
    struct Case {
        std::vector<int> raised;
        const char* order;
    } cases[] = {
        {{12, 0}, "0 12 "},
        {{8, 7}, "7 8 "},  // equal keys: the lower number first
        {{6, 8}, "6 8 "},  // master 0-6 outrank every slave IRQ
        {{15, 9}, "9 15 "},
        {{3, 1, 2}, "1 2 3 "},
        {{14, 7, 5}, "5 7 14 "},
    };
    hook_all_eoi();
    for (const Case& c : cases) {
        order.clear();
        pic_reset();
        unmask_all();
        for (int irq : c.raised) pc98_pic.pic_irr |= (uint16_t)(1u << irq);
        cpu.flags = RT_IF;
        pic_deliver(&cpu);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(pc98_pic.pic_irr, 0);
        EXPECT_EQ(pc98_pic.pic_isr, 0);
    }
}

TEST_F(PicTest, SlaveIrqWaitsForTheMasterHandlersEoi) {
    km_set_handler(0, no_eoi_handler<0>);
    km_set_handler(1, eoi_handler<12>);
    km_hook(cpu, 0x08, 0);
    km_hook(cpu, 0x14, 1);
    unmask_all();
    pic_raise(0);
    pic_raise(12);
    cpu.flags = RT_IF;
    run_at(100);
    EXPECT_EQ(order, "0 ");
    EXPECT_EQ(pc98_pic.pic_isr, 0x0001);
    EXPECT_EQ(pc98_pic.pic_irr, 1u << 12);
    EXPECT_EQ(rt_irq_pending, 1u);  // pending ignores the in-service word
    pc98_out8(&cpu, 0x00, 0x20);
    run_at(200);
    EXPECT_EQ(order, "0 12 ");
    EXPECT_EQ(pc98_pic.pic_isr, 0);
}

TEST_F(PicTest, SlaveDeliverySetsTheCascadeBit) {
    km_set_handler(0, no_eoi_handler<12>);
    km_hook(cpu, 0x14, 0);
    unmask_all();
    pic_raise(12);
    cpu.flags = RT_IF;
    pic_deliver(&cpu);
    EXPECT_EQ(pc98_pic.pic_isr, 0x1080);
    pc98_out8(&cpu, 0x08, 0x20);
    EXPECT_EQ(pc98_pic.pic_isr, 0x0080);
    pc98_out8(&cpu, 0x00, 0x20);
    EXPECT_EQ(pc98_pic.pic_isr, 0x0000);
}

TEST_F(PicTest, InServiceBlocksEqualAndLowerPriority) {
    struct Case {
        uint16_t isr;
        int irq;
        bool delivered;
    } cases[] = {
        {0x0080, 9, false},  // a slave in service (cascade bit, key 112)
        {0x0080, 7, false},  // ... blocks master IRQ 7
        {0x0080, 6, true},   // ... but not master IRQ 6
        {0x0004, 2, false},  // the same IRQ
        {0x0004, 3, false},
        {0x0004, 1, true},
        {0x0001, 1, false},
    };
    hook_all_eoi();
    for (const Case& c : cases) {
        order.clear();
        pic_reset();
        unmask_all();
        pc98_pic.pic_isr = c.isr;
        pic_raise(c.irq);
        cpu.flags = RT_IF;
        pic_deliver(&cpu);
        EXPECT_EQ(!order.empty(), c.delivered) << std::hex << c.isr << " irq " << c.irq;
    }
}

// IRQ 2 handler that opens interrupts and waits at a polling point until a
// timer tick has been counted at 1000:0010.
void vsync_waits_for_tick(CpuState* cpu) {
    order += "2 ";
    rt_sti(cpu);
    uint16_t ticks = rt_read16(cpu, 0x1000, 0x10);
    for (int guard = 0; rt_read16(cpu, 0x1000, 0x10) == ticks && guard < 100000; guard++) {
        cpu->cycles += 3;
        rt_poll(cpu, 0x0123);
    }
    order += "2end ";
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

void counting_timer(CpuState* cpu) {
    order += "0 ";
    rt_write16(cpu, 0x1000, 0x10, (uint16_t)(rt_read16(cpu, 0x1000, 0x10) + 1));
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

TEST_F(PicTest, HigherPriorityNestsAfterSti) {
    km_set_handler(0, counting_timer);
    km_set_handler(1, vsync_waits_for_tick);
    km_hook(cpu, 0x08, 0);
    km_hook(cpu, 0x0A, 1);
    unmask_all();
    start_timer(2458);  // about 1 ms
    pic_raise(2);
    cpu.flags = RT_IF;
    run_at(10);
    EXPECT_EQ(order, "2 0 2end ");
    EXPECT_EQ(pc98_pic.pic_isr, 0);
}

TEST_F(PicTest, NothingIsDeliveredWhileIfIsClear) {
    km_set_handler(0, counting_timer);
    km_hook(cpu, 0x08, 0);
    unmask_all();
    pic_raise(0);
    cpu.flags = 0;
    run_at(10);
    EXPECT_EQ(order, "");
    EXPECT_EQ(rt_irq_pending, 1u);
    rt_sti(&cpu);  // runs the scheduler at once
    EXPECT_EQ(order, "0 ");
    EXPECT_EQ(rt_irq_pending, 0u);
}

TEST_F(PicTest, BiosStubHandlersEndTheInterrupt) {
    unmask_all();
    pic_raise(0);
    pic_raise(12);
    cpu.flags = RT_IF;
    run_at(10);
    EXPECT_EQ(pc98_pic.pic_isr, 0);
    EXPECT_EQ(pc98_pic.pic_irr, 0);
    EXPECT_EQ(pc98_pic.irq_counts[0], 1u);
    EXPECT_EQ(pc98_pic.irq_counts[12], 1u);
}

TEST_F(PicTest, VsyncStaysArmedUntilDelivered) {
    pc98_out8(&cpu, 0x64, 0x00);
    EXPECT_EQ(pc98_pic.vsync_armed, 1);
    cpu.flags = RT_IF;
    run_at(PC98_FRAME_PERIOD_NS / 83 + 100);  // first frame end, IRQ 2 masked
    EXPECT_EQ(pc98_pic.pic_irr & 4, 4);
    pc98_pic.pic_irr = 0;
    run_at(2 * (PC98_FRAME_PERIOD_NS / 83) + 100);  // the arming still holds
    EXPECT_EQ(pc98_pic.pic_irr & 4, 4);
    pc98_out8(&cpu, 0x02, 0xFB);
    run_at(2 * (PC98_FRAME_PERIOD_NS / 83) + 200);  // delivered through the BIOS stub
    EXPECT_EQ(pc98_pic.vsync_armed, 0);
    EXPECT_EQ(pc98_pic.irq_counts[2], 1u);
    run_at(3 * (PC98_FRAME_PERIOD_NS / 83) + 100);
    EXPECT_EQ(pc98_pic.pic_irr & 4, 0);
}

TEST_F(PicTest, StatisticsLines) {
    pc98_pic.irq_counts[0] = 5;
    pc98_pic.irq_counts[12] = 2;
    pc98_pic.irq0_late_buckets[1] = 3;
    pc98_pic.irq0_late_max_ns = 12345;
    pc98_clock.frame_counter = 7;
    std::string err = km_stderr(pc98_print_irq_stats);
    EXPECT_NE(err.find("[rt] IRQ 0: 5 interrupts\n[rt] IRQ 12: 2 interrupts\n[rt] frames: 7\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("IRQ 0 lateness: <5us 0, <20us 3, <50us 0, <100us 0, <500us 0, more 0, "
                       "max 12 us"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("PIC: pending 0000, in service 0000, masks ff/ff"), std::string::npos);
}

}  // namespace

}  // namespace pic_test
