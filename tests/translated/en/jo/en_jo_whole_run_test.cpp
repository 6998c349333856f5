// A whole run of the English main program: the synthetic image as
// "en/JO.EXE" through the DOS loader in a child process, with the files it
// loads and fake drivers, decoder and overlays; from the entry through the
// set-up, the title's new game and the stage start to 200 frames of the
// first stage. No address of the program is interpreted, the frame loop's
// head is reached at one native depth each pass, and the polling keys the
// run visits in the main routine's routines are the ones they state.
#include <gtest/gtest.h>
#include <stdio.h>

#include <set>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_polls.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_whole_run_test {

namespace {

// The child's notes, one line each: "head D CCCC" at each frame loop head's
// story tick (D the native depth, CCCC the program's segment), "key
// CCCC:OOOO" at the first visit of a key.
std::set<uint32_t> keys_seen;
void note_key(CpuState*, const KtPoll& p) {
    if (keys_seen.insert(p.key).second) printf("key %04x:%04x\n", p.key >> 16, p.key & 0xFFFF);
}

struct EnJoWholeRun : KtJoTest {
    EnJoWholeRun() { program = &en_jo_module; }
    std::string missing;
    void SetUp() override {
        KtJoTest::SetUp();
        missing = kt_temp_dir() + "/en-jo-missing.txt";
        remove(missing.c_str());
        kt_setenv("KESTO_MISSING", missing.c_str());
        // Button 1 at once: the title's new game.
        kt_setenv("KESTO_KEYS", "1:29:3");
        start_machine("none");
        kt_sound_install_apart(cpu);
        put_world();
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
            kt_jo_world_placed_at_driver(cpu);
            kt_jo_retf(cpu);
        });
    }
    void TearDown() override {
        kt_setenv("KESTO_MISSING", nullptr);
        kt_setenv("KESTO_KEYS", nullptr);
        KtJoTest::TearDown();
    }
};

TEST_F(EnJoWholeRun, EntryToTheFirstStagesFrames) {
    KtChild run = run_jo("", [] {
        pc98_clock.max_frames = 200;
        keys_seen.clear();
        kt_jo_answer(KT_JO_STORY_MAIN, [](CpuState* cpu) {
            // The loop head's tick: under the far return, the tick's 8
            // words, DS and ES, the loop's return offset 00D7h.
            if (cpu->bp == cpu->es && rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == 0x00D7) {
                printf("head %d %04x\n", rt_call_depth, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2)));
                // The polling points of the first 40 passes (every one led
                // to the scheduler, which a whole run could not afford).
                static int passes;
                if (++passes == 1) {
                    kt_polls_start();
                    kt_polls_set_hook(note_key);
                } else if (passes == 41) {
                    kt_polls_stop();
                }
            }
            kt_jo_story_main_part(cpu);
        });
    });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The loop head once a pass, at one depth, in the program's segment.
    std::vector<std::pair<int, unsigned>> heads;
    std::set<uint32_t> keys;
    for (size_t at = 0; (at = run.out.find('\n', at)) != std::string::npos;) {
        size_t start = run.out.rfind('\n', at - 1);
        std::string line = run.out.substr(start == std::string::npos ? 0 : start + 1, at - (start == std::string::npos ? 0 : start + 1));
        int depth;
        unsigned seg, off;
        if (sscanf(line.c_str(), "head %d %x", &depth, &seg) == 2) heads.push_back({depth, seg});
        if (sscanf(line.c_str(), "key %x:%x", &seg, &off) == 2) keys.insert(seg << 16 | off);
        at++;
    }
    ASSERT_GT(heads.size(), 100u);
    const unsigned program_cs = heads[0].second;
    for (const auto& h : heads) {
        ASSERT_EQ(h.first, heads[0].first);
        ASSERT_EQ(h.second, program_cs);
    }
    // No address of the program interpreted.
    KtBytes m = kt_read_file(missing);
    std::string list(m.begin(), m.end());
    EXPECT_EQ(list.find("en/JO.EXE"), std::string::npos) << list;
    // The main routine's keys: the frame loop's and the pacing's, no other
    // in its range (the decimal reader's needs two digits).
    std::set<uint16_t> main_keys;
    for (uint32_t k : keys)
        if ((k >> 16) == program_cs && ((k & 0xFFFF) < 0x02A9 || ((k & 0xFFFF) >= 0x08FE && (k & 0xFFFF) < 0x0E10)))
            main_keys.insert((uint16_t)k);
    EXPECT_EQ(main_keys, (std::set<uint16_t>{0x010D, 0x0194}));
}

}  // namespace

}  // namespace en_jo_whole_run_test
