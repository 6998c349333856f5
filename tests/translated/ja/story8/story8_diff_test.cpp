// STORY8's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story8/story8.h"
#include "translated/programs/programs.h"

namespace story8_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { SPAWNS = 0x700F, SPAWN_FULL = 0x7010, POSITION = 0x7020 };

// Runs each case for the build given by the test parameter, which picks both the overlay image and
// the descriptor. SetUp fills the image's tables; the helpers below build the function that sets a
// case's registers and memory just before a run.
struct Story8Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_image(kt_story_overlay_of(8, GetParam()), 8, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        spawns_from_host_data(SPAWNS, SPAWN_FULL);
        // Service 2: the position it leaves in CX and DX.
        story.script[2] = [](CpuState* c) {
            // Read from host memory when the service is called, so a case can change the position
            // in its own setup.
            c->cx = kt_host_word(c, POSITION);
            c->dx = kt_host_word(c, (uint16_t)(POSITION + 2));
        };
        kt_story_camera_events(im, 0, {});
        // Cells: mirrored, plain, skipped and BL offsets all present.
        for (int i = 0; i < 31; i++) {
            // The high byte is the offset added to BL and a nonzero low byte means mirrored: cell
            // 3 gets 0401h, cell 1 gets 0300h. Cells 4, 11, 18 and 25 are then overwritten with
            // the skip mark FFFFh.
            uint16_t w = (uint16_t)((i * 3 % 5) << 8 | (i % 3 == 0 ? 1 : 0));
            if (i % 7 == 4) w = 0xFFFF;
            kt_story_word(im, (uint16_t)(STORY8_CELLS + 2 * i), w);
        }
        // The object table: three records, then the end.
        const uint16_t objects[] = {0x0001, 0x0100, 0x0040, 0x0022, 0x0030, 0x0300, 0xC000, 0xFFF0, 0x0010, 0xFFFF};
        // Each record is three words: the number added to 500h for BX, then x and y. FFFFh in the
        // first word ends the table.
        for (int i = 0; i < 10; i++) kt_story_word(im, (uint16_t)(STORY8_OBJECTS + 2 * i), objects[i]);
        kt_story_word(im, STORY8_SPRITE_X, 0x0123);
        // Pairs of signed words, -100 to 99 and -90 to 89, so that both signs occur; entry 3 is 11
        // and 69.
        for (int a = 0; a < 256; a++) {
            kt_story_word(im, (uint16_t)(STORY8_RING_ANGLES + 4 * a), (uint16_t)(int16_t)((a * 37 % 200) - 100));
            kt_story_word(im, (uint16_t)(STORY8_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)((a * 53 % 180) - 90));
        }
        for (int r = 0; r < 40; r++) {
            kt_story_word(im, (uint16_t)(STORY8_RING_RADII + 4 * r), (uint16_t)(0x3000 + 0x155 * r));
            kt_story_word(im, (uint16_t)(STORY8_RING_RADII + 4 * r + 2), (uint16_t)(0x2000 + 0x0AA * r));
        }
    }

    // Clears the spawn count and the ten full flags on each call, so nothing is carried over from
    // an earlier run. The case's own changes come last and override these defaults.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(8, GetParam()), 0x0400, 0x0080);
            c->ax = 0x1301;  // AL 1: the object table acts
            kt_host_set_byte(c, SPAWNS, 0);
            for (int k = 0; k < 10; k++) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 0);
            kt_host_set_word(c, POSITION, 0x0210);
            kt_host_set_word(c, (uint16_t)(POSITION + 2), 0x0530);
            if (more) more(c);
        };
    }
    // Pokes one byte of the overlay's segment after the common setup; further changes follow it
    // and may overwrite it.
    std::function<void(CpuState*)> poke8(uint16_t off, uint8_t v, std::function<void(CpuState*)> more = nullptr) {
        return regs([this, off, v, more](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, off), v);
            if (more) more(c);
        });
    }
    std::function<void(CpuState*)> state(uint8_t s, std::function<void(CpuState*)> more = nullptr) {
        return poke8(STORY8_SCENE_STATE, s, more);
    }
};

TEST_P(Story8Diff, TriggerHandlersInEachSceneState) {
    for (uint16_t off : {0x06F2, 0x0731, 0x0770}) {
        SCOPED_TRACE(off);
        diff_expect(diff(im, GetParam(), off, kt_story_entry(GetParam(), off), true),
                    {{"state 0", state(0)}, {"state 1", state(1)}, {"state 2", state(2)}});
    }
}

TEST_P(Story8Diff, ClosingAndItsInnerEntry) {
    // Copies the list into a vector because an initializer_list does not own its elements and the
    // returned function runs later.
    auto full = [](std::initializer_list<int> ks) {
        std::vector<int> v(ks);
        return [v](CpuState* c) {
            for (int k : v) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 1);
        };
    };
    // A full table answers DI = FFFFh. After the fifth spawn the sixth passes that on as its y,
    // while after the first the second sets a position of its own. The last case wraps 16-bit
    // sums: FFF0h + 32h = 0022h and FFC0h + 4Dh = 000Dh for the first spawn.
    diff_expect(diff(im, GetParam(), 0x083C, story8_083c, true),
                {{"ten objects", regs()},
                 {"the first and the fifth find the table full", regs(full({0, 4}))},
                 {"position FFF0h, FFC0h", regs([](CpuState* c) {
                      kt_host_set_word(c, POSITION, 0xFFF0);
                      kt_host_set_word(c, (uint16_t)(POSITION + 2), 0xFFC0);
                  })}});
    // 0901h: the saved DS below the saved DX, as the closing pushed them.
    KtDiffRoutine inner = diff(im, GetParam(), 0x0901, story8_0901, true);
    inner.pushed = {0x1234, 0x0456};
    // Service 17 gets DS as it was on entry here, so the case has to set it; the pushed pair is
    // what service 18 receives.
    diff_expect(inner, {{"frame", regs([this](CpuState* c) { c->ds = story.area; })}});
}

