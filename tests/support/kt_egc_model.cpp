/*
 * Models a four-plane graphics shifter pixel by pixel on a KtEgcModel record. Plane words are fed
 * into a ring, one byte per pixel with plane i in bit i, then drained into source as plane words
 * with a mask of the positions filled. Mode bit 0400h picks the feeder: VRAM words on reads when
 * clear, the CPU value on writes when set, so a VRAM copy needs its read before its write. Skips,
 * ring and remaining count carry over between accesses until the run ends or the shifter is reset.
 */
#include "tests/support/kt_egc_model.h"

#include <string.h>

namespace {

enum { PROTECT = 0, READ = 1, MODE = 2, FG = 3, MASK = 4, BG = 5, BITADDR = 6, LENGTH = 7 };

// Byte k of expand_msb[v] is bit 7 - k of v; of expand_lsb[v], bit k.
struct ExpandTables {
    // For v = 80h, msb gives 1 in byte 0 and lsb gives 1 in byte 7.
    uint64_t msb[256], lsb[256];
    ExpandTables() {
        for (int v = 0; v < 256; v++) {
            msb[v] = lsb[v] = 0;
            for (int k = 0; k < 8; k++) {
                msb[v] |= (uint64_t)((v >> (7 - k)) & 1) << (8 * k);
                lsb[v] |= (uint64_t)((v >> k) & 1) << (8 * k);
            }
        }
    }
};
const ExpandTables tables;
const uint64_t* const expand_msb = tables.msb;
const uint64_t* const expand_lsb = tables.lsb;

// The offset must be below 8000h, as only the second byte's address wraps (7FFFh is followed by
// 0).
void read_planes(const KtEgcModel* e, uint32_t offset, int bits, uint16_t out[4]) {
    for (int i = 0; i < 4; i++) {
        out[i] = e->planes[i][offset];
        if (bits == 16) out[i] |= (uint16_t)(e->planes[i][(offset + 1) & 0x7FFF] << 8);
    }
}

uint16_t raster_op(uint8_t rop, uint16_t s, uint16_t d, uint16_t p) {
    uint16_t r = 0;
    for (int b = 0; b < 8; b++) {
        // Bit b covers one combination: S is bit 2 of b, D bit 1, P bit 0. So F0h yields S, CCh
        // yields D and AAh yields P.
        if (!(rop >> b & 1)) continue;
        uint16_t ts = b & 4 ? s : (uint16_t)~s, td = b & 2 ? d : (uint16_t)~d, tp = b & 1 ? p : (uint16_t)~p;
        r |= ts & td & tp;
    }
    return r;
}

}  // namespace

void kt_egc_model_reset_shifter(KtEgcModel* e) {
    e->ring_start = 0;
    e->ring_count = 0;
    e->in_skip = e->regs[BITADDR] & 0x0F;
    e->out_skip = (e->regs[BITADDR] >> 4) & 0x0F;
    // The register holds the run length less one, so 0 means 1 pixel and FFFh means 4096.
    e->remaining = (e->regs[LENGTH] & 0x0FFF) + 1;
}

void kt_egc_model_feed(KtEgcModel* e, const uint16_t words[4], int bits) {
    int descending = e->regs[BITADDR] & 0x1000;
    const uint64_t* table = descending ? expand_lsb : expand_msb;
    int nbytes = bits / 8;
    for (int b = 0; b < nbytes; b++) {
        // Ascending runs take the low byte first, descending ones the high byte.
        int shift = 8 * (descending ? nbytes - 1 - b : b);
        uint64_t px = table[(words[0] >> shift) & 0xFF] | table[(words[1] >> shift) & 0xFF] << 1 |
                      table[(words[2] >> shift) & 0xFF] << 2 | table[(words[3] >> shift) & 0xFF] << 3;
        int s = e->in_skip < 8 ? e->in_skip : 8;
        e->in_skip -= s;
        int pos = (e->ring_start + e->ring_count) & 8191;
        // The whole-group copy needs no skipped pixel, room for eight and no wrap inside the
        // group; other groups go pixel by pixel below, where pixels that find the ring full are
        // dropped.
        if (s == 0 && e->ring_count <= 8192 - 8 && pos <= 8192 - 8) {
            memcpy(e->ring + pos, &px, 8);
            e->ring_count += 8;
            continue;
        }
        for (int m = s; m < 8 && e->ring_count < 8192; m++) {
            e->ring[(e->ring_start + e->ring_count) & 8191] = (uint8_t)(px >> (8 * m));
            e->ring_count++;
        }
    }
}

// Eight pixel bytes to one plane byte: bit 0 of each byte, pixel 0 at bit 7
// (ascending) or bit 0 (descending).
static inline uint8_t gather_bits(uint64_t pixels, int bit, int descending) {
    uint64_t y = (pixels >> bit) & 0x0101010101010101ull;
    // The multiplication moves pixel k's bit into the top byte: ascending, 8k + 9(7 - k) = 63 - k,
    // which is bit 7 - k after the shift. The partial products never share a bit, so no carry
    // disturbs the result.
    return (uint8_t)((y * (descending ? 0x0102040810204080ull : 0x8040201008040201ull)) >> 56);
}

