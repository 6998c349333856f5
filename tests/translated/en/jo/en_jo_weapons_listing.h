// The player's attack and weapons rebuilt from their description at their
// offsets: the attack (2AECh, inner entry 2AF1h), the weapon trigger
// (2B56h), the five weapon routines (2BE6h, 2BE7h, 2C1Ch, 2C83h, 2CA8h),
// the trail's clearing (2C06h), weapon 4's shot (2CA9h), the clearing of
// the shot records (2678h) and the shot pass (3EE9h). Every entry is pinned
// by offset_is; no return offset inside them is stated, so the listing's
// own instructions fix them. The shield, the trail's clearing, the freeze,
// the clearing of the shots and the shot pass fill their rooms (the last
// two up to 268Dh and the per-shot table at 3F17h); after the other RETs
// the bytes to the next entry are not described (00h here, the weapon
// table at 2BDCh put back by the tests).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_weapons_listing_body;
static inline std::string en_jo_weapons_listing() {
    return en_jo_listing_head(0x2AEC, {}) + en_jo_weapons_listing_body;
}

extern const char* const en_jo_clear_shots_listing_body;
static inline std::string en_jo_clear_shots_listing() {
    return en_jo_listing_head(0x2678, {}) + en_jo_clear_shots_listing_body;
}

extern const char* const en_jo_shot_pass_listing_body;
static inline std::string en_jo_shot_pass_listing() {
    return en_jo_listing_head(0x3EE9, {}) + en_jo_shot_pass_listing_body;
}
