// Speed of the whole synthetic game (Google Benchmark; run by hand, never
// timed in the test suite): the front end's start-up on the game folder in
// fast time, from the launcher through the board check, the drivers, the
// logo, the opening, the main program's title and new game, stage 1 (the
// real STORY1 and ENEMY1), its clear and tally, the picture after it and
// scene 4, to the second stage's story overlay, in a child process per run:
//   WholeGame/Run1      with the EGC driver (frames_per_s: emulated frames
//                       per host second; x_real_time: emulated time over
//                       host time)
//   WholeGame/Run1Grcg  the same with the GRCG driver (KESTO_EGC=0)
//   Stage_BusyFrame     the frames of stage 1's play alone (the walk from
//                       the stage start to the stage end: the map layers
//                       scrolling, the status line, the song, the schedule's
//                       objects): host_us_per_frame and share_of_real_time
//                       (host time over emulated time), and the same of the
//                       child's CPU time (cpu_us_per_frame, cpu_share; steadier
//                       on a loaded machine)
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <time.h>

#include <chrono>
#include <string>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt.h"
#include "tests/support/kt_game.h"

namespace {

// The keys and the length of the whole game test's run 1.
const int FRAMES = 2110;
const char KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100";
// Stage 1's play in that run: the second life (after the walker's contact
// and the restart), from its first walking frame to just before the stage
// end's object.
const int BUSY_FROM = 815, BUSY_TO = 890;
const double FRAME_S = 0.017724022;  // one emulated frame

const std::string& game_dir() {
    static std::string dir;
    if (dir.empty()) {
        dir = kt_temp_dir() + "/whole-bench";
        kt_sh("mkdir -p " + kt_sh_word(dir));
        kt_game_write_folder(dir);
    }
    return dir;
}

void settings(int frames, const char* egc) {
    kt_setenv("KESTO_HEADLESS", "1");
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_MAX_FRAMES", std::to_string(frames).c_str());
    kt_setenv("KESTO_KEYS", KEYS);
    kt_setenv("KESTO_EGC", egc);
}

void run(benchmark::State& state, const char* egc) {
    game_dir();
    settings(FRAMES, egc);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        KtChild c = kt_run_child([] { kt_game_start(game_dir()); });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (c.err.find("frame limit") == std::string::npos)
            state.SkipWithError("the run did not reach its frame limit");
    }
    double frames = (double)FRAMES * (double)state.iterations();
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["x_real_time"] = frames * FRAME_S / seconds;
}

void Run1(benchmark::State& state) { run(state, nullptr); }
void Run1Grcg(benchmark::State& state) { run(state, "0"); }

// A scheduler probe in the child: the host time at the frames that open and
// close the measured stretch, printed at its end.
std::chrono::steady_clock::time_point busy_start;
double busy_cpu_start;
double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}
void busy_probe(CpuState*, uint32_t, uint64_t) {
    static int32_t seen = -1;
    int32_t f = pc98_frame_counter();
    if (f == seen) return;
    seen = f;
    if (f == BUSY_FROM) {
        busy_start = std::chrono::steady_clock::now();
        busy_cpu_start = cpu_seconds();
    }
    if (f == BUSY_TO) {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - busy_start).count();
        printf("busy %.9f %.9f\n", s, cpu_seconds() - busy_cpu_start);
        fflush(stdout);
    }
}

void Stage_BusyFrame(benchmark::State& state) {
    game_dir();
    settings(BUSY_TO + 1, nullptr);
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        KtChild c = kt_run_child([] {
            pc98_scheduler_probe = busy_probe;
            kt_game_start(game_dir());
        });
        double s = 0, sc = 0;
        size_t at = c.out.find("busy ");
        if (at == std::string::npos || sscanf(c.out.c_str() + at, "busy %lf %lf", &s, &sc) != 2) {
            state.SkipWithError("the run did not reach the stage's end");
            break;
        }
        seconds += s;
        cpu += sc;
    }
    double frames = (double)(BUSY_TO - BUSY_FROM) * (double)state.iterations();
    state.counters["host_us_per_frame"] = seconds * 1e6 / frames;
    state.counters["share_of_real_time"] = seconds / (frames * FRAME_S);
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / frames;
    state.counters["cpu_share"] = cpu / (frames * FRAME_S);
}

}  // namespace

BENCHMARK(Run1)->Name("WholeGame/Run1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Run1Grcg)->Name("WholeGame/Run1Grcg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Stage_BusyFrame)->Name("Stage_BusyFrame")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
