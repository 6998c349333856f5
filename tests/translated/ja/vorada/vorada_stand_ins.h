// A plain program standing at the offset of the overlay's script
// interpreter (40A6h), which has no translation here, for the scene tests:
// it notes how it was entered (its registers and the INT 0Ah vector), puts
// the word at 1022h into picture 4's slot when it is not 0 and near-calls
// the offset at 1020h when there is one, then returns. Its body lies at
// 1100h-11FFh of the image, its notes at 1006h-1023h. The image is then
// placed with a twin of vorada_without_interpreter().
#pragma once
#include <stdint.h>

#include "tests/support/kt_program.h"

// Where the stand-in notes what it saw (overlay offsets).
enum : uint16_t {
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

// Puts the stand-in into the image.
void vorada_text_stand_in(KtImage& image);
// The overlay's descriptor without a row at the interpreter's offset, so that
// a twin of it leaves the stand-in's bytes there to the interpreter.
const ModuleDescriptor* vorada_without_interpreter();
