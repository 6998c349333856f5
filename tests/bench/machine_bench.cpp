// Speed of the machine's hot paths (Google Benchmark; run by hand, never
// timed in the test suite):
//   Render/BusyFrame    one 640x400 frame of noise in both graphics and text
//                       layers through the CPU renderer (frames per second).
//   Board/BusySecond    one emulated second of the YM2608 with all six FM
//                       channels, the three SSG tones, the six rhythm sounds
//                       and the ADPCM channel playing (real-time factor).
//   Opening/WholeRun    the opening on its synthetic image in fast time until
//                       a key at frame 3000: emulated frames per host second
//                       and the ratio of emulated to host time.
//   Opening/WithDrivers the opening with the three translated sound drivers
//                       installed from their images, a song playing from the
//                       start, its two music scenes and its PCM sample, WAV
//                       on, in fast time until a key at frame 860: the ratio
//                       of emulated to host time and the host ms per
//                       emulated second.
//                       host_ms_per_s counts wall time, cpu_ms_per_s the
//                       process's CPU time (steadier on a loaded machine).
//                       The label holds a hash of the WAV (FNV-1a), one of
//                       the polling trace (key and cycles at every scheduler
//                       run) and the last run's instruction count: two
//                       builds that must give the same results show the same.
//   Poll/CountDown      a LOOP $ delay (the sound drivers' wait after each
//                       chip access): ns per pass of its polling point.
//   Poll/StatusWait     IN AL,A0h until the retrace bit comes, from the
//                       middle of a frame: ns per wait.
//   MapDraw/Egc         one background map draw of the EGC graphics driver
//                       (x AND 3, y AND 15, attribute test): ns per draw.
//   MapDraw/Cpu         one processor map draw (a quarter or all cells
//                       marked): ns per draw.
//   MapDraw/Frame       the three layers of a frame (two draws through the
//                       EGC and one by the processor): ns, against 17.7 ms.
//   MapDraw/Gdc         one block map draw of the graphics driver without the
//                       EGC, 240 whole cells and the edges by processor moves
//                       (x AND 3, y AND 15, attribute test): ns per draw.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <time.h>

#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_sound_run.h"
#include "tests/translated/ja/op/second_half_fixture.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace {

// The test fixtures set the machine up as the tests do; a benchmark drives
// them by hand.
struct Machine : KtProgramTest {
    void TestBody() override {}
    void up(const char* sound) {
        SetUp();
        start_machine(sound);
    }
    // Without a sound board, code in segment 1000h.
    CpuState* up_silent() {
        up("none");
        cpu->cs = 0x1000;
        return cpu;
    }
    void down() { TearDown(); }
    CpuState* machine() { return cpu; }
    // The three drivers from their images into the game folder, installed.
    void drivers() { kt_run_install_drivers(cpu, game_dir); }
    const std::string& game() const { return game_dir; }
};

void Render_BusyFrame(benchmark::State& state) {
    Machine m;
    m.up("none");
    uint32_t s = 1;
    for (int i = 0; i < VIDEO_VRAM_BYTES; i++) {
        s = s * 1103515245u + 12345u;
        video_vram.vram_bytes[i] = (uint8_t)(s >> 16);
    }
    // Text: every cell a character with a colour attribute of its own.
    uint8_t* mem = m.machine()->mem;
    for (int c = 0; c < 80 * 25; c++) {
        mem[0xA0000 + 2 * c] = (uint8_t)(0x21 + c % 90);
        mem[0xA0001 + 2 * c] = 0;
        mem[0xA2000 + 2 * c] = (uint8_t)(0x21 | ((c % 8) << 5));
    }
    for (int e = 0; e < 16; e++)
        for (int k = 0; k < 3; k++) video_palette.palette_rgb[e][k] = (uint8_t)((e * (k + 3)) & 15);
    video_flags.graphics_on = 1;
    video_flags.text_on = 1;
    video_flags.line_mode_400 = 1;
    for (auto _ : state) benchmark::DoNotOptimize(video_render_cpu_frame());
    state.SetItemsProcessed(state.iterations());
    const CpuFrame* f = video_render_cpu_frame();
    long lit = 0;
    for (int y = 0; y < VIDEO_HEIGHT; y++) lit += f->rgb[y][y % VIDEO_WIDTH][0] != 0;
    if (lit < VIDEO_HEIGHT / 2) state.SkipWithError("the frame came out dark");
    m.down();
}
BENCHMARK(Render_BusyFrame)->Unit(benchmark::kMillisecond);

