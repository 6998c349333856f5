// The whole first stage's story on a synthetic STORY1 image: the fake main
// program loads it, runs 65 frames along a scroll and camera path through
// its trigger boxes and camera cells (each scene's waits running frames of
// their own), and clears the stage. The run is checked against a model of
// the stage's main-entry states and scenes, against the same run with the
// interpreter on the assembled bytes, and with every register that no
// overlay relies on marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/programs/programs.h"

namespace story1_stage_test {

namespace {

enum { FRAMES = 65 };

struct Story1Stage : KtStoryStage, ::testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        KtStoryStage::SetUp();
        stage_image(1, GetParam());
        kt_story_header(im, 0x07E6, 0x086E, 0x05F3, 0x099E);
        // Camera cells (x SHR 2 = the frame, y 0) and trigger boxes (X = the frame).
        kt_story_camera_events(im, 0,
                               {{5, 0, 0x0742}, {8, 0, 0x0729}, {20, 0, 0x074B}, {22, 0, 0x0754},
                                {24, 0, 0x0712}, {60, 0, 0x075E}});
        kt_story_triggers(im, 0, {{30, 0, 1, 3, 0x06F2}, {40, 0, 0, 0, 0x0639}, {55, 0, 0, 0, 0x099E}});
        for (int i = 0; i < 10; i++) kt_story_word(im, (uint16_t)(STORY1_STEP_TABLE + 2 * i), (uint16_t)(0x3000 + i));
        kt_story_word(im, STORY1_STEP_TABLE + 20, 0xFFFF);
        const uint16_t path[] = {0x0100, 0x0080, 0x0120, 0x0090, 0x0140, 0x00A0, 0x8000, 0};
        for (int i = 0; i < 8; i++) kt_story_word(im, (uint16_t)(STORY1_PATH + 2 * i), path[i]);
        kt_story_word(im, STORY1_SPRITE_X, 0x0150);
        kt_story_word(im, STORY1_SPRITE_Y, 100);
        kt_ring_put(im, kt_ring_tables(), STORY1_RING_ANGLES, STORY1_RING_RADII);
        story.dl_44 = {0, 1};  // the pattern cycle on every second call
    }

    // The frames along the path, then one back at position 0: the disarmed
    // records match there and run their lone returns.
    void frames() override {
        for (int f = 0; f < FRAMES; f++) frame((uint16_t)(f * 4), 0);
        frame(0, 0);
    }
};

TEST_P(Story1Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    // The model of the main entry: 0865h after the start; the camera cell
    // 8 starts nine frames of 086Fh on the next frame; the box at 30 starts
    // the sequence at once (the walk runs before word 0 is read), which runs
    // 21 calls (steps 0-20, the word of step 20 is FFFFh).
    std::vector<std::string> mains = kt_story_events_of(story, {"main"}), want;
    for (int f = 0; f < FRAMES; f++)
        want.push_back(f >= 9 && f <= 17 ? "main 086F" : f >= 30 && f <= 50 ? "main 08AC" : "main 0865");
    want.push_back("main 0865");  // the frame back at position 0
    // The nested frames of the scenes' waits run no trigger walk: the list
    // of main calls is the top-level frames' alone.
    EXPECT_EQ(mains, want);
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 07E6");
    // Scenes in the frames of their cells and boxes.
    EXPECT_EQ(frames_of(10), (std::vector<int>{5, 8, 20}));   // 0742h, 0729h, 074Bh
    EXPECT_EQ(frames_of(8), (std::vector<int>{22}));          // 0754h
    EXPECT_EQ(frames_of(19), (std::vector<int>{24}));         // 0712h
    EXPECT_EQ(frames_of(7), (std::vector<int>{40, 55}));      // 0639h, 099Eh
    EXPECT_EQ(frames_of(32), (std::vector<int>{55}));         // 099Eh
    EXPECT_EQ(frames_of(15), (std::vector<int>{60}));         // 075Eh
    EXPECT_EQ(frames_of(12).size(), 9u);                       // 086Fh's nine passes
    EXPECT_EQ(frames_of(42).size(), 20u);                      // 08ACh's steps 0-19
    // Both objects from step 10h on; the event entry became the ring and
    // counted its AL = 0 calls up to 120; the records that disarm are
    // disarmed, the others not.
    EXPECT_EQ(byte(STORY1_OBJECTS_MADE), 1);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A6A);
    EXPECT_EQ(word(STORY1_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY1_SPRITE_Y), 175);
    uint16_t cams = word(STORY1_CAMERA_EVENT_TABLE);
    const uint16_t handlers[6] = {0x0742, 0x0638, 0x074B, 0x0638, 0x0638, 0x0638};
    for (int i = 0; i < 6; i++) EXPECT_EQ(word((uint16_t)(cams + 6 * i + 4)), handlers[i]) << i;
    uint16_t trig = word(8);
    const uint16_t thandlers[3] = {0x0637, 0x0637, 0x099E};
    for (int i = 0; i < 3; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), thandlers[i]) << i;
    // The stage clear: the intro (word 4) and the text scene (word 6).
    EXPECT_EQ(kt_story_events_of(story, {"clear", "finish"}), (std::vector<std::string>{"clear 05F3", "finish 099E"}));
}

TEST_P(Story1Stage, TranslatedAndInterpretedRunsAgree) {
    // In the translated run only the lone returns of disarmed records run
    // in the interpreter.
    expect_runs_agree({0x0637, 0x0638});
}

TEST_P(Story1Stage, RegistersOutsideTheRelianceTableMayChange) { expect_marked_run_agrees(); }

INSTANTIATE_TEST_SUITE_P(Builds, Story1Stage, ::testing::Values(&story1_module, &en_story1_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story1_stage_test
