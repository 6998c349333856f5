// The opening's generated differential check: every entry its listings
// hold, run against them from drawn states (tests/translated/op_generated.h).
#include "tests/support/kt_check.h"
#include "tests/support/kt_listing.h"
#include "tests/translated/op_generated.h"
#include "translated/programs/programs.h"

extern const KtListing op_own_listing_built;

namespace op_generated_test {

// The scenes of their own (128Ch, 1788h, 1ACCh, 21B6h, 2D42h, 352Ch) against
// their listing.
namespace {

const std::string OWN_SOURCE = kt_listing_source(op_own_listing_built);
[[maybe_unused]] const bool own_checked = kt_check_register("OP.COM", "own scenes", [] { return OWN_SOURCE; });

}  // namespace

// ---------------------------------------------------------------------------

std::vector<KtGenRow> op_rows() {
    std::vector<KtGenRow> rows = kt_op_rows();
    for (const KtGenRow& r : kt_op_vsync_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_picture_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_display_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scroll_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_text_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_file_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scene_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_own_rows()) rows.push_back(r);
    return rows;
}

const KtGenProgram op_generated = kt_op_generated(&op_module, op_rows());
KT_GENERATED_DIFF_ON(OpGeneratedTest, op_module, op_generated);

}  // namespace op_generated_test
