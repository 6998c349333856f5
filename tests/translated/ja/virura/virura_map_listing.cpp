// The listing of virura_map_listing.asm, assembled by the build.
#include "tests/translated/ja/virura/virura_map_listing.h"

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"

// Declared by hand, so a name that differs from the built definition fails only at link time.
extern const KtListing virura_map_listing_built;

std::string virura_map_listing_source() {
    return kt_listing_source(virura_map_listing_built);
}

// Nothing reads this constant; its initialiser is there to run the registration during static
// initialisation.
[[maybe_unused]] static const bool virura_map_listing_checked = kt_check_register("VIRURA.COM", "map draws", virura_map_listing_source);
