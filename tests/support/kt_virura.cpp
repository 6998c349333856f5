/*
 * Builds a synthetic memory image of the virura graphics driver and supplies the means to run its
 * routines and check what they draw. Tests either hand the image to a diff run through
 * KtDiffRoutine or place it in memory with the fixture, whose call helpers imitate the driver's
 * callers and check that the stack and return address come back. Drawing is judged on whole
 * graphics-memory snapshots: fill both pages from a seed, apply a model to one copy, run the
 * routine on the other and ask for the first difference. The image tables, the sprite data and the
 * models share one tile formula and one data layout, so a change to either must reach all of them.
 */
#include "tests/support/kt_virura.h"

#include <stdio.h>
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

// Entry offsets indexed by service number. The image's service table is filled from this list, and
// KtViruraTest::service searches that table to turn an offset back into its number.
const uint16_t kt_virura_services[38] = {
    0x00D6, 0x067D, 0x0690, 0x06A2, 0x06B0, 0x06BB, 0x06C6, 0x06DF, 0x06EE, 0x0725,
    0x072C, 0x0741, 0x076A, 0x079F, 0x07A5, 0x07D5, 0x0820, 0x0AD8, 0x1084, 0x108C,
    0x10E0, 0x1136, 0x1143, 0x115D, 0x117E, 0x11C4, 0x1214, 0x125E, 0x12B2, 0x1598,
    0x4695, 0x4723, 0x472F, 0x477E, 0x47DF, 0x4A25, 0x4AFA, 0x4B69,
};

// The put routines of widths 2 to 40, back to back.
static const uint16_t width_routines[39] = {
    0x16C0, 0x1734, 0x17BD, 0x1845, 0x18E2, 0x197E, 0x1A32, 0x1AE5, 0x1BAD, 0x1C74,
    0x1D50, 0x1E2B, 0x1F1B, 0x200A, 0x210E, 0x2211, 0x2329, 0x2440, 0x256C, 0x2697,
    0x27D7, 0x2916, 0x2A6A, 0x2BBD, 0x2D25, 0x2E8C, 0x3008, 0x3183, 0x3313, 0x34A2,
    0x3646, 0x37E9, 0x39A1, 0x3B58, 0x3D24, 0x3EEF, 0x40CF, 0x42AE, 0x44A2,
};

// Widths 0 and 1 share the routine of width 2, so the image's table can hold an entry for each
// width from 0. The largest valid w is 40, which reads the last element, index 38.
uint16_t kt_virura_width_routine(int w) { return width_routines[w < 2 ? 0 : w - 2]; }

// The formula mixes colour and plane so that a routine reading the wrong table byte is likely to
// show. Colour 2, plane 1 gives 33h ^ 2Dh ^ 40h = 5Eh. Colour 15 makes the product 110h, whose
// ninth bit the cast drops.
uint8_t kt_virura_tile(int colour, int plane) {
    return (uint8_t)(0x11 * (colour + 1) ^ (0x5A >> plane) ^ (plane << 6));
}

uint16_t kt_virura_widened(uint8_t n) {
    uint16_t wide = 0;  // 16 pixels, leftmost in bit 15
    // Each set bit becomes a pair of bits: 81h gives C003h.
    for (int b = 0; b < 8; b++)
        if (n & (0x80 >> b)) wide |= (uint16_t)(0xC000 >> (2 * b));
    // The bytes are swapped because the word is stored low byte first, while the leftmost pixels
    // belong at the lower address. C003h becomes 03C0h, which lies in memory as C0h, 03h.
    return (uint16_t)((wide >> 8) | (wide << 8));
}

void kt_virura_put_word(KtImage& image, uint16_t offset, uint16_t w) {
    kt_image_put(image, offset, KtBytes{(uint8_t)w, (uint8_t)(w >> 8)});
}

void kt_virura_put_byte(KtImage& image, uint16_t offset, uint8_t b) {
    kt_image_put(image, offset, KtBytes{b});
}

