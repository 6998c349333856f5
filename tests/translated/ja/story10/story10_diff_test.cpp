// STORY10's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/programs/programs.h"

namespace story10_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { SPAWNS = 0x700F, SPAWN_FULL = 0x7010 };

// A small image of the final scene's data: particles at varied heights and
// speeds (some at 176 and 177, one that goes below 0), wobble steps of both
// signs, the fade table and a cell pattern with zero and non-zero bytes.
void put_scene_data(KtStoryImage& im) {
    for (int i = 0; i < STORY10_PARTICLE_COUNT; i++) {
        uint16_t r = (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * i);
        // The eight heights repeat over the records. 176 is the last height the scene test's model
        // draws and 177 the first it leaves out; 0480h and 0240h are the heights the final scene
        // gives its new records.
        static const uint16_t ys[] = {176, 177, 0, 100, 0x0480, 0x0240, 3, 190};
        kt_story_word(im, r, (uint16_t)(i * 7));
        kt_story_word(im, (uint16_t)(r + 2), ys[i % 8]);
        kt_image_put(im.image, (uint16_t)(r + 4), {(uint8_t)(0x40 + i)});
        // The word at +5 is added to the fraction at +7, and each carry takes one from y, so
        // speeds and fractions that differ between records make the carries fall at different
        // steps.
        kt_story_word(im, (uint16_t)(r + 5), (uint16_t)(0x7530 + 0x3F1 * i));
        kt_story_word(im, (uint16_t)(r + 7), (uint16_t)(0x1111 * (i % 16)));
    }
    // 36 entries serve the whole wobble counter: it runs from 0 to 287 and its value SHR 3 is the
    // index, 287 giving 35.
    for (int i = 0; i < 36; i++) kt_image_put(im.image, (uint16_t)(STORY10_WOBBLE_STEPS + i), {(uint8_t)(i % 3 - 1)});
    // Sixteen different bytes, so the value handed to a service tells which entry was read.
    for (int i = 0; i < 16; i++) kt_image_put(im.image, (uint16_t)(STORY10_FADE_TABLE + i), {(uint8_t)(0xE0 + i)});
    for (int i = 0; i < STORY10_CELL_COLUMNS * STORY10_CELL_ROWS; i++) {
        kt_image_put(im.image, (uint16_t)(STORY10_CELLS + i), {(uint8_t)(i % 5 == 0 ? 0 : i)});
        // The second block lies STORY10_CELL_BYTES after the first and supplies BH where the first
        // supplies BL. Bit 7 is set in all of its bytes, so a mix-up of the blocks shows in BX.
        kt_image_put(im.image, (uint16_t)(STORY10_CELLS + STORY10_CELL_BYTES + i), {(uint8_t)(0x80 | i)});
    }
}

struct Story10Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_image(kt_story_overlay_of(10, GetParam()), 10, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        spawns_from_host_data(SPAWNS, SPAWN_FULL);
        // Services 62 and 63 answer from their registers.
        story.script[62] = [](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)(c->cx * 5 + rt_hi(c->dx) + c->di)); };
        // An answer computed from CX and DI turns a wrong argument into a wrong result as well,
        // which then stays in the particle records.
        story.script[63] = [](CpuState* c) { c->dx = (uint16_t)(c->cx * 0x0123 + c->di); };
        kt_story_camera_events(im, 0, {});
        put_scene_data(im);
    }

    // Builds the set-up of one case. The caller's own changes run last, so they can replace the
    // registers set here; they are captured by value because the returned function outlives this
    // call.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr, uint16_t x = 0x0400,
                                        uint16_t y = 0x0080) {
        return [this, more, x, y](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(10, GetParam()), x, y);
            // The spawn count and the four bytes from SPAWN_FULL start at 0, so an earlier case
            // cannot change the answers of this one.
            kt_host_set_byte(c, SPAWNS, 0);
            for (int k = 0; k < 4; k++) kt_host_set_byte(c, (uint16_t)(SPAWN_FULL + k), 0);
            if (more) more(c);
        };
    }
    // Pokes words into the overlay's own segment, then sets AL. AL is 0 unless a case asks for 1,
    // with which the particle routine does nothing.
    std::function<void(CpuState*)> words(std::vector<std::pair<uint16_t, uint16_t>> w, uint8_t al = 0,
                                         std::function<void(CpuState*)> more = nullptr) {
        return regs([this, w, al, more](CpuState* c) {
            for (auto& p : w) kt_poke16(*c, kt_lin(story.area, p.first), p.second);
            rt_set_lo(&c->ax, al);
            if (more) more(c);
        });
    }
};

TEST_P(Story10Diff, TriggerHandlers) {
    for (uint16_t off : {0x06F0, 0x0717, 0x073E, 0x0765, 0x07DF, 0x08DC, 0x08F5}) {
        SCOPED_TRACE(off);
        diff_expect(diff(im, GetParam(), off, kt_story_entry(GetParam(), off), true), {{"hit", regs()}});
    }
    // The inner entries at a text call: the PUSHA image, DS and ES that
    // the handler saved on the stack, SI, CX, DI and DS as it set them.
    const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    for (uint16_t off : {0x0706, 0x0908}) {
        SCOPED_TRACE(off);
        KtDiffRoutine inner = diff(im, GetParam(), off, kt_story_entry(GetParam(), off), true);
        inner.pushed = frame;
        // DS is the overlay's segment here because the text calls that follow read their text
        // through it.
        diff_expect(inner, {{"frame", regs([this](CpuState* c) {
                                 c->ds = story.area;
                                 c->si = 0x2601;
                                 c->cx = 9;
                                 c->di = 0x33;
                             })}});
    }
}

