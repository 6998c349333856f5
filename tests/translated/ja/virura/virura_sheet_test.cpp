// The sprite put services as the main program calls them: sprite sheets in
// the caller's data segment, the clip against a pixel model of both pages,
// the put variables, the registers, which pair of passes ran (its polling
// keys), the charges as the services' steps give them, the entries inside the
// services, and the clipped passes by themselves.
#include <gtest/gtest.h>

#include <random>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_sheet_test {

namespace {

// The caller's data segment: the two slot tables and two sheets.
const uint16_t CALLER_DS = KT_VIRURA_CALLER_DS, SHEET_TABLE = KT_VIRURA_SHEET_TABLE, DATA_TABLE = KT_VIRURA_DATA_TABLE;

using Sprite = KtViruraSprite;
const Sprite small = {3, 2, 2, 16, 0x1000, 0x6000, 0x0010, 0x0123};
const Sprite large = {12, 5, 5, 24, 0x2000, 0x7000, 0x0020, 0x0456};

// The three pairs of clipped passes.
enum { PAIR_HORIZONTAL, PAIR_BOTTOM, PAIR_TOP };

struct Put {
    int x, y;  // top-left corner, signed (y may be 8000h as -32768)
    uint8_t colour;
};

// What the clip gives, from the services' description: where the sprite
// lands, and what the put variables hold afterwards.
struct Clip {
    bool drawn = false;
    int pair = -1;  // -1 the dispatcher, else a pair
    bool vars_set = false;
    bool top_rejected = false;  // wholly above line 0: the top path's jump to the exit
    uint16_t width = 0, rows = 0, x = 0, cut = 0;
};

Clip clip_of(const Sprite& s, const Put& p, int lines) {
    Clip c;
    uint16_t x = (uint16_t)p.x, y = (uint16_t)p.y;
    if (p.x >= 80) return c;                       // x of 80 or more, signed
    if (y <= 0x8000 && y >= lines) return c;       // at or below the bottom, 8000h included
    c.vars_set = true;
    c.x = x;
    c.rows = (uint16_t)s.h;
    c.width = (uint16_t)s.w;
    if (x <= 0x8000 && x + s.w > 80) {
        c.width = (uint16_t)(80 - x);
        c.cut = 1;
    } else if (p.x < 0) {
        if (p.x + s.w <= 0) return c;
        c.width = (uint16_t)(p.x + s.w);
        c.cut = 1;
        c.x = 0;
    }
    if (y > 0x8000) {
        if (p.y + s.h <= 0) return c.top_rejected = true, c;
        c.rows = (uint16_t)(p.y + s.h);
        c.pair = PAIR_TOP;
    } else if (p.y + s.h > lines) {
        c.rows = (uint16_t)(lines - p.y);
        c.pair = PAIR_BOTTOM;
    } else if (c.cut) {
        c.pair = PAIR_HORIZONTAL;
    }
    c.drawn = true;
    return c;
}

const uint16_t mask_jumps[3] = {0x0951, 0x09EA, 0x0A9D}, byte_jumps[3] = {0x0970, 0x0A10, 0x0AC3},
               row_jumps[3] = {0x097C, 0x0A1C, 0x0ACF}, exit_jumps[3] = {0, 0x09BC, 0x0A6F};

struct ViruraSheet : KtViruraTest, KtViruraBuild {
    std::mt19937 rng{38};
    std::vector<uint8_t> small_data, large_data;
    int page = 0;

    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        small_data = sheet(small);
        large_data = sheet(large);
    }
    uint32_t data_at(const Sprite& s) { return kt_virura_sprite_data_at(s); }
    std::vector<uint8_t> sheet(const Sprite& s) {
        return kt_virura_sheet(cpu, s, [this] { return (uint8_t)rng(); });
    }
    KtVram model(KtVram v, const Sprite& s, const std::vector<uint8_t>& d, const Put& p, int lines) {
        return kt_virura_sprite_model(v, page, s, d, p.x, p.y, p.colour, lines);
    }
    void set_registers(const Sprite& s, uint16_t cx, uint16_t dx, uint8_t colour) {
        kt_virura_put_registers(cpu, s, cx, dx, colour);
    }
};

