// The EGC: four-plane reads and writes through a pixel shifter, raster
// operations over source, destination and pattern, pixel mask and plane
// write protect.
#include <string.h>

#include "runtime/pc98/video.h"

Egc video_egc;
uint64_t egc_expand_msb[256];
uint64_t egc_expand_lsb[256];

enum {
    EGC_PROTECT = 0,  // 4A0h
    EGC_READ = 1,     // 4A2h
    EGC_MODE = 2,     // 4A4h
    EGC_FG = 3,       // 4A6h
    EGC_MASK = 4,     // 4A8h
    EGC_BG = 5,       // 4AAh
    EGC_BITADDR = 6,  // 4ACh
    EGC_LENGTH = 7,   // 4AEh
};

static const uint64_t LSB_OF_BYTES = 0x0101010101010101ull;

void video_build_expand_tables() {
    for (int v = 0; v < 256; v++) {
        uint64_t msb = 0, lsb = 0;
        for (int k = 0; k < 8; k++) {
            msb |= (uint64_t)((v >> (7 - k)) & 1) << (8 * k);
            lsb |= (uint64_t)((v >> k) & 1) << (8 * k);
        }
        egc_expand_msb[v] = msb;
        egc_expand_lsb[v] = lsb;
    }
}

void video_set_egc_present(int flag) { video_egc.egc_present = flag ? 1 : 0; }

void egc_shifter_reset() {
    Egc& e = video_egc;
    e.egc_ring_start = 0;
    e.egc_ring_count = 0;
    e.egc_in_skip = e.egc_regs[EGC_BITADDR] & 0x0F;
    e.egc_out_skip = (e.egc_regs[EGC_BITADDR] >> 4) & 0x0F;
    e.egc_remaining = (e.egc_regs[EGC_LENGTH] & 0x0FFF) + 1;
}

void egc_port_out(uint16_t port, uint8_t value) {
    Egc& e = video_egc;
    if (port == 0x6A) {
        if (value == 0x07)
            e.egc_permission = 1;
        else if (value == 0x06)
            e.egc_permission = 0;
        else if ((value == 0x05 || value == 0x04) && e.egc_present && e.egc_permission)
            e.egc_enabled = value == 0x05;
        return;
    }
    int r = (port - 0x4A0) >> 1;
    if (!(port & 1)) {
        e.egc_low_latch[r] = value;
        return;
    }
    if (!e.egc_enabled) return;
    uint16_t word = (uint16_t)(value << 8 | e.egc_low_latch[r]);
    if (r == EGC_MASK && (e.egc_regs[EGC_READ] & 0x6000)) return;
    e.egc_regs[r] = word;
    if (r == EGC_BITADDR || r == EGC_LENGTH) egc_shifter_reset();
}

void egc_read_planes(uint32_t offset, int bits, uint16_t out[4]) {
    const uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES;
    uint32_t next = (offset + 1) & 0x7FFFu;
    for (int i = 0; i < 4; i++) {
        const uint8_t* plane = page + i * VIDEO_PLANE_BYTES;
        out[i] = plane[offset];
        if (bits == 16) out[i] |= (uint16_t)(plane[next] << 8);
    }
}

