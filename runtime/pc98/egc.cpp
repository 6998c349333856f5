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
    e.egc_ring_planar = 0;  // empty: both forms hold it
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

// The window accesses inline their shifter and plane steps.
#define EGC_INLINE __attribute__((always_inline)) static inline

// The four planes' bytes or words at offset, side by side.
EGC_INLINE uint64_t planes_at(uint32_t offset, int bits) {
    const uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES;
    uint32_t next = (offset + 1) & 0x7FFFu;
    uint64_t q = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++) {
        const uint8_t* plane = page + i * VIDEO_PLANE_BYTES;
        uint64_t w = plane[offset];
        if (bits == 16) w |= (uint64_t)plane[next] << 8;
        q |= w << (16 * i);
    }
    return q;
}

void egc_read_planes(uint32_t offset, int bits, uint16_t out[4]) {
    uint64_t q = planes_at(offset, bits);
    for (int i = 0; i < 4; i++) out[i] = (uint16_t)(q >> (16 * i));
}


// ---------------------------------------------------------------------------
// The four planes of an access side by side in one 64-bit word: plane i in
// bits 16i to 16i + 15.

// On a little-endian host the four words in memory are that 64-bit word.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "plane words packed by memcpy");

static inline uint64_t quad_of(const uint16_t w[4]) {
    uint64_t q;
    memcpy(&q, w, 8);
    return q;
}

static inline void quad_to(uint64_t q, uint16_t w[4]) { memcpy(w, &q, 8); }

static const uint64_t BYTES_LOW = 0x00FF00FF00FF00FFull;

// The bits of every byte in reverse order.
static inline uint64_t quad_reverse_bytes(uint64_t q) {
    q = (q & 0xF0F0F0F0F0F0F0F0ull) >> 4 | (q & 0x0F0F0F0F0F0F0F0Full) << 4;
    q = (q & 0xCCCCCCCCCCCCCCCCull) >> 2 | (q & 0x3333333333333333ull) << 2;
    return (q & 0xAAAAAAAAAAAAAAAAull) >> 1 | (q & 0x5555555555555555ull) << 1;
}

// Plane words of an access and the pixel stream of the shifter: in the
// stream, bit 15 of each plane word is the first pixel. Ascending, a word's
// low byte comes first with its bit 7 leftmost; descending, the high byte
// comes first with its bit 0 first. The mapping is its own inverse.
static inline uint64_t quad_stream(uint64_t q, int bits, int descending) {
    if (bits == 8) {
        q &= BYTES_LOW;
        return (descending ? quad_reverse_bytes(q) : q) << 8;
    }
    return descending ? quad_reverse_bytes(q) : (q & BYTES_LOW) << 8 | (q >> 8 & BYTES_LOW);
}

static inline uint64_t quad_unstream(uint64_t x, int bits, int descending) {
    if (bits == 8) {
        x = x >> 8 & BYTES_LOW;
        return descending ? quad_reverse_bytes(x) : x;
    }
    return quad_stream(x, 16, descending);
}

// Raster operation over the four planes at once: every result bit is bit
// 4s + 2d + p of rop.
static inline uint64_t quad_raster_op(uint8_t rop, uint64_t s, uint64_t d, uint64_t p) {
#define EGC_ROP_BIT(i) (0 - (uint64_t)((rop >> (i)) & 1))
    uint64_t with_p = (s & ((d & EGC_ROP_BIT(7)) | (~d & EGC_ROP_BIT(5)))) |
                      (~s & ((d & EGC_ROP_BIT(3)) | (~d & EGC_ROP_BIT(1))));
    uint64_t without_p = (s & ((d & EGC_ROP_BIT(6)) | (~d & EGC_ROP_BIT(4)))) |
                         (~s & ((d & EGC_ROP_BIT(2)) | (~d & EGC_ROP_BIT(0))));
#undef EGC_ROP_BIT
    return (p & with_p) | (~p & without_p);
}

// A 16-bit value in each plane's lane.
static inline uint64_t lanes(uint32_t v) { return (v & 0xFFFFu) * 0x0001000100010001ull; }

