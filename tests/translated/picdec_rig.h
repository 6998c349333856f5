// What the tests of the two picture decoders share: a synthetic decoder image
// (signature, reference table, for MAG the expansion tables built from the
// format's description), the memory of one call (picture, plane buffers with
// a guard, palette buffer, stack) and the expected planes from the source
// pixels.
#pragma once
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_picture.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_program.h"
#include "translated/modules/picdec/picdec.h"

namespace picrig {

const uint16_t DEC = 0x1000;   // decoder image
const uint16_t PIC = 0x1600;   // picture, up to 160 KB
const uint16_t BUF = 0x4000;   // plane buffers 0-3
const uint16_t GUARD = 0x6000; // the paragraph after buffer 3
const uint16_t PAL = 0x6100;   // palette buffer at offset 0010h
const uint16_t STK = 0x6200;   // stack, SP = FFF0h

// Reference positions of the tests: to the left, lines up (1-15), the slot
// itself (16 lines up) and one up one left.
inline void rig_table(uint16_t ring_base, uint16_t t[16]) {
    static const int dydx[16][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},  {2, 0},  {3, 0},
                                    {4, 0}, {5, 0}, {6, 0}, {7, 0},  {8, 0},  {10, 0},
                                    {12, 0}, {15, 0}, {16, 0}, {1, 1}};
    for (int n = 0; n < 16; n++) t[n] = kt_pic_ref(ring_base, dydx[n][0], dydx[n][1]);
    t[0] = 0x1234;  // never used
}

inline KtPicOptions rig_options(const PicdecLayout* lay) {
    KtPicOptions o;
    o.mag = lay->mag;
    o.ring_base = lay->ring;
    rig_table(lay->ring, o.table);
    for (int i = 0; i < 48; i++) o.palette[i] = (uint8_t)(i * 37 + 11);
    return o;
}

// The decoder's image: its first bytes, the signature and the tables.
inline KtPicBytes rig_image(const PicdecLayout* lay, uint16_t size, const KtPicOptions& o) {
    KtPicBytes img(size, 0);
    const char* head = lay->mag ? "\xEB\x00 kt MAG decoder image" : "\xEB\x00 kt MGX decoder image";
    memcpy(img.data(), head, strlen(head));
    memcpy(&img[lay->signature], o.signature, 8);
    for (int n = 0; n < 16; n++) {
        img[lay->table + 2 * n] = (uint8_t)o.table[n];
        img[lay->table + 2 * n + 1] = (uint8_t)(o.table[n] >> 8);
    }
    if (lay->mag) {
        for (int b = 0; b < 256; b++) {
            uint16_t f = kt_mag_expand_first((uint8_t)b), s = kt_mag_expand_second((uint8_t)b);
            img[lay->expand_first + 2 * b] = (uint8_t)f;
            img[lay->expand_first + 2 * b + 1] = (uint8_t)(f >> 8);
            img[lay->expand_second + 2 * b] = (uint8_t)s;
            img[lay->expand_second + 2 * b + 1] = (uint8_t)(s >> 8);
        }
    }
    return img;
}

// Registers of a call, set before it and compared after it.
struct CallRegs {
    uint16_t ax, bx, cx = 0xC1C1, dx = 0xD1D1, si = 0x5151, di = 0x0010, bp = 0xB1B1;
    uint16_t ds = PIC, es = PAL;
};

struct CallResult {
    bool returned;
    KtRegs before, after;
    uint16_t sp_before;
};

inline CallResult rig_call(CpuState* cpu, TranslatedFn entry, const CallRegs& r,
                           uint16_t flags = 0x0002) {
    cpu->ax = r.ax;
    cpu->bx = r.bx;
    cpu->cx = r.cx;
    cpu->dx = r.dx;
    cpu->si = r.si;
    cpu->di = r.di;
    cpu->bp = r.bp;
    cpu->ds = r.ds;
    cpu->es = r.es;
    cpu->ss = STK;
    cpu->sp = 0xFFF0;
    cpu->flags = flags;
    CallResult c;
    c.before = kt_regs(*cpu);
    c.sp_before = cpu->sp;
    c.returned = kt_far_call(*cpu, DEC, entry);
    c.after = kt_regs(*cpu);
    return c;
}

inline uint8_t vram_byte(int plane, uint32_t off) {
    return video_vram.vram_bytes[video_vram.access_page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + off];
}
inline uint8_t buf_byte(const CpuState* cpu, int buffer, uint32_t off) {
    return kt_peek8(*cpu, ((uint32_t)(BUF + 0x800 * buffer) << 4) + off);
}

