// The analog palette: sixteen entries of red, green and blue, 0-15 each,
// written through ports A8h-AEh.
#include "runtime/pc98/video.h"

// Port A8h selects an entry, which stays selected while the other three ports each replace one of
// its components. Only the low four bits of a value count.
AnalogPalette video_palette;

void video_palette_defaults() {
    // Entry 6 (binary 110) becomes 15, 15, 0; bit 3 is ignored, so entries 8-15 repeat 0-7.
    for (int i = 0; i < 16; i++) {
        video_palette.palette_rgb[i][0] = (i & 2) ? 15 : 0;
        video_palette.palette_rgb[i][1] = (i & 4) ? 15 : 0;
        video_palette.palette_rgb[i][2] = (i & 1) ? 15 : 0;
    }
}

void palette_port_out(uint16_t port, uint8_t value) {
    AnalogPalette& p = video_palette;
    uint8_t* entry = p.palette_rgb[p.palette_index & 0x0F];
    switch (port) {
    case 0xA8:
        p.palette_index = value & 0x0F;
        break;
    case 0xAA:
        entry[1] = value & 0x0F;
        break;
    case 0xAC:
        entry[0] = value & 0x0F;
        break;
    case 0xAE:
        entry[2] = value & 0x0F;
        break;
    }
}
