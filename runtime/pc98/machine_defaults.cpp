// Weak minimal machine: no devices, unmodelled ports answer FFh, the scheduler
// only moves the deadline on by one emulated millisecond.
#include "runtime/pc98/pc98.h"

__attribute__((weak)) uint8_t pc98_in8(CpuState*, uint16_t) { return 0xFF; }
__attribute__((weak)) uint16_t pc98_in16(CpuState*, uint16_t) { return 0xFFFF; }
__attribute__((weak)) void pc98_out8(CpuState*, uint16_t, uint8_t) {}
__attribute__((weak)) void pc98_out16(CpuState*, uint16_t, uint16_t) {}

__attribute__((weak)) void pc98_run_scheduler(CpuState* cpu) {
    rt_progress_counter++;
    rt_poll_deadline = cpu->cycles + 12000;
}

__attribute__((weak)) void pc98_charge_us(CpuState* cpu, uint32_t microseconds) { cpu->cycles += (uint64_t)microseconds * 12; }
