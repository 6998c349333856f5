// The descriptor of "STORY2.COM": its 39 rows, every stated hash reproduced
// from the listing of the library and the scene code, and each routine
// ending where the next entry begins.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story2/story2.h"
#include "translated/programs/programs.h"

namespace story2_module_test {

namespace {

TEST(Story2Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_scene_code(kt_story_overlay(2), kt_story2_scene_listing);
    ASSERT_GE(code.size(), 0x0E16u);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY2_ENTRIES, story2);
    ASSERT_EQ(rows.size(), 39u);
    EXPECT_EQ(STORY2_ENTRY_COUNT, 39);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x0C00 ? 1 : r.off == 0x0C0F ? 3 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story2_module, "STORY2.COM", 0, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    // The last byte before each of these entries is its predecessor's return.
    const struct {
        uint16_t off;
        uint8_t last;
    } ends[] = {{0x0817, 0xCB}, {0x08A5, 0xCB}, {0x093D, 0xCB}, {0x095A, 0xC3}, {0x09E0, 0xCB},
                {0x09EA, 0xCB}, {0x0A7F, 0xCB}, {0x0B11, 0xCB}, {0x0B75, 0xCB}, {0x0BB6, 0xCB},
                {0x0C01, 0xCB}, {0x0C12, 0xC3}, {0x0C42, 0xC3}, {0x0D39, 0xCB}, {0x0E16, 0xCB}};
    for (const auto& e : ends) EXPECT_EQ(code[e.off - 1], e.last) << std::hex << e.off;
    EXPECT_EQ(story2_start, story2_095a);
    EXPECT_EQ(story2_main_routine, story2_09e0);
    EXPECT_EQ(story2_per_frame, story2_0c01);
    EXPECT_EQ(story2_ring_event, story2_0d39);
    EXPECT_EQ(story2_lib.main_routine, 0x09E0);
    EXPECT_EQ(story2_lib.per_frame_fn, story2_0c01);
}

}  // namespace

}  // namespace story2_module_test