// The order of the writes matters: the background fill comes first, then the tables, then a zero
// fill of the variable area, and last the values that must survive that zero fill.
KtImage kt_virura_image() {
    KtImage image = kt_image(0, VIRURA_IMAGE_SIZE, 0x90);
    for (int n = 0; n < 38; n++)
        kt_virura_put_word(image, (uint16_t)(grp_service_table + 2 * n), kt_virura_services[n]);
    for (int w = 0; w <= 40; w++)
        kt_virura_put_word(image, (uint16_t)(grp_put_width_table + 2 * w), kt_virura_width_routine(w));
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 4; k++)
            kt_virura_put_byte(image, (uint16_t)(grp_colour_table + 4 * c + k), kt_virura_tile(c, k));
    // The variables and buffers from the line variables to the end.
    kt_image_put(image, grp_draw_x1, KtBytes(VIRURA_IMAGE_SIZE - grp_draw_x1, 0));
    for (int i = 0; i < 8; i++) kt_virura_put_byte(image, (uint16_t)(grp_pixel_mask_table + i), (uint8_t)(0x80 >> i));
    // Offsets of 80-byte lines; the last, 80 * 399 = 31920, still fits a word.
    for (int y = 0; y < 400; y++)
        kt_virura_put_word(image, (uint16_t)(grp_row_offset_table + 2 * y), (uint16_t)(80 * y));
    for (int n = 0; n < 256; n++)
        kt_virura_put_word(image, (uint16_t)(grp_glyph_expand_table + 2 * n), kt_virura_widened((uint8_t)n));
    kt_virura_put_byte(image, grp_map_row_first, 0);
    kt_virura_put_byte(image, grp_map_row_end, 12);
    kt_virura_put_byte(image, grp_page, 1);
    kt_virura_put_word(image, grp_screen_lines, 400);
    kt_virura_put_word(image, grp_scroll_flags, 0);
    // The cleared buffer ends just before 4A25h, which is itself a service entry in
    // kt_virura_services, so code overlaid later can start there untouched.
    kt_image_put(image, grp_glyph_expanded, KtBytes(0x4A25 - grp_glyph_expanded, 0));
    return image;
}

// Code bytes from offset "from" onwards replace the synthetic image at the same offsets;
// everything below keeps the made-up tables. Code no longer than "from" changes nothing. A null
// module selects virura_module.
KtDiffRoutine kt_virura_diff_routine(uint16_t seg, const KtBytes& code, uint16_t from, uint16_t entry,
                                     TranslatedFn fn, const ModuleDescriptor* module) {
    KtDiffRoutine s;
    s.module = module ? module : &virura_module;
    s.image = kt_virura_image();
    if (code.size() > from) kt_image_put(s.image, from, KtBytes(code.begin() + from, code.end()));
    s.callees = {{0x4739, virura_4739}};
    s.seg = seg;
    s.sp = 0x7F00;
    s.entry = entry;
    s.fn = fn;
    return s;
}

// ---------------------------------------------------------------------------
// Graphics pages.

KtVram kt_vram_snapshot() {
    KtVram v;
    v.bytes.assign(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_VRAM_BYTES);
    return v;
}

// The snapshot must hold the full VIDEO_VRAM_BYTES, since that many bytes are copied whatever its
// size.
void kt_vram_restore(const KtVram& v) { memcpy(video_vram.vram_bytes, v.bytes.data(), VIDEO_VRAM_BYTES); }

