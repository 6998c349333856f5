// STORY5's scene routines against what the overlay's description states:
// the services each one calls with their registers, the variables it
// leaves, the camera path against a model of its legs, and the ring
// against the ring model.
#include <gtest/gtest.h>

#include "tests/translated/ja/story5/story5_image.h"
#include "translated/programs/programs.h"

namespace story5_scene_test {

namespace {

using namespace kt_call;

// These tests call one translated routine at a time and read back the recorded service calls and
// the variables in the overlay's segment. The image is built here but put into memory by each test
// with place(), which lets a test edit `im` first. far() and near() set up the two ways of entry.
// Calls pile up in story.calls, so a test that looks at one run clears them before it.
struct Story5Scene : KtStoryTest {
    KtStoryImage im = story5_test_image();

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
    }
    // DS:SI gives the host's dispatch entry and ES the overlay's segment. They are set again for
    // each call because a routine may leave them changed. AX, BX and BP stay as the test set them,
    // which the handler tests depend on.
    bool far(TranslatedFn fn) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        return kt_far_call(*cpu, story.area, fn);
    }
    // A near-called effect with DS = CS and the saved camera at (cx, dy).
    bool near(TranslatedFn fn, uint16_t cx = 0x0400, uint16_t dy = 0x0080) {
        // host_regs comes first and DS is then turned to the overlay's own segment. The animation
        // test sets AX and SI before it calls near(), so host_regs has to leave those two alone.
        host_regs(kt_story_overlay(5), story.area, cx, dy);
        cpu->ds = story.area;
        return kt_near_call(*cpu, fn, 0xBEEF);
    }
    std::vector<uint16_t> numbers() { return kt_host_story_numbers(story); }
    // The calls other than the two animations' 41 and 22.
    std::vector<KtStoryCall> path_calls() {
        // The camera path also steps the two animations, whose 41 and occasional 22 the path model
        // does not produce. Without this filter the call lists could not be compared by position.
        std::vector<KtStoryCall> out;
        for (const KtStoryCall& c : story.calls)
            if (c.number != 41 && c.number != 22) out.push_back(c);
        return out;
    }
};

TEST_F(Story5Scene, StartRoutine) {
    place(im, &story5_module);
    // A leftover part 2 would bring twelve calls of 54 from the pattern if the start ran the
    // effects before storing part 0.
    set_byte(STORY5_PART, 2);
    ASSERT_TRUE(far(story5_091f));
    // 54 is part 0's step in the one pass of the effects.
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{38, 77, 43, 39, 10, 54, 13, 24, 17, 18, 0, 4, 2}));
    // Index i here is the call at place i of the list above, so c[6] is service 13 and c[11]
    // service 4. Where a check masks with FFh, the routine sets just the low byte and the high
    // byte may hold anything.
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[1]), 1);
    EXPECT_EQ(dx(c[2]) & 0xFF, 0);
    EXPECT_EQ(dx(c[3]) & 0xFF, 0);
    EXPECT_EQ(byte(STORY5_PART), 0);
    EXPECT_EQ(bx(c[4]) & 0xFF, 1);
    EXPECT_EQ(si(c[6]), STORY5_START_13_SI);
    // SI is an offset within the overlay, so DS must be its segment when 13 is called.
    EXPECT_EQ(ds(c[6]), story.area);
    EXPECT_EQ(dx(c[7]), STORY5_START_24_DX);
    EXPECT_EQ(dx(c[8]), STORY5_START_17_DX);
    EXPECT_EQ(si(c[10]), STORY5_START_0_SI);
    EXPECT_EQ(cx(c[11]), 4);
    EXPECT_EQ(dx(c[11]), 0x90);
    EXPECT_EQ(cx(c[12]), 0);
    EXPECT_EQ(dx(c[12]), 0);
    // The start ends by handing over: the main program's next entry is the per-frame routine.
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x09A5);
}