void Board_BusySecond(benchmark::State& state) {
    Machine m;
    m.up("86");
    board_set_audio_output(1);
    int64_t t = pc98_clock.now_ns;
    auto low = [&](uint8_t r, uint8_t v) {
        board_write(0, r, t);
        board_write(1, v, t);
    };
    auto high = [&](uint8_t r, uint8_t v) {
        board_write(2, r, t);
        board_write(3, v, t);
    };
    low(0x29, 0x80);  // six FM channels
    for (int ch = 0; ch < 6; ch++) {
        auto reg = [&](uint8_t r, uint8_t v) {
            if (ch < 3)
                low((uint8_t)(r + ch % 3), v);
            else
                high((uint8_t)(r + ch % 3), v);
        };
        for (int op = 0; op < 16; op += 4) {
            reg((uint8_t)(0x30 + op), 0x01);  // multiple
            reg((uint8_t)(0x40 + op), 0x08);  // total level
            reg((uint8_t)(0x50 + op), 0x1F);  // attack
            reg((uint8_t)(0x60 + op), 0x05);
            reg((uint8_t)(0x70 + op), 0x02);
            reg((uint8_t)(0x80 + op), 0x27);
        }
        reg(0xB0, 0x07);  // algorithm 7: four carriers
        reg(0xB4, 0xC0);
        reg(0xA4, (uint8_t)(0x20 + ch));
        reg(0xA0, 0x80);
        low(0x28, (uint8_t)(0xF0 | (ch < 3 ? ch : ch + 1)));
    }
    for (int c = 0; c < 3; c++) {  // three SSG tones
        low((uint8_t)(2 * c), (uint8_t)(0x40 + 0x20 * c));
        low((uint8_t)(2 * c + 1), 0x01);
        low((uint8_t)(8 + c), 0x0F);
    }
    low(0x07, 0x38);
    low(0x11, 0x3F);  // six rhythm sounds
    for (int r = 0; r < 6; r++) low((uint8_t)(0x18 + r), 0xDF);
    low(0x10, 0x3F);
    high(0x00, 0x01);  // ADPCM: reset, then play memory 0-FFFFh in a loop
    high(0x01, 0xC0);
    high(0x02, 0x00);
    high(0x03, 0x00);
    high(0x04, 0xFF);
    high(0x05, 0xFF);
    high(0x09, 0x00);
    high(0x0A, 0x80);
    high(0x0B, 0xFF);
    high(0x00, 0xB0);
    for (auto _ : state) {
        for (int ms = 0; ms < 1000; ms++) {
            t += 1000000;
            board_catch_up(t);
            if (ms % 17 == 0) board_flush_audio();
        }
    }
    state.counters["x_real_time"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    board_set_audio_output(0);
    m.down();
}
BENCHMARK(Board_BusySecond)->Unit(benchmark::kMillisecond);

// CPU time of the process.
int64_t cpu_now_ns() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

void Poll_CountDown(benchmark::State& state) {
    Machine m;
    CpuState* cpu = m.up_silent();
    for (auto _ : state) {
        // MOV CX,0; LOOP $ (65536 passes)
        cpu->cx = 0;
        do {
            cpu->cycles += 1;
            rt_poll(cpu, 0x0102);
            cpu->cx = (uint16_t)(cpu->cx - 1);
        } while (cpu->cx);
    }
    state.SetItemsProcessed(state.iterations() * 65536);
    m.down();
}
BENCHMARK(Poll_CountDown)->Unit(benchmark::kMicrosecond);

void Poll_StatusWait(benchmark::State& state) {
    Machine m;
    CpuState* cpu = m.up_silent();
    for (auto _ : state) {
        state.PauseTiming();
        // To the middle of the next frame.
        int64_t half = pc98_clock.frame_period_ns / 2;
        while (pc98_clock.now_ns % pc98_clock.frame_period_ns < half ||
               pc98_clock.now_ns % pc98_clock.frame_period_ns > half + 1000000) {
            cpu->cycles += 1000;
            rt_poll(cpu, 0x0200);
        }
        state.ResumeTiming();
        // IN AL,A0h; TEST AL,20h; JZ back
        do {
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, pc98_in8(cpu, 0xA0));
            rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->ax) & 0x20));
            rt_poll(cpu, 0x0104);
        } while (cpu->flags & RT_ZF);
    }
    state.SetItemsProcessed(state.iterations());
    m.down();
}
BENCHMARK(Poll_StatusWait)->Unit(benchmark::kMicrosecond);