// The charges of a put as the services' steps give them, with the passes'
// and the dispatcher's own, without port times.
uint64_t charges(const Sprite& s, const Put& p, int lines, const Clip& c, bool centred) {
    uint64_t n = centred ? 24 : 0;
    uint16_t x = (uint16_t)p.x, y = (uint16_t)p.y;
    uint64_t tile = p.colour ? 20 : 14, R = c.rows, W = c.width;
    n += 11;
    if (p.x >= 80) return n + 1 + 4;
    n += 12;
    if (y <= 0x8000) {
        n += 2;
        if (y >= lines) return n + 1 + 4;
    }
    n += 19;
    bool right = false;
    if (x <= 0x8000) {
        n += 3;
        if (x + s.w > 80) n += 3, right = true;
    }
    n += 11;
    if (!right) {
        n += 2;
        if (p.x < 0) {
            n += 3;
            if ((uint32_t)x + (uint32_t)s.w <= 0xFFFF) return n + 1 + 4;
            if (p.x + s.w == 0) return n + 2 + 4;
            n += 12;
        }
    }
    n += 11;
    if (y > 0x8000) {
        // Nothing more without a carry, OR DX,DX; JZ for a sum of 0; the
        // jump at 0A6Fh.
        if ((uint32_t)y + (uint32_t)s.h <= 0xFFFF) return n + 1 + 4;
        if (p.y + s.h == 0) return n + 1 + 1 + 4;
    }
    if (c.pair == PAIR_TOP || c.pair == PAIR_BOTTOM) {
        n += 11 + 9 + tile + R * (9 + W) + 5;
        if (p.colour == 0) n += 8 + 4 * (5 + R * (8 + 4 * W) + 3);
        return n + 1 + 4;
    }
    n += 2;
    if (c.pair == PAIR_HORIZONTAL) {
        // the pair's cost as its description sums it
        n += 3 + 11 + tile + R * (9 + W);
        if (p.colour == 0) n += 8 + 4 * (5 + R * (8 + 4 * W));
        return n + 4;
    }
    // The dispatcher and the member for the width (the put family's charges).
    int w = s.w, nw = w / 2, o = w % 2;
    n += 2 + 7 + tile + 5 + (p.colour ? 8 + R * (5 + o + nw) + (w >= 7) : 25 + R * (13 + 9 * (nw + o)));
    return n + 4;
}

std::vector<uint16_t> polls_of(const Sprite& s, const Clip& c, uint8_t colour) {
    std::vector<uint16_t> v;
    if (c.pair < 0) return v;
    for (uint16_t r = 0; r < c.rows; r++) v.push_back(mask_jumps[c.pair]);
    if (colour == 0)
        for (int k = 0; k < 4; k++)
            for (uint16_t r = 0; r < c.rows; r++) {
                for (uint16_t b = 0; b < c.width; b++) v.push_back(byte_jumps[c.pair]);
                v.push_back(row_jumps[c.pair]);
            }
    if (exit_jumps[c.pair]) v.push_back(exit_jumps[c.pair]);
    (void)s;
    return v;
}

