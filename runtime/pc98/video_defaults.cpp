// Weak minimal memory window: plain memory, no planes.
#include "runtime/pc98/video.h"

// Serves window accesses straight from cpu->mem and counts one unit of progress per call, a word
// included; a strong definition of the same name replaces each at link time.
__attribute__((weak)) uint8_t video_vram_read8(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    return cpu->mem[linear];
}
__attribute__((weak)) void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value) {
    rt_progress_counter++;
    cpu->mem[linear] = value;
}
__attribute__((weak)) uint16_t video_vram_read16(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    // Low byte first, so 34h, 12h reads as 1234h; linear + 1 is not wrapped and must lie inside
    // the memory.
    return (uint16_t)(cpu->mem[linear] | (cpu->mem[linear + 1] << 8));
}
__attribute__((weak)) void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value) {
    rt_progress_counter++;
    cpu->mem[linear] = (uint8_t)value;
    cpu->mem[linear + 1] = (uint8_t)(value >> 8);
}
