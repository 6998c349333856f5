// STORY1's scene routines against what the overlay's description states:
// the services each one calls with their registers, the variables it leaves,
// and the ring animation against a model of the ellipse and the falling
// sprite.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/programs/programs.h"

namespace story1_scene_test {

namespace {

struct Story1Scene : KtStoryTest {
    KtStoryImage im = kt_story_image(kt_story_overlay(1), 1, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
    }
    void enter() {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
    }
    bool far(TranslatedFn fn) {
        enter();
        return kt_far_call(*cpu, story.area, fn);
    }
    bool near(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // The calls since the last clear, without the pattern cycle's 44.
    std::vector<KtStoryCall> calls() {
        std::vector<KtStoryCall> out;
        for (const KtStoryCall& c : story.calls)
            if (c.number != 44) out.push_back(c);
        return out;
    }
    std::vector<uint16_t> numbers() {
        std::vector<uint16_t> out;
        for (const KtStoryCall& c : calls()) out.push_back(c.number);
        return out;
    }
};

using namespace kt_call;

TEST_F(Story1Scene, StartRoutine) {
    place(im, &story1_module);
    set_byte(STORY1_START_BYTE, 0x77);
    story.positions = {{0x1111, 0x2222}};  // service 2's answer, passed on to 18
    ASSERT_TRUE(far(story1_07e6));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 77, 43, 39, 4, 2, 13, 24, 17, 18, 0}));
    std::vector<KtStoryCall> c = calls();
    EXPECT_EQ(dx(c[1]), 1);
    EXPECT_EQ(dx(c[2]) & 0xFF, 1);
    EXPECT_EQ(dx(c[3]) & 0xFF, 0);
    EXPECT_EQ(cx(c[4]), 4);
    EXPECT_EQ(dx(c[4]), 0x90);
    EXPECT_EQ(cx(c[5]), 0);
    EXPECT_EQ(dx(c[5]), 0xC0);
    EXPECT_EQ(si(c[6]), STORY1_SERVICE_13_DATA);
    EXPECT_EQ(ds(c[6]), story.area);
    EXPECT_EQ(dx(c[7]), STORY1_START_24_DX);
    EXPECT_EQ(dx(c[8]), STORY1_START_17_DX);
    EXPECT_EQ(ds(c[8]), story.area);
    EXPECT_EQ(dx(c[9]), 0x2222);     // service 2's DX
    EXPECT_EQ(ds(c[9]), host.load);  // the DS the start routine was given
    EXPECT_EQ(si(c[10]), STORY1_SERVICE_0_DATA);
    EXPECT_EQ(ds(c[10]), story.area);
    EXPECT_EQ(byte(STORY1_START_BYTE), 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0865);
}

TEST_F(Story1Scene, NineFrameStepAfterItsCameraEvent) {
    place(im, &story1_module);
    set_word(STORY_MAIN_ENTRY, 0x0865);
    set_byte(STORY1_FRAME_COUNT, 0x55);
    set_word(STORY1_HOST_REGS + 4, 0x3500);  // the matched camera-event record
    ASSERT_TRUE(near(story1_0729));
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x086F);
    EXPECT_EQ(byte(STORY1_FRAME_COUNT), 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].number, 10);
    EXPECT_EQ(bx(calls()[0]) & 0xFF, 1);
    const uint16_t want[9] = {0, 0, 0, 0, 6, 6, 6, 6, 0x0C};
    for (int pass = 0; pass < 9; pass++) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x086F);
        story.calls.clear();
        ASSERT_TRUE(far(story1_086f));
        std::vector<KtStoryCall> c = calls();
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{38, 12}));
        EXPECT_EQ(cx(c[1]), want[pass]);
        EXPECT_EQ(bx(c[1]), 0x0706);
        EXPECT_EQ(dx(c[1]), 0);
        EXPECT_EQ(si(c[1]), 0x0F);
        EXPECT_EQ(di(c[1]), 0x2E);
    }
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0865);
}

