// The vertical-sync routines rebuilt from their description at their
// offsets (15A0h-1678h): the wait, the counter's read and reset, the
// installation, the removal, the handler and the words they keep in the
// code segment, every entry, polling point and variable pinned by offset_is.
//
// The installation's described steps end at 1610h, 25 bytes before the
// removal at 1629h: by the rule for stretches the listing fills them with
// NOPs after its RET, where nothing runs. The handler's IRET ends at 165Fh;
// the bytes up to the counter at 166Dh are not described and stay 00h.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_vsync_listing_body;
static inline std::string en_jo_vsync_listing() {
    return en_jo_listing_head(0x15A0, {}) + en_jo_vsync_listing_body;
}