// Every lane shifted towards its bit 15 or its bit 0, nothing crossing lanes.
static inline uint64_t lanes_up(uint64_t q, int n) { return (q << n) & lanes(0xFFFFu << n); }
static inline uint64_t lanes_down(uint64_t q, int n) { return (q >> n) & lanes(0xFFFFu >> n); }

// ---------------------------------------------------------------------------
// The ring in plane form.

enum { RING_MASK = EGC_RING_SIZE - 1, RING_WORDS = EGC_RING_SIZE / 16 };

// Sixteen pixels of every plane from ring position pos on, the first at bit
// 15 of each lane.
EGC_INLINE uint64_t ring_take16(const uint64_t* ring, int pos) {
    int w = pos >> 4, b = pos & 15;
    uint64_t x = ring[w];
    if (!b) return x;
    return lanes_up(x, b) | lanes_down(ring[(w + 1) & (RING_WORDS - 1)], 16 - b);
}

// Stores the first c (1-16) pixels of every lane of x at ring position pos on.
EGC_INLINE void ring_put(uint64_t* ring, int pos, uint64_t x, int c) {
    int w = pos >> 4, b = pos & 15;
    uint64_t mask = lanes(0xFFFFu << (16 - c));
    x &= mask;
    uint64_t m0 = lanes_down(mask, b);
    ring[w] = (ring[w] & ~m0) | lanes_down(x, b);
    if (b + c > 16) {
        uint64_t& next = ring[(w + 1) & (RING_WORDS - 1)];
        uint64_t m1 = lanes_up(mask, 16 - b);
        next = (next & ~m1) | lanes_up(x, 16 - b);
    }
}

static inline int ring_pixel(const Egc& e, int pos) {
    uint64_t q = e.egc_ring_planes[pos >> 4] >> (15 - (pos & 15));
    return (int)((q & 1) | (q >> 15 & 2) | (q >> 30 & 4) | (q >> 45 & 8));
}

static void ring_to_planes(Egc& e) {
    if (e.egc_ring_planar) return;
    for (int i = 0; i < e.egc_ring_count; i++) {
        int pos = (e.egc_ring_start + i) & RING_MASK;
        uint8_t px = e.egc_ring[pos];
        uint64_t& w = e.egc_ring_planes[pos >> 4];
        for (int j = 0; j < 4; j++) {
            uint64_t bit = 1ull << (16 * j + 15 - (pos & 15));
            w = (px >> j & 1) ? w | bit : w & ~bit;
        }
    }
    e.egc_ring_planar = 1;
}

void egc_ring_to_pixels() {
    Egc& e = video_egc;
    if (!e.egc_ring_planar) return;
    for (int i = 0; i < e.egc_ring_count; i++) {
        int pos = (e.egc_ring_start + i) & RING_MASK;
        e.egc_ring[pos] = (uint8_t)ring_pixel(e, pos);
    }
    e.egc_ring_planar = 0;
}

// Feeds one access (four plane words packed) into the plane ring; returns the
// ring position of the first pixel appended and their number in *appended.
EGC_INLINE int feed_planes(Egc& e, uint64_t words, int bits, int* appended) {
    int descending = e.egc_regs[EGC_BITADDR] & 0x1000;
    int drop = e.egc_in_skip < bits ? e.egc_in_skip : bits;
    e.egc_in_skip -= drop;
    int c = bits - drop, room = EGC_RING_SIZE - e.egc_ring_count;
    if (c > room) c = room;
    int pos = (e.egc_ring_start + e.egc_ring_count) & RING_MASK;
    *appended = c > 0 ? c : 0;
    if (c <= 0) return pos;
    ring_put(e.egc_ring_planes, pos, lanes_up(quad_stream(words, bits, descending), drop), c);
    e.egc_ring_count += c;
    return pos;
}

