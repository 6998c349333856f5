// Machine start-up, the settings it reads, the frame-limit exit, and the
// machine-core snapshot with its bounds.
#include <math.h>
#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/host/notices.h"
#include "runtime/pc98/video.h"
#include "tests/runtime/pc98/machine_test.h"

namespace clock_test {

namespace {

using ClockTest = MachineTest;

// The machine's settings, all unset except those given.
void clear_settings() {
    for (const char* v : {"KESTO_SOUND", "KESTO_FAST", "KESTO_CYCLES", "KESTO_MAX_FRAMES",
                          "KESTO_SAVE_AT", "KESTO_TRACE_IRQ", "KESTO_EGC", "KESTO_GPU_CHECK",
                          "KESTO_LOAD", "KESTO_WAV", "KESTO_DUMP_EVERY", "KESTO_DUMP_DIR"})
        kt_setenv(v, nullptr);
    kt_setenv("KESTO_FONT_ROM", "");   // no font search
    kt_setenv("KESTO_RHYTHM_ROM", "");  // no rhythm-ROM search
}

// Runs pc98_init in a child with the given settings and reports the mode,
// rate, fast flag, EGC byte and the start-up line.
struct InitResult {
    int mode, rate, fast, egc_bit;
    std::string log;
};
// The child prints four numbers to stdout and pc98_init writes its start-up line to stderr, so the
// results come back as text and are parsed here. The printf and sscanf formats must keep the same
// order.
InitResult init_with(KtMachine& m, std::vector<std::pair<const char*, const char*>> env) {
    KtChild r = kt_run_child([&] {
        clear_settings();
        pc98_reset_state();
        kt_setenv("KESTO_FAST", "1");  // no window in the test
        // The case's own settings go in last, after the clearing and the KESTO_FAST default, so a
        // case can override either.
        for (auto& e : env) kt_setenv(e.first, e.second);
        pc98_init(&m.cpu);
        // Bit 6 of the byte at 0x054D is the EGC bit: 0x40 >> 6 gives 1.
        printf("%d %d %d %d", pc98_sound_mode, pc98_clock.cycles_per_ms, pc98_clock.fast_time,
               (m.cpu.mem[0x054D] >> 6) & 1);
    });
    // No case expects -1, so a child that ends before its printf fails the comparisons instead of
    // passing with zeros.
    InitResult res{-1, -1, -1, -1, ""};
    sscanf(r.out.c_str(), "%d %d %d %d", &res.mode, &res.rate, &res.fast, &res.egc_bit);
    size_t at = r.err.find("[rt] pc98: sound board");
    // The line is cut just before its newline. Without a newline, find returns npos and substr
    // stops at the end of the text.
    if (at != std::string::npos) res.log = r.err.substr(at, r.err.find('\n', at) - at);
    return res;
}

TEST_F(ClockTest, StartUpSettings) {
    // Board names are case sensitive: "opna" gives mode 2, while "OPNA" and an empty string give 3
    // like the default, and the log still shows the text as it was given. The cycle rate is held
    // between 1 and 2147483647, so 0, -7 and "abc" all give 1 and 99999999999 gives the upper
    // bound. "0" and "no" clear the EGC bit, while "1" and "2x" set it. A null log means the
    // start-up line is not compared for that case.
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        int mode, rate, egc_bit;
        const char* log;
    } cases[] = {
        {{}, 3, 12000, 1, "[rt] pc98: sound board 86, 12000 cycles/ms, fast time"},
        {{{"KESTO_SOUND", "none"}}, 0, 12000, 1, "[rt] pc98: sound board none, 12000 cycles/ms, fast time"},
        {{{"KESTO_SOUND", "26k"}}, 1, 12000, 1, nullptr},
        {{{"KESTO_SOUND", "opna"}}, 2, 12000, 1, nullptr},
        {{{"KESTO_SOUND", "OPNA"}}, 3, 12000, 1, "[rt] pc98: sound board OPNA, 12000 cycles/ms, fast time"},
        {{{"KESTO_SOUND", ""}}, 3, 12000, 1, "[rt] pc98: sound board , 12000 cycles/ms, fast time"},
        {{{"KESTO_SOUND", "none"}, {"KESTO_CYCLES", "24000"}}, 0, 24000, 1, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_CYCLES", "0"}}, 0, 1, 1, "[rt] pc98: sound board none, 1 cycles/ms, fast time"},
        {{{"KESTO_SOUND", "none"}, {"KESTO_CYCLES", "-7"}}, 0, 1, 1, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_CYCLES", "abc"}}, 0, 1, 1, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_CYCLES", "99999999999"}}, 0, 2147483647, 1, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_EGC", "0"}}, 0, 12000, 0, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_EGC", "no"}}, 0, 12000, 0, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_EGC", "1"}}, 0, 12000, 1, nullptr},
        {{{"KESTO_SOUND", "none"}, {"KESTO_EGC", "2x"}}, 0, 12000, 1, nullptr},
    };
    for (const Case& c : cases) {
        InitResult r = init_with(m, c.env);
        // The last setting of a case is the one under test, so it names the case in a failure
        // message. back() needs a non-empty list, hence the separate word for the defaults.
        std::string what = c.env.empty() ? "defaults" : std::string(c.env.back().first) + "=" + c.env.back().second;
        EXPECT_EQ(r.mode, c.mode) << what;
        EXPECT_EQ(r.rate, c.rate) << what;
        EXPECT_EQ(r.fast, 1) << what;
        EXPECT_EQ(r.egc_bit, c.egc_bit) << what;
        if (c.log) {
            EXPECT_EQ(r.log, c.log) << what;
        }
    }
}

