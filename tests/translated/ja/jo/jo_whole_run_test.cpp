// Whole runs of the synthetic "JO.EXE" through the DOS loader in a child
// process, with the files it loads and fake drivers and story overlay,
// every routine without translation answered by the recorder: the
// save state taken and restored at the frame loop's head, and the wait of a
// save request while the program holds a file open.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace jo_whole_run_test {

namespace {

const uint16_t NAME_AT = 0x3100;  // a file name the answers open
const uint16_t SUM_AT = 0x3120;   // a word the player's answer keeps: the inputs summed

struct JoWholeRun : KtJoTest {
    std::string state_dir;

    void SetUp() override {
        KtJoTest::SetUp();
        // A folder of each test's own: a child run that repeats the test up to
        // its run (as the Windows harness does) finds the slots of the runs
        // before it.
        state_dir = kt_temp_dir() + "/jo-states-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(state_dir.c_str(), 0755);
        kt_setenv("KESTO_STATE_DIR", state_dir.c_str());
        // Scripted keys, read when the machine starts: button 1 at once
        // starts a new game from the title's menu.
        kt_setenv("KESTO_KEYS", "1:29:3,20:43:15,45:29:30,70:4b:40,100:2a:10");
        start_machine("none");
        kt_sound_install_apart(cpu);
        const char name[] = "DATA.BIN";
        for (size_t i = 0; i < sizeof name; i++) kt_jo_put8(image, kt_jo_ds(NAME_AT) + (uint32_t)i, (uint8_t)name[i]);
        put_game_file("DATA.BIN", kt_pattern(64, 7));
        // The files the start-up and the stage start load, with fake drivers
        // and story overlay; the first slot's address once the program's
        // segment is known (the title comes before the slot loads). Each
        // pass lasts one vertical sync (the image's pace).
        put_world();
        // The title loads its slot before that: placed at each service 10
        // (the set-up's, then the title's first driver call; the caller's
        // segment is the program's).
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
            kt_jo_world_placed_at_driver(cpu);
            kt_jo_retf(cpu);
        });
        // The player reads the input word; the state holds what it read (at
        // the player's shot, whose routine has no entry, that the recorder
        // answers: a live shot in record 1 and weapon 0's word of the
        // shot-kind table).
        kt_jo_put8(image, kt_jo_ds(JO_SHOT_TABLE + 0x20), 1);
        kt_jo_put8(image, kt_jo_ds(JO_SHOT_TABLE + 0x20 + 7), 1);
        kt_jo_put16(image, JO_SHOT_KIND_TABLE, 0x3F19);
        kt_jo_answer(0x3F19, [](CpuState* cpu) {
            jo_put16(cpu, SUM_AT, (uint16_t)(jo_var16(cpu, SUM_AT) * 3 + jo_var16(cpu, JO_INPUT)));
            kt_jo_return(cpu);
        });
    }
    void TearDown() override {
        kt_setenv("KESTO_STATE_DIR", nullptr);
        kt_setenv("KESTO_KEYS", nullptr);
        kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
        kt_setenv("KESTO_STATE_LOAD", nullptr);
        KtJoTest::TearDown();
    }
    // The state hash of the frame-limit line in the log.
    static std::string end_state(const KtChild& c) {
        size_t at = c.err.find("frame limit");
        if (at == std::string::npos) return "(no frame limit line)";
        size_t s = c.err.find("state ", at);
        return s == std::string::npos ? "(no state)" : c.err.substr(s + 6, 16);
    }
};

TEST_F(JoWholeRun, StateSavedAtAFrameLoadsAtTheFirstCheckpoint) {
    kt_setenv("KESTO_STATE_SAVE_AT", "60:1");
    KtChild first = run_jo(" 1", [] { pc98_clock.max_frames = 150; });
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_NE(first.err.find("Saved to slot 1"), std::string::npos) << first.err;
    struct stat st;
    ASSERT_EQ(stat((state_dir + "/state1.sav").c_str(), &st), 0);

    // The second run marks its memory before its first checkpoint: the load
    // replaces it, so the end state is the first run's.
    kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
    kt_setenv("KESTO_STATE_LOAD", "1");
    kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
        kt_jo_world_placed_at_driver(cpu);
        jo_put16(cpu, SUM_AT + 2, 0x7777);  // DS:SI is the palette in the data segment
        kt_jo_retf(cpu);
    });
    KtChild second = run_jo(" 1", [] { pc98_clock.max_frames = 150; });
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("Loaded slot 1"), std::string::npos) << second.err;
    EXPECT_EQ(end_state(second), end_state(first));

    // Without the load the marked run ends elsewhere.
    kt_setenv("KESTO_STATE_LOAD", nullptr);
    KtChild third = run_jo(" 1", [] { pc98_clock.max_frames = 150; });
    ASSERT_EQ(third.exit_code, 0) << third.err;
    EXPECT_NE(end_state(third), end_state(first));
}

