// STORY5's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers: every
// scene routine and inner entry on the cases its description lists.
#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/translated/ja/story5/story5_image.h"
#include "translated/programs/programs.h"

namespace story5_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { SPAWNS = 0x700F, SPAWN_FULL = 0x7010 };

// Each test names a routine by its offset in the listing, pairs it with the translated function
// and gives diff_expect a list of named cases. A case is a closure that sets registers, host state
// and image variables just before a run. at() is the base of these closures, and regs() and vars()
// are built on it. Because the interpreter and the translation are both started from the same
// case, a closure must set whatever an earlier run may have changed.
struct Story5Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = story5_test_image(nullptr, GetParam());

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        // Service 16's results are driven by bytes in host memory, a count at SPAWNS and flags
        // from SPAWN_FULL on. A counter in this object would run on into the second run and give
        // the two sides different answers.
        spawns_from_host_data(SPAWNS, SPAWN_FULL);
    }

    // A far call's registers with the saved camera at (cx, dy), then `more`.
    std::function<void(CpuState*)> at(uint16_t cx, uint16_t dy, std::function<void(CpuState*)> more = nullptr) {
        // The closure runs long after at() has returned, so its arguments are captured by value.
        // `more` has to come last: a case that sets a SPAWN_FULL flag would otherwise have it
        // cleared again by the loop.
        return [this, cx, dy, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(5, GetParam()), cx, dy);
            story.list_index = 0;  // service 39 of an earlier run changed it
            kt_host_set_byte(c, SPAWNS, 0);
            // Flag k set to 1 makes spawn number k, counted from 0, return FFFFh. The cases set
            // flags 0 to 2.
            for (int k = 0; k < 4; k++) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 0);
            if (more) more(c);
        };
    }
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return at(0x0400, 0x0080, more);
    }
    // Bytes and words of the image set before the run.
    std::function<void(CpuState*)> vars(std::vector<std::pair<uint16_t, uint8_t>> bytes,
                                        std::vector<std::pair<uint16_t, uint16_t>> words = {}, uint16_t cx = 0x0400,
                                        uint16_t dy = 0x0080, std::function<void(CpuState*)> more = nullptr) {
        // Bytes are stored before words, so a word wins where the two overlap, and `more` can
        // still change either. The lists are copied into the closure since the callers pass
        // temporaries.
        return at(cx, dy, [this, bytes, words, more](CpuState* c) {
            for (const auto& b : bytes) kt_poke8(*c, kt_lin(story.area, b.first), b.second);
            for (const auto& w : words) kt_poke16(*c, kt_lin(story.area, w.first), w.second);
            if (more) more(c);
        });
    }
    void near_cases(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        // These routines are near-called, so diff gets no final `true` as it does for the far
        // entries.
        diff_expect(diff(im, GetParam(), entry, fn), cases);
    }
};

TEST_P(Story5Diff, HandlersChangesOfPartAndTheStart) {
    // The function is looked up by offset in the descriptor under test, while the tests further
    // down pass the story5_ function for both builds.
    for (uint16_t off : {0x0708, 0x072C, 0x07B4, 0x07BE, 0x07C8, 0x0866}) {
        SCOPED_TRACE(off);
        diff_expect(diff(im, GetParam(), off, kt_story_entry(GetParam(), off), true), {{"handler", regs()}});
    }
    // 0909h calls the service AX names: 15 as inside 0866h, or another.
    diff_expect(diff(im, GetParam(), 0x0909, story5_0909, true),
                {{"AX 0Fh", regs([](CpuState* c) { c->ax = 0x0F; })},
                 {"AX 7", regs([](CpuState* c) { c->ax = 7; })}});
    // Part 2 and counter 0Fh are leftovers the start has to deal with. It stores part 0 before its
    // one pass of the effects, so part 0's step runs and takes the counter from 0Fh to 0. With the
    // store missing, part 2's pattern would run instead.
    diff_expect(diff(im, GetParam(), 0x091F, story5_091f, true),
                {{"start", vars({{STORY5_PART, 2}, {STORY5_PART0_COUNTER, 0x0F}})}});
}