TEST_F(Story5Scene, ChangesOfPartAndTheHandlersOfSixtySevenAndTwentyTwo) {
    // The trigger is written into `im`, so this has to precede place().
    kt_story_triggers(im, 0, {{0, 0, 0x10, 0x10, 0x07C8}});
    place(im, &story5_module);
    // Word 8 holds the address of the trigger records. A record keeps its handler's offset at byte
    // 8, here 07C8h, and the handler overwrites that word through BP so that the box does not fire
    // again.
    uint16_t rec = word(8);
    cpu->bp = rec;  // the hit record, as the trigger walk passes it
    ASSERT_TRUE(far(story5_07c8));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{39, 9, 32, 43, 10, 29, 14, 0, 4, 2, 50, 7, 15, 40, 33, 31}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(word((uint16_t)(rec + 8)), 0x0655);  // disarmed
    EXPECT_EQ(byte(STORY5_PART), 1);
    EXPECT_EQ(dx(c[0]) & 0xFF, 1);
    EXPECT_EQ(cx(c[1]), 0xFFFF);
    EXPECT_EQ(dx(c[1]), 0xFFFF);
    EXPECT_EQ(dx(c[3]) & 0xFF, 0);
    EXPECT_EQ(bx(c[4]) & 0xFF, 0);
    EXPECT_EQ(dx(c[5]), STORY5_PART1_29_DX);
    EXPECT_EQ(ds(c[6]), story.area);  // DS = CS through service 29
    EXPECT_EQ(bx(c[6]), STORY5_PART1_14_BX);
    EXPECT_EQ(cx(c[6]), 5);
    EXPECT_EQ(dx(c[6]), STORY5_PART1_14_DX);
    EXPECT_EQ(si(c[7]), STORY5_PART1_0_SI);
    EXPECT_EQ(cx(c[8]), 0);
    EXPECT_EQ(dx(c[8]), 0x80);
    EXPECT_EQ(cx(c[10]), 1);
    EXPECT_EQ(dx(c[10]), 0xFFFF);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x09A5);

    story.calls.clear();
    ASSERT_TRUE(far(story5_0866));
    // The last four, 15, 40, 33 and 31, are the tail that 0909h enters with the first service
    // number in AX.
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{39, 32, 13, 17, 18, 0, 4, 2, 50, 10, 7, 74, 6, 76, 43, 15, 40, 33, 31}));
    c = story.calls;
    EXPECT_EQ(byte(STORY5_PART), 2);
    EXPECT_EQ(dx(c[0]) & 0xFF, 2);
    EXPECT_EQ(si(c[2]), STORY5_PART2_13_SI);
    EXPECT_EQ(dx(c[3]), STORY5_PART2_17_DX);
    EXPECT_EQ(si(c[5]), STORY5_PART2_0_SI);
    EXPECT_EQ(cx(c[6]), 0x10);
    EXPECT_EQ(dx(c[8]), 1);
    EXPECT_EQ(bx(c[9]) & 0xFF, 1);
    // Places 11 to 13 are services 74, 6 and 76, each called with DL = 1.
    for (int i : {11, 12, 13}) EXPECT_EQ(dx(c[i]) & 0xFF, 1);
    EXPECT_EQ(dx(c[14]) & 0xFF, 0);

    // 0909h calls the service AX names, then 40, 33, 31.
    story.calls.clear();
    // 2Ah is 42, so the first number recorded below must be 42 in place of 15.
    cpu->ax = 0x2A;
    ASSERT_TRUE(far(story5_0909));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{42, 40, 33, 31}));

    const struct {
        TranslatedFn fn;
        uint16_t bl, cx, dx;
    } handlers[] = {{story5_0708, 0, 0x40, 7}, {story5_072c, 1, 0x5C, 0x1E}};
    // The answer 1234h has a nonzero high byte on purpose: 22 must get 0034h, so the handler has
    // to clear DH and keep DL.
    story.script[67] = [](CpuState* c) { c->dx = 0x1234; };
    // From here the registers no overlay relies on are overwritten after each service. The
    // handlers must therefore load BX = 11h after 67 has returned.
    story.mark_unrelied = true;
    for (const auto& h : handlers) {
        story.calls.clear();
        // 7777h is a leftover. The first handler expects BL = 0, which fails if it does not load
        // BL itself.
        cpu->bx = 0x7777;
        ASSERT_TRUE(far(h.fn));
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{67, 22}));
        EXPECT_EQ(bx(story.calls[0]) & 0xFF, h.bl);
        EXPECT_EQ(cx(story.calls[0]), h.cx);
        EXPECT_EQ(dx(story.calls[0]), h.dx);
        EXPECT_EQ(bx(story.calls[1]), 0x11);
        EXPECT_EQ(dx(story.calls[1]), 0x0034);  // DL as 67 left it, DH = 0
    }
}

