// The input routines rebuilt from their description at their offsets
// (1BD0h-1E08h): the wait for release, the input word, the demo recorder
// and player, the key groups, the joystick bits and the key-buffer flush,
// every entry, return offset and polling point pinned by offset_is. DATA is
// the data segment's paragraph.
//
// Where the described instructions do not fill the space to the next stated
// offset, one-byte NOPs follow them: one after MOV CX,000Ah (1BF0h, run
// once a read), and behind the RETs of the recorder (to 1C9Ah) and of the
// player (to 1CEAh), where nothing runs. The recorder's own instructions
// (how its position follows a frame behind an open run) are this
// program's choice within the bytes it has.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_input_listing_body;
static inline std::string en_jo_input_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x1BD0, {{"DATA", data_seg}}) + en_jo_input_listing_body;
}