TEST_F(ClockTest, StartUpWritesTheRomBytes) {
    KtChild r = kt_run_child([&] {
        clear_settings();
        kt_setenv("KESTO_FAST", "");  // set, even empty: fast
        kt_setenv("KESTO_SOUND", "none");
        // Only the difference is printed, so the result does not depend on what the counter held
        // before pc98_init.
        uint64_t before = rt_progress_counter;
        pc98_init(&cpu);
        printf("%02x %02x %02x %02x %d %llu", cpu.mem[0xFD802], cpu.mem[0xFD803], cpu.mem[0xFD804],
               cpu.mem[0x054D], pc98_clock.fast_time,
               (unsigned long long)(rt_progress_counter - before));
    });
    // Four bytes changed: the EGC bit and the three ROM bytes.
    EXPECT_EQ(r.out, "27 2a 06 40 1 4");
    EXPECT_NE(r.err.find("fast time"), std::string::npos);
}

TEST_F(ClockTest, StartUpReadsTheFrameLimitAndStops) {
    KtChild r = kt_run_child([&] {
        clear_settings();
        kt_setenv("KESTO_FAST", "1");
        kt_setenv("KESTO_SOUND", "none");
        // Zero is a real limit here and not "no limit": the machine stops at the first frame end.
        kt_setenv("KESTO_MAX_FRAMES", "0");
        pc98_init(&cpu);
        // At the default 12000 cycles/ms, 212688 cycles are exactly 17.724 ms, still short of the
        // first frame end. One cycle more, about 17.72408 ms, reaches it. The test pins the frame
        // period to within that one cycle.
        cpu.cycles = 212688;
        pc98_run_scheduler(&cpu);
        printf("no stop before the first frame end;");
        cpu.cycles = 212689;
        pc98_run_scheduler(&cpu);
        printf("not stopped");
    });
    EXPECT_EQ(r.exit_code, 0);
    // The second text is missing, which shows that the process ended inside the second
    // pc98_run_scheduler call.
    EXPECT_EQ(r.out, "no stop before the first frame end;");
    EXPECT_NE(r.err.find("[rt] frame limit 0 reached: stop (instructions 212689, state "),
              std::string::npos)
        << r.err;
}

