// The whole fifth stage's story on a synthetic STORY5 image: the fake main
// program loads it, runs 60 frames along a scroll through its trigger boxes
// (the object pair switched on and off, the two handlers of 67 and 22, the
// changes to parts 1 and 2, the scene with its six texts, the intro and the
// reset-then-7 handler), comes back to position 0 where the disarmed
// records match, and clears the stage. In part 2 the camera path runs its
// legs with their sprite records, once round the wrap, until the scene's
// clock holds it at index 0. The run is checked against a model of the
// parts, the path and its sprites, against the same run with the
// interpreter on the assembled bytes, and with every register that no
// overlay relies on marked after each service.
#include <gtest/gtest.h>

#include "tests/translated/ja/story5/story5_image.h"
#include "translated/programs/programs.h"

namespace story5_stage_test {

namespace {

using namespace kt_call;

enum { FRAMES = 60 };
// Leg 1 lasts seven frames from the start of part 2; every other leg ends
// below the camera, so from then on each frame starts a new leg.
const uint16_t ends[5] = {0x120, 0x150, 0x130, 0x138, 0x140};
const uint16_t CAMERA_Y = 0x240;
uint16_t camera_x(int f) { return (uint16_t)(0xE0 + 4 * f); }

// What the path routine saw when it ran: where its calls begin, the clock
// and the saved camera.
struct PathRun {
    size_t at;
    uint8_t clock;
    uint16_t camx, camy;
};

struct Story5Stage : KtStoryStage, ::testing::WithParamInterface<const ModuleDescriptor*> {
    std::vector<PathRun> path_runs;

    void SetUp() override {
        KtStoryStage::SetUp();
        im = story5_test_image(ends, GetParam());
        real = GetParam();
        no_entries = kt_story_no_entries(GetParam());
        kt_story_header(im, 0x091F, 0x0A05, 0x0A05, 0x0A05);
        // Lists 1 and 2, which service 39 selects from the changes of part on.
        kt_story_camera_events(im, 1, {});
        kt_story_camera_events(im, 2, {});
        // Trigger boxes (X = the frame).
        kt_story_triggers(im, 0,
                          {{3, 0, 0, 0, 0x07B4}, {8, 0, 0, 0, 0x07BE}, {10, 0, 0, 0, 0x0708}, {12, 0, 0, 0, 0x072C},
                           {15, 0, 0, 0, 0x07C8}, {20, 0, 0, 0, 0x0866}, {50, 0, 0, 0, 0x0A06}, {54, 0, 0, 0, 0x0611},
                           {56, 0, 0, 0, 0x0657}});
        // The path from index 21 (leg 1) at its frame 0.
        kt_story_word(im, STORY5_PATH_INDEX, 21);
        kt_story_word(im, STORY5_LEG_FRAME, 0);
        kt_image_put(im.image, STORY5_PART2_COUNTER, {0x11});
        // The path routine's first service 41 (animation A) marks each run.
        story.script[41] = [this](CpuState* c) {
            if (c->si < 0x2000 || c->si >= 0x2000 + 29) return;  // animation A's words
            path_runs.push_back({story.calls.size(), kt_peek8(*c, kt_lin(story.area, STORY5_SCENE_CLOCK)),
                                 kt_peek16(*c, kt_lin(story.area, STORY5_HOST_CX)),
                                 kt_peek16(*c, kt_lin(story.area, STORY5_HOST_DX))});
        };
    }
    void frames() override {
        for (int f = 0; f < FRAMES; f++) {
            frame_start.push_back(story.calls.size());
            kt_host_set_camera(cpu, camera_x(f), CAMERA_Y);
            kt_host_set_player(cpu, (uint16_t)(4 * f), 0);
            kt_host_story_play_frame(cpu);
        }
        frame(0, 0);  // back at position 0: the disarmed records match there
    }
    // The calls of frame f with number n.
    std::vector<KtStoryCall> in_frame(int f, uint16_t n) {
        std::vector<KtStoryCall> out;
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
            if (story.calls[i].number == n) out.push_back(story.calls[i]);
        return out;
    }
};

TEST_P(Story5Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 091F");
    int mains = 0;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("main", 0) == 0) {
            EXPECT_EQ(e.what, "main 09A5");
            mains++;
        }
    EXPECT_EQ(mains, FRAMES + 1);
    // The parts: 39 with 0 at the load, 1 in frame 15, 2 in frame 20.
    std::vector<KtStoryCall> parts = kt_host_story_calls_of(story, 39);
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(dx(parts[i]) & 0xFF, i);
    EXPECT_EQ(frames_of(39), (std::vector<int>{15, 20}));
    EXPECT_EQ(frames_of(67), (std::vector<int>{10, 12}));
    // Part 0's step once per frame up to frame 14; the object pair in frame 3
    // only (switched on there, off in frame 8).
    for (int f = 0; f < 15; f++) EXPECT_EQ(in_frame(f, 54).size(), 1u) << f;
    for (int f = 0; f < 20; f++) EXPECT_EQ(in_frame(f, 16).size(), f == 3 ? 2u : 0u) << f;
    // Part 1's flicker: 600h, 600h, then the camera's y.
    for (int f = 15; f < 20; f++) {
        std::vector<KtStoryCall> nine = in_frame(f, 9);
        ASSERT_FALSE(nine.empty()) << f;
        EXPECT_EQ(dx(nine.back()), (f - 15) % 3 == 2 ? CAMERA_Y : 0x600) << f;
    }
    // Part 2 from frame 20: twelve calls of 54 per frame.
    for (int f = 20; f < FRAMES; f++) EXPECT_EQ(in_frame(f, 54).size(), 12u) << f;

