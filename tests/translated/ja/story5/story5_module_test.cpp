// The descriptor of "STORY5.COM": its 30 rows, every stated hash reproduced
// from the listing of the library and the scene code, and the signature
// kept when the entry words change.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story5/story5.h"
#include "translated/programs/programs.h"

namespace story5_module_test {

namespace {

TEST(Story5Module, DescriptorWithEveryRowsBytesFromTheListing) {
    kt_story_expect_descriptor(5, &story5_module, KT_ENTRY_ROWS(STORY5_ENTRIES, story5), 30, 0x4f6b609c325a44e9ull,
                               {0x0A05});
    EXPECT_EQ(STORY5_ENTRY_COUNT, 30);
    EXPECT_EQ(story5_start, story5_091f);
    EXPECT_EQ(story5_main_routine, story5_09a5);
    EXPECT_EQ(story5_per_frame, story5_0c25);
    EXPECT_EQ(story5_ring_event, story5_0b43);
    // The ring's values: its y step lies where the inner entry is.
    EXPECT_EQ(story5_ring.start, 0x0B43);
    EXPECT_EQ(story5_ring.start + STORYRING_FALL, 0x0C09);
    EXPECT_EQ(story5_ring.centre_x, 0x28);
    EXPECT_EQ(story5_ring.centre_y, 0x52);
    EXPECT_EQ(story5_ring.sprite_x, 0x0C20);
    EXPECT_EQ(story5_ring.sprite_y, 0x0C22);
    EXPECT_EQ(story5_ring.sprite_step, 0x0C24);
    EXPECT_EQ(story5_ring.y_limit, 0x9F);
}

}  // namespace

}  // namespace story5_module_test
