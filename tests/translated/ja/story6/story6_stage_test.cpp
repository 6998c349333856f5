// The whole sixth stage's story on a synthetic STORY6 image: the fake main
// program loads it, runs 55 frames along a scroll path through its trigger
// boxes (five sequences overlapping, the scene with its waits running
// frames of their own, the closing and a second closing that its guard
// stops), and clears the stage. The run is checked against a model of
// what the stage's routines do, against the same run with the interpreter
// on the assembled bytes, and with every register that no overlay relies
// on marked after each service.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story6/story6.h"
#include "translated/programs/programs.h"

namespace story6_stage_test {

namespace {

enum { FRAMES = 55 };

struct Story6Stage : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(6, GetParam()), kt_story_scene_listing_of(6), 6);
    ModuleDescriptor no_entries = kt_story_no_entries(GetParam());
    std::vector<size_t> frame_start;

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x08E9, 0x0979, 0x05FD, 0x0979);
        kt_story_camera_events(im, 0, {});
        kt_story_camera_events(im, 1, {});
        kt_story_triggers(im, 0,
                          {{5, 0, 0, 0, 0x071C}, {7, 0, 0, 0, 0x073F}, {9, 0, 0, 0, 0x0762}, {10, 0, 0, 0, 0x0785},
                           {12, 0, 0, 0, 0x07A8}, {25, 0, 0, 0, 0x0A4D}, {35, 0, 0, 0, 0x0643},
                           {45, 0, 0, 0, 0x07CB}, {47, 0, 0, 0, 0x07CB}});
        kt_story_word(im, STORY6_SPRITE_X, 0x0150);
        kt_story_word(im, STORY6_SPRITE_Y, 100);
        kt_ring_put(im, kt_ring_tables(), STORY6_RING_ANGLES, STORY6_RING_RADII);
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
    int count_in_frame(int f, uint16_t n) {
        int k = 0;
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++) k += story.calls[i].number == n;
        return k;
    }
};

