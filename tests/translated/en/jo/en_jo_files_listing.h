// The main program's file layer rebuilt from its description at its offsets
// (0F1Bh-1372h): every stated return offset, polling point and inner entry
// pinned by offset_is. Where the description's instructions do not fill the
// distance to the next stated offset, one-byte NOPs make it up, at the end
// of the stretch's straight part (before a loop's head when the offset lies
// in a loop). DATA is the data segment's paragraph.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_files_listing_body;
static inline std::string en_jo_files_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x0F1B, {{"DATA", data_seg}}) + en_jo_files_listing_body;
}
