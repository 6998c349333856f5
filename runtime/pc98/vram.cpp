// Graphics VRAM: two pages of four planes behind the memory window, and the
// routing of every window access to the planes, the GRCG or the EGC.
#include <string.h>

#include "runtime/pc98/video.h"

VramPlanes video_vram;

// Plane of a window address, -1 outside the windows. A8000h, B0000h and
// B8000h are planes 0-2, E0000h plane 3; every window starts on a 32 KB
// boundary, so the offset is always the low 15 bits. The table holds the
// plane of each 32 KB stretch of the addresses (stretches 21-23 and 28).
static const int8_t window_planes[64] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
    1,  2,  -1, -1, -1, -1, 3,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
static inline int window_plane(uint32_t linear) {
    uint32_t chunk = linear >> 15;  // the window's 32 KB stretches
    return chunk < 64 ? window_planes[chunk] : -1;
}

static inline uint8_t* access_plane(int plane) {
    return video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES;
}

uint8_t video_vram_read8(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    int plane = window_plane(linear);
    if (RT_UNLIKELY(plane < 0)) return cpu->mem[linear];
    uint32_t offset = linear & 0x7FFFu;
    if (RT_UNLIKELY(video_grcg.grcg_mode & 0x80)) {
        if (video_egc.egc_enabled) return (uint8_t)egc_read(offset, 8, plane);
        if ((video_grcg.grcg_mode & 0xC0) == 0x80) return grcg_read8(offset);
    }
    return access_plane(plane)[offset];
}

void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value) {
    rt_progress_counter++;
    int plane = window_plane(linear);
    if (RT_UNLIKELY(plane < 0)) {
        cpu->mem[linear] = value;
        return;
    }
    uint32_t offset = linear & 0x7FFFu;
    if (RT_UNLIKELY(video_grcg.grcg_mode & 0x80)) {
        if (video_egc.egc_enabled)
            egc_write(offset, 8, value);
        else
            grcg_write8(offset, value);
        return;
    }
    access_plane(plane)[offset] = value;
}

uint16_t video_vram_read16(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    int plane = window_plane(linear);
    if (plane >= 0 && !(linear & 1) && !(video_grcg.grcg_mode & 0x80)) {
        // Plain plane word: the same as two byte reads, counted as such.
        rt_progress_counter += 2;
        const uint8_t* p = access_plane(plane) + (linear & 0x7FFFu);
        return (uint16_t)(p[0] | (p[1] << 8));
    }
    if (plane >= 0 && !(linear & 1) && egc_path()) return egc_read(linear & 0x7FFFu, 16, plane);
    uint8_t lo = video_vram_read8(cpu, linear);
    uint8_t hi = video_vram_read8(cpu, (linear + 1) & 0xFFFFFu);
    return (uint16_t)(lo | (hi << 8));
}

void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value) {
    rt_progress_counter++;
    int plane = window_plane(linear);
    if (plane >= 0 && !(linear & 1) && !(video_grcg.grcg_mode & 0x80)) {
        rt_progress_counter += 2;
        uint8_t* p = access_plane(plane) + (linear & 0x7FFFu);
        p[0] = (uint8_t)value;
        p[1] = (uint8_t)(value >> 8);
        return;
    }
    if (plane >= 0 && !(linear & 1) && egc_path()) {
        egc_write(linear & 0x7FFFu, 16, value);
        return;
    }
    video_vram_write8(cpu, linear, (uint8_t)value);
    video_vram_write8(cpu, (linear + 1) & 0xFFFFFu, (uint8_t)(value >> 8));
}

// Words of a run from the one at `at` on whose both bytes lie in the 32 KB
// stretch of that first one, upward or downward.
static inline uint32_t words_in_stretch(uint32_t at, int down) {
    uint32_t offset = at & 0x7FFFu;
    if (!down) return (0x8000u - offset) / 2;
    return offset == 0x7FFFu ? 0 : offset / 2 + 1;
}

// The bytes behind an address for a plain word move: a plane of the access
// page, the memory between the planes (which the GRCG and the EGC leave
// alone), or the memory outside the window (*window 0).
static inline uint8_t* move_side(CpuState* cpu, uint32_t linear, int plane, int* window) {
    *window = plane >= 0 || rt_in_window(linear);
    return plane >= 0 ? access_plane(plane) + (linear & 0x7FFFu) : cpu->mem + linear;
}

