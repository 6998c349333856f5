// STORY6's scene routines against what the overlay's description states:
// the services each one calls with their registers, a model of the five
// sequences run side by side, the effect loop, the closing's guard, and the
// ring against the ring model.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story6/story6.h"
#include "translated/programs/programs.h"

namespace story6_scene_test {

namespace {

// Runs one STORY6 routine at a time on a synthetic image and compares the services it calls, their
// registers and the variables it leaves with literal values or a small model. A test first patches
// im, then places it with the module, then seeds variables in the placed copy, and only then
// enters the routine. The host records its service calls in story.calls, so the checks index that
// list by position and depend on the exact order of calls. What the host answers is prepared
// through story.script, story.positions and story.list_index before the call.
struct Story6Scene : KtStoryTest {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay(6), kt_story_scene_listing_of(6), 6);

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        // An empty handler for service 48 lets the text scene run straight through its waits; the
        // calls are still recorded, which is how that scene's 120 waits are counted.
        story.script[48] = [](CpuState*) {};
    }
    // Loads DS, SI and ES afresh on every call, because a routine may leave them changed and the
    // closing test enters its routine twice. The result tells whether the far call succeeded, so
    // the tests assert on it before reading any recorded call.
    bool far(TranslatedFn fn) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        return kt_far_call(*cpu, story.area, fn);
    }
    std::vector<uint16_t> numbers() { return kt_host_story_numbers(story); }
};

using namespace kt_call;

TEST_F(Story6Scene, StartRoutine) {
    place(im, &story6_module);
    // A nonzero seed, so that the 0 read back after the call shows the routine itself cleared the
    // byte.
    set_byte(STORY6_STORY_VALUE, 0x77);
    story.positions = {{0x1111, 0x2222}};
    ASSERT_TRUE(far(story6_08e9));
    std::vector<uint16_t> want = {38, 10, 77, 43, 39};
    // The sweep of 30 calls fills indices 5 to 34, so the service 10 that closes it is c[35] and
    // the checks on service 13 and later start at c[36].
    for (int i = 0; i < 30; i++) want.push_back(54);
    want.insert(want.end(), {10, 13, 24, 17, 18, 0, 4, 2});
    EXPECT_EQ(numbers(), want);
    std::vector<KtStoryCall> c = story.calls;
    // Service 10 takes its value in BL, so only the low byte of BX is compared; the DL checks
    // below are masked for the same reason.
    EXPECT_EQ(bx(c[1]) & 0xFF, 1);
    EXPECT_EQ(dx(c[2]), 1);
    EXPECT_EQ(dx(c[3]) & 0xFF, 0);
    EXPECT_EQ(dx(c[4]) & 0xFF, 0);
    EXPECT_EQ(byte(STORY6_STORY_VALUE), 0);
    EXPECT_EQ(si(c[36]), STORY6_SERVICE_13_DATA);
    EXPECT_EQ(ds(c[36]), story.area);
    EXPECT_EQ(dx(c[37]), STORY6_START_24_DX);
    EXPECT_EQ(dx(c[38]), STORY6_START_17_DX);
    EXPECT_EQ(ds(c[39]), story.area);  // the per-frame effect left DS = CS
    EXPECT_EQ(si(c[40]), STORY6_SERVICE_0_START);
    EXPECT_EQ(cx(c[41]), 8);
    EXPECT_EQ(dx(c[41]), 0x90);
    EXPECT_EQ(cx(c[42]), 0);
    EXPECT_EQ(dx(c[42]), 0x0300);
    // The start routine leaves the main entry word naming 0970h, the routine that runs on the
    // following frames.
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0970);
}

