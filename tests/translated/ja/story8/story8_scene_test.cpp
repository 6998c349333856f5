// STORY8's scene routines against what the overlay's description states:
// the services each one calls with their registers, the variables it
// leaves, the closing's ten spawns against a model of the register chain,
// the 31-cell animation and the object table against models of their calls.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story8/story8.h"
#include "translated/programs/programs.h"

namespace story8_scene_test {

namespace {

struct Story8Scene : KtStoryTest {
    KtStoryImage im = kt_story_image(kt_story_overlay(8), 8, true);
    uint16_t record = 0;  // the trigger record the handlers are called through

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        record = kt_story_triggers(im, 0, {{1, 2, 3, 4, 0x0770}});
        story.script[48] = [](CpuState*) {};
    }
    bool far(TranslatedFn fn, uint16_t bp = 0) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        cpu->bp = bp ? bp : record;
        return kt_far_call(*cpu, story.area, fn);
    }
    bool near(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    std::vector<uint16_t> numbers() { return kt_host_story_numbers(story); }
    std::vector<KtStoryCall> calls_of(uint16_t n) { return kt_host_story_calls_of(story, n); }
    bool armed() { return word(record) == 1 && word((uint16_t)(record + 8)) == 0x0770; }
    bool disarmed() {
        return word(record) == 0 && word((uint16_t)(record + 2)) == 0 && word((uint16_t)(record + 4)) == 0 &&
               word((uint16_t)(record + 6)) == 0 && word((uint16_t)(record + 8)) == 0x0623;
    }
};

uint16_t bx(const KtStoryCall& c) { return c.in.w[1]; }
uint16_t cx(const KtStoryCall& c) { return c.in.w[2]; }
uint16_t dx(const KtStoryCall& c) { return c.in.w[3]; }
uint16_t si(const KtStoryCall& c) { return c.in.w[4]; }
uint16_t di(const KtStoryCall& c) { return c.in.w[5]; }
uint16_t bp(const KtStoryCall& c) { return c.in.w[6]; }
uint16_t ds(const KtStoryCall& c) { return c.in.w[9]; }

TEST_F(Story8Scene, StartRoutine) {
    place(im, &story8_module);
    set_byte(STORY8_SCENE_STATE, 1);  // the file's value: the cells do not step
    story.positions = {{0x1111, 0x2222}};  // service 2's answer; its DX goes on to 18
    ASSERT_TRUE(far(story8_09c1));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 39, 77, 43, 50, 4, 2, 7, 13, 24, 17, 18, 0}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[1]) & 0xFF, 0);
    EXPECT_EQ(dx(c[2]), 1);
    EXPECT_EQ(dx(c[3]) & 0xFF, 1);
    EXPECT_EQ(cx(c[4]), 1);
    EXPECT_EQ(dx(c[4]), 0xFFFF);
    EXPECT_EQ(cx(c[5]), 4);
    EXPECT_EQ(dx(c[5]), 0x90);
    EXPECT_EQ(cx(c[6]), 0);
    EXPECT_EQ(dx(c[6]), 0x540);
    EXPECT_EQ(si(c[8]), STORY8_START_13_DATA);
    EXPECT_EQ(ds(c[8]), story.area);
    EXPECT_EQ(dx(c[9]), STORY8_START_24_DX);
    EXPECT_EQ(dx(c[10]), STORY8_START_17_DX);
    EXPECT_EQ(dx(c[11]), 0x2222);     // service 2's DX
    EXPECT_EQ(ds(c[11]), story.area);  // DS = CS since 0A94h
    EXPECT_EQ(si(c[12]), STORY8_START_0_DATA);
    EXPECT_EQ(byte(STORY8_SCENE_STATE), 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0A52);
}

