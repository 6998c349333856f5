// The block map draw's fixture: the driver placed, a map of 40 x 30 cells in
// a segment of its own, a tile store whose every byte tells plane, tile, row
// and column apart, and a model of the view written from the view plan.
#pragma once
#include <stdint.h>

#include <vector>

#include "tests/support/kt_grp.h"

// Driver variables of the block draw (GRPGDC.COM offsets).
enum : uint16_t {
    GB_ROW = 0x5968,
    GB_MAP_SEG = 0x5969,
    GB_X = 0x596B,
    GB_Y = 0x596D,
    GB_W = 0x596F,
    GB_H = 0x5971,
    GB_CELLS = 0x5973,
    GB_BANDS = 0x5975,
    GB_LINES = 0x5977,
    GB_TILE_ROW = 0x5978,
    GB_EDGE_ROW = 0x597A,
    GB_LAST_X = 0x597C,
    GB_X_STEP = 0x597E,
    GB_EDGE_WIDTH = 0x5980,
    GB_EDGE_LINES = 0x5981,
    GB_LOCKED = 0x598F,
    GB_ATTR = 0x5992,
};

// Byte c of row r of tile n in plane p of the tile store: distinct for every
// plane, row and column of one tile, and from tile to tile.
inline uint8_t gb_tile_byte(int p, int n, int r, int c) {
    return (uint8_t)(n * 73 ^ ((r * 16 + c * 4 + p) * 37));
}

struct GbMap {
    int w = 40, h = 30;
    std::vector<uint8_t> tiles, attrs;  // row after row
    uint8_t tile(int col, int row) const { return tiles[(size_t)(row * w + col)]; }
    uint8_t attr(int col, int row) const { return attrs[(size_t)(row * w + col)]; }
};

struct GbView {
    int x = 0, y = 0;
    uint8_t first = 0, end = 12;  // the row window
    bool attr_test = false;
};

// What the draw leaves on access page `page` of v (the tile store of that
// page as v holds it): every screen byte of lines 0-191 and the first bytes
// of line 192.
void gb_model(KtVram& v, int page, const GbMap& m, const GbView& d);

class GbFixture : public KtGrpTest {
  protected:
    uint16_t map_seg = 0;
    GbMap map;
    void SetUp() override;
    // Random tiles and attributes (from attr_values) into the map segment.
    void put_map(uint32_t seed, const std::vector<uint8_t>& attr_values);
    // Both pages random, the tile store of both filled by gb_tile_byte,
    // page `page` the access page.
    void fresh_pages(uint32_t seed, int page = 0);
    // The service with SI = mode, DI = x, BX = y, W, H, DS = the map.
    bool draw(uint16_t mode, int x, int y);
};