// Every output line of the decoded lines (doubled when asked) in the planes
// that `written` selects; `got(plane, offset)` reads a destination byte.
inline int rig_mismatches(const KtPicPixels& pic, int x1_byte, int y1, int doubling, unsigned written,
                          const std::function<uint8_t(int plane, uint32_t off)>& got) {
    int bad = 0;
    for (int y = 0; y < pic.height; y++)
        for (int rep = 0; rep < (doubling ? 2 : 1); rep++) {
            int line = y1 + (doubling ? 2 * y + rep : y);
            for (int c = 0; c < pic.width / 8; c++)
                for (int p = 0; p < 4; p++) {
                    if (!(written & (1u << p))) continue;
                    uint32_t off = (uint32_t)line * 80 + x1_byte + c;
                    if (got(p, off) != kt_pixels_plane_byte(pic, p, c, y)) {
                        if (bad < 3)
                            ADD_FAILURE() << "line " << line << " column " << c << " plane " << p;
                        bad++;
                    }
                }
        }
    return bad;
}

inline uint16_t word_at(const CpuState* cpu, uint16_t seg, uint16_t off) {
    return kt_peek16(*cpu, ((uint32_t)seg << 4) + off);
}

// A picture with repeats that every reference position can serve: groups
// of 4-pixel cells that are fresh, copied from one of the lines above (1-16)
// or from the cells to the left.
inline KtPicPixels rig_busy_picture(int width, int height, unsigned seed) {
    int cells = width / 4;
    std::vector<uint16_t> u((size_t)cells * height);
    auto hash = [seed](unsigned a, unsigned b) {
        unsigned h = a * 2654435761u ^ (b + seed) * 40503u ^ seed * 97u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return h ^ (h >> 15);
    };
    static const int ups[12] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 16};
    for (int y = 0; y < height; y++)
        for (int c = 0; c < cells; c++) {
            unsigned h = hash((unsigned)(c / 3), (unsigned)y);
            unsigned kind = h % 16;
            uint16_t v = (uint16_t)hash((unsigned)c, (unsigned)y * 7 + 1);
            if (kind < 12) {
                if (y >= ups[kind]) v = u[(size_t)(y - ups[kind]) * cells + c];
            } else if (kind == 12 && c >= 1) {
                v = u[(size_t)y * cells + c - 1];
            } else if (kind == 13 && c >= 2) {
                v = u[(size_t)y * cells + c - 2];
            } else if (kind == 14 && c >= 1 && y >= 1) {
                v = u[(size_t)(y - 1) * cells + c - 1];
            }
            u[(size_t)y * cells + c] = v;
        }
    return kt_pixels(width, height, [&u, cells](int x, int y) {
        return (uint8_t)(u[(size_t)y * cells + x / 4] >> (4 * (x % 4)) & 15);
    });
}

}  // namespace picrig

