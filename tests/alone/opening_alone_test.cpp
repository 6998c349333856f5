// The machine on its own: the opening with its three translated sound drivers
// runs whole, WAV on, in fast time until a key at frame 860, and gives the
// same WAV, polling trace, instruction count, frame count and last frame
// whatever front end it is linked with. This source is built twice: into
// test_alone with the front end (the key comes through the key recorder from
// KESTO_KEYS), and into test_alone_no_front_end with core, machine, DOS and
// the translation only (KT_NO_FRONT_END), where a platform record of its own
// draws nothing, plays nothing and gives the key.
#include <gtest/gtest.h>

#include <setjmp.h>

#include <string>

#include "runtime/core/dispatch.h"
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


uint64_t trace_hash;
void trace(CpuState*, uint32_t key, uint64_t cycles) { trace_hash = (trace_hash + cycles) * 0x9E3779B97F4A7C15ull + key; }

// The trace, and a run left by longjmp at a frame (a machine stopped in the
// middle of its programs' runs).
jmp_buf left;
int32_t leave_at;
void trace_and_leave(CpuState* cpu, uint32_t key, uint64_t cycles) {
    trace(cpu, key, cycles);
    if (pc98_frame_counter() >= leave_at) longjmp(left, 1);
}

// What a run of the opening gives.
struct OpeningRun {
    int code;
    uint64_t wav, trace, cycles;
    int32_t frames;
    uint64_t frame, state;
};

std::string opening_text(const OpeningRun& r) {
    char s[160];
    snprintf(s, sizeof s, "code %d wav %016llx trace %016llx cycles %llu frames %d frame %016llx state %016llx",
             r.code, (unsigned long long)r.wav, (unsigned long long)r.trace, (unsigned long long)r.cycles,
             (int)r.frames, (unsigned long long)r.frame, (unsigned long long)r.state);
    return s;
}

struct OpeningAlone : KtProgramTest {
    void SetUp() override {
#ifdef KT_NO_FRONT_END
        rt_front_end = rt_front_end_none;
        rt_front_end.replay_feed_frame = alone_feed_frame;
#endif
        KtProgramTest::SetUp();
    }
    // The opening with its drivers, from the sound board's start to its end
    // by the key, or left at frame `leave` (code -1).
    OpeningRun run_opening(int32_t leave = 0) {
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
        leave_at = leave;
        pc98_scheduler_probe = leave ? trace_and_leave : trace;
        OpeningRun r;
        r.code = -1;
        if (setjmp(left) == 0) r.code = dos_run_file(cpu, "OP.COM", "");
        pc98_scheduler_probe = nullptr;
        board_finish_wav();
        KtBytes bytes = kt_read_file(wav);
        r.wav = rt_fnv1a(bytes.data(), bytes.size());
        r.trace = trace_hash;
        r.cycles = cpu->cycles;
        r.frames = pc98_frame_counter();
        const CpuFrame* frame = video_render_cpu_frame();
        r.frame = rt_fnv1a(frame, sizeof *frame);
        r.state = pc98_state_hash(cpu);
        return r;
    }
};

TEST_F(OpeningAlone, TheOpeningWithItsDriversGivesTheSameResultsWithAnyFrontEnd) {
    OpeningRun r = run_opening();
    EXPECT_EQ(r.code & 0xFF, 1) << "the opening ends by the key";
    EXPECT_EQ(r.wav, 0xb42885ddefc30788ull);
    EXPECT_EQ(r.trace, 0x75ba368aa1f39f8eull);
    EXPECT_EQ(r.cycles, 205484648u);
    EXPECT_EQ(r.frames, 966);
    EXPECT_EQ(r.frame, 0xef5278576da68b25ull);
}

// The machine's reset between two runs in one process: the second run gives
// what one run gives in a fresh process (a child forked at the same point).
// The first run is left in the middle of the opening, its key held (inside
// its DOS run, the drivers resident, the song playing, the WAV being
// written). Compared besides: the machine's state hash at the end.
TEST_F(OpeningAlone, TheResetBetweenTwoRunsInOneProcessGivesWhatAFreshProcessGives) {
    // The programs' console output goes to the same stream: the line after it.
    KtChild fresh = kt_run_child([&] { printf("\nopening %s\n", opening_text(run_opening()).c_str()); });
    OpeningRun first = run_opening(KEY_FRAME + KEY_FRAMES / 2);
    EXPECT_EQ(first.frames, KEY_FRAME + KEY_FRAMES / 2);
    machine_reset(cpu);
    rt_bios_init(cpu);
    dos_reset_memory(cpu, 0x0863);
    kt_program_clear();
    std::string second = opening_text(run_opening());
    size_t at = fresh.out.rfind("\nopening ");
    ASSERT_NE(at, std::string::npos) << fresh.out << fresh.err;
    EXPECT_EQ("\nopening " + second + "\n", fresh.out.substr(at)) << fresh.err;
}

}  // namespace
