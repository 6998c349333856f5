// The main program's picture-slot loaders and the decoder's two calls
// rebuilt from their description at their offsets (1680h-175Ah,
// 19A6h-1B24h): the name copy, the sentinel, the
// slot pointer, the next slot's address (MUL by 0800h for the whole 32 KB
// pieces), the index file, the sentinel check with its jump to jo_quit,
// every stated return offset and polling point pinned by offset_is, NOPs
// where the instructions do not fill the distance. One place differs from
// the description: the paragraph behind the file is kept on the stack, not
// in the next slot's pointer, so that a slot reloaded alone leaves the
// pointer of the slot above it as it was. The decoder's calls: the slot's
// file far-called into the decoder, to the screen with the palette turned
// into red, green, blue (11 NOPs before that loop), or into the plane
// buffers behind the slot under the sentinel. DATA is the data segment's
// paragraph, BUF the file buffer's, DRIVER the driver area's.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_slots_listing_body;
static inline std::string en_jo_slots_listing(uint16_t data_seg, uint16_t buffer_seg, uint16_t driver_seg) {
    return en_jo_listing_head(0x1680, {{"DATA", data_seg}, {"BUF", buffer_seg}, {"DRIVER", driver_seg}}) +
           en_jo_slots_listing_body;
}
