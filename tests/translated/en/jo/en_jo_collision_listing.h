// The player's jump, gravity and collision rebuilt from their description
// at their offsets: the push reset (2F4Fh), the movement and collision
// (2F5Ah) with the push hold (328Eh) and the landing (329Ah), the jump
// (346Fh), the solid point (3928h), which runs into the platform test at
// 398Ch, and the ladder column (43D2h). Every entry is pinned by offset_is;
// no return or polling offset inside them is stated, so the listing's own
// instructions fix them. 2F4Fh, 328Eh and 329Ah fill their rooms exactly;
// the solid point's stated steps end 20 bytes before the platform test, and
// the routine runs on through 20 NOPs into it; after the other RETs the
// bytes to the next entry are not described (00h here). MAPSEG is the map's
// segment (load segment + 5B59h).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_collision_listing_body;
static inline std::string en_jo_collision_listing() {
    return en_jo_listing_head(0x2F4F, {}) + en_jo_collision_listing_body;
}

extern const char* const en_jo_jump_listing_body;
static inline std::string en_jo_jump_listing() {
    return en_jo_listing_head(0x346F, {}) + en_jo_jump_listing_body;
}

extern const char* const en_jo_solid_listing_body;
static inline std::string en_jo_solid_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x3928, {{"MAPSEG", map_seg}}) + en_jo_solid_listing_body;
}

extern const char* const en_jo_ladder_column_listing_body;
static inline std::string en_jo_ladder_column_listing() {
    return en_jo_listing_head(0x43D2, {}) + en_jo_ladder_column_listing_body;
}