TEST_P(Story10Diff, ClosingHandlersAtAndBesideTheOrigin) {
    for (uint16_t off : {0x09AE, 0x0A43}) {
        SCOPED_TRACE(off);
        // Each coordinate is non-zero once while the other is 0, so a handler that tested only one
        // of them would differ. These two are near routines and go without the final true of the
        // far ones.
        diff_expect(diff(im, GetParam(), off, kt_story_entry(GetParam(), off)),
                    {{"(0, 1)", regs(nullptr, 0, 1)}, {"(1, 0)", regs(nullptr, 1, 0)}, {"(0, 0)", regs(nullptr, 0, 0)}});
    }
}

TEST_P(Story10Diff, ParticleRoutineOverTheFinaleCount) {
    std::vector<KtDiffCase> cases = {{"AL 1", words({{STORY10_FINALE_COUNT, 0}}, 1)}};
    // The counts sit around the routine's changes: 0 and odd counts up to 15 move the particles,
    // 28 is the last with service 68, 29 becomes 30 and resets the screen, 31 becomes 32, 49
    // becomes 50 and ends as FFFFh, and FFFFh does nothing.
    for (uint16_t n : {0, 1, 2, 15, 16, 17, 28, 29, 30, 31, 32, 49, 50, 0xFFFF}) {
        char name[32];
        snprintf(name, sizeof name, "count %u", n);
        cases.push_back({name, words({{STORY10_FINALE_COUNT, n}})});
    }
    diff_expect(diff(im, GetParam(), 0x0B73, story10_0b73, true), cases);
    diff_expect(diff(im, GetParam(), 0x0BF1, story10_0bf1, true),
                {{"count 0", words({{STORY10_FINALE_COUNT, 0}})},
                 {"count 5", words({{STORY10_FINALE_COUNT, 5}})},
                 {"count 29", words({{STORY10_FINALE_COUNT, 29}})}});
    // 0C0Bh: the PUSHA image, DS and ES on the stack, AX the count.
    KtDiffRoutine inner = diff(im, GetParam(), 0x0C0B, story10_0c0b, true);
    inner.pushed = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    // In the second case AX is 20 while the stored count is 29, so code that takes the count from
    // the wrong one of the two gives another result.
    diff_expect(inner, {{"AX 3", words({{STORY10_FINALE_COUNT, 3}}, 0, [](CpuState* c) { c->ax = 3; })},
                        {"AX 20", words({{STORY10_FINALE_COUNT, 29}}, 0, [](CpuState* c) { c->ax = 20; })}});
}

TEST_P(Story10Diff, Scrolls) {
    auto step = [this](uint8_t p, uint16_t counter, int8_t table) {
        return words({{STORY10_WOBBLE_COUNT, counter}}, 0, [this, p, counter, table](CpuState* c) {
            kt_poke8(*c, kt_lin(story.area, STORY10_SCROLL_STEP), p);
            // The routine advances the counter before it reads the table, so the step goes where
            // the advanced counter points: counter 7 reads entry 8 SHR 3 = 1, counter 287 wraps to
            // 0 and reads entry 0.
            kt_poke8(*c, kt_lin(story.area, (uint16_t)(STORY10_WOBBLE_STEPS + ((counter + 1) % 288 >> 3))), (uint8_t)table);
        });
    };
    diff_expect(diff(im, GetParam(), 0x0CB5, story10_0cb5, true),
                {{"p 0, -1", step(0, 7, -1)},
                 {"p 43, +1", step(43, 100, 1)},
                 {"p 20, +3", step(20, 30, 3)},
                 {"counter 287", step(5, 287, 1)}});
    auto scroll = [this](uint8_t p, uint16_t count) {
        return words({{STORY10_COUNTDOWN, count}}, 0,
                     [this, p](CpuState* c) { kt_poke8(*c, kt_lin(story.area, STORY10_SCROLL_STEP), p); });
    };
    // The position starts to move at count 60 and gains one a call, so 25 belongs to count 85 and
    // 26 to count 86, the call that switches to the wobble.
    diff_expect(diff(im, GetParam(), 0x0D2E, story10_0d2e, true),
                {{"first call", scroll(0, 0)}, {"count 59", scroll(0, 59)}, {"count 61, p 5", scroll(5, 61)},
                 {"p 25", scroll(25, 85)}, {"p 26", scroll(26, 86)}});
}

TEST_P(Story10Diff, FinalSceneAndItsInnerEntry) {
    // The scene runs when the countdown reaches 0 from 1. A countdown already at 0 goes to FFFFh
    // instead and does not start it.
    diff_expect(diff(im, GetParam(), 0x0D89, story10_0d89, true),
                {{"countdown 5", words({{STORY10_COUNTDOWN, 5}})},
                 {"countdown 1: the scene", words({{STORY10_COUNTDOWN, 1}})},
                 {"countdown 0: wraps", words({{STORY10_COUNTDOWN, 0}})}});
    // 0E0Dh: BX, DL and DI as the first spawn left them.
    diff_expect(diff(im, GetParam(), 0x0E0D, story10_0e0d, true),
                {{"second spawn", regs([](CpuState* c) {
                      c->bx = 0x0030;
                      c->dx = 0x00FF;
                      c->di = 0x017A;
                  })}});
}

// Both builds run the same cases; the parameter selects the image and, through kt_story_entry, the
// handlers whose translation depends on the build.
INSTANTIATE_TEST_SUITE_P(Builds, Story10Diff, ::testing::Values(&story10_module, &en_story10_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story10_diff_test
