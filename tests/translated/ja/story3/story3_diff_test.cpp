// STORY3's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers: every
// routine and inner entry (with the frame its caller pushes), the closing's
// position test, the animations' phases and the ring's edge cases.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story3/story3.h"
#include "translated/programs/programs.h"

namespace story3_diff_test {

namespace {

// PUSHA's eight words (AX CX DX BX SP BP SI DI) and the two segment pushes
// after it, as the start routine and the scene leave them.
const std::vector<uint16_t> pusha_frame = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0xFFF0, 0x0E0E, 0x0F0F, 0x0101};

// Each test runs once per module descriptor. diff_expect takes both runs through the same case,
// and the host logs their service calls in story.calls, the interpreter's first and the
// translation's after them. The checks after a diff then hold the final memory and the
// translation's half of the log against values stated here, so a mistake that both runs share
// would still show.
struct Story3Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(3, GetParam()), kt_story3_scene_listing, 3);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        // DH is 44h rather than zero, so the later check on 22's DX can tell whether the handler
        // cleared it.
        story.script[12] = [](CpuState* c) { c->dx = 0x4477; };  // its DL goes on to 22
        kt_story_camera_events(im, 0, {});
        kt_story_word(im, STORY3_SPRITE_X, 0x0123);
        // Three tables of three words lie one after another from STORY3_CELLS_1. Every word
        // differs, so the SI of a logged call tells which table and which word it came from.
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY3_CELLS_1 + 2 * i), (uint16_t)(0x2000 + i));
        // Pairs of signed words, the first from -100 to 99 and the second from -90 to 89, so that
        // the ring's arithmetic meets both signs.
        for (int a = 0; a < 256; a++) {
            kt_story_word(im, (uint16_t)(STORY3_RING_ANGLES + 4 * a), (uint16_t)(int16_t)((a * 37 % 200) - 100));
            kt_story_word(im, (uint16_t)(STORY3_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)((a * 53 % 180) - 90));
        }
        // Forty pairs, rows 0 to 27h. The largest word, 3000h + 155h * 27h = 63F3h, stays below
        // 8000h and is therefore positive as a signed word too.
        for (int r = 0; r < 40; r++) {
            kt_story_word(im, (uint16_t)(STORY3_RING_RADII + 4 * r), (uint16_t)(0x3000 + 0x155 * r));
            kt_story_word(im, (uint16_t)(STORY3_RING_RADII + 4 * r + 2), (uint16_t)(0x2000 + 0x0AA * r));
        }
    }

    // Returns the setup that a diff case applies to the CpuState. more runs last, so a case can
    // replace any register or memory word that entry_regs has set.
    std::function<void(CpuState*)> regs(uint16_t cam_x = 0x0400, uint16_t cam_y = 0x0080,
                                        std::function<void(CpuState*)> more = nullptr) {
        return [this, cam_x, cam_y, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(3, GetParam()), cam_x, cam_y);
            if (more) more(c);
        };
    }
    std::function<void(CpuState*)> poke(uint16_t off, uint8_t v, std::function<void(CpuState*)> more = nullptr) {
        return regs(0x0400, 0x0080, [this, off, v, more](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
    // For inner entries that lie behind their routine's pushes. The words are listed in push
    // order, so the last one is popped first, and they lie above the return address, which the
    // routine reaches only after popping them all.
    KtDiffRoutine with_frame(uint16_t entry, TranslatedFn fn, bool far_call, std::vector<uint16_t> pushed) {
        KtDiffRoutine s = diff(im, GetParam(), entry, fn, far_call);
        s.pushed = pushed;
        return s;
    }
    // Halving the log works only while both runs make the same number of calls, so these checks
    // mean something only after a diff that agreed.
    std::vector<KtStoryCall> translated(uint16_t n) {
        std::vector<KtStoryCall> out;
        for (size_t i = story.calls.size() / 2; i < story.calls.size(); i++)
            if (story.calls[i].number == n) out.push_back(story.calls[i]);
        return out;
    }
};

// Positions of the registers in a logged call's in.w.
enum { R_BX = 1, R_CX = 2, R_DX = 3, R_SI = 4, R_DI = 5 };

TEST_P(Story3Diff, HandlersAndTheirInnerEntries) {
    diff_expect(diff(im, GetParam(), 0x06E7, story3_06e7, true), {{"12 and 22", regs()}});
    std::vector<KtStoryCall> c22 = translated(22);
    ASSERT_EQ(c22.size(), 1u);
    EXPECT_EQ(c22[0].in.w[R_DX], 0x0077);  // 12's DL, DH cleared
    // This inner entry takes AX from its caller, so the case brings 0Ch, the number of service 12.
    diff_expect(diff(im, GetParam(), 0x0700, story3_0700, true),
                {{"caller's registers", regs(0x0400, 0x0080, [](CpuState* c) { c->ax = 0x0C; })}});
    // BX was pushed before DX, so DX comes off first. 0711h starts behind the POP DX and finds
    // only BX's word; a second word there would be taken as part of the return address.
    diff_expect(with_frame(0x0710, story3_0710, true, {0x1BB1, 0x1DD1}), {{"pops DX, BX", regs()}});
    diff_expect(with_frame(0x0711, story3_0711, true, {0x1BB1}), {{"pops BX", regs()}});
    diff_expect(diff(im, GetParam(), 0x0713, story3_0713, true), {{"19 and 9", regs()}});
    diff_expect(diff(im, GetParam(), 0x0615, story3_0615, true), {{"7", regs()}});
}

TEST_P(Story3Diff, ClosingOnlyAtItsExactPosition) {
    struct Row {
        const char* name;
        uint16_t x, y;
        bool acts;
    };
    // All three positions fall in the same camera cell: 258h and 259h SHR 2 are both 96h, 20h and
    // 21h SHR 4 are both 2. The dispatch can't tell them apart, so the closing itself has to
    // compare the full coordinates.
    const Row rows[] = {
        {"(258h, 21h)", 0x258, 0x21, false},
        {"(259h, 20h)", 0x259, 0x20, false},
        {"(258h, 20h)", 0x258, 0x20, true},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x072E, story3_072e);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A record that the dispatch matched on the shifted values.
        diff_expect(s, {{r.name, regs(r.x, r.y, [this](CpuState* c) {
                             kt_poke16(*c, kt_lin(story.area, 0x3380), 0x0096);
                             kt_poke16(*c, kt_lin(story.area, 0x3382), 0x0002);
                             kt_poke16(*c, kt_lin(story.area, 0x3384), 0x072E);
                         })}});
        // Acting disarms the record by putting 0614h in its handler word. A near miss must leave
        // 072Eh there, or the closing could not act once the camera reaches the exact position.
        EXPECT_EQ(word(0x3384), r.acts ? 0x0614 : 0x072E);
        // Thirteen services in each of the two runs, or none at all.
        EXPECT_EQ(story.calls.size(), r.acts ? 2u * 13 : 0u);
        if (!r.acts) continue;
        std::vector<KtStoryCall> c16 = translated(16);
        ASSERT_EQ(c16.size(), 1u);
        // The object is placed relative to the camera: 258h + 28h = 280h across and 20h + B0h =
        // D0h down.
        EXPECT_EQ(c16[0].in.w[R_CX], 0x258 + 0x28);
        EXPECT_EQ(c16[0].in.w[R_DI], 0x20 + 0xB0);
    }
    diff_expect(diff(im, GetParam(), 0x0780, story3_0780), {{"second 14", regs()}});
    diff_expect(diff(im, GetParam(), 0x07E0, story3_07e0),
                {{"service 6", regs(0x0258, 0x0020, [](CpuState* c) { c->ax = 6; })}});
    diff_expect(diff(im, GetParam(), 0x07FB, story3_07fb), {{"service 27", regs()}});
}

TEST_P(Story3Diff, StartAndItsInnerEntries) {
    diff_expect(diff(im, GetParam(), 0x0802, story3_0802, true), {{"start", regs()}});
    // 0808h skips the save: the services go through the pointer an earlier
    // routine saved, whatever DS:SI the call brings.
    diff_expect(diff(im, GetParam(), 0x0808, story3_0808, true),
                {{"saved pointer", regs(0x0400, 0x0080, [](CpuState* c) {
                      c->ds = 0x1234;
                      c->si = 0x5678;
                  })}});
    // 0841h is entered with just PUSHA's words on the stack, 0845h with the two segment words on
    // top of them as well. A frame of the wrong depth would shift every pop and the far return.
    std::vector<uint16_t> with_segments = pusha_frame;
    with_segments.push_back(0x2DD2);
    with_segments.push_back(0x2EE2);
    diff_expect(with_frame(0x0841, story3_0841, true, pusha_frame), {{"after PUSHA", regs()}});
    // This entry loads DS from SI, so SI has to hold the overlay's own segment.
    diff_expect(with_frame(0x0845, story3_0845, true, with_segments),
                {{"DS from SI", regs(0x0400, 0x0080, [](CpuState* c) { c->si = c->cs; })}});
    diff_expect(diff(im, GetParam(), 0x0881, story3_0881, true), {{"main routine", regs()}});
}

TEST_P(Story3Diff, AnimationPhases) {
    struct Row {
        uint8_t strip, three;
        uint8_t strip_after, three_after;
        int frame, word;  // strip frame, three-part word index
    };
    // Both phases step before they are used. Strip phase 1 becomes 2, and 2 SHR 1 gives frame 1;
    // three-part phase 3 becomes 4, and 4 SHR 2 gives the table's second word, at byte offset 2,
    // which is what the word column holds. The strip wraps after 3, the three parts after 0Bh.
    const Row rows[] = {
        {0, 0, 1, 1, 0, 0}, {1, 3, 2, 4, 1, 2}, {2, 7, 3, 8, 1, 4},
        {3, 0x0B, 0, 0, 0, 0}, {0xFF, 0x0A, 0, 0x0B, 0, 4},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x088B, story3_088b);
    for (const Row& r : rows) {
        std::string name = "phases " + std::to_string(r.strip) + "/" + std::to_string(r.three);
        SCOPED_TRACE(name);
        diff_expect(s, {{name, poke(STORY3_STRIP_PHASE, r.strip, [this, r](CpuState* c) {
                             kt_poke8(*c, kt_lin(story.area, STORY3_THREE_PHASE), r.three);
                         })}});
        EXPECT_EQ(byte(STORY3_STRIP_PHASE), r.strip_after);
        EXPECT_EQ(byte(STORY3_THREE_PHASE), r.three_after);
        // Twelve strip cells, then the three parts.
        std::vector<KtStoryCall> c37 = translated(37);
        ASSERT_EQ(c37.size(), 15u);
        for (int k = 0; k < 12; k++) {
            // The two frames of a cell lie next to each other, 140h bytes apiece, so the next cell
            // is 280h further on. The slots run down from FEh to F3h.
            EXPECT_EQ(c37[k].in.w[R_SI], STORY3_STRIP + r.frame * 0x140 + k * 0x280) << k;
            EXPECT_EQ(c37[k].in.w[R_DX], 0x00FE - k) << k;
        }
        const uint8_t slots[3] = {0xFF, 0xF2, 0xF1};
        for (int k = 0; k < 3; k++) {
            // For k = 1 and word 4 this is 2000h + 3 + 2 = 2005h, the last word of the second
            // table.
            EXPECT_EQ(c37[12 + k].in.w[R_SI], 0x2000 + 3 * k + r.word / 2) << k;
            EXPECT_EQ(c37[12 + k].in.w[R_DX] & 0xFF, slots[k]) << k;
        }
    }
    // The strip's loop entered with the caller's count, cell and slot.
    diff_expect(diff(im, GetParam(), 0x08C0, story3_08c0),
                {{"three cells", regs(0x0400, 0x0080, [](CpuState* c) {
                      c->cx = 3;
                      c->dx = 0x00F0;
                      c->si = 0x1100;
                      c->ds = c->cs;
                  })}});
    // Exactly three calls: the count comes from CX, and the three-part cells do not follow from
    // this entry.
    EXPECT_EQ(translated(37).size(), 3u);
}

TEST_P(Story3Diff, SceneAndItsInnerEntries) {
    diff_expect(diff(im, GetParam(), 0x0928, story3_0928, true), {{"scene", regs()}});
    // The scene leaves the ring routine on the event entry, which is how later event calls reach
    // 0A14h.
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A14);
    std::vector<uint16_t> frame = pusha_frame;
    frame.push_back(0x2DD2);
    frame.push_back(0x2EE2);
    diff_expect(with_frame(0x09E8, story3_09e8, true, frame),
                {{"fourth text", regs(0x0400, 0x0080, [](CpuState* c) { c->si = 0x3745; })}});
    diff_expect(diff(im, GetParam(), 0x0A01, story3_0a01, true),
                {{"five waits", regs(0x0400, 0x0080, [](CpuState* c) { c->cx = 5; })}});
    EXPECT_EQ(translated(48).size(), 5u);
}

