// The status display (571Ah-5AFBh) and the record drawn at DS:0004h
// (089Dh) rebuilt from their description at their offsets: the whole strip,
// the frame row with the caption, the two text routines (service 15 with a
// line step of 8, service 16 with 16; the latter returns from its put at
// 588Ah and goes back through 588Bh after a drawn, skipped or new-line byte
// and through 5890h after a blank), the cached fields and the digit
// routines. The instructions are this program's choice within the bytes
// they have; a run of the same sprite loads SI once. The bytes between the
// routines are not described (00h here).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_hud_listing_body;
static inline std::string en_jo_hud_listing() {
    return en_jo_listing_head(0x089D, {}) + en_jo_hud_listing_body;
}
