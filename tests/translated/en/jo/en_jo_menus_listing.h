// The menus and the continue file rebuilt from their description at their
// offsets, every stated return offset, polling point and inner entry pinned
// by offset_is: the title with its options screen (02A9h-0680h), the
// game-over menu (06A0h-07D4h), the tries' count that leads
// to it (5B7Ah-5B8Dh), the continue file's reader and writer (07D5h-089Ch)
// and the general file writer with its create, write and close
// (1387h-1421h).
//
// Where the distances are longer than the steps in their shortest forms,
// the rule for stretches holds: counted NOPs, five in each title cursor
// set-up before its step test, one before the options' music load (04BAh),
// two before the effect call of the options' switch set to 0 (0532h), one
// in the game-over cursor's, two before the writer's piece call (139Ch) and
// four before the piece loop's LOOP (13ECh). Jumps beyond the short range
// are JNZ over a near JMP; the options' other input words reach the drawing
// through the near JMP after the tune's POP SI (04D4h).
// DATA is the data segment's paragraph.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_title_listing_body;
static inline std::string en_jo_title_listing() {
    return en_jo_listing_head(0x02A9, {}) + en_jo_title_listing_body;
}

extern const char* const en_jo_game_over_listing_body;
static inline std::string en_jo_game_over_listing() {
    return en_jo_listing_head(0x06A0, {}) + en_jo_game_over_listing_body;
}

extern const char* const en_jo_continue_listing_body;
static inline std::string en_jo_continue_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x07D5, {{"DATA", data_seg}}) + en_jo_continue_listing_body;
}

extern const char* const en_jo_file_writer_listing_body;
static inline std::string en_jo_file_writer_listing() {
    return en_jo_listing_head(0x1387, {}) + en_jo_file_writer_listing_body;
}

extern const char* const en_jo_lose_count_listing_body;
static inline std::string en_jo_lose_count_listing() {
    return en_jo_listing_head(0x5B7A, {}) + en_jo_lose_count_listing_body;
}
