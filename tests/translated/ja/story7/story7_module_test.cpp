// The descriptor of "STORY7.COM": its 17 rows, every stated hash reproduced
// from the listing of the library and the scene code, and the signature
// kept when the entry words change.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story7/story7.h"
#include "translated/programs/programs.h"

namespace story7_module_test {

namespace {

TEST(Story7Module, DescriptorWithEveryRowsBytesFromTheListing) {
    kt_story_expect_descriptor(7, &story7_module, KT_ENTRY_ROWS(STORY7_ENTRIES, story7), 17, 0x87f2591fe2652597ull, {0x089B});
    EXPECT_EQ(STORY7_ENTRY_COUNT, 17);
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

}  // namespace

}  // namespace story7_module_test
