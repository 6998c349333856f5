// Graphics VRAM and the memory window A8000h-E7FFFh.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

uint8_t video_vram_read8(CpuState* cpu, uint32_t linear);
void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value);
uint16_t video_vram_read16(CpuState* cpu, uint32_t linear);
void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value);