// The twins and 0770h at each scene state: in state 1 they only save the
// host registers and leave their record armed.
TEST_F(Story8Scene, TriggerHandlersActOutsideSceneStateOne) {
    const struct {
        TranslatedFn fn;
        uint16_t cx_2;
    } twins[] = {{story8_06f2, 0x50}, {story8_0731, 0xA0}};
    for (const auto& t : twins)
        for (uint8_t s : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "CX " << t.cx_2 << " state " << (int)s);
            place(im, &story8_module);
            set_byte(STORY8_SCENE_STATE, s);
            story.calls.clear();
            {
                KtPollRecorder rec;
                ASSERT_TRUE(far(t.fn));
                // 0731h leaves through its backward jump to 0730h.
                EXPECT_EQ(kt_poll_count(0x073A), t.fn == story8_0731 ? 1u : 0u);
            }
            if (s == 1) {
                EXPECT_TRUE(story.calls.empty());
                EXPECT_TRUE(armed());
                continue;
            }
            EXPECT_TRUE(disarmed());
            EXPECT_EQ(numbers(), (std::vector<uint16_t>{32, 4, 2, 7, 33, 31}));
            EXPECT_EQ(cx(story.calls[2]), t.cx_2);
            EXPECT_EQ(dx(story.calls[2]), 0x540);
            EXPECT_EQ(byte(STORY8_SCENE_STATE), s);
        }
    // 0770h.
    place(im, &story8_module);
    set_byte(STORY8_SCENE_STATE, 1);
    story.calls.clear();
    ASSERT_TRUE(far(story8_0770));
    EXPECT_TRUE(story.calls.empty());
    EXPECT_TRUE(armed());
    set_byte(STORY8_SCENE_STATE, 0);
    story.calls.clear();
    ASSERT_TRUE(far(story8_0770));
    EXPECT_TRUE(disarmed());
    EXPECT_EQ(byte(STORY8_SCENE_STATE), 1);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0B36);
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{39, 32, 28, 29, 30, 0, 4, 2, 49, 49, 43, 10, 9, 50, 7, 15, 40, 33, 31}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[0]) & 0xFF, 1);
    EXPECT_EQ(dx(c[2]), STORY8_SCENE_28_DX);
    EXPECT_EQ(dx(c[3]), STORY8_SCENE_29_DX);
    EXPECT_EQ(dx(c[4]), STORY8_SCENE_30_DX);
    EXPECT_EQ(ds(c[4]), story.area);
    EXPECT_EQ(si(c[5]), STORY8_SCENE_0_DATA);
    EXPECT_EQ(cx(c[7]), 0);
    EXPECT_EQ(dx(c[7]), 0xC0);
    const uint16_t s49[2][3] = {{0, 9, 0x0B}, {1, 0, 9}};
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(bx(c[8 + k]), s49[k][0]);
        EXPECT_EQ(cx(c[8 + k]), s49[k][1]);
        EXPECT_EQ(dx(c[8 + k]), s49[k][2]);
    }
    EXPECT_EQ(dx(c[10]) & 0xFF, 0);
    EXPECT_EQ(bx(c[11]) & 0xFF, 1);
    EXPECT_EQ(cx(c[12]), 0xFFFF);
    EXPECT_EQ(dx(c[12]), 0xFFFF);
    EXPECT_EQ(cx(c[13]), 0xFFFF);
    EXPECT_EQ(dx(c[13]), 1);
}

