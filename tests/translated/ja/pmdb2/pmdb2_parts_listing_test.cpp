// The key-off threshold of the part loops as a listing
// (pmdb2_parts_listing_body.asm), held against the game's file by the game
// check and run against the translation by the generated check
// (pmdb2_generated_test.cpp).
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"

// The listing, assembled after the head.
extern const char* const pmdb2_parts_listing_body;

namespace pmdb2_parts_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_parts_checked = kt_check_register(
    "PMDB2.COM", "key-off threshold", [] { return kt_listing_head(0x100) + pmdb2_parts_listing_body; });

// The routine stands at its stated entry: moved, it no longer assembles.
TEST(Pmdb2PartsListing, AssemblesToItsStatedEntry) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_parts_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x0BA3u - 0x100u);
    std::string moved = text;
    size_t at = moved.find("offset_is 0B88h");
    ASSERT_NE(at, std::string::npos);
    moved[at + 12] = 'C';  // 0BC8h
    EXPECT_FALSE(kt_nasm(moved, &out, &error));
}

}  // namespace

}  // namespace pmdb2_parts_listing_test