TEST_F(Story5Scene, ObjectPairEverySixtyFourthCall) {
    place(im, &story5_module);
    set_byte(STORY5_PART, 0);
    set_byte(STORY5_PAIR_SWITCH, 1);
    set_byte(STORY5_PAIR_PHASE, 0x3E);
    std::vector<int> with_pair;
    for (int k = 0; k < 130; k++) {
        story.calls.clear();
        ASSERT_TRUE(far(story5_09a5));
        if (!kt_host_story_calls_of(story, 16).empty()) with_pair.push_back(k);
    }
    // Call 0 finds phase 3Eh, call 1 finds 3Fh and call 2 finds 40h, which makes the pair and
    // leaves 1. It takes 63 more calls to get back to 40h, so the next pair comes at 66. The one
    // after would be at 130, just past the loop.
    EXPECT_EQ(with_pair, (std::vector<int>{2, 66}));
    // The pass with the pair: two objects, byte 12h of each record FFh.
    set_byte(STORY5_PAIR_PHASE, 0);
    story.calls.clear();
    ASSERT_TRUE(far(story5_09a5));
    std::vector<KtStoryCall> s = kt_host_story_calls_of(story, 16);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(bx(s[0]), 0x404D);
    EXPECT_EQ(cx(s[0]), 0x0238);
    EXPECT_EQ(di(s[0]), 0);
    EXPECT_EQ(dx(s[0]) & 0xFF, 0xFF);
    EXPECT_EQ(bx(s[1]), 0xC04D);
    EXPECT_EQ(cx(s[1]), 0x02C4);
    EXPECT_EQ(di(s[1]), 0x0140);
    for (const KtStoryCall& k : s)
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(k.out.w[10], (uint16_t)(k.out.w[5] + 0x12))), 0xFF);
    // Service 16 finding no room on the first call: no store, no second call.
    story.script[16] = [](CpuState* c) { c->di = 0xFFFF; };
    set_byte(STORY5_PAIR_PHASE, 0);
    story.calls.clear();
    ASSERT_TRUE(far(story5_09a5));
    EXPECT_EQ(kt_host_story_calls_of(story, 16).size(), 1u);
    // Switch off or another part: never.
    story.calls.clear();
    for (auto [part, on] : {std::pair<uint8_t, uint8_t>{0, 0}, {1, 1}}) {
        // Phase 0 would make the pair, so the absence of service 16 is due to the switch in the
        // first round and to the part in the second. The calls of both rounds are checked together
        // after the loop.
        set_byte(STORY5_PART, part);
        set_byte(STORY5_PAIR_SWITCH, on);
        set_byte(STORY5_PAIR_PHASE, 0);
        ASSERT_TRUE(far(story5_09a5));
    }
    EXPECT_TRUE(kt_host_story_calls_of(story, 16).empty());
    ASSERT_TRUE(far(story5_07b4));
    EXPECT_EQ(byte(STORY5_PAIR_SWITCH), 1);
    // 07BEh runs second, so its 0 has to replace the 1 that 07B4h left.
    ASSERT_TRUE(far(story5_07be));
    EXPECT_EQ(byte(STORY5_PAIR_SWITCH), 0);
}