void kt_egc_model_drain(KtEgcModel* e, uint16_t* valid, int bits) {
    for (int i = 0; i < 4; i++) e->source[i] = 0;
    *valid = 0;
    int k = e->out_skip < bits ? e->out_skip : bits;
    // With out_skip 4, 16 bits and 10 remaining, k is 4 and n is 10: positions 4 to 13 are filled,
    // and the ascending mask is FC0Fh.
    int n = bits - k < e->remaining ? bits - k : e->remaining;
    // Too few pixels: nothing is consumed and the skip is kept, so a later feed can complete this
    // word. The caller sees an empty mask.
    if (n > 0 && n > e->ring_count) return;
    e->out_skip -= k;
    // Positions k to k + n - 1 of up to 16 take the next n ring pixels;
    // bit 4 of each marks it valid.
    uint64_t buf[2] = {0, 0};
    if (n > 0) {
        uint8_t bytes[16] = {0};
        for (int p = 0; p < n; p++) bytes[k + p] = (uint8_t)(e->ring[(e->ring_start + p) & 8191] | 0x10);
        memcpy(buf, bytes, 16);
    }
    e->ring_start = (e->ring_start + n) & 8191;
    e->ring_count -= n;
    int descending = e->regs[BITADDR] & 0x1000;
    int nbytes = bits / 8;
    uint16_t v = 0;
    for (int g = 0; g < nbytes; g++) {
        int shift = 8 * (descending ? nbytes - 1 - g : g);
        for (int j = 0; j < 4; j++) e->source[j] |= (uint16_t)(gather_bits(buf[g], j, descending) << shift);
        v |= (uint16_t)(gather_bits(buf[g], 4, descending) << shift);
    }
    *valid = v;
    e->remaining -= n;
    // The end of a run also empties the ring and reloads both skips, ready for the next run.
    if (e->remaining <= 0) kt_egc_model_reset_shifter(e);
}

void kt_egc_model_write(KtEgcModel* e, uint32_t offset, int bits, uint16_t value) {
    uint16_t mode = e->regs[MODE];
    int op = (mode >> 11) & 3;
    int src = (e->regs[READ] >> 13) & 3;
    int odd = offset & 1;
    uint16_t m = e->regs[MASK];
    if (bits == 8) {
        m = odd ? (uint16_t)(m >> 8) : (uint16_t)(m & 0xFF);
        value &= 0xFF;
    }
    if (mode & 0x0200) {
        uint16_t w[4];
        read_planes(e, offset, bits, w);
        // A byte is doubled (5Ah to 5A5Ah) so that the odd or even half chosen below is the same.
        for (int i = 0; i < 4; i++) e->pattern[i] = bits == 16 ? w[i] : (uint16_t)(w[i] * 0x0101u);
    }
    uint16_t result[4];
    if (op == 0) {
        for (int i = 0; i < 4; i++) result[i] = value;
    } else {
        if (mode & 0x0400) {
            uint16_t words[4] = {value, value, value, value};
            kt_egc_model_feed(e, words, bits);
            uint16_t valid;
            kt_egc_model_drain(e, &valid, bits);
            m &= valid;
        }
        uint8_t rop = (uint8_t)mode;
        int use_p, use_d;
        if (op == 2) {
            use_p = src != 0;
            use_d = 0;
        } else {
            // Adjacent rop bits differ only in P, and bits two apart only in D; if all such pairs
            // are equal, the operand cannot matter and stays 0. F0h needs neither.
            use_p = (((rop >> 1) ^ rop) & 0x55) != 0;
            use_d = (((rop >> 2) ^ rop) & 0x33) != 0;
        }
        uint16_t d[4] = {0, 0, 0, 0};
        if (use_d) read_planes(e, offset, bits, d);
        for (int i = 0; i < 4; i++) {
            uint16_t p = 0;
            if (use_p) {
                if (src == 1)
                    p = (e->regs[BG] >> i) & 1 ? 0xFFFF : 0;
                else if (src == 2)
                    p = (e->regs[FG] >> i) & 1 ? 0xFFFF : 0;
                else if (bits == 8)
                    p = odd ? (uint16_t)(e->pattern[i] >> 8) : (uint16_t)(e->pattern[i] & 0xFF);
                else
                    p = e->pattern[i];
            }
            if (op == 2)
                result[i] = src == 0 ? e->source[i] : p;
            else
                result[i] = raster_op(rop, e->source[i], d[i], p);
        }
    }
    uint8_t m0 = (uint8_t)m, m1 = bits == 16 ? (uint8_t)(m >> 8) : 0;
    for (int i = 0; i < 4; i++) {
        // A set bit protects its plane from the write.
        if (e->regs[PROTECT] & (1 << i)) continue;
        uint8_t* plane = e->planes[i];
        uint32_t next = (offset + 1) & 0x7FFF;
        if (m0) plane[offset] = (uint8_t)((result[i] & m0) | (plane[offset] & ~m0));
        if (m1) plane[next] = (uint8_t)(((result[i] >> 8) & m1) | (plane[next] & ~m1));
    }
}

uint16_t kt_egc_model_read(KtEgcModel* e, uint32_t offset, int bits, int plane) {
    uint16_t mode = e->regs[MODE];
    read_planes(e, offset, bits, e->read_latch);
    if (!(mode & 0x0400)) {
        kt_egc_model_feed(e, e->read_latch, bits);
        uint16_t valid;
        kt_egc_model_drain(e, &valid, bits);
    }
    if (mode & 0x0100) {
        for (int i = 0; i < 4; i++) {
            if (bits == 16)
                e->pattern[i] = e->read_latch[i];
            else if (offset & 1)
                e->pattern[i] = (uint16_t)((e->pattern[i] & 0x00FF) | (e->read_latch[i] << 8));
            else
                e->pattern[i] = (uint16_t)((e->pattern[i] & 0xFF00) | e->read_latch[i]);
        }
    }
    if (mode & 0x2000) return e->read_latch[plane & 3];
    int s = (e->regs[READ] >> 8) & 3;
    // With the shifter fed by the CPU, a read returns the raw latch; otherwise it returns the
    // shifted source.
    return (mode & 0x0400) ? e->read_latch[s] : e->source[s];
}