TEST_P(Story6Stage, TheStageFollowsItsModel) {
    kt_host_put_story(cpu, im.image, GetParam());
    run_stage();
    ASSERT_GE(story.events.size(), 1u);
    EXPECT_EQ(story.events[0].what, "load 08E9");
    // The model of the main entry: 097Ah from the first handler's frame to
    // the frame in which the last sequence (started at 12) takes its
    // seventh step, 0970h otherwise; the sequences started at 5, 7, 9, 10
    // and 12 overlap.
    std::vector<std::string> mains, want;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("main", 0) == 0) mains.push_back(e.what);
    for (int f = 0; f <= FRAMES; f++) want.push_back(f >= 5 && f <= 18 ? "main 097A" : "main 0970");
    EXPECT_EQ(mains, want);
    // Service 12 per frame: how many sequences are under way.
    const int starts[5] = {5, 7, 9, 10, 12};
    for (int f = 0; f < FRAMES; f++) {
        int running = 0;
        for (int s : starts) running += f >= s && f < s + 7;
        EXPECT_EQ(count_in_frame(f, 12), running) << f;
    }
    EXPECT_EQ(count_in_frame(25, 64), 7);
    // The seven texts at the running build's offsets.
    std::vector<uint16_t> texts;
    for (const KtStoryCall& c : kt_host_story_calls_of(story, 64)) texts.push_back(c.in.w[4]);
    const uint16_t* t = kt_story_texts(kt_story_overlay_of(6, GetParam()));
    EXPECT_EQ(texts, std::vector<uint16_t>(t, t + 7));
    EXPECT_EQ(count_in_frame(45, 16), 1);
    // The second closing stopped at its guard: one service 38 of its own.
    EXPECT_EQ(count_in_frame(47, 39), 0);
    EXPECT_EQ(count_in_frame(47, 38), 2);  // the dispatch's and the guard's
    EXPECT_EQ(byte(STORY6_STORY_VALUE), 1);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0BA5);
    EXPECT_EQ(word(STORY6_RING_COUNTER), 120);
    EXPECT_EQ(word(STORY6_SPRITE_Y), 175);
    EXPECT_EQ(byte(STORY6_SPRITE_STEP), 10);
    uint16_t trig = word(8);
    const uint16_t handlers[9] = {0x0641, 0x0641, 0x0641, 0x0641, 0x0641, 0x0A4D, 0x0641, 0x0641, 0x07CB};
    for (int i = 0; i < 9; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), handlers[i]) << i;
    // Every pass of 0970h (and the start's) sweeps 30 calls of 54 (BH 5, CX
    // 30 down to 1, DL FFh down, BL the phase + 4 a call, the phase one on
    // each sweep) and then toggles service 10's BL.
    int sweeps = 0;
    for (size_t i = 0; i + 30 < story.calls.size(); i++) {
        if (story.calls[i].number != 54) continue;
        SCOPED_TRACE(sweeps);
        for (int k = 0; k < 30; k++) {
            const KtRegs& r = story.calls[i + k].in;
            ASSERT_EQ(story.calls[i + k].number, 54) << k;
            EXPECT_EQ(r.w[1], 0x0500 | (uint8_t)(((sweeps + 1) & 3) + 4 * k)) << k;
            EXPECT_EQ(r.w[2], 30 - k) << k;
            EXPECT_EQ(r.w[3] & 0xFF, 0xFF - k) << k;
        }
        ASSERT_EQ(story.calls[i + 30].number, 10);
        EXPECT_EQ(story.calls[i + 30].in.w[1] & 0xFF, sweeps & 1);
        sweeps++;
        i += 30;
    }
    int passes_0970 = 0;
    for (const std::string& m : mains) passes_0970 += m == "main 0970";
    EXPECT_EQ(sweeps, passes_0970 + 1);
    // Each sequence: seven calls of 12, DX 8 to 0Eh, SI its base + 0 to 6,
    // BX 0103h, CX 43h.
    const uint16_t seq_di[5] = {0x88, 0x9E, 0xAC, 0xAF, 0xB2}, seq_si[5] = {8, 8, 0x22, 0x22, 0x22};
    for (int q = 0; q < 5; q++) {
        std::vector<uint16_t> dxs;
        for (const KtStoryCall& c : kt_host_story_calls_of(story, 12)) {
            if (c.in.w[5] != seq_di[q]) continue;
            EXPECT_EQ(c.in.w[4], seq_si[q] + c.in.w[3] - 8) << q;
            EXPECT_EQ(c.in.w[1], 0x0103) << q;
            EXPECT_EQ(c.in.w[2], 0x43) << q;
            dxs.push_back(c.in.w[3]);
        }
        EXPECT_EQ(dxs, (std::vector<uint16_t>{8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E})) << q;
    }
    // The closing at frame 45 after its service 38: its 23 services once;
    // at frame 47 service 38 answers DL = 1 and it stops there.
    std::vector<uint16_t> closing;
    for (size_t i = frame_start[45] + 1; i < frame_start[46] && closing.size() < 23; i++)
        closing.push_back(story.calls[i].number);
    EXPECT_EQ(story.calls[frame_start[45]].number, 38);
    EXPECT_EQ(closing, (std::vector<uint16_t>{39, 9, 19, 32, 29, 14, 14, 14, 0, 4, 2, 7, 15, 40, 33, 21, 17, 18, 1,
                                              16, 76, 27, 31}));
    EXPECT_EQ(story.calls[frame_start[47]].number, 38);
    EXPECT_EQ(story.calls[frame_start[47]].out.w[3] & 0xFF, 1);
    EXPECT_EQ(story.calls[frame_start[47] + 1].number, 38);  // the main entry's dispatch next
    // The closing's object at service 1's position + (46h, DCh).
    std::vector<KtStoryCall> spawns = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].in.w[2], 0x0610 + 0x46);
    EXPECT_EQ(spawns[0].in.w[5], 0x0140 + 0xDC);
}

TEST_P(Story6Stage, TranslatedAndInterpretedRunsAgree) {
    KtChild native = stage_child(GetParam(), false, true);
    KtChild interp = stage_child(&no_entries, false, true);
    // In the translated run only the lone returns of disarmed records run
    // in the interpreter.
    kt_story_expect_same_runs(native, interp, {0x0641, 0x0642});
    EXPECT_NE(native.err.find("not recompiled"), std::string::npos);
}

TEST_P(Story6Stage, RegistersOutsideTheRelianceTableMayChange) {
    KtChild plain = stage_child(GetParam(), false, false);
    KtChild marked = stage_child(GetParam(), true, false);
    kt_story_expect_same_runs(plain, marked, {0x0641, 0x0642});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story6Stage, ::testing::Values(&story6_module, &en_story6_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story6_stage_test
