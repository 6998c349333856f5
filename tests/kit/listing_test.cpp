// The listings the build assembles and embeds: their bytes are nasm's of
// their own text (the splicing of pieces and the embedding lose nothing),
// kt_nasm serves that text with them, and their labels stand where nasm put
// them.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"

extern const KtListing boot_listing_built;
extern const KtListing virura_map_listing_built;
extern const KtListing kt_enemy2_stage_listing_built;
extern const KtListing en_jo_rope_listing_body_built;
extern const KtListing en_jo_counters_listing_body_built;

namespace listing_test {

TEST(KtListing, TheBuildsBytesAreNasmsOfTheEmbeddedText) {
    for (const KtListing* l : {&boot_listing_built, &virura_map_listing_built}) {
        SCOPED_TRACE(l->name);
        const std::vector<uint8_t> built(l->bytes, l->bytes + l->size);
        // A define in front makes the text another source: nasm assembles it
        // at run time.
        std::vector<uint8_t> run, served;
        std::string error;
        ASSERT_TRUE(kt_nasm("%define KT_AT_RUN_TIME 1\n" + std::string(l->text, l->text_size), &run, &error))
            << error;
        EXPECT_EQ(run, built);
        ASSERT_TRUE(kt_nasm(kt_listing_source(*l), &served, &error)) << error;
        EXPECT_EQ(served, built);
    }
}

TEST(KtListing, SplicedPiecesAndLoneAssemblyBlock) {
    // The burst macro's piece is spliced into the text, the lone assembly's
    // include is kept for nasm to skip.
    const std::string text(kt_enemy2_stage_listing_built.text, kt_enemy2_stage_listing_built.text_size);
    EXPECT_EQ(text.find("%include \"kt_enemy_burst.inc\""), std::string::npos);
    EXPECT_NE(text.find("%macro burst_body 3"), std::string::npos);
    EXPECT_NE(text.find("    %include \"kt_enemy_library_listing.asm\""), std::string::npos);
    EXPECT_EQ(text.size(), kt_enemy2_stage_listing_built.text_size);
    EXPECT_EQ(strlen(kt_enemy2_stage_listing_built.text), text.size());
}

TEST(KtListing, LabelsStandWhereNasmPutThem) {
    struct Case {
        const KtListing* listing;
        const char* label;
        long at;
    };
    const Case cases[] = {
        {&boot_listing_built, "main", 0x01A6},          // after gap_to 01A6h
        {&boot_listing_built, "refused", 0x01C4},       // offset_is 01C4h
        {&en_jo_rope_listing_body_built, "rope", 0x2994},  // at the lone assembly's origin
        {&en_jo_counters_listing_body_built, "add_score.carry", 0x5B25},  // a local label after offset_is
        {&boot_listing_built, "no_such_label", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(kt_listing_symbol(*c.listing, c.label), c.at) << c.label;
}

}  // namespace listing_test
