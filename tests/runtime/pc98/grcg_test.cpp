// GRCG: tile write, read-modify-write and compare read through the window
// entry points, and the tile sequence of port 7Eh.
#include "tests/runtime/pc98/video_test.h"

namespace grcg_test {

namespace {

using GrcgTest = VideoTest;

static void set_grcg(uint8_t mode, const uint8_t tiles[4]) {
    kv_out(0x7C, mode);
    for (int i = 0; i < 4; i++) kv_out(0x7E, tiles[i]);
}

TEST_F(GrcgTest, WritesFollowTheModeAndTheTiles) {
    struct Case {
        uint8_t mode;
        uint8_t tiles[4];
        uint8_t before[4];
        uint8_t value;
        uint8_t after[4];
    } cases[] = {
        // Tile write: the value is ignored.
        {0x80, {0xFF, 0x00, 0xFF, 0x00}, {0x12, 0x34, 0x56, 0x78}, 0x3C, {0xFF, 0x00, 0xFF, 0x00}},
        {0x80, {0xFF, 0x00, 0xFF, 0x00}, {0x12, 0x34, 0x56, 0x78}, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
        // Planes 1 and 3 left out.
        {0x8A, {0xAA, 0xBB, 0xCC, 0xDD}, {0x12, 0x34, 0x56, 0x78}, 0x01, {0xAA, 0x34, 0xCC, 0x78}},
        // Read-modify-write, plane 1 left out: (tile & value) | (byte & ~value).
        {0xC2, {0x0F, 0xFF, 0x00, 0xFF}, {0x33, 0x33, 0x33, 0x33}, 0xF0, {0x03, 0x33, 0x03, 0xF3}},
        {0xC0, {0xFF, 0x00, 0xF0, 0x0F}, {0x00, 0xFF, 0x3C, 0xC3}, 0x81, {0x81, 0x7E, 0xBC, 0x43}},
        // Every plane left out: nothing changes.
        {0xCF, {0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x02, 0x03, 0x04}, 0xFF, {0x01, 0x02, 0x03, 0x04}},
        // GRCG off: the window writes the addressed plane only.
        {0x00, {0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x02, 0x03, 0x04}, 0x77, {0x77, 0x02, 0x03, 0x04}},
    };
    for (const Case& c : cases) {
        kv_reset_video(m);
        for (int i = 0; i < 4; i++) kv_plane(0, i, 0x0123) = c.before[i];
        set_grcg(c.mode, c.tiles);
        rt_progress_counter = 0;
        video_vram_write8(&cpu, 0xA8123, c.value);
        EXPECT_EQ(rt_progress_counter, 1u);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(kv_plane(0, i, 0x0123), c.after[i]) << "mode " << std::hex << (int)c.mode << " plane " << i;
    }
}

TEST_F(GrcgTest, TileWriteThroughAnyPlaneWindowWritesAllPlanes) {
    const uint8_t tiles[4] = {0x11, 0x22, 0x33, 0x44};
    set_grcg(0x80, tiles);
    video_vram_write16(&cpu, 0xE0040, 0xFFFF);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(kv_plane(0, i, 0x40), tiles[i]);
        EXPECT_EQ(kv_plane(0, i, 0x41), tiles[i]);
    }
    EXPECT_EQ(rt_progress_counter, 3u);
}

TEST_F(GrcgTest, CompareReadSetsBitsWherePlanesEqualTheirTiles) {
    struct Case {
        uint8_t mode;
        uint8_t tiles[4];
        uint8_t planes[4];
        uint8_t result;
    } cases[] = {
        {0x80, {0xFF, 0x00, 0xFF, 0x00}, {0xFF, 0x00, 0xFF, 0x00}, 0xFF},
        {0x80, {0xFF, 0x00, 0xFF, 0x00}, {0xF0, 0x00, 0xFF, 0x00}, 0xF0},
        {0x80, {0x00, 0x00, 0x00, 0x00}, {0x01, 0x02, 0x04, 0x08}, 0xF0},
        // Plane 0 takes no part.
        {0x81, {0x00, 0x00, 0x00, 0x00}, {0xFF, 0x02, 0x04, 0x08}, 0xF1},
        {0x8F, {0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFF},
        // Read-modify-write mode reads the plain plane byte.
        {0xC0, {0xFF, 0x00, 0xFF, 0x00}, {0x5A, 0x00, 0xFF, 0x00}, 0x5A},
    };
    for (const Case& c : cases) {
        kv_reset_video(m);
        for (int i = 0; i < 4; i++) kv_plane(0, i, 0x7FFF) = c.planes[i];
        set_grcg(c.mode, c.tiles);
        EXPECT_EQ(video_vram_read8(&cpu, 0xAFFFF), c.result) << std::hex << (int)c.mode;
    }
}

TEST_F(GrcgTest, CompareReadOfAWordComparesBothBytes) {
    const uint8_t tiles[4] = {0xFF, 0x00, 0x00, 0x00};
    kv_plane(0, 0, 0x10) = 0xFF;
    kv_plane(0, 0, 0x11) = 0x0F;
    set_grcg(0x80, tiles);
    EXPECT_EQ(video_vram_read16(&cpu, 0xB8010), 0x0FFF);
    EXPECT_EQ(rt_progress_counter, 3u);
}

TEST_F(GrcgTest, PortSevenCRestartsTheTileSequence) {
    kv_out(0x7E, 0x01);
    kv_out(0x7E, 0x02);
    EXPECT_EQ(video_grcg.grcg_tile_index, 2);
    kv_out(0x7C, 0x80);
    EXPECT_EQ(video_grcg.grcg_tile_index, 0);
    for (uint8_t v : {0xA0, 0xA1, 0xA2, 0xA3}) kv_out(0x7E, v);
    EXPECT_EQ(video_grcg.grcg_tiles[0], 0xA0);
    EXPECT_EQ(video_grcg.grcg_tiles[3], 0xA3);
    kv_out(0x7E, 0xB0);  // the fifth write sets tile 0 again
    EXPECT_EQ(video_grcg.grcg_tiles[0], 0xB0);
    EXPECT_EQ(video_grcg.grcg_tiles[1], 0xA1);
    // Each tile write also sets the EGC pattern of that plane.
    EXPECT_EQ(video_egc.egc_pattern[0], 0xB0B0);
    EXPECT_EQ(video_egc.egc_pattern[2], 0xA2A2);
}

TEST_F(GrcgTest, EnabledEgcTakesOverFromTheGrcg) {
    kv_out(0x6A, 0x07);
    kv_out(0x6A, 0x05);
    // Operation 0 writes the processor's data to every plane; reads return
    // the latched plane that 4A2h selects (plane 0).
    kv_out16(0x4A4, 0x0400);
    kv_out16(0x4A8, 0xFFFF);
    const uint8_t tiles[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    set_grcg(0x80, tiles);
    video_vram_write8(&cpu, 0xA8000, 0x42);
    for (int i = 0; i < 4; i++) EXPECT_EQ(kv_plane(0, i, 0), 0x42);
    // GRCG off while the EGC is enabled: the plain plane.
    kv_out(0x7C, 0x00);
    video_vram_write8(&cpu, 0xB0001, 0x24);
    EXPECT_EQ(kv_plane(0, 1, 1), 0x24);
    EXPECT_EQ(kv_plane(0, 0, 1), 0x00);
    // Compare mode is not applied either: the EGC read returns plane 0's byte.
    kv_out(0x7C, 0x80);
    EXPECT_EQ(video_vram_read8(&cpu, 0xB0000), 0x42);
}

}  // namespace

}  // namespace grcg_test
