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
#include "translated/programs/programs.h"

namespace story4_stage_test {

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

// The run against a model of the overlay's steps: the start's services,
// the animation step on every pass (the gated blocks only when service 44
// answered a nonzero DL), the closing after 06F1h's position, and 094Dh's
// text with its service-71 loop.
TEST_P(Story4Stage, TheRunFollowsTheOverlaysSteps) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    using namespace kt_call;
    std::vector<KtStoryCall> top;
    for (const KtStoryCall& c : story.calls)
        if (c.depth == 0) top.push_back(c);
    // The animation steps, one in the start and one per pass: 44, the six
    // gated calls when it answered 1, the one-cell block, the three cells.
    const int steps = FRAMES + 2;
    size_t i = 0;
    int f = 0;
    uint8_t one = 2, three = 9;
    for (int st = 0; st < steps; st++) {
        SCOPED_TRACE(st);
        while (i < top.size() && top[i].number != 44) i++;
        ASSERT_LT(i, top.size());
        i++;
        if (answers_44[st]) {
            for (int k = 0; k < 6; k++, i++) {
                ASSERT_EQ(top[i].number, 37) << k;
                int block = k < 3 ? f : 3 - f;
                EXPECT_EQ(si(top[i]), STORY4_PATTERN_DATA + 0x3C0 * block + 0x140 * (k % 3)) << k;
                EXPECT_EQ(dx(top[i]), (k < 3 ? 0xFD : 0xF7 - 3) + k) << k;
            }
            f = (f + 1) & 3;
        }
        one = (uint8_t)((one + 1) & 3);
        ASSERT_EQ(top[i].number, 37);
        EXPECT_EQ(si(top[i]), STORY4_ONE_CELL + 0x140 * (one >> 1));
        EXPECT_EQ(dx(top[i]) & 0xFF, 0xF6);
        i++;
        three = (uint8_t)((three + 1) % 12);
        const uint16_t tables[3] = {STORY4_CELLS_1, STORY4_CELLS_2, STORY4_CELLS_3};
        for (int k = 0; k < 3; k++, i++) {
            ASSERT_EQ(top[i].number, 37) << k;
            EXPECT_EQ(si(top[i]), 0x2000 + (tables[k] + 2 * (three >> 2) - STORY4_CELLS_1) / 2) << k;
            EXPECT_EQ(dx(top[i]) & 0xFF, 0xF5 - k) << k;
        }
        if (st == 0) {
            // The start's own sequence follows its animation step.
            std::vector<uint16_t> rest;
            for (size_t k = i; k < frame_start[0]; k++) rest.push_back(story.calls[k].number);
            EXPECT_EQ(rest, (std::vector<uint16_t>{39, 77, 43, 4, 2, 13, 24, 17, 18, 0}));
            EXPECT_EQ(dx(top[i + 1]), 0xFFFF);
            EXPECT_EQ(dx(top[i + 2]) & 0xFF, 1);
            EXPECT_EQ(cx(top[i + 3]), 0x0024);
            EXPECT_EQ(dx(top[i + 3]), 0x0090);
            EXPECT_EQ(cx(top[i + 4]), 0x0078);
            EXPECT_EQ(dx(top[i + 4]), 0x06C0);
        }
    }
    // 06F1h at frame 5: 19, then 9 at the closing's position.
    std::vector<KtStoryCall> nines = kt_host_story_calls_of(story, 9);
    ASSERT_EQ(nines.size(), 1u);
    EXPECT_EQ(cx(nines[0]), 0x0078);
    EXPECT_EQ(dx(nines[0]), 0x0190);
    // The closing at its position, once: its services with the running
    // build's texts, the object at (00A0h, 01E0h).
    auto others = [this](int fr) {
        std::vector<KtStoryCall> n;
        for (size_t k = frame_start[fr]; k < frame_start[fr + 1]; k++)
            if (story.calls[k].number != 37 && story.calls[k].number != 38 && story.calls[k].number != 44)
                n.push_back(story.calls[k]);
        return n;
    };
    std::vector<KtStoryCall> closing = others(CLOSING_FRAME);
    std::vector<uint16_t> numbers;
    for (const KtStoryCall& c : closing) numbers.push_back(c.number);
    EXPECT_EQ(numbers, (std::vector<uint16_t>{15, 8, 14, 14, 14, 21, 17, 18, 64, 64, 64, 16, 6, 76, 27}));
    const uint16_t* texts = kt_story_texts(kt_story_overlay_of(4, GetParam()));
    if (numbers.size() == 15) {
        for (int k = 0; k < 3; k++) EXPECT_EQ(si(closing[8 + k]), texts[k]) << k;
        EXPECT_EQ(cx(closing[11]), 0x00A0);
        EXPECT_EQ(di(closing[11]), 0x01E0);
    }
    for (int fr : {20, 21, CLOSING_FRAME + 1}) EXPECT_TRUE(others(fr).empty()) << fr;
    // 094Dh at frame 10: its text, 20 passes of 48, 71 (DX 8), 48, 71 (0),
    // 48, 71 (4), 48, 71 (2), 22; then 71 (0) and 47 with DL = 0.
    std::vector<KtStoryCall> scene = others(10);
    std::vector<uint16_t> want = {64};
    for (int k = 0; k < 20; k++)
        for (uint16_t n : {48, 71, 48, 71, 48, 71, 48, 71, 22}) want.push_back(n);
    want.push_back(71);
    want.push_back(47);
    numbers.clear();
    for (const KtStoryCall& c : scene) numbers.push_back(c.number);
    EXPECT_EQ(numbers, want);
    if (numbers == want) {
        EXPECT_EQ(si(scene[0]), texts[3]);
        const uint16_t dxs[4] = {8, 0, 4, 2};
        for (int k = 0; k < 20; k++)
            for (int j = 0; j < 4; j++) EXPECT_EQ(dx(scene[1 + 9 * k + 2 * j + 1]), dxs[j]) << k << " " << j;
        EXPECT_EQ(dx(scene[want.size() - 2]), 0);
        EXPECT_EQ(dx(scene.back()) & 0xFF, 0);
    }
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

}  // namespace story4_stage_test