TEST_F(Story1Scene, CameraHandlersOfServicesTenEightAndNineNineteen) {
    kt_story_camera_events(im, 0, {{1, 2, 0x0742}});
    place(im, &story1_module);
    set_word(STORY1_HOST_REGS + 4, word(STORY1_CAMERA_EVENT_TABLE));  // the matched record
    for (auto h : {std::make_pair(story1_0742, 1), std::make_pair(story1_074b, 0)}) {
        story.calls.clear();
        cpu->bx = 0x7700;
        ASSERT_TRUE(near(h.first));
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{10}));
        EXPECT_EQ(bx(calls()[0]), 0x7700 | h.second);  // BH untouched
        EXPECT_EQ(word(word(STORY1_CAMERA_EVENT_TABLE)), 1);  // not disarmed
    }
    story.calls.clear();
    ASSERT_TRUE(near(story1_0754));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{8}));
    EXPECT_EQ(word((uint16_t)(word(STORY1_CAMERA_EVENT_TABLE) + 4)), 0x0638);
    kt_story_camera_events(im, 0, {{1, 2, 0x0712}});
    place(im, &story1_module);
    set_word(STORY1_HOST_REGS + 4, word(STORY1_CAMERA_EVENT_TABLE));
    story.calls.clear();
    story.script[9] = [this](CpuState*) {
        // The record is disarmed before service 9.
        EXPECT_EQ(word((uint16_t)(word(STORY1_CAMERA_EVENT_TABLE) + 4)), 0x0638);
    };
    ASSERT_TRUE(near(story1_0712));
    ASSERT_EQ(numbers(), (std::vector<uint16_t>{9, 19}));
    EXPECT_EQ(cx(calls()[0]), 0x05F0);
    EXPECT_EQ(dx(calls()[0]), 0);
    EXPECT_EQ(dx(calls()[1]) & 0xFF, 7);
}

TEST_F(Story1Scene, ClosingSpawnsBesideTheSavedCamera) {
    place(im, &story1_module, 0x0300, 0x0120);
    story.script[17] = [](CpuState* c) { c->dx = 0x9999; };  // 18 gets the DX from before 17
    ASSERT_TRUE(near(story1_075e));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{15, 14, 21, 17, 18, 16, 22, 6, 76, 27}));
    std::vector<KtStoryCall> c = calls();
    EXPECT_EQ(bx(c[1]), STORY1_CLOSE_14_BX);
    EXPECT_EQ(cx(c[1]), 3);
    EXPECT_EQ(dx(c[1]), STORY1_CLOSE_14_DX);
    EXPECT_EQ(ds(c[1]), story.area);
    EXPECT_EQ(dx(c[3]), STORY1_CLOSE_17_DX);
    EXPECT_EQ(dx(c[4]), STORY1_CLOSE_14_DX);
    EXPECT_EQ(bx(c[5]), 0x2F);
    EXPECT_EQ(dx(c[5]) & 0xFF, 0x18);
    EXPECT_EQ(cx(c[5]), 0x0300 + 0x46);
    EXPECT_EQ(di(c[5]), 0x0120);
    EXPECT_EQ(bx(c[6]), 0x14);
    EXPECT_EQ(dx(c[6]), 0x18);  // service 16's DL, DH = 0
    EXPECT_EQ(dx(c[7]) & 0xFF, 1);
    EXPECT_EQ(dx(c[8]) & 0xFF, 1);
    EXPECT_EQ(bx(c[9]), 0x0300);
    EXPECT_EQ(di(c[9]), 0x0120);
    EXPECT_EQ(cx(c[9]), 4);
    EXPECT_EQ(dx(c[9]), 0x80);
    // The spawned record: BH and DL of the call.
    EXPECT_EQ(kt_host_rec8(cpu, 0, 0x0F), 0x18);
}