// The phase steps before the sweep, modulo 4, and the flag is handed to service 10 before it
// flips. From phase 2 and flag 0, six passes use phases 3, 0, 1, 2, 3, 0 and flags 0, 1, 0, 1, 0,
// 1, so the wrap is covered.
TEST_F(Story6Scene, EffectLoopAndFlagEveryPass) {
    place(im, &story6_module);
    set_byte(STORY6_EFFECT_PHASE, 2);
    set_byte(STORY6_FLAG_10, 0);
    for (int pass = 0; pass < 6; pass++) {
        SCOPED_TRACE(pass);
        story.calls.clear();
        cpu->dx = 0x6C00;  // DH reaches every service 54 as the caller left it
        ASSERT_TRUE(kt_near_call(*cpu, story6_0a0d, 0xBEEF));
        // The phase expected after this pass's step: pass 0 gives 3, pass 1 gives 4 & 3 = 0.
        uint8_t p = (uint8_t)((3 + pass) & 3);
        ASSERT_EQ(story.calls.size(), 31u);
        for (int i = 0; i < 30; i++) {
            EXPECT_EQ(story.calls[i].number, 54);
            // BL rises by 4 a call from the phase while DL falls from FFh. With phase 3 the last
            // call, i = 29, has BL = 3 + 116 = 77h and DL = E2h.
            EXPECT_EQ(bx(story.calls[i]), 0x0500 | (uint8_t)(p + 4 * i)) << i;
            EXPECT_EQ(dx(story.calls[i]), 0x6C00 | (uint8_t)(0xFF - i)) << i;
        }
        EXPECT_EQ(story.calls[30].number, 10);
        EXPECT_EQ(bx(story.calls[30]) & 0xFF, pass & 1);
        EXPECT_EQ(byte(STORY6_EFFECT_PHASE), p);
    }
}

// A model of the sequences: counter k steps through 1-7 once per pass of
// the main entry, each step one call of service 12.
struct Sequences {
    // 0 means the sequence is idle; 1 to 7 is the step its next pass will make.
    uint8_t n[5] = {0, 0, 0, 0, 0};
    std::vector<std::vector<uint16_t>> pass() {  // DX, SI, DI of the calls
        static const uint16_t base[5][2] = {{8, 0x88}, {8, 0x9E}, {0x22, 0xAC}, {0x22, 0xAF}, {0x22, 0xB2}};
        std::vector<std::vector<uint16_t>> out;
        for (int k = 0; k < 5; k++) {
            if (!n[k]) continue;
            // Step 1 gives DX 8 and SI at its base, step 7 gives DX 0Eh and SI at base + 6; DI
            // stays the same throughout.
            out.push_back({(uint16_t)(n[k] + 7), (uint16_t)(base[k][0] - 1 + n[k]), base[k][1]});
            // After step 7 the counter falls back to 0, so one start yields exactly seven calls
            // unless a restart sets it to 1 again.
            n[k] = n[k] + 1 > 7 ? 0 : (uint8_t)(n[k] + 1);
        }
        return out;
    }
    bool idle() const { return !(n[0] | n[1] | n[2] | n[3] | n[4]); }
};

TEST_F(Story6Scene, FiveSequencesSideBySide) {
    // The handlers through trigger boxes at X = 1 (sequence 1), 3 (4), 5
    // (1 again, restarting it) and 6 (5); each pass is one tick of the main
    // program: the walk, then the main entry named by word 0.
    kt_story_triggers(im, 0, {{1, 0, 0, 0, 0x071C}, {3, 0, 0, 0, 0x0785}, {5, 0, 0, 0, 0x071C}, {6, 0, 0, 0, 0x07A8}});
    kt_story_header(im, 0x0970, 0x0979);
    place(im, &story6_module);
    Sequences m;
    // Each pair is the pass in which a trigger fires and the zero-based index of the sequence it
    // starts, so sequence 4 is index 3.
    const int starts[4][2] = {{1, 0}, {3, 3}, {5, 0}, {6, 4}};
    // Sixteen passes outlast every sequence: the one started at pass 6 makes its seventh step at
    // pass 12, and the restarted first one ends at pass 11.
    for (int pass = 0; pass < 16; pass++) {
        SCOPED_TRACE(pass);
        story.calls.clear();
        // The player moves 4 units a pass, which brings it to the box at X = pass.
        kt_host_set_player(cpu, (uint16_t)(pass * 4), 0);
        kt_host_set_camera(cpu, 0x0123, 0);
        kt_host_story_tick(cpu);
        // The start is applied before the model steps, because the trigger walk precedes the main
        // entry: a sequence makes its first step in the very pass that starts it. At pass 5 this
        // also puts the first sequence, by then due for step 5, back to step 1.
        for (const auto& s : starts)
            if (s[0] == pass) m.n[s[1]] = 1;
        std::vector<std::vector<uint16_t>> want = m.pass();
        std::vector<KtStoryCall> twelve = kt_host_story_calls_of(story, 12);
        // Calls are compared in order too: sequences that overlap call service 12 by ascending
        // index within a pass.
        ASSERT_EQ(twelve.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(dx(twelve[i]), want[i][0]) << i;
            EXPECT_EQ(si(twelve[i]), want[i][1]) << i;
            EXPECT_EQ(di(twelve[i]), want[i][2]) << i;
            EXPECT_EQ(bx(twelve[i]), 0x0103);
            EXPECT_EQ(cx(twelve[i]), 0x43);
        }
        // Each handler calls 22 with BX = 1Eh, DH = 0 and the CX and DL it was given.
        for (const KtStoryCall& c : kt_host_story_calls_of(story, 22)) {
            EXPECT_EQ(bx(c), 0x1E);
            EXPECT_EQ(dx(c) >> 8, 0);
            EXPECT_EQ(cx(c), 0x0123);
        }
        for (int k = 0; k < 5; k++) EXPECT_EQ(byte((uint16_t)(STORY6_SEQUENCES + k)), m.n[k]) << k;
        // While a sequence runs, word 0 names 097Ah (no camera events, no
        // effect); back to 0970h in the pass the last one ends.
        EXPECT_EQ(word(STORY_MAIN_ENTRY), m.idle() ? 0x0970 : 0x097A);
        // In the pass that ends the last sequence the model is already idle, so nothing is claimed
        // about service 54 for that pass.
        if (!m.idle()) {
            EXPECT_TRUE(kt_host_story_calls_of(story, 54).empty());
        }
    }
    EXPECT_TRUE(m.idle());
    // The handlers disarmed their records.
    uint16_t trig = word(8);
    // Records are 10 bytes apart with the handler word at offset 8, so the third one's is at trig
    // + 28.
    for (int i = 0; i < 4; i++) EXPECT_EQ(word((uint16_t)(trig + 10 * i + 8)), 0x0641) << i;
}

