// The whole seventh stage's story on a synthetic STORY7 image: the fake
// main program loads it, runs 50 frames along a scroll and camera path
// through its trigger boxes and camera cells (the scene's waits running
// frames of their own, in which the ring of its event routine turns and its
// sprite falls), and clears the stage. The run is checked against a model
// of what the stage's routines do, against the same run with the
// interpreter on the assembled bytes, and with every register that no
// overlay relies on marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story7/story7.h"
#include "translated/programs/programs.h"

namespace story7_stage_test {

namespace {

enum { FRAMES = 50 };

struct Story7Stage : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(7, GetParam()), kt_story_scene_listing_of(7), 7);
    ModuleDescriptor no_entries = kt_story_no_entries(GetParam());
    std::vector<size_t> frame_start;  // index into story.calls where each frame begins

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x07DB, 0x089B, 0x05C1, 0x089B);
        // Camera cells (x SHR 2 = the frame, y 0) and trigger boxes (X = the frame).
        kt_story_camera_events(im, 0, {{6, 0, 0x06AF}, {40, 0, 0x06C7}});
        kt_story_triggers(im, 0, {{10, 0, 0, 0, 0x0607}, {20, 0, 0, 0, 0x08F3}, {30, 0, 0, 0, 0x05C1}});
        for (int i = 0; i < 6; i++) kt_story_word(im, (uint16_t)(STORY7_CELLS + 2 * i), (uint16_t)(0x2400 + 0x10 * i));
        kt_story_word(im, STORY7_SPRITE_Y, 100);
        kt_ring_put(im, kt_ring_tables(), STORY7_RING_ANGLES, STORY7_RING_RADII);
        story.cx_3 = 0x28;
        story.script[1] = [](CpuState* c) {
            c->cx = 0x0610;
            c->dx = 0x0140;
        };
    }

    void run_stage() {
        kt_story_play_stage(cpu, story, im.image, FRAMES, [](int f, uint16_t pos[4]) { pos[0] = pos[2] = (uint16_t)(f * 4); },
                            &frame_start);
    }
    KtChild stage_child(const ModuleDescriptor* desc, bool mark, bool registers) {
        return kt_story_stage_child(cpu, story, im.image, desc, mark, registers, [this] { run_stage(); });
    }
    std::vector<int> frames_of(uint16_t n) { return kt_story_frames_of(story, frame_start, n); }
};

