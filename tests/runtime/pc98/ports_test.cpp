// Port dispatch: time charges, silent and logged ports, the sound-board port
// group under the four sound settings, and the display status with its
// busy-wait leap.
#include <math.h>

#include <algorithm>

#include "tests/runtime/pc98/machine_test.h"

namespace ports_test {

namespace {

using PortsTest = MachineTest;

TEST_F(PortsTest, ExactTimeChargePerAccess) {
    struct Case {
        const char* what;
        int32_t rate;
        uint64_t cycles;  // after 1000 accesses
    } cases[] = {
        {"in8", 12000, 10380}, {"in16", 12000, 6720}, {"out8", 12000, 7788},
        {"out16", 12000, 5040}, {"in8", 1, 0},        {"in16", 7, 3},
    };
    for (const Case& c : cases) {
        pc98_clock.cycles_per_ms = c.rate;
        pc98_clock.port_cycle_millionths = 0;
        cpu.cycles = 0;
        std::string w = c.what;
        km_stderr([&] {  // the second port of each word access is logged
            for (int i = 0; i < 1000; i++) {
                if (w == "in8") pc98_in8(&cpu, 0x42);
                if (w == "in16") pc98_in16(&cpu, 0x42);
                if (w == "out8") pc98_out8(&cpu, 0x5F, 0);
                if (w == "out16") pc98_out16(&cpu, 0x73, 0);
            }
        });
        EXPECT_EQ(cpu.cycles, c.cycles) << c.what << " at " << c.rate;
    }
}

TEST_F(PortsTest, EveryAccessRaisesTheProgressCounter) {
    uint64_t before = rt_progress_counter;
    pc98_in8(&cpu, 0x42);
    pc98_out8(&cpu, 0x5F, 0);
    pc98_in16(&cpu, 0x42);
    pc98_out16(&cpu, 0x5F, 0);
    EXPECT_EQ(rt_progress_counter, before + 4);
}

TEST_F(PortsTest, SilentAndLoggedPorts) {
    struct Case {
        bool write;
        uint16_t port;
        uint8_t value;  // written, or expected read
        int mode;
        const char* log;  // "" for none
    } cases[] = {
        {false, 0x0088, 0xFF, 3, ""},
        {false, 0x0188, 0xFF, 0, ""},
        {false, 0x0288, 0xFF, 3, ""},
        {false, 0x0388, 0xFF, 3, ""},
        {false, 0x0089, 0xFF, 3, "[rt] in8 port 0089 -> ff (not modelled)\n"},
        {false, 0x0062, 0xFF, 3, "[rt] in8 port 0062 -> ff (not modelled)\n"},
        {false, 0x00A1, 0xFF, 3, "[rt] in8 port 00a1 -> ff (not modelled)\n"},
        {false, 0xA460, 0xFF, 2, ""},
        {false, 0xA460, 0xFF, 0, ""},
        {false, 0x0031, 0x80, 3, ""},
        {false, 0x0042, 0x94, 3, ""},
        {true, 0x0288, 0x00, 3, ""},
        {true, 0x0088, 0x12, 3, ""},
        {true, 0x008A, 0x12, 3, ""},
        {true, 0x018C, 0x12, 3, ""},  // high bank absent: dropped
        {true, 0x005F, 0x00, 3, ""},
        {true, 0x0073, 0x00, 3, ""},
        {true, 0x0075, 0x00, 3, ""},
        {true, 0x0061, 0x00, 3, "[rt] out8 port 0061 = 00 (not modelled)\n"},
        {true, 0x0060, 0x4B, 3, "[rt] out8 port 0060 = 4b (not modelled)\n"},
        {true, 0x0031, 0x01, 3, "[rt] out8 port 0031 = 01 (not modelled)\n"},
        {true, 0x0089, 0x01, 3, "[rt] out8 port 0089 = 01 (not modelled)\n"},
    };
    for (const Case& c : cases) {
        pc98_sound_mode = c.mode;
        uint8_t got = 0;
        std::string err = km_stderr([&] {
            if (c.write)
                pc98_out8(&cpu, c.port, c.value);
            else
                got = pc98_in8(&cpu, c.port);
        });
        EXPECT_EQ(err, c.log) << std::hex << c.port;
        if (!c.write) {
            EXPECT_EQ(got, c.value) << std::hex << c.port;
        }
    }
}

TEST_F(PortsTest, WordAccessIsTwoBytePorts) {
    pc98_out16(&cpu, 0x02, 0xA55A);  // mask low, then 03h as a byte port
    EXPECT_EQ(pc98_pic.master_mask, 0x5A);
    pc98_pic.pic_isr = 0x0012;
    std::string err = km_stderr([&] { EXPECT_EQ(pc98_in16(&cpu, 0xFFFF), 0x12FF); });
    EXPECT_EQ(err, "[rt] in8 port ffff -> ff (not modelled)\n");  // then 0000h: wraps
    err = km_stderr([&] { pc98_out16(&cpu, 0x0A, 0x1234); });
    EXPECT_EQ(pc98_pic.slave_mask, 0x34);
    EXPECT_EQ(err, "[rt] out8 port 000b = 12 (not modelled)\n");
}

TEST_F(PortsTest, VideoPortsGoToTheVideoPartFirst) {
    std::string err = km_stderr([&] {
        for (uint16_t p : {0x68, 0x6A, 0x6C, 0x6E, 0x7C, 0x7E, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
                           0xA8, 0xA9, 0xAA, 0xAC, 0xAE, 0x4A0, 0x4AF})
            pc98_out8(&cpu, p, 0);
        pc98_in8(&cpu, 0xA9);
    });
    EXPECT_EQ(err, "");
    // A0h is a video write but the machine's status read.
    pc98_out8(&cpu, 0xA0, 0x00);
    EXPECT_EQ(pc98_in8(&cpu, 0xA0) & 0x04, 0x04);
}

TEST_F(PortsTest, SoundSettingsAndA460) {
    struct Step {
        bool write;
        uint16_t port;
        uint8_t value;
    };
    struct Case {
        int mode;
        std::vector<Step> steps;  // reads check their value
    } cases[] = {
        // 86 board: identification and high bank only after A460h bit 0.
        {3, {{true, 0x188, 0xFF}, {false, 0x18A, 0x00}, {false, 0x18C, 0xFF}, {false, 0xA460, 0x40},
             {true, 0xA460, 0x01}, {false, 0x18A, 0x01}, {false, 0xA460, 0x41},
             {true, 0xA460, 0x07}, {false, 0xA460, 0x43}}},
        // OPNA: the chip identifies as 01h; A460h absent but its value kept.
        {2, {{true, 0x188, 0xFF}, {false, 0x18A, 0x01}, {false, 0xA460, 0xFF}, {true, 0xA460, 0x07}}},
        // 26k: a board whose chip reads 00h, no high bank.
        {1, {{true, 0x188, 0xFF}, {false, 0x18A, 0x00}, {false, 0x188, 0x00}, {false, 0x18C, 0xFF},
             {false, 0x18E, 0xFF}, {true, 0x188, 0x21}, {false, 0x18A, 0x00}}},
        // none: FFh everywhere, the address is still latched.
        {0, {{true, 0x188, 0xFF}, {false, 0x18A, 0xFF}, {false, 0x188, 0xFF}, {false, 0x18C, 0xFF}}},
    };
    for (const Case& c : cases) {
        pc98_reset_state();
        pc98_sound_mode = c.mode;
        pc98_clock.fast_time = 1;
        for (const Step& s : c.steps) {
            if (s.write)
                pc98_out8(&cpu, s.port, s.value);
            else
                EXPECT_EQ(pc98_in8(&cpu, s.port), s.value)
                    << "mode " << c.mode << " port " << std::hex << s.port;
        }
        EXPECT_EQ(pc98_ports.opna_latch[0], c.mode == 1 ? 0x21 : 0xFF);
    }
    EXPECT_EQ(pc98_ports.a460_value, 0);
    pc98_sound_mode = 2;
    pc98_out8(&cpu, 0xA460, 0x07);
    EXPECT_EQ(pc98_ports.a460_value, 3);
}

TEST_F(PortsTest, SoundWritesForceTheScheduler) {
    struct Case {
        int mode;
        uint16_t port;
        bool forced;
    } cases[] = {
        {0, 0x188, false}, {1, 0x188, true},  {1, 0x18A, true},  {1, 0x18C, false},
        {3, 0x18C, false}, {3, 0x18A, true},  {2, 0x18E, true},
    };
    for (const Case& c : cases) {
        pc98_sound_mode = c.mode;
        rt_poll_deadline = 99999;
        pc98_out8(&cpu, c.port, 0x10);
        EXPECT_EQ(rt_poll_deadline == 0, c.forced) << c.mode << " " << std::hex << c.port;
    }
}

// Display status at a chosen machine time, read without a leap.
uint8_t status_at(CpuState& cpu, int64_t ns) {
    pc98_clock.now_ns = 0;
    pc98_clock.time_offset_ns = ns - (int64_t)((double)cpu.cycles * pc98_clock.ns_per_cycle);
    pc98_ports.status_last_cycles = cpu.cycles - 1000;
    return pc98_in8(&cpu, 0x60);
}

TEST_F(PortsTest, DisplayStatusBits) {
    const double line = PC98_FRAME_PERIOD_NS / 440.0;
    struct Case {
        int64_t ns;
        uint8_t status;
    } cases[] = {
        {0, 0x64},                                      // retrace and blanking
        {(int64_t)(line * 0.5), 0x24},                  // retrace, inside the line
        {(int64_t)(line * 10.1), 0x64},
        {(int64_t)(PC98_FRAME_PERIOD_NS * 0.07), 0x04},
        {(int64_t)(PC98_FRAME_PERIOD_NS * 0.5 + line * 0.1), 0x44},
        {(int64_t)(PC98_FRAME_PERIOD_NS * 0.5 + line * 0.6), 0x04},
        {PC98_FRAME_PERIOD_NS * 3 + 1000, 0x64},         // every frame alike
    };
    pc98_clock.cycles_per_ms = 1000000;  // reads cost next to no time
    pc98_clock.ns_per_cycle = 1;
    for (const Case& c : cases) {
        rt_poll_deadline = UINT64_MAX;
        EXPECT_EQ(status_at(cpu, c.ns), c.status) << c.ns;
        EXPECT_EQ(pc98_in8(&cpu, 0xA0), c.status) << c.ns;  // A0h alike
    }
}

TEST_F(PortsTest, BusyWaitLeapsToTheRetrace) {
    // From the middle of a frame, poll A0h for bit 20h as a program would.
    cpu.cycles = 212689 / 2;
    run_at(cpu.cycles);
    EXPECT_EQ(pc98_clock.frame_counter, 0);
    uint64_t start = cpu.cycles;
    int reads = 0;
    while (!(pc98_in8(&cpu, 0xA0) & 0x20)) {
        cpu.cycles += 2;
        reads++;
        ASSERT_LT(reads, 100000);
    }
    int64_t pos = pc98_clock.now_ns % PC98_FRAME_PERIOD_NS;
    EXPECT_EQ(pc98_clock.frame_counter, 1);  // the frame end ran on the way
    EXPECT_GE(pc98_clock.now_ns, PC98_FRAME_PERIOD_NS);
    EXPECT_LT(pos, 2000);
    EXPECT_LT(reads, 1000);                 // one read per status change, not per line
    EXPECT_LT(cpu.cycles - start, 20000u);  // a tenth of the frame's instructions
    EXPECT_GT(pc98_clock.time_offset_ns, 8000000);
    EXPECT_TRUE(km_sleeps.empty());
}

// The status and the leap as the machine's description gives them, with
// trunc(), over the inputs of one read: the time, the deadline's time and the
// previous read.
struct StatusModel {
    int64_t now_ns;  // after the read
    uint8_t status;
};
uint8_t model_status_at(int64_t pos) {
    double v = (double)pos / (double)PC98_FRAME_PERIOD_NS, h = 440 * v;
    return (uint8_t)(0x04 | (v < 0.06 ? 0x20 : 0) | (h - trunc(h) < 0.25 ? 0x40 : 0));
}
StatusModel model_read(int64_t now, int64_t deadline_ns, bool polling, uint8_t last) {
    const int64_t period = PC98_FRAME_PERIOD_NS;
    int64_t pos = now % period;
    uint8_t status = model_status_at(pos);
    if (!polling || status != last) return {now, status};
    double line_ns = (double)period / 440, l = (double)pos / line_ns, li = trunc(l);
    int64_t edge_h = l - li < 0.25 ? (int64_t)(line_ns * (li + 0.25)) + 1 : (int64_t)(line_ns * (li + 1.0)) + 1;
    int64_t v_end = (int64_t)((double)period * 0.06);
    int64_t t = now - pos + std::min(edge_h, pos < v_end ? v_end : period);
    if (deadline_ns > now) t = std::min(t, deadline_ns);
    if (t <= now) return {now, status};
    return {t, model_status_at(t % period)};
}

TEST_F(PortsTest, StatusWaitFollowsTheModelReadByRead) {
    // Three frames of reads of A0h from several starting points and spacings
    // (22 cycles apart the reads fall 32 and 33 cycles apart, on both sides
    // of the polling bound); every read is checked against the model, its
    // leaps and their clamping to the next event included.
    struct Case {
        uint64_t start;  // cycles
        uint64_t step;   // cycles between reads
        bool leaps;
    } cases[] = {{0, 2, true},   {212689 / 2, 2, true}, {1234567, 3, true}, {212689 - 5, 1, true},
                 {50000, 20, true}, {50000, 22, true},  {50000, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        run_at(c.start);
        int reads = 0, leaps = 0;
        while (pc98_clock.frame_counter < 3) {
            // The scheduler's own run before a read is not the model's part.
            if (cpu.cycles + 12 >= rt_poll_deadline) pc98_run_scheduler(&cpu);
            int64_t deadline_ns = pc98_time_of_cycles(rt_poll_deadline), offset = pc98_clock.time_offset_ns;
            int64_t before = pc98_clock.now_ns;
            uint64_t last_cycles = pc98_ports.status_last_cycles;
            uint8_t last = pc98_ports.status_last_value;
            uint8_t got = pc98_in8(&cpu, 0xA0);
            int64_t now = std::max(before, (int64_t)((double)cpu.cycles * pc98_clock.ns_per_cycle) + offset);
            StatusModel want = model_read(now, deadline_ns, cpu.cycles - last_cycles <= 32, last);
            ASSERT_EQ(got, want.status) << "read " << reads;
            ASSERT_EQ(pc98_clock.now_ns, want.now_ns) << "read " << reads;
            leaps += want.now_ns > now;
            ASSERT_LT(++reads, 200000);
            cpu.cycles += c.step;
        }
        if (c.leaps) {
            EXPECT_GT(leaps, 500);
        } else {
            EXPECT_EQ(leaps, 0);
        }
    }
}

TEST_F(PortsTest, BusyWaitLeapsNeverPassAnEvent) {
    // Timer interrupts due during a whole frame of busy-waiting are taken at
    // their own times.
    start_timer(2458 * 3);  // 3 ms
    cpu.flags = RT_IF;
    int reads = 0;
    for (;;) {
        uint8_t status = pc98_in8(&cpu, 0xA0);
        if (pc98_clock.frame_counter > 0 && (status & 0x20)) break;
        cpu.cycles += 2;
        ASSERT_LT(++reads, 100000);
    }
    EXPECT_EQ(pc98_pic.irq_counts[0], 5u);  // 3, 6, 9, 12 and 15 ms
    EXPECT_EQ(pc98_pic.irq0_late_buckets[0], 5u);
    EXPECT_LT(pc98_pic.irq0_late_max_ns, 5000);
    EXPECT_LT(reads, 2000);
}

TEST_F(PortsTest, SlowPollingNeverLeaps) {
    run_at(1000);
    pc98_in8(&cpu, 0xA0);
    int64_t offset = pc98_clock.time_offset_ns;
    cpu.cycles += 30;  // with the read's own charge, over 32 cycles apart
    pc98_in8(&cpu, 0xA0);
    EXPECT_EQ(pc98_clock.time_offset_ns, offset);
    cpu.cycles += 15;
    pc98_in8(&cpu, 0xA0);
    EXPECT_GT(pc98_clock.time_offset_ns, offset);
}

}  // namespace

}  // namespace ports_test
