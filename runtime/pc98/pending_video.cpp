// Weak minimal video part until its own definitions land: the video ports
// are accepted without effect, the font byte reads 00h, nothing is drawn.
#include "runtime/pc98/video.h"

__attribute__((weak)) int video_port_out(uint16_t port, uint8_t) {
    switch (port) {
    case 0x68: case 0x6A: case 0x6C: case 0x6E: case 0x7C: case 0x7E:
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5: case 0xA6:
    case 0xA8: case 0xA9: case 0xAA: case 0xAC: case 0xAE:
        return 1;
    default: return port >= 0x4A0 && port <= 0x4AF;
    }
}
__attribute__((weak)) int video_port_in(uint16_t port, uint8_t* value) {
    if (port != 0xA9) return 0;
    *value = 0;
    return 1;
}
__attribute__((weak)) void video_init(uint8_t*) {}
__attribute__((weak)) void video_dump_frame(long) {}
__attribute__((weak)) void video_set_egc_present(int) {}
__attribute__((weak)) void video_set_text_display(int) {}
__attribute__((weak)) void video_set_graphics_display(int) {}
__attribute__((weak)) void video_set_line_mode(uint8_t) {}
