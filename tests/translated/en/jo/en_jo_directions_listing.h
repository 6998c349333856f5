// The player's direction handlers and their shared steps rebuilt from their
// description at their offsets (3632h-3928h), every entry and return offset
// pinned by offset_is.
//
// Where the described instructions do not fill the space to the next stated
// offset: the right and left handlers hold three NOPs before their facing
// calls (to 3660h and 367Eh), which run; after the RETs of 3632h, 364Bh,
// 3669h, 3687h, 3693h, the up and down steps and the walks, the bytes to the
// next entry are not described (00h here). The instructions of the up and
// down steps and of the walks after their calls are this program's choice
// within the bytes they have; the platform cue, the ladder pushes, the
// facing and the rope pump fill their space exactly.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_directions_listing_body;
static inline std::string en_jo_directions_listing() {
    return en_jo_listing_head(0x3632, {}) + en_jo_directions_listing_body;
}
