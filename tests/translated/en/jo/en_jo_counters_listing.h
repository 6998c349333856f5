// The stage-clear tally (4446h), the stage advance (44ECh) and the counters (5AFCh-5C4Bh) rebuilt from
// their description at their offsets: the score with its carry into the
// ten-thousands digit and its extra try, and the capped additions, the
// damage and the setters, the magic spent. An FM effect is requested with
// BX and DX saved around the call. The instructions are this program's
// choice within the bytes they have; the bytes after each routine up to the
// next entry are not described (00h here, also over 5B7Ah).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The tally: the music's end, the fanfare played out over vertical syncs,
// the gauge in steps of 70h, the magic in points of 10, the lives refilled,
// twenty syncs, the shots cleared and the play effects loaded again. The
// gauge's operands take their 16-bit immediate forms and one NOP stands
// before the first loop's jump, which the stated polling point at 448Fh
// leaves to fill.
extern const char* const en_jo_tally_listing_body;
static inline std::string en_jo_tally_listing() {
    return en_jo_listing_head(0x4446, {}) + en_jo_tally_listing_body;
}

extern const char* const en_jo_advance_listing_body;
static inline std::string en_jo_advance_listing() {
    return en_jo_listing_head(0x44EC, {}) + en_jo_advance_listing_body;
}

// The score, the capped additions, the damage, the setters and the magic
// spent.
extern const char* const en_jo_counters_listing_body;
static inline std::string en_jo_counters_listing() {
    return en_jo_listing_head(0x5AFC, {}) + en_jo_counters_listing_body;
}