struct Opening : OpSceneTest {
    void TestBody() override {}
};
int32_t key_frame;

void Opening_WholeRun(benchmark::State& state) {
    kt_setenv("KESTO_FAST", "1");
    int64_t frames = 0, emulated_ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Opening o;
        o.SetUp();
        o.put_all_pictures();
        key_frame = pc98_frame_counter() + 3000;
        // The scenes ask for the joystick at every skip test: the key comes
        // at the first one past the frame.
        kt_sound.on_joystick = [](CpuState*) {
            if (pc98_frame_counter() >= key_frame) host_key_change(0x1C, 1);
        };
        int32_t f0 = pc98_frame_counter();
        int64_t t0 = pc98_clock.now_ns;
        state.ResumeTiming();
        int code = o.run_whole();
        state.PauseTiming();
        if ((code & 0xFF) != 1) state.SkipWithError("the opening did not end by the key");
        frames += pc98_frame_counter() - f0;
        emulated_ns += pc98_clock.now_ns - t0;
        o.TearDown();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter((double)frames, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter((double)emulated_ns / 1e9, benchmark::Counter::kIsRate);
}
BENCHMARK(Opening_WholeRun)->Unit(benchmark::kSecond)->Iterations(2);

// A multiply and two adds per scheduler run: next to nothing in the time.
uint64_t opening_trace_hash;
void opening_trace(CpuState*, uint32_t key, uint64_t cycles) {
    opening_trace_hash = (opening_trace_hash + cycles) * 0x9E3779B97F4A7C15ull + key;
}

void Opening_WithDrivers(benchmark::State& state) {
    std::string wav = kt_temp_dir() + "/opening_with_drivers.wav";
    int64_t emulated_ns = 0, host_ns = 0, cpu_ns = 0;
    uint64_t wav_hash = 0, cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kt_setenv("KESTO_WAV", wav.c_str());
        kt_setenv("KESTO_KEYS", "860:1C");
        Machine m;
        m.up("86");
        kt_setenv("KESTO_WAV", nullptr);
        kt_setenv("KESTO_KEYS", nullptr);
        m.drivers();
        kt_run_put_opening(m.game(), &op_module);
        CpuState* cpu = m.machine();
        cpu->flags |= 0x0200;
        kt_run_start_song(cpu, kt_run_logo_song());
        opening_trace_hash = 0;
        pc98_scheduler_probe = opening_trace;
        int64_t t0 = pc98_clock.now_ns, h0 = pc98_host_now_ns(), c0 = cpu_now_ns();
        state.ResumeTiming();
        int code = dos_run_file(cpu, "OP.COM", "");
        state.PauseTiming();
        host_ns += pc98_host_now_ns() - h0;
        cpu_ns += cpu_now_ns() - c0;
        emulated_ns += pc98_clock.now_ns - t0;
        pc98_scheduler_probe = nullptr;
        cycles = cpu->cycles;
        if ((code & 0xFF) != 1) state.SkipWithError("the opening did not end by the key");
        board_finish_wav();
        KtBytes bytes = kt_read_file(wav);
        wav_hash = rt_fnv1a(bytes.data(), bytes.size());
        m.down();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter((double)emulated_ns / 1e9, benchmark::Counter::kIsRate);
    state.counters["host_ms_per_s"] = (double)host_ns / 1e6 / ((double)emulated_ns / 1e9);
    state.counters["cpu_ms_per_s"] = (double)cpu_ns / 1e6 / ((double)emulated_ns / 1e9);
    char label[80];
    snprintf(label, sizeof label, "wav %016llx trace %016llx cycles %llu",
             (unsigned long long)wav_hash, (unsigned long long)opening_trace_hash,
             (unsigned long long)cycles);
    state.SetLabel(label);
}
BENCHMARK(Opening_WithDrivers)->Unit(benchmark::kSecond)->Iterations(2);

struct MapDraw : KtViruraTest {
    void TestBody() override {}
    void up() {
        SetUp();
        place();
    }
    bool service_call(uint16_t offset = 0x00D6) { return service(offset); }
    void attribute_test(uint8_t v) { put_byte(grp_attribute_flag, v); }
    void down() { TearDown(); }
    CpuState* machine() { return cpu; }
};

// Args: x AND 3, y AND 15, attribute test (a third of the cells marked).
void MapDraw_Egc(benchmark::State& state) {
    MapDraw m;
    m.up();
    CpuState* cpu = m.machine();
    ViruraMap map = virura_map_random(24, 15, 5, {0x00, 0x00, 0x40});
    uint16_t map_seg = 0x2000;
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), virura_map_bytes(map));
    kt_vram_restore_random(3);
    m.attribute_test((uint8_t)state.range(2));
    const int x = 8 + (int)state.range(0), y = 16 + (int)state.range(1);
    for (auto _ : state) {
        cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = 24, cpu->dx = 15, cpu->si = 1, cpu->ds = map_seg;
        cpu->sp = 0x0F00;
        if (!m.service_call()) state.SkipWithError("the draw did not return");
    }
    state.SetItemsProcessed(state.iterations());
    m.down();
}
BENCHMARK(MapDraw_Egc)
    ->ArgsProduct({{0, 1, 3}, {0, 5}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

// Arg: 0 a quarter of the cells marked, 1 all; or the frame's three layers (2).
void MapDraw_Layers(benchmark::State& state) {
    MapDraw m;
    m.up();
    CpuState* cpu = m.machine();
    const std::vector<uint8_t> quarter = {0x40, 0x00, 0x00, 0x00}, all = {0x40};
    ViruraMap map = virura_map_random(24, 15, 6, state.range(0) == 1 ? all : quarter);
    uint16_t map_seg = 0x2000;
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), virura_map_bytes(map));
    kt_vram_restore_random(4);
    m.attribute_test(1);
    auto draw = [&](uint16_t service) {
        cpu->di = 13, cpu->bx = 37, cpu->cx = 24, cpu->dx = 15, cpu->si = 1, cpu->ds = map_seg;
        cpu->sp = 0x0F00;
        if (!m.service_call(service)) state.SkipWithError("the draw did not return");
    };
    for (auto _ : state) {
        if (state.range(0) == 2) {
            draw(0x00D6);
            draw(0x00D6);
        }
        draw(0x0AD8);
    }
    state.SetItemsProcessed(state.iterations());
    m.down();
}
BENCHMARK(MapDraw_Layers)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

