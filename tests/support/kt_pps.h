// Test support for the effect driver "PPSDRV.COM": a synthetic image.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "tests/support/kt_program.h"

// The driver's image: the jumps, "PMP", the zero old-vector words, the
// buffer words (a buffer of `size` bytes), the texts and the install's data.
KtImage kt_pps_image(uint16_t size = 0x0400);
// The driver resident as its installation leaves it: the image in a block of
// its own below the DOS arena's top (the twin in the loaded-program table),
// its data at `data`, INT 64h at its handler. Returns its segment.
uint16_t kt_pps_place(CpuState* cpu, const KtImage& image, ModuleDescriptor* twin, uint16_t data);