// Drains one access from the plane ring into egc_source; returns the valid
// positions.
EGC_INLINE uint16_t drain_planes(Egc& e, int bits) {
    for (int i = 0; i < 4; i++) e.egc_source[i] = 0;
    int k = e.egc_out_skip < bits ? e.egc_out_skip : bits;
    int n = bits - k < e.egc_remaining ? bits - k : e.egc_remaining;
    if (n > 0 && n > e.egc_ring_count) return 0;
    e.egc_out_skip -= k;
    uint64_t x = 0, v = 0;
    if (n > 0) {
        uint32_t keep = (0xFFFFu << (16 - n)) & 0xFFFFu;
        x = (ring_take16(e.egc_ring_planes, e.egc_ring_start) & lanes(keep)) >> k;
        v = keep >> k;
    }
    e.egc_ring_start = (e.egc_ring_start + n) & RING_MASK;
    e.egc_ring_count -= n;
    int descending = e.egc_regs[EGC_BITADDR] & 0x1000;
    quad_to(quad_unstream(x, bits, descending), e.egc_source);
    uint16_t valid = (uint16_t)quad_unstream(v, bits, descending);
    e.egc_remaining -= n;
    if (e.egc_remaining <= 0) egc_shifter_reset();
    return valid;
}

void egc_shifter_feed(const uint16_t words[4], int bits) {
    Egc& e = video_egc;
    int pixel_form = !e.egc_ring_planar;
    ring_to_planes(e);
    int c;
    int pos = feed_planes(e, quad_of(words), bits, &c);
    if (!pixel_form) return;
    for (int t = 0; t < c; t++) e.egc_ring[(pos + t) & RING_MASK] = (uint8_t)ring_pixel(e, (pos + t) & RING_MASK);
    e.egc_ring_planar = 0;
}

void egc_shifter_drain(uint16_t* valid, int bits) {
    Egc& e = video_egc;
    int pixel_form = !e.egc_ring_planar;
    ring_to_planes(e);
    *valid = drain_planes(e, bits);
    // A drain leaves the pixels it keeps where they were.
    if (pixel_form) e.egc_ring_planar = 0;
}

// A write whose result is the shifter's output as it stands: operation 1 or 3
// with raster operation F0h ("source"), or operation 2 with the shifter as its
// source; neither fed from the CPU (bit 10) nor loading the pattern (bit 9).
static inline int writes_shifter_output(const Egc& e) {
    uint16_t mode = e.egc_regs[EGC_MODE];
    int op = (mode >> 11) & 3;
    if ((mode & 0x0600) || op == 0) return 0;
    return op == 2 ? (e.egc_regs[EGC_READ] & 0x6000) == 0 : (uint8_t)mode == 0xF0;
}

// The four plane words at an even offset, side by side.
EGC_INLINE uint64_t plane_words_at(uint32_t offset) {
    const uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES + offset;
    uint64_t q = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++) {
        uint16_t w;
        memcpy(&w, page + i * VIDEO_PLANE_BYTES, 2);
        q |= (uint64_t)w << (16 * i);
    }
    return q;
}

// Stores the four plane words of source at offset under the mask and the
// write protect.
EGC_INLINE void store_word(const Egc& e, uint32_t offset, uint64_t source) {
    uint16_t m = e.egc_regs[EGC_MASK];
    if (!m) return;
    uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES + offset;
    uint16_t protect = e.egc_regs[EGC_PROTECT];
    if (m == 0xFFFF && !(protect & 0x0F)) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; i++) {
            uint16_t w = (uint16_t)(source >> (16 * i));
            memcpy(page + i * VIDEO_PLANE_BYTES, &w, 2);
        }
        return;
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++) {
        if (protect & (1 << i)) continue;
        uint8_t* p = page + i * VIDEO_PLANE_BYTES;
        uint16_t old;
        memcpy(&old, p, 2);
        uint16_t r = (uint16_t)(((uint16_t)(source >> (16 * i)) & m) | (old & ~m));
        memcpy(p, &r, 2);
    }
}

// A word write of the shifter's output as it stands: four masked word stores.
// Nonzero when it applied.
EGC_INLINE int write_source_word(Egc& e, uint32_t offset) {
    if (!writes_shifter_output(e)) return 0;
    store_word(e, offset, quad_of(e.egc_source));
    return 1;
}