TEST_F(Story5Scene, PartZeroStepAndPartTwoPattern) {
    place(im, &story5_module);
    story.mark_unrelied = true;
    // Part 0: one call of 54 per pass, BL = counter / 4, BH 5, DL FFh.
    set_byte(STORY5_PART, 0);
    // From 0Eh the four passes give 0Fh, 0, 1 and 2. The counter is stepped before use, so BX is
    // 0503h on the first pass and 0500h on the other three.
    set_byte(STORY5_PART0_COUNTER, 0x0E);
    for (int k = 0; k < 4; k++) {
        story.calls.clear();
        ASSERT_TRUE(near(story5_0c39));
        uint8_t counter = (uint8_t)((0x0F + k) & 0x0F);
        EXPECT_EQ(byte(STORY5_PART0_COUNTER), counter);
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{54}));
        EXPECT_EQ(bx(story.calls[0]), 0x0500 | (counter >> 2));
        EXPECT_EQ(dx(story.calls[0]) & 0xFF, 0xFF);
        EXPECT_EQ(cx(story.calls[0]), 1);
    }
    // Part 2: twelve calls; counter 27h becomes 0 and the table's first byte.
    set_byte(STORY5_PART, 2);
    // 27h is the last counter and steps to 0, giving pictures from 40h. 10h steps to 11h, half of
    // which is 8, so the first picture is 48h. The image fills the table with 40h + i for 20
    // entries, two counter values to an entry.
    for (uint8_t start : {0x27, 0x10}) {
        SCOPED_TRACE(start);
        set_byte(STORY5_PART2_COUNTER, start);
        story.calls.clear();
        ASSERT_TRUE(near(story5_0c70));
        uint8_t counter = start == 0x27 ? 0 : (uint8_t)(start + 1);
        EXPECT_EQ(byte(STORY5_PART2_COUNTER), counter);
        std::vector<KtStoryCall> c = kt_host_story_calls_of(story, 54);
        ASSERT_EQ(c.size(), 12u);
        for (int i = 0; i < 12; i++) {
            // The twelve calls go up by 6 in BL and down by 1 in DL and CX: from counter 0 the
            // last one has BL = 82h, DL = F4h and CX = 1.
            EXPECT_EQ(bx(c[i]), 0x0300 | (uint8_t)(0x40 + counter / 2 + 6 * i));
            EXPECT_EQ(dx(c[i]) & 0xFF, 0xFF - i);
            EXPECT_EQ(cx(c[i]), 12 - i);
        }
    }
    // Each acts only in its part.
    story.calls.clear();
    ASSERT_TRUE(near(story5_0c39));
    set_byte(STORY5_PART, 1);
    ASSERT_TRUE(near(story5_0c70));
    EXPECT_TRUE(story.calls.empty());
}

TEST_F(Story5Scene, PartOneFlicker) {
    place(im, &story5_module);
    set_byte(STORY5_PART, 1);
    set_byte(STORY5_FLICKER, 0);
    // Counters 0 and 1 send y = 600h and counter 2 sends the camera's own y, so the true position
    // returns on the third pass. X is the camera's throughout.
    const uint16_t want[6] = {0x600, 0x600, 0x0123, 0x600, 0x600, 0x0123};
    for (int k = 0; k < 6; k++) {
        story.calls.clear();
        ASSERT_TRUE(near(story5_0cb4, 0x0456, 0x0123));
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{9}));
        EXPECT_EQ(cx(story.calls[0]), 0x0456);
        EXPECT_EQ(dx(story.calls[0]), want[k]) << k;
        EXPECT_EQ(byte(STORY5_FLICKER), (k + 1) % 3);
    }
}

TEST_F(Story5Scene, AnimationStepCallsTwentyTwoInItsWindow) {
    place(im, &story5_module);
    story.mark_unrelied = true;  // SI goes through 22 to the table read
    // Neighbouring values fix the edges: 63h is in and 64h out, EFh out and F0h in, 154h in and
    // 155h out. AL 2 and 9 are out at an x that is otherwise in, and y 241h is out where 240h is
    // in.
    const struct {
        uint16_t x, y;
        uint8_t al;
        bool calls_22;
    } cases[] = {
        {0x63, 0x240, 3, true},   {0x64, 0x240, 3, false}, {0xEF, 0x240, 8, false}, {0xF0, 0x240, 8, true},
        {0x154, 0x240, 5, true},  {0x155, 0x240, 5, false}, {0x63, 0x240, 2, false}, {0x63, 0x240, 9, false},
        {0xF0, 0x240, 2, false},  {0x154, 0x240, 9, false}, {0x63, 0x241, 4, false}, {0x00, 0x240, 4, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + " " + std::to_string(k.al));
        story.calls.clear();
        // ABh in AH is a leftover. The table index must come from AL alone, or the word read would
        // lie far outside the table.
        cpu->ax = (uint16_t)(0xAB00 | k.al);
        cpu->si = STORY5_ANIM_B;
        ASSERT_TRUE(near(story5_0e81, k.x, k.y));
        std::vector<uint16_t> want = {41};
        // 22 comes before 41, so SI has to survive it for the table read that follows.
        if (k.calls_22) want.insert(want.begin(), 22);
        ASSERT_EQ(numbers(), want);
        if (k.calls_22) {
            EXPECT_EQ(bx(story.calls[0]), 0x16);
            EXPECT_EQ(dx(story.calls[0]) >> 8, 0);
        }
        EXPECT_EQ(si(story.calls.back()), 0x3000 + k.al);  // the table word of AL
    }
    // 0E3Ch steps both counters, A to 1Ch then 0, B to 19h then 0.
    set_byte(STORY5_ANIM_A_COUNTER, 0x1B);
    set_byte(STORY5_ANIM_B_COUNTER, 0x18);
    const uint8_t a[3] = {0x1C, 0, 1}, b[3] = {0x19, 0, 1};
    // The table is read with the counter as it stood before the step. Animation A starts at 1Bh,
    // shows word 201Bh and leaves 1Ch; then it shows 201Ch and leaves 0; then it shows 2000h and
    // leaves 1.
    for (int k = 0; k < 3; k++) {
        story.calls.clear();
        ASSERT_TRUE(near(story5_0e3c, 0x100, 0x100));
        std::vector<KtStoryCall> c = kt_host_story_calls_of(story, 41);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(si(c[0]), 0x2000 + (k == 0 ? 0x1B : a[k - 1]));
        EXPECT_EQ(si(c[1]), 0x3000 + (k == 0 ? 0x18 : b[k - 1]));
        EXPECT_EQ(byte(STORY5_ANIM_A_COUNTER), a[k]);
        EXPECT_EQ(byte(STORY5_ANIM_B_COUNTER), b[k]);
    }
}

