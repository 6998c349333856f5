// STORY9's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story9/story9.h"
#include "translated/programs/programs.h"

namespace story9_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { ANSWER_44 = 0x7000 };

// Each test runs once per descriptor in the instantiation at the end. The image is built from the
// overlay of the same descriptor, so the listing and the translation compared belong to one build.
struct Story9Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_image(kt_story_overlay_of(9, GetParam()), 9, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        // Only DL is answered; DH and the other registers stay as the caller left them.
        story.script[44] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_44)); };
        story.script[48] = [](CpuState*) {};
        kt_story_camera_events(im, 0, {});
        // Nine different words, 2600h to 2800h in steps of 40h, so a pattern step that reads the
        // wrong table word passes a different SI.
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY9_FRAMES_F2 + 2 * i), (uint16_t)(0x2600 + 0x40 * i));
    }

    // The case's own change runs last, so it can override the registers and the answer 1 set here,
    // as "no pattern step" does with 0. It is captured by value because the setup runs after this
    // function has returned.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(9, GetParam()), 0x0000, 0x0010);
            kt_host_set_byte(c, ANSWER_44, 1);
            if (more) more(c);
        };
    }
    std::function<void(CpuState*)> poke8(uint16_t off, uint8_t v, std::function<void(CpuState*)> more = nullptr) {
        return regs([this, off, v, more](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
    // host_regs runs after entry_regs and replaces its registers. 3380h must stay the address at
    // which the closing test lays its camera record.
    std::function<void(CpuState*)> camera(uint16_t x, uint16_t y) {
        return regs([this, x, y](CpuState*) { host_regs(kt_story_overlay_of(9, GetParam()), 0x3380, x, y); });
    }
};

TEST_P(Story9Diff, TriggerHandlers) {
    // The last argument true goes with far routines: the scene tests call 0702h, 073Bh and 07C3h
    // through kt_far_call, but 086Ah, 0C69h and 0CA0h, which leave it out, through kt_near_call.
    diff_expect(diff(im, GetParam(), 0x0702, story9_0702, true), {{"19 and 9", regs()}});
    diff_expect(diff(im, GetParam(), 0x073B, story9_073b, true), {{"scene 1", regs()}});
    diff_expect(diff(im, GetParam(), 0x07C3, story9_07c3, true), {{"scene 2", regs()}});
    // 0800h takes DS from DX.
    diff_expect(diff(im, GetParam(), 0x0800, story9_0800, true),
                {{"DX the story segment", regs([this](CpuState* c) { c->dx = story.area; })},
                 {"DX 1234h", regs([](CpuState* c) { c->dx = 0x1234; })}});
    diff_expect(diff(im, GetParam(), 0x0CF5, story9_0cf5, true), {{"save", regs()}});
    diff_expect(diff(im, GetParam(), 0x0C54, story9_0c54, true), {{"lone return", regs()}});
}

TEST_P(Story9Diff, ClosingAtAndBesideItsPosition) {
    // Of the three positions only (0, 10h) makes the closing act; the other two each miss in one
    // coordinate.
    kt_story_camera_events(im, 1, {{0, 4, 0x086A}}, 0x3380);
    diff_expect(diff(im, GetParam(), 0x086A, story9_086a),
                {{"(0, 0Fh)", camera(0, 0x0F)}, {"(4, 10h)", camera(4, 0x10)}, {"(0, 10h)", camera(0, 0x10)}});
}

TEST_P(Story9Diff, StartAndItsInnerEntries) {
    diff_expect(diff(im, GetParam(), 0x0BCC, story9_0bcc, true),
                {{"start", regs()}, {"no pattern step", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); })}});
    // 0C00h: the service of AX, then the PUSHA image, DS and ES of the start.
    KtDiffRoutine at_0c00 = diff(im, GetParam(), 0x0C00, story9_0c00, true);
    // In push order: AX, CX, DX, BX, SP, BP, SI and DI, then DS 0123h and ES 0456h. POPA discards
    // the SP word, FEF0h.
    at_0c00.pushed = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    diff_expect(at_0c00, {{"service 13", regs([](CpuState* c) { c->ax = 13; })},
                          {"service 9", regs([](CpuState* c) { c->ax = 9; })}});
    // 0C08h and 0C0Fh: the DS and DX the start pushed.
    for (uint16_t off : {0x0C08, 0x0C0F}) {
        KtDiffRoutine s = diff(im, GetParam(), off, kt_story_entry(GetParam(), off), true);
        // Both words differ from the live DS and DX, so mixing up pushed and current values shows.
        s.pushed = {0x0ABC, 0x0DEF};
        diff_expect(s, {{"DX 1234h", regs([this](CpuState* c) {
                             c->dx = 0x1234;
                             c->ds = story.area;
                         })}});
    }
    diff_expect(diff(im, GetParam(), 0x0C3F, story9_0c3f, true), {{"service 2", regs()}});
}

TEST_P(Story9Diff, PerFrameAndItsAnimations) {
    diff_expect(diff(im, GetParam(), 0x0C4B, story9_0c4b, true), {{"frame", regs()}});
    // Phase 3 is the wrapping case, since the stage test's model counts the phase modulo 4.
    diff_expect(diff(im, GetParam(), 0x0C55, story9_0c55),
                {{"DL 1", poke8(STORY9_PHASE, 3)},
                 {"DL 0", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); })}});
    std::vector<KtDiffCase> four, three;
    for (uint8_t f : {0, 1, 2, 3, 0xFF}) {
        four.push_back({"frame " + std::to_string(f), poke8(STORY9_FOUR_FRAME, f, [this](CpuState* c) { c->ds = story.area; })});
    }
    // Ticks 3 and 7 step into the next frame (4 SHR 2 = 1, 8 SHR 2 = 2), 11 wraps to 0, and 12 and
    // FFh lie outside the normal count.
    for (uint8_t t : {0, 3, 7, 10, 11, 12, 0xFF}) {
        three.push_back({"tick " + std::to_string(t), poke8(STORY9_THREE_TICK, t, [this](CpuState* c) { c->ds = story.area; })});
    }
    diff_expect(diff(im, GetParam(), 0x0C69, story9_0c69), four);
    diff_expect(diff(im, GetParam(), 0x0CA0, story9_0ca0), three);
}

INSTANTIATE_TEST_SUITE_P(Builds, Story9Diff, ::testing::Values(&story9_module, &en_story9_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story9_diff_test
