// The dispatcher: far calls and jumps, program entry, indirect transfers,
// code without translation, interrupts into guest handlers.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// rt_far_call, rt_far_jump, rt_call_indirect, rt_jump_indirect and
// rt_continue_at are declared in cpu.h.
void rt_program_entry(CpuState* cpu, uint16_t seg, uint16_t off);
// Runs the guest handler of interrupt vector n to completion.
void rt_int_guest(CpuState* cpu, uint8_t n);