TEST_P(Story5Diff, PerFrameRoutineAndItsObjectPair) {
    auto pair = [this](uint8_t part, uint8_t on, uint8_t phase, std::vector<int> full = {}) {
        return vars({{STORY5_PART, part}, {STORY5_PAIR_SWITCH, on}, {STORY5_PAIR_PHASE, phase}}, {}, 0x0400, 0x0080,
                    [full](CpuState* c) {
                        for (int k : full) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 1);
                    });
    };
    // Phase 40h counts as 0, so that call makes the pair and leaves 1. Switch 2 tells a test for
    // nonzero from a test for 1. The two spawn cases cover service 16 finding no room for the
    // first object, which ends the pair, and for the second.
    diff_expect(diff(im, GetParam(), 0x09A5, story5_09a5, true),
                {{"part 0, on, phase 0: the pair", pair(0, 1, 0)},
                 {"phase 40h wraps to 1", pair(0, 1, 0x40)},
                 {"phase 1", pair(0, 1, 1)},
                 {"first spawn FFFFh", pair(0, 1, 0, {0})},
                 {"second spawn FFFFh", pair(0, 1, 0, {1})},
                 {"switch 2", pair(0, 2, 0)},
                 {"part 1", pair(1, 1, 0)},
                 {"part 2", pair(2, 1, 0)}});
}

TEST_P(Story5Diff, SceneAndItsInnerEntry) {
    // The scene sets its clock itself, so the 33h put here must not show in the result.
    diff_expect(diff(im, GetParam(), 0x0A06, story5_0a06, true), {{"scene", vars({{STORY5_SCENE_CLOCK, 0x33}})}});
    // 0B0Eh: the PUSHA image of the sixth text call on the stack.
    KtDiffRoutine inner = diff(im, GetParam(), 0x0B0E, story5_0b0e, true);
    // The words are in PUSHA's order AX, CX, DX, BX, SP, BP, SI, DI. The fifth is the SP slot,
    // which POPA discards. Distinct values make a register restored from the wrong slot visible.
    inner.pushed = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888};
    diff_expect(inner, {{"frame", regs()}});
}

TEST_P(Story5Diff, RingAndItsYStep) {
    const RingVars ring = {STORY5_RING_COUNTER, STORY5_SPRITE_Y, STORY5_SPRITE_STEP};
    const struct {
        const char* name;
        uint16_t t, y;
        uint8_t step, al;
    } cases[] = {
        {"AL 1", 10, 0x64, 0, 1},  {"t 0", 0, 0x64, 0, 0},      {"t 39", 39, 0x64, 0, 0},
        {"t 52", 52, 0x64, 3, 0},  {"t 120", 120, 0x64, 3, 0},  {"y 9Eh", 60, 0x9E, 3, 0},
        {"y 9Fh, step 9, t 120", 120, 0x9F, 9, 0}, {"step 0Ah held", 120, 0x9F, 10, 0},
    };
    std::vector<KtDiffCase> runs;
    for (const auto& k : cases)
        runs.push_back({k.name, ring_input(kt_story_overlay_of(5, GetParam()), ring, k.t, k.y, k.step, k.al)});
    diff_expect(diff(im, GetParam(), 0x0B43, story5_0b43, true), runs);
    std::vector<KtDiffCase> steps;
    // The step adds 2 and stops at 9Fh: 9Dh lands on it exactly, 9Eh would give A0h and is held.
    // At FFFEh a 16-bit sum wraps to 0, which both sides must treat alike.
    for (uint16_t y : {0x40, 0x9D, 0x9E, 0x9F, 0xFFFE})
        steps.push_back({"y " + std::to_string(y), vars({}, {{STORY5_SPRITE_Y, y}})});
    diff_expect(diff(im, GetParam(), 0x0C09, story5_0c09, true), steps);
}

