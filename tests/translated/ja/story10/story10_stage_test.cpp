// The whole tenth stage's story on a synthetic STORY10 image: the fake main
// program loads it and plays frames along a scroll through its trigger
// boxes (texts and scene changes), back at position 0 where the closing
// spawns the hooked object; the test's stand-in for the stage overlay
// far-calls the object hooks, so the final scene, its scroll-in and wobble,
// the particles and the finale count follow; the stage clear's finish word
// runs the finale and its ring. The run is checked against a model of the
// entry words, against the same run with the interpreter on the assembled
// bytes, and with every register that no overlay relies on marked after
// each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/programs/programs.h"

namespace story10_stage_test {

namespace {

enum {
    CLOSING_FRAME = 20,   // the camera at (0, 0): the closing spawns the hooked object
    FIRST_HOOK = 21,      // after this frame the stage overlay calls the first hook
    SECOND_HOOK = 140,    // and the second
    FRAMES = 200,
};

struct Story10Stage : KtStoryStage, ::testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        KtStoryStage::SetUp();
        stage_image(10, GetParam());
        // The start as the main entry, the library's lone far return as the
        // event and clear entries, the finale as the finish entry.
        kt_story_header(im, 0x0AEA, 0x0651, 0x0651, 0x0F4C);
        kt_story_camera_events(im, 0, {});
        // 0765h selects list 1: the closing, matching at every camera
        // position; 07DFh list 2.
        kt_story_camera_events(im, 1, {{STORY_ANY, STORY_ANY, 0x09AE}});
        kt_story_camera_events(im, 2, {});
        kt_story_triggers(im, 0,
                          {{2, 0, 0, 0, 0x06F0}, {4, 0, 0, 0, 0x0717}, {6, 0, 0, 0, 0x073E}, {8, 0, 0, 0, 0x08F5},
                           {10, 0, 0, 0, 0x08DC}, {11, 0, 0, 0, 0x07DF}, {12, 0, 0, 0, 0x0765}});
        for (int i = 0; i < STORY10_PARTICLE_COUNT; i++)
            kt_story_word(im, (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * i + 5), (uint16_t)(0x100 * i));
        for (int i = 0; i < 36; i++) kt_image_put(im.image, (uint16_t)(STORY10_WOBBLE_STEPS + i), {(uint8_t)(i % 5 - 2)});
        for (int i = 0; i < 16; i++) kt_image_put(im.image, (uint16_t)(STORY10_FADE_TABLE + i), {(uint8_t)(0xF0 + i)});
        for (int i = 0; i < STORY10_CELL_COLUMNS * STORY10_CELL_ROWS; i++) {
            kt_image_put(im.image, (uint16_t)(STORY10_CELLS + i), {(uint8_t)(i % 4 ? i : 0)});
            kt_image_put(im.image, (uint16_t)(STORY10_CELLS + STORY10_CELL_BYTES + i), {(uint8_t)(i >> 2)});
        }
        kt_ring_put(im, kt_ring_tables(), STORY10_RING_ANGLES, STORY10_RING_RADII);
        kt_story_word(im, STORY10_SPRITE_X, 0x0140);
        story.script[62] = [](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)(c->cx + rt_hi(c->dx))); };
        story.script[63] = [](CpuState* c) { c->dx = (uint16_t)(c->cx * 0x0111); };
    }

    void frames() override {
        for (int f = 0; f < FRAMES; f++) {
            frame(f == CLOSING_FRAME ? 0 : (uint16_t)(f * 4), 0);
            if (f == FIRST_HOOK || f == SECOND_HOOK) kt_host_story_hooks(cpu);
        }
        frame(0, 0);
    }
};

// "main XXXX" and "event 0 XXXX" events of the frames as runs: (what, count).
std::vector<std::pair<std::string, int>> runs_of(const KtStoryHost& story, const char* kind) {
    std::vector<std::pair<std::string, int>> runs;
    for (const KtStoryEvent& e : story.events) {
        if (e.what.rfind("clear", 0) == 0) break;
        if (e.what.rfind(kind, 0) != 0) continue;
        if (!runs.empty() && runs.back().first == e.what)
            runs.back().second++;
        else
            runs.push_back({e.what, 1});
    }
    return runs;
}