// The shifter takes a word in and gives a word out whole: ascending, both
// skips used up, at most a word's pixels waiting, in plane form.
static inline int shifts_whole_words(const Egc& e) {
    int c = e.egc_ring_count;
    return !(e.egc_regs[EGC_BITADDR] & 0x1000) && !e.egc_in_skip && !e.egc_out_skip && c <= 16 &&
           (!c || e.egc_ring_planar);
}

// A word read that feeds the shifter from VRAM, ascending, with both skips
// used up, at least a word still to go and at most a word's pixels waiting:
// the waiting pixels and the new word's first ones come out, the new word's
// last ones stay. Nonzero when it applied (the latch, source and ring set).
EGC_INLINE int read_shifted_word(Egc& e, uint32_t offset) {
    int c = e.egc_ring_count;
    if ((e.egc_regs[EGC_MODE] & 0x0400) || !shifts_whole_words(e) || e.egc_remaining < 16) return 0;
    uint64_t latch = plane_words_at(offset);
    quad_to(latch, e.egc_read_latch);
    // Nothing waiting: the word comes out as it went in.
    uint64_t source = latch;
    int start = e.egc_ring_start;
    if (c) {
        uint64_t x = quad_stream(latch, 16, 0);
        uint64_t out = (ring_take16(e.egc_ring_planes, start) & lanes(0xFFFFu << (16 - c))) | lanes_down(x, c);
        ring_put(e.egc_ring_planes, (start + 16) & RING_MASK, lanes_up(x, 16 - c), c);
        source = quad_unstream(out, 16, 0);
    }
    e.egc_ring_planar = 1;
    e.egc_ring_start = (start + 16) & RING_MASK;
    quad_to(source, e.egc_source);
    e.egc_remaining -= 16;
    if (e.egc_remaining <= 0) egc_shifter_reset();
    return 1;
}

// The accesses that take neither whole-word path, out of line so that the
// window's common accesses stay small.
#define EGC_GENERAL __attribute__((noinline)) static

EGC_GENERAL void write_general(uint32_t offset, int bits, uint16_t value) {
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
        uint64_t w = planes_at(offset, bits);
        quad_to(bits == 16 ? w : w * 0x0101u, e.egc_pattern);
    }
    uint64_t result;
    if (op == 0) {
        result = value * 0x0001000100010001ull;
    } else {
        if (mode & 0x0400) {
            ring_to_planes(e);
            int appended;
            feed_planes(e, value * 0x0001000100010001ull, bits, &appended);
            m &= drain_planes(e, bits);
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
        uint64_t p = 0;
        if (use_p) {
            if (src == 1 || src == 2) {
                uint16_t colour = e.egc_regs[src == 1 ? EGC_BG : EGC_FG];
                for (int i = 0; i < 4; i++)
                    if (colour >> i & 1) p |= 0xFFFFull << (16 * i);
            } else {
                p = quad_of(e.egc_pattern);
                if (bits == 8) p = (odd ? p >> 8 : p) & BYTES_LOW;
            }
        }
        uint64_t s = quad_of(e.egc_source);
        if (op == 2) {
            result = src == 0 ? s : p;
        } else {
            uint64_t d = use_d ? planes_at(offset, bits) : 0;
            result = quad_raster_op(rop, s, d, p);
        }
    }
    uint8_t m0 = (uint8_t)m, m1 = bits == 16 ? (uint8_t)(m >> 8) : 0;
    if (!m0 && !m1) return;
    uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES;
    uint32_t next = (offset + 1) & 0x7FFFu;
    uint16_t protect = e.egc_regs[EGC_PROTECT];
#pragma GCC unroll 4
    for (int i = 0; i < 4; i++) {
        if (protect & (1 << i)) continue;
        uint8_t* plane = page + i * VIDEO_PLANE_BYTES;
        uint16_t r = (uint16_t)(result >> (16 * i));
        if (m0) plane[offset] = (uint8_t)((r & m0) | (plane[offset] & ~m0));
        if (m1) plane[next] = (uint8_t)(((r >> 8) & m1) | (plane[next] & ~m1));
    }
}

