// The platform probe (398Ch) rebuilt from its description at its offset.
// Its instructions are this program's choice within the bytes it has;
// after its RET the bytes to the player reset (3A08h) are not described
// (00h here).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_platforms_listing_body;
static inline std::string en_jo_platforms_listing() {
    return en_jo_listing_head(0x398C, {}) + en_jo_platforms_listing_body;
}