// The leading words of a run of word moves with a side in the window whose
// both sides lie in one 32 KB stretch each: every element read then written,
// as one by one, and counted so. Through the EGC, plane to plane at even
// addresses; otherwise with the GRCG off, or without a plane on either side,
// a plain copy: a window side counted as two byte accesses, one more at an
// even address, a write outside the window by the bytes it changes. The
// words go in the run's order, so that a destination overlapping its source
// takes the bytes the earlier elements wrote.
uint32_t video_vram_move_words(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down) {
    int src_plane = window_plane(src), dst_plane = window_plane(dst);
    int src_window, dst_window;
    const uint8_t* from = move_side(cpu, src, src_plane, &src_window);
    uint8_t* to = move_side(cpu, dst, dst_plane, &dst_window);
    if (!src_window && !dst_window) return 0;
    uint8_t mode = video_grcg.grcg_mode;
    int egc = (mode & 0x80) && (src_plane | dst_plane) >= 0 && egc_path() && !((src | dst) & 1);
    if ((mode & 0x80) && !egc && (src_plane >= 0 || dst_plane >= 0)) return 0;
    uint32_t s = words_in_stretch(src, down), d = words_in_stretch(dst, down);
    if (s < count) count = s;
    if (d < count) count = d;
    if (count == 0) return 0;
    if (egc) {
        rt_progress_counter += 2ull * count;
        egc_move_words(src & 0x7FFFu, dst & 0x7FFFu, count, down ? -2 : 2, src_plane);
        return count;
    }
    uint64_t counted = (src_window ? 2u + !(src & 1) : 0u) + (dst_window ? 2u + !(dst & 1) : 0u);
    rt_progress_counter += counted * count;
    // One copy where no element reads a byte an earlier one wrote: the
    // destination behind its source in the run's direction, or apart (a
    // plane and memory always are). A write outside the window first counts
    // the bytes it changes.
    uint32_t bytes = 2 * count;
    uintptr_t f = (uintptr_t)from, t = (uintptr_t)to;
    if (down) {
        f -= bytes - 2;
        t -= bytes - 2;
    }
    if (down ? t >= f || t + bytes <= f : t <= f || t >= f + bytes) {
        if (!dst_window) {
            uint64_t changed = 0;
            for (uint32_t i = 0; i < bytes; i++) changed += ((const uint8_t*)f)[i] != ((const uint8_t*)t)[i];
            rt_progress_counter += changed;
        }
        memmove((uint8_t*)t, (const uint8_t*)f, bytes);
        return count;
    }
    // The destination ahead of its source by dist bytes: each element's
    // reads lie behind its own writes when dist is 2 or more, so that the
    // run equals a byte copy in its order, made in pieces of at most dist
    // bytes whose sources are final when each is copied. In the window no
    // changed byte is counted.
    uint32_t dist = (uint32_t)(down ? f - t : t - f);
    if (dst_window && dist >= 2) {
        if (!down) {
            for (uint32_t k = 0; k < bytes; k += dist)
                memcpy((uint8_t*)t + k, (const uint8_t*)f + k, dist < bytes - k ? dist : bytes - k);
        } else {
            for (uint32_t k = bytes; k > 0;) {
                uint32_t n = dist < k ? dist : k;
                k -= n;
                memcpy((uint8_t*)t + k, (const uint8_t*)f + k, n);
            }
        }
        return count;
    }
    long step = down ? -2 : 2;
    uint64_t changed = 0;
    for (uint32_t i = 0; i < count; i++, from += step, to += step) {
        uint8_t lo = from[0], hi = from[1];
        changed += (to[0] != lo) + (to[1] != hi);
        to[0] = lo;
        to[1] = hi;
    }
    if (!dst_window) rt_progress_counter += changed;
    return count;
}

