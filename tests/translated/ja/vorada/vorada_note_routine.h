// A plain routine at 1100h of the image (no entry of the overlay, so the
// interpreter runs it) that a scene test's script near-calls with its
// command 13h: it notes its registers and the INT 0Ah vector, puts the word
// at 1022h into picture 4's slot when it is not 0 and near-calls the offset
// at 1020h when there is one, then returns. Its notes lie at 1006h-1023h.
#pragma once
#include <stdint.h>

#include "tests/support/kt_program.h"

// Where the routine notes what it saw (overlay offsets).
enum : uint16_t {
    STAND_AT = 0x1100,           // the routine
    STAND_TEXT_CALLS = 0x1006,   // word: its calls
    STAND_TEXT_SI = 0x1010,      // its registers
    STAND_TEXT_CL = 0x1012,
    STAND_TEXT_DI = 0x1014,
    STAND_TEXT_DS = 0x1016,
    STAND_TEXT_ES = 0x1018,
    STAND_TEXT_VECTOR = 0x101A,  // INT 0Ah as it stood then: offset, segment
    STAND_TEXT_CALLEE = 0x1020,  // word: offset it near-calls, 0 none
    STAND_TEXT_PICTURE_4 = 0x1022,  // word: put into picture 4's slot, 0 none
};

// Puts the routine into the image, and at each offset given a script that
// calls it and ends (13h 1100h, 00h).
void vorada_note_routine(KtImage& image, std::initializer_list<uint16_t> scripts = {});
