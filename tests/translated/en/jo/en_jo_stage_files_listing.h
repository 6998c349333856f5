// The main program's stage-file services rebuilt from their description at
// their offsets (67E4h-6873h): the list of ten words and the four services
// of one loader each, every stated return offset pinned by offset_is. The
// loaders are called at their offsets.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_stage_files_listing_body;
static inline std::string en_jo_stage_files_listing() {
    return kt_listing_head(0x67E4) + en_jo_stage_files_listing_body;
}
