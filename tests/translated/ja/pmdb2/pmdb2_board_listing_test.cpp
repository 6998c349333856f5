// The board interrupt from its status wait on and the timer B reload as a
// listing (pmdb2_board_listing_body.asm), held against the game's file by
// the game check and run against the translation by the generated check
// (pmdb2_generated_test.cpp).
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"

// The listing, assembled after the head.
extern const char* const pmdb2_board_listing_body;

namespace pmdb2_board_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_board_checked = kt_check_register(
    "PMDB2.COM", "board interrupt", [] { return kt_listing_head(0x100) + pmdb2_board_listing_body; });

// Every stated offset is asserted: one moved no longer assembles.
TEST(Pmdb2BoardListing, AssemblesToEveryStatedOffset) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_board_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x2AD5u - 0x100u);
    EXPECT_EQ(kt_nasm_moved_offsets_fail(text, {"offset_is 2928h", "offset_is 2941h", "offset_is 295Eh",
                                                "offset_is 29C1h", "offset_is 2AC7h", "offset_is 2AD2h"}),
              "");
}

}  // namespace

}  // namespace pmdb2_board_listing_test