TEST_F(Story5Scene, CameraPathAgainstItsModel) {
    place(im, &story5_module);
    story.mark_unrelied = true;
    set_byte(STORY5_PART, 2);
    // The pattern counter stays at 11h until the one-time group clears it, so it shows on which
    // frame the group ran.
    set_byte(STORY5_PART2_COUNTER, 0x11);
    set_byte(STORY5_SCENE_CLOCK, 0);
    // From index 25 the camera runs at 3 per frame through the legs: the
    // one-time group at 28, the wrap above 43 to 29, excesses 0 to 3.
    const struct {
        uint16_t index, x;
        uint8_t clock;
        int frames, dx;
    } runs[] = {
        {25, 0x2F0, 0, 2600, 3},   // index 25 to beyond 43, twice round 29-43
        {12, 0x380, 0, 1, 0},      // leg 2's end 381h passed by 3
        {43, 0x3BC, 0, 1, 0},      // leg 3's end 3C1h: 44 becomes 29
        {0, 0x2FE, 0x01, 3, 1},    // clock speeds hold the path at index 0
        {5, 0x2FF, 0x11, 3, 1},
        {9, 0x300, 0x21, 3, 0},
        {7, 0x300, 0x31, 3, 0},
        {7, 0x301, 0x31, 2, 0},    // speed 0 at the end: the leg again from its start
        {7, 0x2F0, 0x41, 2, 0},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(std::to_string(r.index) + " clock " + std::to_string(r.clock));
        set_word(STORY5_PATH_INDEX, r.index);
        set_word(STORY5_LEG_FRAME, 5);
        set_byte(STORY5_SCENE_CLOCK, r.clock);
        set_byte(STORY5_PART2_COUNTER, 0x11);
        // The model starts from the values just stored. For index 12 at 380h it gets 384h, 3
        // beyond leg 2's end 381h. Index 13 names leg 3, which starts at 130h, so services 2 and 9
        // receive 133h with y 203h, and 55 receives 384h with the old y 777h.
        Story5PathModel m = {r.index, 5, 0x11};
        uint16_t x = r.x;
        bool group_seen = false;
        // The test moves x itself by r.dx and does not follow the position given to service 2.
        // Model and routine thus get the same input on each frame, whatever they asked for.
        for (int f = 0; f < r.frames; f++, x = (uint16_t)(x + r.dx)) {
            story.calls.clear();
            m.step(r.clock, x, 0x0777);
            ASSERT_TRUE(near(story5_0cf2, x, 0x0777));
            std::vector<KtStoryCall> c = path_calls();
            // The count is asserted first because the loop indexes both lists together.
            ASSERT_EQ(c.size(), m.calls.size()) << "frame " << f;
            for (size_t i = 0; i < c.size(); i++) {
                ASSERT_EQ(c[i].number, m.calls[i][0]) << "frame " << f;
                // Entries of the one-time group hold a number alone. Their registers are checked
                // below, reached from 19: the group is 19, 21, 17, 18, so c[i + 2] is the 17.
                if (m.calls[i].size() == 3) {
                    EXPECT_EQ(cx(c[i]), m.calls[i][1]) << "frame " << f << " call " << i;
                    EXPECT_EQ(dx(c[i]), m.calls[i][2]) << "frame " << f << " call " << i;
                }
                if (c[i].number == 19) {
                    group_seen = true;
                    EXPECT_EQ(dx(c[i]) & 0xFF, 7);
                    EXPECT_EQ(dx(c[i + 2]), STORY5_PATH_17_DX);
                    EXPECT_EQ(ds(c[i + 2]), story.area);
                }
            }
            // A difference in the variables ends the test at once, since a wrong index or frame
            // would spoil the frames after it.
            ASSERT_EQ(word(STORY5_PATH_INDEX), m.index) << "frame " << f;
            ASSERT_EQ(word(STORY5_LEG_FRAME), m.frame) << "frame " << f;
            ASSERT_EQ(byte(STORY5_PART2_COUNTER), m.pattern) << "frame " << f;
        }
        if (r.index == 25) {
            // Without this the register checks on the group could pass by never being reached.
            EXPECT_TRUE(group_seen);
        }
    }
}