// Bytes of a store run in one 32 KB stretch of the window, first (at even
// places from the start) and second (at odd ones) in turn: a plane of the
// access page with the GRCG off, every plane taking part through the GRCG
// (its tile, whole in the tile write, in the bits set in the written byte in
// the read-modify-write), or the memory between the planes. Eight bytes a
// step, in blocks of 64, where a stretch is long.
static inline uint64_t byte_pair_pattern(uint8_t first, uint8_t second) {
    return (uint64_t)(first | (uint32_t)second << 8) * 0x0001000100010001ull;
}
static void fill_pattern(uint8_t* p, uint32_t n, uint8_t first, uint8_t second) {
    if (first == second) {
        memset(p, first, n);
        return;
    }
    for (uint32_t i = 0; i < n; i++) p[i] = (i & 1) ? second : first;
}
typedef uint64_t Pair __attribute__((vector_size(16)));
static void grcg_fill(uint32_t offset, uint32_t n, uint8_t first, uint8_t second) {
    uint8_t mode = video_grcg.grcg_mode;
    uint8_t* page = grcg_page_byte(offset);
    uint64_t take = byte_pair_pattern(first, second);
    for (int k = 0; k < 4; k++) {
        if (mode & (1 << k)) continue;
        uint8_t* p = page + k * VIDEO_PLANE_BYTES;
        uint8_t tile = video_grcg.grcg_tiles[k];
        if (!(mode & 0x40)) {
            memset(p, tile, n);
            continue;
        }
        uint64_t tiles = tile * 0x0101010101010101ull;
        // Sixteen bytes an access in the blocks: half the accesses, each
        // checked once where the build checks memory accesses.
        Pair put = {tiles & take, tiles & take}, keep = {~take, ~take};
        uint32_t i = 0;
        for (; i + 64 <= n; i += 64) {
#pragma GCC unroll 4
            for (uint32_t j = 0; j < 64; j += 16) {
                Pair v;
                memcpy(&v, p + i + j, 16);
                v = put | (v & keep);
                memcpy(p + i + j, &v, 16);
            }
        }
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            memcpy(&v, p + i, 8);
            v = (tiles & take) | (v & ~take);
            memcpy(p + i, &v, 8);
        }
        for (; i < n; i++) {
            uint8_t t = (i & 1) ? second : first;
            p[i] = (uint8_t)((tile & t) | (p[i] & (uint8_t)~t));
        }
    }
}

// A run of stores (REP STOS) of count elements of size bytes, the whole of
// it inside the window, with the writes of the memory rule. The run's bytes
// are the value's low and high bytes in turn from its lowest address on,
// each written once and none read back, so that in plain planes, through the
// GRCG and between the planes the order of the writes does not matter: each
// 32 KB stretch is filled at once. Through the EGC, whose shifter takes the
// writes in turn, a run inside one plane's window makes each element's
// writes in the run's order (any other is left to the element-by-element
// path). Counted as the memory rule counts them: a byte 1, a word at an odd
// address 2 (two bytes), one at an even address 3, or 1 through the EGC.
int video_vram_store(CpuState* cpu, uint32_t dst, uint32_t count, int size, int down, uint16_t value) {
    uint32_t bytes = (uint32_t)size * count;
    uint32_t low = down ? dst - (bytes - (uint32_t)size) : dst;
    if (low < RT_WINDOW_BASE || low >= RT_WINDOW_BASE + RT_WINDOW_SIZE ||
        bytes > RT_WINDOW_BASE + RT_WINDOW_SIZE - low)
        return 0;
    uint8_t lo = (uint8_t)value, hi = size == 2 ? (uint8_t)(value >> 8) : lo;
    uint8_t mode = video_grcg.grcg_mode;
    if ((mode & 0x80) && video_egc.egc_enabled) {
        int plane = window_plane(low);
        if (plane < 0 || window_plane(low + bytes - 1) != plane) return 0;
        uint32_t at = dst & 0x7FFFu, step = down ? (uint32_t)-size : (uint32_t)size;
        if (size == 1) {
            rt_progress_counter += count;
            for (uint32_t i = 0; i < count; i++, at += step) egc_write(at & 0x7FFFu, 8, lo);
        } else if (!(dst & 1)) {
            rt_progress_counter += count;
            for (uint32_t i = 0; i < count; i++, at += step) egc_write(at & 0x7FFFu, 16, value);
        } else {
            rt_progress_counter += 2ull * count;
            for (uint32_t i = 0; i < count; i++, at += step) {
                egc_write(at & 0x7FFFu, 8, lo);
                egc_write((at + 1) & 0x7FFFu, 8, hi);
            }
        }
        return 1;
    }
    rt_progress_counter += (size == 1 ? 1ull : (dst & 1) ? 2ull : 3ull) * count;
    for (uint32_t at = low, end = low + bytes; at < end;) {
        uint32_t stop = (at | 0x7FFFu) + 1;
        if (stop > end) stop = end;
        uint32_t n = stop - at;
        // The byte at `at` is the run's first or second of a pair.
        uint8_t first = ((at - low) & 1) ? hi : lo, second = ((at - low) & 1) ? lo : hi;
        int plane = window_plane(at);
        if (plane < 0)
            fill_pattern(cpu->mem + at, n, first, second);
        else if (!(mode & 0x80))
            fill_pattern(access_plane(plane) + (at & 0x7FFFu), n, first, second);
        else
            grcg_fill(at & 0x7FFFu, n, first, second);
        at = stop;
    }
    return 1;
}

