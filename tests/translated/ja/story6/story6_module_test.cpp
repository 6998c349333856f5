// The descriptor of "STORY6.COM": its 22 rows, every stated hash reproduced
// from the listing of the library and the scene code, and the signature
// kept when the entry words change.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story6/story6.h"
#include "translated/programs/programs.h"

namespace story6_module_test {

namespace {

TEST(Story6Module, DescriptorWithEveryRowsBytesFromTheListing) {
    kt_story_expect_descriptor(6, &story6_module, KT_ENTRY_ROWS(STORY6_ENTRIES, story6), 22, 0x265df703534f5e05ull, {0x0979});
    EXPECT_EQ(STORY6_ENTRY_COUNT, 22);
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

}  // namespace

}  // namespace story6_module_test