TEST_P(Story5Diff, PerFrameEffectsOfEachPart) {
    std::vector<KtDiffCase> parts;
    // The start and the two changes of part store 0, 1 and 2; 3 checks a value they do not set.
    for (uint8_t p : {0, 1, 2, 3}) parts.push_back({"part " + std::to_string(p), vars({{STORY5_PART, p}})});
    near_cases(0x0C25, story5_0c25, parts);
    std::vector<KtDiffCase> step;
    // The counter is stepped first and BL is a quarter of it, so 03h becomes 04h and moves BL from
    // 0 to 1. 0Fh and FFh both step to 0.
    for (uint8_t k : {0x00, 0x03, 0x0F, 0xFF}) step.push_back({"counter " + std::to_string(k), vars({{STORY5_PART0_COUNTER, k}})});
    step.push_back({"part 1", vars({{STORY5_PART, 1}})});
    near_cases(0x0C39, story5_0c39, step);
    std::vector<KtDiffCase> pattern;
    // 26h steps to 27h, the last value, and 27h to 0. 28h and FFh lie beyond it, where a test for
    // equality and a test for a range would part.
    for (uint8_t k : {0x00, 0x13, 0x26, 0x27, 0x28, 0xFF})
        pattern.push_back({"counter " + std::to_string(k), vars({{STORY5_PART, 2}, {STORY5_PART2_COUNTER, k}})});
    pattern.push_back({"part 0", vars({{STORY5_PART, 0}})});
    near_cases(0x0C70, story5_0c70, pattern);
    std::vector<KtDiffCase> flicker;
    // The flicker counter runs 0, 1, 2; 5 is outside that cycle.
    for (uint8_t k : {0, 1, 2, 5})
        flicker.push_back({"counter " + std::to_string(k), vars({{STORY5_PART, 1}, {STORY5_FLICKER, k}})});
    flicker.push_back({"part 2", vars({{STORY5_PART, 2}})});
    near_cases(0x0CB4, story5_0cb4, flicker);
}

TEST_P(Story5Diff, CameraPath) {
    // Part 2, the clock, the path index and frame, the camera.
    auto path = [this](uint8_t clock, uint16_t index, uint16_t cx, uint8_t part = 2) {
        // The seeds make the outcome readable: leg frame 7 becomes 8 while the leg goes on and 0
        // when a new one begins, and the pattern counter 9 is cleared by the one-time group.
        return vars({{STORY5_PART, part}, {STORY5_SCENE_CLOCK, clock}, {STORY5_PART2_COUNTER, 9}},
                    {{STORY5_PATH_INDEX, index}, {STORY5_LEG_FRAME, 7}}, cx, 0x0123);
    };
    uint16_t end2 = story5_leg_end(2), end3 = story5_leg_end(3), end0 = story5_leg_end(0);
    // With clock 0 the camera x is cut to a multiple of 4 and 4 is added. For index 12, leg 2,
    // 380h becomes 384h, 3 past the end 381h. A nonzero clock holds the index at 0 and adds (40h -
    // clock) / 10h: clock 11h gives 2, so 2FFh reaches leg 0's end 301h exactly. From 31h on the
    // speed is 0, up to 79h, the value the scene leaves.
    near_cases(0x0CF2, story5_0cf2,
               {{"part 1", path(0, 5, 0x200, 1)},
                {"same leg", path(0, 5, 0x200)},
                {"index 27 passes its end: 28 and the group", path(0, 27, (uint16_t)(end2 - 4))},
                {"index 43 passes its end: 29", path(0, 43, end3)},
                {"excess 3", path(0, 12, (uint16_t)(end2 - 1))},
                {"index read above 43", path(0, 44, 0x200)},
                {"clock 01h", path(0x01, 9, (uint16_t)(end0 - 4))},
                {"clock 11h", path(0x11, 9, (uint16_t)(end0 - 2))},
                {"clock 21h", path(0x21, 9, (uint16_t)(end0 - 1))},
                {"clock 31h", path(0x31, 9, (uint16_t)(end0 - 1))},
                {"clock 31h at the end", path(0x31, 9, end0)},
                {"clock 40h", path(0x40, 9, 0x200)},
                {"clock 79h", path(0x79, 9, 0x200)}});
}

