// The opening's caption routine rebuilt as a listing at its offset, so that
// the game check and the generated check run it against the translation.
#include <string>

#include "tests/support/kt_check.h"
#include "tests/support/kt_listing.h"

extern const KtListing op_caption_listing_built;

namespace op_caption_listing_test {

namespace {

const std::string CAPTION_SOURCE = kt_listing_source(op_caption_listing_built);
[[maybe_unused]] const bool op_checked =
    kt_check_register("OP.COM", "caption", [] { return CAPTION_SOURCE; });

}  // namespace

}  // namespace op_caption_listing_test