TEST_F(Story6Scene, ClosingAndItsGuard) {
    kt_story_triggers(im, 0, {{1, 2, 3, 4, 0x07CB}});
    place(im, &story6_module, 0x0300, 0x0120);
    uint16_t rec = word(8);
    // BP carries the address of the matched trigger record, through which the closing disarms it.
    cpu->bp = rec;
    // Service 38 answers 1: nothing more, the record armed.
    story.list_index = 1;
    set_byte(STORY6_STORY_VALUE, 0);
    ASSERT_TRUE(far(story6_07cb));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38}));
    EXPECT_EQ(byte(STORY6_STORY_VALUE), 1);
    EXPECT_EQ(word((uint16_t)(rec + 8)), 0x07CB);
    // Otherwise the whole closing, placed from service 1's position.
    story.calls.clear();
    story.list_index = 0;
    // Two different positions make it visible which answer the closing uses: the object must be
    // placed from 0610h, 0140h and not from the first pair.
    story.positions = {{0x0777, 0x0888}, {0x0610, 0x0140}};  // 9, 2; then 1 answers
    story.script[1] = [](CpuState* c) {
        c->cx = 0x0610;
        c->dx = 0x0140;
    };
    // Registers that no overlay relies on are marked after each service, so a value wrongly
    // carried across a call would show up in the checks below.
    story.mark_unrelied = true;
    cpu->bp = rec;
    ASSERT_TRUE(far(story6_07cb));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 39, 9, 19, 32, 29, 14, 14, 14, 0, 4, 2, 7, 15, 40, 33, 21, 17,
                                                18, 1, 16, 76, 27, 31}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(word((uint16_t)(rec + 8)), 0x0641);  // disarmed
    EXPECT_EQ(byte(STORY6_STORY_VALUE), 1);
    EXPECT_EQ(dx(c[1]) & 0xFF, 1);
    EXPECT_EQ(cx(c[2]), 0xFFFF);
    EXPECT_EQ(dx(c[2]), 0xFFFF);
    EXPECT_EQ(dx(c[3]) & 0xFF, 7);
    EXPECT_EQ(dx(c[5]), STORY6_CLOSE_29_DX);
    const uint16_t pics[3][3] = {{STORY6_CLOSE_14_BX1, 3, STORY6_CLOSE_14_DX1},
                                 {STORY6_CLOSE_14_BX2, 4, STORY6_CLOSE_14_DX2},
                                 {STORY6_CLOSE_14_BX3, 5, STORY6_CLOSE_14_DX3}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(bx(c[6 + i]), pics[i][0]);
        EXPECT_EQ(cx(c[6 + i]), pics[i][1]);
        EXPECT_EQ(dx(c[6 + i]), pics[i][2]);
        EXPECT_EQ(ds(c[6 + i]), story.area);
    }
    EXPECT_EQ(si(c[9]), STORY6_SERVICE_0_CLOSE);
    EXPECT_EQ(cx(c[10]), 0x28);
    EXPECT_EQ(dx(c[10]), 0x50);
    EXPECT_EQ(cx(c[11]), 0x28);
    EXPECT_EQ(dx(c[11]), 0xC0);
    EXPECT_EQ(dx(c[17]), STORY6_CLOSE_17_DX);
    EXPECT_EQ(word(STORY6_HOST_CX), 0x0610);
    EXPECT_EQ(word(STORY6_HOST_DX), 0x0140);
    EXPECT_EQ(bx(c[20]), 0x2F);
    EXPECT_EQ(dx(c[20]) & 0xFF, 0x18);
    // The object stands at service 1's position plus a fixed offset: 0610h + 46h = 0656h in CX and
    // 0140h + DCh = 021Ch in DI.
    EXPECT_EQ(cx(c[20]), 0x0610 + 0x46);
    EXPECT_EQ(di(c[20]), 0x0140 + 0xDC);
    EXPECT_EQ(dx(c[21]) & 0xFF, 1);
    EXPECT_EQ(bx(c[22]), 0x28);
    EXPECT_EQ(cx(c[22]), 0x28);
    EXPECT_EQ(dx(c[22]), 0x50);
    EXPECT_EQ(di(c[22]), 0xC0);
    EXPECT_EQ(kt_host_rec8(cpu, 0, 0x0F), 0x18);
}

