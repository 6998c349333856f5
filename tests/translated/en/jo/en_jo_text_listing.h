// The English build's text routines rebuilt from their description at their
// offsets: the two string routines (08A4h-08F1h) and the text box with its
// frame and frame row (6103h-62ADh), every stated return offset and polling
// point pinned by offset_is. Their instructions are fewer than the
// distances to the stated offsets where the English bytes were patched in
// place: by the rule for stretches, six NOPs before the driver call of each
// string routine (after MOV AX,1Bh / 1Ah, up to the returns 08C1h and
// 08E8h) and six before the text box's character call (up to 61D4h). DATA
// is the data segment's paragraph. With DOUBLE_BYTE_TEXT defined 1 before
// it, the text box is the Japanese build's: the same routine but for its
// characters, whose six bytes there are INC SI and the test of the space
// (8140h), with a step of 4.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_strings_listing_body;
static inline std::string en_jo_strings_listing() {
    return en_jo_listing_head(0x08A4, {}) + en_jo_strings_listing_body;
}

extern const char* const en_jo_text_box_listing_body;
static inline std::string en_jo_text_box_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x6103, {{"DATA", data_seg}}) + en_jo_text_box_listing_body;
}
