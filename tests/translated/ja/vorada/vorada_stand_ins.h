// Plain programs standing at the offsets of the overlay's routines that the
// scene tests reach but that have no translation here: the script
// interpreter (40A6h) notes how it was entered, puts the word at 1022h into
// picture 4's slot when it is not 0 and near-calls the offset at 1020h when
// there is one; the skip test (31C0h) asks service 60 while the skip byte is
// set, as the overlay's does, and reports bits 4-5 of DX in CF; the text
// reset (31DBh) counts its calls; the exit (3014h) unhooks the vsync and
// returns to the host through the scene's frame. Their bodies lie at
// 1100h-11FFh of the image, their notes at 1000h-1023h.
#pragma once
#include <stdint.h>

#include "tests/support/kt_program.h"

// Where the stand-ins note what they saw (overlay offsets).
enum : uint16_t {
    STAND_SKIP_CALLS = 0x1000,   // word
    STAND_EXIT_CALLS = 0x1002,   // word
    STAND_RESET_CALLS = 0x1004,  // word
    STAND_TEXT_CALLS = 0x1006,   // word
    STAND_TEXT_SI = 0x1010,      // the interpreter's registers at its entry
    STAND_TEXT_CL = 0x1012,
    STAND_TEXT_DI = 0x1014,
    STAND_TEXT_DS = 0x1016,
    STAND_TEXT_ES = 0x1018,
    STAND_TEXT_VECTOR = 0x101A,  // INT 0Ah as it stood then: offset, segment
    STAND_TEXT_CALLEE = 0x1020,  // word: offset the interpreter near-calls, 0 none
    STAND_TEXT_PICTURE_4 = 0x1022,  // word: put into picture 4's slot, 0 none
};

// Puts the stand-ins into the image.
void vorada_stand_ins(KtImage& image);