TEST_F(Story6Scene, SceneWithSevenTexts) {
    place(im, &story6_module);
    int waits_before_texts = -1;
    // The hook runs at every text, but the -1 start value lets only the first one store the count
    // of waits so far.
    story.script[64] = [&](CpuState*) {
        if (waits_before_texts < 0) waits_before_texts = (int)kt_host_story_calls_of(story, 48).size();
    };
    ASSERT_TRUE(far(story6_0a4d));
    expect_text_scene({47, 32, 2, 4, 7, 33, 31, 14},
                      {{0x1CD3, 0x32, 0x0104, 0x1E, 0x0103}, {0x1CDD, 0x14, 0x0213, 0, 0x0305},
                       {0x1D28, 0x32, 0x020C, 0x0E, 0x0103}, {0x1D4F, 0x14, 0x0111, 4, 0x0303},
                       {0x1D73, 0x32, 0x0101, 0x24, 0x0103}, {0x1D77, 0x14, 0x0212, 2, 0x0303},
                       {0x1DEE, 0x32, 0x0312, 2, 0x0103}});
    EXPECT_EQ(waits_before_texts, 120);
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[0]) & 0xFF, 1);
    EXPECT_EQ(cx(c[2]), 0x2A);
    EXPECT_EQ(dx(c[2]), 0x90);
    EXPECT_EQ(cx(c[3]), 0x10);
    EXPECT_EQ(dx(c[3]), 0x70);
    EXPECT_EQ(bx(c[7]), STORY6_SCENE_14_BX);
    EXPECT_EQ(cx(c[7]), 0);
    EXPECT_EQ(dx(c[7]), STORY6_SCENE_14_DX);
    EXPECT_EQ(dx(c.back()) & 0xFF, 0);
    // The scene ends by naming the ring routine as the event entry, so the ring follows it.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0BA5);
}

TEST_F(Story6Scene, RingAgainstTheModel) {
    KtRingTables r = kt_ring_tables();
    kt_ring_put(im, r, STORY6_RING_ANGLES, STORY6_RING_RADII);
    kt_story_word(im, STORY6_SPRITE_X, 0x0140);
    kt_story_word(im, STORY6_SPRITE_Y, 100);
    place(im, &story6_module);
    // The centre 28h, 52h and the limit 175 repeat the descriptor's ring values, and 0140h and 100
    // must match the sprite words put into the image above.
    ring_against_model(story6_0ba5, {&r, 0x28, 0x52, 175, false, 0, 0x0140, 100, 0},
                       {STORY6_RING_COUNTER, STORY6_SPRITE_Y, STORY6_SPRITE_STEP});
}

}  // namespace

}  // namespace story6_scene_test
