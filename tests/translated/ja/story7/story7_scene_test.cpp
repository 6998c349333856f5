// STORY7's scene routines against what the overlay's description states:
// the services each one calls with their registers, the variables it
// leaves, and the ring in its service-3 form against the ring model.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story7/story7.h"
#include "translated/programs/programs.h"

namespace story7_scene_test {

namespace {

// Checks STORY7's start, main, closing, text scene and ring routines by the services they call and
// the variables they leave. Tests patch im before placing it and seed variables or host answers
// afterwards, then enter the routine through far or near. Recorded calls are checked by their
// index in story.calls, so an added or moved service shifts every later check. The ring is
// compared with a model instead of a literal list.
struct Story7Scene : KtStoryTest {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay(7), kt_story_scene_listing_of(7), 7);

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        // Each cell word gets its own value, 2400h to 2450h, so SI alone tells which entry a call
        // of service 37 took.
        for (int i = 0; i < 6; i++) kt_story_word(im, (uint16_t)(STORY7_CELLS + 2 * i), (uint16_t)(0x2400 + 0x10 * i));
    }
    bool far(TranslatedFn fn) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        return kt_far_call(*cpu, story.area, fn);
    }
    // Unlike far, this leaves DS, SI and ES as they stand, so the closing runs with whatever the
    // placed story set up.
    bool near(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    std::vector<uint16_t> numbers() { return kt_host_story_numbers(story); }
};

using namespace kt_call;

TEST_F(Story7Scene, StartRoutine) {
    place(im, &story7_module);
    set_byte(STORY7_START_BYTE, 0x77);
    // With the flag at 1 the first service 10 must get BL = 1 and leave the flag 0, which shows
    // that the old value is passed before the flip.
    set_byte(STORY7_FLAG_10, 1);
    story.positions = {{0x1111, 0x2222}, {0x3333, 0x4444}};  // 2 and 9; 9's DX goes on to 7, 13, 24
    ASSERT_TRUE(far(story7_07db));
    // The first five services are the same as one pass of the main routine at 0892h, so the start
    // draws a frame before its own set-up begins at service 39.
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 37, 37, 37, 10, 39, 10, 77, 43, 49, 49, 4, 2, 9, 7, 13, 24, 17,
                                                18, 0}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(bx(c[4]) & 0xFF, 1);  // the per-frame routine's flag, then flipped
    EXPECT_EQ(byte(STORY7_FLAG_10), 0);
    EXPECT_EQ(dx(c[5]) & 0xFF, 0);
    EXPECT_EQ(bx(c[6]) & 0xFF, 1);
    EXPECT_EQ(dx(c[7]), 1);
    EXPECT_EQ(dx(c[8]) & 0xFF, 0);
    const uint16_t r49[2][3] = {{0, 7, 0x0B}, {1, 0, 3}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(bx(c[9 + i]), r49[i][0]);
        EXPECT_EQ(cx(c[9 + i]), r49[i][1]);
        EXPECT_EQ(dx(c[9 + i]), r49[i][2]);
    }
    EXPECT_EQ(cx(c[11]), 4);
    EXPECT_EQ(dx(c[11]), 0x90);
    EXPECT_EQ(cx(c[12]), 0);
    EXPECT_EQ(dx(c[12]), 0xC0);
    EXPECT_EQ(cx(c[13]), 0xFFFF);
    EXPECT_EQ(dx(c[13]), 0xC0);
    EXPECT_EQ(si(c[15]), STORY7_SERVICE_13_DATA);
    EXPECT_EQ(ds(c[15]), story.area);
    EXPECT_EQ(dx(c[16]), STORY7_START_24_DX);
    EXPECT_EQ(dx(c[17]), STORY7_START_17_DX);
    // Service 24 comes between the push and this use, so the value has to survive on the stack to
    // reach service 18.
    EXPECT_EQ(dx(c[18]), 0x4444);     // the DX pushed before 24: service 9's
    EXPECT_EQ(ds(c[18]), host.load);
    EXPECT_EQ(si(c[19]), STORY7_SERVICE_0_DATA);
    EXPECT_EQ(byte(STORY7_START_BYTE), 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0892);
}

