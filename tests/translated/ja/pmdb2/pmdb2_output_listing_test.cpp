// The channel output routines' listing (pmdb2_output_listing_body.asm):
// registered for the game check and the generated differential check, which
// run its entries against the translation; here its stated offsets.
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"

// The listing, assembled after the head.
extern const char* const pmdb2_output_listing_body;

namespace pmdb2_output_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_output_checked =
    kt_check_register("PMDB2.COM", "channel output routines",
                      [] { return kt_listing_head(0x100) + pmdb2_output_listing_body; });

// One stated offset moved and the listing no longer assembles.
TEST(Pmdb2OutputListing, AssemblesToEveryStatedOffset) {
    const std::string text = kt_listing_head(0x100) + pmdb2_output_listing_body;
    KtBytes code = kt_nasm(text);
    ASSERT_EQ(code.size(), 0x1FDCu - 0x100u);
    for (const char* stated : {"offset_is 1745h", "offset_is 1E75h", "offset_is 1DAAh", "offset_is 1F00h", "offset_is 1F05h"}) {
        std::string moved = text;
        size_t at = moved.find(stated);
        ASSERT_NE(at, std::string::npos) << stated;
        moved[at + 13] = (char)(moved[at + 13] == '0' ? '1' : '0');
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(kt_nasm(moved, &out, &error)) << stated;
    }
}

}  // namespace

}  // namespace pmdb2_output_listing_test
