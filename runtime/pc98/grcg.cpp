// The graphic charger's two ports (its accesses are inline in video.h).
#include "runtime/pc98/video.h"

Grcg video_grcg;

void grcg_port_out(uint16_t port, uint8_t value) {
    if (port == 0x7C) {
        video_grcg.grcg_mode = value;
        video_grcg.grcg_tile_index = 0;
        return;
    }
    int i = video_grcg.grcg_tile_index & 3;
    video_grcg.grcg_tiles[i] = value;
    video_egc.egc_pattern[i] = (uint16_t)(value * 0x0101u);
    video_grcg.grcg_tile_index = (i + 1) & 3;
}
