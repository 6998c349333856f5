// The English build's fourth story overlay "en/STORY4.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the closing's and 094Dh's texts
// handed to the text service with each build's rows.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story4/en_story4.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

TEST(EnStory4Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY4_ENTRIES, story4);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY4_ENTRIES), 20);
    kt_story_expect_descriptor(4, &en_story4_module, rows, 20, 0x7c29eac96ab97958ull, {0x08AC}, 0xFFFFFFFCu);
    EXPECT_EQ(en_story4_module.entries, story4_entries);
    // The builds' listings differ in the three moved texts' offsets
    // (2943h/2942h, 28FBh/2903h, 2967h/2960h), outside every hashed byte.
    std::vector<size_t> differ = kt_story_builds_differ(4);
    KtBytes en = kt_story_scene_code(kt_story_overlay_en(4), kt_story4_scene_listing);
    const uint16_t moved[3] = {EN_STORY4_TEXT_2, EN_STORY4_TEXT_3, EN_STORY4_SCENE_TEXT};
    // Each differing byte is one of a MOV SI,imm16 whose immediate is a
    // moved text's offset.
    ASSERT_EQ(differ.size(), 4u);
    for (size_t d : differ) {
        bool in_moved = false;
        for (size_t at = d - 2; at < d; at++)
            for (uint16_t w : moved) in_moved |= en[at] == 0xBE && (en[at + 1] | en[at + 2] << 8) == w;
        EXPECT_TRUE(in_moved) << std::hex << d;
    }
    kt_story_expect_outside_rows(rows, differ);
}

TEST(EnStory4Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story4_module;
    EXPECT_EQ(story4_build(&c), &story4_english_build);
    c.module = &story4_module;
    EXPECT_EQ(story4_build(&c), &story4_japanese_build);
}

struct EnStory4Scene : KtStoryTest {
    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
    }
};

// The closing (at its camera position 0078h/0190h) and 094Dh hand service
// 64 the rows of their build.
TEST_F(EnStory4Scene, TheTextsOfEachBuild) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[4];
    } builds[] = {{&en_story4_module, {0x28B1, 0x2942, 0x2903, 0x2960}},
                  {&story4_module, {0x28B1, 0x2943, 0x28FB, 0x2967}}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(4, b.m), kt_story4_scene_listing, 4);
        kt_story_camera_events(im, 0, {});
        place(im, b.m, 0x0078, 0x0190);
        set_word((uint16_t)(kt_story_overlay(4).base - 0x4B0 + 4), 0x3300);  // the matched record
        story.calls.clear();
        ASSERT_TRUE(kt_near_call(*cpu, kt_story_entry(b.m, 0x070C)));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>{{b.si[0], 0x14, 0x020D, 0x0C, 0x0303},
                                                               {b.si[1], 0x32, 0x0112, 0x02, 0x0103},
                                                               {b.si[2], 0x14, 0x020D, 0x0C, 0x0303}}));
        place(im, nullptr);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x094D)));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>{{b.si[3], 0x32, 0x0109, 0x14, 0x0105}}));
    }
}

}  // namespace
