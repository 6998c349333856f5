// The sound requests rebuilt from their description at their offsets: the
// song and effect-data readers (1945h-198Ah) and the wrappers of the three
// drivers (68A8h-6A5Eh), every entry, return offset and polling point
// pinned by offset_is, and the effect hold byte at 69D6h. DATA is the data
// segment's paragraph; the file layer's jo_load_file stays at 0F68h.
//
// These instructions fill every routine's space to the next entry exactly.
// The readers save every register (PUSHA, PUSH DS, PUSH ES); the song
// reader appends "2" and a zero by two byte stores and takes the data
// segment for DS through AX, the forms that fill 1945h-197Dh; the effect
// status clears DX by XOR DX,DX, the form that ends at 6A5Eh.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_readers_listing_body;
static inline std::string en_jo_readers_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x1945, {{"DATA", data_seg}}) + en_jo_readers_listing_body;
}

extern const char* const en_jo_sound_listing_body;
static inline std::string en_jo_sound_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x68A8, {{"DATA", data_seg}}) + en_jo_sound_listing_body;
}
