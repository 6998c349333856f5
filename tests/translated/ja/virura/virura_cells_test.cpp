// The halftone fill, the cell puts and the entries inside them, the tile
// store and the two map-draw flags, against models of both pages written
// from their descriptions.
#include <gtest/gtest.h>

#include <random>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

// The English build's halftone listing (en_virura_halftone_listing_body.asm).
extern const char* const en_virura_halftone_listing_body;

namespace virura_cells_test {

namespace {

// The halftone and the attribute flag's service stand at the same offsets,
// with the same steps, in both builds: the English build's listing holds
// them.
std::string halftone_listing() { return kt_listing_head(0) + en_virura_halftone_listing_body; }
[[maybe_unused]] const bool halftone_checked = kt_check_register("VIRURA.COM", "halftone", halftone_listing);

const uint16_t TABLE_DS = 0x5000, TABLE_SI = 0x0040;  // 256 records of 80 bytes

// The register words that changed, without the flags (checked where the
// description states them) and the return address the RETF leaves.
std::string changed(const KtRegs& before, const CpuState& after) {
    std::string s = kt_changed(before, kt_regs(after)), out;
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        std::string w = s.substr(at, end - at);
        if (w != "flags" && w != "ret_ip" && w != "ret_cs") out += (out.empty() ? "" : " ") + w;
        at = end + 1;
    }
    return out;
}

struct ViruraCells : KtViruraTest, KtViruraBuild {
    std::vector<uint8_t> table;  // 256 x 80 bytes
    int page = 0;

    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        std::mt19937 rng(43);
        table.resize(256 * 80);
        for (auto& b : table) b = (uint8_t)rng();
        for (size_t i = 0; i < table.size(); i++) kt_poke8(*cpu, kt_lin(TABLE_DS, (uint16_t)(TABLE_SI + i)), table[i]);
    }
    KtVram background(uint32_t seed) {
        KtVram v = kt_vram_random(seed);
        kt_vram_restore(v);
        page = (int)(seed & 1);
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        return v;
    }
    void set_cell(uint8_t n, uint16_t x, uint16_t y) {
        cpu->ds = TABLE_DS;
        cpu->si = TABLE_SI;
        cpu->bx = (uint16_t)(0x5A00 | n);
        cpu->cx = x;
        cpu->dx = y;
        cpu->ax = 0x1357, cpu->di = 0x2468, cpu->bp = 0x3579, cpu->es = 0x0468;
    }
    // Record n's word of row r of part p (0 the mask, 1-4 the planes).
    uint16_t word(int n, int p, int r) {
        size_t at = (size_t)80 * n + 16 * p + 2 * r;
        return (uint16_t)(table[at] | table[at + 1] << 8);
    }
    // The cell put's model (the stamp model of the support).
    void cell(KtVram& v, int n, uint16_t off, int lines, bool mask = true, int from_part = 1, int from_row = 0) {
        kt_virura_stamp_model(v, page, table, n, off, lines, mask, from_part, from_row);
    }
};

// ---------------------------------------------------------------------------
// Halftone.

TEST_P(ViruraCells, HalftoneOfLines0To191) {
    for (uint8_t dl : {0x00, 0xFF, 0x55, 0xAA, 0x0F}) {
        SCOPED_TRACE((int)dl);
        KtVram want = background(dl);
        uint8_t p = (uint8_t)~dl, q = (uint8_t)(p >> 1 | p << 7);
        for (int y = 0; y < 192; y++)
            for (int x = 0; x < 80; x++)
                for (int k = 0; k < 4; k++) want.at(page, k, (uint32_t)(80 * y + x)) &= (uint8_t)~(y & 1 ? q : p);
        cpu->dx = (uint16_t)(0x3300 | dl);
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->si = 0x4444, cpu->di = 0x5555;
        cpu->ds = 0x0123, cpu->es = 0x0456;
        KtRegs before = kt_regs(*cpu);
        kt_port_fraction_reset();
        uint64_t c0 = cpu->cycles;
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x076A));
        EXPECT_EQ(cpu->cycles - c0, 8769u + kt_port_cycles(KT_NS_OUT8, 6));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(kt_poll_offsets(), std::vector<uint16_t>(96, 0x0795));
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(changed(before, *cpu), "ax");  // AX as the gate left it
        EXPECT_EQ(cpu->flags & (RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF), RT_ZF | RT_PF);
    }
}

// ---------------------------------------------------------------------------
// Cell puts.

