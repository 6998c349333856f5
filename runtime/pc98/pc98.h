// The emulated PC-98 machine: clock, scheduler, ports.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// I/O ports; each charges the emulated time of the access first.
uint8_t pc98_in8(CpuState* cpu, uint16_t port);
uint16_t pc98_in16(CpuState* cpu, uint16_t port);
void pc98_out8(CpuState* cpu, uint16_t port, uint8_t value);
void pc98_out16(CpuState* cpu, uint16_t port, uint16_t value);

// Brings the machine up to cpu->cycles, delivers interrupts, sets the next deadline.
void pc98_run_scheduler(CpuState* cpu);
// Adds the emulated time of a native service to cycles.
void pc98_charge_us(CpuState* cpu, uint32_t microseconds);

// Frame ends processed since start.
int32_t pc98_frame_counter();
