// The English build's third story overlay "en/STORY3.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the scene with texts handing each
// build's rows to the text service (its entry 09E8h the SI it is given).
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story3/en_story3.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

TEST(EnStory3Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY3_ENTRIES, story3);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY3_ENTRIES), 32);
    kt_story_expect_descriptor(3, &en_story3_module, rows, 32, 0xfd1fb4f54bd94dabull, {0x0880, 0x088A},
                               0xFFFFFFF0u, {{0x0710, 3}, {0x0711, 2}, {0x07FB, 7}});
    EXPECT_EQ(en_story3_module.entries, story3_entries);
    // The builds' listings differ in the low bytes of texts 2-4's offsets
    // (35AAh/35A6h, 35F5h/35E7h, 3745h/375Ch), outside every hashed byte.
    std::vector<size_t> differ = kt_story_builds_differ(3);
    ASSERT_EQ(differ.size(), 3u);
    KtBytes en = kt_story_scene_code(kt_story_overlay_en(3), kt_story3_scene_listing);
    const uint16_t moved[3] = {EN_STORY3_TEXT_2, EN_STORY3_TEXT_3, EN_STORY3_TEXT_4};
    for (int i = 0; i < 3; i++) EXPECT_EQ(en[differ[i]] | en[differ[i] + 1] << 8, moved[i]) << i;
    kt_story_expect_outside_rows(rows, differ);
}

TEST(EnStory3Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story3_module;
    EXPECT_EQ(story3_build(&c), &story3_english_build);
    c.module = &story3_module;
    EXPECT_EQ(story3_build(&c), &story3_japanese_build);
}

struct EnStory3Scene : KtStoryTest {};

// 0928h hands service 64 its build's four rows between 120 and 20 waits;
// entered at 09E8h (its last text after the MOV SI) it passes the SI it is
// given with the last row's other registers.
TEST_F(EnStory3Scene, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[4];
    } builds[] = {{&en_story3_module, {0x3584, 0x35A6, 0x35E7, 0x375C}},
                  {&story3_module, {0x3584, 0x35AA, 0x35F5, 0x3745}}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(3, b.m), kt_story3_scene_listing, 3);
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x0928)));
        expect_text_scene({32, 14, 47, 4, 7, 75, 31}, {{b.si[0], 0x14, 0x0112, 2, 0x0305},
                                                     {b.si[1], 0x32, 0x0212, 2, 0x0103},
                                                     {b.si[2], 0x14, 0x0312, 2, 0x0303},
                                                     {b.si[3], 0x32, 0x0212, 2, 0x0103}});
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A14);
        place(im, nullptr);
        story.calls.clear();
        cpu->si = 0x4321;
        cpu->ds = story.area;
        std::vector<uint16_t> frame = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0xFFF0, 0x0E0E, 0x0F0F, 0x0101, 0x2DD2, 0x2EE2};
        ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, kt_story_entry(b.m, 0x09E8), frame));
        std::vector<KtStoryCall> t = kt_host_story_calls_of(story, 64);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(si(t[0]), 0x4321);
        EXPECT_EQ(di(t[0]), 0x32);
        EXPECT_EQ(bx(t[0]), 0x0212);
        EXPECT_EQ(cx(t[0]), 2);
        EXPECT_EQ(dx(t[0]), 0x0103);
        EXPECT_EQ(kt_host_story_calls_of(story, 48).size(), 20u);
    }
}

}  // namespace
