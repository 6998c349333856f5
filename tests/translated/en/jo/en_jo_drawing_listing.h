// The player drawing and the map layers rebuilt from their description at
// their offsets, one listing per stretch of routines. Their instructions
// are this program's choice within the bytes they have; where a routine
// does not fill its room, the bytes after its RET up to the next entry are
// not described (00h here). The first: the pose check (2397h) and the
// trail with its images (23F8h, 247Dh, 24A5h, 24B4h; the shift, the newest
// position and the newest sprite fill their rooms exactly); DATA is the
// data segment the trail routine loads. The next: the shot record's
// creation and freeing (4211h, 4277h).
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_trail_listing_body;
static inline std::string en_jo_trail_listing(uint16_t data) {
    return en_jo_listing_head(0x2397, {{"DATA", data}}) + en_jo_trail_listing_body;
}

extern const char* const en_jo_shot_record_listing_body;
static inline std::string en_jo_shot_record_listing() {
    return en_jo_listing_head(0x4211, {}) + en_jo_shot_record_listing_body;
}

// The weapon drawing (24CEh) with the rope's inner entry (2590h) and the
// swing's hit box (25FDh with its inner entries 260Dh and 2613h). The
// rope's x in pixels ends where the inner entry begins; between the
// swing's RET and it, and after the two RETs, the bytes are not described.
extern const char* const en_jo_weapon_listing_body;
static inline std::string en_jo_weapon_listing() {
    return en_jo_listing_head(0x24CE, {}) + en_jo_weapon_listing_body;
}

// The shot drawing (3E27h): the weapon, then the live shots 1-8 (the loop
// too long for LOOP, closed by a near JMP); after its RET the bytes to the
// shot pass (3EE9h) are not described.
extern const char* const en_jo_shot_drawing_listing_body;
static inline std::string en_jo_shot_drawing_listing() {
    return en_jo_listing_head(0x3E27, {}) + en_jo_shot_drawing_listing_body;
}

// The player drawing (2210h) up to the hurt pose (2397h); after its RET the
// bytes are not described.
extern const char* const en_jo_draw_player_listing_body;
static inline std::string en_jo_draw_player_listing() {
    return en_jo_listing_head(0x2210, {}) + en_jo_draw_player_listing_body;
}

// The pose choice (27A0h) with its nine inner entries, up to the rope swing
// (2994h). The rules are tested in order at the front, each rule's body
// lies further on (every jump goes forward: the routine has no polling
// point); the bytes after the RETs that end a stretch are not described.
// Between the walk test's compare (282Fh) and its jump (2837h) the pose is
// read into AL, which changes no flag.
extern const char* const en_jo_pose_listing_body;
static inline std::string en_jo_pose_listing() {
    return en_jo_listing_head(0x27A0, {}) + en_jo_pose_listing_body;
}

// The view offsets kept inside the map (5486h), the front layer (5571h),
// the map through service 7 (55A7h) and the redraw service (65FDh). MAPSEG
// is the map area's segment, DATA the data segment. The clamp, the front
// layer, the service-7 map and the redraw fill their rooms exactly; after
// the other RETs the bytes to the next entry are not described. The main
// layer, the back layer and the doors follow in their places.
extern const char* const en_jo_layers_listing_body;
static inline std::string en_jo_layers_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x5486, {{"MAPSEG", map_seg}}) + en_jo_layers_listing_body;
}

extern const char* const en_jo_redraw_listing_body;
static inline std::string en_jo_redraw_listing(uint16_t data) {
    return en_jo_listing_head(0x65FD, {{"DATA", data}}) + en_jo_redraw_listing_body;
}
