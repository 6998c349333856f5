// The rows of "STORY10.COM" translated so far: the library's and those of
// the start, the camera dispatch, the object hooks, the lone near return,
// the finale and the ring, every stated hash reproduced from the listing.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/modules/modules.h"

namespace {

TEST(Story10Module, TheTranslatedRowsWithTheirBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(10), true);
    ASSERT_GE(code.size(), (size_t)STORY10_SPRITE_X);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY10_ENTRIES, story10);
    ASSERT_EQ(rows.size(), 15u);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        if (r.off < 0x0AEA) continue;  // the library's rows: the library's own test
        size_t len = r.off == 0x0F4B ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story10_module, "STORY10.COM", 0, 0x284d22ad87ca6c25ull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ(code[0x0F4B], 0xC3);
    EXPECT_EQ(story10_start, story10_0aea);
    EXPECT_EQ(story10_main_routine, story10_0b69);
    EXPECT_EQ(story10_finale, story10_0f4c);
    EXPECT_EQ(story10_ring_event, story10_0fa3);
}

}  // namespace
