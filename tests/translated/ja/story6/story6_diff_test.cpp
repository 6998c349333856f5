// STORY6's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story6/story6.h"
#include "translated/programs/programs.h"

namespace story6_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { ANSWER_38 = 0x7000 };

// Each case is a name plus a function that fills registers and memory. The helpers below build
// these functions in layers, so a case states only what differs from the common entry state.
struct Story6Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(6, GetParam()), kt_story_scene_listing_of(6), 6);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        // Only DL is replaced, so DH keeps what the scene code had in it. The answer is read at
        // call time, which lets a case choose it through memory.
        story.script[38] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_38)); };
        story.script[39] = [](CpuState*) {};
        // Fixed CX and DX give both runs the same answer however often they ask.
        story.script[1] = [](CpuState* c) {
            c->cx = 0x0610;
            c->dx = 0x0140;
        };
        kt_story_camera_events(im, 0, {});
        kt_story_word(im, STORY6_SPRITE_X, 0x0123);
        kt_ring_put(im, kt_ring_tables(), STORY6_RING_ANGLES, STORY6_RING_RADII);
    }

    // DH 34h reaches the effect loop's service 54.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        // The defaults go in first and the case's own changes last, so a case can override them:
        // "story value 1" writes 1 over the 0 set here. The function is captured by value because
        // it runs after this helper has returned.
        return entry_regs(kt_story_overlay_of(6, GetParam()), [more](CpuState* c) {
            kt_host_set_byte(c, ANSWER_38, 0);
            c->dx = 0x3480;
            if (more) more(c);
        });
    }
    std::function<void(CpuState*)> poke8(uint16_t off, uint8_t v, std::function<void(CpuState*)> more = nullptr) {
        // The byte is written when the case is set up, not into the shared image, so one case's
        // value doesn't carry into the image of the next.
        return regs([this, off, v, more](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
    // The five sequence counters.
    std::function<void(CpuState*)> counters(std::vector<uint8_t> n) {
        // The list must hold at least five values, as the loop reads n[0] to n[4] unchecked. {0,
        // 3, 0, 7, 0} puts 3 at STORY6_SEQUENCES + 1 and 7 at + 3.
        return regs([this, n](CpuState* c) {
            for (int k = 0; k < 5; k++) kt_poke8(*c, kt_lin(story.area, (uint16_t)(STORY6_SEQUENCES + k)), n[k]);
        });
    }
};

TEST_P(Story6Diff, HandlersStartAndClosing) {
    const struct {
        uint16_t at;
        TranslatedFn fn;
    } handlers[5] = {{0x071C, story6_071c}, {0x073F, story6_073f}, {0x0762, story6_0762},
                     {0x0785, story6_0785}, {0x07A8, story6_07a8}};
    // Every handler meets the same mix of zero and running counters, so a write to the wrong one
    // of the five would show.
    for (const auto& h : handlers)
        diff_expect(diff(im, GetParam(), h.at, h.fn, true), {{"sequence handler", counters({0, 3, 0, 7, 0})}});
    diff_expect(diff(im, GetParam(), 0x08E9, story6_08e9, true), {{"start", regs()}});
    diff_expect(diff(im, GetParam(), 0x0970, story6_0970, true),
                {{"flag 0", poke8(STORY6_FLAG_10, 0)}, {"phase 3", poke8(STORY6_EFFECT_PHASE, 3)}});
    // The first case relies on the default answer 0, so the three together cover 0, 1 and 2 from
    // service 38.
    diff_expect(diff(im, GetParam(), 0x07CB, story6_07cb, true),
                {{"closing", regs()},
                 {"story value 1", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_38, 1); })},
                 {"story value 2", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_38, 2); })}});
}

TEST_P(Story6Diff, SequencesAndTheirSteps) {
    diff_expect(diff(im, GetParam(), 0x097A, story6_097a, true),
                {{"all idle", counters({0, 0, 0, 0, 0})},
                 {"first step", counters({1, 0, 0, 0, 0})},
                 {"two side by side", counters({0, 4, 0, 7, 0})},
                 {"the last one ends", counters({0, 0, 0, 0, 7})},
                 {"all running", counters({1, 2, 3, 4, 5})}});
    std::vector<KtDiffCase> steps;
    // The values sit on both sides of 7 and at the two ends of the byte's range.
    for (uint8_t n : {0, 1, 6, 7, 8, 0xFF})
        steps.push_back({"counter " + std::to_string(n), poke8(STORY6_SEQUENCES + 2, n, [](CpuState* c) {
                             // The step is entered directly here, so its registers are set by
                             // hand. BP must hold the address of the byte just poked, the third
                             // counter, or the value under test would not be the one addressed.
                             c->bp = STORY6_SEQUENCES + 2;
                             c->si = 0x0022;
                             c->di = 0x00AC;
                         })});
    diff_expect(diff(im, GetParam(), 0x09DD, story6_09dd), steps);
    std::vector<KtDiffCase> phases;
    for (uint8_t p : {0, 2, 3, 0xFF}) phases.push_back({"phase " + std::to_string(p), poke8(STORY6_EFFECT_PHASE, p)});
    diff_expect(diff(im, GetParam(), 0x0A24, story6_0a24), phases);
    diff_expect(diff(im, GetParam(), 0x0A0D, story6_0a0d), {{"flag 1", poke8(STORY6_FLAG_10, 1)}});
}

TEST_P(Story6Diff, SceneWithTexts) {
    diff_expect(diff(im, GetParam(), 0x0A4D, story6_0a4d, true), {{"scene", regs()}});
}

TEST_P(Story6Diff, RingEvent) {
    // AL defaults to 0, so only the first case below passes 1.
    auto ring = [this](uint16_t c, uint16_t y, uint8_t step, uint8_t al = 0) {
        return ring_input(kt_story_overlay_of(6, GetParam()), {STORY6_RING_COUNTER, STORY6_SPRITE_Y, STORY6_SPRITE_STEP}, c, y, step, al);
    };
    // Neighbouring values such as 39 and 40, 52 and 53, or y 174 and 175 would expose a comparison
    // that is off by one. "step 10" repeats the case before it with only the step changed from 5.
    diff_expect(diff(im, GetParam(), 0x0BA5, story6_0ba5, true),
                {{"AL 1", ring(10, 100, 0, 1)},
                 {"c 39", ring(39, 100, 0)},
                 {"c 40", ring(40, 100, 0)},
                 {"c 52", ring(52, 100, 3)},
                 {"c 53, y 174", ring(53, 174, 5)},
                 {"c 63, y 175", ring(63, 175, 5)},
                 {"step 10", ring(63, 175, 10)},
                 {"c 120", ring(120, 175, 9)}});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story6Diff, ::testing::Values(&story6_module, &en_story6_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             // The build's name becomes the test's suffix, which googletest needs
                             // to be unique within the suite.
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story6_diff_test
