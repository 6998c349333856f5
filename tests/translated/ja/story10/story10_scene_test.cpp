// STORY10's object hooks, finale and ring: far-called as the tenth stage's
// overlay calls the hooks (DS = the main program's data, other registers
// arbitrary), against what the overlay's description states, and run from
// the listing by the interpreter against the translation.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/modules/modules.h"

namespace {

struct Story10Scene : KtStoryTest {
    KtStoryImage im = kt_story_image(kt_story_overlay(10), 10, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        kt_ring_put(im, kt_ring_tables(), STORY10_RING_ANGLES, STORY10_RING_RADII);
        kt_story_word(im, STORY10_SPRITE_X, 0x0140);
    }
    // Registers as the stage overlay's closing routine leaves them before
    // its far call of a hook: DS = the main program's data, the rest
    // arbitrary.
    void stage_overlay_regs(uint16_t seed) {
        cpu->ax = (uint16_t)(0x1357 * seed);
        cpu->bx = (uint16_t)(0x2468 * seed + 1);
        cpu->cx = (uint16_t)(0x0F0F ^ seed);
        cpu->dx = (uint16_t)(0x7531 + seed);
        cpu->si = (uint16_t)(0x0102 * seed);
        cpu->di = (uint16_t)(0x2000 + seed);
        cpu->bp = (uint16_t)(0x4321 - seed);
        cpu->ds = host.data;
        cpu->es = (uint16_t)(host.data + seed);
        cpu->flags = (uint16_t)(0x0202 | (seed & 1 ? RT_CF | RT_ZF : RT_SF));
    }
    // The registers that differ from `before`, the far return's own words
    // (CS as the caller restores it, the return offset and segment) aside.
    std::string kept(const KtRegs& before) {
        KtRegs after = kt_regs(*cpu);
        for (int w : {8, 13, 14}) after.w[w] = before.w[w];
        return kt_changed(before, after);
    }
};

TEST_F(Story10Scene, ObjectHooksWriteThroughCsAndKeepEveryRegister) {
    place(im, &story10_module);
    set_word(STORY_MAIN_ENTRY, 0x0B69);
    const uint16_t guard = 0x0040;  // main-program data around 0043h-0046h stays as it is
    for (uint16_t o = 0; o < 8; o++) kt_host_set_byte(cpu, (uint16_t)(guard + o), (uint8_t)(0xA0 + o));
    for (uint16_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        // 0F2Eh: countdown 20, main entry 0D89h; a second call sets 20 again.
        set_word(STORY10_COUNTDOWN, 7);
        stage_overlay_regs(seed);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f2e, 0x0ABC, 0x0100));
        EXPECT_EQ(kept(before), "");
        EXPECT_EQ(word(STORY10_COUNTDOWN), 20);
        EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0D89);
        // 0F43h: the finale count 1, no register changed.
        set_word(STORY10_FINALE_COUNT, 0x0033);
        stage_overlay_regs((uint16_t)(seed + 10));
        before = kt_regs(*cpu);
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f43, 0x0ABC, 0x0200));
        EXPECT_EQ(kept(before), "");
        EXPECT_EQ(word(STORY10_FINALE_COUNT), 1);
    }
    for (uint16_t o = 0; o < 8; o++) EXPECT_EQ(kt_host_byte(cpu, (uint16_t)(guard + o)), 0xA0 + o) << o;
    EXPECT_TRUE(story.calls.empty());
}

TEST_F(Story10Scene, FinaleRoutinePointsTheEventEntryAtTheRingAndWaits) {
    place(im, &story10_module);
    cpu->ds = host.load;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f4c));
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0FA3);
    std::vector<uint16_t> want = {32, 14, 47, 4, 7, 75, 31};
    for (int i = 0; i < 120; i++) want.push_back(48);
    EXPECT_EQ(kt_host_story_numbers(story), want);
    const KtStoryCall& c14 = story.calls[1];
    EXPECT_EQ(c14.in.w[1], STORY10_FINALE_14_BX);
    EXPECT_EQ(c14.in.w[2], 0);
    EXPECT_EQ(c14.in.w[3], STORY10_FINALE_14_DX);
    EXPECT_EQ(c14.in.w[9], story.area);
    EXPECT_EQ(story.calls[2].in.w[3] & 0xFF, 1);
    EXPECT_EQ(story.calls[3].in.w[2], 0x10);
    EXPECT_EQ(story.calls[3].in.w[3], 0xA0);
}

