// The contact check (3D13h) and the mirrored x offset (3E18h) rebuilt from
// their description at their offsets: the scan of the 25 object records
// goes on to the next record through the jump at 3E06h, the routine ends
// where 3E18h begins. The instructions are this program's choice within the
// bytes they have; the stretch the description leaves open is filled with
// one-byte NOPs behind an unconditional jump (never run).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_contact_listing_body;
static inline std::string en_jo_contact_listing() {
    return en_jo_listing_head(0x3D13, {}) + en_jo_contact_listing_body;
}