TEST_F(ClockTest, IrqStatisticsAtExitWhenTraced) {
    KtChild r = kt_run_child([&] {
        clear_settings();
        kt_setenv("KESTO_FAST", "1");
        kt_setenv("KESTO_SOUND", "none");
        kt_setenv("KESTO_TRACE_IRQ", "1");
        pc98_init(&cpu);
        // A clear mask bit opens a line: 0xFE leaves only IRQ 0 open on the master, so the
        // statistics can list just that one interrupt.
        pc98_out8(&cpu, 0x02, 0xFE);
        pic_raise(0);
        // The interrupt flag must be set before the scheduler runs, or the raised request would
        // stay pending.
        cpu.flags = RT_IF;
        cpu.cycles = 212689;
        pc98_run_scheduler(&cpu);
        exit(0);  // runs the handlers registered at exit
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("[rt] IRQ 0: 1 interrupts\n[rt] frames: 1\n"), std::string::npos) << r.err;
    // The exit report shows the master mask written above, fe, next to the slave mask ff, with no
    // request left pending or in service.
    EXPECT_NE(r.err.find("[rt] PIC: pending 0000, in service 0000, masks fe/ff\n"), std::string::npos);
}

TEST_F(ClockTest, WallClockSeconds) {
    pc98_clock.now_ns = 2999999999;
    // 2999999999 ns holds 2 whole seconds, so taking 2 away leaves the start time the clock counts
    // from, whatever it is. One nanosecond later the result must be base + 3, which shows that
    // parts of a second are dropped and not rounded.
    int64_t base = pc98_clock_seconds() - 2;
    pc98_clock.now_ns = 3000000000;
    EXPECT_EQ(pc98_clock_seconds(), base + 3);
}

TEST_F(ClockTest, FrameIndexForKeys) {
    // The index is the time divided by the frame period, rounded down: one nanosecond before five
    // periods is still frame 4, and the exact boundary already belongs to frame 5.
    pc98_clock.now_ns = 5 * PC98_FRAME_PERIOD_NS - 1;
    EXPECT_EQ(pc98_frame_index_now(), 4);
    pc98_clock.now_ns = 5 * PC98_FRAME_PERIOD_NS;
    EXPECT_EQ(pc98_frame_index_now(), 5);
}

TEST_F(ClockTest, ResyncAfterLoad) {
    pc98_clock.now_ns = 7000000;
    rt_poll_deadline = 12345;
    pc98_resync_after_load();
    // The offset is host time minus machine time, so the machine clock goes on from the loaded 7
    // ms and does not jump by the time that passed on the host.
    EXPECT_EQ(pc98_clock.host_offset_ns, km_host_ns - 7000000);
    // The old deadline was set for the time before the load, so it must not survive.
    EXPECT_EQ(rt_poll_deadline, 0u);
}

// Two machines in one process, as the tests start them: the second starts
// with the video part a new process has, whatever the first drew and set
// (both pages drawn, page 1 shown and accessed, the GRCG and the EGC on, the
// scroll areas moved, graphics, text and 400 lines off).
TEST_F(ClockTest, AMachineStartedAfterAnotherSeesNothingOfItsPicture) {
    // Both machines run in this process and not in a child, because the test is about globals that
    // outlive the first one. The settings therefore have to be removed by hand, and only after the
    // second pc98_init has read them.
    kt_setenv("KESTO_SOUND", "none");
    kt_setenv("KESTO_FAST", "1");
    pc98_init(&cpu);
    for (uint8_t page = 0; page < 2; page++) {
        // The access page is chosen before the writes, so both pages get data, and page 1 stays
        // selected when the loop ends.
        pc98_out8(&cpu, 0xA6, page);
        for (uint32_t plane : {0xA8000u, 0xB0000u, 0xB8000u, 0xE0000u})
            for (uint32_t off : {0u, 0x3E7Fu, 0x7D00u, 0x7FFFu}) video_vram_write8(&cpu, plane + off, 0x5A);
    }
    pc98_out8(&cpu, 0xA4, 1);
    // The GRCG is switched on only after the drawing, since it changes what a write to a plane
    // stores.
    pc98_out8(&cpu, 0x7C, 0x80);
    // 0x07 gives the permission that 0x05 needs to switch the EGC on, so the order of these two
    // writes matters.
    pc98_out8(&cpu, 0x6A, 0x07);
    pc98_out8(&cpu, 0x6A, 0x05);
    pc98_out8(&cpu, 0xA2, 0x70);
    // Command 0x70 starts a write at the beginning of the GDC parameter RAM, and these eight bytes
    // fill two scroll areas of four bytes each.
    for (uint8_t b : {0x10, 0x20, 0x30, 0x04, 0x50, 0x60, 0x70, 0x08}) pc98_out8(&cpu, 0xA0, b);
    video_set_graphics_display(0);
    video_set_text_display(0);
    video_set_line_mode(0);
    // Without this check the zeros expected below could pass merely because the first machine
    // never changed the scroll areas.
    ASSERT_NE(video_sad1(), 0u);

    // A new KtMachine brings its own cpu, but the video state is global, so pc98_reset_state must
    // come before the second pc98_init.
    KtMachine second;
    pc98_reset_state();
    pc98_init(&second.cpu);
    kt_setenv("KESTO_SOUND", nullptr);
    kt_setenv("KESTO_FAST", nullptr);
    size_t drawn = 0;
    for (uint8_t b : video_vram.vram_bytes) drawn += b != 0;
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(video_grcg.grcg_mode, 0);
    EXPECT_EQ(video_egc.egc_enabled, 0);
    EXPECT_EQ(video_egc.egc_permission, 0);
    // This read goes through the second machine's memory access, so it covers the page selection
    // and the GRCG and EGC state as well as the raw bytes.
    EXPECT_EQ(video_vram_read8(&second.cpu, 0xA8000), 0);
    EXPECT_EQ(video_gdc.gdc_command, 0);
    EXPECT_EQ(std::vector<uint8_t>(video_gdc.gdc_pram, video_gdc.gdc_pram + 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(video_sad1(), 0u);
    EXPECT_EQ(video_len2(), 0u);
    // These three start at 1, not 0, so clearing everything to zero would not be enough.
    EXPECT_EQ(video_flags.graphics_on, 1);
    EXPECT_EQ(video_flags.text_on, 1);
    EXPECT_EQ(video_flags.line_mode_400, 1);
}

// ---------------------------------------------------------------------------
// Snapshot.

struct Buffer {
    std::vector<uint8_t> bytes;
    // Only read_io moves this position. write_io appends at the end, so a buffer that was just
    // written can be read from its start.
    size_t pos = 0;
};
void write_io(void* ctx, void* field, size_t n) {
    Buffer* b = (Buffer*)ctx;
    b->bytes.insert(b->bytes.end(), (uint8_t*)field, (uint8_t*)field + n);
}
// At least n bytes must be left after pos, which holds for any image of the full SAVED size.
void read_io(void* ctx, void* field, size_t n) {
    Buffer* b = (Buffer*)ctx;
    memcpy(field, b->bytes.data() + b->pos, n);
    b->pos += n;
}

// Byte offsets of the saved fields.
enum {
    // The fields are stored without padding in the order pc98_state_fields visits them, so a new
    // or resized field moves every later offset. The last one, AT_SVALUE at 106, is one byte long,
    // which makes SAVED 107.
    AT_A460 = 0, AT_LATCH = 1, AT_PORT31 = 3, AT_MMASK = 4, AT_SMASK = 5, AT_IRR = 6, AT_ISR = 8,
    AT_EDGES = 10, AT_VSYNC = 14, AT_FCOUNT = 18, AT_FINDEX = 22, AT_OFFSET = 26, AT_NOW = 34,
    AT_PIT = 42, AT_RAISE = 82, AT_FRACTION = 90, AT_SCYCLES = 98, AT_SVALUE = 106, SAVED = 107,
};

struct SnapshotTest : MachineTest {
    Buffer saved;
    void SetUp() override {
        MachineTest::SetUp();
        // A machine in the middle of a run.
        pc98_sound_mode = 3;
        pc98_out8(&cpu, 0xA460, 0x01);
        pc98_out8(&cpu, 0x188, 0x27);
        pc98_out8(&cpu, 0x18C, 0x10);
        pc98_out8(&cpu, 0x02, 0x7C);
        pc98_out8(&cpu, 0x0A, 0xEF);
        pc98_out8(&cpu, 0x64, 0);
        start_timer(0x6000);
        run_at(20 * KM_MS);  // a frame end and a timer request
        // A value other than zero, so that a load which skipped this field would show in the round
        // trip.
        pc98_clock.time_offset_ns = 12345;
        pc98_in8(&cpu, 0x60);
        // The last argument is 0 to save and 1 to load. A failed ASSERT in SetUp keeps the test
        // body from running on a broken image.
        ASSERT_EQ(pc98_state_fields(write_io, &saved, 0), 1);
        ASSERT_EQ(saved.bytes.size(), (size_t)SAVED);
    }
    // Loads `bytes` and reports whether every value was in range.
    int load(std::vector<uint8_t> bytes) {
        Buffer b{bytes, 0};
        int ok = pc98_state_fields(read_io, &b, 1);
        // All bytes must be consumed even when a value is rejected, otherwise the fields after it
        // would be read from the wrong place.
        EXPECT_EQ(b.pos, bytes.size());
        return ok;
    }
    // T must have the width of the saved field, so callers spell it out: 0xFF passed as a plain
    // int at AT_A460 would overwrite bytes 0 to 3, including the latch and port 31h. memcpy is
    // used because offsets such as 34 are not aligned for their type.
    template <typename T>
    std::vector<uint8_t> patched(int at, T value) {
        std::vector<uint8_t> b = saved.bytes;
        memcpy(b.data() + at, &value, sizeof value);
        return b;
    }
};

TEST_F(SnapshotTest, RoundTrip) {
    // The copies are taken before the reset below wipes the globals that the load has to restore.
    Pc98Clock clock = pc98_clock;
    Pc98Pic pic = pc98_pic;
    PitCounter pit = pc98_pit;
    Pc98Ports ports = pc98_ports;
    EXPECT_EQ(saved.bytes[AT_A460], 0x01);
    EXPECT_EQ(saved.bytes[AT_LATCH], 0x27);
    EXPECT_EQ(saved.bytes[AT_LATCH + 1], 0x10);
    EXPECT_EQ(saved.bytes[AT_PORT31], 0x80);
    EXPECT_EQ(saved.bytes[AT_MMASK], 0x7C);
    EXPECT_EQ(saved.bytes[AT_IRR], 0x05);  // IRQ 0 and the armed vsync, masked
    // The run lasted 20 ms and a frame takes about 17.72 ms, so exactly one frame end was counted.
    EXPECT_EQ(saved.bytes[AT_FCOUNT], 1);

    pc98_reset_state();
    // The pending word must be 0 here, so that the 1 expected after the load can only come from
    // the load. The value follows from the loaded words: requests 0x05 without the masked bits
    // 0x7C leave 0x01.
    ASSERT_EQ(rt_irq_pending, 0u);
    ASSERT_EQ(load(saved.bytes), 1);
    EXPECT_EQ(pc98_clock.now_ns, clock.now_ns);
    EXPECT_EQ(pc98_clock.time_offset_ns, clock.time_offset_ns);
    EXPECT_EQ(pc98_clock.frame_counter, clock.frame_counter);
    EXPECT_EQ(pc98_clock.frame_index, clock.frame_index);
    EXPECT_EQ(pc98_clock.port_cycle_millionths, clock.port_cycle_millionths);
    EXPECT_EQ(pc98_pic.pic_irr, pic.pic_irr);
    EXPECT_EQ(pc98_pic.master_mask, pic.master_mask);
    EXPECT_EQ(pc98_pic.slave_mask, pic.slave_mask);
    EXPECT_EQ(pc98_pic.vsync_armed, 1);
    EXPECT_EQ(pc98_pic.irq0_raise_ns, pic.irq0_raise_ns);
    // Comparing the whole struct also covers its reserved bytes, so these must be saved and loaded
    // too.
    EXPECT_EQ(memcmp(&pc98_pit, &pit, sizeof pit), 0);
    EXPECT_EQ(pc98_ports.a460_value, ports.a460_value);
    EXPECT_EQ(pc98_ports.status_last_cycles, ports.status_last_cycles);
    EXPECT_EQ(pc98_ports.status_last_value, ports.status_last_value);
    EXPECT_EQ(rt_irq_pending, 1u);  // recomputed from the loaded words: IRQ 0 is open
}

TEST_F(SnapshotTest, LoadedValuesAreBounded) {
    // These are read before the loop resets the clock and the timer, and the lambdas capture them
    // by value. Some repairs are constants, others are worked out from fields that are still good:
    // a frame_index of 1000000 becomes 20 ms divided by the frame period, which is 1, and a bad
    // frame_counter takes the frame index. A next timer interrupt too far ahead becomes now +
    // period, and one in the past becomes now.
    int64_t now = pc98_clock.now_ns;
    int64_t period = pc98_pit.pit_period_ns;
    int32_t findex = pc98_clock.frame_index;
    struct Case {
        const char* what;  // the field the log line names
        std::vector<uint8_t> bytes;
        std::function<bool()> fixed;
    } cases[] = {
        {"port A460h value", patched<uint8_t>(AT_A460, 0xFF), [] { return pc98_ports.a460_value == 3; }},
        {"port 31h value", patched<uint8_t>(AT_PORT31, 0x00), [] { return pc98_ports.port31_value == 0x80; }},
        {"vsync_armed", patched<int32_t>(AT_VSYNC, 7), [] { return pc98_pic.vsync_armed == 1; }},
        {"frame_counter", patched<int32_t>(AT_FCOUNT, -3),
         [findex] { return pc98_clock.frame_counter == findex; }},
        // More frame ends than frames: INT32_MAX would overflow at the next one.
        {"frame_counter", patched<int32_t>(AT_FCOUNT, INT32_MAX),
         [findex] { return pc98_clock.frame_counter == findex; }},
        {"frame_index", patched<int32_t>(AT_FINDEX, 1000000),
         [now] { return pc98_clock.frame_index == now / PC98_FRAME_PERIOD_NS; }},
        {"now_ns", patched<int64_t>(AT_NOW, -1), [] { return pc98_clock.now_ns == 0; }},
        {"time_offset_ns", patched<int64_t>(AT_OFFSET, INT64_MAX), [] { return pc98_clock.time_offset_ns == 0; }},
        {"pit_mode", patched<int32_t>(AT_PIT + 0, 99), [] { return pc98_pit.pit_mode == 3; }},
        {"pit_access", patched<int32_t>(AT_PIT + 4, -1), [] { return pc98_pit.pit_access == 3; }},
        {"pit_write_low", patched<int32_t>(AT_PIT + 8, 2), [] { return pc98_pit.pit_write_low == 1; }},
        {"pit_period_ns", patched<int64_t>(AT_PIT + 16, 0),
         [period] { return pc98_pit.pit_period_ns == period; }},
        {"pit_next_irq_ns", patched<int64_t>(AT_PIT + 24, INT64_MAX - 1),
         [now, period] { return pc98_pit.pit_next_irq_ns == now + period; }},
        {"pit_next_irq_ns", patched<int64_t>(AT_PIT + 24, -50),
         [now] { return pc98_pit.pit_next_irq_ns == now; }},
        {"pit_read_low", patched<int32_t>(AT_PIT + 32, 5), [] { return pc98_pit.pit_read_low == 1; }},
        {"timer padding", patched<uint16_t>(AT_PIT + 14, 1), [] { return pc98_pit.reserved0 == 0; }},
        {"IRQ 0 raise time", patched<int64_t>(AT_RAISE, -9), [] { return pc98_pic.irq0_raise_ns == -1; }},
        {"port cycle fraction", patched<double>(AT_FRACTION, NAN),
         [] { return pc98_clock.port_cycle_millionths == 0; }},
        {"port cycle fraction", patched<double>(AT_FRACTION, 1.0),
         [] { return pc98_clock.port_cycle_millionths == 0; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset state, so a value repaired by the case before cannot pass
        // for this one. Two neighbouring cases expect the same frame_counter.
        pc98_reset_state();
        std::string err = km_stderr([&] { EXPECT_EQ(load(c.bytes), 0) << c.what; });
        EXPECT_TRUE(c.fixed()) << c.what;
        // The text is searched for anywhere in the log, so further lines about other fields do not
        // fail the case.
        EXPECT_NE(err.find(std::string("pc98: the loaded ") + c.what + " is out of range"), std::string::npos)
            << c.what << "\n" << err;
    }
    // Values in range stay as they are: a stopped counter without a period.
    pc98_reset_state();
    // A period of 0 is replaced while the counter runs, as in the table above, but accepted
    // together with PIT_STOPPED. Both fields must therefore be patched in the same image.
    std::vector<uint8_t> b = patched<int64_t>(AT_PIT + 16, 0);
    int64_t stopped = PIT_STOPPED;
    memcpy(b.data() + AT_PIT + 24, &stopped, 8);
    EXPECT_EQ(load(b), 1);
}

TEST_F(SnapshotTest, FractionKeepsTheExactCharge) {
    // The image holds this as a fraction in a double, 0.72 here, which has no exact binary form.
    // It must still come back as 720000 and not as a neighbouring value.
    pc98_clock.port_cycle_millionths = 720000;
    Buffer b;
    pc98_state_fields(write_io, &b, 0);
    pc98_clock.port_cycle_millionths = 0;
    b.pos = 0;
    pc98_state_fields(read_io, &b, 1);
    EXPECT_EQ(pc98_clock.port_cycle_millionths, 720000);
}

// The English build without the EGC runs GRPGDC.COM, whose text conversion
// is the Japanese one: one log line and the same on-screen notice say so.
TEST_F(ClockTest, EnglishBuildWithoutTheEgcIsTold) {
    const std::string notice =
        "GRPGDC.COM has no English text conversion: without the EGC (KESTO_EGC=0) English text shows wrong "
        "characters.";
    for (int english : {0, 1})
        for (const char* egc : {"0", "1"}) {
            SCOPED_TRACE(testing::Message() << "english " << english << " KESTO_EGC " << egc);
            KtChild r = kt_run_child([&] {
                clear_settings();
                kt_setenv("KESTO_FAST", "1");
                kt_setenv("KESTO_SOUND", "none");
                kt_setenv("KESTO_EGC", egc);
                // The queue is emptied first, so that only notices posted by pc98_init are
                // printed.
                host_osd_reset();
                // Set before pc98_init, which decides during start-up whether the notice is due.
                rt_english_build = english;
                pc98_init(&m.cpu);
                for (int i = 0; i < host_osd_count; i++)
                    printf("|%s|%d", host_osd_queue[i].text, (int)host_osd_queue[i].seconds);
            });
            bool told = english && egc[0] == '0';
            // The full output is compared, so a second notice, a duration other than 10 seconds or
            // a notice in one of the other three combinations fails.
            EXPECT_EQ(r.out, told ? "|" + notice + "|10" : "");
            size_t at = r.err.find("[rt] " + notice + "\n");
            EXPECT_EQ(at != std::string::npos, told) << r.err;
            if (told) {
                // The notice begins five characters after `at`, behind "[rt] ". Searching from at
                // + 6 skips that first copy and finds only a repeated one.
                EXPECT_EQ(r.err.find(notice, at + 6), std::string::npos);
            }
        }
}

}  // namespace

}  // namespace clock_test
