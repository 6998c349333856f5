// BIOS services: keyboard and display calls of INT 18h, INT DCh, and the
// driver-interrupt fallbacks.
#include "runtime/pc98/bios.h"

#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

uint16_t bios_song_segment;
uint16_t bios_effect_segment;
static uint8_t bios_first_call[256];

void bios_reset() {
    memset(bios_first_call, 0, sizeof bios_first_call);
    bios_song_segment = 0;
    bios_effect_segment = 0;
}

static void key_to_ax(CpuState* cpu, uint8_t code) {
    cpu->ax = code == 0x1C ? 0x1C0D : (uint16_t)(code << 8);  // Return carries its CR
}

static void int18(CpuState* cpu, uint8_t ah) {
    uint8_t code;
    switch (ah) {
    case 0x00:
        // The machine keeps running while the program waits for a key.
        while (!host_key_fifo_pop(&code, 1)) pc98_idle_step(cpu);
        key_to_ax(cpu, code);
        break;
    case 0x01:
        if (host_key_fifo_pop(&code, 0)) {
            rt_set_hi(&cpu->bx, 0x01);
            key_to_ax(cpu, code);
        } else {
            rt_set_hi(&cpu->bx, 0x00);
        }
        break;
    case 0x04: {
        rt_set_hi(&cpu->ax, host_key_group_bits(rt_lo(cpu->ax)));
        break;
    }
    case 0x0C: video_set_text_display(1); break;
    case 0x0D: video_set_text_display(0); break;
    case 0x40: video_set_graphics_display(1); break;
    case 0x41: video_set_graphics_display(0); break;
    case 0x42: video_set_line_mode(rt_hi(cpu->cx)); break;
    default: break;
    }
}

int bios_int(CpuState* cpu, uint8_t n) {
    int group;
    switch (n) {
    case 0x18: group = 0x00; break;
    case 0x60: group = 0x40; break;
    case 0x63: case 0x64: case 0xDC: group = 0x80; break;
    default: return 0;
    }
    uint8_t ah = rt_hi(cpu->ax);
    int index = group + (ah & 0x3F);
    if (!bios_first_call[index]) {
        bios_first_call[index] = 1;
        rt_log("INT %02xh AH=%02xh (first call)", n, ah);
    }
    switch (n) {
    case 0x18: int18(cpu, ah); break;
    case 0x60:
        if (ah == 0x06) {
            cpu->dx = 0;
            cpu->ds = bios_song_segment;
        } else if (ah == 0x09) {
            // Without fallback buffers there is nowhere to put song or effect
            // data: report no board, so that callers never write to 0000:0000.
            rt_set_lo(&cpu->ax, bios_song_segment && bios_effect_segment ? 0x01 : 0xFF);
        } else if (ah == 0x16) {
            rt_set_lo(&cpu->ax, 0xFF);
        }
        break;
    case 0x63:
        if (ah == 0x02) rt_set_lo(&cpu->ax, 0x00);
        break;
    case 0x64:
        if (ah == 0x04) {
            cpu->dx = 0;
            cpu->ds = bios_effect_segment;
        }
        break;
    default: break;  // DCh: accepted without effect
    }
    return 1;
}

