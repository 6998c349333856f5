// STORY9's scene routines against what the overlay's description states:
// the services each one calls with their registers, the variables it
// leaves, the animations against models of their pattern uploads and the
// closing against its position test.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "tests/support/kt_story.h"
#include "translated/ja/story9/story9.h"
#include "translated/programs/programs.h"

namespace story9_scene_test {

namespace {

// Unlike the diff and stage tests this fixture has no build parameter, so the literal text offsets
// and registers expected below hold for the overlay of kt_story_overlay(9) alone.
struct Story9Scene : KtStoryTest {
    KtStoryImage im = kt_story_image(kt_story_overlay(9), 9, true);
    uint16_t record = 0;  // the trigger record the handlers are called through

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        // The four words before the handler are nonzero, so the zeros that disarmed() looks for
        // can only come from the handler under test.
        record = kt_story_triggers(im, 0, {{1, 2, 3, 4, 0x0702}});
        story.script[48] = [](CpuState*) {};
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY9_FRAMES_F2 + 2 * i), (uint16_t)(0x2600 + 0x40 * i));
    }
    // Enters a routine as a far call with DS on the host's segment, SI on its dispatch entry, ES
    // on the story segment and BP on the trigger record. The result is meant for ASSERT_TRUE.
    bool far(TranslatedFn fn) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        cpu->bp = record;
        return kt_far_call(*cpu, story.area, fn);
    }
    // Sets no registers itself: the animation tests load DS first, and the closing test calls
    // host_regs.
    bool near(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    std::vector<uint16_t> numbers() { return kt_host_story_numbers(story); }
    // A disarmed record has its first and fourth words at 0 and its handler at 0637h, a lone
    // return. The handler has to be replaced too, because a zeroed record still matches at
    // position 0. The second and third words are not checked.
    bool disarmed() {
        return word(record) == 0 && word((uint16_t)(record + 6)) == 0 && word((uint16_t)(record + 8)) == 0x0637;
    }
    // Gives the module that the runtime resolves for an offset in the story segment, or null when
    // none matches. The base it also reports is not needed.
    const ModuleDescriptor* found(uint16_t off) {
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        rt_resolve(cpu, story.area, off, &m, &base);
        return m;
    }
};

// These accessors read the registers at the moment of the call (in), not the ones the service
// answered with (out).
uint16_t bx(const KtStoryCall& c) { return c.in.w[1]; }
uint16_t cx(const KtStoryCall& c) { return c.in.w[2]; }
uint16_t dx(const KtStoryCall& c) { return c.in.w[3]; }
uint16_t si(const KtStoryCall& c) { return c.in.w[4]; }
uint16_t di(const KtStoryCall& c) { return c.in.w[5]; }
uint16_t ds(const KtStoryCall& c) { return c.in.w[9]; }

// The first list is taken by value, so appending to it leaves shared constants such as animations
// unchanged.
std::vector<uint16_t> cat(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The services of one step of the three animations (service 44 answering DL 0).
const std::vector<uint16_t> animations = {44, 37, 37, 37, 37, 37, 37, 37};

TEST_F(Story9Scene, StartRoutineAndTheSignatureAfterIt) {
    place(im, &story9_module);
    // Taken before the start routine runs, so the lookups at the end compare with the module that
    // was in place beforehand.
    const ModuleDescriptor* twin = host.overlay_module;
    // A value other than 0, so the check for 0 below proves that the start wrote the byte.
    set_byte(STORY9_LIST_BYTE, 0x77);
    ASSERT_TRUE(far(story9_0bcc));
    // The indexes used below follow from this list: 0 to 3 are services 38, 77, 43 and 39, 4 to 11
    // the animations, and 12 to 18 services 13, 24, 17, 18, 0, 4 and 2.
    EXPECT_EQ(numbers(), cat(cat({38, 77, 43, 39}, animations), {13, 24, 17, 18, 0, 4, 2}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(dx(c[1]), 1);
    EXPECT_EQ(dx(c[2]) & 0xFF, 0);
    EXPECT_EQ(dx(c[3]) & 0xFF, 0);
    EXPECT_EQ(si(c[12]), STORY9_START_13_DATA);
    EXPECT_EQ(ds(c[12]), story.area);
    EXPECT_EQ(dx(c[13]), STORY9_START_24_DX);
    EXPECT_EQ(dx(c[14]), STORY9_START_17_DX);
    EXPECT_EQ(ds(c[15]), host.load);  // the DS and DX from before the service 13 call
    EXPECT_EQ(dx(c[15]), 0);
    EXPECT_EQ(si(c[16]), STORY9_START_0_DATA);
    EXPECT_EQ(cx(c[17]), 4);
    EXPECT_EQ(dx(c[17]), 0x90);
    EXPECT_EQ(cx(c[18]), 0);
    EXPECT_EQ(dx(c[18]), 0x540);
    EXPECT_EQ(byte(STORY9_LIST_BYTE), 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0C4B);
    // Word 0 does not count in the signature; word 2 does.
    EXPECT_EQ(found(0x3000), twin);
    // Flipping one bit changes the word whatever it held, and that is enough for the lookup to
    // find no module.
    set_word(2, (uint16_t)(word(2) ^ 1));
    EXPECT_EQ(found(0x3000), nullptr);
}

TEST_F(Story9Scene, InnerEntriesOfTheStart) {
    place(im, &story9_module);
    // 0C0Fh with DX = 1234h: service 24 gets it; the DS and DX below the
    // far return are the ones service 18 gets.
    cpu->dx = 0x1234;
    cpu->si = KT_HOST_STORY_DISPATCH;
    // The two pushed words differ from DX 1234h, so the checks can tell the DX for service 24 from
    // the DX popped for service 18.
    ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, story9_0c0f, {0x0EEE, 0x0DDD}));  // DS, DX
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{24, 17, 18, 0, 4, 2}));
    EXPECT_EQ(dx(story.calls[0]), 0x1234);
    EXPECT_EQ(dx(story.calls[2]), 0x0DDD);
    EXPECT_EQ(ds(story.calls[2]), 0x0EEE);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0C4B);
    // 0C3Fh: service 2 alone.
    story.calls.clear();
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story9_0c3f));
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{2}));
    // 0C54h alone changes nothing.
    story.calls.clear();
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story9_0c54));
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "");
    EXPECT_TRUE(story.calls.empty());
}

