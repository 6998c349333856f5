// The player's screen bounds (32B0h), the scrolling (334Dh) and the player
// reset (3A08h) rebuilt from their description at their offsets. Their
// instructions are this program's choice within the bytes they have; after
// each RET the bytes to the next entry are not described (00h here).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_view_listing_body;
static inline std::string en_jo_view_listing() {
    return en_jo_listing_head(0x32B0, {}) + en_jo_view_listing_body;
}
