// The descriptor of "STORY6.COM": its 22 rows, every stated hash reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story6/story6.h"
#include "runtime/core/registry.h"
#include "translated/modules/modules.h"

namespace {

TEST(Story6Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(6), true);
    ASSERT_EQ(code.size(), 0x0C82u);  // the code ends where the variables begin
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY6_ENTRIES, story6);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(STORY6_ENTRY_COUNT, 22);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x0979 ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story6_module, "STORY6.COM", 0, 0x265df703534f5e05ull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ(story6_start, story6_08e9);
    EXPECT_EQ(story6_main_routine, story6_0970);
    EXPECT_EQ(story6_per_frame, story6_0a0d);
    EXPECT_EQ(story6_ring_event, story6_0ba5);
    // The ring's values.
    EXPECT_EQ(story6_ring.start, 0x0BA5);
    EXPECT_EQ(story6_ring.centre_x, 0x28);
    EXPECT_EQ(story6_ring.centre_y, 0x52);
    EXPECT_EQ(story6_ring.y_limit, 175);
    EXPECT_EQ(story6_lib.per_frame_fn, story6_0a0d);
}

// The signature still matches once both entry words have been rewritten.
TEST(Story6Module, SignatureAfterTheEntryWordsChanged) {
    KtStoryImage im = kt_story_image(kt_story_overlay(6), 6, true);
    KtImage changed = im.image;
    changed.file[0] = 0x70, changed.file[1] = 0x09;  // main entry 0970h
    changed.file[2] = 0xA5, changed.file[3] = 0x0B;  // event entry 0BA5h
    uint32_t mask = story6_module.signature_mask;
    EXPECT_EQ(rt_signature_of(changed.file.data(), mask), rt_signature_of(im.image.file.data(), mask));
    changed.file[4] ^= 1;  // a byte that counts
    EXPECT_NE(rt_signature_of(changed.file.data(), mask), rt_signature_of(im.image.file.data(), mask));
}

}  // namespace