TEST_F(Story1Scene, ScriptedSequence) {
    // Path records: two pairs, then 8000h (back to record 0).
    const uint16_t path[] = {0x0100, 0x0200, 0x0110, 0x0210, 0x8000, 0};
    for (int i = 0; i < 6; i++) kt_story_word(im, (uint16_t)(STORY1_PATH + 2 * i), path[i]);
    for (int i = 0; i < 10; i++) kt_story_word(im, (uint16_t)(STORY1_STEP_TABLE + 2 * i), (uint16_t)(0x3000 + i));
    kt_story_word(im, STORY1_STEP_TABLE + 20, 0xFFFF);
    kt_story_triggers(im, 0, {{0, 0, 10, 10, 0x06F2}});
    place(im, &story1_module);
    story.dx_answers = {0x1234};  // service 45's DX; its DL goes to 22
    cpu->bp = word(8);  // the trigger record
    ASSERT_TRUE(far(story1_06f2));
    EXPECT_EQ(word((uint16_t)(word(8) + 8)), 0x0637);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x08AC);
    EXPECT_EQ(byte(STORY1_STEP), 0);
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{9}));
    EXPECT_EQ(cx(calls()[0]), 0xFFFF);
    EXPECT_EQ(dx(calls()[0]), 0xFFFF);
    // Frame by frame: the step table word of (step AND FEh) goes to 42, the
    // path record of the index to 45 and 22, both creations from step 10h.
    // The table is full at the first creation of step 10h and at the second
    // of step 11h.
    story.table_full = {true, false, true, false, false};
    uint16_t index = 0;  // the model's record index
    int frame = 0;
    for (; frame < 40 && word(STORY_MAIN_ENTRY) == 0x08AC; frame++) {
        SCOPED_TRACE(frame);
        story.calls.clear();
        uint8_t step = byte(STORY1_STEP);
        ASSERT_TRUE(far(story1_08ac));
        std::vector<uint16_t> n = numbers();
        int spawns = 0;
        for (uint16_t x : n) spawns += x == 16;
        int want_spawns = step < 0x10 ? 0 : step == 0x10 ? 1 : step == 0x11 ? 2 : step == 0x12 ? 2 : 0;
        EXPECT_EQ(spawns, want_spawns) << "step " << (int)step;
        // 45 with the path record (frame k: record k mod 2), then 22 with its DL.
        std::vector<KtStoryCall> c = calls();
        size_t at45 = 0;
        while (at45 < c.size() && c[at45].number != 45) at45++;
        ASSERT_LT(at45 + 1, c.size());
        uint16_t rec = index++;
        if (path[2 * rec] == 0x8000) rec = index = 0;
        EXPECT_EQ(cx(c[at45]), path[2 * rec]);
        EXPECT_EQ(dx(c[at45]), path[2 * rec + 1]);
        EXPECT_EQ(c[at45 + 1].number, 22);
        EXPECT_EQ(bx(c[at45 + 1]), 0x16);
        EXPECT_EQ(dx(c[at45 + 1]), 0x34);
        if (step < 20) {
            EXPECT_EQ(n.back(), 42);
            EXPECT_EQ(si(c.back()), 0x3000 + step / 2);
        }
    }
    // Step 20 read FFFFh: the sequence ended in that call, step not advanced.
    EXPECT_EQ(frame, 21);
    EXPECT_EQ(byte(STORY1_STEP), 20);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0865);
    EXPECT_EQ(numbers().back(), 45);
    EXPECT_EQ(cx(calls().back()), 0);
    EXPECT_EQ(dx(calls().back()), 0);
    EXPECT_EQ(byte(STORY1_OBJECTS_MADE), 1);
    // Every created record has its two bytes set to 2.
    for (int slot = 0; slot < 3; slot++) {
        EXPECT_EQ(kt_host_rec8(cpu, slot, 0x11), 2) << slot;
        EXPECT_EQ(kt_host_rec8(cpu, slot, 0x1A), 2) << slot;
    }
    EXPECT_EQ(kt_host_rec8(cpu, 3, 0x11), 0);
}

