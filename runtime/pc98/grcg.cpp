// The graphic charger: tile write, read-modify-write and compare read over
// the four planes of the access page, and its two ports.
#include "runtime/pc98/video.h"

Grcg video_grcg;

static inline uint8_t* plane_byte(int plane, uint32_t offset) {
    return video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + offset;
}

// Compare read: a set bit where every plane taking part equals its tile.
uint8_t grcg_read8(uint32_t offset) {
    uint8_t r = 0xFF;
    uint8_t mode = video_grcg.grcg_mode;
    for (int i = 0; i < 4; i++)
        if (!(mode & (1 << i))) r &= (uint8_t) ~(*plane_byte(i, offset) ^ video_grcg.grcg_tiles[i]);
    return r;
}

void grcg_write8(uint32_t offset, uint8_t value) {
    uint8_t mode = video_grcg.grcg_mode;
    if (mode & 0x40) {
        for (int i = 0; i < 4; i++) {
            if (mode & (1 << i)) continue;
            uint8_t* b = plane_byte(i, offset);
            *b = (uint8_t)((video_grcg.grcg_tiles[i] & value) | (*b & ~value));
        }
    } else {
        for (int i = 0; i < 4; i++)
            if (!(mode & (1 << i))) *plane_byte(i, offset) = video_grcg.grcg_tiles[i];
    }
}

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