TEST_P(ViruraSheet, ClipTableAgainstThePixelModel) {
    const int xs[] = {-6, -5, -4, -1, 0, 1, 75, 76, 78, 79, 80};
    int cases = 0;
    for (int lines : {400, 192})
        for (const Sprite* sp : {&small, &large}) {
            const Sprite& s = *sp;
            const std::vector<uint8_t>& d = s.slot == small.slot ? small_data : large_data;
            const int ys[] = {-24, -23, -1, 0, 1, lines - 24, lines - 23, lines - 1, lines, -32768};
            for (int x : xs)
                for (int y : ys)
                    for (uint8_t colour : {0, 9})
                        for (bool centred : {false, true}) {
                            Put p{x, y, colour};
                            SCOPED_TRACE(testing::Message() << "lines " << lines << " w " << s.w << " x " << x
                                                            << " y " << y << " colour " << (int)colour
                                                            << (centred ? " bottom-centre" : " top-left"));
                            page = cases++ & 1;
                            KtVram before = kt_vram_random((uint32_t)cases);
                            kt_vram_restore(before);
                            pc98_out8(cpu, 0xA6, (uint8_t)page);
                            put_word(grp_screen_lines, (uint16_t)lines);
                            // The variables hold something else before.
                            for (uint16_t v = grp_put_width; v < grp_put_stride + 2; v++) put_byte(v, 0xA5);
                            put_byte(grp_put_colour, 0xA5);
                            int half = (8 * s.w + 7) >> 4;
                            uint16_t cx = (uint16_t)(centred ? x + half : x);
                            uint16_t dx = (uint16_t)(centred ? y + s.h - 1 : y);
                            set_registers(s, cx, dx, colour);
                            CpuState in = *cpu;
                            Clip c = clip_of(s, p, lines);
                            kt_port_fraction_reset();
                            uint64_t c0 = cpu->cycles;
                            KtPollRecorder rec;
                            ASSERT_TRUE(service(centred ? 0x07A5 : 0x07D5));
                            uint64_t ports = c.drawn ? kt_port_cycles(KT_NS_OUT8, 6) : 0;
                            EXPECT_EQ(cpu->cycles - c0, charges(s, p, lines, c, centred) + ports);
                            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, s, d, p, lines)), "");
                            // Registers: all kept; the bottom-centre service
                            // returns the half width and the corner.
                            EXPECT_EQ(cpu->ax, centred ? (uint16_t)half : 0x07D5);  // the gate's AX
                            EXPECT_EQ(cpu->cx, (uint16_t)x);
                            EXPECT_EQ(cpu->dx, (uint16_t)y);
                            EXPECT_EQ(cpu->bx, in.bx);
                            EXPECT_EQ(cpu->si, in.si);
                            EXPECT_EQ(cpu->di, in.di);
                            EXPECT_EQ(cpu->bp, in.bp);
                            EXPECT_EQ(cpu->ds, in.ds);
                            EXPECT_EQ(cpu->es, in.es);
                            EXPECT_EQ(video_grcg.grcg_mode, 0);
                            // The put variables.
                            EXPECT_EQ(byte_at(grp_put_colour), colour);
                            if (c.vars_set) {
                                EXPECT_EQ(word_at(grp_put_y), (uint16_t)y);
                                EXPECT_EQ(word_at(grp_put_x), c.x);
                                EXPECT_EQ(byte_at(grp_put_cut), c.cut);
                                EXPECT_EQ(word_at(grp_put_stride), s.w);
                                EXPECT_EQ(word_at(grp_put_width), c.width);
                                EXPECT_EQ(word_at(grp_put_rows), c.rows);
                                EXPECT_EQ(word_at(grp_put_plane_size), s.w * s.h);
                            } else {
                                EXPECT_EQ(word_at(grp_put_y), 0xA5A5);
                                EXPECT_EQ(word_at(grp_put_width), 0xA5A5);
                            }
                            // Which pair ran: its polling keys in order; the
                            // dispatcher's member polls at its own.
                            std::vector<uint16_t> got = kt_poll_offsets();
                            if (c.drawn && c.pair < 0) {
                                ASSERT_FALSE(got.empty());
                                GrpPutOffsets o = grpput_offsets(&virura_grpput.members[s.w - 2]);
                                EXPECT_EQ(got[0], o.mask_jump);
                            } else if (c.top_rejected) {
                                EXPECT_EQ(got, std::vector<uint16_t>{0x0A6F});
                            } else {
                                EXPECT_EQ(got, polls_of(s, c, colour));
                            }
                        }
        }
}