TEST_F(Story1Scene, SequenceWithoutPathRecords) {
    kt_story_word(im, STORY1_PATH_INDEX, 0xFFFF);
    kt_story_word(im, STORY1_STEP_TABLE, 0x3000);
    place(im, &story1_module);
    ASSERT_TRUE(far(story1_08ac));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 42}));
    EXPECT_EQ(word(STORY1_PATH_INDEX), 0xFFFF);
}

TEST_F(Story1Scene, SceneWithTexts) {
    place(im, &story1_module);
    int waits_before_texts = -1;
    story.script[64] = [&](CpuState*) {
        if (waits_before_texts < 0) waits_before_texts = (int)kt_host_story_calls_of(story, 48).size();
    };
    story.script[48] = [this](CpuState*) { EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A6A); };
    ASSERT_TRUE(far(story1_099e));
    expect_text_scene({32, 14, 47, 4, 7, 75, 31}, {{0x32A2, 0x14, 0x0110, 6, 0x0305}, {0x32C4, 0x32, 0x030F, 8, 0x0103},
                                                 {0x334A, 0x14, 0x0311, 4, 0x0303}});
    EXPECT_EQ(waits_before_texts, 120);
    std::vector<KtStoryCall> c = calls();
    EXPECT_EQ(bx(c[1]), STORY1_SCENE_14_BX);
    EXPECT_EQ(dx(c[1]), STORY1_SCENE_14_DX);
    EXPECT_EQ(cx(c[1]), 0);
    EXPECT_EQ(dx(c[2]) & 0xFF, 1);
    EXPECT_EQ(cx(c[3]), 0x10);
    EXPECT_EQ(dx(c[3]), 0xA0);
    EXPECT_EQ(dx(c.back()) & 0xFF, 0);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A6A);
}

TEST_F(Story1Scene, TheRingAdvancesDuringTheScenesWaits) {
    // The waits run frames: the event entry, 0A6Ah from the scene's third
    // service on, counts its AL = 0 calls.
    kt_story_header(im, 0x0865, 0x086E);
    place(im, &story1_module);
    story.script[48] = nullptr;
    ASSERT_TRUE(far(story1_099e));
    EXPECT_EQ(word(STORY1_RING_COUNTER), 120);
}

// ---------------------------------------------------------------------------
// The ring event routine against a model: twelve points on an ellipse for
// counters 1-39, then the single sprite.

TEST_F(Story1Scene, RingAndSingleSpriteAgainstTheirModel) {
    KtRingTables r = kt_ring_tables();
    kt_ring_put(im, r, STORY1_RING_ANGLES, STORY1_RING_RADII);
    kt_story_word(im, STORY1_SPRITE_X, 0x0140);
    kt_story_word(im, STORY1_SPRITE_Y, 100);
    place(im, &story1_module);
    // A call with AL = 1 changes nothing but the saved host registers.
    {
        auto image_now = [this] {
            KtBytes b(KT_STORY_IMAGE_BYTES);
            for (size_t i = 0; i < b.size(); i++) b[i] = byte((uint16_t)i);
            return b;
        };
        KtBytes before = image_now();
        cpu->ax = 0x0001;
        ASSERT_TRUE(far(story1_0a6a));
        KtBytes after = image_now();
        for (size_t i = 0; i < before.size(); i++) {
            if (i < STORY1_HOST_REGS || i >= STORY1_HOST_REGS + 12) {
                ASSERT_EQ(before[i], after[i]) << i;
            }
        }
    }
    // The step rises at 40, 44, 48 and 52, and at 175 on every multiple of
    // 4 up to 10; y stops at 175.
    ring_against_model(story1_0a6a, {&r, 0x28, 0x52, 175, false, 0, 0x0140, 100, 0},
                       {STORY1_RING_COUNTER, STORY1_SPRITE_Y, STORY1_SPRITE_STEP});
}

}  // namespace

}  // namespace story1_scene_test
