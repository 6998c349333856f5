#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"

#include <random>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"

// Per screen byte of the view: line l shows map line y + l, byte b map byte
// x + b. Which band (row count) a line lies in decides the row window: the
// top partial band and the first whole band are both row 0, the bottom
// partial band row 11. A cell cut by the left edge (bytes 0 to 3 - xs) that
// is not drawn keeps what the line above's twentieth whole cell wrote past
// its line's end, when that cell was drawn; line 192 keeps exactly that.
void gb_model(KtVram& v, int page, const GbMap& m, const GbView& d) {
    const KtVram old = v;
    const int xs = d.x & 3, ys = d.y & 15;
    auto row_count = [&](int l) {
        if (ys == 0) return l / 16;
        return l < 16 - ys ? 0 : (l - (16 - ys)) / 16;
    };
    auto drawn = [&](int col, int map_row, int l) {
        if (d.first == 0xFF) return false;
        if (d.attr_test && (m.attr(col, map_row) & 0x40)) return false;
        int rc = row_count(l);
        return d.first <= rc && rc < d.end;
    };
    auto tile_byte = [&](int p, int col, int map_line, int c) {
        return old.at(page, p, (uint32_t)(16000 + 64 * m.tile(col, map_line >> 4) + 4 * (map_line & 15) + c));
    };
    // The byte that the twentieth whole cell of line l puts at byte b of the
    // next line, or -1 when that cell is not drawn.
    auto overflow = [&](int p, int l, int b) -> int {
        int col = (d.x >> 2) + 20;
        if (!drawn(col, (d.y + l) >> 4, l)) return -1;
        return tile_byte(p, col, d.y + l, b + xs);
    };
    for (int p = 0; p < 4; p++) {
        for (int l = 0; l < 192; l++)
            for (int b = 0; b < 80; b++) {
                int col = (d.x + b) >> 2, map_line = d.y + l;
                uint8_t& at = v.at(page, p, (uint32_t)(80 * l + b));
                if (drawn(col, map_line >> 4, l))
                    at = tile_byte(p, col, map_line, (d.x + b) & 3);
                else if (xs && b < 4 - xs && l > 0 && overflow(p, l - 1, b) >= 0)
                    at = (uint8_t)overflow(p, l - 1, b);
            }
        for (int b = 0; xs && b < 4 - xs; b++)
            if (overflow(p, 191, b) >= 0) v.at(page, p, (uint32_t)(80 * 192 + b)) = (uint8_t)overflow(p, 191, b);
    }
}

void GbFixture::SetUp() {
    KtGrpTest::SetUp();
    map_seg = dos_lower_mem_top(0x0100);
    pc98_out8(cpu, 0x7C, 0);  // GRCG off
}

void GbFixture::put_map(uint32_t seed, const std::vector<uint8_t>& attr_values) {
    std::mt19937 rng(seed);
    map.tiles.clear();
    map.attrs.clear();
    for (int i = 0; i < map.w * map.h; i++) {
        map.tiles.push_back((uint8_t)rng());
        map.attrs.push_back(attr_values.empty() ? 0 : attr_values[rng() % attr_values.size()]);
    }
    KtBytes b = {0x11, 0x22, 0x33, 0x44};
    b.insert(b.end(), map.tiles.begin(), map.tiles.end());
    b.insert(b.end(), map.attrs.begin(), map.attrs.end());
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), b);
}

void GbFixture::fresh_pages(uint32_t seed, int page) {
    KtVram v = kt_vram_random(seed);
    for (int pg = 0; pg < 2; pg++)
        for (int p = 0; p < 4; p++)
            for (int n = 0; n < 256; n++)
                for (int r = 0; r < 16; r++)
                    for (int c = 0; c < 4; c++)
                        v.at(pg, p, (uint32_t)(16000 + 64 * n + 4 * r + c)) = (uint8_t)(gb_tile_byte(p, n, r, c) ^ pg);
    kt_vram_restore(v);
    pc98_out8(cpu, 0xA6, (uint8_t)page);
}

bool GbFixture::draw(uint16_t mode, int x, int y) {
    cpu->si = mode;
    cpu->di = (uint16_t)x;
    cpu->bx = (uint16_t)y;
    cpu->cx = (uint16_t)map.w;
    cpu->dx = (uint16_t)map.h;
    cpu->ds = map_seg;
    return service(0x00B0);
}