// The description's own cases, named.
TEST_P(ViruraSheet, EdgeCasesOfTheDescription) {
    struct Case {
        const char* name;
        const Sprite* s;
        int x, y, lines;
        int pair;  // -1 dispatcher, -2 nothing drawn
        uint16_t width, rows;
    };
    const Case cases[] = {
        {"x 79: cut at the right", &small, 79, 10, 400, PAIR_HORIZONTAL, 1, 16},
        {"x 78: the dispatcher", &small, 78, 10, 400, -1, 2, 16},
        {"x -1: one byte at column 0", &small, -1, 10, 400, PAIR_HORIZONTAL, 1, 16},
        {"x -2: ends at column 0", &small, -2, 10, 400, -2, 0, 0},
        {"x -3: ends left of it", &small, -3, 10, 400, -2, 0, 0},
        {"y L - 1: one row", &small, 10, 399, 400, PAIR_BOTTOM, 2, 1},
        {"y -1: 15 rows", &small, 10, -1, 400, PAIR_TOP, 2, 15},
        {"y -16: nothing", &small, 10, -16, 400, -2, 0, 0},
        {"y 8000h: nothing", &small, 10, -32768, 400, -2, 0, 0},
        {"top and left together", &large, -2, -3, 400, PAIR_TOP, 3, 21},
        {"bottom and right together", &large, 77, 190, 192, PAIR_BOTTOM, 3, 2},
        {"y 300 with 400 lines", &small, 10, 300, 400, -1, 2, 16},
        {"y 300 with 192 lines", &small, 10, 300, 192, -2, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Put p{k.x, k.y, 0};
        Clip c = clip_of(*k.s, p, k.lines);
        EXPECT_EQ(c.drawn ? c.pair : -2, k.pair);
        if (c.drawn) {
            EXPECT_EQ(c.width, k.width);
            EXPECT_EQ(c.rows, k.rows);
        }
        put_word(grp_screen_lines, (uint16_t)k.lines);
        KtVram before = kt_vram_random(7);
        kt_vram_restore(before);
        pc98_out8(cpu, 0xA6, 0);
        page = 0;
        set_registers(*k.s, (uint16_t)k.x, (uint16_t)k.y, 0);
        ASSERT_TRUE(service(0x07D5));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, *k.s, k.s == &small ? small_data : large_data, p,
                                                         k.lines)),
                  "");
    }
    // The bottom-centre service with a 32-pixel, 16-row sprite at (40, 100):
    // column 38, lines 85 to 100.
    Sprite wide = {5, 0, 4, 16, 0x3000, 0x6800, 0, 0};
    std::vector<uint8_t> d = sheet(wide);
    kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(wide.sheet + 8 + 4)), 32);
    KtVram before = kt_vram_random(8);
    kt_vram_restore(before);
    put_word(grp_screen_lines, 400);
    set_registers(wide, 40, 100, 0);
    ASSERT_TRUE(service(0x07A5));
    EXPECT_EQ(cpu->cx, 38);
    EXPECT_EQ(cpu->dx, 85);
    EXPECT_EQ(cpu->ax, 2);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, wide, d, Put{38, 85, 0}, 400)), "");
}

// Slots with different sheets and data segments; the offset word of a
// slot's far pointer changes nothing.
TEST_P(ViruraSheet, SlotsAreLookedUpInTheCallersTables) {
    for (uint16_t poison : {0x0000, 0xDEAD, 0xFFFF})
        for (const Sprite* s : {&small, &large}) {
            SCOPED_TRACE(poison);
            kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(DATA_TABLE + 4 * s->slot)), poison);
            KtVram before = kt_vram_random(poison + (uint32_t)s->slot);
            kt_vram_restore(before);
            page = 1;
            pc98_out8(cpu, 0xA6, 1);
            set_registers(*s, 20, 50, 0);
            ASSERT_TRUE(service(0x07D5));
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(),
                                   model(before, *s, s == &small ? small_data : large_data, Put{20, 50, 0}, 400)),
                      "");
        }
}

void expect_logged_once(const std::string& err, const std::string& line) {
    size_t first = err.find(line);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << err;
}