// The closing places relative to the position service 2 returned; calls 3
// to 9 of service 16 pass the DI the call before returned (the previous
// object's record, or FFFFh) and CX - 1 each time.
TEST_F(Story8Scene, ClosingSpawnsFromServiceTwosPosition) {
    place(im, &story8_module, 0x0777, 0x0888);  // the camera on entry, not used for placing
    set_byte(STORY8_SCENE_STATE, 0);
    const uint16_t xc = 0x0150, yc = 0x0A00;
    story.positions = {{xc, yc}};
    story.table_full = {false, false, false, true, false, false, false, false, false, false};
    ASSERT_TRUE(far(story8_083c));
    EXPECT_TRUE(disarmed());
    EXPECT_EQ(byte(STORY8_SCENE_STATE), 2);
    EXPECT_EQ(word(STORY8_HOST_CX), xc);
    EXPECT_EQ(word(STORY8_HOST_DX), yc);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A5E);
    std::vector<uint16_t> want = {39, 15, 32, 28, 29, 4, 2, 49, 10, 50, 6, 76, 14, 14, 14, 21, 17, 18};
    for (int i = 0; i < 10; i++) want.push_back(16);
    for (uint16_t n : {27, 33, 31}) want.push_back(n);
    EXPECT_EQ(numbers(), want);
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[0]) & 0xFF, 2);
    EXPECT_EQ(dx(c[3]), STORY8_CLOSE_28_DX);
    EXPECT_EQ(dx(c[4]), STORY8_CLOSE_29_DX);
    EXPECT_EQ(cx(c[6]), 0);
    EXPECT_EQ(dx(c[6]), 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(bx(c[12 + k]), 0x0E2A + 0x1A * k);
        EXPECT_EQ(cx(c[12 + k]), 3 + k);
        EXPECT_EQ(dx(c[12 + k]), 0x0E1D + 0x1A * k);
        EXPECT_EQ(ds(c[12 + k]), story.area);
    }
    EXPECT_EQ(dx(c[16]), STORY8_CLOSE_17_DX);
    EXPECT_EQ(ds(c[17]), story.area);  // the DS saved after 21, DS = CS since 0770h's DS
    // The model of the ten spawns.
    std::vector<KtStoryCall> s = calls_of(16);
    ASSERT_EQ(s.size(), 10u);
    uint16_t want_cx = 0, want_di = 0;
    for (int k = 0; k < 10; k++) {
        SCOPED_TRACE(k);
        uint16_t want_bx = k == 0 ? 0x602F : k == 9 ? 0x0030 : 0x6031;
        uint8_t want_dl = k == 0 ? 0x18 : 0xFF;
        if (k == 0) want_cx = xc + 0x32, want_di = yc + 0x4D;
        else if (k == 1) want_cx = xc + 0x3A, want_di = yc + 0x3B;
        else if (k == 9) want_cx = xc + 0x50, want_di = yc + 0xC0;
        else want_cx = (uint16_t)(want_cx - 1), want_di = s[k - 1].out.w[5];
        EXPECT_EQ(bx(s[k]), want_bx);
        EXPECT_EQ(cx(s[k]), want_cx);
        EXPECT_EQ(dx(s[k]) & 0xFF, want_dl);
        EXPECT_EQ(di(s[k]), want_di);
    }
    // The fourth spawn found the table full: the fifth gets FFFFh as its y,
    // the fourth the third's record.
    EXPECT_EQ(di(s[4]), 0xFFFF);
    EXPECT_EQ(di(s[3]), kt_host_record(2));
    KtStoryCall last = calls_of(27)[0];
    EXPECT_EQ(bx(last), xc);
    EXPECT_EQ(cx(last), 4);
    EXPECT_EQ(dx(last), 0x70);
    EXPECT_EQ(di(last), yc);
}

// 0901h with its frame: the DS service 17 gets is the one it was entered with.
TEST_F(Story8Scene, ClosingFromItsInnerEntry) {
    place(im, &story8_module);
    set_word(STORY8_HOST_CX, 0x0100);
    set_word(STORY8_HOST_DX, 0x0200);
    cpu->ds = 0x0ACE;
    cpu->si = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, story8_0901, {0x1357, 0x2468}));  // DS, DX
    std::vector<uint16_t> want = {17, 18};
    for (int i = 0; i < 10; i++) want.push_back(16);
    for (uint16_t n : {27, 33, 31}) want.push_back(n);
    EXPECT_EQ(numbers(), want);
    EXPECT_EQ(ds(story.calls[0]), 0x0ACE);
    EXPECT_EQ(dx(story.calls[1]), 0x2468);
    EXPECT_EQ(ds(story.calls[1]), 0x1357);
    EXPECT_EQ(cx(story.calls[2]), 0x0132);
    EXPECT_EQ(di(story.calls[2]), 0x024D);
}

