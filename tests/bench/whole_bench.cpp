// Speed of the whole synthetic game (Google Benchmark; run by hand, never
// timed in the test suite): the front end's start-up on the game folder in
// fast time, from the launcher through the board check, the drivers, the
// logo, the opening, the main program's title and new game to the stage
// title, in a child process per run:
//   WholeGame/Run1      with the EGC driver (frames_per_s: emulated frames
//                       per host second; x_real_time: emulated time over
//                       host time)
//   WholeGame/Run1Grcg  the same with the GRCG driver (KESTO_EGC=0)
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <chrono>
#include <string>

#include "tests/support/kt.h"
#include "tests/support/kt_game.h"

namespace {

const int FRAMES = 640;
const char KEYS[] = "400:1C,560:29:4,580:29:4,590:2a:60";
const double FRAME_S = 0.017724022;  // one emulated frame

void run(benchmark::State& state, const char* egc) {
    static std::string dir;
    if (dir.empty()) {
        dir = kt_temp_dir() + "/whole-bench";
        kt_sh("mkdir -p " + dir);
        kt_game_write_folder(dir);
    }
    kt_setenv("KESTO_HEADLESS", "1");
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_MAX_FRAMES", std::to_string(FRAMES).c_str());
    kt_setenv("KESTO_KEYS", KEYS);
    kt_setenv("KESTO_EGC", egc);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        KtChild c = kt_run_child([] { kt_game_start(dir); });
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

}  // namespace

BENCHMARK(Run1)->Name("WholeGame/Run1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Run1Grcg)->Name("WholeGame/Run1Grcg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