TEST_P(Story8Diff, StartAndPerFrame) {
    // Starts from 5 because the routine leaves 0 in the scene state, so a missing store would
    // differ.
    diff_expect(diff(im, GetParam(), 0x09C1, story8_09c1, true), {{"start", state(5)}});
    diff_expect(diff(im, GetParam(), 0x0A52, story8_0a52, true),
                {{"state 0", state(0)}, {"state 1", state(1)}, {"state 2", state(2)}});
}

TEST_P(Story8Diff, AlternationAndCells) {
    auto swing = [this](uint8_t s, uint8_t bit) { return state(s, [this, bit](CpuState* c) {
        kt_poke8(*c, kt_lin(story.area, STORY8_SWING), bit);
    }); };
    // Only bit 0 counts, so FFh acts like 1. State 1 makes no call. These near routines leave out
    // the final true that the far ones pass.
    diff_expect(diff(im, GetParam(), 0x0A5F, story8_0a5f),
                {{"bit 0", swing(0, 0)}, {"bit 1", swing(2, 1)}, {"bit FFh", swing(0, 0xFF)}, {"state 1", swing(1, 0)}});
    std::vector<KtDiffCase> cases;
    // The phase steps first and a quarter of it picks the picture: 03h becomes 4 and 07h becomes
    // 8, each starting a new picture, and 0Bh wraps to 0. 0Ch and FFh lie outside that cycle.
    for (uint8_t p : {0x00, 0x03, 0x07, 0x0B, 0x0C, 0xFF}) {
        char name[32];
        snprintf(name, sizeof name, "phase %02Xh", p);
        cases.push_back({name, state(0, [this, p](CpuState* c) {
                             kt_poke8(*c, kt_lin(story.area, STORY8_CELL_PHASE), p);
                             c->ds = story.area;
                         })});
    }
    cases.push_back({"state 2", state(2)});
    diff_expect(diff(im, GetParam(), 0x0A9C, story8_0a9c), cases);
    // 0A94h sets DS to CS itself, so this case need not set it.
    diff_expect(diff(im, GetParam(), 0x0A94, story8_0a94), {{"state 0", state(0)}});
}

TEST_P(Story8Diff, ObjectTableEvent) {
    // With AL 0 the routine only saves the host registers. The empty table has its end mark where
    // the first record would start.
    diff_expect(diff(im, GetParam(), 0x0B36, story8_0b36, true),
                {{"AL 0", regs([](CpuState* c) { c->ax = 0x1300; })},
                 {"AL 1", regs()},
                 {"empty table", regs([this](CpuState* c) { kt_poke16(*c, kt_lin(story.area, STORY8_OBJECTS), 0xFFFF); })}});
}

TEST_P(Story8Diff, TextSceneAndItsInnerEntry) {
    diff_expect(diff(im, GetParam(), 0x0B6E, story8_0b6e, true), {{"scene", regs()}});
    // 0C01h: the PUSHA image, DS and ES of text call 2 on the stack.
    KtDiffRoutine inner = diff(im, GetParam(), 0x0C01, story8_0c01, true);
    // In PUSHA order AX, CX, DX, BX, SP, BP, SI, DI, then DS and ES. POPA discards the SP slot,
    // here FEF0h.
    inner.pushed = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    diff_expect(inner, {{"frame", regs()}});
}

TEST_P(Story8Diff, RingEvent) {
    // AL defaults to 0, the value with which this routine draws, so the 1 set by the common setup
    // must be replaced; AH is kept.
    auto ring = [this](uint16_t counter, uint16_t y, uint8_t step, uint8_t al = 0) {
        return regs([this, counter, y, step, al](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, STORY8_RING_COUNTER), counter);
            kt_poke16(*c, kt_lin(story.area, STORY8_SPRITE_Y), y);
            kt_poke8(*c, kt_lin(story.area, STORY8_SPRITE_STEP), step);
            rt_set_lo(&c->ax, al);
        });
    };
    // The counter steps before it is tested: 38 becomes 39, the last ring frame, and 39 becomes
    // 40, the first with the single sprite. At 55 the move of 2 from y 158 is cut to 159. 120 is
    // the counter's ceiling. Step 10 stays, but 11 goes on to 12, as only an exact 10 stops it.
    diff_expect(diff(im, GetParam(), 0x0C7A, story8_0c7a, true),
                {{"AL 1", ring(10, 100, 0, 1)},
                 {"counter 38", ring(38, 100, 0)},
                 {"counter 39", ring(39, 100, 0)},
                 {"counter 55, y 158", ring(55, 158, 3)},
                 {"counter 59, y 159", ring(59, 159, 5)},
                 {"counter 120, y 100", ring(120, 100, 4)},
                 {"step 10", ring(120, 159, 10)},
                 {"step 11", ring(120, 159, 11)}});
}

// Runs every test above once for each of the two descriptors; the build name becomes the test's
// suffix and so must differ between them.
INSTANTIATE_TEST_SUITE_P(Builds, Story8Diff, ::testing::Values(&story8_module, &en_story8_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story8_diff_test
