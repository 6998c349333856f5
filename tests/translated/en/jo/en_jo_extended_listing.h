// The main program's copy to extended memory rebuilt from its description at
// its offsets (1422h-15A0h): the copy, the descriptor base and the fetch,
// every stated return offset and polling point pinned by offset_is, NOPs
// where the description's instructions do not fill the distance to the next
// stated offset. Two places hold more than the description: the copy's
// block move is followed by a JC that ends the copy unfinished when the move
// fails (which the shorter CMP CH,40h and XCHG CX,AX make room for), and the
// sound flag is read as CS:9902h, the same byte as DS:2A92h. DATA is the
// data segment's paragraph; the file layer is called at its offsets.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_extended_listing_body;
static inline std::string en_jo_extended_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x1422, {{"DATA", data_seg}}) + en_jo_extended_listing_body;
}