TEST_P(Story5Diff, AnimationsAndTheirStep) {
    auto counters = [this](uint8_t a, uint8_t b, uint16_t cx, uint16_t dy) {
        return vars({{STORY5_ANIM_A_COUNTER, a}, {STORY5_ANIM_B_COUNTER, b}}, {}, cx, dy);
    };
    // The tables have 29 and 26 words, so 1Ch and 19h are the last indexes and step to 0. FFh
    // starts outside both tables.
    near_cases(0x0E3C, story5_0e3c,
               {{"0, 0", counters(0, 0, 0x100, 0x240)},
                {"1Ch, 19h: both wrap", counters(0x1C, 0x19, 0x63, 0x240)},
                {"4, 8 at x F0h", counters(4, 8, 0xF0, 0x240)},
                {"FFh, FFh", counters(0xFF, 0xFF, 0x63, 0x240)}});
    KtDiffRoutine inner = diff(im, GetParam(), 0x0E5A, story5_0e5a);
    // The PUSHA image is followed by two more words, which lie on top of the stack and are
    // therefore popped first.
    inner.pushed = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    diff_expect(inner, {{"frame", counters(0x0A, 0x05, 0x63, 0x240)}});
    std::vector<KtDiffCase> step;
    // The values stand on both sides of each edge of the window for service 22: x up to 63h or
    // from F0h to 154h, and AL from 3 to 8. The separate case below puts y one past 240h.
    for (uint16_t x : {0x63, 0x64, 0xEF, 0xF0, 0x154, 0x155})
        for (uint8_t al : {2, 3, 8, 9}) {
            char name[48];
            snprintf(name, sizeof name, "x %Xh, AL %u", x, al);
            step.push_back({name, at(x, 0x240, [al](CpuState* c) {
                                rt_set_lo(&c->ax, al);
                                c->si = STORY5_ANIM_A;
                            })});
        }
    step.push_back({"y 241h", at(0x63, 0x241, [](CpuState* c) {
                        rt_set_lo(&c->ax, 4);
                        c->si = STORY5_ANIM_B;
                    })});
    near_cases(0x0E81, story5_0e81, step);
}

TEST_P(Story5Diff, SpritesOfThePath) {
    // Index 0: leg 0; 1: leg 1 with its picture-2Fh record; 2: leg 2's empty list.
    auto sprites = [this](uint16_t index, uint16_t frame, uint8_t done = 0, std::vector<int> full = {}) {
        return vars({{STORY5_PART, 2}, {STORY5_BIG_SPRITE_DONE, done}},
                    {{STORY5_PATH_INDEX, index}, {STORY5_LEG_FRAME, frame}}, 0x0310, 0x0240, [full](CpuState* c) {
                        for (int k : full) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 1);
                    });
    };
    // Spawns are counted over the whole call. In leg 1 at frame 1 the first record takes number 0,
    // so the picture-2Fh pair is 1 and 2, and {1} fails the first object of the pair.
    near_cases(0x0ECD, story5_0ecd,
               {{"leg 0 frame 0", sprites(0, 0)},
                {"leg 0 frame 1: no key", sprites(0, 1)},
                {"leg 1 frame 1: picture 2Fh", sprites(1, 1)},
                {"picture 2Fh, first spawn FFFFh", sprites(1, 1, 0, {1})},
                {"picture 2Fh, second spawn FFFFh", sprites(1, 1, 0, {2})},
                {"byte 363Fh set", sprites(1, 1, 1)},
                {"empty list", sprites(2, 0)},
                {"part 1", vars({{STORY5_PART, 1}})}});
}

// Both builds go through the same cases, mostly with the same translated functions, so a change to
// one of those has to suit both listings.
INSTANTIATE_TEST_SUITE_P(Builds, Story5Diff, ::testing::Values(&story5_module, &en_story5_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story5_diff_test