// x = 8000h passes the first test: the right edge takes it as a column, the
// visible width is 8050h, the horizontal pair runs 32848 bytes a row across
// the segment, and the log tells it once.
TEST_P(ViruraSheet, X8000hIsTakenAsOnTheScreen) {
    Sprite one = {7, 1, 2, 1, 0x3800, 0x6C00, 0x0001, 0x0010};
    KtChild child = kt_run_child([&] {
        std::vector<uint8_t> d = sheet(one);
        for (int run = 0; run < 2; run++) {
            KtVram before = kt_vram_random(99);
            kt_vram_restore(before);
            pc98_out8(cpu, 0xA6, 0);
            std::vector<uint8_t> mem_before(cpu->mem, cpu->mem + RT_MEM_SIZE);
            set_registers(one, 0x8000, 10, 0);
            if (!service(0x07D5)) {
                printf("bad return\n");
                return;
            }
            if (word_at(grp_put_width) != 0x8050 || byte_at(grp_put_cut) != 1 || word_at(grp_put_x) != 0x8000 ||
                word_at(grp_put_rows) != 1) {
                printf("variables %04X %u %04X\n", word_at(grp_put_width), byte_at(grp_put_cut),
                       word_at(grp_put_x));
                return;
            }
            // The row as the instructions write it: the mask's 8050h bytes
            // from the data's offset on (wrapping in the data segment) to
            // A800h:(800 + 8000h) on, through the GRCG into all four planes
            // (window offsets wrap at 32 KB); then each plane's bytes ORed in
            // at the same offsets of its own segment, where the part of the
            // row past the plane's window lands in the next window or in
            // plain memory.
            KtVram want = before;
            std::vector<uint8_t> mem_want = mem_before;
            uint16_t src_seg = (uint16_t)(one.data_seg + one.paragraphs);
            auto src = [&](int part, uint32_t i) {
                return mem_before[kt_lin(src_seg, (uint16_t)(one.offset + 2 * part + i))];
            };
            // The source bytes past the sprite are the memory's own; the
            // planes' parts start 2, 4, 6, 8 bytes on (plane size 2).
            const uint16_t segs[4] = {0xA800, 0xB000, 0xB800, 0xE000};
            auto plane_of = [](uint32_t lin, uint32_t* off) {
                if (lin - 0xA8000u < 0x18000u) return *off = lin & 0x7FFF, (int)((lin - 0xA8000u) >> 15);
                if (lin - 0xE0000u < 0x8000u) return *off = lin & 0x7FFF, 3;
                return -1;
            };
            for (uint32_t i = 0; i < 0x8050; i++) {
                uint32_t lin = kt_lin(0xA800, (uint16_t)(800 + 0x8000 + i)), off;
                uint8_t mask = src(0, i);
                if (plane_of(lin, &off) < 0) continue;
                for (int k = 0; k < 4; k++) want.at(0, k, off) &= (uint8_t)~mask;
            }
            for (int k = 0; k < 4; k++)
                for (uint32_t i = 0; i < 0x8050; i++) {
                    uint32_t lin = kt_lin(segs[k], (uint16_t)(800 + 0x8000 + i)), off;
                    int pl = plane_of(lin, &off);
                    if (pl >= 0)
                        want.at(0, pl, off) |= src(k + 1, i);
                    else
                        mem_want[lin] |= src(k + 1, i);
                }
            std::string vd = kt_vram_diff(kt_vram_snapshot(), want);
            if (!vd.empty()) {
                printf("vram: %s\n", vd.c_str());
                return;
            }
            // Plain memory: what the rows put there, the stack below SP and
            // the driver's variables, nothing else.
            for (uint32_t a = 0; a < RT_MEM_SIZE; a++) {
                if (a >= kt_lin(stack_seg, 0) && a < kt_lin(stack_seg, 0x0F00)) continue;
                if (a >= kt_lin(seg, grp_put_width) && a < kt_lin(seg, grp_screen_lines)) continue;
                if (a >= 0xA8000 && a < 0xC0000) continue;
                if (a >= 0xE0000 && a < 0xE8000) continue;
                if (cpu->mem[a] != mem_want[a]) {
                    printf("memory %05X: %02X, expected %02X\n", a, cpu->mem[a], mem_want[a]);
                    return;
                }
            }
        }
        printf("ok\n");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "ok\n");
    expect_logged_once(child.err, "VIRURA.COM: sprite put at x = 8000h (slot 7, sprite 1) is taken as on the screen");
}

// A sheet entry of no rows or more than 256 reaching the unrolled put
// routines: drawn as their instructions do, told once with slot and sprite.
TEST_P(ViruraSheet, RowCountsTheUnrolledRoutinesCannotHoldAreLogged) {
    KtChild child = kt_run_child([&] {
        Sprite tall = {9, 4, 2, 300, 0x3800, 0x6C00, 0, 0};
        sheet(tall);
        put_word(grp_screen_lines, 400);
        for (int run = 0; run < 2; run++) {
            set_registers(tall, 10, 0, 3);
            if (!service(0x07D5)) return;
        }
        // Rows kept as the sheet gives them (not cut: 300 fits in 400 lines).
        printf("rows %u\n", word_at(grp_put_rows));
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "rows 300\n");
    expect_logged_once(child.err,
                       "VIRURA.COM: sprite put of 300 rows (slot 9, sprite 4): the put routines count rows in one byte");
}

// The entries inside the services, entered with the stack and registers
// that the services have there, give the services' own result.
TEST_P(ViruraSheet, EntriesInsideTheServices) {
    put_word(grp_screen_lines, 400);
    // 07D0h: AX to subtract from CX, the caller's SI on the stack.
    {
        SCOPED_TRACE("07D0h");
        KtVram before = kt_vram_random(1);
        kt_vram_restore(before);
        pc98_out8(cpu, 0xA6, 0);
        page = 0;
        set_registers(large, 23, 60, 0);
        Put p{20, 60, 0};
        kt_port_fraction_reset();
        uint64_t c0 = 0;
        ASSERT_TRUE(far_entry(0x07D0, [&] {
            virura_push16(cpu, SHEET_TABLE);
            cpu->si = 0x7777;
            cpu->ax = 3;
            c0 = cpu->cycles;
        }));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, large, large_data, p, 400)), "");
        EXPECT_EQ(cpu->cycles - c0, 3 + charges(large, p, 400, clip_of(large, p, 400), false) +
                                        kt_port_cycles(KT_NS_OUT8, 6));
        EXPECT_EQ(cpu->ax, 3);
        EXPECT_EQ(cpu->cx, 20);
        EXPECT_EQ(cpu->si, SHEET_TABLE);
    }
    // 0820h: the frame of the service, the position stored, DS:SI at the
    // sheet header, ES the slot's data segment.
    for (uint8_t colour : {0, 6}) {
        SCOPED_TRACE("0820h");
        KtVram before = kt_vram_random(2 + colour);
        kt_vram_restore(before);
        pc98_out8(cpu, 0xA6, 1);
        page = 1;
        Put p{76, 390, colour};  // cut at the right and at the bottom
        set_registers(large, 1, 2, colour);
        KtRegs regs = kt_regs(*cpu);
        uint64_t c0 = 0;
        ASSERT_TRUE(far_entry(0x0820, [&] {
            push_service_frame();
            put_byte(grp_put_colour, colour);
            put_word(grp_put_x, 76);
            put_word(grp_put_y, 390);
            cpu->cx = 76;
            cpu->dx = 390;
            cpu->si = large.sheet;
            cpu->es = large.data_seg;
            cpu->di = 0x1111;
            kt_port_fraction_reset();
            c0 = cpu->cycles;
        }));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, large, large_data, p, 400)), "");
        // The path from 0820h on: the service's less its first two stretches,
        // the y test and the two stores.
        EXPECT_EQ(cpu->cycles - c0, charges(large, p, 400, clip_of(large, p, 400), false) - 11 - 12 - 2 - 2 +
                                        kt_port_cycles(KT_NS_OUT8, 6));
        KtRegs after = kt_regs(*cpu);
        for (int i = 0; i < 12; i++)
            if (i != 7) {
                EXPECT_EQ(after.w[i], regs.w[i]) << i;  // everything but SP as the frame held it
            }
        EXPECT_EQ(word_at(grp_put_width), 4);
        EXPECT_EQ(word_at(grp_put_rows), 10);
    }
    // 0A45h: the top-cut path at its skip of the hidden rows: AX the bytes
    // to skip, DS:SI the first row's first visible byte, the variables set.
    for (uint8_t colour : {0, 11}) {
        SCOPED_TRACE("0A45h");
        KtVram before = kt_vram_random(5 + colour);
        kt_vram_restore(before);
        pc98_out8(cpu, 0xA6, 0);
        page = 0;
        Put p{10, -3, colour};
        set_registers(large, 9, 9, colour);
        KtRegs regs = kt_regs(*cpu);
        uint64_t c0 = 0;
        KtPollRecorder rec;
        ASSERT_TRUE(far_entry(0x0A45, [&] {
            push_service_frame();
            put_byte(grp_put_colour, colour);
            put_word(grp_put_x, 10);
            put_word(grp_put_y, (uint16_t)-3);
            put_word(grp_put_stride, 5);
            put_word(grp_put_width, 5);
            put_word(grp_put_rows, 21);
            put_word(grp_put_plane_size, 5 * 24);
            cpu->ds = (uint16_t)(large.data_seg + large.paragraphs);
            cpu->si = large.offset;
            cpu->ax = 3 * 5;
            cpu->di = cpu->dx = 0x2222;
            kt_port_fraction_reset();
            c0 = cpu->cycles;
        }));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, large, large_data, p, 400)), "");
        uint64_t want = 5 + 9 + (colour ? 20 : 14) + 21 * (9 + 5) + 5 + 1 + 4;
        if (colour == 0) want += 8 + 4 * (5 + 21 * (8 + 4 * 5) + 3);
        EXPECT_EQ(cpu->cycles - c0, want + kt_port_cycles(KT_NS_OUT8, 6));
        ASSERT_FALSE(kt_poll_offsets().empty());
        EXPECT_EQ(kt_poll_offsets().back(), 0x0A6F);
        EXPECT_EQ(kt_poll_count(0x0A9D), 21u);
        KtRegs after = kt_regs(*cpu);
        for (int i = 0; i < 12; i++)
            if (i != 7) {
                EXPECT_EQ(after.w[i], regs.w[i]) << i;
            }
    }
}

