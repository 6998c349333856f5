// STORY1's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/programs/programs.h"

namespace story1_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { ANSWER_44 = 0x7000, SPAWNS = 0x700F, SPAWN_FULL = 0x7010 };

// Fixture run once per module descriptor. The image, the scripted host answers and the register
// setup are shared by both runs that a diff compares, so an answer that varies must come from
// restored host memory and not from a counter kept in C++.
struct Story1Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    // GetParam() is usable in this initializer because googletest sets the parameter before it
    // constructs the fixture.
    KtStoryImage im = kt_story_image(kt_story_overlay_of(1, GetParam()), 1, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        // The answer is read when the service is called, so a case picks DL by writing the byte in
        // its setup. DH stays as the caller left it.
        story.script[44] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_44)); };
        // Service 48 does nothing here, so the scene's waits pass without running frames.
        story.script[48] = [](CpuState*) {};
        spawns_from_host_data(SPAWNS, SPAWN_FULL);
        story.script[45] = [](CpuState* c) { rt_set_lo(&c->dx, 0x5A); };
        kt_story_camera_events(im, 0, {});
        kt_story_word(im, STORY1_SPRITE_X, 0x0123);
        // Path records are two words on a 4-byte stride: record 2 is 0102h, 0202h. The 8000h end
        // mark below sits at byte 16, which makes it record 4.
        for (int i = 0; i < 4; i++) {
            kt_story_word(im, (uint16_t)(STORY1_PATH + 4 * i), (uint16_t)(0x100 + i));
            kt_story_word(im, (uint16_t)(STORY1_PATH + 4 * i + 2), (uint16_t)(0x200 + i));
        }
        kt_story_word(im, STORY1_PATH + 16, 0x8000);
        // The words fill bytes 0 to 23 and the FFFFh end mark follows at byte 24, so a step value
        // of 24 reads the mark, while step 10h reads 3008h.
        for (int i = 0; i < 12; i++) kt_story_word(im, (uint16_t)(STORY1_STEP_TABLE + 2 * i), (uint16_t)(0x3000 + i));
        kt_story_word(im, STORY1_STEP_TABLE + 24, 0xFFFF);
        // Ring tables: distinct signed words.
        for (int a = 0; a < 256; a++) {
            // The remainder is taken before the subtraction, so these words run from -100 to 99:
            // record 3 holds 111 - 100 = 11. The int16_t cast keeps negatives in two's complement.
            kt_story_word(im, (uint16_t)(STORY1_RING_ANGLES + 4 * a), (uint16_t)(int16_t)((a * 37 % 200) - 100));
            kt_story_word(im, (uint16_t)(STORY1_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)((a * 53 % 180) - 90));
        }
        for (int r = 0; r < 40; r++) {
            // Forty records cover counters 0 to 39. The largest word, 3000h + 155h * 39 = 63F3h,
            // is still positive as a signed word.
            kt_story_word(im, (uint16_t)(STORY1_RING_RADII + 4 * r), (uint16_t)(0x3000 + 0x155 * r));
            kt_story_word(im, (uint16_t)(STORY1_RING_RADII + 4 * r + 2), (uint16_t)(0x2000 + 0x0AA * r));
        }
    }

    // The defaults are written first and the case's own setup last, so a case can override any of
    // them; in the other order its host bytes would be overwritten.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return entry_regs(kt_story_overlay_of(1, GetParam()), [more](CpuState* c) {
            kt_host_set_byte(c, ANSWER_44, 1);
            kt_host_set_byte(c, SPAWNS, 0);
            for (int k = 0; k < 8; k++) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 0);
            if (more) more(c);
        });
    }
    // This overload hides the base's cost, hence the qualified call.
    uint64_t cost(TranslatedFn fn, bool far_call, std::function<void(CpuState*)> setup) {
        return KtStoryTest::cost(im, GetParam(), fn, far_call, setup);
    }
    // The setup runs after the defaults of regs, and story.area is read at that point, not when
    // the case list is built.
    std::function<void(CpuState*)> poke8(uint16_t off, uint8_t v, std::function<void(CpuState*)> more = nullptr) {
        return regs([this, off, v, more](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
    std::function<void(CpuState*)> poke16(uint16_t off, uint16_t v, std::function<void(CpuState*)> more = nullptr) {
        return regs([this, off, v, more](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
};

TEST_P(Story1Diff, HandlersAndTheStart) {
    diff_expect(diff(im, GetParam(), 0x06F2, story1_06f2, true), {{"trigger", regs()}});
    diff_expect(diff(im, GetParam(), 0x0712, story1_0712), {{"9 and 19", regs()}});
    diff_expect(diff(im, GetParam(), 0x0729, story1_0729), {{"nine frames", regs()}});
    diff_expect(diff(im, GetParam(), 0x0742, story1_0742), {{"BL 1", regs()}});
    diff_expect(diff(im, GetParam(), 0x074B, story1_074b), {{"BL 0", regs()}});
    diff_expect(diff(im, GetParam(), 0x0754, story1_0754), {{"service 8", regs()}});
    // Setting the first byte at SPAWN_FULL makes the first creation fail, which covers the path
    // without a new record.
    diff_expect(diff(im, GetParam(), 0x075E, story1_075e),
                {{"closing", regs()}, {"table full", regs([](CpuState* c) { kt_host_set_byte(c, SPAWN_FULL, 1); })}});
    diff_expect(diff(im, GetParam(), 0x07E6, story1_07e6, true), {{"start", regs()}});
    diff_expect(diff(im, GetParam(), 0x0865, story1_0865, true), {{"steady", regs()}});
    diff_expect(diff(im, GetParam(), 0x0990, story1_0990),
                {{"no pattern", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); })}, {"pattern", regs()}});
    diff_expect(diff(im, GetParam(), 0x0606, story1_0606, true),
                {{"intro at service 14", regs([](CpuState* c) { c->ax = 17; })}});
}

TEST_P(Story1Diff, NineFrameStep) {
    std::vector<KtDiffCase> cases;
    // Counts 0 to 8 are the nine passes, the one at 8 storing 0865h back as the main entry; 9
    // enters one past the end.
    for (uint8_t n = 0; n <= 9; n++) cases.push_back({"frame " + std::to_string(n), poke8(STORY1_FRAME_COUNT, n)});
    diff_expect(diff(im, GetParam(), 0x086F, story1_086f, true), cases);
}

TEST_P(Story1Diff, ScriptedSequence) {
    // Sets the whole state the sequence reads: step, path index and the objects-made flag. The
    // extra setup comes last so that full can mark a creation as failing.
    auto at = [this](uint8_t step, uint16_t index, uint8_t made, std::function<void(CpuState*)> more = nullptr) {
        return poke8(STORY1_STEP, step, [this, index, made, more](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, STORY1_PATH_INDEX), index);
            kt_poke8(*c, kt_lin(story.area, STORY1_OBJECTS_MADE), made);
            if (more) more(c);
        });
    };
    auto full = [](int k) { return [k](CpuState* c) { kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 1); }; };
    // Index 4 lands on the 8000h record. Steps 10h to 12h cover the creations: each one failing in
    // turn, then none due because the flag is already 1.
    diff_expect(diff(im, GetParam(), 0x08AC, story1_08ac, true),
                {{"step 0, index 0", at(0, 0, 0)},
                 {"index FFFFh", at(3, 0xFFFF, 0)},
                 {"the 8000h record", at(5, 4, 0)},
                 {"step 10h: both objects", at(0x10, 1, 0)},
                 {"first creation fails", at(0x10, 1, 0, full(0))},
                 {"second creation fails", at(0x11, 1, 0, full(1))},
                 {"objects made", at(0x12, 1, 1)},
                 {"the step word FFFFh", at(24, 2, 1)}});
}

