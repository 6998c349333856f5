// The whole eighth stage's story on a synthetic STORY8 image: the fake main
// program loads it, runs 50 frames along a scroll through its trigger boxes
// (the text scene's waits running frames of their own), comes back to
// position 0 where the disarmed records match, and clears the stage. The
// run is checked against a model of the scene states and event entries,
// against the same run with the interpreter on the assembled bytes, and
// with every register that no overlay relies on marked after each service.
#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story8/story8.h"
#include "translated/programs/programs.h"

namespace story8_stage_test {

namespace {

enum { FRAMES = 50 };

struct Story8Stage : KtStoryStage, ::testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        KtStoryStage::SetUp();
        stage_image(8, GetParam());
        kt_story_header(im, 0x09C1, 0x0A5E, 0x05DF, 0x0B6E);
        // A camera cell whose handler is the alternation (x SHR 2 = the frame).
        kt_story_camera_events(im, 0, {{12, 0, 0x0A5F}});
        // Lists 1 and 2, which service 39 selects from the scenes on.
        kt_story_camera_events(im, 1, {});
        kt_story_camera_events(im, 2, {});
        // Trigger boxes (X = the frame): the twins, the object-table scene,
        // a twin again in scene state 1, the text scene, the closing, a twin
        // in scene state 2.
        kt_story_triggers(im, 0,
                          {{10, 0, 0, 0, 0x06F2}, {15, 0, 0, 0, 0x0731}, {20, 0, 0, 0, 0x0770},
                           {25, 0, 0, 0, 0x06F2}, {30, 0, 0, 0, 0x0B6E}, {40, 0, 0, 0, 0x083C},
                           {45, 0, 0, 0, 0x0731}});
        for (int i = 0; i < 31; i++)
            kt_story_word(im, (uint16_t)(STORY8_CELLS + 2 * i),
                          i % 9 == 8 ? 0xFFFF : (uint16_t)((i & 3) << 8 | (i & 1)));
        const uint16_t objects[] = {0x0001, 0x0100, 0x0040, 0x0002, 0x0180, 0x0060, 0xFFFF};
        for (int i = 0; i < 7; i++) kt_story_word(im, (uint16_t)(STORY8_OBJECTS + 2 * i), objects[i]);
        kt_story_word(im, STORY8_SPRITE_X, 0x0150);
        kt_story_word(im, STORY8_SPRITE_Y, 100);
        kt_ring_put(im, kt_ring_tables(), STORY8_RING_ANGLES, STORY8_RING_RADII);
        story.positions = {{0x0040, 0x0100}};  // service 2 of the closing (and the twins)
    }

    void frames() override {
        for (int f = 0; f < FRAMES; f++) frame((uint16_t)(f * 4), 0);
        frame(0, 0);  // back at position 0: the disarmed records match there
    }
    static std::vector<int> range(int from, int to, std::vector<int> more = {}) {
        std::vector<int> v;
        for (int f = from; f <= to; f++) v.push_back(f);
        v.insert(v.end(), more.begin(), more.end());
        return v;
    }
};

