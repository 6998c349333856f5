// A synthetic image of the board check: its code bytes at the three entries
// (its first 32 bytes give the twin its signature); the program reads no
// other data of its image, only its two variables at 01C1h and 01C2h.
#pragma once
#include "tests/support/kt_program.h"

inline KtImage ongchk_image() {
    KtImage im = kt_image(0x100, 0x01C3 - 0x100);
    kt_image_put(im, 0x0100, {0xE8, 0x10, 0x00, 0x72, 0x09, 0xA0, 0xC2, 0x01});  // CALL 0113h ...
    kt_image_put(im, 0x0113, {0xC6, 0x06, 0xC1, 0x01, 0x00, 0xB8, 0x80, 0xFD});  // MOV BYTE [01C1h],0 ...
    kt_image_put(im, 0x0189, {0xBA, 0x88, 0x00, 0xB9, 0x04, 0x00, 0x83, 0xC2});  // MOV DX,0088h ...
    return im;
}
