// The weapon shot routines rebuilt from their description at their offsets:
// the two that keep the shot (3F21h, 3F84h), the end of a shot (3F80h), the
// spiral (3F22h, returns 3F3Eh and 3F5Dh), the circling shot (3F85h with the
// inner entry 4000h; returns 4006h, 4021h, 4031h, 407Ch, 40B9h, 411Fh; the
// target scan's loop at 4129h), the step along a direction (4199h, running
// into 4200h) and the direction finder (6D40h, return 6D4Fh; 6D52h with its
// table loop at 6DD8h before the table at 6DE2h).
// Where the instructions do not fill the distance to a stated offset, the
// listing holds one-byte NOPs: run and counted before 4200h (one) and
// between the division and the table search of 6D52h (three); never run
// after the JMP to the second state test (two, before 3F97h), after the RET
// at 401Ch (one), after the JMP to the taken target in the scan (two); the
// bytes from 4190h to 4199h after the circle's RET are not described.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_shots_listing_body;
static inline std::string en_jo_shots_listing() {
    return en_jo_listing_head(0x3F21, {}) + en_jo_shots_listing_body;
}

extern const char* const en_jo_direction_finder_listing_body;
static inline std::string en_jo_direction_finder_listing() {
    return en_jo_listing_head(0x6D40, {}) + en_jo_direction_finder_listing_body;
}