namespace picrig {

// One decode: the picture, where it goes and what the call must return.
struct DecodeCase {
    const char* name;
    int width_bytes, lines;          // decoded picture
    uint16_t x1, y1, x2, y2;
    uint8_t mode;
    uint8_t al, ah;                  // destination, MAG plane mask
    int expect_lines;                // DX
    unsigned seed = 1;
    int width_pixels_off = 0;        // x1 offset inside its byte (4 = x1 = 4)
};

// Places the decoder image and the picture, runs one call and checks the
// results and the destination against the source pixels; returns the
// encoding for further checks.
inline KtPicEncoded rig_decode(CpuState* cpu, const PicdecLayout* lay, uint16_t image_size,
                               TranslatedFn entry, const DecodeCase& c, KtPicOptions o,
                               bool place_image = true) {
    SCOPED_TRACE(c.name);
    KtPicPixels pic = rig_busy_picture(c.width_bytes * 8, c.lines, c.seed);
    o.mode = c.mode;
    o.x1 = c.x1;
    o.y1 = c.y1;
    o.x2 = c.x2;
    o.y2 = c.y2;
    KtPicEncoded e = kt_pic_encode(pic, o);
    if (place_image) kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(lay, image_size, o));
    kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
    // Plane buffers and guard: a fill that no picture byte takes by chance
    // everywhere; VRAM planes likewise.
    for (uint32_t i = 0; i < 4 * 0x8000u + 16; i++) kt_poke8(*cpu, ((uint32_t)BUF << 4) + i, 0xE7);
    memset(video_vram.vram_bytes, 0xE7, sizeof video_vram.vram_bytes);
    CallRegs r;
    r.ax = (uint16_t)(c.ah << 8 | c.al);
    r.bx = BUF;
    CallResult res = rig_call(cpu, entry, r, 0x0002 | RT_DF);
    EXPECT_TRUE(res.returned);
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_FALSE(cpu->flags & RT_DF);
    int w = (c.x2 >> 3) - (c.x1 >> 3) + 1;
    EXPECT_EQ(cpu->ax, c.x1 >> 3);
    EXPECT_EQ(cpu->bx, c.y1);
    EXPECT_EQ(cpu->cx, w);
    EXPECT_EQ(cpu->dx, c.expect_lines);
    EXPECT_EQ(cpu->si, r.si);
    EXPECT_EQ(cpu->di, r.di);
    EXPECT_EQ(cpu->bp, r.bp);
    EXPECT_EQ(cpu->ds, r.ds);
    EXPECT_EQ(cpu->es, r.es);
    EXPECT_EQ(cpu->ss, STK);
    EXPECT_EQ(cpu->sp, res.sp_before);
    EXPECT_FALSE(video_grcg.grcg_mode & 0x80) << "GRCG left on";
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(kt_peek8(*cpu, ((uint32_t)PAL << 4) + 0x10 + i), o.palette[i] >> 4) << "palette " << i;
    unsigned mask = lay->mag ? (c.ah & 15u) : 15u;
    int doubling = c.mode & 1;
    KtPicPixels shown = pic;
    shown.height = c.expect_lines;
    if (c.al == 0) {
        EXPECT_EQ(rig_mismatches(shown, c.x1 >> 3, c.y1, doubling, mask,
                                 [](int p, uint32_t off) { return vram_byte(p, off); }),
                  0);
        for (int p = 0; p < 4; p++)
            if (!(mask & (1u << p))) {
                int touched = 0;
                for (uint32_t i = 0; i < 0x8000; i++) touched += vram_byte(p, i) != 0xE7;
                EXPECT_EQ(touched, 0) << "plane " << p << " is not chosen";
            }
    } else {
        // The k-th written plane goes to the k-th buffer.
        int buffer_of[4], k = 0;
        for (int p = 0; p < 4; p++) buffer_of[p] = (mask & (1u << p)) ? k++ : -1;
        EXPECT_EQ(rig_mismatches(shown, c.x1 >> 3, c.y1, doubling, mask,
                                 [cpu, &buffer_of](int p, uint32_t off) {
                                     return buf_byte(cpu, buffer_of[p], off);
                                 }),
                  0);
        for (int b = k; b < 4; b++) EXPECT_EQ(buf_byte(cpu, b, 0x10), 0xE7) << "buffer " << b;
        EXPECT_EQ(kt_peek8(*cpu, (uint32_t)GUARD << 4), 0xE7) << "guard";
    }
    return e;
}