// Scene state 0: the phase steps (0Bh becomes 0) and every cell but the
// FFFFh ones calls service 54; the skipped ones still count CX and DL.
TEST_F(Story8Scene, CellAnimationAgainstItsModel) {
    uint16_t cells[31];
    for (int i = 0; i < 31; i++) {
        cells[i] = (uint16_t)((i % 4) << 8 | (i % 3 == 1 ? 0x80 : 0));
        if (i == 0 || i == 13 || i == 30) cells[i] = 0xFFFF;
        kt_story_word(im, (uint16_t)(STORY8_CELLS + 2 * i), cells[i]);
    }
    place(im, &story8_module);
    const struct {
        uint8_t before, after, phase;
    } rows[] = {{0x0B, 0, 0}, {0x03, 4, 1}, {0x07, 8, 2}, {0x00, 1, 0}, {0x0A, 0x0B, 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE((int)r.before);
        set_byte(STORY8_SCENE_STATE, 0);
        set_byte(STORY8_CELL_PHASE, r.before);
        story.calls.clear();
        cpu->ds = story.area;
        ASSERT_TRUE(near(story8_0a9c));
        EXPECT_EQ(byte(STORY8_CELL_PHASE), r.after);
        std::vector<KtStoryCall> c = calls_of(54);
        ASSERT_EQ(c.size(), 28u);
        size_t at = 0;
        for (int i = 0; i < 31; i++) {
            if (cells[i] == 0xFFFF) continue;
            SCOPED_TRACE(i);
            uint8_t p = (cells[i] & 0xFF) ? (uint8_t)(2 - r.phase) : r.phase;
            EXPECT_EQ(bx(c[at]), 0x0500 | (uint8_t)(p + 6 + (cells[i] >> 8)));
            EXPECT_EQ(cx(c[at]), 31 - i);
            EXPECT_EQ(dx(c[at]) & 0xFF, 0xFF - i);
            EXPECT_EQ(bp(c[at]), STORY8_CELLS + 2 * i);
            EXPECT_EQ(ds(c[at]), story.area);
            at++;
        }
    }
    // Scene states 1 and 2: nothing.
    for (uint8_t s : {1, 2}) {
        set_byte(STORY8_SCENE_STATE, s);
        set_byte(STORY8_CELL_PHASE, 5);
        story.calls.clear();
        ASSERT_TRUE(near(story8_0a9c));
        EXPECT_TRUE(story.calls.empty());
        EXPECT_EQ(byte(STORY8_CELL_PHASE), 5);
    }
}

// Service 9 with DX alternating between 0 and the saved camera y, except in
// scene state 1.
TEST_F(Story8Scene, AlternatingServiceNine) {
    place(im, &story8_module);
    set_word(STORY8_HOST_CX, 0x0321);
    set_word(STORY8_HOST_DX, 0x0654);
    const struct {
        uint8_t state, bit, after;
        int dx;  // -1: no call
    } rows[] = {{0, 0, 1, 0x0654}, {0, 1, 0, 0}, {2, 0xFF, 0, 0}, {2, 0x02, 1, 0x0654}, {1, 0, 0, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << (int)r.state << " " << (int)r.bit);
        set_byte(STORY8_SCENE_STATE, r.state);
        set_byte(STORY8_SWING, r.bit);
        story.calls.clear();
        ASSERT_TRUE(near(story8_0a5f));
        EXPECT_EQ(byte(STORY8_SWING), r.after);
        if (r.dx < 0) {
            EXPECT_TRUE(story.calls.empty());
            continue;
        }
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{9}));
        EXPECT_EQ(cx(story.calls[0]), 0x0321);
        EXPECT_EQ(dx(story.calls[0]), r.dx);
    }
}

// The object table: positions relative to the saved camera, BX = 500h + w0,
// only on the call with AL other than 0.
TEST_F(Story8Scene, ObjectTableEvent) {
    const uint16_t objects[] = {0x0003, 0x0100, 0x0040, 0xFB00, 0x0010, 0x0005, 0xFFFF};
    for (int i = 0; i < 7; i++) kt_story_word(im, (uint16_t)(STORY8_OBJECTS + 2 * i), objects[i]);
    place(im, &story8_module, 0x0080, 0x0020);
    cpu->ax = 0x2200;
    ASSERT_TRUE(far(story8_0b36));
    EXPECT_TRUE(story.calls.empty());
    EXPECT_EQ(word(STORY8_HOST_CX), 0x0080);  // the host registers are saved all the same
    cpu->ax = 0x2201;
    cpu->cx = 0x0090;  // the camera this call brings
    cpu->dx = 0x0030;
    ASSERT_TRUE(far(story8_0b36));
    ASSERT_EQ(numbers(), (std::vector<uint16_t>{61, 61}));
    EXPECT_EQ(bx(story.calls[0]), 0x0503);
    EXPECT_EQ(cx(story.calls[0]), 0x0100 - 0x0090);
    EXPECT_EQ(dx(story.calls[0]), 0x0040 - 0x0030 + 0x0F);
    EXPECT_EQ(bx(story.calls[1]), 0x0000);
    EXPECT_EQ(cx(story.calls[1]), (uint16_t)(0x0010 - 0x0090));
    EXPECT_EQ(dx(story.calls[1]), (uint16_t)(0x0005 - 0x0030 + 0x0F));
}

