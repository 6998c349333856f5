// DOS: process model and interrupt services.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// Every INT of translated code and of the interpreter.
void dos_int(CpuState* cpu, uint8_t n);