// The generator: byte k is bits 7-14 of the state after k + 1 steps of the
// xorshift below, from seed * 2654435761 + 1.
static inline __attribute__((always_inline)) uint32_t vram_step(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

namespace {
// The step is linear over the state's bits, so is any number of steps: n
// steps as four tables, one per byte of the state, whose entries XORed give
// the state n steps on.
struct VramJump {
    // by_byte[b][v] is the contribution of value v in byte b of the state, byte 0 being the
    // lowest.
    uint32_t by_byte[4][256];
    uint32_t apply(uint32_t x) const {
        return by_byte[0][x & 0xFF] ^ by_byte[1][(x >> 8) & 0xFF] ^ by_byte[2][(x >> 16) & 0xFF] ^ by_byte[3][x >> 24];
    }
    // column[i] is the state reached from 1 << i. An entry XORs the columns of its set bits: byte
    // 1 with value 5 combines columns 8 and 10.
    void build(const uint32_t column[32]) {
        for (int b = 0; b < 4; b++)
            for (uint32_t v = 0; v < 256; v++) {
                uint32_t r = 0;
                for (int bit = 0; bit < 8; bit++)
                    if (v & (1u << bit)) r ^= column[8 * b + bit];
                by_byte[b][v] = r;
            }
    }
};

// The bytes run as VRAM_LANES stretches side by side, each from its own
// start state (the seed's state VRAM_LANE_BYTES * lane steps on): the
// stretches' steps do not wait for one another.
enum { VRAM_LANES = 8, VRAM_LANE_BYTES = VIDEO_VRAM_BYTES / VRAM_LANES };
static_assert(VIDEO_VRAM_BYTES % VRAM_LANES == 0, "whole lanes");

// The tables are worked out once, on the first call, and entry n advances a state by n *
// VRAM_LANE_BYTES steps. Stepping each of the 32 single-bit states through one lane is the slow
// part; further lanes reuse that result.
const VramJump* vram_lane_jumps() {
    static VramJump* jumps = [] {
        static VramJump j[VRAM_LANES];
        // The columns of one lane's steps, then of each further lane's.
        uint32_t one[32], column[32];
        for (int bit = 0; bit < 32; bit++) {
            uint32_t x = 1u << bit;
            for (int k = 0; k < VRAM_LANE_BYTES; k++) x = vram_step(x);
            one[bit] = x;
        }
        VramJump lane;
        lane.build(one);
        // The columns start as the identity, so entry 0 leaves the seed's state as it is. Each
        // round then moves them on by one lane, after the table for the current lane has been
        // built.
        for (int bit = 0; bit < 32; bit++) column[bit] = 1u << bit;
        for (int n = 0; n < VRAM_LANES; n++) {
            j[n].build(column);
            for (int bit = 0; bit < 32; bit++) column[bit] = lane.apply(column[bit]);
        }
        return j;
    }();
    return jumps;
}

// The bytes of a seed, kept for the last two seeds asked for: a generated
// check's state draws the same pages for the listing's run and the case's.
const uint8_t* vram_random_bytes(uint32_t seed) {
    // Slots are refilled in turn on misses only; a hit does not change which goes next. A returned
    // pointer may therefore be overwritten by the next call with a new seed, and callers copy the
    // bytes at once.
    static std::vector<uint8_t> kept[2];
    static uint32_t kept_seed[2];
    static int next_slot = 0;
    // The empty test is needed because an unfilled slot has a kept seed of 0 and would otherwise
    // match seed 0.
    for (int k = 0; k < 2; k++)
        if (!kept[k].empty() && kept_seed[k] == seed) return kept[k].data();
    const int k = next_slot;
    next_slot ^= 1;
    std::vector<uint8_t>& out = kept[k];
    out.resize(VIDEO_VRAM_BYTES);
    kept_seed[k] = seed;
    const VramJump* jumps = vram_lane_jumps();
    // Adding 1 gives seed 0 a usable start. A state of zero would stay zero under the xorshift.
    const uint32_t x = seed * 2654435761u + 1;
    static_assert(VRAM_LANES == 8, "eight lanes, each in a register of its own");
    uint32_t l0 = jumps[0].apply(x), l1 = jumps[1].apply(x), l2 = jumps[2].apply(x), l3 = jumps[3].apply(x);
    uint32_t l4 = jumps[4].apply(x), l5 = jumps[5].apply(x), l6 = jumps[6].apply(x), l7 = jumps[7].apply(x);
    uint8_t* b = out.data();
    // Each lane steps before it stores, so byte i of lane n comes from step n * VRAM_LANE_BYTES +
    // i + 1, exactly as one sequential run would produce it.
    for (int i = 0; i < VRAM_LANE_BYTES; i++) {
        l0 = vram_step(l0), l1 = vram_step(l1), l2 = vram_step(l2), l3 = vram_step(l3);
        l4 = vram_step(l4), l5 = vram_step(l5), l6 = vram_step(l6), l7 = vram_step(l7);
        b[i] = (uint8_t)(l0 >> 7), b[VRAM_LANE_BYTES + i] = (uint8_t)(l1 >> 7);
        b[2 * VRAM_LANE_BYTES + i] = (uint8_t)(l2 >> 7), b[3 * VRAM_LANE_BYTES + i] = (uint8_t)(l3 >> 7);
        b[4 * VRAM_LANE_BYTES + i] = (uint8_t)(l4 >> 7), b[5 * VRAM_LANE_BYTES + i] = (uint8_t)(l5 >> 7);
        b[6 * VRAM_LANE_BYTES + i] = (uint8_t)(l6 >> 7), b[7 * VRAM_LANE_BYTES + i] = (uint8_t)(l7 >> 7);
    }
    return out.data();
}
}  // namespace

KtVram kt_vram_random(uint32_t seed) {
    KtVram v;
    const uint8_t* b = vram_random_bytes(seed);
    v.bytes.assign(b, b + VIDEO_VRAM_BYTES);
    return v;
}

void kt_vram_restore_random(uint32_t seed) { memcpy(video_vram.vram_bytes, vram_random_bytes(seed), VIDEO_VRAM_BYTES); }

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

std::string kt_vram_diff(const KtVram& got, const KtVram& want) {
    for (size_t i = 0; i < (size_t)VIDEO_VRAM_BYTES; i++) {
        if (got.bytes[i] == want.bytes[i]) continue;
        int page = (int)(i / VIDEO_PAGE_BYTES);
        int plane = (int)(i % VIDEO_PAGE_BYTES / VIDEO_PLANE_BYTES);
        unsigned off = (unsigned)(i % VIDEO_PLANE_BYTES);
        char text[160];
        snprintf(text, sizeof text, "page %d plane %04X offset %04X (line %u, byte %u): %02X, expected %02X",
                 page, plane_segments[plane], off, off / 80, off % 80, got.bytes[i], want.bytes[i]);
        return text;
    }
    return "";
}

// Plane k supplies bit k of a pixel's colour, and bit 7 of a byte is its leftmost pixel. If only
// planes 0 and 2 have 80h at offset 0, pixel 0 gets colour 5.
KtPixels kt_pixels_of(const KtVram& v) {
    KtPixels p;
    p.colour.assign(2 * (size_t)KT_PIXELS_PER_PAGE, 0);
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < VIDEO_PLANE_BYTES; off++) {
                uint8_t b = v.at(page, plane, off);
                for (int bit = 0; bit < 8; bit++)
                    if (b & (0x80 >> bit))
                        p.colour[(size_t)page * KT_PIXELS_PER_PAGE + 8 * off + bit] |= (uint8_t)(1 << plane);
            }
    return p;
}