struct GdcDraw : KtGrpTest {
    void TestBody() override {}
    void up() { SetUp(); }
    bool service_call(uint16_t offset) { return service(offset); }
    void attribute_test(uint8_t v) { put_byte(0x5992, v); }
    void down() { TearDown(); }
    CpuState* machine() { return cpu; }
};

// Args: x AND 3, y AND 15, attribute test (a third of the cells marked).
void MapDraw_Gdc(benchmark::State& state) {
    GdcDraw m;
    m.up();
    CpuState* cpu = m.machine();
    ViruraMap map = virura_map_random(24, 15, 5, {0x00, 0x00, 0x40});
    uint16_t map_seg = 0x2000;
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), virura_map_bytes(map));
    kt_vram_restore_random(3);
    m.attribute_test((uint8_t)state.range(2));
    const int x = 8 + (int)state.range(0), y = 16 + (int)state.range(1);
    for (auto _ : state) {
        cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = 24, cpu->dx = 15, cpu->si = 1, cpu->ds = map_seg;
        cpu->sp = 0x0F00;
        if (!m.service_call(0x00B0)) state.SkipWithError("the draw did not return");
    }
    state.SetItemsProcessed(state.iterations());
    m.down();
}
BENCHMARK(MapDraw_Gdc)
    ->ArgsProduct({{0, 1, 3}, {0, 5}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
