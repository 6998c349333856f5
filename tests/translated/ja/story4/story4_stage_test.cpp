// The whole fourth stage's story on a synthetic STORY4 image: the fake main
// program loads it, runs 40 frames and one more back at 0 along a scroll and camera path through
// its trigger boxes and camera cells (the scene's and the intro's waits
// running frames of their own), and clears the stage. The run is checked
// against a model of the stage, against the same run with the interpreter
// on the assembled bytes, and with every register that no overlay relies on
// marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story4/story4.h"
#include "translated/modules/modules.h"

namespace {

enum { FRAMES = 40, CLOSING_FRAME = 22 };

struct Story4Stage : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(4, GetParam()), kt_story4_scene_listing, 4);
    ModuleDescriptor no_entries{};
    ModuleEntry end_row{0, 0, nullptr, 0, 0};
    std::vector<size_t> frame_start;
    std::vector<uint8_t> answers_44;

    void SetUp() override {
        KtStoryTest::SetUp();
        // The event entry names the far return; words 4 and 6 the far return
        // and the intro.
        kt_story_header(im, 0x0823, 0x08AC, 0x08AC, 0x05D9);
        // One camera cell, at the closing's position (78h SHR 2, 190h SHR 4).
        kt_story_camera_events(im, 0, {{0x1E, 0x19, 0x070C}});
        kt_story_triggers(im, 0, {{5, 0, 0, 0, 0x06F1}, {10, 0, 0, 0, 0x094D}, {30, 0, 0, 0, 0x061F}});
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY4_CELLS_1 + 2 * i), (uint16_t)(0x2000 + i));
        kt_image_put(im.image, STORY4_ONE_PHASE, {2, 9});
        // Service 44's answers: the pattern cycle on every third call.
        for (int i = 0; i < FRAMES + 3; i++) answers_44.push_back(i % 3 == 1);
        story.dl_44 = answers_44;
        story.dx_answers = {0x1234};  // 71's DX
        no_entries = *GetParam();
        no_entries.entries = &end_row;
    }

    // Beside the closing's position on frames 20 and 21, at it on 22 and 23.
    static void at(int f, uint16_t pos[4]) { kt_story_path_to_closing(f, pos, STORY4_CLOSE_X, STORY4_CLOSE_Y); }
    void run_stage() { kt_story_play_stage(cpu, story, im.image, FRAMES, at, &frame_start); }
    KtChild child(const ModuleDescriptor* desc, bool mark, bool registers) {
        return kt_story_stage_child(cpu, story, im.image, desc, mark, registers, [this] { run_stage(); });
    }
};

TEST_P(Story4Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    // Main entry: the start at load, 08A3h on every frame after it.
    std::vector<std::string> mains = kt_story_events_of(story, {"load", "main"});
    std::vector<std::string> want{"load 0823"};
    for (int f = 0; f <= FRAMES; f++) want.push_back("main 08A3");
    EXPECT_EQ(mains, want);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x08A3);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x08AC);
    EXPECT_EQ(byte(STORY4_START_BYTE), 0);
    // The trigger handlers on the frames of their boxes; the closing only on
    // the first frame at the exact position.
    auto frames = [this](uint16_t n) { return kt_story_frames_of(story, frame_start, n); };
    EXPECT_EQ(frames(19), (std::vector<int>{5}));
    EXPECT_EQ(frames(71), (std::vector<int>{10}));
    EXPECT_EQ(frames(7), (std::vector<int>{30}));
    EXPECT_EQ(frames(15), (std::vector<int>{CLOSING_FRAME}));
    EXPECT_EQ(frames(27), (std::vector<int>{CLOSING_FRAME}));
    std::vector<KtStoryCall> c16 = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(c16.size(), 1u);
    EXPECT_EQ(c16[0].in.w[2], 0x78 + 0x28);
    EXPECT_EQ(c16[0].in.w[5], 0x190 + 0x50);
    // The scene: one text, 80 waits, 81 calls of 71 and twenty of 22, whose
    // DL is what 71 answered; the intro at stage clear: 60 waits.
    EXPECT_EQ(kt_host_story_calls_of(story, 71).size(), 81u);
    std::vector<KtStoryCall> c22 = kt_host_story_calls_of(story, 22);
    ASSERT_EQ(c22.size(), 20u);
    for (const KtStoryCall& c : c22) EXPECT_EQ(c.in.w[3], 0x0034);
    EXPECT_EQ(kt_host_story_calls_of(story, 48).size(), 80u + 60u);
    EXPECT_EQ(kt_host_story_calls_of(story, 64).size(), 1u + 3u);
    // The animations stepped once in the start and once per frame (the last
    // one back at position 0 included): the
    // one-cell phase from 2, the three-cell phase from 9; the pattern phase
    // once per 44 that answered 1.
    int steps = FRAMES + 2;
    EXPECT_EQ(byte(STORY4_ONE_PHASE), (2 + steps) & 3);
    EXPECT_EQ(byte(STORY4_THREE_PHASE), (9 + steps) % 12);
    int patterns = 0;
    for (int i = 0; i < steps; i++) patterns += answers_44[i];
    EXPECT_EQ(byte(STORY4_PHASE), patterns & 3);
    EXPECT_EQ(kt_host_story_calls_of(story, 37).size(), (size_t)(4 * steps + 6 * patterns));
    // Disarmed: the camera cell and the two handlers that disarm; the scene's
    // box stays armed.
    uint16_t cams = word(STORY4_CAMERA_EVENT_TABLE);
    EXPECT_EQ(word((uint16_t)(cams + 4)), 0x061E);
    uint16_t trig = word(8);
    const uint16_t handlers[3] = {0x061D, 0x094D, 0x061D};
    for (int i = 0; i < 3; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    EXPECT_EQ(kt_story_events_of(story, {"clear", "finish"}), (std::vector<std::string>{"clear 08AC", "finish 05D9"}));
}

TEST_P(Story4Stage, TranslatedAndInterpretedRunsAgree) {
    kt_story_expect_same_runs(child(GetParam(), false, true), child(&no_entries, false, true), {0x061D, 0x061E});
}

TEST_P(Story4Stage, RegistersOutsideTheRelianceTableMayChange) {
    kt_story_expect_same_runs(child(GetParam(), false, false), child(GetParam(), true, false),
                              {0x061D, 0x061E});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story4Stage, ::testing::Values(&story4_module, &en_story4_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace
