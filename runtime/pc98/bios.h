// Native BIOS services: the INT 18h subset, INT DCh, and fixed answers for
// the driver interrupts 60h, 63h and 64h while no driver has hooked them.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

extern uint16_t bios_song_segment;    // fallback song buffer of INT 60h; 0 when none
extern uint16_t bios_effect_segment;  // fallback effect buffer of INT 64h; 0 when none

// Serves INT n; 1 when n is one of 18h, 60h, 63h, 64h, DCh, else 0.
int bios_int(CpuState* cpu, uint8_t n);
// 1 for the INT 18h calls that only read the keyboard (AH=01h sense, AH=04h
// key-group state): they change nothing, and what they answer changes only
// in the scheduler's work (frame ends, interrupts), never inside a loop that
// stays between two polling points.
static inline int bios_keyboard_read_only(uint8_t n, uint8_t ah) {
    return n == 0x18 && (ah == 0x01 || ah == 0x04);
}
// Forgets the first-call log flags and the fallback buffers.
void bios_reset();