// The inverse of kt_pixels_of. It covers every plane offset, so converting there and back loses
// nothing; colour bits above the low four are ignored.
KtVram kt_vram_of(const KtPixels& p) {
    KtVram v;
    v.bytes.assign(VIDEO_VRAM_BYTES, 0);
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < VIDEO_PLANE_BYTES; off++) {
                uint8_t b = 0;
                for (int bit = 0; bit < 8; bit++)
                    if (p.colour[(size_t)page * KT_PIXELS_PER_PAGE + 8 * off + bit] & (1 << plane))
                        b |= (uint8_t)(0x80 >> bit);
                v.at(page, plane, off) = b;
            }
    return v;
}

// Both arguments must have the same size, since the loop runs over the size of the first.
std::string kt_pixels_diff(const KtPixels& got, const KtPixels& want) {
    for (size_t i = 0; i < got.colour.size(); i++) {
        if (got.colour[i] == want.colour[i]) continue;
        size_t in_page = i % KT_PIXELS_PER_PAGE;
        char text[120];
        snprintf(text, sizeof text, "page %d pixel (%zu, %zu): colour %u, expected %u",
                 (int)(i / KT_PIXELS_PER_PAGE), in_page % 640, in_page / 640, got.colour[i], want.colour[i]);
        return text;
    }
    return "";
}

