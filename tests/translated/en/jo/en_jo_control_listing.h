// The player's frame routine and its control steps rebuilt from their
// description at their offsets: the frame (268Dh) with the speed keys, the
// pause and the world position (2734h, 2766h, 2785h), the momentum (2D46h),
// the door scan and the door (2E65h, 2EECh), the pre-dispatch with its jump
// through the direction table (35C5h), and the tile lookup, the conveyors
// and the conveyor tile (4336h, 4358h, 43B5h). Every entry is pinned by
// offset_is; no return offset inside them is stated, so the listing's own
// instructions fix them. After each RET the bytes to the next entry are not
// described (00h here). MAPSEG is the map's segment (load segment + 5B59h).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_player_frame_listing_body;
static inline std::string en_jo_player_frame_listing() {
    return en_jo_listing_head(0x268D, {}) + en_jo_player_frame_listing_body;
}

extern const char* const en_jo_momentum_doors_listing_body;
static inline std::string en_jo_momentum_doors_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x2D46, {{"MAPSEG", map_seg}}) + en_jo_momentum_doors_listing_body;
}

extern const char* const en_jo_dispatch_listing_body;
static inline std::string en_jo_dispatch_listing() {
    return en_jo_listing_head(0x35C5, {}) + en_jo_dispatch_listing_body;
}

extern const char* const en_jo_conveyor_listing_body;
static inline std::string en_jo_conveyor_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x4336, {{"MAPSEG", map_seg}}) + en_jo_conveyor_listing_body;
}
