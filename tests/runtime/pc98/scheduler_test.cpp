// The scheduler: frame ends, deadlines, pacing against the host clock and
// the audio queue, and the scheduler driven by translated wait loops.
#include <SDL3/SDL.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "runtime/host/audio.h"
#include "runtime/pc98/board_chip.h"  // the Board class, for the delete at the end
#include "runtime/pc98/video.h"
#include "tests/runtime/pc98/machine_test.h"

namespace scheduler_test {

namespace {

using SchedulerTest = MachineTest;

TEST_F(SchedulerTest, FirstFrameEndAfter212689Instructions) {
    run_at(212688);
    EXPECT_EQ(pc98_clock.frame_counter, 0);
    run_at(212689);
    EXPECT_EQ(pc98_clock.frame_counter, 1);
    EXPECT_EQ(pc98_clock.frame_index, 1);
    run_at(212700);
    EXPECT_EQ(pc98_clock.frame_counter, 1);
}

TEST_F(SchedulerTest, OneFrameEndPerCall) {
    run_at(4 * 212689);  // four boundaries passed at once
    EXPECT_EQ(pc98_clock.frame_counter, 1);
    EXPECT_EQ(pc98_clock.frame_index, 4);
    run_at(4 * 212689 + 5);
    EXPECT_EQ(pc98_clock.frame_counter, 1);
    run_at(5 * 212689);
    EXPECT_EQ(pc98_clock.frame_counter, 2);
    EXPECT_EQ(pc98_clock.frame_index, 5);
    EXPECT_EQ(pc98_frame_counter(), 2);
}

TEST_F(SchedulerTest, FrameDumpsAreNumberedByFrameEnds) {
    std::string dir = kt_temp_dir() + "/dumps";
    mkdir(dir.c_str(), 0755);
    kt_setenv("KESTO_DUMP_EVERY", "1");
    kt_setenv("KESTO_DUMP_DIR", dir.c_str());
    video_read_dump_settings();
    run_at(212689);
    run_at(4 * 212689);  // three boundaries later: the second frame end
    kt_setenv("KESTO_DUMP_EVERY", nullptr);
    kt_setenv("KESTO_DUMP_DIR", nullptr);
    video_read_dump_settings();
    EXPECT_EQ(access((dir + "/frame_000001.ppm").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/frame_000002.ppm").c_str(), F_OK), 0);
    EXPECT_NE(access((dir + "/frame_000004.ppm").c_str(), F_OK), 0);
}

TEST_F(SchedulerTest, TimeNeverRunsBackwards) {
    run_at(120000);
    int64_t t = pc98_clock.now_ns;
    EXPECT_NEAR(t, 10000000, 1);
    run_at(60000);  // an earlier instruction count (a state load) keeps the time
    EXPECT_EQ(pc98_clock.now_ns, t);
    pc98_clock.time_offset_ns = -5000000;
    run_at(120000);
    EXPECT_EQ(pc98_clock.now_ns, t);
    run_at(240000);
    EXPECT_NEAR(pc98_clock.now_ns, 15000000, 1);
}

// IRQ 0 handler that runs for 20 emulated milliseconds.
void long_handler(CpuState* cpu) {
    cpu->cycles += 20 * KM_MS;
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

TEST_F(SchedulerTest, DeadlineIsTheEarliestEvent) {
    // Nothing armed: one millisecond ahead (truncated to whole cycles).
    run_at(1000);
    EXPECT_NEAR((double)rt_poll_deadline, 13000, 1);
    // Close to the frame boundary: the boundary.
    run_at(212000);
    EXPECT_EQ(rt_poll_deadline, 212688u);
    // A handler that ran past every event: the next polling point calls again.
    km_set_handler(0, long_handler);
    km_hook(cpu, 0x08, 0);
    pc98_out8(&cpu, 0x02, 0xFE);
    pic_raise(0);
    cpu.flags = RT_IF;
    run_at(213000);
    EXPECT_EQ(cpu.cycles, 213000 + 20 * KM_MS + 8);  // the OUT's charge included
    EXPECT_EQ(rt_poll_deadline, cpu.cycles);
}

TEST_F(SchedulerTest, IdleStepAdvancesTenMicroseconds) {
    cpu.cycles = 1200;
    pc98_idle_step(&cpu);
    EXPECT_EQ(pc98_clock.time_offset_ns, 10000);
    EXPECT_EQ(pc98_clock.now_ns, 110000);
    for (int i = 0; i < 1772; i++) pc98_idle_step(&cpu);
    EXPECT_EQ(pc98_clock.frame_counter, 1);  // frames go on while a program waits
}

TEST_F(SchedulerTest, ChargeOfANativeService) {
    struct Case {
        int32_t rate;
        double us;
        uint64_t cycles;
    } cases[] = {
        {12000, 1000, 12000}, {12000, 0.5, 6}, {12000, 0.05, 0}, {12000, 1.99, 23},
        {24000, 100, 2400},   {1, 999, 0},     {12000, -5, 0},
    };
    for (const Case& c : cases) {
        pc98_clock.cycles_per_ms = c.rate;
        cpu.cycles = 0;
        pc98_charge_us(&cpu, c.us);
        EXPECT_EQ(cpu.cycles, c.cycles) << c.rate << " " << c.us;
    }
}

TEST_F(SchedulerTest, PacingWithoutAudio) {
    struct Case {
        int64_t lead_ns;  // emulated time ahead of the wall clock (negative: behind)
        std::vector<uint32_t> sleeps;
        bool lag_dropped;
    } cases[] = {
        {1500000, {}, false},       {2000000, {}, false},        {2500000, {2}, false},
        {10700000, {10}, false},    {-50000000, {}, false},      {-100000000, {}, false},
        {-150000000, {}, true},
    };
    for (const Case& c : cases) {
        pc98_reset_state();
        pc98_sound_mode = 0;
        pc98_clock.fast_time = 0;
        km_sleeps.clear();
        cpu.cycles = 120000;  // 10 ms
        int64_t now = 10000000;
        pc98_clock.host_offset_ns = km_host_ns - (now - c.lead_ns);
        int64_t offset = pc98_clock.host_offset_ns;
        pc98_run_scheduler(&cpu);
        EXPECT_EQ(km_sleeps, c.sleeps) << c.lead_ns;
        if (c.lag_dropped)
            EXPECT_EQ(pc98_clock.host_offset_ns, km_host_ns - now) << c.lead_ns;
        else
            EXPECT_EQ(pc98_clock.host_offset_ns, offset) << c.lead_ns;
    }
}

TEST_F(SchedulerTest, FastTimeNeverLooksAtTheHost) {
    pc98_clock.host_offset_ns = km_host_ns + 1000000000;  // far behind: would sleep
    run_at(120000);
    EXPECT_TRUE(km_sleeps.empty());
}

// Runs fn in a child with SDL's dummy audio device; the child prints "skip"
// when no audio stream opens there.
KtChild with_dummy_audio(const std::function<void()>& fn) {
    return kt_run_child([&] {
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        kt_setenv("KESTO_MUTE", nullptr);
        if (!host_audio_init()) {
            printf("skip");
            return;
        }
        fn();
    });
}

// Queues the given seconds of silence.
void queue_seconds(double s) {
    std::vector<int16_t> silence((size_t)(s * 55466) * 2);
    host_audio_push(silence.data(), (int)(silence.size() / 2));
}

TEST_F(SchedulerTest, AudioPacingWaitsForTheQueue) {
    KtChild r = with_dummy_audio([&] {
        pc98_set_host_clock(nullptr, nullptr);
        pc98_clock.fast_time = 0;
        queue_seconds(0.15);
        double before = host_audio_queued_seconds();
        uint64_t t0 = SDL_GetTicksNS();
        run_at(120000);
        uint64_t waited_ms = (SDL_GetTicksNS() - t0) / 1000000;
        double after = host_audio_queued_seconds();
        printf("before %.3f after %.3f waited %llu\n", before, after, (unsigned long long)waited_ms);
        if (after > 0.07 || waited_ms < 40 || waited_ms >= 250) exit(1);
        // The wall clock is only followed.
        int64_t follow = pc98_host_now_ns() - pc98_clock.now_ns - pc98_clock.host_offset_ns;
        if (follow < 0 || follow > 50000000) exit(2);
    });
    if (r.out == "skip") GTEST_SKIP() << "no dummy audio device";
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("not draining"), std::string::npos) << r.err;
}

TEST_F(SchedulerTest, AudioPacingNeverWaitsForEverOnAStoppedDevice) {
    KtChild r = with_dummy_audio([&] {
        pc98_clock.fast_time = 0;
        SDL_PauseAudioStreamDevice(host_audio_stream());  // stops draining
        queue_seconds(0.15);
        run_at(120000);
        size_t first = km_sleeps.size();
        run_at(121000);  // already known to stall: the wall clock paces
        printf("%zu %zu\n", first, km_sleeps.size());
    });
    if (r.out == "skip") GTEST_SKIP() << "no dummy audio device";
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "125 125\n");
    EXPECT_NE(r.err.find("[rt] pc98: audio output is not draining (0.150 s queued): pacing by "
                         "the wall clock\n"),
              std::string::npos)
        << r.err;
}

TEST_F(SchedulerTest, AudioQueueAtTheTargetNeverSleeps) {
    KtChild r = with_dummy_audio([&] {
        pc98_clock.fast_time = 0;
        SDL_PauseAudioStreamDevice(host_audio_stream());
        queue_seconds(0.07);
        // Far ahead of the wall clock: without audio this would sleep.
        pc98_clock.host_offset_ns = km_host_ns + 1000000000;
        run_at(120000);
        printf("%zu", km_sleeps.size());
    });
    if (r.out == "skip") GTEST_SKIP() << "no dummy audio device";
    EXPECT_EQ(r.out, "0");
}

TEST_F(SchedulerTest, FrameLimitStopsWithTheStateHash) {
    KtChild r = kt_run_child([&] {
        pc98_clock.max_frames = 2;
        cpu.ax = 0x1234;
        run_at(212689);
        run_at(2 * 212689);
        printf("not stopped");
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    // FNV-1a 64 over the fifteen register words, little-endian, then memory.
    cpu.ax = 0x1234;
    std::vector<uint8_t> bytes;
    const uint16_t* words = &cpu.ax;
    for (int i = 0; i < 15; i++) {
        bytes.push_back((uint8_t)words[i]);
        bytes.push_back((uint8_t)(words[i] >> 8));
    }
    bytes.insert(bytes.end(), m.memory.begin(), m.memory.end());
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    char line[160];
    snprintf(line, sizeof line,
             "[rt] frame limit 2 reached: stop (instructions 425378, state %016llx)\n",
             (unsigned long long)h);
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
}

TEST_F(SchedulerTest, EndOfAReplayGoesLive) {
    // A run started fast by a loaded recording, without KESTO_FAST: the first
    // frame end that is no longer replayed starts pacing.
    pc98_clock.fast_time = 1;
    pc98_clock.live_after_replay = 1;
    std::string err = km_stderr([&] { run_at(212689); });
    EXPECT_EQ(pc98_clock.fast_time, 0);
    EXPECT_EQ(pc98_clock.host_offset_ns, km_host_ns - pc98_clock.now_ns);
    EXPECT_NE(err.find("[rt] replay done at frame 1: live\n"), std::string::npos) << err;
}

TEST_F(SchedulerTest, SoundBoardInterruptEdgeRaisesIrq12) {
    struct Case {
        int mode;
        bool raised;
    } cases[] = {{2, true}, {3, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        pc98_reset_state();
        pc98_clock.fast_time = 1;
        board_init();
        pc98_sound_mode = c.mode;
        // Timer A of the chip at its shortest period, its flag enabled.
        pc98_out8(&cpu, 0x188, 0x24);
        pc98_out8(&cpu, 0x18A, 0xFF);
        pc98_out8(&cpu, 0x188, 0x25);
        pc98_out8(&cpu, 0x18A, 0x03);
        pc98_out8(&cpu, 0x188, 0x27);
        pc98_out8(&cpu, 0x18A, 0x05);
        if (c.mode >= 2) {
            // The deadline looks at the chip's timer.
            run_at(cpu.cycles + 1);
            EXPECT_LE((double)rt_poll_deadline,
                      (double)(board_next_event() - pc98_clock.time_offset_ns) /
                              pc98_clock.ns_per_cycle + 1);
        }
        run_at(cpu.cycles + KM_MS);
        EXPECT_EQ((pc98_pic.pic_irr >> 12) & 1, c.raised ? 1 : 0) << c.mode;
        EXPECT_EQ(pc98_clock.board_edges_seen, c.raised ? 1u : 0u) << c.mode;
        // The line stays up: no new edge, no new request.
        pc98_pic.pic_irr = 0;
        run_at(cpu.cycles + KM_MS);
        EXPECT_EQ(pc98_pic.pic_irr, 0) << c.mode;
    }
    delete board_instance;
    board_instance = nullptr;
}

// ---------------------------------------------------------------------------
// Translated-code twins: a timer handler and a wait loop that polls.

uint64_t loop_visits;

// Timer handler at 2000:0100: inc word [cs:0010h]; mov al,20h; out 00h,al; iret.
// (AX saved around it.)
void tick_handler(CpuState* cpu) {
    cpu->cycles += 6;
    rt_push16(cpu, cpu->ax);
    rt_write16(cpu, cpu->cs, 0x10, rt_flags_inc16(cpu, rt_read16(cpu, cpu->cs, 0x10)));
    rt_set_lo(&cpu->ax, 0x20);
    pc98_out8(cpu, 0x00, rt_lo(cpu->ax));
    cpu->ax = rt_pop16(cpu);
    rt_iret(cpu);
}

// 1000:0100  cmp word [2000:0010h], 5 (through ES)
// 1000:0105  jb 0100h
// 1000:0107  ret
void wait_five_ticks(CpuState* cpu) {
    for (;;) {
        loop_visits++;
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, rt_read16(cpu, cpu->es, 0x10), 5);
        rt_poll(cpu, 0x0105);
        if (!(cpu->flags & RT_CF)) break;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

TEST_F(SchedulerTest, WaitLoopSkipsToEachTick) {
    km_set_handler(0, tick_handler);
    km_hook(cpu, 0x08, 0);
    start_timer(0x6000);  // 10 ms
    loop_visits = 0;
    cpu.es = KM_HANDLER_SEG;
    cpu.flags = RT_IF;
    uint64_t start = cpu.cycles;
    ASSERT_TRUE(kt_near_call(cpu, wait_five_ticks));
    EXPECT_EQ(kt_peek16(cpu, kt_lin(KM_HANDLER_SEG, 0x10)), 5);
    // Five periods of emulated time, reached by skipping, not by iterating.
    double ms = (double)(cpu.cycles - start) / KM_MS;
    EXPECT_GE(ms, 50.0);
    EXPECT_LT(ms, 50.1);
    EXPECT_LT(loop_visits, 500u);
    EXPECT_EQ(pc98_pic.irq_counts[0], 5u);
    EXPECT_EQ(pc98_clock.frame_counter, 2);  // frames ended on the way (17.7 and 35.4 ms)
    EXPECT_TRUE(km_sleeps.empty());
}

// The keys the probe is given, in the order of the runs' ends.
std::vector<uint32_t> probed_keys;
void note_key(CpuState*, uint32_t key, uint64_t) { probed_keys.push_back(key); }

// IRQ 0 handler: its end of interrupt, then IRQ 1 (raised meanwhile) taken
// at its STI: a scheduler run inside the run that delivered it.
void sti_handler(CpuState* cpu) {
    cpu->cycles += 4;
    pc98_out8(cpu, 0x00, 0x20);
    pic_raise(1);
    rt_sti(cpu);
    rt_iret(cpu);
}
void eoi_handler(CpuState* cpu) {
    cpu->cycles += 3;
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

TEST_F(SchedulerTest, ProbeGivesARunInsideAHandlerNoPollingPoint) {
    km_set_handler(0, sti_handler);
    km_set_handler(1, eoi_handler);
    km_hook(cpu, 0x08, 0);
    km_hook(cpu, 0x09, 1);
    pc98_out8(&cpu, 0x02, 0xFC);
    cpu.cs = 0x1000;
    cpu.flags = RT_IF;
    probed_keys.clear();
    pc98_scheduler_probe = note_key;
    pic_raise(0);
    cpu.cycles = 1000;
    rt_poll(&cpu, 0x0200);
    pc98_scheduler_probe = nullptr;
    EXPECT_EQ(pc98_pic.irq_counts[0], 1u);
    EXPECT_EQ(pc98_pic.irq_counts[1], 1u);
    // The handler's run first (it ends first), then the polling point's.
    EXPECT_EQ(probed_keys, (std::vector<uint32_t>{PC98_NO_POLL_KEY, 0x10000200u}));
}

TEST_F(SchedulerTest, WaitLoopWithoutSkipTakesEveryIteration) {
    // The same loop with a register that changes is never skipped, but the
    // polling points still deliver every tick at its time.
    km_set_handler(0, tick_handler);
    km_hook(cpu, 0x08, 0);
    start_timer(2458);  // 1 ms
    cpu.es = KM_HANDLER_SEG;
    cpu.flags = RT_IF;
    uint64_t iterations = 0;
    while (kt_peek16(cpu, kt_lin(KM_HANDLER_SEG, 0x10)) < 2) {
        cpu.cycles += 3;
        cpu.si++;
        rt_poll(&cpu, 0x0200);
        iterations++;
    }
    EXPECT_GT(iterations, 7000u);  // 2 ms of three-instruction iterations
    EXPECT_LT(iterations, 8100u);
}

}  // namespace

}  // namespace scheduler_test
