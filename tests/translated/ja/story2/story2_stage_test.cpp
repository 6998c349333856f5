// The whole second stage's story on a synthetic STORY2 image: the fake main
// program loads it, runs 90 frames and one more back at 0 along a scroll and
// camera path through its trigger boxes and camera cell (the scene's waits
// running frames of their own, with the ring on the event entry), and
// clears the stage. The run is checked against a model of the stage's
// main-entry states and timed cycle, against the same run with the
// interpreter on the assembled bytes, and with every register that no
// overlay relies on marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story2/story2.h"
#include "translated/programs/programs.h"

namespace story2_stage_test {

namespace {

enum {
    FRAMES = 90,
    PASSES_FRAME = 3,      // 0BB6h in the first mode
    CAMERA_FRAME = 24,     // 093Dh: the scripted sequence from the next frame
    RESTART_FRAME = 36,    // 0802h
    SECOND_FRAME = 40,     // 0817h
    NO_PASSES_FRAME = 42,  // 0BB6h in the second mode
    SCENE_FRAME = 44,      // 0C42h
    HANDLER_FRAME = 46,    // 0742h, on three frames
    CLOSING_FRAME = 50,    // 08A5h
};
const uint16_t durations[] = {6, 3, 0xFFFF};

struct Story2Stage : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(2, GetParam()), kt_story2_scene_listing, 2);
    ModuleDescriptor no_entries{};
    ModuleEntry end_row{0, 0, nullptr, 0, 0};
    std::vector<size_t> frame_start;

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x095A, 0x0C00, 0x0C00, 0x062F);
        kt_story_camera_events(im, 0, {{(uint16_t)(0x40 + 2 * CAMERA_FRAME), 0, 0x093D}});
        kt_story_camera_events(im, 1, {});  // the second mode's list (service 39 with DL 1)
        kt_story_triggers(im, 0,
                          {{PASSES_FRAME, 0, 0, 0, 0x0BB6},
                           {RESTART_FRAME, 0, 0, 0, 0x0802},
                           {SECOND_FRAME, 0, 0, 0, 0x0817},
                           {NO_PASSES_FRAME, 0, 0, 0, 0x0BB6},
                           {SCENE_FRAME, 0, 0, 0, 0x0C42},
                           {HANDLER_FRAME, 0, 2, 0, 0x0742},
                           {CLOSING_FRAME, 0, 0, 0, 0x08A5}});
        for (int i = 0; i < 3; i++) kt_story_word(im, (uint16_t)(STORY2_DURATIONS + 2 * i), durations[i]);
        for (int i = 0; i < 2; i++) {
            kt_story_word(im, (uint16_t)(STORY2_POSITIONS + 4 * i), (uint16_t)(0x100 + i));
            kt_story_word(im, (uint16_t)(STORY2_POSITIONS + 4 * i + 2), (uint16_t)(0x2A0 + i));
        }
        kt_story_word(im, STORY2_POSITIONS + 8, 0x8000);
        for (int i = 0; i < 4; i++) kt_story_word(im, (uint16_t)(STORY2_SCRIPT + 2 * i), (uint16_t)(0x3000 + i));
        kt_story_word(im, STORY2_SCRIPT + 8, 0xFFFF);
        for (int i = 0; i < 4; i++) kt_story_word(im, (uint16_t)(STORY2_SLOT_CELLS + 2 * i), (uint16_t)(0x1F00 + i));
        kt_story_word(im, STORY2_SPRITE_X, 0x0150);
        kt_story_word(im, STORY2_SPRITE_Y, 0x0040);
        for (int a = 0; a < 256; a++) {
            kt_story_word(im, (uint16_t)(STORY2_RING_ANGLES + 4 * a), (uint16_t)(int16_t)(a * 97 - 12000));
            kt_story_word(im, (uint16_t)(STORY2_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)(a * 83 - 11000));
        }
        for (int r = 0; r < 40; r++) {
            kt_story_word(im, (uint16_t)(STORY2_RING_RADII + 4 * r), (uint16_t)(0x1000 + 0x100 * r));
            kt_story_word(im, (uint16_t)(STORY2_RING_RADII + 4 * r + 2), (uint16_t)(0x0800 + 0x80 * r));
        }
        story.dl_44 = {0, 1};
        no_entries = *GetParam();
        no_entries.entries = &end_row;
    }

    static void at(int f, uint16_t pos[4]) {
        pos[0] = (uint16_t)(0x100 + 8 * f);
        pos[2] = (uint16_t)(f * 4);
    }
    void run_stage() { kt_story_play_stage(cpu, story, im.image, FRAMES, at, &frame_start); }
    KtChild child(const ModuleDescriptor* desc, bool mark, bool registers) {
        return kt_story_stage_child(cpu, story, im.image, desc, mark, registers, [this] { run_stage(); });
    }
    // The top-level calls of frame f (the nested frames' included), without
    // the dispatch's 38, the animation step's 44 and 37 and the ring's 61.
    std::vector<uint16_t> numbers_of(int f) {
        std::vector<uint16_t> out;
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++) {
            uint16_t n = story.calls[i].number;
            if (n != 38 && n != 44 && n != 37 && n != 61) out.push_back(n);
        }
        return out;
    }
};