TEST_F(Story5Scene, SpritesAtTheirFramesAndThePictureTwoFPair) {
    place(im, &story5_module);
    story.mark_unrelied = true;  // CX of the first spawn reaches the second
    set_byte(STORY5_PART, 2);
    set_byte(STORY5_BIG_SPRITE_DONE, 0);
    std::vector<std::vector<Story5Sprite>> lists = story5_test_sprites();
    const uint16_t camx = 0x0310, camy = 0x0240;
    // Leg 0 at frames 0, 1, 2: one sprite, none, one.
    for (uint16_t frame : {0, 1, 2}) {
        story.calls.clear();
        set_word(STORY5_PATH_INDEX, 5);  // index 5: leg 0
        set_word(STORY5_LEG_FRAME, frame);
        ASSERT_TRUE(near(story5_0ecd, camx, camy));
        std::vector<KtStoryCall> c = story.calls;
        if (frame == 1) {
            EXPECT_TRUE(c.empty());
            continue;
        }
        // Leg 0 has two records, with keys 0 and 2. Frame 0 takes picture 11h at offset (10h,
        // 20h), so BX is 4011h and the position (0320h, 0260h).
        const Story5Sprite& s = lists[0][frame == 0 ? 0 : 1];
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{16}));
        EXPECT_EQ(bx(c[0]), 0x4000 | s.picture);
        EXPECT_EQ(cx(c[0]), camx + s.dx);
        EXPECT_EQ(di(c[0]), camy + s.dy);
        EXPECT_EQ(dx(c[0]) & 0xFF, 0xFF);
    }
    // Leg 1 at frame 1: the first record, the picture-2Fh pair, then nothing
    // more (the third record of the same frame included).
    story.calls.clear();
    set_word(STORY5_PATH_INDEX, 1);
    set_word(STORY5_LEG_FRAME, 1);
    ASSERT_TRUE(near(story5_0ecd, camx, camy));
    std::vector<KtStoryCall> c = story.calls;
    // The record before the pair gives one spawn and the picture-2Fh record two. The third record
    // has the same key and would add a fourth if the done byte were not set in between.
    ASSERT_EQ(numbers(), (std::vector<uint16_t>{16, 16, 16}));
    EXPECT_EQ(bx(c[0]), 0x4013);
    EXPECT_EQ(bx(c[1]), 0x402F);
    EXPECT_EQ(cx(c[1]), camx + 0x40);
    EXPECT_EQ(di(c[1]), camy + 0x50);
    EXPECT_EQ(dx(c[1]) & 0xFF, 0x18);
    EXPECT_EQ(bx(c[2]), 0x4031);
    EXPECT_EQ(cx(c[2]), camx + 0x40);
    EXPECT_EQ(dx(c[2]) & 0xFF, 0xFF);
    // The second object's y: the record offset service 16 returned + 0Fh.
    EXPECT_EQ(di(c[2]), (uint16_t)(c[1].out.w[5] + 0x0F));
    // FFFFh would mean service 16 had found no room, and the second object's y would then not come
    // from a record.
    EXPECT_NE(c[1].out.w[5], 0xFFFF);
    EXPECT_EQ(byte(STORY5_BIG_SPRITE_DONE), 1);
    // From then on no sprite at all.
    story.calls.clear();
    // This is the state in which leg 0 drew picture 11h above, so an empty list now can come just
    // from the done byte.
    set_word(STORY5_PATH_INDEX, 0);
    set_word(STORY5_LEG_FRAME, 0);
    ASSERT_TRUE(near(story5_0ecd, camx, camy));
    EXPECT_TRUE(story.calls.empty());
}

