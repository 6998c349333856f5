// The English build's eighth story overlay "en/STORY8.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the scene with texts handing each
// build's rows to the text service, from its start and from its entry 0C01h.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story8/en_story8.h"
#include "translated/programs/programs.h"

namespace {

TEST(EnStory8Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY8_ENTRIES, story8);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY8_ENTRIES), 21);
    kt_story_expect_descriptor(8, &en_story8_module, rows, 21, 0x50687562b8edb4e2ull, {0x0A5E});
    EXPECT_EQ(en_story8_module.entries, story8_entries);
    // The builds' listings differ only in the three moved texts' offsets and
    // the fourth box's BX, outside every hashed byte.
    kt_story_expect_moved_operands(8, {EN_STORY8_TEXT_2, EN_STORY8_TEXT_3, EN_STORY8_TEXT_4, 0x0210});
    kt_story_expect_outside_rows(rows, kt_story_builds_differ(8));
}

TEST(EnStory8Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story8_module;
    EXPECT_EQ(story8_build(&c), &story8_english_build);
    c.module = &story8_module;
    EXPECT_EQ(story8_build(&c), &story8_japanese_build);
}

struct EnStory8Scene : KtStoryTest {};

// 0B6Eh hands service 64 its build's five rows between 120 and 20 waits;
// entered at 0C01h (the pops after the second text) it makes texts 3 to 5
// from the frame it finds on the stack.
TEST_F(EnStory8Scene, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[5], bx4;
    } builds[] = {{&en_story8_module, {0x1EB0, 0x1ECE, 0x1EF2, 0x1F30, 0x1F8E}, 0x0210},
                  {&story8_module, {0x1EB0, 0x1ED6, 0x1EFA, 0x1F37, 0x1F8E}, 0x0410}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(8, b.m), 8, true);
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x0B6E)));
        const std::vector<std::vector<uint16_t>> rows = {{b.si[0], 0x32, 0x0112, 2, 0x0103},
                                                         {b.si[1], 0x14, 0x0111, 4, 0x0305},
                                                         {b.si[2], 0x32, 0x0211, 4, 0x0103},
                                                         {b.si[3], 0x14, b.bx4, 6, 0x0303},
                                                         {b.si[4], 0x32, 0x0312, 2, 0x0103}};
        expect_text_scene({32, 14, 47, 4, 7, 75, 31}, rows);
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0C7A);
        place(im, nullptr);
        story.calls.clear();
        const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888,
                                             story.area, 0x0456};
        ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, kt_story_entry(b.m, 0x0C01), frame));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>(rows.begin() + 2, rows.end())));
        std::vector<uint16_t> want(3, 64);
        for (int i = 0; i < 20; i++) want.push_back(48);
        want.push_back(47);
        EXPECT_EQ(kt_host_story_numbers(story), want);
    }
}

}  // namespace
