// The machine on its own: the opening with its three translated sound drivers
// runs whole, WAV on, in fast time until a key at frame 860, and gives the
// same WAV, polling trace, instruction count, frame count and last frame
// whatever front end it is linked with. This source is built twice: into
// test_alone with the front end (the key comes through the key recorder from
// KESTO_KEYS), and into test_alone_no_front_end with core, machine, DOS and
// the translation only (KT_NO_FRONT_END), where a platform record of its own
// draws nothing, plays nothing and gives the key.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/front_end.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_sound_run.h"
#include "translated/programs/programs.h"

namespace {

enum : int32_t { KEY_FRAME = 860, KEY_FRAMES = 10 };

#ifdef KT_NO_FRONT_END
// The key of KESTO_KEYS "860:1C" as the key recorder gives it: pressed at
// the frame end that reaches frame 860, released 10 frames later.
void alone_feed_frame(int32_t previous, int32_t current) {
    int32_t after = previous > 0 ? previous : -1;
    const struct {
        int32_t frame;
        int pressed;
    } changes[] = {{KEY_FRAME, 1}, {KEY_FRAME + KEY_FRAMES, 0}};
    for (const auto& c : changes)
        if (c.frame > after && c.frame <= current) host_key_change(0x1C, c.pressed);
}
#endif

struct OpeningAlone : KtProgramTest {
    void SetUp() override {
#ifdef KT_NO_FRONT_END
        rt_front_end = rt_front_end_none;
        rt_front_end.replay_feed_frame = alone_feed_frame;
#endif
        KtProgramTest::SetUp();
    }
};

uint64_t trace_hash;
void trace(CpuState*, uint32_t key, uint64_t cycles) { trace_hash = (trace_hash + cycles) * 0x9E3779B97F4A7C15ull + key; }

TEST_F(OpeningAlone, TheOpeningWithItsDriversGivesTheSameResultsWithAnyFrontEnd) {
    std::string wav = kt_temp_dir() + "/opening_alone.wav";
    kt_setenv("KESTO_WAV", wav.c_str());
    kt_setenv("KESTO_KEYS", "860:1C");
    start_machine("86");
    kt_setenv("KESTO_WAV", nullptr);
    kt_setenv("KESTO_KEYS", nullptr);
    kt_run_install_drivers(cpu, game_dir);
    kt_run_put_opening(game_dir, &op_module);
    cpu->flags |= 0x0200;
    kt_run_start_song(cpu, kt_run_logo_song());
    trace_hash = 0;
    pc98_scheduler_probe = trace;
    int code = dos_run_file(cpu, "OP.COM", "");
    pc98_scheduler_probe = nullptr;
    board_finish_wav();
    EXPECT_EQ(code & 0xFF, 1) << "the opening ends by the key";
    KtBytes bytes = kt_read_file(wav);
    EXPECT_EQ(rt_fnv1a(bytes.data(), bytes.size()), 0xb278ecfa449dad78ull);
    EXPECT_EQ(trace_hash, 0x3ba138f672f6cd1aull);
    EXPECT_EQ(cpu->cycles, 206592301u);
    EXPECT_EQ(pc98_frame_counter(), 971);
    const CpuFrame* frame = video_render_cpu_frame();
    EXPECT_EQ(rt_fnv1a(frame, sizeof *frame), 0xef5278576da68b25ull);
}

}  // namespace
