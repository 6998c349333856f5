// The whole ninth stage's story on a synthetic STORY9 image: the fake main
// program loads it, runs 40 frames along a scroll through its trigger boxes
// and a camera cell of the closing that does not act there, stops at the
// closing's position, comes back to position 0 where the disarmed records
// match, and clears the stage. The run is checked against a model of the
// animations and handlers, against the same run with the interpreter on the
// assembled bytes, and with every register that no overlay relies on marked
// after each service.
#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story9/story9.h"
#include "translated/modules/modules.h"

namespace {

enum { FRAMES = 40 };

struct Story9Stage : KtStoryTest {
    KtStoryImage im = kt_story_image(kt_story_overlay(9), 9, true);
    ModuleDescriptor no_entries{};
    ModuleEntry end_row{0, 0, nullptr, 0, 0};
    std::vector<size_t> frame_start;  // index into story.calls where each frame begins

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x0BCC, 0x0C54, 0x05F3, 0x0CF5);
        // The closing's cell at frame 5 (camera x 20, not 0) in list 0 and at
        // (0, 10h) in list 2, which 07C3h selects (service 39 with DL 2).
        kt_story_camera_events(im, 0, {{5, 0, 0x086A}});
        kt_story_camera_events(im, 1, {});
        kt_story_camera_events(im, 2, {{0, 1, 0x086A}});
        kt_story_triggers(im, 0, {{10, 0, 0, 0, 0x0702}, {20, 0, 0, 0, 0x073B}, {30, 0, 0, 0, 0x07C3},
                                  {35, 0, 0, 0, 0x0639}});
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY9_FRAMES_F2 + 2 * i), (uint16_t)(0x2600 + 0x40 * i));
        story.dl_44 = {0, 1};  // the six-pattern step on every second call
        no_entries = story9_module;
        no_entries.entries = &end_row;
    }

    void frame(uint16_t x, uint16_t y) {
        frame_start.push_back(story.calls.size());
        kt_host_set_camera(cpu, x, y);
        kt_host_set_player(cpu, x, y);
        kt_host_story_play_frame(cpu);
    }
    void run_stage() {
        kt_host_story_load(cpu, im.image);
        for (int f = 0; f < FRAMES; f++) frame((uint16_t)(f * 4), 0);
        frame(0, 0x10);  // the closing's position
        frame(0, 0);     // the disarmed records match here
        frame_start.push_back(story.calls.size());
        kt_host_story_clear(cpu);
    }
    KtChild stage_child(const ModuleDescriptor* desc, bool mark, bool registers) {
        return kt_run_child([this, desc, mark, registers] {
            kt_host_put_story(cpu, im.image, desc);
            story.mark_unrelied = mark;
            run_stage();
            fputs(kt_story_digest(cpu, story, registers).c_str(), stdout);
        });
    }
    std::vector<int> frames_of(uint16_t n) {
        std::vector<int> out;
        for (size_t f = 0; f + 1 < frame_start.size(); f++)
            for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
                if (story.calls[i].number == n) {
                    out.push_back((int)f);
                    break;
                }
        return out;
    }
};

TEST_F(Story9Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, &story9_module);
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 0BCC");
    std::vector<std::string> mains, want;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("main", 0) == 0) mains.push_back(e.what);
    for (int f = 0; f < FRAMES + 2; f++) want.push_back("main 0C4B");
    EXPECT_EQ(mains, want);
    // The animations once in the start and once per frame: 4 + 3 uploads,
    // plus 6 on every second call (service 44 answers 0, 1, 1, ...).
    int steps = FRAMES + 3;
    EXPECT_EQ(byte(STORY9_FOUR_FRAME), steps & 3);
    EXPECT_EQ(byte(STORY9_THREE_TICK), steps % 12);
    EXPECT_EQ(byte(STORY9_PHASE), (steps - 1) & 3);
    EXPECT_EQ(kt_host_story_calls_of(story, 37).size(), (size_t)(7 * steps + 6 * (steps - 1)));
    EXPECT_EQ(frames_of(19), (std::vector<int>{10, 30}));
    EXPECT_EQ(frames_of(29), (std::vector<int>{20, 30}));
    EXPECT_EQ(frames_of(7), (std::vector<int>{20, 30, 35}));
    EXPECT_EQ(frames_of(64), (std::vector<int>{FRAMES}));
    EXPECT_EQ(frames_of(16), (std::vector<int>{FRAMES}));
    EXPECT_EQ(byte(STORY9_LIST_BYTE), 2);
    uint16_t trig = word(8);
    for (int i = 0; i < 4; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), 0x0637) << i;
    EXPECT_EQ(word((uint16_t)(word(STORY9_CAMERA_EVENT_TABLE) + 4)), 0x086A);      // at x 20 it did not act
    EXPECT_EQ(word((uint16_t)(word(STORY9_CAMERA_EVENT_TABLE + 4) + 4)), 0x0638);  // at (0, 10h) it did
    std::vector<std::string> last;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("clear", 0) == 0 || e.what.rfind("finish", 0) == 0) last.push_back(e.what);
    EXPECT_EQ(last, (std::vector<std::string>{"clear 05F3", "finish 0CF5"}));
}

TEST_F(Story9Stage, TranslatedAndInterpretedRunsAgree) {
    KtChild native = stage_child(&story9_module, false, true);
    KtChild interp = stage_child(&no_entries, false, true);
    ASSERT_EQ(native.exit_code, 0) << native.err;
    ASSERT_EQ(interp.exit_code, 0) << interp.err;
    EXPECT_GT(native.out.size(), 10000u);
    EXPECT_EQ(kt_story_digest_difference(native.out, interp.out), "");
    // In the translated run only the lone returns of disarmed records run
    // in the interpreter.
    std::vector<uint16_t> lone = kt_story_interpreted(native.err);
    EXPECT_GE(lone.size(), 2u);
    for (uint16_t off : lone) EXPECT_TRUE(off == 0x0637 || off == 0x0638) << std::hex << off;
}

TEST_F(Story9Stage, RegistersOutsideTheRelianceTableMayChange) {
    KtChild plain = stage_child(&story9_module, false, false);
    KtChild marked = stage_child(&story9_module, true, false);
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    EXPECT_EQ(kt_story_digest_difference(plain.out, marked.out), "");
}

}  // namespace
