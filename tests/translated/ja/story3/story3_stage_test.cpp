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
#include "translated/programs/programs.h"

namespace story3_stage_test {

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

// The run against a model of the overlay's steps: the start's services in
// order, the two animations on every pass, the text scene, the ring on the
// event calls with AL = 0 and the closing once the camera stands at
// 0258h/0020h.
TEST_P(Story3Stage, TheRunFollowsTheOverlaysSteps) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    using namespace kt_call;
    // The start: the dispatch, one animation step (15 calls of 37), then its
    // own sequence.
    std::vector<uint16_t> start, want_start = {38};
    for (size_t i = 0; i < frame_start[0]; i++) start.push_back(story.calls[i].number);
    for (int k = 0; k < 15; k++) want_start.push_back(37);
    for (uint16_t n : {39, 77, 43, 4, 2, 13, 24, 17, 18, 0}) want_start.push_back(n);
    EXPECT_EQ(start, want_start);
    // The animation steps: the start's and one per pass (the main routine's
    // on every frame), each twelve strip blocks and three cells.
    std::vector<KtStoryCall> top37;
    for (const KtStoryCall& c : story.calls)
        if (c.number == 37 && c.depth == 0) top37.push_back(c);
    const int steps = FRAMES + 2;
    ASSERT_EQ(top37.size(), 15u * steps);
    for (int st = 0; st < steps; st++) {
        SCOPED_TRACE(st);
        uint8_t strip = (uint8_t)((1 + st + 1) & 3), three = (uint8_t)((10 + st + 1) % 12);
        for (int n = 0; n < 12; n++) {
            const KtStoryCall& c = top37[15 * st + n];
            EXPECT_EQ(si(c), (uint16_t)(STORY3_STRIP + 0x140 * (strip >> 1) + 0x280 * n)) << n;
            EXPECT_EQ(dx(c), 0xFE - n) << n;
            EXPECT_EQ(cx(c), 12 - n) << n;
        }
        const uint16_t tables[3] = {STORY3_CELLS_1, STORY3_CELLS_2, STORY3_CELLS_3};
        const uint8_t slots[3] = {0xFF, 0xF2, 0xF1};
        for (int k = 0; k < 3; k++) {
            const KtStoryCall& c = top37[15 * st + 12 + k];
            uint16_t at = (uint16_t)(tables[k] + 2 * (three >> 2));
            EXPECT_EQ(si(c), 0x2000 + (at - STORY3_CELLS_1) / 2) << k;
            EXPECT_EQ(dx(c) & 0xFF, slots[k]) << k;
        }
    }
    // The text scene: the event word set before its waits (every event call
    // during them runs the ring), the four texts of the running build, 20
    // waits, 47 with DL = 0.
    std::vector<KtStoryCall> top;
    for (const KtStoryCall& c : story.calls)
        if (c.depth == 0) top.push_back(c);
    size_t t = 0;
    while (t < top.size() && top[t].number != 64) t++;
    ASSERT_LE(t + 4 + 21, top.size());
    const uint16_t* texts = kt_story_texts(kt_story_overlay_of(3, GetParam()));
    for (int k = 0; k < 4; k++) EXPECT_EQ(si(top[t + k]), texts[k]) << k;
    for (int k = 0; k < 20; k++) EXPECT_EQ(top[t + 4 + k].number, 48) << k;
    EXPECT_EQ(top[t + 24].number, 47);
    EXPECT_EQ(dx(top[t + 24]) & 0xFF, 0);
    std::vector<std::string> events = kt_story_events_of(story, {"event"});
    size_t first_ring = 0;
    while (first_ring < events.size() && events[first_ring].find("0A14") == std::string::npos) first_ring++;
    // The ring: on each event call with AL = 0 from the scene's first wait
    // on, against its model over the image's tables (the frame table's
    // counter, y and step from the image).
    KtRingTables tables{};
    for (int a = 0; a < 256; a++) {
        tables.angle[a][0] = (int16_t)(a * 97 - 12000);
        tables.angle[a][1] = (int16_t)(a * 83 - 11000);
    }
    for (int r = 0; r < 40; r++) {
        tables.radius[r][0] = (int16_t)(0x1000 + 0x100 * r);
        tables.radius[r][1] = (int16_t)(0x0800 + 0x80 * r);
    }
    KtRingModel ring{&tables, 0x28, 0x52, 0xAF, false, 0, 0x0150, 0x0040, 0};
    std::vector<KtRingSprite> want_ring;
    int al0 = 0;
    for (size_t e = first_ring; e < events.size(); e++) {
        if (events[e].rfind("event 0 0A14", 0) != 0) {
            EXPECT_EQ(events[e].rfind("event 1 0A14", 0), 0u) << events[e];
            continue;
        }
        al0++;
        for (const KtRingSprite& r : kt_ring_step(ring)) want_ring.push_back(r);
    }
    EXPECT_GE(al0, 140);
    kt_ring_expect(kt_host_story_calls_of(story, 61), want_ring);
    // The closing: nothing beside its position (frames 20 and 21), then at
    // it its services once, the object at (0280h, 00D0h). (Each frame has
    // the dispatch's 38, the animation's 37 and the ring's 61 besides.)
    auto others = [this](int f) {
        std::vector<uint16_t> n;
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++) {
            uint16_t k = story.calls[i].number;
            if (k != 37 && k != 38 && k != 61) n.push_back(k);
        }
        return n;
    };
    EXPECT_EQ(others(CLOSING_FRAME), (std::vector<uint16_t>{12, 15, 14, 14, 14, 21, 17, 18, 16, 50, 6, 76, 27}));
    for (int f : {20, 21, CLOSING_FRAME + 1}) EXPECT_EQ(others(f), std::vector<uint16_t>{}) << f;
    std::vector<KtStoryCall> c16 = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(c16.size(), 1u);
    EXPECT_EQ(cx(c16[0]), 0x0280);
    EXPECT_EQ(di(c16[0]), 0x00D0);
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

}  // namespace story3_stage_test