// The three rejections and the mended ones. Registers come back as on entry
// with CF set; what happened before the rejection shows in palette and ports.
inline void rig_failures(CpuState* cpu, const PicdecLayout* lay, uint16_t size, TranslatedFn entry) {
    struct Case {
        const char* name;
        int patch;  // 0 signature, 1 mode bit 7, 2 y2 < y1, 3 no 1Ah, 4 width 0, 5 width 256
        bool palette_out;
    } cases[] = {
        {"bad signature", 0, false}, {"mode bit 7", 1, false}, {"y2 < y1", 2, true},
        {"no 1Ah in the segment", 3, false}, {"width 0", 4, true}, {"width 256", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtPicPixels pic = rig_busy_picture(16, 4, 3);
        KtPicOptions o = rig_options(lay);
        o.x2 = 15;
        o.y2 = 3;
        if (c.patch == 1) o.mode = 0x80;
        if (c.patch == 2) o.y1 = 4;
        if (c.patch == 4) o.x1 = 16, o.x2 = 8;
        if (c.patch == 5) o.x1 = 0, o.x2 = 2047;
        KtPicEncoded e = kt_pic_encode(pic, o);
        if (c.patch == 0) e.file[5] ^= 1;
        kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(lay, size, o));
        for (uint32_t i = 0; i < 0x10000; i++) kt_poke8(*cpu, ((uint32_t)PIC << 4) + i, 0x41);
        if (c.patch == 3) {
            e.file.resize(8);  // the signature, then no 1Ah up to FFFFh
        }
        kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
        for (int i = 0; i < 64; i++) kt_poke8(*cpu, ((uint32_t)PAL << 4) + i, 0x77);
        memset(video_vram.vram_bytes, 0xE7, sizeof video_vram.vram_bytes);
        video_grcg.grcg_tiles[0] = 0x5A;
        CallRegs r;
        r.ax = 0x0000;
        r.bx = 0xB0B0;
        CallResult res = rig_call(cpu, entry, r);
        ASSERT_TRUE(res.returned);
        EXPECT_TRUE(cpu->flags & RT_CF);
        EXPECT_FALSE(cpu->flags & RT_DF);
        EXPECT_EQ(cpu->ax, r.ax);
        EXPECT_EQ(cpu->bx, r.bx);
        EXPECT_EQ(cpu->cx, r.cx);
        EXPECT_EQ(cpu->dx, r.dx);
        EXPECT_EQ(cpu->si, r.si);
        EXPECT_EQ(cpu->di, r.di);
        EXPECT_EQ(cpu->bp, r.bp);
        EXPECT_EQ(cpu->ds, r.ds);
        EXPECT_EQ(cpu->es, r.es);
        EXPECT_EQ(cpu->sp, res.sp_before);
        EXPECT_EQ(kt_peek8(*cpu, ((uint32_t)PAL << 4) + 0x10), c.palette_out ? o.palette[0] >> 4 : 0x77);
        EXPECT_EQ(video_grcg.grcg_tiles[0], c.palette_out ? 0 : 0x5A) << "tiles cleared only after the palette";
        int drawn = 0;
        for (uint32_t i = 0; i < 0x8000; i++) drawn += vram_byte(0, i) != 0xE7;
        EXPECT_EQ(drawn, 0);
    }
}

// A picture that would pass the end of its plane stops before the first line
// that does not fit; DX tells how many lines were decoded.
inline void rig_plane_end(CpuState* cpu, const PicdecLayout* lay, uint16_t size, TranslatedFn entry) {
    struct Case {
        const char* name;
        uint16_t y1, y2;
        uint8_t mode;
        int fit;
    } cases[] = {
        {"390 + 20 lines", 390, 409, 0, 19},         // lines 390-408 fit (409 × 80 ≥ 8000h)
        {"doubled from 380", 380, 400, 1, 14},       // 28 output lines, 380-407
        {"y1 x 80 past 16 bits", 900, 910, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t start = (uint32_t)c.y1 * 80;
        int want = 0;
        for (int n = 1; n <= 400; n++) {
            uint32_t outs = c.mode & 1 ? 2u * n : (uint32_t)n;
            if (start + 80 * (outs - 1) + 80 > 0x8000) break;
            want = n;
        }
        ASSERT_EQ(want, c.fit);
        int lines = c.y2 - c.y1 + 1;
        DecodeCase d = {c.name, 80, want ? want : 1, 0, c.y1, 639, c.y2, c.mode, 1, 0, want};
        KtPicOptions o = rig_options(lay);
        (void)lines;
        if (want == 0) {
            KtPicPixels pic = rig_busy_picture(640, 1, 1);
            o.y1 = c.y1;
            o.y2 = c.y2;
            o.x2 = 639;
            KtPicEncoded e = kt_pic_encode(pic, o);
            kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(lay, size, o));
            kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
            for (uint32_t i = 0; i < 4 * 0x8000u + 16; i++) kt_poke8(*cpu, ((uint32_t)BUF << 4) + i, 0xE7);
            CallRegs r;
            r.ax = 1;
            r.bx = BUF;
            ASSERT_TRUE(rig_call(cpu, entry, r).returned);
            EXPECT_FALSE(cpu->flags & RT_CF);
            EXPECT_EQ(cpu->dx, 0);
            int touched = 0;
            for (uint32_t i = 0; i < 4 * 0x8000u + 16; i++)
                touched += kt_peek8(*cpu, ((uint32_t)BUF << 4) + i) != 0xE7;
            EXPECT_EQ(touched, 0);
        } else {
            rig_decode(cpu, lay, size, entry, d, o);
        }
        EXPECT_EQ(kt_peek8(*cpu, (uint32_t)GUARD << 4), 0xE7);
        EXPECT_EQ(buf_byte(cpu, 1, 0), 0xE7) << "next buffer's first byte";
    }
}