// The stated instruction counts, with those of the library routines each
// calls (the save 7, the disarms 12 and 10).
TEST_P(Story1Diff, StatedCounts) {
    // The expected counts hold for an answer of 0 from service 44; the default of 1 would take the
    // pattern path.
    auto plain = [](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); };
    EXPECT_EQ(cost(story1_06f2, true, plain), 9u + 7 + 12);
    EXPECT_EQ(cost(story1_0729, false, plain), 7u + 10);
    EXPECT_EQ(cost(story1_0754, false, plain), 4u + 10);
    EXPECT_EQ(cost(story1_075e, false, plain), 52u + 10);
    // 099Eh: 25 to the first wait, 5 a pass, 4 after the second. Each text
    // counts 15 (three saves, DS = CS, six loads and the call, three
    // restores in its 32 bytes, whose long-form MOV DI the stated hash of
    // STORY3's last text fixes), so 46 between the waits.
    EXPECT_EQ(cost(story1_099e, true, plain), 25u + 5 * 120 + (1 + 3 * 15) + 5 * 20 + 4 + 7);
    // 086Fh: 18 to its step test, +1 for the store back to 0865h, +1.
    auto step = [this](uint8_t n) {
        return [this, n](CpuState* c) {
            set_byte(STORY1_FRAME_COUNT, n);
            kt_host_set_byte(c, ANSWER_44, 0);
        };
    };
    // The callees' share is measured, not stated: the frame 0 run less its own 19 instructions.
    // The check below therefore requires frame 8 to cost exactly one instruction more than frame
    // 0.
    uint64_t callees = cost(story1_086f, true, step(0)) - (18 + 1);
    EXPECT_EQ(cost(story1_086f, true, step(8)) - callees, 18u + 1 + 1);
}

TEST_P(Story1Diff, SceneWithTexts) {
    diff_expect(diff(im, GetParam(), 0x099E, story1_099e, true), {{"scene", regs()}});
}

TEST_P(Story1Diff, RingEvent) {
    // AL defaults to 0, the kind of call that advances the counter; a call with AL = 1 leaves the
    // ring's state alone.
    auto ring = [this](uint16_t counter, uint16_t y, uint8_t step, uint8_t al = 0) {
        return ring_input(kt_story_overlay_of(1, GetParam()), {STORY1_RING_COUNTER, STORY1_SPRITE_Y, STORY1_SPRITE_STEP}, counter, y,
                          step, al);
    };
    // The inputs sit on both sides of each change: the ring's last counters (38, 39), a step rise
    // (51, 52), the stop of y at 175 and the step limit of 10. FFFFh is the top of the counter's
    // range.
    diff_expect(diff(im, GetParam(), 0x0A6A, story1_0a6a, true),
                {{"AL 1", ring(10, 100, 0, 1)},
                 {"counter 0", ring(0, 100, 0)},
                 {"counter 38", ring(38, 100, 0)},
                 {"counter 39", ring(39, 100, 0)},
                 {"counter 51", ring(51, 100, 3)},
                 {"counter 52", ring(52, 100, 3)},
                 {"counter 60, y 174", ring(60, 174, 5)},
                 {"counter 63, y 175", ring(63, 175, 5)},
                 {"counter 63, step 10", ring(63, 175, 10)},
                 {"counter 120", ring(120, 175, 10)},
                 {"counter FFFFh", ring(0xFFFF, 20, 0)}});
}

// Each test above runs for both builds. The generated names must be unique and hold only letters,
// digits or underscores, or googletest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Builds, Story1Diff, ::testing::Values(&story1_module, &en_story1_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story1_diff_test
