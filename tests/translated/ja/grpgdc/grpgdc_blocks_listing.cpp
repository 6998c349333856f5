// The block layer's instructions rebuilt as a nasm listing at their offsets
// in the image: the screen block copy, the partial bands and their cell copy,
// the unrolled whole-cell copy, the left edge column with its cells and the
// two plane column copies. Every offset the driver's description states
// (entries, return offsets, loop jumps, the ends of the routines) is
// asserted.
#include "tests/translated/ja/grpgdc/grpgdc_blocks_listing.h"

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"

// The listing's text (grpgdc_blocks_listing_body.asm) after the head.
extern const char* const grpgdc_blocks_listing_body;
std::string grpgdc_blocks_listing_source() { return kt_listing_head(0) + grpgdc_blocks_listing_body; }

[[maybe_unused]] static const bool checked = kt_check_register("GRPGDC.COM", "block layer", grpgdc_blocks_listing_source);

// The screen services' listing (grpgdc_screen_listing_body.asm): the view
// save, the page clears, the halftone and the attribute test's switch.
extern const char* const grpgdc_screen_listing_body;
static std::string grpgdc_screen_listing_source() { return kt_listing_head(0) + grpgdc_screen_listing_body; }

[[maybe_unused]] static const bool screen_checked =
    kt_check_register("GRPGDC.COM", "screen services", grpgdc_screen_listing_source);