// Byte 32A8h: +1 AND 3 before the step; the base 1DA8h + 140h (frame SHR 1).
TEST_F(Story9Scene, FourPatternStep) {
    place(im, &story9_module);
    const struct {
        uint8_t before, after;
        uint16_t base;
    } rows[] = {{3, 0, 0x1DA8}, {0, 1, 0x1DA8}, {1, 2, 0x1EE8}, {2, 3, 0x1EE8}, {0xFE, 3, 0x1EE8}};
    // For example 1 becomes 2, and 2 SHR 1 = 1 gives 1DA8h + 140h = 1EE8h. FEh becomes FFh, which
    // AND 3 brings back to 3, so a value out of range also lands on a valid frame.
    for (const auto& r : rows) {
        SCOPED_TRACE((int)r.before);
        set_byte(STORY9_FOUR_FRAME, r.before);
        story.calls.clear();
        cpu->ds = story.area;
        {
            // The recorder covers this one call, so the count at 0C9Dh is for a single step: one
            // poll per upload.
            KtPollRecorder rec;
            ASSERT_TRUE(near(story9_0c69));
            EXPECT_EQ(kt_poll_count(0x0C9D), 4u);
        }
        EXPECT_EQ(byte(STORY9_FOUR_FRAME), r.after);
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{37, 37, 37, 37}));
        for (int p = 0; p < 4; p++) {
            // The four uploads lie 280h apart: from base 1DA8h they start at 1DA8h, 2028h, 22A8h
            // and 2528h, while DL counts down from F6h to F3h.
            EXPECT_EQ(si(story.calls[p]), r.base + 0x280 * p);
            EXPECT_EQ(dx(story.calls[p]) & 0xFF, 0xF6 - p);
            EXPECT_EQ(ds(story.calls[p]), story.area);
        }
        EXPECT_EQ(cpu->cx, 0);
    }
}

// Byte 32A9h: +1, 12 becomes 0; frame = tick SHR 2 picks the word of each table.
TEST_F(Story9Scene, ThreePatternStep) {
    place(im, &story9_module);
    const struct {
        uint8_t before, after;
    } rows[] = {{11, 0}, {0, 1}, {3, 4}, {7, 8}, {10, 11}, {12, 13}};
    // Only a count of exactly 12 wraps. Starting from 12 the tick becomes 13 and stays, so the
    // frame is 13 SHR 2 = 3 and each table is read one word past its frames 0 to 2.
    for (const auto& r : rows) {
        SCOPED_TRACE((int)r.before);
        set_byte(STORY9_THREE_TICK, r.before);
        story.calls.clear();
        cpu->ds = story.area;
        ASSERT_TRUE(near(story9_0ca0));
        EXPECT_EQ(byte(STORY9_THREE_TICK), r.after);
        ASSERT_EQ(numbers(), (std::vector<uint16_t>{37, 37, 37}));
        int frame = r.after >> 2;
        // In call order, so the table at index k belongs to the upload with DL = F2h - k.
        const uint16_t tables[3] = {STORY9_FRAMES_F2, STORY9_FRAMES_F1, STORY9_FRAMES_F0};
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(si(story.calls[k]), word((uint16_t)(tables[k] + 2 * frame)));
            EXPECT_EQ(dx(story.calls[k]) & 0xFF, 0xF2 - k);
        }
        // AX is left holding the byte offset into the tables, two per frame.
        EXPECT_EQ(cpu->ax, 2 * frame);
    }
}

