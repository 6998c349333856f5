// The English build's ninth story overlay "en/STORY9.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the closing handing each build's nine
// rows to the text service.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story9/en_story9.h"
#include "translated/programs/programs.h"

namespace {

TEST(EnStory9Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY9_ENTRIES, story9);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY9_ENTRIES), 27);
    kt_story_expect_descriptor(9, &en_story9_module, rows, 27, 0x1d8dd9bc7db84e65ull, {0x0C54}, 0xFFFFFFFCu,
                               {{0x0CF5, 4}});
    EXPECT_EQ(en_story9_module.entries, story9_entries);
    // The builds' listings differ only in the eight moved texts' offsets and
    // the first and fifth boxes' BX, outside every hashed byte.
    kt_story_expect_moved_operands(9, {EN_STORY9_TEXT_2, EN_STORY9_TEXT_3, EN_STORY9_TEXT_4, EN_STORY9_TEXT_5,
                                       EN_STORY9_TEXT_6, EN_STORY9_TEXT_7, EN_STORY9_TEXT_8, EN_STORY9_TEXT_9,
                                       0x010D, 0x0103});
    kt_story_expect_outside_rows(rows, kt_story_builds_differ(9));
}

TEST(EnStory9Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story9_module;
    EXPECT_EQ(story9_build(&c), &story9_english_build);
    c.module = &story9_module;
    EXPECT_EQ(story9_build(&c), &story9_japanese_build);
}

struct EnStory9Scene : KtStoryTest {};

// The closing 086Ah at the saved camera (0, 10h) hands service 64 its
// build's nine rows after services 12 (18 times), 15, 8, 14 (3), 21, 17, 18.
TEST_F(EnStory9Scene, TheClosingHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[9], bx1, bx5;
    } builds[] = {{&en_story9_module, {0x32AA, 0x32C6, 0x3468, 0x32E9, 0x3490, 0x332F, 0x3497, 0x33CB, 0x3452},
                   0x010D, 0x0103},
                  {&story9_module, {0x32AA, 0x32C0, 0x3447, 0x32DA, 0x346F, 0x331D, 0x347B, 0x33A3, 0x342F},
                   0x010A, 0x0105}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(9, b.m), 9, true);
        kt_story_camera_events(im, 0, {});
        place(im, b.m, 0x0000, 0x0010);
        set_word(0x005C, 0x3300);  // the matched record
        story.calls.clear();
        ASSERT_TRUE(kt_near_call(*cpu, kt_story_entry(b.m, 0x086A)));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>{{b.si[0], 0x14, b.bx1, 0x12, 0x0C03},
                                                               {b.si[1], 0x14, 0x0112, 2, 0x0303},
                                                               {b.si[2], 0x32, 0x0113, 0, 0x0103},
                                                               {b.si[3], 0x14, 0x0212, 2, 0x0303},
                                                               {b.si[4], 0x32, b.bx5, 0x1C, 0x0103},
                                                               {b.si[5], 0x14, 0x0311, 4, 0x0303},
                                                               {b.si[6], 0x32, 0x0103, 0x20, 0x0103},
                                                               {b.si[7], 0x14, 0x0312, 2, 0x0303},
                                                               {b.si[8], 0x14, 0x010B, 0x10, 0x0303}}));
        std::vector<uint16_t> want(18, 12);
        for (uint16_t n : {15, 8, 14, 14, 14, 21, 17, 18}) want.push_back(n);
        for (int i = 0; i < 9; i++) want.push_back(64);
        for (uint16_t n : {16, 6, 76, 27}) want.push_back(n);
        EXPECT_EQ(kt_host_story_numbers(story), want);
        EXPECT_EQ(word(0x3304), 0x0638);  // the record disarmed
    }
}

}  // namespace
