// Speed of STORY10's heaviest calls (Google Benchmark; run by hand, never
// timed in the test suite), host time per call with the fake main program's
// services:
//   Story10/FinalScene     the final-scene routine's call that builds the
//                          scene: three spawns, 60 particle records and the
//                          full cell pattern (12 x 20 cells repeated 44
//                          times, 10 560 passes; items = calls).
//   Story10/ParticleFrame  one particle-routine call with the particles
//                          moving and drawn (60 records of 18 steps each;
//                          items = calls).
#include <benchmark/benchmark.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/programs/programs.h"

namespace {

struct Overlay : KtStoryTest {
    void TestBody() override {}
    void up() {
        SetUp();
        KtStoryImage im = kt_story_image(kt_story_overlay(10), 10, true);
        for (int i = 0; i < STORY10_CELL_COLUMNS * STORY10_CELL_ROWS; i++)
            kt_image_put(im.image, (uint16_t)(STORY10_CELLS + i), {(uint8_t)(i % 4 ? i : 0)});
        for (int i = 0; i < STORY10_PARTICLE_COUNT; i++) {
            uint16_t r = (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * i);
            kt_story_word(im, (uint16_t)(r + 2), (uint16_t)(i * 3));
            kt_story_word(im, (uint16_t)(r + 5), (uint16_t)(0x7530 + 0x100 * i));
        }
        place(im, &story10_module);
        story.script[62] = [](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)c->cx); };
    }
    void down() { TearDown(); }
    void set_countdown(uint16_t v) { set_word(STORY10_COUNTDOWN, v); }
    void set_finale_count(uint16_t v) {
        set_word(STORY10_FINALE_COUNT, v);
        cpu->ax = 0x1300;  // AL 0: the particles move
    }
    void far_call(TranslatedFn fn) {
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        kt_far_call(*cpu, story.area, fn);
    }
};

void Story10_FinalScene(benchmark::State& state) {
    Overlay o;
    o.up();
    for (auto _ : state) {
        o.set_countdown(1);
        o.far_call(story10_0d89);
    }
    state.SetItemsProcessed(state.iterations());
    o.down();
}
BENCHMARK(Story10_FinalScene)->Unit(benchmark::kMicrosecond);

void Story10_ParticleFrame(benchmark::State& state) {
    Overlay o;
    o.up();
    for (auto _ : state) {
        o.set_finale_count(0);
        o.far_call(story10_0b73);
    }
    state.SetItemsProcessed(state.iterations());
    o.down();
}
BENCHMARK(Story10_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