TEST_P(Story10Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 0AEA");
    // The main entry: the camera dispatch up to the first hook, 20 calls of
    // the final scene, 87 of the scroll-in, the wobble until the finale
    // count reaches 30 (28 frames after the second hook), the camera
    // dispatch again.
    const int scene = FIRST_HOOK + 20, wobble = scene + 88, back = SECOND_HOOK + 30;
    std::vector<std::pair<std::string, int>> want_main = {{"main 0B69", FIRST_HOOK + 1},
                                                          {"main 0D89", 20},
                                                          {"main 0D2E", 87},
                                                          {"main 0CB5", back - wobble},
                                                          {"main 0B69", FRAMES + 1 - back}};
    EXPECT_EQ(runs_of(story, "main"), want_main);
    // The event entry: the lone far return, the particles from the frame
    // of the scene on.
    std::vector<std::pair<std::string, int>> want_event = {{"event 0 0651", scene}, {"event 0 0B73", FRAMES + 1 - scene}};
    EXPECT_EQ(runs_of(story, "event 0"), want_event);
    EXPECT_EQ(frames_of(64), (std::vector<int>{2, 4, 6, 8}));
    // The eight texts at the running build's offsets, the first box at its
    // build's BX and CX.
    const KtStoryValues& v = kt_story_overlay_of(10, GetParam());
    std::vector<KtStoryCall> texts = kt_host_story_calls_of(story, 64);
    ASSERT_EQ(texts.size(), 8u);
    for (int i = 0; i < 8; i++) EXPECT_EQ(texts[i].in.w[4], kt_story_texts(v)[i]) << i;
    EXPECT_EQ(texts[0].in.w[1], v.english ? 0x0113 : 0x0110);
    EXPECT_EQ(texts[0].in.w[2], v.english ? 0 : 6);
    EXPECT_EQ(frames_of(70).front(), scene);
    EXPECT_EQ(frames_of(70).back(), scene);
    EXPECT_EQ(frames_of(68).size(), 28u);
    EXPECT_EQ(frames_of(68).front(), SECOND_HOOK + 1);
    // Service 68 at the counts 1 to 28 with the table byte of each (the
    // last one from 15 on).
    std::vector<KtStoryCall> fades = kt_host_story_calls_of(story, 68);
    ASSERT_EQ(fades.size(), 28u);
    for (int n = 1; n <= 28; n++) EXPECT_EQ(fades[n - 1].in.w[3] & 0xFF, 0xF0 + (n < 15 ? n : 15)) << n;
    EXPECT_EQ(frames_of(51), (std::vector<int>{scene, SECOND_HOOK + 31}));
    // Spawns: the closing's, the final scene's, the finale's last one.
    std::vector<int> spawns = {CLOSING_FRAME, scene, SECOND_HOOK + 49};
    std::vector<int> got16 = frames_of(16);
    got16.erase(got16.begin());  // 07DFh's object of frame 11
    EXPECT_EQ(got16, spawns);
    EXPECT_EQ(word(STORY10_FINALE_COUNT), 0xFFFF);
    // The finish word ran the finale: the ring during its waits.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0FA3);
    EXPECT_EQ(word(STORY10_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY10_SPRITE_Y), 2 * (120 - 52));  // from 0, 2 per call from w = 53
    std::vector<std::string> hooks = kt_story_events_of(story, {"hook"});
    EXPECT_EQ(hooks, (std::vector<std::string>{"hook 0F2E", "hook 0F43"}));
}

TEST_P(Story10Stage, TranslatedAndInterpretedRunsAgree) {
    // Only the lone returns of the header words and of the disarmed record.
    expect_runs_agree({0x0651, 0x0652});
}

TEST_P(Story10Stage, RegistersOutsideTheRelianceTableMayChange) { expect_marked_run_agrees(); }

INSTANTIATE_TEST_SUITE_P(Builds, Story10Stage, ::testing::Values(&story10_module, &en_story10_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story10_stage_test