void egc_shifter_feed(const uint16_t words[4], int bits) {
    Egc& e = video_egc;
    int descending = e.egc_regs[EGC_BITADDR] & 0x1000;
    const uint64_t* table = descending ? egc_expand_lsb : egc_expand_msb;
    int nbytes = bits / 8;
    for (int b = 0; b < nbytes; b++) {
        int shift = 8 * (descending ? nbytes - 1 - b : b);
        uint64_t px = table[(words[0] >> shift) & 0xFF] | table[(words[1] >> shift) & 0xFF] << 1 |
                      table[(words[2] >> shift) & 0xFF] << 2 | table[(words[3] >> shift) & 0xFF] << 3;
        int s = e.egc_in_skip < 8 ? e.egc_in_skip : 8;
        e.egc_in_skip -= s;
        int pos = (e.egc_ring_start + e.egc_ring_count) & (EGC_RING_SIZE - 1);
        if (s == 0 && e.egc_ring_count <= EGC_RING_SIZE - 8 && pos <= EGC_RING_SIZE - 8) {
            memcpy(e.egc_ring + pos, &px, 8);
            e.egc_ring_count += 8;
            continue;
        }
        for (int m = s; m < 8 && e.egc_ring_count < EGC_RING_SIZE; m++) {
            e.egc_ring[(e.egc_ring_start + e.egc_ring_count) & (EGC_RING_SIZE - 1)] = (uint8_t)(px >> (8 * m));
            e.egc_ring_count++;
        }
    }
}

// Eight pixel bytes to one plane byte: bit 0 of each byte, pixel 0 at bit 7
// (ascending) or bit 0 (descending).
static inline uint8_t gather_bits(uint64_t pixels, int bit, int descending) {
    uint64_t y = (pixels >> bit) & LSB_OF_BYTES;
    return (uint8_t)((y * (descending ? 0x0102040810204080ull : 0x8040201008040201ull)) >> 56);
}

void egc_shifter_drain(uint16_t* valid, int bits) {
    Egc& e = video_egc;
    for (int i = 0; i < 4; i++) e.egc_source[i] = 0;
    *valid = 0;
    int k = e.egc_out_skip < bits ? e.egc_out_skip : bits;
    int n = bits - k < e.egc_remaining ? bits - k : e.egc_remaining;
    if (n > 0 && n > e.egc_ring_count) return;
    e.egc_out_skip -= k;
    // Positions k to k + n - 1 of up to 16 take the next n ring pixels;
    // bit 4 of each marks it valid.
    unsigned __int128 buf = 0;
    if (n > 0) {
        int start = e.egc_ring_start;
        if (start <= EGC_RING_SIZE - 16) {
            memcpy(&buf, e.egc_ring + start, 16);
            if (n < 16) buf &= ((unsigned __int128)1 << (8 * n)) - 1;
        } else {
            uint8_t bytes[16] = {0};
            for (int p = 0; p < n; p++) bytes[p] = e.egc_ring[(start + p) & (EGC_RING_SIZE - 1)];
            memcpy(&buf, bytes, 16);
        }
        buf <<= 8 * k;
        uint32_t positions = ((1u << n) - 1) << k;
        buf |= (unsigned __int128)(egc_expand_lsb[positions >> 8 & 0xFF] << 4) << 64 |
               egc_expand_lsb[positions & 0xFF] << 4;
    }
    e.egc_ring_start = (e.egc_ring_start + n) & (EGC_RING_SIZE - 1);
    e.egc_ring_count -= n;
    int descending = e.egc_regs[EGC_BITADDR] & 0x1000;
    int nbytes = bits / 8;
    uint16_t v = 0;
    for (int g = 0; g < nbytes; g++) {
        uint64_t pixels = (uint64_t)(buf >> (64 * g));
        int shift = 8 * (descending ? nbytes - 1 - g : g);
        for (int j = 0; j < 4; j++) e.egc_source[j] |= (uint16_t)(gather_bits(pixels, j, descending) << shift);
        v |= (uint16_t)(gather_bits(pixels, 4, descending) << shift);
    }
    *valid = v;
    e.egc_remaining -= n;
    if (e.egc_remaining <= 0) egc_shifter_reset();
}