EGC_INLINE void write_access(uint32_t offset, int bits, uint16_t value) {
    if (bits == 16 && !(offset & 1) && write_source_word(video_egc, offset)) return;
    write_general(offset, bits, value);
}

EGC_GENERAL uint16_t read_general(uint32_t offset, int bits, int plane) {
    Egc& e = video_egc;
    uint16_t mode = e.egc_regs[EGC_MODE];
    uint64_t latch = planes_at(offset, bits);
    quad_to(latch, e.egc_read_latch);
    if (!(mode & 0x0400)) {
        ring_to_planes(e);
        int appended;
        feed_planes(e, latch, bits, &appended);
        drain_planes(e, bits);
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

// What a read that took the shifted path answers.
EGC_INLINE uint16_t shifted_result(Egc& e, int plane) {
    uint16_t mode = e.egc_regs[EGC_MODE];
    if (mode & 0x0100) memcpy(e.egc_pattern, e.egc_read_latch, sizeof e.egc_pattern);
    if (mode & 0x2000) return e.egc_read_latch[plane & 3];
    return e.egc_source[(e.egc_regs[EGC_READ] >> 8) & 3];
}

// A word read while pixels wait in the ring, out of line: the read of an
// empty ring, the common one, then needs no saved registers.
EGC_GENERAL uint16_t read_waiting(uint32_t offset, int plane) {
    Egc& e = video_egc;
    if (read_shifted_word(e, offset)) return shifted_result(e, plane);
    return read_general(offset, 16, plane);
}

EGC_INLINE uint16_t read_access(uint32_t offset, int bits, int plane) {
    Egc& e = video_egc;
    if (bits == 16 && !(offset & 1)) {
        if (e.egc_ring_count) return read_waiting(offset, plane);
        if (read_shifted_word(e, offset)) return shifted_result(e, plane);
    }
    return read_general(offset, bits, plane);
}

void egc_write(uint32_t offset, int bits, uint16_t value) { write_access(offset, bits, value); }

uint16_t egc_read(uint32_t offset, int bits, int plane) { return read_access(offset, bits, plane); }

// Ascending word moves while every write takes the source path: the pixels
// that wait in the ring are carried in a register and put back at the end of
// each stretch. A stretch runs while the length allows a whole word; a word
// that uses the length up resets the shifter, and a read of an empty ring
// with an input skip (and no output skip) only fills the ring, so its write
// stores a zero source. The moves of a line and of the lines after it are so
// taken in one go. Answers the moves made (each read before its write, so
// overlapping runs see what was just written).
static uint32_t move_shifted_words(Egc& e, uint32_t src, uint32_t dst, uint32_t count) {
    uint16_t mode = e.egc_regs[EGC_MODE];
    if (!writes_shifter_output(e) || (e.egc_regs[EGC_BITADDR] & 0x1000)) return 0;
    uint32_t done = 0;
    while (done < count) {
        int c = e.egc_ring_count;
        if (!c && e.egc_in_skip && !e.egc_out_skip && e.egc_remaining >= 16) {
            // The first read of a line: the word's pixels past the skip wait,
            // the drain waits for more.
            uint64_t latch = plane_words_at(src);
            int skip = e.egc_in_skip;
            ring_put(e.egc_ring_planes, e.egc_ring_start, lanes_up(quad_stream(latch, 16, 0), skip), 16 - skip);
            e.egc_ring_count = 16 - skip;
            e.egc_in_skip = 0;
            e.egc_ring_planar = 1;
            quad_to(latch, e.egc_read_latch);
            quad_to(0, e.egc_source);
            if (mode & 0x0100) quad_to(latch, e.egc_pattern);
            store_word(e, dst, 0);
            src += 2, dst += 2, done++;
            continue;
        }
        if (!shifts_whole_words(e) || e.egc_remaining < 16) break;
        // Words while a pixel is left to go, and the word that ends the length
        // exactly.
        uint32_t k = (uint32_t)e.egc_remaining / 16;
        if (k > count - done) k = count - done;
        uint64_t keep = lanes(0xFFFFu << (16 - c));
        int start = e.egc_ring_start;
        uint64_t carry = c ? ring_take16(e.egc_ring_planes, start) & keep : 0, latch = 0, out = 0;
        if (c == 8) {
            // A shift by a byte, the odd-x shift of the map draws: each plane
            // word out is the last word's high byte, then this word's low one.
            uint64_t waiting = (carry >> 8) & BYTES_LOW;
            for (uint32_t j = 0; j < k; j++, src += 2, dst += 2) {
                latch = plane_words_at(src);
                out = (latch & BYTES_LOW) << 8 | waiting;
                waiting = (latch >> 8) & BYTES_LOW;
                store_word(e, dst, out);
            }
            carry = waiting << 8;
        } else {
            for (uint32_t j = 0; j < k; j++, src += 2, dst += 2) {
                latch = plane_words_at(src);
                // Nothing waiting: the word comes out as it went in.
                out = latch;
                if (c) {
                    uint64_t x = quad_stream(latch, 16, 0);
                    out = quad_unstream(carry | lanes_down(x, c), 16, 0);
                    carry = lanes_up(x, 16 - c) & keep;
                }
                store_word(e, dst, out);
            }
        }
        start = (start + 16 * (int)k) & RING_MASK;
        if (c) ring_put(e.egc_ring_planes, start, carry, c);
        e.egc_ring_planar = 1;
        e.egc_ring_start = start;
        e.egc_remaining -= 16 * (int)k;
        quad_to(latch, e.egc_read_latch);
        quad_to(out, e.egc_source);
        if (mode & 0x0100) quad_to(latch, e.egc_pattern);
        if (e.egc_remaining <= 0) egc_shifter_reset();
        done += k;
    }
    return done;
}

__attribute__((noinline)) static void move_word_other(uint32_t src, uint32_t dst, int src_plane) {
    write_access(dst, 16, read_access(src, 16, src_plane));
}

// One word move, the read and then the write. The common one is a plain
// copy: operation 1 or 3 with raster operation F0h (the write stores the
// shifter's output), ascending, an empty ring with both skips used up and
// more than a word to go, every bit of every plane written. There the read's
// word is the source as it went in, stored whole.
void egc_move_word(uint32_t src, uint32_t dst, int src_plane) {
    Egc& e = video_egc;
    uint16_t mode = e.egc_regs[EGC_MODE];
    // Those conditions as one test of bits: the mode's low bits F0h with bit
    // 11 set and bits 9-10 clear, ascending, no plane protected, the whole
    // mask, nothing in the ring and no skips.
    uint32_t other = (((uint32_t)mode & 0x06FFu) ^ 0x00F0u) | (~(uint32_t)mode & 0x0800u) |
                     ((uint32_t)e.egc_regs[EGC_BITADDR] & 0x1000u) | (e.egc_regs[EGC_PROTECT] & 0x0Fu) |
                     (uint16_t)~e.egc_regs[EGC_MASK] | (uint32_t)(e.egc_ring_count | e.egc_in_skip | e.egc_out_skip);
    if (other || e.egc_remaining <= 16) return move_word_other(src, dst, src_plane);
    uint64_t latch = plane_words_at(src);
    store_word(e, dst, latch);
    quad_to(latch, e.egc_read_latch);
    quad_to(latch, e.egc_source);
    if (mode & 0x0100) quad_to(latch, e.egc_pattern);
    e.egc_ring_planar = 1;
    e.egc_ring_start = (e.egc_ring_start + 16) & RING_MASK;
    e.egc_remaining -= 16;
}

void egc_move_words(uint32_t src, uint32_t dst, uint32_t count, int step, int src_plane) {
    Egc& e = video_egc;
    while (count) {
        uint32_t k = step > 0 ? move_shifted_words(e, src, dst, count) : 0;
        if (k) {
            count -= k;
            src += 2 * k;
            dst += 2 * k;
            continue;
        }
        write_access(dst, 16, read_access(src, 16, src_plane));
        count--;
        src += step;
        dst += step;
    }
}