    // The path and its sprites, run by run against the model.
    ASSERT_EQ(path_runs.size(), (size_t)(FRAMES + 1 - 20));
    Story5PathModel m = {21, 0, 0x11, ends};
    bool done = false, wrapped = false, group = false;
    for (size_t r = 0; r < path_runs.size(); r++) {
        SCOPED_TRACE("path run " + std::to_string(r));
        const PathRun& p = path_runs[r];
        uint16_t before = m.index;
        m.step(p.clock, p.camx, p.camy);
        wrapped |= before == 43 && m.index == 29;
        std::vector<KtStoryCall> got;
        size_t i = p.at;
        for (; i < story.calls.size() && got.size() < m.calls.size(); i++)
            if (story.calls[i].number != 41 && story.calls[i].number != 22) got.push_back(story.calls[i]);
        ASSERT_EQ(got.size(), m.calls.size());
        for (size_t k = 0; k < got.size(); k++) {
            ASSERT_EQ(got[k].number, m.calls[k][0]) << k;
            group |= got[k].number == 19;
            if (m.calls[k].size() == 3) {
                EXPECT_EQ(cx(got[k]), m.calls[k][1]) << k;
                EXPECT_EQ(dx(got[k]), m.calls[k][2]) << k;
            }
        }
        // Then the sprites of the leg's frame, and nothing else of the path.
        std::vector<std::vector<uint16_t>> want = m.sprites(&done);
        for (const auto& w : want) {
            ASSERT_LT(i, story.calls.size());
            const KtStoryCall& c = story.calls[i++];
            ASSERT_EQ(c.number, 16);
            EXPECT_EQ(bx(c), w[0]);
            EXPECT_EQ(cx(c), (uint16_t)(p.camx + w[1]));
            if (w[0] != 0x4031) {
                EXPECT_EQ(di(c), (uint16_t)(p.camy + w[2]));
            }
        }
        if (i < story.calls.size()) {
            EXPECT_NE(story.calls[i].number, 16);
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(group);
    EXPECT_TRUE(done);
    EXPECT_EQ(byte(STORY5_BIG_SPRITE_DONE), 1);
    // The scene: its clock counted to 121 holds the path at index 0 with
    // speed 0; its waits turned the ring to its end.
    EXPECT_EQ(byte(STORY5_SCENE_CLOCK), 121);
    EXPECT_EQ(word(STORY5_PATH_INDEX), 0);
    EXPECT_EQ(path_runs.back().clock, 121);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0B43);
    EXPECT_EQ(word(STORY5_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY5_SPRITE_Y), 0x9F);
    EXPECT_EQ(byte(STORY5_SPRITE_STEP), 10);
    EXPECT_EQ(frames_of(64), (std::vector<int>{50}));
    // The scene's six texts at the running build's offsets.
    std::vector<KtStoryCall> texts = kt_host_story_calls_of(story, 64);
    ASSERT_EQ(texts.size(), 6u);
    for (int k = 0; k < 6; k++) EXPECT_EQ(si(texts[k]), kt_story_texts(kt_story_overlay_of(5, GetParam()))[k]) << k;
    // The ring on each event call with AL = 0 once the scene set it, against
    // its model (the sprite falling to 9Fh); the calls with AL = 1 draw
    // nothing.
    KtRingTables tables = kt_ring_tables();
    KtRingModel ring{&tables, 0x28, 0x52, 0x9F, false, 0, 0x28, 0x40, 0};
    std::vector<KtRingSprite> want_ring;
    int al0 = 0;
    for (const std::string& e : kt_story_events_of(story, {"event 0 0B43"})) {
        (void)e;
        al0++;
        for (const KtRingSprite& r : kt_ring_step(ring)) want_ring.push_back(r);
    }
    EXPECT_GE(al0, 140);
    kt_ring_expect(kt_host_story_calls_of(story, 61), want_ring);
    // Disarmed: the handlers of 67 and 22, the changes of part, reset-then-7;
    // the switches, the scene and the intro stay armed.
    uint16_t trig = word(8);
    const uint16_t handlers[9] = {0x07B4, 0x07BE, 0x0655, 0x0655, 0x0655, 0x0655, 0x0A06, 0x0611, 0x0655};
    for (int i = 0; i < 9; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
}

TEST_P(Story5Stage, TranslatedAndInterpretedRunsAgree) {
    // The interpreter polls at a LOOP only when it jumps, a translation each
    // time the LOOP runs (docs/translation.md); the idle-loop skip can then
    // move the two runs' cycles apart at a later idle poll, so the two are
    // compared without it.
    rt_loop_skip_setting = 0;
    expect_runs_agree({0x0655});
}

TEST_P(Story5Stage, RegistersOutsideTheRelianceTableMayChange) { expect_marked_run_agrees(); }

INSTANTIATE_TEST_SUITE_P(Builds, Story5Stage, ::testing::Values(&story5_module, &en_story5_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story5_stage_test
