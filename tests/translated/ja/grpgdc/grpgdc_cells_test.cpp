// The halftone, the two cell puts, the tile store and the two flags of the
// block draw at this build's offsets, against models of what they draw.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"

namespace grpgdc_cells_test {

namespace {

// Registers changed from `before` but the flags and the words of the far
// return.
std::string changed(KtRegs before, const KtRegs& after) {
    before.w[13] = after.w[13], before.w[14] = after.w[14];
    return kt_changed_but_flags(before, after);
}

struct GrpgdcCells : GbFixture {
    uint16_t data_seg = 0;
    void SetUp() override {
        GbFixture::SetUp();
        data_seg = (uint16_t)(map_seg + 0x0200);
    }
    // A cell table of n random 80-byte cells at data_seg:0100h.
    std::vector<uint8_t> cells(int n, uint32_t seed) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> t((size_t)(80 * n));
        for (uint8_t& b : t) b = (uint8_t)rng();
        kt_poke_bytes(*cpu, kt_lin(data_seg, 0x0100), t);
        return t;
    }
};

uint8_t ror1(uint8_t v) { return (uint8_t)(v >> 1 | v << 7); }

// On lines 0-191 of the access page a pixel becomes colour 0 where the
// pattern (even lines) or the pattern rotated right by one (odd lines) has
// a 0 bit; everything else stays, the registers too, the GRCG ends off; one
// polling point per line pair.
TEST_F(GrpgdcCells, Halftone) {
    for (uint8_t p : {0x55, 0xAA, 0x00, 0xFF}) {
        SCOPED_TRACE(p);
        fresh_pages(p, p & 1);
        KtVram want = kt_vram_snapshot();
        for (int plane = 0; plane < 4; plane++)
            for (int l = 0; l < 192; l++)
                for (int b = 0; b < 80; b++) want.at(p & 1, plane, (uint32_t)(80 * l + b)) &= (l & 1) ? ror1(p) : p;
        cpu->dx = (uint16_t)(0x3300 | p);
        KtRegs before = kt_regs(*cpu);
        before.w[0] = 0x071D;  // the gate's AX
        KtPortLog log;
        {
            KtPollRecorder rec;
            ASSERT_TRUE(service(0x071D));
            EXPECT_EQ(kt_poll_count(0x0748), 96u);
            EXPECT_EQ(kt_polls().size(), 96u);
        }
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(changed(before, kt_regs(*cpu)), "");
        std::vector<KtPortAccess> grcg = log.of({0x7C});
        ASSERT_FALSE(grcg.empty());
        EXPECT_EQ(grcg.front(), kt_out(0x7C, 0xC0));
        EXPECT_EQ(grcg.back(), kt_out(0x7C, 0x00));
    }
    // p = AAh: the even lines keep the pixels of bits 7, 5, 3, 1.
    fresh_pages(9);
    kt_vram_restore([] {
        KtVram v = kt_vram_snapshot();
        for (int plane = 0; plane < 4; plane++) v.at(0, plane, 0) = v.at(0, plane, 80) = 0xFF;
        return v;
    }());
    cpu->dx = 0xAA;
    ASSERT_TRUE(service(0x071D));
    EXPECT_EQ(kt_grp_pixel(0, 0, 0), 15);
    EXPECT_EQ(kt_grp_pixel(0, 1, 0), 0);
    EXPECT_EQ(kt_grp_pixel(0, 0, 1), 0);
    EXPECT_EQ(kt_grp_pixel(0, 1, 1), 15);
}

// Cells of 16 x 8 pixels: the mask clears its pixels to colour 0, then the
// four plane images are ORed in; the tall put ORs every row into two lines
// and masks the first 8 only. Four calls passing CX on put four cells side
// by side; cell 3 is read from +240; a cell at column 79 runs into the next
// line. GRCG off with four zero tiles afterwards.
TEST_F(GrpgdcCells, CellPuts) {
    std::vector<uint8_t> table = cells(6, 5);
    struct Case {
        const char* what;
        uint16_t service;
        int tall;
        uint8_t cell;
        int x, y, calls;
    } cases[] = {
        {"four cells in a row", 0x1265, 0, 3, 20, 40, 4},
        {"at column 79", 0x1265, 0, 5, 79, 100, 1},
        {"tall, four in a row", 0x1388, 1, 3, 30, 60, 4},
        {"tall at column 79", 0x1388, 1, 0, 79, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_pages(c.cell + 11u, c.tall);
        KtVram want = kt_vram_snapshot();
        const uint8_t* cell = &table[(size_t)(80 * c.cell)];
        for (int k = 0; k < c.calls; k++) {
            uint32_t base = (uint32_t)(80 * c.y + c.x + 2 * k);
            for (int line = 0; line < 8; line++)
                for (int j = 0; j < 2; j++)
                    for (int plane = 0; plane < 4; plane++)
                        want.at(c.tall, plane, (base + 80 * line + j) & 0x7FFF) &= (uint8_t)~cell[2 * line + j];
            for (int line = 0; line < (c.tall ? 16 : 8); line++)
                for (int j = 0; j < 2; j++)
                    for (int plane = 0; plane < 4; plane++)
                        want.at(c.tall, plane, (base + 80 * line + j) & 0x7FFF) |=
                            cell[16 * (plane + 1) + 2 * (c.tall ? line / 2 : line) + j];
        }
        cpu->ds = data_seg;
        cpu->si = 0x0100;
        cpu->bx = (uint16_t)(0x7700 | c.cell);
        cpu->cx = (uint16_t)c.x;
        cpu->dx = (uint16_t)c.y;
        KtPortLog log;
        for (int k = 0; k < c.calls; k++) {
            KtRegs before = kt_regs(*cpu);
            uint64_t c0 = cpu->cycles;
            kt_port_fraction_reset();
            ASSERT_TRUE(service(c.service));
            EXPECT_EQ(cpu->cx, (uint16_t)(c.x + 2 * k + 2));
            before.w[0] = c.service, before.w[2] = cpu->cx;
            EXPECT_EQ(changed(before, kt_regs(*cpu)), "");
            EXPECT_EQ(cpu->cycles - c0, (c.tall ? 157u : 125u) + kt_port_cycles(KT_NS_OUT8, 6));
        }
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        std::vector<KtPortAccess> once = {kt_out(0x7C, 0xC0), kt_out(0x7E, 0), kt_out(0x7E, 0),
                                          kt_out(0x7E, 0),    kt_out(0x7E, 0), kt_out(0x7C, 0)};
        std::vector<KtPortAccess> all;
        for (int k = 0; k < c.calls; k++) all.insert(all.end(), once.begin(), once.end());
        EXPECT_EQ(kt_port_text(log.writes()), kt_port_text(all));
    }
}

// Tile n: its 256 bytes at 3E80h + 64 n of the four planes of the access
// page, 64 a plane; nothing while the saved view holds that area, and again
// once 06D8h gave it up. 0752h sets the attribute test from DL.
TEST_F(GrpgdcCells, TileStoreAndFlags) {
    std::mt19937 rng(3);
    KtBytes tile(256);
    for (uint8_t& b : tile) b = (uint8_t)rng();
    kt_poke_bytes(*cpu, kt_lin(data_seg, 0x0300), tile);
    for (uint8_t locked : {0, 1}) {
        for (int n : {0, 255}) {
            SCOPED_TRACE(testing::Message() << "tile " << n << " locked " << (int)locked);
            fresh_pages((uint32_t)(n + locked), n & 1);
            put_byte(GB_LOCKED, locked);
            KtVram want = kt_vram_snapshot();
            if (!locked)
                for (int plane = 0; plane < 4; plane++)
                    for (int i = 0; i < 64; i++)
                        want.at(n & 1, plane, (uint32_t)(16000 + 64 * n + i)) = tile[(size_t)(64 * plane + i)];
            cpu->ds = data_seg, cpu->si = 0x0300, cpu->dx = (uint16_t)(0x1200 | n);
            KtRegs before = kt_regs(*cpu);
            uint64_t c0 = cpu->cycles;
            ASSERT_TRUE(service(0x154B));
            // The lock test 2, then RETF, or 32, a word each and RETF.
            EXPECT_EQ(cpu->cycles - c0, locked ? 3u : 2u + 32 + 128 + 1);
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
            before.w[0] = 0x154B;
            EXPECT_EQ(changed(before, kt_regs(*cpu)), "");
        }
    }
    put_byte(GB_LOCKED, 1);
    ASSERT_TRUE(service(0x06D8));
    EXPECT_EQ(byte_at(GB_LOCKED), 0);
    cpu->dx = 0x0140;
    ASSERT_TRUE(service(0x0752));
    EXPECT_EQ(byte_at(GB_ATTR), 0x40);
}

}  // namespace

}  // namespace grpgdc_cells_test