void egc_write(uint32_t offset, int bits, uint16_t value) {
    Egc& e = video_egc;
    uint16_t mode = e.egc_regs[EGC_MODE];
    int op = (mode >> 11) & 3;
    int src = (e.egc_regs[EGC_READ] >> 13) & 3;
    int odd = offset & 1;
    uint16_t m = e.egc_regs[EGC_MASK];
    if (bits == 8) {
        m = odd ? (uint16_t)(m >> 8) : (uint16_t)(m & 0xFF);
        value &= 0xFF;
    }
    if (mode & 0x0200) {
        uint16_t w[4];
        egc_read_planes(offset, bits, w);
        for (int i = 0; i < 4; i++) e.egc_pattern[i] = bits == 16 ? w[i] : (uint16_t)(w[i] * 0x0101u);
    }
    uint16_t result[4];
    if (op == 0) {
        for (int i = 0; i < 4; i++) result[i] = value;
    } else {
        if (mode & 0x0400) {
            uint16_t words[4] = {value, value, value, value};
            egc_shifter_feed(words, bits);
            uint16_t valid;
            egc_shifter_drain(&valid, bits);
            m &= valid;
        }
        uint8_t rop = (uint8_t)mode;
        int use_p, use_d;
        if (op == 2) {
            use_p = src != 0;
            use_d = 0;
        } else {
            use_p = (((rop >> 1) ^ rop) & 0x55) != 0;
            use_d = (((rop >> 2) ^ rop) & 0x33) != 0;
        }
        uint16_t d[4] = {0, 0, 0, 0};
        if (use_d) egc_read_planes(offset, bits, d);
        for (int i = 0; i < 4; i++) {
            uint16_t p = 0;
            if (use_p) {
                if (src == 1)
                    p = (e.egc_regs[EGC_BG] >> i) & 1 ? 0xFFFF : 0;
                else if (src == 2)
                    p = (e.egc_regs[EGC_FG] >> i) & 1 ? 0xFFFF : 0;
                else if (bits == 8)
                    p = odd ? (uint16_t)(e.egc_pattern[i] >> 8) : (uint16_t)(e.egc_pattern[i] & 0xFF);
                else
                    p = e.egc_pattern[i];
            }
            if (op == 2)
                result[i] = src == 0 ? e.egc_source[i] : p;
            else
                result[i] = egc_raster_op(rop, e.egc_source[i], d[i], p);
        }
    }
    uint8_t m0 = (uint8_t)m, m1 = bits == 16 ? (uint8_t)(m >> 8) : 0;
    if (!m0 && !m1) return;
    uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES;
    uint32_t next = (offset + 1) & 0x7FFFu;
    for (int i = 0; i < 4; i++) {
        if (e.egc_regs[EGC_PROTECT] & (1 << i)) continue;
        uint8_t* plane = page + i * VIDEO_PLANE_BYTES;
        if (m0) plane[offset] = (uint8_t)((result[i] & m0) | (plane[offset] & ~m0));
        if (m1) plane[next] = (uint8_t)(((result[i] >> 8) & m1) | (plane[next] & ~m1));
    }
}

uint16_t egc_read(uint32_t offset, int bits, int plane) {
    Egc& e = video_egc;
    uint16_t mode = e.egc_regs[EGC_MODE];
    egc_read_planes(offset, bits, e.egc_read_latch);
    if (!(mode & 0x0400)) {
        egc_shifter_feed(e.egc_read_latch, bits);
        uint16_t valid;
        egc_shifter_drain(&valid, bits);
    }
    if (mode & 0x0100) {
        for (int i = 0; i < 4; i++) {
            if (bits == 16)
                e.egc_pattern[i] = e.egc_read_latch[i];
            else if (offset & 1)
                e.egc_pattern[i] = (uint16_t)((e.egc_pattern[i] & 0x00FF) | (e.egc_read_latch[i] << 8));
            else
                e.egc_pattern[i] = (uint16_t)((e.egc_pattern[i] & 0xFF00) | e.egc_read_latch[i]);
        }
    }
    if (mode & 0x2000) return e.egc_read_latch[plane & 3];
    int s = (e.egc_regs[EGC_READ] >> 8) & 3;
    return (mode & 0x0400) ? e.egc_read_latch[s] : e.egc_source[s];
}
