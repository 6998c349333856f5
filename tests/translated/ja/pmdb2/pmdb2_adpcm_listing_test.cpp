// The ADPCM part's and the own SSG effect's routines as a listing
// (pmdb2_adpcm_listing_body.asm), held against the game's file by the game
// check and run against the translation by the generated check
// (pmdb2_generated_test.cpp); here the cases that need a frame or a
// fixture of their own.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

// The listing, assembled after the head.
extern const char* const pmdb2_adpcm_listing_body;

namespace pmdb2_adpcm_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_adpcm_checked = kt_check_register(
    "PMDB2.COM", "ADPCM part and own effects", [] { return kt_listing_head(0x100) + pmdb2_adpcm_listing_body; });

TEST(Pmdb2AdpcmListing, AssemblesToEveryStatedOffset) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_adpcm_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x0DBEu - 0x100u);
    // A stated offset moved by one no longer assembles.
    std::string moved = text;
    size_t at = moved.find("offset_is 01B4h");
    ASSERT_NE(at, std::string::npos);
    moved.replace(at, 15, "offset_is 01B5h");
    EXPECT_FALSE(kt_nasm(moved, &out, &error));
}

}  // namespace

}  // namespace pmdb2_adpcm_listing_test
