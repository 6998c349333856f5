/*
 * Packs a test picture and records what a decoder's ring and streams should look like.
 * kt_pic_encode cuts each line into units of four pixels and looks for each one in a 16 KB ring,
 * falling back to a raw unit. The choices become flag bytes, stored as differences from the line
 * above, and the streams are joined behind a header at the end. The ring must match the decoder's
 * at every step, since references are chosen by its contents.
 */
#include "tests/support/kt_picture.h"

#include <string.h>

KtPicPixels kt_pixels(int width, int height, const std::function<uint8_t(int x, int y)>& colour) {
    KtPicPixels p;
    p.width = width;
    p.height = height;
    p.px.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) p.px[(size_t)y * width + x] = colour(x, y) & 15;
    return p;
}

uint8_t kt_pixels_plane_byte(const KtPicPixels& pic, int plane, int column, int y) {
    uint8_t b = 0;
    // The leftmost pixel lands in bit 7: if it alone has the plane's bit set, the byte is 80h.
    for (int i = 0; i < 8; i++) b = (uint8_t)(b | (((pic.at(column * 8 + i, y) >> plane) & 1) << (7 - i)));
    return b;
}

uint16_t kt_pic_ref(uint16_t ring_base, int dy, int dx) {
    // A line is 400h bytes and a unit 2. The encoder subtracts this value from ring_base + slot,
    // so dy = 1, dx = 0 means the same unit one line up.
    return (uint16_t)((ring_base + 0x400 * dy + 2 * dx) & 0xFFFF);
}

// Puts pixel value v at bit position `bit` (3 = leftmost) of each plane nibble.
static uint16_t spread(unsigned v, int bit) {
    uint16_t u = 0;
    // Plane k owns nibble k: value 5 at bit 3 sets planes 0 and 2, giving 0808h.
    for (int k = 0; k < 4; k++) u = (uint16_t)(u | (((v >> k) & 1) << (4 * k + bit)));
    return u;
}
uint16_t kt_mag_expand_first(uint8_t f) { return (uint16_t)(spread(f >> 4, 3) | spread(f & 15, 2)); }
uint16_t kt_mag_expand_second(uint8_t s) { return (uint16_t)(spread(s >> 4, 1) | spread(s & 15, 0)); }

// The planar unit of 4 pixels from x on.
static uint16_t unit_of(const KtPicPixels& pic, int x, int y) {
    uint16_t u = 0;
    for (int i = 0; i < 4; i++) u = (uint16_t)(u | spread(pic.at(x + i, y), 3 - i));
    return u;
}

