// The driver's listing (pdr_listing_body.asm) in the game check's registry:
// the generated check runs every entry it holds against the translation.
#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"

// The listing's text, assembled after the head.
extern const char* const pdr_listing_body;

namespace pdr_listing_test {

namespace {

[[maybe_unused]] const bool pdr_checked = kt_check_register(
    "PDR.COM", "resident and install-time routines", [] { return kt_listing_head(0x100) + pdr_listing_body; });

}  // namespace

}  // namespace pdr_listing_test