// 0926h alone: RETF, every register but SP kept, one instruction.
TEST_P(ViruraSheet, TheCommonExitsRetfAlone) {
    cpu->ax = 1, cpu->bx = 2, cpu->cx = 3, cpu->dx = 4, cpu->si = 5, cpu->di = 6, cpu->bp = 7;
    cpu->ds = 8, cpu->es = 9;
    cpu->flags = 0x0CD7;
    KtRegs before = kt_regs(*cpu);
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(far_entry(0x0926, [] {}));
    EXPECT_EQ(cpu->cycles - c0, 1u);
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ret_ip ret_cs");
}

// The pairs by themselves: what they leave in the registers, how SI moves
// from the mask to the planes, and the horizontal pair's charges as its
// description sums them.
TEST_P(ViruraSheet, PairsByThemselves) {
    const uint16_t DATA = 0x6400, SI0 = 0x0100;
    struct Case {
        int pair, w, rows, stride, height;
    } cases[] = {{PAIR_HORIZONTAL, 3, 4, 7, 4}, {PAIR_BOTTOM, 5, 2, 5, 10}, {PAIR_TOP, 2, 3, 6, 8}};
    const TranslatedFn masks[3] = {virura_0927, virura_09bf, virura_0a72},
                       planes[3] = {virura_0958, virura_09f7, virura_0aaa};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        uint16_t plane_size = (uint16_t)(c.stride * c.height);
        std::vector<uint8_t> d((size_t)5 * plane_size);
        for (auto& b : d) b = (uint8_t)rng();
        for (size_t i = 0; i < d.size(); i++) kt_poke8(*cpu, kt_lin(DATA, (uint16_t)(SI0 + i)), d[i]);
        put_word(grp_put_width, (uint16_t)c.w);
        put_word(grp_put_rows, (uint16_t)c.rows);
        put_word(grp_put_stride, (uint16_t)c.stride);
        put_word(grp_put_plane_size, plane_size);
        put_byte(grp_put_colour, 0);
        KtVram want = kt_vram_random((uint32_t)c.pair);
        kt_vram_restore(want);
        pc98_out8(cpu, 0xA6, 0);
        const uint16_t di = 80 * 40 + 77;
        for (int r = 0; r < c.rows; r++)
            for (int b = 0; b < c.w; b++)
                for (int k = 0; k < 4; k++) {
                    uint8_t& px = want.at(0, k, (uint32_t)(di + 80 * r + b));
                    px = (uint8_t)((px & ~d[(size_t)r * c.stride + b]) |
                                   d[(size_t)(k + 1) * plane_size + (size_t)r * c.stride + b]);
                }
        cpu->ds = DATA;
        cpu->si = SI0;
        cpu->di = di;
        kt_port_fraction_reset();
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(call(masks[c.pair]));
        // The horizontal pair draws every row and so reaches the next part
        // by the stride; the others add the plane size to where they began.
        uint16_t step = c.pair == PAIR_HORIZONTAL ? (uint16_t)(c.rows * c.stride) : plane_size;
        EXPECT_EQ(cpu->si, SI0 + step);
        EXPECT_EQ(cpu->dx, di);
        EXPECT_EQ(cpu->ax, 0);
        EXPECT_EQ(cpu->bx, c.w);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->bp, di + 80 * c.rows);
        EXPECT_EQ(cpu->es, 0xA800);
        EXPECT_EQ(cpu->flags & (RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF), RT_ZF | RT_PF);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        const uint16_t segs[4] = {0xA800, 0xB000, 0xB800, 0xE000};
        for (int k = 0; k < 4; k++) {
            uint16_t si = cpu->si;
            cpu->ax = segs[k];
            ASSERT_TRUE(call(planes[c.pair]));
            EXPECT_EQ(cpu->si, (uint16_t)(si + step));
            EXPECT_EQ(cpu->bx, 0);
            EXPECT_EQ(cpu->cx, 0);
            EXPECT_EQ(cpu->bp, di + 80 * c.rows);
            EXPECT_EQ(cpu->es, segs[k]);
            EXPECT_EQ(cpu->dx, di);
            EXPECT_EQ(cpu->ax >> 8, segs[k] >> 8);  // AH kept, AL the last byte read
        }
        if (c.pair == PAIR_HORIZONTAL) {
            uint64_t R = (uint64_t)c.rows, W = (uint64_t)c.w;
            EXPECT_EQ(cpu->cycles - c0, 11 + 14 + R * (9 + W) + 4 * (5 + R * (8 + 4 * W)) +
                                            kt_port_cycles(KT_NS_OUT8, 6));
        }
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    }
}

