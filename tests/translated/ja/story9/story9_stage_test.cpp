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
#include "translated/programs/programs.h"

namespace story9_stage_test {

namespace {

enum { FRAMES = 40 };

struct Story9Stage : KtStoryStage, ::testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        KtStoryStage::SetUp();
        stage_image(9, GetParam());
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
    }

    void frames() override {
        for (int f = 0; f < FRAMES; f++) frame((uint16_t)(f * 4), 0);
        frame(0, 0x10);  // the closing's position
        frame(0, 0);     // the disarmed records match here
    }
};

TEST_P(Story9Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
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
    // 0702h at frame 10: service 19 with DL 7, then 9 at (0, 10h), the
    // position the closing waits for.
    std::vector<KtStoryCall> in_10(story.calls.begin() + (long)frame_start[10],
                                   story.calls.begin() + (long)frame_start[11]);
    size_t at19 = 0;
    while (at19 + 1 < in_10.size() && in_10[at19].number != 19) at19++;
    ASSERT_LT(at19 + 1, in_10.size());
    EXPECT_EQ(in_10[at19].in.w[3] & 0xFF, 7);
    EXPECT_EQ(in_10[at19 + 1].number, 9);
    EXPECT_EQ(in_10[at19 + 1].in.w[2], 0);
    EXPECT_EQ(in_10[at19 + 1].in.w[3], 0x10);
    EXPECT_EQ(frames_of(29), (std::vector<int>{20, 30}));
    EXPECT_EQ(frames_of(7), (std::vector<int>{20, 30, 35}));
    EXPECT_EQ(frames_of(64), (std::vector<int>{FRAMES}));
    EXPECT_EQ(frames_of(16), (std::vector<int>{FRAMES}));
    // The closing at the saved camera (0, 10h): 18 calls of 12 with DI = 1
    // to 12h, the nine texts of the running build, the object at (28h, 60h),
    // service 27 at (0, 10h).
    std::vector<KtStoryCall> twelves = kt_host_story_calls_of(story, 12);
    ASSERT_EQ(twelves.size(), 18u);
    for (int k = 0; k < 18; k++) EXPECT_EQ(twelves[k].in.w[5], k + 1) << k;
    const KtStoryValues& v = kt_story_overlay_of(9, GetParam());
    std::vector<KtStoryCall> texts = kt_host_story_calls_of(story, 64);
    ASSERT_EQ(texts.size(), 9u);
    for (int i = 0; i < 9; i++) EXPECT_EQ(texts[i].in.w[4], kt_story_texts(v)[i]) << i;
    EXPECT_EQ(texts[0].in.w[1], v.english ? 0x010D : 0x010A);
    EXPECT_EQ(texts[4].in.w[1], v.english ? 0x0103 : 0x0105);
    std::vector<KtStoryCall> spawn = kt_host_story_calls_of(story, 16), end = kt_host_story_calls_of(story, 27);
    ASSERT_EQ(spawn.size(), 1u);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(spawn[0].in.w[2], 0x28);
    EXPECT_EQ(spawn[0].in.w[5], 0x60);
    EXPECT_EQ(end[0].in.w[1], 0);
    EXPECT_EQ(end[0].in.w[5], 0x10);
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

TEST_P(Story9Stage, TranslatedAndInterpretedRunsAgree) {
    // Only the lone returns of disarmed records run in the interpreter.
    expect_runs_agree({0x0637, 0x0638});
}

TEST_P(Story9Stage, RegistersOutsideTheRelianceTableMayChange) { expect_marked_run_agrees(); }

INSTANTIATE_TEST_SUITE_P(Builds, Story9Stage, ::testing::Values(&story9_module, &en_story9_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story9_stage_test
