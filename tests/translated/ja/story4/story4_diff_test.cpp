// STORY4's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers, and the
// cell animations' service calls against the overlay's rules.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story4/story4.h"
#include "translated/programs/programs.h"

namespace story4_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { ANSWER_44 = 0x7000, COUNT_71 = 0x7002 };

// Works as the STORY3 fixture does, but two of the scripted services answer from bytes in the
// host's data segment. Each case sets those bytes afresh through regs, so both runs get the same
// answers in the same order.
struct Story4Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(4, GetParam()), kt_story4_scene_listing, 4);

    void SetUp() override {
        KtStoryTest::SetUp();
        // Only DL is replaced; DH stays as the caller had it. A DL of 1 turns the pattern cycle
        // on, 0 leaves it out.
        story.script[44] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_44)); };
        story.script[48] = [](CpuState*) {};
        // Service 71 answers a DX of its own on each call.
        story.script[71] = [](CpuState* c) {
            // The first call answers 3300h, the next 3301h and so on, so a DX seen later names the
            // call it came from.
            uint16_t n = kt_host_word(c, COUNT_71);
            kt_host_set_word(c, COUNT_71, (uint16_t)(n + 1));
            c->dx = (uint16_t)(0x3300 + n);
        };
        kt_story_camera_events(im, 0, {});
        // The steps of 111h give nine different words, 2000h to 2888h, over three tables of three.
        for (int i = 0; i < 9; i++) kt_story_word(im, (uint16_t)(STORY4_CELLS_1 + 2 * i), (uint16_t)(0x2000 + 0x111 * i));
    }

    std::function<void(CpuState*)> regs(uint16_t cam_x = 0x0400, uint16_t cam_y = 0x0080,
                                        std::function<void(CpuState*)> more = nullptr) {
        return [this, cam_x, cam_y, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(4, GetParam()), cam_x, cam_y);
            // These defaults are written before more runs, so that phases can still set its own
            // answer for 44. The count goes back to 0 to make every case's first 71 answer 3300h.
            kt_host_set_byte(c, ANSWER_44, 1);
            kt_host_set_word(c, COUNT_71, 0);
            if (more) more(c);
        };
    }
    std::function<void(CpuState*)> phases(uint8_t one, uint8_t three, uint8_t answer_44 = 1) {
        return regs(0x0400, 0x0080, [this, one, three, answer_44](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, STORY4_ONE_PHASE), one);
            kt_poke8(*c, kt_lin(story.area, STORY4_THREE_PHASE), three);
            kt_host_set_byte(c, ANSWER_44, answer_44);
        });
    }
    // The translated run's calls of one number (the second half of the log).
    std::vector<KtStoryCall> translated(uint16_t n) {
        // Sound only if both runs logged equally many calls, as an agreeing diff leaves them.
        std::vector<KtStoryCall> out;
        for (size_t i = story.calls.size() / 2; i < story.calls.size(); i++)
            if (story.calls[i].number == n) out.push_back(story.calls[i]);
        return out;
    }
};

enum { R_CX = 2, R_DX = 3, R_SI = 4 };

TEST_P(Story4Diff, HandlersStartAndMainRoutine) {
    diff_expect(diff(im, GetParam(), 0x06F1, story4_06f1, true), {{"19 and 9", regs()}});
    diff_expect(diff(im, GetParam(), 0x0823, story4_0823, true), {{"start", regs()}});
    // Both answers of 44 are tried, since DL decides whether the pattern's calls are made at all.
    diff_expect(diff(im, GetParam(), 0x08A3, story4_08a3, true),
                {{"pattern", regs()}, {"no pattern", phases(1, 5, 0)}});
    diff_expect(diff(im, GetParam(), 0x05D9, story4_05d9, true), {{"intro", regs()}});
    diff_expect(diff(im, GetParam(), 0x094D, story4_094d, true), {{"scene", regs()}});
    // The scene's service 22 gets DL as the pass's last 71 left it.
    std::vector<KtStoryCall> c22 = translated(22);
    ASSERT_EQ(c22.size(), 20u);
    // Each of the twenty passes calls 71 four times, so pass k ends on answer 3300h + 4k + 3. The
    // whole of DX is compared, which also requires DH to be cleared: the first pass turns 3303h
    // into 0003h.
    for (int k = 0; k < 20; k++) EXPECT_EQ(c22[k].in.w[R_DX], 4 * k + 3) << k;
}