// One MOVS element. With both sides in plane windows and the GRCG off the
// bytes go from plane to plane, counted as the memory rule counts them (a
// word access at an even address 3, at an odd one 2, a byte access 1); with
// the EGC on a byte or an even word is one EGC read and one EGC write. The
// rest (a side outside the planes, the GRCG alone, an odd word through the
// EGC, a word whose second byte lies in another plane or wraps its segment)
// takes the memory rule's read and write.
__attribute__((noinline)) static void movs_other(CpuState* cpu, uint16_t src, int size) {
    uint16_t si = cpu->si, di = cpu->di;
    uint32_t src_linear = rt_linear(src, si), dst_linear = rt_linear(cpu->es, di);
    int src_plane = window_plane(src_linear), dst_plane = window_plane(dst_linear);
    uint32_t s = src_linear & 0x7FFFu, d = dst_linear & 0x7FFFu;
    if ((src_plane | dst_plane) >= 0 && egc_path() && size == 1) {
        rt_progress_counter += 2;
        egc_write(d, 8, (uint8_t)egc_read(s, 8, src_plane));
        return;
    }
    if (size == 2)
        rt_write16(cpu, cpu->es, di, rt_read16(cpu, src, si));
    else
        rt_write8(cpu, cpu->es, di, rt_read8(cpu, src, si));
}

void video_vram_movs(CpuState* cpu, uint16_t src, uint32_t src_linear, uint32_t dst_linear, int size) {
    int src_plane = window_plane(src_linear), dst_plane = window_plane(dst_linear);
    if ((src_plane | dst_plane) < 0) {
        // A byte from memory outside the window into a plane (a cel's rows):
        // the memory rule's plain read and its window write.
        if (size == 1 && dst_plane >= 0 && !rt_in_window(src_linear))
            return video_vram_write8(cpu, dst_linear, cpu->mem[src_linear]);
        return movs_other(cpu, src, size);
    }
    uint32_t s = src_linear & 0x7FFFu, d = dst_linear & 0x7FFFu;
    if (video_grcg.grcg_mode & 0x80) {
        if (size == 1 || ((s | d) & 1) || !video_egc.egc_enabled) return movs_other(cpu, src, size);
        rt_progress_counter += 2;
        return egc_move_word(s, d, src_plane);
    }
    uint8_t* page = video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES;
    const uint8_t* from = page + src_plane * VIDEO_PLANE_BYTES + s;
    uint8_t* to = page + dst_plane * VIDEO_PLANE_BYTES + d;
    if (size == 1) {
        rt_progress_counter += 2;
        *to = *from;
        return;
    }
    if (((s | d) & 1) && (s == 0x7FFFu || d == 0x7FFFu || cpu->si == 0xFFFF || cpu->di == 0xFFFF))
        return movs_other(cpu, src, size);
    uint8_t lo = from[0], hi = from[1];
    rt_progress_counter += (uint64_t)(4 + !(s & 1) + !(d & 1));
    to[0] = lo;
    to[1] = hi;
}

// The leading bytes of a run of byte moves from memory outside the window
// into a plane's window (a cel's rows) whose sources all lie outside the
// window and whose destinations lie in that plane's 32 KB stretch: each the
// memory rule's plain read and its window write, in the run's order, one
// progress count each.
uint32_t video_vram_move_bytes(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down) {
    int plane = window_plane(dst);
    if (plane < 0 || rt_in_window(src)) return 0;
    uint32_t d = dst & 0x7FFFu;
    uint32_t room = down ? d + 1 : 0x8000u - d;
    uint32_t window_end = RT_WINDOW_BASE + RT_WINDOW_SIZE;
    // The source's room before the window or the end of the address space.
    uint32_t src_room = down ? (src < RT_WINDOW_BASE ? src + 1 : src - window_end + 1)
                             : (src < RT_WINDOW_BASE ? RT_WINDOW_BASE - src : 0x100000u - src);
    if (src_room < room) room = src_room;
    if (room < count) count = room;
    rt_progress_counter += count;
    const uint8_t* from = cpu->mem + src;
    long step = down ? -1 : 1;
    uint8_t mode = video_grcg.grcg_mode;
    if (!(mode & 0x80)) {
        // A plane and the memory never overlap.
        uint8_t* to = access_plane(plane) + d;
        if (!down) {
            memcpy(to, from, count);
            return count;
        }
        for (uint32_t i = 0; i < count; i++, from += step, to += step) *to = *from;
    } else if (video_egc.egc_enabled) {
        for (uint32_t i = 0; i < count; i++, from += step, d += (uint32_t)step) egc_write(d, 8, *from);
    } else {
        for (uint32_t i = 0; i < count; i++, from += step, d += (uint32_t)step) grcg_write8(d, *from);
    }
    return count;
}
