// The descriptor of "STORY4.COM": its 20 rows, every stated hash reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story4/story4.h"
#include "translated/programs/programs.h"

namespace story4_module_test {

namespace {

TEST(Story4Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_scene_code(kt_story_overlay(4), kt_story4_scene_listing);
    ASSERT_GE(code.size(), 0x09D8u);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY4_ENTRIES, story4);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(STORY4_ENTRY_COUNT, 20);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x08AC ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story4_module, "STORY4.COM", 0, 0x7c29eac96ab97958ull, 0xFFFFFFFCu,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ(story4_start, story4_0823);
    EXPECT_EQ(story4_main_routine, story4_08a3);
    EXPECT_EQ(story4_per_frame, story4_08ad);
    // The main routine's third call goes to the per-frame routine's entry.
    EXPECT_EQ(story4_lib.per_frame_fn, story4_08ad);
}

}  // namespace

}  // namespace story4_module_test