TEST_F(JoWholeRun, NoStateIsTakenWhileAFileIsOpen) {
    // The story tick's call of the overlay's main entry holds a file open
    // from frame 30 to frame 50; the save is asked for frame 40.
    kt_setenv("KESTO_STATE_SAVE_AT", "40:2");
    static std::string slot_path;
    slot_path = state_dir + "/state2.sav";
    kt_jo_answer(KT_JO_STORY_MAIN, [](CpuState* cpu) {
        static uint16_t handle = 0;
        static int saved_seen = 0;
        int32_t f = pc98_frame_counter();
        struct stat st;
        if (!saved_seen && stat(slot_path.c_str(), &st) == 0) {
            saved_seen = 1;
            printf("saved by frame %d, file %s\n", (int)f, handle ? "open" : "closed");
        }
        uint16_t ax = cpu->ax, bx = cpu->bx, dx = cpu->dx, ds = cpu->ds;
        cpu->ds = kt_jo_story_data;  // the name lies in the main program's data
        if (!handle && f >= 30 && f < 50) {
            cpu->ax = 0x3D00;
            cpu->dx = NAME_AT;
            dos_int(cpu, 0x21);
            if (!(cpu->flags & RT_CF)) handle = cpu->ax;
            printf("opened at frame %d\n", (int)f);
        } else if (handle && f >= 50) {
            cpu->ax = 0x3E00;
            cpu->bx = handle;
            dos_int(cpu, 0x21);
            handle = 0;
            printf("closed at frame %d\n", (int)f);
        }
        cpu->ax = ax;
        cpu->bx = bx;
        cpu->dx = dx;
        cpu->ds = ds;
        kt_jo_retf(cpu);
    });
    KtChild run = run_jo("", [] { pc98_clock.max_frames = 80; });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int opened = -1, closed = -1, saved = -1;
    char state[16] = "";
    for (const char* p = run.out.c_str(); *p;) {
        int n;
        if (sscanf(p, "opened at frame %d", &n) == 1) opened = n;
        if (sscanf(p, "closed at frame %d", &n) == 1) closed = n;
        if (sscanf(p, "saved by frame %d, file %15s", &n, state) == 2) saved = n;
        const char* e = strchr(p, '\n');
        if (!e) break;
        p = e + 1;
    }
    ASSERT_GE(opened, 30) << run.out << run.err;
    ASSERT_GE(closed, 50) << run.out;
    // Taken at the first checkpoint with the file closed: the story tick
    // that closed it comes right behind that loop head, so the slot is there
    // at the next pass.
    EXPECT_GT(saved, closed) << run.out;
    EXPECT_LE(saved, closed + 2) << run.out;
    EXPECT_STREQ(state, "closed") << run.out;
    EXPECT_NE(run.err.find("Saved to slot 2"), std::string::npos);
}

TEST_F(JoWholeRun, AnEndWithoutDroppingTheBaseFrameForgetsIt) {
    // The program ends inside the title (INT 21h AX=4C00h, in its first
    // driver call) without dropping its base frame: the run's end forgets
    // it, so no later unwind jumps into the frames the run has left.
    kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
        cpu->ax = 0x4C00;
        dos_int(cpu, 0x21);
    });
    put_jo();
    KtChild c = kt_run_child([&] {
        int32_t r = dos_run_file(cpu, "JO.EXE", "");
        printf("run returned %d, base %s\n", (int)r, rt_unwind_base ? "set" : "none");
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.out.find("run returned 0, base none"), std::string::npos) << c.out;
}

}  // namespace

}  // namespace jo_whole_run_test
