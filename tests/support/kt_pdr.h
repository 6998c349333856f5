// Test support for the PCM driver "PDR.COM": a synthetic image (the jumps,
// "PDR" and a level table) and a placing helper that leaves the driver
// resident as its installation does, for the tests of the driver itself and
// of the programs and drivers that call it.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "tests/support/kt_program.h"

// The image from 0100h to the end of its work area, with the level table
// `levels` (256 bytes).
KtImage kt_pdr_image(const uint8_t* levels);

// The image with the installation's messages and tables, for runs of the
// install by EXEC; with `levels` (256 bytes) as its level table, else zeros.
KtImage kt_pdr_install_image(const uint8_t* levels = nullptr);

// Copies the image into a block of its own below the DOS arena's top as a
// resident program (the twin in the loaded-program table), with the work
// words of a first run (OPNA at 0188h, timer base 34650, write delay 2),
// vectors 08h = seg:02FCh and 63h = seg:0103h, the interval timer at the
// period of the timer base and IRQ 0 masked. Returns the driver's segment.
uint16_t kt_pdr_place(CpuState* cpu, const KtImage& image, ModuleDescriptor* twin, uint8_t restart_mode = 1);