// ---------------------------------------------------------------------------
// Time.

uint64_t kt_port_cycles(const std::vector<int>& ns) {
    int64_t fraction = 0;  // millionths of a cycle
    uint64_t cycles = 0;
    for (int t : ns) {
        int64_t x = (int64_t)pc98_clock.cycles_per_ms * t + fraction;
        cycles += (uint64_t)(x / 1000000);
        fraction = x % 1000000;
    }
    return cycles;
}

uint64_t kt_port_cycles(int ns, int n) { return kt_port_cycles(std::vector<int>((size_t)n, ns)); }

// kt_port_cycles starts with no remainder, so the clock's own remainder has to be cleared before
// measured cycles are compared with it.
void kt_port_fraction_reset() { pc98_clock.port_cycle_millionths = 0; }

// ---------------------------------------------------------------------------
// Fixture.

std::string kt_virura_build_name(const testing::TestParamInfo<const ModuleDescriptor*>& info) {
    return info.param == &en_virura_module ? "English" : "Japanese";
}

void KtViruraTest::SetUp() {
    KtProgramTest::SetUp();
    // Only tests that also derive from KtViruraBuild carry a module parameter; for others the cast
    // gives null and "real" is left alone.
    if (auto* build = dynamic_cast<KtViruraBuild*>(this)) real = build->GetParam();
    seg = dos_lower_mem_top(0x0800);
    stack_seg = dos_lower_mem_top(0x0100);
}

void KtViruraTest::place() {
    kt_program_place(cpu, image, real ? real : &virura_module, seg, stack_seg, twin, twin_head);
}

// Calls a service as the driver's gate would: the caller's BP on the stack, BP holding twice the
// service number, AX the routine's offset, then a far return address. The result is true if the
// routine returned to that address with SP balanced. An offset missing from the table leaves the
// number at 0.
bool KtViruraTest::service(uint16_t offset) {
    uint16_t n = 0;
    for (uint16_t i = 0; i < 38; i++)
        if (word_at((uint16_t)(grp_service_table + 2 * i)) == offset) n = i;
    const uint16_t caller_cs = 0x1234, caller_ip = 0x0BEE;
    uint16_t caller_bp = cpu->bp;
    virura_push16(cpu, caller_bp);
    // Taken after BP is pushed and before the return address, so it is the SP a correct far return
    // must leave.
    uint16_t sp = cpu->sp;
    cpu->bp = (uint16_t)(2 * n);
    cpu->ax = offset;
    const ModuleDescriptor* module = cpu->module;
    uint16_t load_seg = cpu->load_seg;
    cpu->cs = caller_cs;
    virura_push16(cpu, caller_cs);
    virura_push16(cpu, caller_ip);
    rt_far_call(cpu, seg, offset);
    bool ok = cpu->ret_cs == caller_cs && cpu->ret_ip == caller_ip && cpu->sp == sp;
    cpu->cs = seg;
    cpu->module = module;
    cpu->load_seg = load_seg;
    cpu->bp = virura_pop16(cpu);  // the gate's POP BP
    return ok;
}

// Enters a routine that expects more on the stack than a far return address. "frame" pushes the
// extra words after that address, and the routine must remove them itself, because SP is compared
// with its value before either was pushed.
bool KtViruraTest::far_entry(uint16_t offset, const std::function<void()>& frame) {
    const uint16_t caller_cs = 0x1234, caller_ip = 0x0BEE;
    uint16_t sp = cpu->sp;
    const ModuleDescriptor* module = cpu->module;
    virura_push16(cpu, caller_cs);
    virura_push16(cpu, caller_ip);
    frame();
    rt_far_call(cpu, seg, offset);
    bool ok = cpu->ret_cs == caller_cs && cpu->ret_ip == caller_ip && cpu->sp == sp;
    cpu->cs = seg;
    cpu->module = module;
    cpu->load_seg = seg;
    return ok;
}

