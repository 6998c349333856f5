// Maps for the background map draws and a model of what the draw through the
// EGC leaves on the access page, written from the draw's description: the
// cells at whole-cell offsets, the one-byte shift of an odd x over the band's
// lines, the left column, the first bytes of line 192 kept.
#pragma once
#include <stdint.h>

#include <vector>

#include "tests/support/kt_virura.h"

// W x H cells: a tile number and an attribute byte each, row after row.
struct ViruraMap {
    int w = 0, h = 0;
    std::vector<uint8_t> tiles, attrs;
    uint8_t tile(int col, int row) const { return tiles[(size_t)(row * w + col)]; }
    uint8_t attr(int col, int row) const { return attrs[(size_t)(row * w + col)]; }
};
// Random tiles (0-255) and attributes from `attr_values` (all 00h when empty).
ViruraMap virura_map_random(int w, int h, uint32_t seed, const std::vector<uint8_t>& attr_values = {});
// The bytes of the map segment: 4 bytes not read, the tiles, the attributes.
KtBytes virura_map_bytes(const ViruraMap& m);

// The byte of plane `plane` of tile n, line `line`, byte `b` in page `page` of v.
inline uint8_t virura_tile_byte(const KtVram& v, int page, int plane, int n, int line, int b) {
    return v.at(page, plane, (uint32_t)(16000 + 64 * n + 4 * line + b));
}

struct ViruraDraw {
    int x = 0, y = 0;
    uint8_t first = 0, end = 12;  // the row window
    bool attr_test = false;
};
// What the draw through the EGC leaves in `v` (page `page` the access page),
// for a band inside the view (first < end <= 12).
void virura_map_model(KtVram& v, int page, const ViruraMap& m, const ViruraDraw& d);

// What the draw by the processor leaves in `v` at (x, y) (page `page` the
// access page): the tile byte where `all` or the cell's attribute has bit
// 40h, the byte as it was elsewhere; the tiles read from v's tile store.
void virura_map_cpu_model(KtVram& v, int page, const ViruraMap& m, int x, int y, bool all);

// The fixture of the map draw tests: the driver placed, a map segment of its
// own, the EGC and the GRCG off whatever an earlier test left.
class ViruraMapFixture : public KtViruraTest {
  protected:
    uint16_t map_seg = 0;
    ViruraMap map;
    void SetUp() override;
    void put_map(const ViruraMap& m);
};
