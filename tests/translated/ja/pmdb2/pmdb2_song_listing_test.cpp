// The song start up to its part loop as a listing
// (pmdb2_song_listing_body.asm), held against the game's file by the game
// check and run against the translation by the generated check
// (pmdb2_generated_test.cpp).
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"

// The listing, assembled after the head.
extern const char* const pmdb2_song_listing_body;

namespace pmdb2_song_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_song_checked = kt_check_register(
    "PMDB2.COM", "song start", [] { return kt_listing_head(0x100) + pmdb2_song_listing_body; });

// Every stated offset is asserted: one moved no longer assembles.
TEST(Pmdb2SongListing, AssemblesToEveryStatedOffset) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_song_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x0805u - 0x100u);
    EXPECT_EQ(kt_nasm_moved_offsets_fail(text, {"offset_is 07AFh", "offset_is 07E4h", "offset_is 0805h"}),
              "");
}

}  // namespace

}  // namespace pmdb2_song_listing_test
