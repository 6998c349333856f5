// The English build's first story overlay "en/STORY1.COM": the Japanese
// table under the English name, the English listing reproducing every
// stated hash, the build record, and the scene with texts handing the
// English rows to the text service (the Japanese module its own).
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story1/en_story1.h"
#include "translated/programs/programs.h"

namespace {

TEST(EnStory1Module, TheJapaneseTableWithTheEnglishListingsBytes) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY1_ENTRIES, story1);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(STORY1_ENTRIES), 27);
    kt_story_expect_descriptor(1, &en_story1_module, rows, 27, 0xecec0f81ab0f03cdull, {0x086E});
    EXPECT_EQ(en_story1_module.entries, story1_entries);
    EXPECT_EQ(en_story1_099e, story1_099e);
    EXPECT_EQ(en_story1_main_routine, story1_0865);
    // The two builds' listings differ in one byte, the low byte of the
    // second text's offset (MOV SI,32C4h / 32BEh at 0A1Bh), outside every
    // row's hashed bytes.
    std::vector<size_t> differ = kt_story_builds_differ(1);
    EXPECT_EQ(differ, (std::vector<size_t>{0x0A1C}));
    KtBytes en = kt_story_code(kt_story_overlay_en(1), true);
    EXPECT_EQ(en[0x0A1B], 0xBE);  // MOV SI,imm16
    EXPECT_EQ(en[0x0A1C] | en[0x0A1D] << 8, EN_STORY1_TEXT_2);
    kt_story_expect_outside_rows(rows, differ);
}

TEST(EnStory1Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story1_module;
    EXPECT_EQ(story1_build(&c), &story1_english_build);
    c.module = &story1_module;
    EXPECT_EQ(story1_build(&c), &story1_japanese_build);
    const uint16_t japanese[STORY1_TEXTS] = {0x32A2, 0x32C4, 0x334A};
    for (int i = 0; i < STORY1_TEXTS; i++) {
        const StoryTextRow& e = story1_english_build.texts[i];
        const StoryTextRow& j = story1_japanese_build.texts[i];
        EXPECT_EQ(e.si, i == 1 ? 0x32BE : j.si) << i;
        EXPECT_EQ(j.si, japanese[i]) << i;
        EXPECT_EQ(e.di, j.di);
        EXPECT_EQ(e.bx, j.bx);
        EXPECT_EQ(e.cx, j.cx);
        EXPECT_EQ(e.dx, j.dx);
        EXPECT_EQ(e.return_ip, j.return_ip);
    }
}

struct EnStory1Scene : KtStoryTest {};

// 099Eh hands service 64 the three rows of its build, with 120 waits before
// and 20 after them.
TEST_F(EnStory1Scene, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t second;
    } builds[] = {{&en_story1_module, 0x32BE}, {&story1_module, 0x32C4}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(1, b.m), 1, true);
        kt_story_camera_events(im, 0, {});
        story.script[48] = [](CpuState*) {};
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x099E)));
        expect_text_scene({32, 14, 47, 4, 7, 75, 31}, {{0x32A2, 0x14, 0x0110, 6, 0x0305},
                                                     {b.second, 0x32, 0x030F, 8, 0x0103},
                                                     {0x334A, 0x14, 0x0311, 4, 0x0303}});
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0A6A);
    }
}

}  // namespace
