// The whole third stage's story on a synthetic STORY3 image: the fake main
// program loads it, runs 40 frames and one more back at 0 along a scroll and
// camera path through its trigger boxes and camera cell (the scene's waits
// running frames of their own, with the ring on the event entry), and
// clears the stage. The run is checked against a model of the stage,
// against the same run with the interpreter on the assembled bytes, and
// with every register that no overlay relies on marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story3/story3.h"
#include "translated/modules/modules.h"

namespace {

enum { FRAMES = 40, CLOSING_FRAME = 22 };

struct Story3Stage : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(3, GetParam()), kt_story3_scene_listing, 3);
    ModuleDescriptor no_entries{};
    ModuleEntry end_row{0, 0, nullptr, 0, 0};
    std::vector<size_t> frame_start;

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x0802, 0x088A, 0x088A, 0x05CF);
        // One camera cell, at the closing's position (258h SHR 2, 20h SHR 4).
        kt_story_camera_events(im, 0, {{0x96, 0x02, 0x072E}});
        kt_story_triggers(im, 0,
                          {{5, 0, 0, 0, 0x06E7}, {8, 0, 0, 0, 0x0928}, {30, 0, 0, 0, 0x0713}, {33, 0, 0, 0, 0x0615}});
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY3_CELLS_1 + 2 * i), (uint16_t)(0x2000 + i));
        kt_image_put(im.image, STORY3_STRIP_PHASE, {1, 10});
        kt_story_word(im, STORY3_SPRITE_X, 0x0150);
        kt_story_word(im, STORY3_SPRITE_Y, 0x0040);
        for (int a = 0; a < 256; a++) {
            kt_story_word(im, (uint16_t)(STORY3_RING_ANGLES + 4 * a), (uint16_t)(int16_t)(a * 97 - 12000));
            kt_story_word(im, (uint16_t)(STORY3_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)(a * 83 - 11000));
        }
        for (int r = 0; r < 40; r++) {
            kt_story_word(im, (uint16_t)(STORY3_RING_RADII + 4 * r), (uint16_t)(0x1000 + 0x100 * r));
            kt_story_word(im, (uint16_t)(STORY3_RING_RADII + 4 * r + 2), (uint16_t)(0x0800 + 0x80 * r));
        }
        story.dx_answers = {0x1234};  // 12's DX, whose DL goes on to 22
        no_entries = *GetParam();
        no_entries.entries = &end_row;
    }

    // Beside the closing's position on frames 20 and 21, at it on 22 and 23.
    static void at(int f, uint16_t pos[4]) { kt_story_path_to_closing(f, pos, STORY3_CLOSE_X, STORY3_CLOSE_Y); }
    void run_stage() { kt_story_play_stage(cpu, story, im.image, FRAMES, at, &frame_start); }
    KtChild child(const ModuleDescriptor* desc, bool mark, bool registers) {
        return kt_story_stage_child(cpu, story, im.image, desc, mark, registers, [this] { run_stage(); });
    }
};

TEST_P(Story3Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    // Main entry: the start at load, 0881h on every frame after it (a second
    // call of word 0 is the main routine, not the start again).
    std::vector<std::string> mains = kt_story_events_of(story, {"load", "main"});
    std::vector<std::string> want{"load 0802"};
    for (int f = 0; f <= FRAMES; f++) want.push_back("main 0881");
    EXPECT_EQ(mains, want);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0881);
    EXPECT_EQ(byte(STORY3_START_BYTE), 0);
    auto frames = [this](uint16_t n) { return kt_story_frames_of(story, frame_start, n); };
    EXPECT_EQ(frames(12), (std::vector<int>{5, CLOSING_FRAME}));
    EXPECT_EQ(frames(22), (std::vector<int>{5}));
    EXPECT_EQ(frames(32), (std::vector<int>{8}));
    EXPECT_EQ(frames(19), (std::vector<int>{30}));
    EXPECT_EQ(frames(7), (std::vector<int>{8, 33}));
    EXPECT_EQ(frames(15), (std::vector<int>{CLOSING_FRAME}));
    EXPECT_EQ(frames(27), (std::vector<int>{CLOSING_FRAME}));
    std::vector<KtStoryCall> c22 = kt_host_story_calls_of(story, 22);
    ASSERT_EQ(c22.size(), 1u);
    EXPECT_EQ(c22[0].in.w[3], 0x0034);
    std::vector<KtStoryCall> c16 = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(c16.size(), 1u);
    EXPECT_EQ(c16[0].in.w[2], 0x258 + 0x28);
    EXPECT_EQ(c16[0].in.w[5], 0x20 + 0xB0);
    // The scene: 140 waits and four texts (the intro at stage clear: 60
    // more); the ring counted its AL = 0 calls to 120 and the sprite fell to
    // AFh, where its frame rose to 10.
    EXPECT_EQ(kt_host_story_calls_of(story, 48).size(), 140u + 60u);
    EXPECT_EQ(kt_host_story_calls_of(story, 64).size(), 4u);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A14);
    EXPECT_EQ(word(STORY3_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY3_SPRITE_Y), 0xAF);
    EXPECT_EQ(byte(STORY3_SPRITE_STEP), 10);
    // The animations stepped once in the start and once per frame.
    int steps = FRAMES + 2;
    EXPECT_EQ(byte(STORY3_STRIP_PHASE), (1 + steps) & 3);
    EXPECT_EQ(byte(STORY3_THREE_PHASE), (10 + steps) % 12);
    EXPECT_EQ(kt_host_story_calls_of(story, 37).size(), (size_t)(15 * steps));
    // Disarmed: the camera cell and the three handlers that disarm; the
    // scene's box stays armed.
    uint16_t cams = word(STORY3_CAMERA_EVENT_TABLE);
    EXPECT_EQ(word((uint16_t)(cams + 4)), 0x0614);
    uint16_t trig = word(8);
    const uint16_t handlers[4] = {0x0613, 0x0928, 0x0613, 0x0613};
    for (int i = 0; i < 4; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    EXPECT_EQ(kt_story_events_of(story, {"clear", "finish"}), (std::vector<std::string>{"clear 088A", "finish 05CF"}));
}

TEST_P(Story3Stage, TranslatedAndInterpretedRunsAgree) {
    kt_story_expect_same_runs(child(GetParam(), false, true), child(&no_entries, false, true), {0x0613, 0x0614});
}

TEST_P(Story3Stage, RegistersOutsideTheRelianceTableMayChange) {
    kt_story_expect_same_runs(child(GetParam(), false, false), child(GetParam(), true, false),
                              {0x0613, 0x0614});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story3Stage, ::testing::Values(&story3_module, &en_story3_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace
