// The descriptor of "STORY7.COM": its 17 rows, every stated hash reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story7/story7.h"
#include "runtime/core/registry.h"
#include "translated/modules/modules.h"

namespace {

TEST(Story7Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(7), true);
    ASSERT_EQ(code.size(), 0x0AD8u);  // the code ends where the variables begin
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY7_ENTRIES, story7);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(STORY7_ENTRY_COUNT, 17);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x089B ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story7_module, "STORY7.COM", 0, 0x87f2591fe2652597ull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ(story7_start, story7_07db);
    EXPECT_EQ(story7_main_routine, story7_0892);
    EXPECT_EQ(story7_per_frame, story7_089d);
    EXPECT_EQ(story7_ring_event, story7_09df);
    // The ring's values.
    EXPECT_EQ(story7_ring.start, 0x09DF);
    EXPECT_EQ(story7_ring.centre_x, 0x32);
    EXPECT_EQ(story7_ring.centre_y, 0x52);
    EXPECT_EQ(story7_ring.y_limit, 0x9F);
    EXPECT_EQ(story7_lib.per_frame_fn, story7_089d);
}

// The signature still matches once both entry words have been rewritten.
TEST(Story7Module, SignatureAfterTheEntryWordsChanged) {
    KtStoryImage im = kt_story_image(kt_story_overlay(7), 7, true);
    KtImage changed = im.image;
    changed.file[0] = 0x92, changed.file[1] = 0x08;  // main entry 0892h
    changed.file[2] = 0xDF, changed.file[3] = 0x09;  // event entry 09DFh
    uint32_t mask = story7_module.signature_mask;
    EXPECT_EQ(rt_signature_of(changed.file.data(), mask), rt_signature_of(im.image.file.data(), mask));
    changed.file[4] ^= 1;  // a byte that counts
    EXPECT_NE(rt_signature_of(changed.file.data(), mask), rt_signature_of(im.image.file.data(), mask));
}

}  // namespace