TEST_F(Story7Scene, CellsAndTheAlternatingFlagFrameByFrame) {
    place(im, &story7_module);
    // From phase 5 the ten frames step through 6, 7, 0 and on to 7, which covers the wrap at 8 and
    // the change of word at 4.
    set_byte(STORY7_CELL_PHASE, 5);
    set_byte(STORY7_FLAG_10, 0);
    for (int frame = 0; frame < 10; frame++) {
        SCOPED_TRACE(frame);
        story.calls.clear();
        ASSERT_TRUE(far(story7_0892));
        uint8_t p = (uint8_t)((6 + frame) & 7);  // the phase after the step
        EXPECT_EQ(byte(STORY7_CELL_PHASE), p);
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{38, 37, 37, 37, 10}));
        // Three cells are drawn a frame, each from a pair of words. In frame 0 the phase is 6, so
        // cell 2 takes word 2 * 2 + 1 = 5, which holds 2450h.
        for (int i = 0; i < 3; i++) {
            // Cell i's entry at 1ADFh + 4i: its first word for phases 0-3, its second for 4-7.
            EXPECT_EQ(si(story.calls[1 + i]), 0x2400 + 0x10 * (2 * i + (p >= 4)));
            EXPECT_EQ(dx(story.calls[1 + i]) & 0xFF, 0xFF - i);
        }
        EXPECT_EQ(bx(story.calls[4]) & 0xFF, frame & 1);
    }
}

TEST_F(Story7Scene, ClosingPlacesFiveObjectsFromServiceOnesPosition) {
    kt_story_camera_events(im, 0, {{1, 2, 0x06C7}});
    place(im, &story7_module, 0x0300, 0x0120);
    uint16_t rec = word(STORY7_CAMERA_EVENT_TABLE);
    // This closing finds its record through the saved host registers, so the test stores the
    // address there as a match of the camera event would. The handler word it disarms is at offset
    // 4 of the record.
    set_word(STORY7_HOST_REGS + 4, rec);  // the matched record
    story.positions = {{0x0777, 0x0888}, {0x0610, 0x0140}};  // 2, then 1
    story.mark_unrelied = true;  // BX and DL reach all five spawns as relied on
    ASSERT_TRUE(near(story7_06c7));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{49, 2, 15, 14, 21, 17, 18, 1, 16, 16, 16, 16, 16, 6, 76, 27, 52, 53,
                                                8, 51}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(word((uint16_t)(rec + 4)), 0x0606);  // disarmed
    EXPECT_EQ(bx(c[0]), 0);
    EXPECT_EQ(cx(c[0]), 0);
    EXPECT_EQ(dx(c[0]), 0x0B);
    EXPECT_EQ(cx(c[1]), 0x0730);
    EXPECT_EQ(dx(c[1]), 0);
    EXPECT_EQ(bx(c[3]), STORY7_CLOSE_14_BX);
    EXPECT_EQ(cx(c[3]), 3);
    EXPECT_EQ(dx(c[3]), STORY7_CLOSE_14_DX);
    EXPECT_EQ(dx(c[5]), STORY7_CLOSE_17_DX);
    // The position is kept in these two words because five spawns follow service 1 and each needs
    // the same base, as does service 27 after them.
    EXPECT_EQ(word(STORY7_HOST_CX), 0x0610);
    EXPECT_EQ(word(STORY7_HOST_DX), 0x0140);
    // Offsets in X and Y from service 1's position. The X values lie evenly about the first
    // object's 28h: 18h to either side in the lower pair, 0Ch in the pair at Y 46h. The first
    // object lands at 0638h, 01B8h.
    const uint16_t off[5][2] = {{0x28, 0x78}, {0x10, 0x78}, {0x40, 0x78}, {0x1C, 0x46}, {0x34, 0x46}};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bx(c[8 + i]), 0x402F);
        EXPECT_EQ(dx(c[8 + i]) & 0xFF, 0xFF);
        EXPECT_EQ(cx(c[8 + i]), 0x0610 + off[i][0]);
        EXPECT_EQ(di(c[8 + i]), 0x0140 + off[i][1]);
        // DL and BH of the spawn call end up in the object's record, at 0Fh and 0Ah, so these two
        // reads confirm what the host stored for each of the five.
        EXPECT_EQ(kt_host_rec8(cpu, i, 0x0F), 0xFF);
        EXPECT_EQ(kt_host_rec8(cpu, i, 0x0A), 0x40);
    }
    EXPECT_EQ(dx(c[13]) & 0xFF, 1);
    EXPECT_EQ(dx(c[14]) & 0xFF, 1);
    EXPECT_EQ(bx(c[15]), 0x0610);
    EXPECT_EQ(di(c[15]), 0x0140);
    EXPECT_EQ(cx(c[15]), 0x2C);
    EXPECT_EQ(dx(c[15]), 0x70);
}

