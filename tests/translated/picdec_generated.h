// The generated check of the two picture decoders (tests/support/kt_generated.h):
// the decoder's image with its signature, reference table and (MAG)
// expansion tables, a picture from the tests' encoder in memory, and for an
// entry inside a routine the registers, stack and work area that the code
// before it leaves.
//
// A state's picture is small (a few lines of a few bytes, so that most
// calls end within the budget) or larger (the budget ends the run at a
// polling point), now and then with a wrong signature or a mode byte with
// bit 7 set. Its header keeps the width within 1-255 and the lines within
// the plane: the translation refuses what lies outside them (the
// description leaves such headers to the implementation), which the
// listing would decode.
#pragma once
#include <string.h>

#include "tests/support/kt_generated.h"
#include "tests/support/kt_picture.h"
#include "tests/translated/picdec_rig.h"

namespace picgen {

const uint16_t PIC = 0x2000;  // the picture, at offset 0
const uint16_t BUF = 0x3000;  // plane buffers BX, BX + 800h, ...
const uint16_t PAL = 0x1800;  // palette buffer at offset 0010h
const uint16_t SEG = 0x0500;  // the runner's segment of the image: CS, and the ES a routine saved

// Where a state's picture stands, for the rows' set-ups.
struct Picture {
    uint16_t x1, y1, width, lines;
    uint8_t doubling;
};
inline Picture& picture() {
    static Picture p;
    return p;
}

inline void w16(CpuState* c, uint16_t off, uint16_t v) { rt_write16(c, c->cs, off, v); }
inline void w8(CpuState* c, uint16_t off, uint8_t v) { rt_write8(c, c->cs, off, v); }
inline uint16_t r16(CpuState* c, uint16_t off) { return rt_read16(c, c->cs, off); }

// The image's game data: signature, reference table, expansion tables; the
// work area and the ring drawn.
template <const PicdecLayout* L>
void data(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) {
    kt_gen_draw_unheld(image->file, held, rand);
    KtPicOptions o = picrig::rig_options(L);
    KtPicBytes img = picrig::rig_image(L, (uint16_t)image->file.size(), o);
    auto put = [&](uint16_t at, size_t n) { memcpy(image->file.data() + at, img.data() + at, n); };
    put(L->signature, 8);
    put(L->table, 32);
    if (L->mag) {
        put(L->expand_second, 512);
        put(L->expand_first, 512);
    }
}

// The normalised far pointer to header offset `off`, as the decoder forms it.
inline void far_pointer(CpuState* c, uint16_t at, uint16_t header, uint32_t off) {
    uint16_t s = (uint16_t)(header + (off & 15));
    w16(c, at, s & 15);
    w16(c, (uint16_t)(at + 2), (uint16_t)(PIC + (off >> 4) + (s >> 4)));
}

// Registers drawn, a picture at PIC:0000, the call's registers (AL the
// destination, AH the plane mask, BX the buffers, DS the picture, ES:DI the
// palette buffer) and the work area as the decoder's set-up leaves it (for
// the entries past it; the set-up itself writes it anew).
template <const PicdecLayout* L>
void state(CpuState* c, KtGenRand& rand) {
    for (uint16_t* w : {&c->ax, &c->cx, &c->dx, &c->si, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
    KtPicOptions o = picrig::rig_options(L);
    const bool large = rand.below(4) == 0;
    const int w = large ? 8 + (int)rand.below(33) : 1 + (int)rand.below(6);
    const int lines = large ? 8 + (int)rand.below(40) : 1 + (int)rand.below(8);
    o.x1 = (uint16_t)(8 * rand.below((uint32_t)(80 - w + 1)) + rand.below(8));
    o.x2 = (uint16_t)(((o.x1 >> 3) + w - 1) * 8 + rand.below(8));
    o.y1 = (uint16_t)rand.below(120);
    o.y2 = (uint16_t)(o.y1 + lines - 1);
    o.mode = (uint8_t)(rand.below(2) | (rand.below(8) == 0 ? 0x80 : 0));
    o.use_refs = rand.below(3) != 0;
    KtPicPixels pic = picrig::rig_busy_picture(8 * w, lines, (unsigned)rand.next());
    KtPicEncoded e = kt_pic_encode(pic, o);
    if (rand.below(10) == 0) e.file[rand.below(8)] ^= (uint8_t)(1 + rand.below(255));
    // Now and then a header whose y2 lies above y1, or one of 400 lines and
    // more from a line near the top (the rest of its streams read on past
    // the encoded lines).
    const uint32_t shape = rand.below(12);
    uint16_t y1 = o.y1, y2 = o.y2;
    if (shape == 0) y2 = (uint16_t)(y1 - 1 - rand.below(3));
    if (shape == 1) {
        y1 = (uint16_t)rand.below(4);
        // (MAG limits only doubled pictures: about 400 lines, which still fit)
        y2 = (uint16_t)(y1 + 398 + rand.below(L->mag && !(o.mode & 1) ? 3 : 100));
        o.x1 &= 0x00FF;
        o.x2 = (uint16_t)(((o.x1 >> 3) + w - 1) * 8 + (o.x2 & 7));
    }
    const uint32_t hdr = e.header_at;
    for (int k = 0; k < 2; k++) {
        e.file[hdr + 4 + k] = (uint8_t)(o.x1 >> 8 * k);
        e.file[hdr + 6 + k] = (uint8_t)(y1 >> 8 * k);
        e.file[hdr + 8 + k] = (uint8_t)(o.x2 >> 8 * k);
        e.file[hdr + 10 + k] = (uint8_t)(y2 >> 8 * k);
    }
    o.y1 = y1;
    for (size_t k = 0; k < e.file.size(); k++) rt_write8(c, PIC, (uint16_t)k, e.file[k]);
    picture() = {o.x1, o.y1, (uint16_t)w, (uint16_t)lines, (uint8_t)(o.mode & 1)};
    const uint8_t dest = rand.below(3) == 0 ? rand.byte() : (uint8_t)rand.below(2);
    c->ax = (uint16_t)(rand.byte() << 8 | dest);
    c->bx = BUF;
    c->di = 0x0010;
    c->ds = PIC;
    c->es = PAL;
    // The work area.
    const uint16_t h = (uint16_t)e.header_at;
    w8(c, L->dest, dest);
    if (L->mag) w8(c, L->grcg_mode, (uint8_t)(((c->ax >> 8) & 0x0F) ^ 0x8F));
    w16(c, L->caller_ds, PIC);
    w16(c, L->caller_di, 0x0010);
    w16(c, (uint16_t)(L->caller_di + 2), PAL);
    for (int k = 0; k < 4; k++) w16(c, (uint16_t)(L->plane_segs + 2 * k), (uint16_t)(BUF + 0x800 * k));
    w16(c, L->header_ptr, h);
    w16(c, (uint16_t)(L->header_ptr + 2), PIC);
    for (int k = 0; k < 80; k++) w8(c, (uint16_t)(L->header_copy + k), e.file[h + k]);
    w8(c, L->doubling, (uint8_t)(o.mode & 1));
    auto dword = [&](int at) {
        return (uint32_t)e.file[h + at] | (uint32_t)e.file[h + at + 1] << 8 | (uint32_t)e.file[h + at + 2] << 16 |
               (uint32_t)e.file[h + at + 3] << 24;
    };
    far_pointer(c, L->flag_a_ptr, h, dword(0x0C));
    far_pointer(c, L->flag_b_ptr, h, dword(0x10));
    far_pointer(c, L->unit_ptr, h, dword(0x18));
    w16(c, L->result_ax, (uint16_t)(o.x1 >> 3));
    w16(c, (uint16_t)(L->result_ax + 2), o.y1);
    w16(c, (uint16_t)(L->result_ax + 4), (uint16_t)w);
    w16(c, (uint16_t)(L->result_ax + 6), (uint16_t)lines);
    w16(c, L->out_offset, (uint16_t)(o.y1 * 80 + (o.x1 >> 3)));
    for (int n = 0; n < 16; n++) {
        uint16_t a = (uint16_t)(0u - r16(c, (uint16_t)(L->table + 2 * n)));
        w16(c, (uint16_t)(L->table_a + 2 * n), a);
        w16(c, (uint16_t)(L->table_b + 2 * n), (uint16_t)(a + 2));
    }
    if (rand.below(2)) {
        // The first line, as the set-up leaves it.
        w8(c, L->mask, 0x80);
        w16(c, L->ring_pos, 0);
        w16(c, L->tile_second, 0);
        w16(c, (uint16_t)(L->tile_second + 2), 0);
        for (int k = 0; k < 320; k++) w8(c, (uint16_t)(L->flag_line + k), 0);
    } else {
        // A later line: the mask, the ring position and the flag line drawn.
        w8(c, L->mask, (uint8_t)(0x80 >> rand.below(8)));
        w16(c, L->ring_pos, (uint16_t)(0x400 * rand.below(16)));
        for (int k = 0; k < w; k++) w8(c, (uint16_t)(L->flag_line + k), rand.byte());
    }
}

// The entries inside the decoder's set-up: the caller's nine words saved
// (the row's frame), the registers and work area as the code before leaves
// them. `stage` names the entry: what the code before it did.
enum Stage { AT_MODE_AND, AT_MODE_XOR, AT_DS_SWITCH, AT_THIRD, AT_STORE_THIRD, AT_FOURTH, AT_STORE_FOURTH,
             AT_SIGNATURE, AT_WIDTH, AT_PALETTE };
const std::vector<uint16_t> SAVED = {0x5151, 0x0010, 0xB1B1, PIC, PAL, 0x0F00, BUF, 0xC1C1, 0xD1D1};

template <const PicdecLayout* L, int S>
void set_up_to(CpuState* c, KtGenRand&) {
    const uint8_t ah = (uint8_t)(c->ax >> 8);
    if (S == AT_MODE_AND) c->ax = (uint16_t)(ah << 8 | ah);
    if (S == AT_MODE_XOR) c->ax = (uint16_t)(ah << 8 | (ah & 0x0F));
    if (S == AT_DS_SWITCH) c->ax = c->cs;
    if (S < AT_THIRD) return;
    // past MOV DS,AX: DS = ES = CS, the stack recorded (SP as the call's
    // frame of nine words leaves it)
    c->ds = c->es = c->cs;
    w16(c, L->saved_ss, c->ss);
    w16(c, (uint16_t)(L->saved_ss + 2), (uint16_t)(c->sp - 4 - 2 * SAVED.size()));
    if (S == AT_THIRD) c->bx = BUF + 0x800;
    if (S == AT_STORE_THIRD || S == AT_FOURTH) c->bx = BUF + 0x1000;
    if (S >= AT_STORE_FOURTH) c->bx = BUF + 0x1800;
    if (S < AT_WIDTH) return;
    rt_cld(c);
    const Picture& p = picture();
    c->ax = r16(c, (uint16_t)(L->header_copy + 4));
    if (S == AT_WIDTH) return;
    c->ax = (uint16_t)(p.x1 >> 3);
    c->bx = p.width;
    c->si = (uint16_t)(L->header_copy + 0x20);
    c->es = PAL;
    c->di = 0x0010;
}

// The per-line routines: DS = ES = CS.
inline void line_routine(CpuState* c, KtGenRand&) { c->ds = c->es = c->cs; }

// The pixel units, now and then with the pixel pointer just below F800h,
// where a line takes it past (MAG normalises it then).
template <const PicdecLayout* L>
void units_line(CpuState* c, KtGenRand& rand) {
    line_routine(c, rand);
    if (rand.below(3) == 0) w16(c, L->unit_ptr, (uint16_t)(0xF800 - rand.below(2 * picture().width + 2)));
}

// The far pointer: ES = CS, the header pointer as the set-up stored it.
inline void far_pointer_call(CpuState* c, KtGenRand&) { c->es = c->cs; }

// The pixel units after their ring set-up (0212h) or with ES saved (0213h,
// the row's frame holds it).
template <const PicdecLayout* L>
void units_after_ring(CpuState* c, KtGenRand& rand) {
    units_line<L>(c, rand);
    c->si = L->flag_line;
    c->di = (uint16_t)(L->ring + r16(c, L->ring_pos));
}

// The VRAM output inside its first column's plane bytes: the GRCG on, the
// column's units loaded into the tile cache and copied, DX shifted (0313h)
// or not yet (0310h); the row's frame holds the saved ES.
template <const PicdecLayout* L, bool SHIFTED>
void vram_column(CpuState* c, KtGenRand& rand) {
    line_routine(c, rand);
    const uint16_t line = (uint16_t)(L->ring + r16(c, L->ring_pos));
    const uint16_t u1 = r16(c, line), u2 = r16(c, (uint16_t)(line + 2));
    w16(c, L->tile_second, u2);
    w16(c, (uint16_t)(L->tile_second + 2), u1);
    pc98_out8(c, 0x7C, rt_read8(c, c->cs, L->grcg_mode));
    c->es = 0xA800;
    c->si = (uint16_t)(line + 4);
    c->di = r16(c, L->out_offset);
    c->cx = picture().width;
    c->ax = c->bx = u1;
    c->bp = u2;
    c->dx = SHIFTED ? (uint16_t)(u2 >> 4) : u2;
    rt_cld(c);
}

template <const PicdecLayout* L>
KtGenProgram program(const ModuleDescriptor* module, uint32_t image_bytes, std::vector<KtGenRow> rows) {
    KtGenProgram p;
    p.module = module;
    p.image_bytes = image_bytes;
    p.data = data<L>;
    p.state = state<L>;
    p.rows = std::move(rows);
    return p;
}

}  // namespace picgen