// Ten calls chained on the returned CX draw ten cells side by side, as the
// status line does.
TEST_P(ViruraCells, TenCellsChainedOnTheReturnedCx) {
    for (uint16_t entry : {0x12B2, 0x13D5}) {
        SCOPED_TRACE(entry);
        KtVram want = background(entry);
        const uint8_t digits[10] = {1, 0, 255, 7, 3, 3, 9, 128, 2, 5};
        uint16_t y = 300;
        set_cell(0, 20, y);
        for (int i = 0; i < 10; i++) {
            cell(want, digits[i], (uint16_t)(80 * y + 20 + 2 * i), entry == 0x12B2 ? 1 : 2);
            uint16_t cx = cpu->cx;
            cpu->bx = (uint16_t)(0x5A00 | digits[i]);
            cpu->ax = 0x1357;
            KtRegs before = kt_regs(*cpu);
            kt_port_fraction_reset();
            uint64_t c0 = cpu->cycles;
            ASSERT_TRUE(service(entry));
            EXPECT_EQ(cpu->cycles - c0, (entry == 0x12B2 ? 125u : 157u) + kt_port_cycles(KT_NS_OUT8, 6));
            EXPECT_EQ(cpu->cx, cx + 2);
            EXPECT_EQ(changed(before, *cpu), "ax cx");
            EXPECT_EQ(video_grcg.grcg_mode, 0);
        }
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    }
}

// Record BL at DS:SI + 80 BL; no clip: x = 79 wraps into the next line,
// offsets wrap in the segment only as 80 y + x does.
TEST_P(ViruraCells, RecordsAndPlaces) {
    struct Case {
        uint8_t n;
        uint16_t x, y;
    } cases[] = {{0, 0, 0}, {1, 40, 100}, {255, 10, 50}, {17, 79, 20}, {200, 78, 383}};
    for (const Case& c : cases)
        for (uint16_t entry : {0x12B2, 0x13D5}) {
            SCOPED_TRACE(testing::Message() << (int)c.n << " at " << c.x << "," << c.y << " entry " << entry);
            if (entry == 0x13D5 && c.y > 383) continue;
            KtVram want = background(c.n + c.x);
            cell(want, c.n, (uint16_t)(80 * c.y + c.x), entry == 0x12B2 ? 1 : 2);
            set_cell(c.n, c.x, c.y);
            ASSERT_TRUE(service(entry));
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        }
}

// CX = FFFEh comes back 0000h with ZF and CF set (the flags of the ADD).
TEST_P(ViruraCells, CxWrapsWithTheFlagsOfTheAddition) {
    for (uint16_t entry : {0x12B2, 0x13D5}) {
        background(1);
        set_cell(3, 0xFFFE, 10);
        ASSERT_TRUE(service(entry));
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_TRUE(cpu->flags & RT_ZF);
        EXPECT_TRUE(cpu->flags & RT_CF);
        EXPECT_FALSE(cpu->flags & RT_SF);
    }
}

// Over a background of set pixels the tall cell's lines 0-7 show the cell's
// own colours under its mask, lines 8-15 the OR of background and cell.
TEST_P(ViruraCells, TallCellCutsOnlyItsFirstEightLines) {
    KtVram v = kt_vram_random(5);
    for (int k = 0; k < 4; k++) memset(&v.at(0, k, 0), 0xFF, VIDEO_PLANE_BYTES);
    kt_vram_restore(v);
    pc98_out8(cpu, 0xA6, 0);
    page = 0;
    set_cell(9, 30, 100);
    ASSERT_TRUE(service(0x13D5));
    KtVram got = kt_vram_snapshot();
    for (int line = 0; line < 16; line++)
        for (int b = 0; b < 2; b++)
            for (int k = 0; k < 4; k++) {
                uint8_t plane = (uint8_t)(word(9, k + 1, line / 2) >> (8 * b));
                uint8_t mask = (uint8_t)(word(9, 0, line) >> (8 * b));
                uint8_t want = line < 8 ? (uint8_t)(~mask | plane) : 0xFF;
                EXPECT_EQ(got.at(0, k, (uint32_t)(80 * (100 + line) + 30 + b)), want) << line << " " << b << " " << k;
            }
}