// Leaves 20 bytes on the stack: eight words from PUSHA, then DS and ES.
void KtViruraTest::push_service_frame() {
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
}

// Installs fn as the handler of IRQ 2. The 32 marker bytes A0h to BFh are both poked at the
// handler's segment and registered as the module's head, so the two must stay identical.
void KtViruraTest::request_irq2(TranslatedFn fn) {
    uint16_t hseg = dos_lower_mem_top(0x10);
    KtBytes head(32);
    for (int i = 0; i < 32; i++) head[(size_t)i] = (uint8_t)(0xA0 + i);
    kt_poke_bytes(*cpu, kt_lin(hseg, 0), head);
    kt_program_add(kt_twin("IRQ2.BIN", 0, head.data(), 0, 0, fn));
    kt_program_modules();
    kt_poke16(*cpu, 4 * 0x0A, 0);
    kt_poke16(*cpu, 4 * 0x0A + 2, hseg);
    // The line is unmasked before it is raised, leaving the other mask bits as they were.
    pc98_pic.master_mask = (uint8_t)(pc98_pic.master_mask & ~0x04);
    pic_raise(2);
}

bool KtViruraTest::call(TranslatedFn fn, uint16_t ret_ip) { return kt_near_call(*cpu, fn, ret_ip); }

// Port 6Ah takes 07h to permit the mode change, 05h to select the EGC and 06h to forbid further
// changes. The EGC registers are written last, once the chip is in that mode.
void kt_virura_egc_on(CpuState* cpu) {
    pc98_out8(cpu, 0x6A, 0x07);
    pc98_out8(cpu, 0x6A, 0x05);
    pc98_out8(cpu, 0x7C, 0x80);
    pc98_out8(cpu, 0x6A, 0x06);
    const uint16_t set[7][2] = {{0x4A0, 0xFFF0}, {0x4A2, 0x00FF}, {0x4A4, 0x28F0}, {0x4A8, 0xFFFF},
                                {0x4A6, 0x0000}, {0x4AC, 0x0000}, {0x4AE, 0x027F}};
    for (auto& r : set) pc98_out16(cpu, r[0], r[1]);
}

void kt_virura_egc_off(CpuState* cpu) {
    pc98_out8(cpu, 0x6A, 0x07);
    pc98_out8(cpu, 0x6A, 0x04);
    pc98_out8(cpu, 0x6A, 0x06);
    pc98_out8(cpu, 0x7C, 0x00);
}

uint32_t kt_virura_sprite_data_at(const KtViruraSprite& s) {
    return kt_lin((uint16_t)(s.data_seg + s.paragraphs), s.offset);
}

// Writes one sprite's tables and data into memory and returns the data for the models. The sheet
// is an 8-byte header followed by 12-byte entries, so entry 2 starts at byte 32. The data is five
// blocks of w * h bytes: the mask, then planes 0 to 3.
std::vector<uint8_t> kt_virura_sheet(CpuState* cpu, const KtViruraSprite& s, const std::function<uint8_t()>& next) {
    const uint16_t ds = KT_VIRURA_CALLER_DS;
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(KT_VIRURA_SHEET_TABLE + 2 * s.slot)), s.sheet);
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(KT_VIRURA_DATA_TABLE + 4 * s.slot)), 0xDEAD);  // not used
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(KT_VIRURA_DATA_TABLE + 4 * s.slot + 2)), s.data_seg);
    // Marker bytes fill the header and the entries up to the chosen one, so that reading a wrong
    // field does not yield a plausible zero.
    for (int i = 0; i < 8 + 12 * (s.number + 1); i++) kt_poke8(*cpu, kt_lin(ds, (uint16_t)(s.sheet + i)), (uint8_t)(0xE0 + i));
    uint16_t e = (uint16_t)(s.sheet + 8 + 12 * s.number);
    kt_poke16(*cpu, kt_lin(ds, e), s.paragraphs);
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(e + 2)), s.offset);
    // The extra 7 pixels test the rounding down to whole bytes: w = 3 is stored as 31 pixels.
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(e + 4)), (uint16_t)(8 * s.w + 7));  // pixels, 7 dropped
    kt_poke16(*cpu, kt_lin(ds, (uint16_t)(e + 6)), (uint16_t)s.h);
    std::vector<uint8_t> d((size_t)5 * s.w * s.h);
    for (auto& b : d) b = next();
    for (size_t i = 0; i < d.size(); i++) kt_poke8(*cpu, kt_virura_sprite_data_at(s) + (uint32_t)i, d[i]);
    return d;
}