TEST_F(Story7Scene, SceneWithFourTexts) {
    place(im, &story7_module);
    int waits_before_texts = -1;
    story.script[64] = [&](CpuState*) {
        // Only the first text finds the count negative, so later waits between texts do not alter
        // it.
        if (waits_before_texts < 0) waits_before_texts = (int)kt_host_story_calls_of(story, 48).size();
    };
    ASSERT_TRUE(far(story7_08f3));
    expect_text_scene({32, 14, 47, 4, 7, 75, 31}, {{0x226C, 0x14, 0x0109, 0x14, 0x0305}, {0x2280, 0x32, 0x0112, 2, 0x0103},
                                                 {0x22A6, 0x14, 0x0212, 2, 0x0303}, {0x22D7, 0x32, 0x0111, 4, 0x0103}});
    // All 120 waits belong before the first text, not spread between the texts.
    EXPECT_EQ(waits_before_texts, 120);
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(bx(c[1]), STORY7_SCENE_14_BX);
    EXPECT_EQ(cx(c[1]), 0);
    EXPECT_EQ(dx(c[1]), STORY7_SCENE_14_DX);
    EXPECT_EQ(dx(c[2]) & 0xFF, 1);
    EXPECT_EQ(cx(c[3]), 0x14);
    EXPECT_EQ(dx(c[3]), 0x90);
    EXPECT_EQ(dx(c.back()) & 0xFF, 0);
    // The scene hands over to the ring by leaving 09DFh in the event entry word.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x09DF);
}

TEST_F(Story7Scene, RingAndPickedSpriteAgainstTheModel) {
    KtRingTables r = kt_ring_tables();
    kt_ring_put(im, r, STORY7_RING_ANGLES, STORY7_RING_RADII);
    kt_story_word(im, STORY7_SPRITE_X, 0x0140);
    kt_story_word(im, STORY7_SPRITE_Y, 100);
    place(im, &story7_module);
    // The true selects the form that asks service 3 for the sprite's x. Its answers are 28h on
    // every third call and 27h otherwise, so the run crosses between the two outcomes many times.
    ring_against_model(story7_09df, {&r, 0x32, 0x52, 0x9F, true, 0, 0x0140, 100, 0},
                       {STORY7_RING_COUNTER, STORY7_SPRITE_Y, STORY7_SPRITE_STEP},
                       [](int call) { return (uint16_t)(call % 3 == 0 ? 0x28 : 0x27); });
    // The x word follows service 3's last answer (27h: x 32h).
    EXPECT_EQ(word(STORY7_SPRITE_X), 0x32);
}

}  // namespace

}  // namespace story7_scene_test
