// The resume service (its tests, the first bank's voice loads, its end) and
// the skip to a bar as a listing (pmdb2_resume_listing_body.asm), held
// against the game's file by the game check and run against the
// translation by the generated check (pmdb2_generated_test.cpp).
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"

// The listing, assembled after the head.
extern const char* const pmdb2_resume_listing_body;

namespace pmdb2_resume_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_resume_checked = kt_check_register(
    "PMDB2.COM", "resume and skip to a bar", [] { return kt_listing_head(0x100) + pmdb2_resume_listing_body; });

// Every stated offset is asserted: one moved no longer assembles.
TEST(Pmdb2ResumeListing, AssemblesToEveryStatedOffset) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_resume_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x2580u - 0x100u);
    EXPECT_EQ(kt_nasm_moved_offsets_fail(text, {"offset_is 2458h", "offset_is 24A2h", "offset_is 24D8h",
                                                "offset_is 255Ch", "offset_is 256Ch", "offset_is 2580h"}),
              "");
}

}  // namespace

}  // namespace pmdb2_resume_listing_test
