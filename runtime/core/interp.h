// The x86-16 interpreter for code without translation.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// Interprets from CS:ip until the code returns past the stack it started with.
void rt_interpret(CpuState* cpu, uint16_t ip);
// Near call of interpreted code: a translated entry when there is one, else
// a nested interpretation.
void rt_interp_near_call(CpuState* cpu, uint16_t target);