TEST_P(Story2Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    // The main entry's states: the timed cycle, the scripted sequence from
    // the frame after the camera event until its FFFFh word (eight script
    // frames, the ninth returns), the timed cycle again, the plain routine
    // from the second mode's trigger on (the walk runs before word 0 is
    // read), three frames of 0B11h from the closing, 32 of 0B75h, then 09E0h.
    std::vector<std::string> want{"load 095A"};
    for (int f = 0; f <= FRAMES; f++) {
        const char* m = f <= CAMERA_FRAME                            ? "main 09EA"
                        : f <= CAMERA_FRAME + 9                      ? "main 0A7F"
                        : f < SECOND_FRAME                           ? "main 09EA"
                        : f < CLOSING_FRAME                          ? "main 09E0"
                        : f < CLOSING_FRAME + 3                      ? "main 0B11"
                        : f < CLOSING_FRAME + 3 + 32                 ? "main 0B75"
                                                                     : "main 09E0";
        want.push_back(m);
    }
    EXPECT_EQ(kt_story_events_of(story, {"load", "main"}), want);
    // The timed cycle against its rules, frame by frame.
    uint16_t step = 0xFFF6, index = 0;
    for (int f = 0; f < SECOND_FRAME; f++) {
        if (f > CAMERA_FRAME && f <= CAMERA_FRAME + 9) continue;
        std::vector<uint16_t> cycle;
        if (f == RESTART_FRAME) step = index = 0;  // the trigger before the main entry
        uint16_t t = durations[index];
        if (t == 0xFFFF) step = index = 0;
        if (step <= 0x8000) {
            if (step < 3) cycle = {34};
            else if (step == 3) cycle = {36};
            else if (step >= t) {
                index++;
                step = 0;
                cycle = {35, 22};
            }
        }
        step++;
        std::vector<uint16_t> got = numbers_of(f);
        if (f == PASSES_FRAME) got.erase(got.begin(), got.begin() + 30);  // the fifteen passes first
        if (f == CAMERA_FRAME) got.erase(got.begin());                   // 093Dh's service 9 in the walk
        EXPECT_EQ(got, cycle) << "frame " << f;
    }
    // The fifteen passes only in the first mode.
    EXPECT_EQ(kt_host_story_calls_of(story, 62).size(), 15u);
    EXPECT_EQ(kt_host_story_calls_of(story, 46).size(), 15u);
    // The scripted sequence: 36, 22 and 45 on each of its frames, 42 on
    // eight of them, the closing 45 on the ninth.
    EXPECT_EQ(numbers_of(CAMERA_FRAME + 1), (std::vector<uint16_t>{36, 22, 45, 42}));
    EXPECT_EQ(numbers_of(CAMERA_FRAME + 9), (std::vector<uint16_t>{36, 22, 45, 45}));
    EXPECT_EQ(kt_host_story_calls_of(story, 42).size(), 8u);
    // The handler on the three frames of its box; the closing's 12s.
    EXPECT_EQ(kt_story_frames_of(story, frame_start, 15), (std::vector<int>{SECOND_FRAME, CLOSING_FRAME}));
    EXPECT_EQ(numbers_of(HANDLER_FRAME), (std::vector<uint16_t>{9}));
    EXPECT_EQ(numbers_of(HANDLER_FRAME + 2), (std::vector<uint16_t>{9}));
    EXPECT_EQ(numbers_of(CLOSING_FRAME + 1).size(), 9u);
    EXPECT_EQ(numbers_of(CLOSING_FRAME + 2).size(), 10u);
    EXPECT_EQ(numbers_of(CLOSING_FRAME + 3), (std::vector<uint16_t>{12}));
    // Pass n of 0B11h: service 12 with (DX, SI) = (6 + n, 7 + n) down to
    // (0, 1), then (2, 0).
    for (int n = 0; n < 3; n++) {
        std::vector<std::pair<uint16_t, uint16_t>> got, want;
        for (size_t i = frame_start[CLOSING_FRAME + n]; i < frame_start[CLOSING_FRAME + n + 1]; i++)
            if (story.calls[i].number == 12) got.push_back({kt_call::dx(story.calls[i]), kt_call::si(story.calls[i])});
        for (int d = 6 + n; d >= 0; d--) want.push_back({(uint16_t)d, (uint16_t)(d + 1)});
        want.push_back({2, 0});
        EXPECT_EQ(got, want) << "pass " << n;
    }
    // The closing's service 27: DI 0, BX 0170h, CX 000Ch, DX 0070h.
    std::vector<KtStoryCall> c27 = kt_host_story_calls_of(story, 27);
    ASSERT_EQ(c27.size(), 1u);
    EXPECT_EQ(kt_call::di(c27[0]), 0);
    EXPECT_EQ(kt_call::bx(c27[0]), 0x0170);
    EXPECT_EQ(kt_call::cx(c27[0]), 0x000C);
    EXPECT_EQ(kt_call::dx(c27[0]), 0x0070);
    EXPECT_EQ(byte(STORY2_CLOSE_CALLS), 3);
    EXPECT_EQ(byte(STORY2_CLOSE_FRAMES), 0x20);
    // The second mode and the scene's ring.
    EXPECT_EQ(byte(STORY2_MODE), 1);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0D39);
    EXPECT_EQ(word(STORY2_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY2_SPRITE_Y), 0x9F);
    EXPECT_EQ(byte(STORY2_SPRITE_STEP), 10);
    EXPECT_EQ(kt_host_story_calls_of(story, 48).size(), 140u + 60u);
    // Disarmed: the camera cell and the three one-shot triggers.
    EXPECT_EQ(word((uint16_t)(word(STORY2_CAMERA_EVENT_TABLE) + 4)), 0x0674);
    uint16_t trig = word(8);
    const uint16_t handlers[7] = {0x0BB6, 0x0673, 0x0673, 0x0BB6, 0x0C42, 0x0742, 0x0673};
    for (int i = 0; i < 7; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    EXPECT_EQ(kt_story_events_of(story, {"clear", "finish"}), (std::vector<std::string>{"clear 0C00", "finish 062F"}));
}

TEST_P(Story2Stage, TranslatedAndInterpretedRunsAgree) {
    kt_story_expect_same_runs(child(GetParam(), false, true), child(&no_entries, false, true), {0x0673, 0x0674});
}

TEST_P(Story2Stage, RegistersOutsideTheRelianceTableMayChange) {
    kt_story_expect_same_runs(child(GetParam(), false, false), child(GetParam(), true, false),
                              {0x0673, 0x0674});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story2Stage, ::testing::Values(&story2_module, &en_story2_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story2_stage_test