// The scene with texts: 120 waits, five texts, 20 waits; the event entry
// becomes the ring before the waits. 0C01h goes on from the third text.
TEST_F(Story8Scene, TextSceneAndItsInnerEntry) {
    place(im, &story8_module);
    ASSERT_TRUE(far(story8_0b6e));
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0C7A);
    std::vector<uint16_t> want = {32, 14, 47, 4, 7, 75, 31};
    for (int i = 0; i < 120; i++) want.push_back(48);
    for (int i = 0; i < 5; i++) want.push_back(64);
    for (int i = 0; i < 20; i++) want.push_back(48);
    want.push_back(47);
    EXPECT_EQ(numbers(), want);
    EXPECT_EQ(bx(story.calls[1]), STORY8_TEXT_14_BX);
    EXPECT_EQ(cx(story.calls[1]), 0);
    EXPECT_EQ(dx(story.calls[1]), STORY8_TEXT_14_DX);
    EXPECT_EQ(dx(story.calls[2]) & 0xFF, 1);
    EXPECT_EQ(cx(story.calls[3]), 0x10);
    EXPECT_EQ(dx(story.calls[3]), 0x90);
    EXPECT_EQ(dx(story.calls.back()) & 0xFF, 0);
    const uint16_t texts[5][5] = {{0x1EB0, 2, 0x0112, 0x0103, 0x32}, {0x1ED6, 4, 0x0111, 0x0305, 0x14},
                                  {0x1EFA, 4, 0x0211, 0x0103, 0x32}, {0x1F37, 6, 0x0410, 0x0303, 0x14},
                                  {0x1F8E, 2, 0x0312, 0x0103, 0x32}};
    std::vector<KtStoryCall> t = calls_of(64);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(si(t[i]), texts[i][0]);
        EXPECT_EQ(cx(t[i]), texts[i][1]);
        EXPECT_EQ(bx(t[i]), texts[i][2]);
        EXPECT_EQ(dx(t[i]), texts[i][3]);
        EXPECT_EQ(di(t[i]), texts[i][4]);
        EXPECT_EQ(ds(t[i]), story.area);
    }
    // 0C01h: ES, DS and the PUSHA image of text 2 on the stack.
    story.calls.clear();
    // Pushed by PUSHA (AX CX DX BX SP BP SI DI), then DS and ES.
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, story8_0c01,
                                        {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x0DDD, 0x0EEE}));
    want = {64, 64, 64};
    for (int i = 0; i < 20; i++) want.push_back(48);
    want.push_back(47);
    EXPECT_EQ(numbers(), want);
    EXPECT_EQ(si(story.calls[0]), 0x1EFA);
    // The registers popped for text 2 are the ones the later calls see.
    EXPECT_EQ(ds(story.calls[3]), 0x0DDD);
    EXPECT_EQ(story.calls[3].in.w[10], 0x0EEE);
    EXPECT_EQ(bp(story.calls[3]), 0x6666);
}

// The ring routine's single sprite stops at y 159.
TEST_F(Story8Scene, SingleSpriteStopsAtItsLimit) {
    kt_story_word(im, STORY8_SPRITE_X, 0x0140);
    place(im, &story8_module);
    const struct {
        uint16_t counter, y;
        uint8_t step;
        uint16_t want_y;
        uint8_t want_step;
    } rows[] = {
        {55, 158, 3, 159, 3},   // 56 > 52: +2, cut to 159
        {58, 159, 3, 159, 3},   // 59 AND 3 = 3: no step
        {59, 159, 3, 159, 4},   // 60: step at 159
        {39, 100, 0, 100, 1},   // 40: the first single call, step at 100, no move yet
        {120, 159, 10, 159, 10},
        {120, 159, 11, 159, 12},
        {38, 100, 0, 100, 0},   // 39: the twelve ring calls
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.counter);
        set_word(STORY8_RING_COUNTER, r.counter);
        set_word(STORY8_SPRITE_Y, r.y);
        set_byte(STORY8_SPRITE_STEP, r.step);
        story.calls.clear();
        cpu->ax = 0x3300;
        ASSERT_TRUE(far(story8_0c7a));
        uint16_t counter = r.counter < 120 ? (uint16_t)(r.counter + 1) : r.counter;
        EXPECT_EQ(word(STORY8_RING_COUNTER), counter);
        EXPECT_EQ(word(STORY8_SPRITE_Y), r.want_y);
        EXPECT_EQ(byte(STORY8_SPRITE_STEP), r.want_step);
        if (counter <= 39) {
            EXPECT_EQ(story.calls.size(), 12u);
            continue;
        }
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{61}));
        EXPECT_EQ(bx(story.calls[0]), 6 + r.want_step);
        EXPECT_EQ(cx(story.calls[0]), 0x0140);
        EXPECT_EQ(dx(story.calls[0]), r.y);
    }
}

}  // namespace

}  // namespace story8_scene_test