void kt_virura_put_registers(CpuState* cpu, const KtViruraSprite& s, uint16_t cx, uint16_t dx, uint8_t colour) {
    cpu->ds = KT_VIRURA_CALLER_DS;
    cpu->si = KT_VIRURA_SHEET_TABLE;
    cpu->di = KT_VIRURA_DATA_TABLE;
    // Colour 3, slot 2, number 5 gives 3205h. The slot must stay below 16, or it would run into
    // the colour bits.
    cpu->bx = (uint16_t)((colour << 12) | (s.slot << 8) | s.number);
    cpu->cx = cx;
    cpu->dx = dx;
    cpu->es = 0x4321;
    cpu->bp = 0x5555;
}

// x counts bytes, not pixels, and clipping is by whole bytes at 80 columns and "lines" rows. v is
// a copy, so the caller's snapshot stays unchanged.
KtVram kt_virura_sprite_model(KtVram v, int page, const KtViruraSprite& s, const std::vector<uint8_t>& d, int x,
                              int y, uint8_t colour, int lines) {
    for (int r = 0; r < s.h; r++)
        for (int b = 0; b < s.w; b++) {
            int px_x = x + b, px_y = y + r;
            if (px_x < 0 || px_x >= 80 || px_y < 0 || px_y >= lines) continue;
            uint8_t mask = d[(size_t)r * s.w + b];
            for (int k = 0; k < 4; k++) {
                uint8_t tile = colour ? kt_virura_tile(colour, k) : 0;
                uint8_t& px = v.at(page, k, (uint32_t)(80 * px_y + px_x));
                // Colour 0 draws the sprite's own planes, ORed in below after the mask has cleared
                // the ground; any other colour fills the mask's shape with that colour's tile.
                // With FFh on screen, mask 0Fh and colour 3 in plane 0, the tile is 1Eh and the
                // result FEh.
                px = (uint8_t)((px & ~mask) | (tile & mask));
                if (colour == 0) px |= d[(size_t)(k + 1) * s.w * s.h + (size_t)r * s.w + b];
            }
        }
    return v;
}

// Changes v in place. Each table entry has 80 bytes: a mask part and four plane parts, each of
// eight 2-byte rows. Each plane row is drawn on "lines" successive screen lines, and offsets wrap
// at 16 bits.
void kt_virura_stamp_model(KtVram& v, int page, const std::vector<uint8_t>& table, int n, uint16_t off, int lines,
                           bool mask, int from_part, int from_row) {
    auto word = [&](int p, int r) {
        // Entry 2, part 1, row 3 lies at 160 + 16 + 6 = 182. The low byte of the word is the left
        // one on screen.
        size_t at = (size_t)80 * n + 16 * p + 2 * r;
        return (uint16_t)(table[at] | table[at + 1] << 8);
    };
    if (mask)
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 2; b++)
                for (int k = 0; k < 4; k++) v.at(page, k, (uint16_t)(off + 80 * r + b)) &= (uint8_t)~(word(0, r) >> (8 * b));
    for (int k = 0; k < 4; k++)
        for (int r = 0; r < 8; r++) {
            // Models a stamp that starts partway: from_part 2 with from_row 3 skips plane 0
            // entirely and rows 0 to 2 of plane 1. The mask step above does not depend on either
            // value.
            if (k + 1 < from_part || (k + 1 == from_part && r < from_row)) continue;
            for (int l = 0; l < lines; l++)
                for (int b = 0; b < 2; b++)
                    v.at(page, k, (uint16_t)(off + 80 * (lines * r + l) + b)) |= (uint8_t)(word(k + 1, r) >> (8 * b));
        }
}