// A count of 0 runs the instructions: no rows is 65536 rows (DEC before
// the test), no bytes a row is 65536 bytes (LOOP from CX = 0).
TEST_P(ViruraSheet, CountsOfZeroRunAsTheInstructionsDo) {
    put_word(grp_put_stride, 0);
    put_word(grp_put_plane_size, 0);
    put_byte(grp_put_colour, 0);
    cpu->ds = 0x6400;
    cpu->si = 0;
    {
        put_word(grp_put_width, 1);
        put_word(grp_put_rows, 0);
        cpu->di = 5;
        KtPollRecorder rec;
        ASSERT_TRUE(call(virura_0927));
        EXPECT_EQ(kt_poll_count(0x0951), 65536u);
        EXPECT_EQ(cpu->bp, 5);  // 65536 lines of 80 bytes wrap the segment
    }
    {
        put_word(grp_put_width, 0);
        put_word(grp_put_rows, 1);
        cpu->dx = 0;
        cpu->ax = 0xB000;
        KtPollRecorder rec;
        ASSERT_TRUE(call(virura_0958));
        EXPECT_EQ(kt_poll_count(0x0970), 65536u);
        EXPECT_EQ(kt_poll_count(0x097C), 1u);
        EXPECT_EQ(cpu->di, 0);
    }
}

KT_VIRURA_BUILDS(ViruraSheet);

}  // namespace

}  // namespace virura_sheet_test