TEST_P(Story4Diff, ClosingOnlyAtItsExactPosition) {
    struct Row {
        const char* name;
        uint16_t x, y;
        bool acts;
    };
    // 178h has the same low byte as 78h, so that row fails a closing that compares only the low
    // byte of x. The other two misses are off by one in a single coordinate.
    const Row rows[] = {
        {"(78h, 191h)", 0x78, 0x191, false},
        {"(79h, 190h)", 0x79, 0x190, false},
        {"(178h, 190h)", 0x178, 0x190, false},
        {"(78h, 190h)", 0x78, 0x190, true},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x070C, story4_070c);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        diff_expect(s, {{r.name, regs(r.x, r.y)}});
        // Fifteen services in each of the two runs when it acts.
        EXPECT_EQ(story.calls.size(), r.acts ? 2u * 15 : 0u);
        if (!r.acts) continue;
        std::vector<KtStoryCall> c16 = translated(16);
        ASSERT_EQ(c16.size(), 1u);
        // At 78h/190h the object goes to CX = A0h and, in the next check, DI = 1E0h (index 5 is
        // DI, index 1 BX).
        EXPECT_EQ(c16[0].in.w[R_CX], r.x + 0x28);
        EXPECT_EQ(c16[0].in.w[5], r.y + 0x50);
        EXPECT_EQ(c16[0].in.w[1], 0x402F);
        EXPECT_EQ(c16[0].in.w[R_DX] & 0xFF, 0x18);
    }
}

TEST_P(Story4Diff, CellAnimationsStepByTheirRules) {
    struct Row {
        uint8_t one, three;
        uint8_t one_after, three_after;
        uint16_t cell_si;  // the one-cell animation's SI
        int word;          // the three-cell animation's word index
    };
    // Phases step before use. One-cell phase 1 becomes 2 and shows the second frame, 140h further
    // on; FEh becomes FFh, of which the low two bits, 3, are kept. Three-cell phase 3 becomes 4,
    // which selects byte offset 2; 0Bh wraps to 0, and FFh overflows its byte to 0 as well.
    const Row rows[] = {
        {0, 0, 1, 1, STORY4_ONE_CELL, 0},
        {1, 3, 2, 4, STORY4_ONE_CELL + 0x140, 2},
        {2, 7, 3, 8, STORY4_ONE_CELL + 0x140, 4},
        {3, 0x0B, 0, 0, STORY4_ONE_CELL, 0},
        {0xFE, 0xFF, 3, 0, STORY4_ONE_CELL + 0x140, 0},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x08AD, story4_08ad);
    for (const Row& r : rows) {
        // The phases and cells must come out the same whether or not the pattern cycle runs.
        for (uint8_t answer : {0, 1}) {
            std::string name = "phases " + std::to_string(r.one) + "/" + std::to_string(r.three) + " DL " +
                               std::to_string(answer);
            SCOPED_TRACE(name);
            diff_expect(s, {{name, phases(r.one, r.three, answer)}});
            EXPECT_EQ(byte(STORY4_ONE_PHASE), r.one_after);
            EXPECT_EQ(byte(STORY4_THREE_PHASE), r.three_after);
            // The pattern cycle's six calls only with DL 1; then the four of
            // the two cell animations.
            std::vector<KtStoryCall> c37 = translated(37);
            ASSERT_EQ(c37.size(), answer ? 10u : 4u);
            // Skips the pattern cycle's six calls when they were made, so own[0] is the one-cell
            // animation in both cases and own[1] to own[3] are the three cells.
            const KtStoryCall* own = &c37[answer ? 6 : 0];
            EXPECT_EQ(own[0].in.w[R_SI], r.cell_si);
            EXPECT_EQ(own[0].in.w[R_DX] & 0xFF, 0xF6);
            for (int k = 0; k < 3; k++) {
                // For k = 1 and word 2 this is 2000h + 111h * 4 = 2444h, the second word of the
                // second table. The slots go down from F5h to F3h, just below the one-cell
                // animation's F6h.
                EXPECT_EQ(own[1 + k].in.w[R_SI], 0x2000 + 0x111 * (3 * k + r.word / 2)) << k;
                EXPECT_EQ(own[1 + k].in.w[R_DX] & 0xFF, 0xF5 - k) << k;
            }
        }
    }
}

// Both modules go through every test above, each on the image built for its own overlay.
INSTANTIATE_TEST_SUITE_P(Builds, Story4Diff, ::testing::Values(&story4_module, &en_story4_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story4_diff_test