TEST_P(Story3Diff, RingEvent) {
    // AL is set through its low half only, after entry_regs has filled AX. AL = 0 is the call on
    // which the ring steps.
    auto ring = [this](uint16_t step, uint16_t y, uint8_t frame, uint8_t al = 0) {
        return regs(0x0400, 0x0080, [this, step, y, frame, al](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, STORY3_RING_COUNTER), step);
            kt_poke16(*c, kt_lin(story.area, STORY3_SPRITE_Y), y);
            kt_poke8(*c, kt_lin(story.area, STORY3_SPRITE_STEP), frame);
            rt_set_lo(&c->ax, al);
        });
    };
    struct Row {
        const char* name;
        uint16_t step, y;
        uint8_t frame, al;
        uint16_t step_after, y_after;
        uint8_t frame_after;
    };
    // The counter is raised first and its new value picks the branch. From 3Bh it becomes 3Ch, a
    // multiple of 4, and frame 2 turns to 3; from 39h it becomes 3Ah and the frame stays. A
    // multiple of 4 is not enough by itself: at 34h with y 70h, both y and frame keep their
    // values. The fall adds 2 and stops at AFh, so AEh ends there and not at B0h.
    const Row rows[] = {
        {"AL 1", 10, 100, 0, 1, 10, 100, 0},
        {"step 0: ring", 0, 100, 0, 0, 1, 100, 0},
        {"step 27h: falling sprite", 0x27, 100, 0, 0, 0x28, 100, 1},
        {"step 78h stays", 0x78, 0xAF, 3, 0, 0x78, 0xAF, 4},
        {"y ADh", 0x40, 0xAD, 0, 0, 0x41, 0xAF, 0},
        {"y AEh clamped", 0x40, 0xAE, 0, 0, 0x41, 0xAF, 0},
        {"y 64h, step not a multiple of 4", 0x39, 0x64, 2, 0, 0x3A, 0x66, 2},
        {"y 64h, multiple of 4", 0x3B, 0x64, 2, 0, 0x3C, 0x66, 3},
        {"frame 0Ah rises no more", 0x3B, 0xAF, 10, 0, 0x3C, 0xAF, 10},
        {"step 34h: y kept", 0x33, 0x70, 0, 0, 0x34, 0x70, 0},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x0A14, story3_0a14, true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        diff_expect(s, {{r.name, ring(r.step, r.y, r.frame, r.al)}});
        EXPECT_EQ(word(STORY3_RING_COUNTER), r.step_after);
        EXPECT_EQ(word(STORY3_SPRITE_Y), r.y_after);
        EXPECT_EQ(byte(STORY3_SPRITE_STEP), r.frame_after);
        size_t calls = story.calls.size() / 2;
        // Twelve ring sprites while the new counter is at most 27h, then the one falling sprite. A
        // start at 27h already counts as 28h and makes one call.
        EXPECT_EQ(calls, r.al ? 0u : r.step_after <= 0x27 ? 12u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, Story3Diff, ::testing::Values(&story3_module, &en_story3_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             // gtest builds the test's name from this, so it must be unique for
                             // each module and hold only letters, digits and underscores.
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story3_diff_test
