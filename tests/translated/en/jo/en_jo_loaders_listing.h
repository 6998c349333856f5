// The main program's fixed-area loaders rebuilt from their description at
// their offsets: the map, tile, driver, palette, story, overlay and
// status-sheet loaders (175Ah-1945h), the decoder's (198Ah), the guarded load (1B54h)
// and the visual-scene overlay's (1BAFh), every stated return offset pinned by offset_is, NOPs
// where the instructions do not fill the distance. DATA is the data
// segment's paragraph, L the load segment; LIMIT the overlay area's read
// limit of the build; BUF the file buffer's paragraph, STORY the story
// overlay area's.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

struct EnJoLoadersListing {
    std::string first, magload, guarded;  // at 175Ah, 198Ah, 1B54h
};

extern const char* const en_jo_loaders_listing_body;
extern const char* const en_jo_picture_loader_listing_body;
extern const char* const en_jo_guarded_loader_listing_body;
static inline EnJoLoadersListing en_jo_loaders_listing(uint16_t L, uint16_t limit) {
    const std::vector<std::pair<const char*, uint16_t>> def = {
        {"DATA", (uint16_t)(L + 0x06E7)},  {"MAP", (uint16_t)(L + 0x5B59)}, {"ENEMY", (uint16_t)(L + 0x6A5A)},
        {"DRIVER", (uint16_t)(L + 0x6ED8)}, {"LIMIT", limit},                {"BUF", (uint16_t)(L + 0x5119)},
        {"STORY", (uint16_t)(L + 0x747B)}};
    EnJoLoadersListing l;
    l.first = en_jo_listing_head(0x175A, def) + en_jo_loaders_listing_body;
    l.magload = en_jo_listing_head(0x198A, def) + en_jo_picture_loader_listing_body;
    l.guarded = en_jo_listing_head(0x1B54, def) + en_jo_guarded_loader_listing_body;
    return l;
}
