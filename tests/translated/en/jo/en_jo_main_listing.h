// The main routine's small routines rebuilt from their description at their
// offsets: the frame pacing (018Dh-0197h) and the decimal reader (08FEh),
// every stated return offset and polling point pinned by offset_is.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The main routine up to the frame pacing (0000h-018Dh): the stage number,
// the start-up, the stage start, the frame loop, the game-over sequence and
// the two reduced frames. DATA is the data segment's paragraph, STACK the
// stack's.
extern const char* const en_jo_main_routine_listing_body;
static inline std::string en_jo_main_routine_listing(uint16_t data_seg, uint16_t stack_seg) {
    return en_jo_listing_head(0x0000, {{"DATA", data_seg}, {"STACK", stack_seg}}) + en_jo_main_routine_listing_body;
}

// The frame pacing at 018Dh.
extern const char* const en_jo_frame_wait_listing_body;
static inline std::string en_jo_frame_wait_listing() {
    return en_jo_listing_head(0x018D, {}) + en_jo_frame_wait_listing_body;
}

// The decimal reader at 08FEh: the digit test subtracts 30h and compares
// with 9, so a character below 30h fails as one above 39h does.
extern const char* const en_jo_read_decimal_listing_body;
static inline std::string en_jo_read_decimal_listing() {
    return en_jo_listing_head(0x08FE, {}) + en_jo_read_decimal_listing_body;
}

// The stage-clear path (0197h-023Bh), the frame body (023Bh), the frame's
// drawing (0253h) and the three screen updates (0276h, 0286h, 0296h), up to
// the title at 02A9h. STORY is the story overlay area's paragraph, DATA the
// data segment's.
extern const char* const en_jo_frame_listing_body;
static inline std::string en_jo_frame_listing(uint16_t data_seg, uint16_t story_seg) {
    return en_jo_listing_head(0x0197, {{"DATA", data_seg}, {"STORY", story_seg}}) + en_jo_frame_listing_body;
}

// The set-up (0E10h-0E5Bh) and the random number (0EC3h-0F0Bh), with NOPs
// before each of the random number's three loops where its instructions do
// not reach the stated jump.
extern const char* const en_jo_setup_listing_body;
static inline std::string en_jo_setup_listing() {
    return en_jo_listing_head(0x0E10, {}) + en_jo_setup_listing_body;
}