TEST_F(Story5Scene, SceneCountsItsClockThroughHundredFortyOneWaits) {
    place(im, &story5_module);
    std::vector<uint8_t> clock_at_wait;
    // This replaces the fixture's empty script and notes the clock at the moment of each wait. The
    // clock's final value alone would not show when it was stepped.
    story.script[48] = [&](CpuState* c) { clock_at_wait.push_back(kt_peek8(*c, kt_lin(story.area, STORY5_SCENE_CLOCK))); };
    // 55h must be gone by the first wait, where the clock reads 1.
    set_byte(STORY5_SCENE_CLOCK, 0x55);
    ASSERT_TRUE(far(story5_0a06));
    std::vector<uint16_t> head = {32, 14, 47, 4, 7, 75, 48, 31};
    // expect_text_scene counts the 120 and 20 waits after the head's own.
    expect_text_scene(head, {{STORY5_TEXT_1, 0x14, 0x0213, 0, 0x0305},
                             {STORY5_TEXT_2, 0x32, 0x0105, 0x1C, 0x0103},
                             {STORY5_TEXT_3, 0x14, 0x0411, 4, 0x0303},
                             {STORY5_TEXT_4, 0x32, 0x0213, 0, 0x0103},
                             {STORY5_TEXT_5, 0x14, 0x030F, 8, 0x0303},
                             {STORY5_TEXT_6, 0x32, 0x0107, 0x18, 0x0103}});
    ASSERT_EQ(clock_at_wait.size(), 141u);
    // The clock is 1 at the head's wait and still 1 at the first of the 120, because it is stepped
    // after a wait. It reads 120 at the last of them and 121 after it, and the closing 20 waits
    // leave it there.
    for (int i = 0; i < 121; i++) EXPECT_EQ(clock_at_wait[i], i == 0 ? 1 : i) << i;
    EXPECT_EQ(byte(STORY5_SCENE_CLOCK), 121);
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(bx(c[1]), STORY5_SCENE_14_BX);
    EXPECT_EQ(cx(c[1]), 0);
    EXPECT_EQ(dx(c[1]), STORY5_SCENE_14_DX);
    EXPECT_EQ(ds(c[1]), story.area);
    EXPECT_EQ(dx(c[2]) & 0xFF, 1);
    EXPECT_EQ(cx(c[3]), 0x10);
    EXPECT_EQ(dx(c[3]), 0x80);
    // The scene ends by naming the ring as the next event entry.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0B43);
}

TEST_F(Story5Scene, RingAndFallingSpriteAgainstTheModel) {
    KtRingTables r = kt_ring_tables();
    place(im, &story5_module);
    // The model must start from what the image holds: the same ring tables and the sprite at (28h,
    // 40h) with step 0. The centre (28h, 52h) and the limit 9Fh are those of story5_ring. A change
    // to the test image's ring values has to be made here too.
    ring_against_model(story5_0b43, {&r, 0x28, 0x52, 0x9F, false, 0, 0x28, 0x40, 0},
                       {STORY5_RING_COUNTER, STORY5_SPRITE_Y, STORY5_SPRITE_STEP});
    // The y step alone: +2, at most 9Fh, no service.
    for (auto [y, want] : {std::pair<uint16_t, uint16_t>{0x9D, 0x9F}, {0x9E, 0x9F}, {0x9F, 0x9F}, {0x50, 0x52}}) {
        set_word(STORY5_SPRITE_Y, y);
        story.calls.clear();
        ASSERT_TRUE(far(story5_0c09));
        EXPECT_EQ(word(STORY5_SPRITE_Y), want);
        EXPECT_TRUE(story.calls.empty());
    }
}

}  // namespace

}  // namespace story5_scene_test
