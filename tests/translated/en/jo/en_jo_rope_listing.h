// The rope swing (2994h) rebuilt from its description at its offset, with
// its inner entries 299Ah (the first jump), 29AAh (the release's last step),
// 2A42h (after DX = 2r), 2A62h (after AX = world x - view x) and 2A86h (the
// update's first jump), each pinned by offset_is. Where the stated steps do
// not fill the distance to the next stated offset the routine runs on
// through NOPs: two before 29AAh, eight before 2A42h and four before 2A62h;
// the thrown-off release, which does not fit before 29AAh, stands behind
// its RET and ends with its own. After the last RET the bytes to 2AECh are
// not described (00h here).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_rope_listing_body;
static inline std::string en_jo_rope_listing() {
    return en_jo_listing_head(0x2994, {}) + en_jo_rope_listing_body;
}
