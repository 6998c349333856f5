// The stage title (5C7Ch-609Eh: the sequence, its extra plane, its reveal
// picture, the line copy and the fourth-plane OR copy), the visual scene
// (609Fh-60F7h, its scene table at 60F8h following) and the picture after a
// cleared stage with the text row fill (62B6h-6355h), rebuilt from their
// description at their offsets, every polling point, inner return and entry
// pinned by offset_is. The instructions are the 186's (as the program's
// PUSHA, IMUL and shifts by a count need): a jump takes its short form where
// it reaches, and a conditional jump that does not is the opposite short
// jump over a JMP (two instructions).
//
// Where the described steps end short of a stated offset, NOPs fill the
// distance just before it (counted, one instruction each): five before the
// hold's jump at 5D70h, four before the dissolve step's jump at 5DD4h, two
// before the second sequence's extra-picture loop at 5E92h, two before its
// first wait's loop at 5EDEh, two before its dissolve's word loop at 5F2Eh
// and four before the scene's far call (return 60EAh). The byte after the RET of
// 5F84h and of 5FCCh is not described (a NOP here, never run).
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// 5C7Ch-609Eh; DATA: the data segment as the loader fills it in.
extern const char* const en_jo_stage_title_listing_body;
static inline std::string en_jo_stage_title_listing(uint16_t data) {
    return en_jo_listing_head(0x5C7C, {{"DATA", data}}) + en_jo_stage_title_listing_body;
}

// 609Fh-60F7h; the segments as the loader fills them in.
extern const char* const en_jo_scene_listing_body;
static inline std::string en_jo_scene_listing(uint16_t data, uint16_t enemy_area, uint16_t map_area) {
    return en_jo_listing_head(0x609F, {{"DATA", data}, {"ENEMY_AREA", enemy_area}, {"MAP_AREA", map_area}}) +
           en_jo_scene_listing_body;
}

// 62B6h-6355h.
extern const char* const en_jo_picture_listing_body;
static inline std::string en_jo_picture_listing() {
    return en_jo_listing_head(0x62B6, {}) + en_jo_picture_listing_body;
}