TEST_F(Story9Scene, TriggerHandlers) {
    place(im, &story9_module);
    ASSERT_TRUE(far(story9_0702));
    EXPECT_TRUE(disarmed());
    ASSERT_EQ(numbers(), (std::vector<uint16_t>{19, 9}));
    EXPECT_EQ(dx(story.calls[0]) & 0xFF, 7);
    EXPECT_EQ(cx(story.calls[1]), 0);
    EXPECT_EQ(dx(story.calls[1]), 0x10);

    // A field name joins a register and a service: dx_29 is the DX expected at service 29. The
    // order of the services is checked too, and 07C3h adds 19 after 9 and 17 and 18 after 7.
    const struct {
        TranslatedFn fn;
        uint8_t list;
        std::vector<uint16_t> services;
        uint16_t dx_29, si_0, cx_4, dx_4, dx_2, dx_50;
    } rows[] = {
        {story9_073b, 1, {39, 9, 32, 43, 10, 29, 0, 4, 2, 50, 7, 15, 40, 33, 31},
         STORY9_SCENE1_29_DX, STORY9_SCENE1_0_DATA, 0, 0x90, 0, 1},
        {story9_07c3, 2, {39, 9, 19, 32, 43, 10, 29, 0, 4, 2, 50, 7, 17, 18, 15, 40, 33, 31},
         STORY9_SCENE2_29_DX, STORY9_SCENE2_0_DATA, 0x24, 0xA0, 0x5C0, 0xFFFF},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((int)r.list);
        // Puts the image back before each handler, so the record is armed again and disarmed()
        // cannot pass on what the previous handler wrote.
        place(im, &story9_module);
        story.calls.clear();
        ASSERT_TRUE(far(r.fn));
        EXPECT_TRUE(disarmed());
        EXPECT_EQ(byte(STORY9_LIST_BYTE), r.list);
        EXPECT_EQ(numbers(), r.services);
        // Takes the first call of a service, which is also the only one, since no number occurs
        // twice in either expected list.
        auto of = [this](uint16_t n) { return kt_host_story_calls_of(story, n)[0]; };
        EXPECT_EQ(dx(of(39)) & 0xFF, r.list);
        EXPECT_EQ(cx(of(9)), 0xFFFF);
        EXPECT_EQ(dx(of(9)), 0xFFFF);
        EXPECT_EQ(dx(of(43)) & 0xFF, 0);
        EXPECT_EQ(bx(of(10)) & 0xFF, 0);
        EXPECT_EQ(dx(of(29)), r.dx_29);
        EXPECT_EQ(ds(of(29)), story.area);
        EXPECT_EQ(si(of(0)), r.si_0);
        EXPECT_EQ(cx(of(4)), r.cx_4);
        EXPECT_EQ(dx(of(4)), r.dx_4);
        EXPECT_EQ(cx(of(2)), 0);
        EXPECT_EQ(dx(of(2)), r.dx_2);
        EXPECT_EQ(cx(of(50)), 0xFFFF);
        EXPECT_EQ(dx(of(50)), r.dx_50);
    }
    // 07C3h's service 17 and 18.
    std::vector<KtStoryCall> c17 = kt_host_story_calls_of(story, 17), c18 = kt_host_story_calls_of(story, 18);
    // The calls still recorded are those of the loop's last pass, so 07C3h has to stay the last
    // row.
    EXPECT_EQ(dx(c17[0]), STORY9_SCENE2_17_DX);
    EXPECT_EQ(ds(c18[0]), story.area);
    // 0800h: DS for service 29 from DX.
    place(im, &story9_module);
    story.calls.clear();
    // A value that is neither story.area nor meant as a data offset: 0800h must copy DX to DS
    // before it loads DX for service 29.
    cpu->dx = 0x0ACE;
    cpu->si = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story9_0800));
    ASSERT_GE(story.calls.size(), 1u);
    EXPECT_EQ(story.calls[0].number, 29);
    EXPECT_EQ(ds(story.calls[0]), 0x0ACE);
    EXPECT_EQ(dx(story.calls[0]), STORY9_SCENE2_29_DX);
}

