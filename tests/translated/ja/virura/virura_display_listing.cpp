// The listing of virura_display_listing.asm, assembled by the build.
#include "tests/translated/ja/virura/virura_display_listing.h"

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"

// Defined elsewhere, so the name and type here must match that definition or the link fails.
extern const KtListing virura_display_listing_built;

std::string virura_display_listing_source() {
    return kt_listing_source(virura_display_listing_built);
}

// The initialiser runs the registration during static initialisation, before any explicit call; it
// passes the function itself, not its text.
[[maybe_unused]] static const bool virura_display_listing_checked = kt_check_register("VIRURA.COM", "display routines", virura_display_listing_source);