// A guest handler on INT 0Ah that counts its runs and arms the next vsync
// interrupt; the decode of a full picture then runs across several frames.
inline void rig_vsync_handler(CpuState* cpu, uint16_t seg) {
    const KtPicBytes code = {0x50,                    // PUSH AX
                             0x2E, 0xFF, 0x06, 0x00, 0x00,  // INC WORD CS:[0000h]
                             0xE6, 0x64,              // OUT 64h,AL (arm the next one)
                             0xB0, 0x20, 0xE6, 0x00,  // MOV AL,20h; OUT 00h,AL (EOI)
                             0x58, 0xCF};             // POP AX; IRET
    kt_poke16(*cpu, (uint32_t)seg << 4, 0);
    kt_poke_bytes(*cpu, ((uint32_t)seg << 4) + 0x10, code);
    kt_poke16(*cpu, 0x0A * 4, 0x0010);
    kt_poke16(*cpu, 0x0A * 4 + 2, seg);
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) & ~0x04));
    pc98_out8(cpu, 0x64, 0);
}

inline void rig_polled_decode(CpuState* cpu, const PicdecLayout* lay, uint16_t size, TranslatedFn entry) {
    const uint16_t HANDLER = 0x6800;
    rig_vsync_handler(cpu, HANDLER);
    KtPicOptions o = rig_options(lay);
    KtPicPixels pic = rig_busy_picture(640, 400, 11);
    KtPicEncoded e = kt_pic_encode(pic, o);
    kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(lay, size, o));
    kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
    CallRegs r;
    r.ax = 0x0F00;
    r.bx = BUF;
    CallResult res = rig_call(cpu, entry, r, 0x0002 | RT_IF);
    ASSERT_TRUE(res.returned);
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->dx, 400);
    EXPECT_GE(word_at(cpu, HANDLER, 0), 2) << "the handler did not run during the decode";
    EXPECT_EQ(rig_mismatches(pic, 0, 0, 0, 15, [](int p, uint32_t off) { return vram_byte(p, off); }), 0);
}

// Two neighbouring columns that agree in one unit and differ in the other,
// and a first column of colour 0 (the tile cache starts at 0000h/0000h).
inline void rig_tile_cache(CpuState* cpu, const PicdecLayout* lay, uint16_t size, TranslatedFn entry) {
    KtPicPixels pic = kt_pixels(32, 4, [](int x, int y) {
        if (x < 8) return (uint8_t)0;                     // column 0: colour 0
        if (x < 16) return (uint8_t)(x < 12 ? 5 : 9);     // column 1
        if (x < 24) return (uint8_t)(x < 20 ? 5 : 3);     // same left unit, other right
        return (uint8_t)(x < 28 ? 6 : 3);                 // other left, same right
    });
    KtPicOptions o = rig_options(lay);
    o.use_refs = false;
    o.x1 = 0, o.y1 = 10, o.x2 = 31, o.y2 = 13;
    KtPicEncoded e = kt_pic_encode(pic, o);
    kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(lay, size, o));
    kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
    memset(video_vram.vram_bytes, 0xFF, sizeof video_vram.vram_bytes);
    CallRegs r;
    r.ax = 0x0F00;
    r.bx = BUF;
    ASSERT_TRUE(rig_call(cpu, entry, r).returned);
    EXPECT_EQ(rig_mismatches(pic, 0, 10, 0, 15, [](int p, uint32_t off) { return vram_byte(p, off); }), 0);
    EXPECT_FALSE(video_grcg.grcg_mode & 0x80);
}

// Both decoders' first instruction as a listing: a short jump on to the
// decoder at 0002h, the two bytes the entry rows hash.
inline std::string entry_jump_listing() {
    return kt_listing_head(0) +
           "    jmp short decode\n"
           "offset_is 0002h\n"
           "decode:\n";
}

// The listing assembled, its bytes checked against the rows of entries 0
// and 1: a two-byte short jump from the first entry onto the second.
inline void expect_entry_jump(const ModuleEntry* entries) {
    KtBytes b;
    std::string error;
    ASSERT_TRUE(kt_nasm(entry_jump_listing(), &b, &error)) << error;
    ASSERT_EQ(b.size(), (size_t)entries[0].code_len);
    EXPECT_EQ(entries[0].off, 0);
    EXPECT_EQ(b[0], 0xEB);
    EXPECT_EQ(2 + (int8_t)b[1], entries[1].off);
}

}  // namespace picrig
