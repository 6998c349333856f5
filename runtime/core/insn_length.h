// Lengths of 8086/80186 instructions, taken from their bytes alone (no
// execution): what an entry's code length is measured with when the program
// file, not the descriptor, fixes it.
#pragma once
#include <stdint.h>

// Length of the instruction at code[0..avail), prefixes included; 0 when its
// bytes run past avail. *ends (when not null) is 1 for an unconditional
// transfer that ends the code: JMP (short, near, far, indirect), RET, RETF, IRET.
unsigned rt_insn_length(const uint8_t* code, unsigned avail, int* ends);

// Bytes of an entry's code hash: the instructions up to and including the
// first JMP, RET or IRET, at most 8 (and at most avail); 0 when avail is 0.
// An instruction that runs past 8 bytes or past avail is cut there.
unsigned rt_entry_code_length(const uint8_t* code, unsigned avail);