namespace {
struct BitWriter {
    KtPicBytes bytes;
    // Starting at 8 makes the first put open a byte, so no bits means no bytes.
    int bit = 8;
    void put(int v) {
        if (bit == 8) {
            bytes.push_back(0);
            bit = 0;
        }
        if (v) bytes.back() = (uint8_t)(bytes.back() | (0x80 >> bit));
        bit++;
    }
};
void put16(KtPicBytes& b, size_t at, uint16_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
void put32(KtPicBytes& b, size_t at, uint32_t v) {
    put16(b, at, (uint16_t)v);
    put16(b, at + 2, (uint16_t)(v >> 16));
}
}  // namespace

KtPicEncoded kt_pic_encode(const KtPicPixels& pic, const KtPicOptions& opt) {
    KtPicEncoded out;
    const int w = pic.width / 8;
    KtPicBytes ring = opt.ring_before;
    // A ring passed in counts as known throughout. Without one, nothing can be referred to until
    // this picture has written it, zeros included.
    std::vector<uint8_t> known(0x4000, !opt.ring_before.empty());
    if (ring.empty()) ring.assign(0x4000, 0);
    std::vector<uint8_t> flags(w, 0);
    BitWriter flag_a;
    KtPicBytes flag_b, units;
    uint32_t pos = 0;
    auto ring16 = [&](uint32_t i) { return (uint16_t)(ring[i] | ring[i + 1] << 8); };
    for (int y = 0; y < pic.height; y++) {
        std::vector<uint8_t> line_flags(w);
        // Units of this line, with the ring as the decoder fills it.
        for (int c = 0; c < w; c++) {
            uint8_t f = 0;
            for (int half = 0; half < 2; half++) {
                // Four bytes per column, two per half: column 3, second half, is pos + 14.
                uint32_t slot = pos + 4 * c + 2 * half;
                uint16_t u = unit_of(pic, c * 8 + half * 4, y);
                int chosen = 0;
                // The highest matching index wins; 0 is left to mean a raw unit.
                for (int n = 15; opt.use_refs && n >= 1 && !chosen; n--) {
                    uint32_t i = (uint32_t)(opt.ring_base + slot - opt.table[n]) & 0x3FFF;
                    if (i & 1 || i > 0x3FFE) continue;
                    if (known[i] && known[i + 1] && ring16(i) == u) chosen = n;
                }
                if (chosen) {
                    out.ref_uses[chosen]++;
                } else {
                    out.stream_units++;
                    if (opt.mag) {
                        uint8_t p[4];
                        for (int i = 0; i < 4; i++) p[i] = pic.at(c * 8 + half * 4 + i, y);
                        units.push_back((uint8_t)(p[0] << 4 | p[1]));
                        units.push_back((uint8_t)(p[2] << 4 | p[3]));
                    } else {
                        units.push_back((uint8_t)u);
                        units.push_back((uint8_t)(u >> 8));
                    }
                }
                // Written for references too, and only after the search, so that the slot's old
                // content could still match and later units can refer to this one.
                ring[slot] = (uint8_t)u;
                ring[slot + 1] = (uint8_t)(u >> 8);
                known[slot] = known[slot + 1] = 1;
                // The left half takes the high nibble: choices 3 and 0 give 30h.
                f = (uint8_t)(f | chosen << (half ? 0 : 4));
            }
            line_flags[c] = f;
        }
        // Flag streams: a change (or a forced empty change) takes a flag-B byte.
        for (int c = 0; c < w; c++) {
            bool change = line_flags[c] != flags[c] || (opt.empty_xor && opt.empty_xor(y, c));
            // The polarity depends on the format: with mag a set bit announces a flag-B byte,
            // otherwise a clear bit does.
            flag_a.put(opt.mag ? change : !change);
            if (change) {
                // Flags of 30h above and 35h here give 05h. A forced empty change gives 00h.
                flag_b.push_back((uint8_t)(line_flags[c] ^ flags[c]));
                out.flag_b_bytes++;
            }
            flags[c] = line_flags[c];
        }
        // A running total, not the size of this line.
        out.unit_bytes.push_back((uint32_t)units.size());
        pos = (pos + 0x400) & 0x3FFF;
    }
    out.ring_after = ring;

    KtPicBytes& f = out.file;
    f.assign(opt.signature, opt.signature + 8);
    f.insert(f.end(), opt.comment.begin(), opt.comment.end());
    f.push_back(0x1A);
    out.header_at = (uint32_t)f.size();
    KtPicBytes h(80, 0);
    h[0] = 0x00;
    h[1] = 0x01;
    h[2] = 0x02;
    h[3] = opt.mode;
    put16(h, 4, opt.x1);
    put16(h, 6, opt.y1);
    put16(h, 8, opt.x2);
    put16(h, 10, opt.y2);
    // Offsets count from the header's start, so the comment's length does not affect them. The
    // inserts at the end must keep this order and the same gap.
    uint32_t a_off = 80, b_off = a_off + (uint32_t)flag_a.bytes.size();
    uint32_t u_off = b_off + (uint32_t)flag_b.size() + opt.unit_gap;
    put32(h, 0x0C, a_off);
    put32(h, 0x10, b_off);
    put32(h, 0x14, (uint32_t)flag_b.size());
    put32(h, 0x18, u_off);
    put32(h, 0x1C, (uint32_t)units.size());
    memcpy(&h[0x20], opt.palette, 48);
    out.units_offset = u_off;
    f.insert(f.end(), h.begin(), h.end());
    f.insert(f.end(), flag_a.bytes.begin(), flag_a.bytes.end());
    f.insert(f.end(), flag_b.begin(), flag_b.end());
    f.insert(f.end(), opt.unit_gap, 0x55);
    f.insert(f.end(), units.begin(), units.end());
    return out;
}
