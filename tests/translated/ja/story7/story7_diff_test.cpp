// STORY7's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story7/story7.h"
#include "translated/programs/programs.h"

namespace story7_diff_test {

namespace {

// Runs STORY7 routines twice from one starting state, once as listing bytes in the interpreter and
// once as translated functions, and expects both to agree. The test parameter picks the build, and
// with it the overlay, the image and the offsets the inputs are made for. Each case pairs a name
// with a function that prepares the CPU state; regs gives plain entry registers and poke8 sets one
// byte as well. Host answers come from story, so they have to be set before diff is called.
struct Story7Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(7, GetParam()), kt_story_scene_listing_of(7), 7);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        story.script[1] = [](CpuState* c) {
            c->cx = 0x0610;
            c->dx = 0x0140;
        };
        kt_story_camera_events(im, 0, {});
        kt_story_word(im, STORY7_SPRITE_Y, 0x40);
        // Six different words, 2400h to 2A40h, so that picking the wrong cell entry changes a
        // register and is noticed.
        for (int i = 0; i < 6; i++) kt_story_word(im, (uint16_t)(STORY7_CELLS + 2 * i), (uint16_t)(0x2400 + 0x140 * i));
        KtRingTables t = kt_ring_tables();
        kt_ring_put(im, t, STORY7_RING_ANGLES, STORY7_RING_RADII);
    }

    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return entry_regs(kt_story_overlay_of(7, GetParam()), more);
    }
    std::function<void(CpuState*)> poke8(uint16_t off, uint8_t v) { return entry_poke8(kt_story_overlay_of(7, GetParam()), off, v); }
};

TEST_P(Story7Diff, StartClosingAndPerFrame) {
    diff_expect(diff(im, GetParam(), 0x07DB, story7_07db, true), {{"start", regs()}});
    diff_expect(diff(im, GetParam(), 0x0892, story7_0892, true),
                {{"flag 0", poke8(STORY7_FLAG_10, 0)}, {"flag 1", poke8(STORY7_FLAG_10, 1)}});
    diff_expect(diff(im, GetParam(), 0x06C7, story7_06c7), {{"closing", regs()}});
    std::vector<KtDiffCase> cells;
    // These phases sit at the edges of the two halves: the step takes 3 to 4, where the second
    // word of each cell is chosen, and 7 back to 0, where the first is chosen again.
    for (uint8_t p : {0, 3, 4, 7})
        cells.push_back({"phase " + std::to_string(p), poke8(STORY7_CELL_PHASE, p)});
    diff_expect(diff(im, GetParam(), 0x08BA, story7_08ba), cells);
    diff_expect(diff(im, GetParam(), 0x089D, story7_089d), {{"per frame", regs()}});
}

TEST_P(Story7Diff, SceneWithTexts) {
    diff_expect(diff(im, GetParam(), 0x08F3, story7_08f3, true), {{"scene", regs()}});
}

TEST_P(Story7Diff, RingEventInItsServiceThreeForm) {
    const RingVars vars = {STORY7_RING_COUNTER, STORY7_SPRITE_Y, STORY7_SPRITE_STEP};
    const struct {
        const char* name;
        uint16_t t, y;
        uint8_t step, al;
        // Service 3's answer in CX. 27h and 28h are neighbours on either side of a changed result,
        // and FFFFh would be -1 if it were compared as signed.
        uint16_t cx_3;
    } cases[] = {
        {"AL 1", 10, 0x64, 0, 1, 0},          {"t 0", 0, 0x64, 0, 0, 0},
        {"t 38", 38, 0x64, 0, 0, 0},          {"t 39", 39, 0x64, 0, 0, 0},
        {"t 52", 52, 0x64, 3, 0, 0},          {"t 120", 120, 0x64, 3, 0, 0},
        {"y 9Eh", 60, 0x9E, 3, 0, 0},         {"y 9Fh, step 9", 119, 0x9F, 9, 0, 0},
        {"step 0Ah held", 63, 0x9F, 10, 0, 0}, {"service 3 gives 27h", 70, 0x80, 4, 0, 0x27},
        {"service 3 gives 28h", 70, 0x80, 4, 0, 0x28}, {"service 3 gives FFFFh", 71, 0x80, 4, 0, 0xFFFF},
    };
    for (const auto& k : cases) {
        // Set for each case, since a value left from the previous one would reach both runs alike
        // and go unnoticed.
        story.cx_3 = k.cx_3;
        diff_expect(diff(im, GetParam(), 0x09DF, story7_09df, true),
                    {{k.name, ring_input(kt_story_overlay_of(7, GetParam()), vars, k.t, k.y, k.step, k.al)}});
    }
}

// GoogleTest needs a distinct name for each parameter, so the build name serves as the suffix.
INSTANTIATE_TEST_SUITE_P(Builds, Story7Diff, ::testing::Values(&story7_module, &en_story7_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story7_diff_test