TEST_P(Story7Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 07DB");
    int mains = 0;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("main", 0) == 0) {
            EXPECT_EQ(e.what, "main 0892");
            mains++;
        }
    EXPECT_EQ(mains, FRAMES + 1);
    EXPECT_EQ(frames_of(19), (std::vector<int>{6}));   // 06AFh
    EXPECT_EQ(frames_of(7), (std::vector<int>{10, 20}));  // 0607h, the scene
    EXPECT_EQ(frames_of(32), (std::vector<int>{20}));  // 08F3h
    EXPECT_EQ(frames_of(57), (std::vector<int>{30}));  // the intro
    EXPECT_EQ(frames_of(15), (std::vector<int>{40}));  // the closing
    // The per-frame routine's service 10 at the top of each frame: BL
    // alternates, the start's pass having taken the file's 0.
    for (int f = 0; f < FRAMES; f++) {
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
            if (story.calls[i].number == 10) {
                EXPECT_EQ(story.calls[i].in.w[1] & 0xFF, (f + 1) & 1) << f;
                break;
            }
    }
    // The four texts at the running build's offsets.
    std::vector<uint16_t> texts;
    for (const KtStoryCall& c : kt_host_story_calls_of(story, 64)) texts.push_back(c.in.w[4]);
    const uint16_t* t = kt_story_texts(kt_story_overlay_of(7, GetParam()));
    EXPECT_EQ(texts, std::vector<uint16_t>(t, t + 4));
    // The scene's 140 waits ran the ring to its end.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x09DF);
    EXPECT_EQ(word(STORY7_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY7_SPRITE_Y), 0x9F);
    EXPECT_EQ(byte(STORY7_SPRITE_STEP), 10);
    EXPECT_EQ(word(STORY7_SPRITE_X), 0x1E);  // service 3 answered 28h
    // In the scene's frame (its 140 waits and the frame's own event call)
    // the ring drew 39 times, then the picked sprite 102 times.
    int rings = 0, picked = 0;
    for (size_t i = frame_start[20]; i < frame_start[21]; i++) {
        rings += story.calls[i].number == 61 && story.calls[i].in.w[1] <= 4;
        picked += story.calls[i].number == 3;
    }
    EXPECT_EQ(rings, 39 * 12);
    EXPECT_EQ(picked, 102);
    // Each single sprite right after its service 3, which answered CX = 40:
    // BL = 6 + 11 + the step (0 to 10), CX = 30.
    int singles = 0;
    for (size_t i = 1; i < story.calls.size(); i++) {
        const KtStoryCall& c = story.calls[i];
        if (c.number != 61 || c.in.w[1] <= 4) continue;
        singles++;
        EXPECT_EQ(story.calls[i - 1].number, 3) << i;
        EXPECT_EQ(story.calls[i - 1].out.w[2], 40) << i;
        EXPECT_EQ(c.in.w[1], (story.calls[i - 1].in.w[1] & 0xFF) + 11) << i;  // BH 0
        EXPECT_GE(c.in.w[1], 17) << i;
        EXPECT_LE(c.in.w[1], 27) << i;
        EXPECT_EQ(c.in.w[2], 30) << i;
    }
    EXPECT_GE(singles, 102);
    // The closing's five objects at service 1's position + the table's offsets.
    const uint16_t off[5][2] = {{0x28, 0x78}, {0x10, 0x78}, {0x40, 0x78}, {0x1C, 0x46}, {0x34, 0x46}};
    std::vector<KtStoryCall> spawns = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(spawns.size(), 5u);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(spawns[i].in.w[2], 0x0610 + off[i][0]) << i;
        EXPECT_EQ(spawns[i].in.w[5], 0x0140 + off[i][1]) << i;
        EXPECT_EQ(kt_host_rec8(cpu, i, 0x0F), 0xFF) << i;
    }
    // Disarmed: both camera events and the trigger of 0607h; the scene's and
    // the intro's records stay armed.
    uint16_t cams = word(STORY7_CAMERA_EVENT_TABLE);
    for (int i = 0; i < 2; i++) EXPECT_EQ(word((uint16_t)(cams + 6 * i + 4)), 0x0606) << i;
    uint16_t trig = word(8);
    const uint16_t handlers[3] = {0x0605, 0x08F3, 0x05C1};
    for (int i = 0; i < 3; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    std::vector<std::string> last;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("clear", 0) == 0 || e.what.rfind("finish", 0) == 0) last.push_back(e.what);
    EXPECT_EQ(last, (std::vector<std::string>{"clear 05C1", "finish 089B"}));
}

TEST_P(Story7Stage, TranslatedAndInterpretedRunsAgree) {
    KtChild native = stage_child(GetParam(), false, true);
    KtChild interp = stage_child(&no_entries, false, true);
    // In the translated run only the lone returns of disarmed records run
    // in the interpreter.
    kt_story_expect_same_runs(native, interp, {0x0605, 0x0606});
    EXPECT_NE(native.err.find("not recompiled"), std::string::npos);
}

TEST_P(Story7Stage, RegistersOutsideTheRelianceTableMayChange) {
    KtChild plain = stage_child(GetParam(), false, false);
    KtChild marked = stage_child(GetParam(), true, false);
    kt_story_expect_same_runs(plain, marked, {0x0605, 0x0606});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story7Stage, ::testing::Values(&story7_module, &en_story7_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story7_stage_test
