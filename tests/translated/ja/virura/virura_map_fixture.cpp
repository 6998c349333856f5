#include "tests/translated/ja/virura/virura_map_fixture.h"

#include <random>

#include "runtime/dos/dos.h"

ViruraMap virura_map_random(int w, int h, uint32_t seed, const std::vector<uint8_t>& attr_values) {
    ViruraMap m;
    m.w = w;
    m.h = h;
    std::mt19937 rng(seed);
    for (int i = 0; i < w * h; i++) {
        m.tiles.push_back((uint8_t)rng());
        m.attrs.push_back(attr_values.empty() ? 0 : attr_values[rng() % attr_values.size()]);
    }
    return m;
}

KtBytes virura_map_bytes(const ViruraMap& m) {
    KtBytes b = {0xDE, 0xAD, 0xBE, 0xEF};
    b.insert(b.end(), m.tiles.begin(), m.tiles.end());
    b.insert(b.end(), m.attrs.begin(), m.attrs.end());
    return b;
}

void virura_map_model(KtVram& v, int page, const ViruraMap& m, const ViruraDraw& d) {
    const KtVram old = v;
    const int a = d.x & 3, r = d.y & 15;
    const int top = r ? 16 - r : 0;  // lines of a cut top row
    // The row that the window sees: the cut top row and the first full row
    // below it are both row 0.
    auto view_row = [&](int l) { return l < top ? 0 : (l - top) / 16; };
    auto drawn = [&](int col, int map_row, int l) {
        if (d.attr_test && (m.attr(col, map_row) & 0x40)) return false;
        return d.first <= view_row(l) && view_row(l) < d.end;
    };
    auto at = [&](int plane, int off) -> uint8_t& { return v.at(page, plane, (uint32_t)off); };
    // The EGC pass: 20 whole cells a line from map column x / 4 (+ 1 when x
    // is not a multiple of 4), at byte 2 for x AND 3 = 1 or 2; the last cell
    // of a line then runs into the first two bytes of the next.
    const int col0 = d.x / 4 + (a ? 1 : 0), at0 = (a == 1 || a == 2) ? 2 : 0;
    for (int l = 0; l < 192; l++) {
        int map_row = (d.y + l) / 16, line = (d.y + l) % 16;
        for (int k = 0; k < 20; k++) {
            int col = col0 + k;
            if (!drawn(col, map_row, l)) continue;
            for (int plane = 0; plane < 4; plane++)
                for (int b = 0; b < 4; b++)
                    at(plane, 80 * l + at0 + 4 * k + b) = virura_tile_byte(old, page, plane, m.tile(col, map_row), line, b);
        }
    }
    // Odd x: each line of the band one byte right, its first two bytes 0;
    // for x AND 3 = 3 the old byte 0 then goes to byte 1.
    if (d.x & 1)
        for (int l = 16 * d.first; l < 16 * d.end; l++)
            for (int plane = 0; plane < 4; plane++) {
                uint8_t byte0 = at(plane, 80 * l);
                for (int b = 79; b >= 2; b--) at(plane, 80 * l + b) = at(plane, 80 * l + b - 1);
                at(plane, 80 * l) = at(plane, 80 * l + 1) = 0;
                if (a == 3) at(plane, 80 * l + 1) = byte0;
            }
    // The left column: bytes x AND 3 to 3 of map column x / 4 at bytes 0 on.
    if (a)
        for (int l = 0; l < 192; l++) {
            int map_row = (d.y + l) / 16, line = (d.y + l) % 16, col = d.x / 4;
            if (!drawn(col, map_row, l)) continue;
            for (int plane = 0; plane < 4; plane++)
                for (int b = 0; b < 4 - a; b++)
                    at(plane, 80 * l + b) = virura_tile_byte(old, page, plane, m.tile(col, map_row), line, a + b);
        }
    // The first 4 bytes of line 192 as they were.
    for (int plane = 0; plane < 4; plane++)
        for (int b = 0; b < 4; b++) at(plane, 80 * 192 + b) = old.at(page, plane, (uint32_t)(80 * 192 + b));
}

void ViruraMapFixture::SetUp() {
    KtViruraTest::SetUp();
    map_seg = dos_lower_mem_top(0x0100);
    place();
    kt_virura_egc_off(cpu);
}

void ViruraMapFixture::put_map(const ViruraMap& m) {
    map = m;
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), virura_map_bytes(m));
}

void virura_map_cpu_model(KtVram& v, int page, const ViruraMap& m, int x, int y, bool all) {
    for (int l = 0; l < 192; l++)
        for (int b = 0; b < 80; b++) {
            int mx = x + b, my = y + l;
            if (!all && !(m.attr(mx / 4, my / 16) & 0x40)) continue;
            for (int plane = 0; plane < 4; plane++)
                v.at(page, plane, (uint32_t)(80 * l + b)) =
                    virura_tile_byte(v, page, plane, m.tile(mx / 4, my / 16), my % 16, mx % 4);
        }
}