TEST_P(Story8Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 09C1");
    // The main entry: 0A52h from the start on. The event entry: the file's
    // lone return, 0B36h from frame 20, the ring from the text scene of
    // frame 30 (its nested frames too), the lone return from the closing.
    std::vector<std::string> mains, events, want_mains, want_events;
    for (const KtStoryEvent& e : story.events) {
        if (e.what.rfind("clear", 0) == 0) break;  // the waits of the clear's scenes follow
        if (e.what.rfind("main", 0) == 0) mains.push_back(e.what);
        if (e.what.rfind("event 0", 0) == 0) events.push_back(e.what);
    }
    for (int f = 0; f <= FRAMES; f++) want_mains.push_back("main 0A52");
    EXPECT_EQ(mains, want_mains);
    for (int f = 0; f < FRAMES; f++) {
        const char* e = f < 20 ? "event 0 0A5E" : f < 30 ? "event 0 0B36" : f < 40 ? "event 0 0C7A" : "event 0 0A5E";
        want_events.push_back(e);
        if (f == 30)
            for (int n = 0; n < 140; n++) want_events.push_back("event 0 0C7A");
    }
    want_events.push_back("event 0 0A5E");
    EXPECT_EQ(events, want_events);
    // Scene state 0 up to frame 19: the cells step; state 1 from frame 20
    // (the trigger walk runs before the main entry) stops the alternation
    // until the closing of frame 40; the cells stay stopped.
    EXPECT_EQ(frames_of(54), range(0, 19));
    EXPECT_EQ(frames_of(9), range(0, 20, range(40, FRAMES)));  // 0770h's own 9 in frame 20
    EXPECT_EQ(frames_of(61), range(20, 39));
    // The object list in phase 1: each record at its position less the
    // saved camera (4f, 0), y + 0Fh, pattern 0500h + its word.
    for (int f = 20; f < 30; f++) {
        std::vector<std::vector<uint16_t>> got;
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
            if (story.calls[i].number == 61)
                got.push_back({story.calls[i].in.w[1], story.calls[i].in.w[2], story.calls[i].in.w[3]});
        EXPECT_EQ(got, (std::vector<std::vector<uint16_t>>{{0x0501, (uint16_t)(0x0100 - 4 * f), 0x4F},
                                                            {0x0502, (uint16_t)(0x0180 - 4 * f), 0x6F}}))
            << f;
    }
    EXPECT_EQ(frames_of(2), (std::vector<int>{10, 15, 20, 40, 45}));  // 06F2h at 25 does nothing
    EXPECT_EQ(frames_of(64), (std::vector<int>{30}));
    EXPECT_EQ(frames_of(16), (std::vector<int>{40}));
    // The scene's five texts at the running build's offsets (the finish
    // word runs the scene again after the clear).
    std::vector<KtStoryCall> texts = kt_host_story_calls_of(story, 64);
    ASSERT_EQ(texts.size(), 10u);
    const uint16_t* t = kt_story_texts(kt_story_overlay_of(8, GetParam()));
    for (int i = 0; i < 5; i++) EXPECT_EQ(texts[i].in.w[4], t[i]) << i;
    EXPECT_EQ(texts[3].in.w[1], kt_story_overlay_of(8, GetParam()).english ? 0x0210 : 0x0410);
    // The closing's ten objects at service 2's position (40h, 100h): the
    // first two at their offsets, seven more one x to the left each at the
    // y the previous spawn answered in DI, the last at its own offsets.
    std::vector<KtStoryCall> spawns = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(spawns.size(), 10u);
    EXPECT_EQ(spawns[0].in.w[2], 0x40 + 0x32);
    EXPECT_EQ(spawns[0].in.w[5], 0x100 + 0x4D);
    EXPECT_EQ(spawns[1].in.w[2], 0x40 + 0x3A);
    EXPECT_EQ(spawns[1].in.w[5], 0x100 + 0x3B);
    for (int i = 2; i < 9; i++) {
        EXPECT_EQ(spawns[i].in.w[2], 0x40 + 0x3A - (i - 1)) << i;
        EXPECT_EQ(spawns[i].in.w[5], spawns[i - 1].out.w[5]) << i;
    }
    EXPECT_EQ(spawns[9].in.w[2], 0x40 + 0x50);
    EXPECT_EQ(spawns[9].in.w[5], 0x100 + 0xC0);
    EXPECT_EQ(byte(STORY8_SCENE_STATE), 2);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0C7A);  // the finish word ran the text scene again
    EXPECT_EQ(word(STORY8_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY8_SPRITE_Y), 159);
    uint16_t trig = word(8);
    const uint16_t handlers[7] = {0x0623, 0x0623, 0x0623, 0x06F2, 0x0B6E, 0x0623, 0x0623};
    for (int i = 0; i < 7; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    std::vector<std::string> last;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("clear", 0) == 0 || e.what.rfind("finish", 0) == 0) last.push_back(e.what);
    EXPECT_EQ(last, (std::vector<std::string>{"clear 05DF", "finish 0B6E"}));
}

TEST_P(Story8Stage, TranslatedAndInterpretedRunsAgree) {
    // Only the lone return of disarmed trigger records runs in the interpreter.
    expect_runs_agree({0x0623});
}

TEST_P(Story8Stage, RegistersOutsideTheRelianceTableMayChange) { expect_marked_run_agrees(); }

INSTANTIATE_TEST_SUITE_P(Builds, Story8Stage, ::testing::Values(&story8_module, &en_story8_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story8_stage_test
