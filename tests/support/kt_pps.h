// Test support for the effect driver "PPSDRV.COM": a synthetic image.
#pragma once
#include <stdint.h>

#include "tests/support/kt_program.h"

// The driver's image: the jumps, "PMP", the zero old-vector words, the
// buffer words (a buffer of `size` bytes), the texts and the install's data.
KtImage kt_pps_image(uint16_t size = 0x0400);
