// The host services of the main program rebuilt from their descriptions at
// their offsets: the two dispatchers, the variable and spawn-list services,
// the counter, query and player services. Where the described instructions
// leave a choice of encoding, the one that fits the routine's bytes up to the
// next entry is taken (XCHG for a register copy whose source dies, ADD with
// the list base in SI).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The enemy dispatcher at 45B0h and the story dispatcher at 63FCh (each from
// its own origin: `story` picks which).
extern const char* const en_jo_service_dispatch_listing_body;
static inline std::string en_jo_dispatch_listing(bool story) {
    return en_jo_listing_head(story ? 0x63FC : 0x45B0, {{"STORY", story}}) + en_jo_service_dispatch_listing_body;
}

// The variable getters and setters, the spawn lists and the bare RET, from
// 4FADh to 6D40h (the routines of other families between them are zeros).
extern const char* const en_jo_variable_services_listing_body;
static inline std::string en_jo_variable_services_listing(uint16_t data) {
    return en_jo_listing_head(0x4FAD, {{"DATA", data}}) + en_jo_variable_services_listing_body;
}

// The counter, score, query and player services, from 4FC1h to 6CF0h; the
// routines they call are the translation's.
extern const char* const en_jo_counter_services_listing_body;
static inline std::string en_jo_counter_services_listing(uint16_t data) {
    return en_jo_listing_head(0x4FC1, {{"DATA", data}}) + en_jo_counter_services_listing_body;
}

// The camera, view and player-position services and the per-frame camera
// step, from 4405h to 6CC2h; the trail clear (2C06h) is the translation's.
extern const char* const en_jo_camera_services_listing_body;
static inline std::string en_jo_camera_services_listing(uint16_t data) {
    return en_jo_listing_head(0x4405, {{"DATA", data}}) + en_jo_camera_services_listing_body;
}

// The door-list and map-editing services, from 6526h to 67E4h. The paste's
// described steps leave bytes before its first call (13 in the working
// map's pass, 17 in the saved copy's), which both runs hold as NOPs; the
// copy's second pass takes BP from SI by LEA with a byte displacement, the
// mark loop's compare and step their word immediates, to fill the bytes up
// to the stated returns.
extern const char* const en_jo_map_services_listing_body;
static inline std::string en_jo_map_services_listing(uint16_t data, uint16_t map) {
    return en_jo_listing_head(0x6526, {{"DATA", data}, {"MAP", map}}) + en_jo_map_services_listing_body;
}

// The frame runners, the object-table clear, the slot sprite and the
// decoder call, from 6873h to 6CE3h. The slot sprite loads DS through BP
// (AH is already 0 for the index) and steps SI and DI by word immediates to
// fill its bytes up to the stated return.
extern const char* const en_jo_frame_services_listing_body;
static inline std::string en_jo_frame_services_listing(uint16_t data, uint16_t driver) {
    return en_jo_listing_head(0x6873, {{"DATA", data}, {"DRIVER", driver}}) + en_jo_frame_services_listing_body;
}
