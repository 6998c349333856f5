// The English build's sixth story overlay "en/STORY6.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the scene with texts handing each
// build's rows to the text service.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story6/en_story6.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

TEST(EnStory6Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY6_ENTRIES, story6);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY6_ENTRIES), 22);
    kt_story_expect_descriptor(6, &en_story6_module, rows, 22, 0x265df703534f5e05ull, {0x0979});
    EXPECT_EQ(en_story6_module.entries, story6_entries);
    // The builds' listings differ only in the moved texts' offsets and the
    // first and fifth boxes' BX, outside every hashed byte.
    kt_story_expect_moved_operands(6, {EN_STORY6_TEXT_2, EN_STORY6_TEXT_3, EN_STORY6_TEXT_4, EN_STORY6_TEXT_5,
                                       EN_STORY6_TEXT_6, EN_STORY6_TEXT_7, 0x0105, 0x0102});
    kt_story_expect_outside_rows(rows, kt_story_builds_differ(6));
}

TEST(EnStory6Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story6_module;
    EXPECT_EQ(story6_build(&c), &story6_english_build);
    c.module = &story6_module;
    EXPECT_EQ(story6_build(&c), &story6_japanese_build);
}

struct EnStory6Scene : KtStoryTest {};

// 0A4Dh hands service 64 its build's seven rows between 120 and 20 waits.
TEST_F(EnStory6Scene, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[7], bx1, bx5;
    } builds[] = {{&en_story6_module, {0x1CD3, 0x1CDE, 0x1D25, 0x1D58, 0x1D75, 0x1D7B, 0x1DF1}, 0x0105, 0x0102},
                  {&story6_module, {0x1CD3, 0x1CDD, 0x1D28, 0x1D4F, 0x1D73, 0x1D77, 0x1DEE}, 0x0104, 0x0101}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(6, b.m), kt_story6_scene_listing, 6);
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x0A4D)));
        expect_text_scene({47, 32, 2, 4, 7, 33, 31, 14}, {{b.si[0], 0x32, b.bx1, 0x1E, 0x0103},
                                                          {b.si[1], 0x14, 0x0213, 0x00, 0x0305},
                                                          {b.si[2], 0x32, 0x020C, 0x0E, 0x0103},
                                                          {b.si[3], 0x14, 0x0111, 0x04, 0x0303},
                                                          {b.si[4], 0x32, b.bx5, 0x24, 0x0103},
                                                          {b.si[5], 0x14, 0x0212, 0x02, 0x0303},
                                                          {b.si[6], 0x32, 0x0312, 0x02, 0x0103}});
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0BA5);
    }
}

}  // namespace
