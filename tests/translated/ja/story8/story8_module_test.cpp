// The descriptor of "STORY8.COM": its 21 rows, every stated hash reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story8/story8.h"
#include "translated/programs/programs.h"

namespace story8_module_test {

namespace {

TEST(Story8Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(8), true);
    ASSERT_GE(code.size(), (size_t)STORY8_SPRITE_X);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY8_ENTRIES, story8);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(STORY8_ENTRY_COUNT, 21);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x0A5E ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story8_module, "STORY8.COM", 0, 0x50687562b8edb4e2ull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    // The far return 0A5Eh is the last instruction of the per-frame routine.
    EXPECT_EQ(code[0x0A5E], 0xCB);
    EXPECT_EQ(story8_start, story8_09c1);
    EXPECT_EQ(story8_closing, story8_083c);
    EXPECT_EQ(story8_ring_event, story8_0c7a);
}

}  // namespace

}  // namespace story8_module_test