TEST_F(Story10Scene, StartRoutine) {
    place(im, &story10_module);
    set_byte(STORY10_LIST_BYTE, 0x55);
    story.positions = {{0x1111, 0x2222}};
    cpu->dx = 0x0ACE;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0aea));
    EXPECT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{38, 77, 43, 39, 13, 24, 17, 18, 0, 4, 2}));
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(c[1].in.w[3], 0xFFFF);
    EXPECT_EQ(c[2].in.w[3] & 0xFF, 0);
    EXPECT_EQ(c[3].in.w[3] & 0xFF, 0);
    EXPECT_EQ(c[4].in.w[4], STORY10_START_13_DATA);
    EXPECT_EQ(c[4].in.w[9], story.area);
    EXPECT_EQ(c[5].in.w[3], STORY10_START_24_DX);
    EXPECT_EQ(c[6].in.w[3], STORY10_START_17_DX);
    EXPECT_EQ(c[8].in.w[4], STORY10_START_0_DATA);
    EXPECT_EQ(c[9].in.w[2], 4);
    EXPECT_EQ(c[9].in.w[3], 0x90);
    EXPECT_EQ(c[10].in.w[2], 0);
    EXPECT_EQ(c[10].in.w[3], 0x3C0);
    EXPECT_EQ(byte(STORY10_LIST_BYTE), 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0B69);
    // The camera dispatch from then on: 38 and nothing else.
    story.calls.clear();
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0b69));
    EXPECT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{38}));
}

TEST_F(Story10Scene, ListingAgainstTranslation) {
    auto regs = [this](std::function<void(CpuState*)> more = nullptr) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay(10), 0x0400, 0x0080);
            if (more) more(c);
        };
    };
    auto hook_regs = [this](CpuState* c) {
        c->ds = host.data;
        c->flags = 0x0ED7;
    };
    diff_expect(diff(im, &story10_module, 0x0AEA, story10_0aea, true), {{"start", regs()}});
    diff_expect(diff(im, &story10_module, 0x0B69, story10_0b69, true), {{"camera dispatch", regs()}});
    diff_expect(diff(im, &story10_module, 0x0F2E, story10_0f2e, true), {{"first hook", regs(hook_regs)}});
    diff_expect(diff(im, &story10_module, 0x0F43, story10_0f43, true), {{"second hook", regs(hook_regs)}});
    diff_expect(diff(im, &story10_module, 0x0F4B, story10_0f4b), {{"lone return", regs()}});
    diff_expect(diff(im, &story10_module, 0x0F4C, story10_0f4c, true), {{"finale", regs()}});
    auto ring = [&](uint16_t counter, uint16_t y, uint8_t step, uint8_t al = 0) {
        return regs([this, counter, y, step, al](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, STORY10_RING_COUNTER), counter);
            kt_poke16(*c, kt_lin(story.area, STORY10_SPRITE_Y), y);
            kt_poke8(*c, kt_lin(story.area, STORY10_SPRITE_STEP), step);
            rt_set_lo(&c->ax, al);
        });
    };
    diff_expect(diff(im, &story10_module, 0x0FA3, story10_0fa3, true),
                {{"AL 1", ring(10, 100, 0, 1)},
                 {"counter 38", ring(38, 100, 0)},
                 {"counter 39", ring(39, 100, 0)},
                 {"counter 60, y 174", ring(60, 174, 5)},
                 {"counter 120, y 175", ring(120, 175, 10)}});
}

}  // namespace
