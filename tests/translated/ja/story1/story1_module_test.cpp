// The descriptor of "STORY1.COM": its 27 rows, every stated hash reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/programs/programs.h"

namespace story1_module_test {

namespace {

TEST(Story1Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(1), true);
    ASSERT_GE(code.size(), 0x0B47u);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY1_ENTRIES, story1);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(STORY1_ENTRY_COUNT, 27);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x086E ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story1_module, "STORY1.COM", 0, 0xecec0f81ab0f03cdull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    // The role names are the offsets' functions.
    EXPECT_EQ(story1_start, story1_07e6);
    EXPECT_EQ(story1_main_routine, story1_0865);
    EXPECT_EQ(story1_per_frame, story1_0990);
    EXPECT_EQ(story1_ring_event, story1_0a6a);
    EXPECT_EQ(story1_reset_then_services_9_19, story1_0712);
}

}  // namespace

}  // namespace story1_module_test
