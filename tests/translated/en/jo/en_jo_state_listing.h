// The state check, death and lives rebuilt from their description at their
// offsets, one listing per stretch of the program. MAP is the segment of the
// map area and DATA the data segment (the MZ relocations' values). The
// instructions are this program's choice within the bytes they have; the
// loop of the spawn removal holds one NOP to reach its stated jump at
// 5233h; the bytes after each routine up to the next entry are not
// described (00h here).
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The state check with the death and its two restarts (3A69h), the new game state (3B34h), the rewind to the restart point (3B81h) and the placement of the player (3BBDh).
extern const char* const en_jo_state_check_listing_body;
static inline std::string en_jo_state_check_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x3A69, {{"MAP", map}, {"DATA", data}}) + en_jo_state_check_listing_body;
}

// The map attribute lookup (3CD7h).
extern const char* const en_jo_map_attribute_listing_body;
static inline std::string en_jo_map_attribute_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x3CD7, {{"MAP", map}, {"DATA", data}}) + en_jo_map_attribute_listing_body;
}

// The gauge tick (4286h) and the terrain hazard (42CDh).
extern const char* const en_jo_gauge_listing_body;
static inline std::string en_jo_gauge_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x4286, {{"MAP", map}, {"DATA", data}}) + en_jo_gauge_listing_body;
}

// The removal of the schedule's objects (51FFh).
extern const char* const en_jo_clear_spawns_listing_body;
static inline std::string en_jo_clear_spawns_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x51FF, {{"MAP", map}, {"DATA", data}}) + en_jo_clear_spawns_listing_body;
}

// The damage (5BE6h) and the setters of the lives and the tries (5BFCh, 5C0Ah).
extern const char* const en_jo_lives_listing_body;
static inline std::string en_jo_lives_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x5BE6, {{"MAP", map}, {"DATA", data}}) + en_jo_lives_listing_body;
}

// The map copy saved (5C4Ch) and restored (5C64h).
extern const char* const en_jo_map_copy_listing_body;
static inline std::string en_jo_map_copy_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x5C4C, {{"MAP", map}, {"DATA", data}}) + en_jo_map_copy_listing_body;
}