// The entries inside the cell puts, with the stack and registers that the
// services have there.
TEST_P(ViruraCells, EntriesInsideTheCellPuts) {
    const uint16_t x = 12, y = 150, off = 80 * y + x;
    const uint8_t n = 77;
    const uint32_t rec = TABLE_SI + 80u * n;
    struct Case {
        const char* name;
        uint16_t entry;
        uint64_t charge;
        int ports;
        std::function<void()> state;
        std::function<void(KtVram&)> model;
    } cases[] = {
        {"12C0h: from the multiplication", 0x12C0, 117, 6,
         [&] {
             cpu->si = (uint16_t)rec;
             cpu->ax = 0x50;
         },
         [&](KtVram& v) { cell(v, n, off, 1); }},
        {"1360h: row 7 of the B000h pass", 0x1360, 45, 0,
         [&] {
             cpu->es = 0xB000;
             cpu->di = cpu->dx = off;
             cpu->si = (uint16_t)(rec + 32 + 14);
         },
         [&](KtVram& v) { cell(v, n, off, 1, false, 2, 7); }},
        {"13B0h: row 3 of the E000h pass", 0x13B0, 15, 0,
         [&] {
             cpu->es = 0xE000;
             cpu->di = off;
             cpu->si = (uint16_t)(rec + 64 + 6);
         },
         [&](KtVram& v) { cell(v, n, off, 1, false, 4, 3); }},
        {"1400h: the tall cell's load of ES", 0x1400, 133, 1,
         [&] {
             cpu->si = (uint16_t)rec;
             cpu->di = cpu->dx = off;
             cpu->ax = 0xA800;
             // The GRCG as the main entry has set it.
             pc98_out8(cpu, 0x7C, 0xC0);
             for (int k = 0; k < 4; k++) pc98_out8(cpu, 0x7E, 0);
         },
         [&](KtVram& v) { cell(v, n, off, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtVram want = background(c.entry);
        set_cell(n, x, y);
        KtRegs before = kt_regs(*cpu);
        kt_port_fraction_reset();
        uint64_t c0 = 0;
        ASSERT_TRUE(far_entry(c.entry, [&] {
            push_service_frame();
            c.state();
            kt_port_fraction_reset();
            c0 = cpu->cycles;
        }));
        EXPECT_EQ(cpu->cycles - c0, c.charge + kt_port_cycles(KT_NS_OUT8, c.ports));
        c.model(want);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(cpu->cx, x + 2);
        EXPECT_EQ(changed(before, *cpu), "cx");
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// ---------------------------------------------------------------------------
// Flags and the tile store.

TEST_P(ViruraCells, FlagServicesChangeTheirByteOnly) {
    struct Case {
        uint16_t entry, var;
        uint8_t dl, before, after;
    } cases[] = {{0x0725, grp_background_saved, 0x77, 1, 0},
                 {0x079F, grp_attribute_flag, 0x40, 0, 0x40},
                 {0x079F, grp_attribute_flag, 0x00, 0xFF, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        put_byte(c.var, c.before);
        cpu->dx = (uint16_t)(0x1200 | c.dl);
        cpu->flags = 0x0A93;  // some flags that must stay
        cpu->ax = 0x1111;
        std::vector<uint8_t> mem(cpu->mem, cpu->mem + RT_MEM_SIZE);
        mem[kt_lin(seg, c.var)] = c.after;
        KtRegs before = kt_regs(*cpu);
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(service(c.entry));
        EXPECT_EQ(cpu->cycles - c0, 2u);
        EXPECT_EQ(changed(before, *cpu), "ax");  // as the gate left it
        EXPECT_EQ(cpu->flags, 0x0A93);
        // Only the byte and the stack below SP.
        uint32_t stack_lo = kt_lin(stack_seg, 0x0E00), stack_hi = kt_lin(stack_seg, 0x0F00);
        for (uint32_t a = 0; a < RT_MEM_SIZE; a++)
            if ((a < stack_lo || a >= stack_hi) && cpu->mem[a] != mem[a]) {
                ADD_FAILURE() << std::hex << a;
                break;
            }
    }
}

TEST_P(ViruraCells, TileStoreWritesTheAccessPageUnlessTheBackgroundIsSaved) {
    for (uint8_t dl : {0, 255, 17})
        for (uint8_t saved : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (int)dl << " saved " << (int)saved);
            KtVram want = background(dl + saved);
            put_byte(grp_background_saved, saved);
            std::vector<uint8_t> tile(256);
            for (int i = 0; i < 256; i++) tile[(size_t)i] = (uint8_t)(i * 7 + dl);
            for (int i = 0; i < 256; i++) kt_poke8(*cpu, kt_lin(TABLE_DS, (uint16_t)(0x3000 + i)), tile[(size_t)i]);
            if (!saved)
                for (int k = 0; k < 4; k++)
                    memcpy(&want.at(page, k, 0x3E80u + 64u * dl), &tile[(size_t)64 * k], 64);
            cpu->ds = TABLE_DS;
            cpu->si = 0x3000;
            cpu->dx = (uint16_t)(0xAB00 | dl);
            cpu->ax = 0x1111;
            KtRegs before = kt_regs(*cpu);
            uint64_t c0 = cpu->cycles;
            ASSERT_TRUE(service(0x1598));
            EXPECT_EQ(cpu->cycles - c0, saved ? 3u : 163u);
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
            EXPECT_EQ(changed(before, *cpu), "ax");
            EXPECT_EQ(cpu->si, 0x3000);
        }
}

KT_VIRURA_BUILDS(ViruraCells);

}  // namespace

}  // namespace virura_cells_test
