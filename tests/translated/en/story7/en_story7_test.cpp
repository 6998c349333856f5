// The English build's seventh story overlay "en/STORY7.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the scene with texts handing each
// build's rows to the text service.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story7/en_story7.h"
#include "translated/programs/programs.h"

namespace {

TEST(EnStory7Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY7_ENTRIES, story7);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY7_ENTRIES), 17);
    kt_story_expect_descriptor(7, &en_story7_module, rows, 17, 0x87f2591fe2652597ull, {0x089B});
    EXPECT_EQ(en_story7_module.entries, story7_entries);
    // The builds' listings differ only in the three moved texts' offsets,
    // outside every hashed byte.
    kt_story_expect_moved_operands(7, {EN_STORY7_TEXT_2, EN_STORY7_TEXT_3, EN_STORY7_TEXT_4});
    kt_story_expect_outside_rows(rows, kt_story_builds_differ(7));
}

TEST(EnStory7Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story7_module;
    EXPECT_EQ(story7_build(&c), &story7_english_build);
    c.module = &story7_module;
    EXPECT_EQ(story7_build(&c), &story7_japanese_build);
}

struct EnStory7Scene : KtStoryTest {};

// 08F3h hands service 64 its build's four rows between 120 and 20 waits.
TEST_F(EnStory7Scene, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[4];
    } builds[] = {{&en_story7_module, {0x226C, 0x227D, 0x22A1, 0x22D6}},
                  {&story7_module, {0x226C, 0x2280, 0x22A6, 0x22D7}}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(7, b.m), kt_story7_scene_listing, 7);
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x08F3)));
        expect_text_scene({32, 14, 47, 4, 7, 75, 31}, {{b.si[0], 0x14, 0x0109, 0x14, 0x0305},
                                                     {b.si[1], 0x32, 0x0112, 0x02, 0x0103},
                                                     {b.si[2], 0x14, 0x0212, 0x02, 0x0303},
                                                     {b.si[3], 0x32, 0x0111, 0x04, 0x0103}});
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x09DF);
    }
}

}  // namespace