// The closing acts only with the saved camera at exactly (0, 10h).
TEST_F(Story9Scene, ClosingAtItsPositionOnly) {
    // A camera record is three words, two for the position and one for the handler. The second
    // starts at 1, so its clearing can be seen.
    uint16_t rec = kt_story_camera_events(im, 1, {{0, 1, 0x086A}});
    const struct {
        uint16_t x, y;
        bool acts;
    } rows[] = {{0, 0x0F, false}, {4, 0x10, false}, {0, 0x11, false}, {0, 0x10, true}};
    // The three near misses are off by one in y, either way, or by 4 in x. Each must leave the
    // record armed and call no service.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        place(im, &story9_module);
        host_regs(kt_story_overlay(9), rec, r.x, r.y);
        story.calls.clear();
        ASSERT_TRUE(near(story9_086a));
        bool armed = word(rec) == 0 && word((uint16_t)(rec + 2)) == 1 && word((uint16_t)(rec + 4)) == 0x086A;
        EXPECT_EQ(armed, !r.acts);
        if (!r.acts) {
            EXPECT_TRUE(story.calls.empty());
            continue;
        }
        EXPECT_EQ(word((uint16_t)(rec + 2)), 0);
        // 0638h is a lone return, so the record can match again at position 0 without running the
        // closing twice.
        EXPECT_EQ(word((uint16_t)(rec + 4)), 0x0638);
        // Parentheses matter here: this is eighteen elements of value 12, where braces would make
        // the two elements 18 and 12.
        std::vector<uint16_t> want(18, 12);
        want = cat(want, {15, 8, 14, 14, 14, 21, 17, 18});
        want = cat(want, std::vector<uint16_t>(9, 64));
        want = cat(want, {16, 6, 76, 27});
        // This must be an ASSERT, as the checks below index the calls up to 38: 0 to 17 are
        // service 12, 20 to 22 service 14, 26 to 34 the texts and 35 to 38 the last four.
        ASSERT_EQ(numbers(), want);
        std::vector<KtStoryCall> c = story.calls;
        for (int k = 0; k < 18; k++) {
            EXPECT_EQ(bx(c[k]), 0x0201);
            EXPECT_EQ(cx(c[k]), 0x13);
            EXPECT_EQ(dx(c[k]), 0x0C);
            EXPECT_EQ(si(c[k]), 0x0C);
            EXPECT_EQ(di(c[k]), k + 1);
        }
        // BX is always DX + 0Dh, and the next DX is 0Dh after that: 0DA2h and 0DAFh, then 0DBCh
        // and 0DC9h, then 0DD6h and 0DE3h.
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(bx(c[20 + k]), 0x0DAF + 0x1A * k);
            EXPECT_EQ(cx(c[20 + k]), 3 + k);
            EXPECT_EQ(dx(c[20 + k]), 0x0DA2 + 0x1A * k);
        }
        EXPECT_EQ(dx(c[24]), STORY9_CLOSE_17_DX);
        EXPECT_EQ(ds(c[24]), story.area);
        // The rows stand in call order, not in order of address: 3447h comes between 32C0h and
        // 32DAh. At least the BX of the first and fifth rows differs in the English build, as the
        // stage test shows.
        const uint16_t texts[9][5] = {
            {0x32AA, 0x14, 0x010A, 0x12, 0x0C03}, {0x32C0, 0x14, 0x0112, 2, 0x0303}, {0x3447, 0x32, 0x0113, 0, 0x0103},
            {0x32DA, 0x14, 0x0212, 2, 0x0303},    {0x346F, 0x32, 0x0105, 0x1C, 0x0103}, {0x331D, 0x14, 0x0311, 4, 0x0303},
            {0x347B, 0x32, 0x0103, 0x20, 0x0103}, {0x33A3, 0x14, 0x0312, 2, 0x0303}, {0x342F, 0x14, 0x010B, 0x10, 0x0303},
        };  // SI, DI, BX, CX, DX
        for (int k = 0; k < 9; k++) {
            SCOPED_TRACE(k);
            const KtStoryCall& t = c[26 + k];
            EXPECT_EQ(si(t), texts[k][0]);
            EXPECT_EQ(di(t), texts[k][1]);
            EXPECT_EQ(bx(t), texts[k][2]);
            EXPECT_EQ(cx(t), texts[k][3]);
            EXPECT_EQ(dx(t), texts[k][4]);
            EXPECT_EQ(ds(t), story.area);
        }
        EXPECT_EQ(dx(c[35]) & 0xFF, 0x18);
        EXPECT_EQ(bx(c[35]), 0x402F);
        EXPECT_EQ(cx(c[35]), 0x28);
        EXPECT_EQ(di(c[35]), 0x60);
        EXPECT_EQ(dx(c[36]) & 0xFF, 1);
        EXPECT_EQ(dx(c[37]) & 0xFF, 1);
        // Service 27 gets the position that the closing tested for, 0 in BX and 10h in DI.
        EXPECT_EQ(bx(c[38]), 0);
        EXPECT_EQ(di(c[38]), 0x10);
        EXPECT_EQ(cx(c[38]), 0x28);
        EXPECT_EQ(dx(c[38]), 0x80);
    }
}

}  // namespace

}  // namespace story9_scene_test
