// EGC: enabling, registers, shifter, raster operations, pattern and colour
// sources, masks and plane protect, all through the ports and the window
// entry points; and block copies done the way a graphics driver does them.
#include "runtime/core/state_stream.h"
#include "tests/runtime/pc98/video_test.h"

namespace egc_test {

namespace {

struct EgcTest : VideoTest {
    void SetUp() override {
        VideoTest::SetUp();
        enable();
    }
    void enable() {
        kv_out(0x6A, 0x07);
        kv_out(0x6A, 0x05);
        kv_out(0x7C, 0x80);
    }
};

// Mask bit of pixel u (0-15) of a word access at an even offset: the low
// byte holds pixels 0-7, bit 7 leftmost.
static uint16_t pixel_bit(int u) { return (uint16_t)(1u << (u < 8 ? 7 - u : 23 - u)); }

static int pixel_of(int page, int y, int x) {
    int c = 0;
    for (int p = 0; p < 4; p++) c |= ((kv_plane(page, p, (uint32_t)(y * 80 + x / 8)) >> (7 - x % 8)) & 1) << p;
    return c;
}

TEST_F(EgcTest, PortSixAEnablesOnlyWithPermissionAndPresence) {
    struct Case {
        int present;
        std::vector<uint8_t> writes;
        int permission, enabled;
    } cases[] = {
        {1, {0x05}, 0, 0},
        {1, {0x07, 0x05}, 1, 1},
        {1, {0x07, 0x05, 0x06}, 0, 1},  // taking permission away keeps the EGC on
        {1, {0x07, 0x05, 0x04}, 1, 0},
        {1, {0x07, 0x05, 0x06, 0x04}, 0, 1},
        {1, {0x07, 0x05, 0x00, 0x01, 0xFF}, 1, 1},
        {0, {0x07, 0x05}, 1, 0},
    };
    for (const Case& c : cases) {
        kv_reset_video(m);
        video_set_egc_present(c.present);
        for (uint8_t v : c.writes) kv_out(0x6A, v);
        EXPECT_EQ(video_egc.egc_permission, c.permission);
        EXPECT_EQ(video_egc.egc_enabled, c.enabled);
    }
}

// The planes at an offset of the access page: a byte each, or a word with
// its high byte at the next offset, which wraps at the end of the plane.
TEST_F(EgcTest, ReadPlanesOfTheAccessPage) {
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++) {
            kv_plane(page, p, 0x0000) = (uint8_t)(0x10 * page + p + 1);
            kv_plane(page, p, 0x1234) = (uint8_t)(0xA0 + 0x10 * page + p);
            kv_plane(page, p, 0x1235) = (uint8_t)(0x50 + 0x10 * page + p);
            kv_plane(page, p, 0x7FFF) = (uint8_t)(0xC0 + 0x10 * page + p);
        }
    struct Case {
        int page;
        uint32_t offset;
        int bits;
        uint16_t want[4];
    } cases[] = {
        {0, 0x1234, 8, {0xA0, 0xA1, 0xA2, 0xA3}},
        {0, 0x1234, 16, {0x50A0, 0x51A1, 0x52A2, 0x53A3}},
        {1, 0x1234, 16, {0x60B0, 0x61B1, 0x62B2, 0x63B3}},
        {0, 0x7FFF, 16, {0x01C0, 0x02C1, 0x03C2, 0x04C3}},
        {1, 0x7FFF, 8, {0xD0, 0xD1, 0xD2, 0xD3}},
    };
    for (const Case& c : cases) {
        video_vram.access_page = c.page;
        uint16_t out[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
        egc_read_planes(c.offset, c.bits, out);
        for (int p = 0; p < 4; p++) EXPECT_EQ(out[p], c.want[p]) << c.page << " " << c.offset << " " << c.bits << " " << p;
    }
}

TEST_F(EgcTest, RegistersCommitOnTheOddPortWhileEnabled) {
    kv_out(0x4A6, 0x34);
    EXPECT_EQ(video_egc.egc_regs[3], 0);
    kv_out(0x4A7, 0x12);
    EXPECT_EQ(video_egc.egc_regs[3], 0x1234);
    // Disabled: even ports still latch, odd ports are ignored.
    kv_out(0x6A, 0x04);
    kv_out(0x4A6, 0x78);
    kv_out(0x4A7, 0x56);
    EXPECT_EQ(video_egc.egc_regs[3], 0x1234);
    EXPECT_EQ(video_egc.egc_low_latch[3], 0x78);
    kv_out(0x6A, 0x05);
    kv_out(0x4A7, 0x9A);
    EXPECT_EQ(video_egc.egc_regs[3], 0x9A78);
}

TEST_F(EgcTest, MaskIgnoredWhileAColourIsThePatternSource) {
    kv_out16(0x4A8, 0x1234);
    kv_out16(0x4A2, 0x2000);
    kv_out16(0x4A8, 0xFFFF);
    EXPECT_EQ(video_egc.egc_regs[4], 0x1234);
    kv_out16(0x4A2, 0x6000);
    kv_out16(0x4A8, 0xFFFF);
    EXPECT_EQ(video_egc.egc_regs[4], 0x1234);
    kv_out16(0x4A2, 0x0300);
    kv_out16(0x4A8, 0xFFFF);
    EXPECT_EQ(video_egc.egc_regs[4], 0xFFFF);
}

TEST_F(EgcTest, WordOutToBitAddressResetsTheShifter) {
    kv_out16(0x4AC, 0x0053);
    kv_out16(0x4AE, 0x0010);
    EXPECT_EQ(video_egc.egc_in_skip, 3);
    EXPECT_EQ(video_egc.egc_out_skip, 5);
    EXPECT_EQ(video_egc.egc_remaining, 0x11);
    const uint16_t words[4] = {0xFFFF, 0, 0, 0};
    egc_shifter_feed(words, 16);
    EXPECT_EQ(video_egc.egc_ring_count, 13);
    EXPECT_EQ(video_egc.egc_in_skip, 0);
    video_egc.egc_ring_start = 7;
    // A byte to the even port alone changes nothing.
    kv_out(0x4AC, 0x53);
    EXPECT_EQ(video_egc.egc_ring_count, 13);
    // The same value as a word resets.
    kv_out16(0x4AC, 0x0053);
    EXPECT_EQ(video_egc.egc_ring_count, 0);
    EXPECT_EQ(video_egc.egc_ring_start, 0);
    EXPECT_EQ(video_egc.egc_in_skip, 3);
    egc_shifter_feed(words, 16);
    kv_out16(0x4AE, 0x0010);
    EXPECT_EQ(video_egc.egc_ring_count, 0);
}

TEST_F(EgcTest, ProcessorDataByteWriteUsesUpTheBitLength) {
    kv_out16(0x4A0, 0xFFF5);  // planes 0 and 2 protected
    kv_out16(0x4A4, 0x0CF0);
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4AC, 0x0000);
    kv_out16(0x4AE, 0x0007);
    for (int i = 0; i < 4; i++) kv_plane(0, i, 0x20) = 0x3C;
    rt_progress_counter = 0;
    video_vram_write8(&cpu, 0xB0020, 0x81);
    EXPECT_EQ(rt_progress_counter, 1u);
    EXPECT_EQ(kv_plane(0, 0, 0x20), 0x3C);
    EXPECT_EQ(kv_plane(0, 1, 0x20), 0x81);
    EXPECT_EQ(kv_plane(0, 2, 0x20), 0x3C);
    EXPECT_EQ(kv_plane(0, 3, 0x20), 0x81);
    // The transfer is over: the shifter was reset.
    EXPECT_EQ(video_egc.egc_ring_count, 0);
    EXPECT_EQ(video_egc.egc_remaining, 8);
}

TEST_F(EgcTest, ColourSourcesFillUnderTheMask) {
    struct Case {
        uint16_t read_reg, fg, bg, mask;
    } cases[] = {
        {0x4000, 0x05, 0x00, 0xFFFF},  // foreground colour
        {0x4000, 0x05, 0x0F, 0x0FF0},
        {0x2000, 0x0F, 0x0A, 0xFFFF},  // background colour
        {0x2000, 0x00, 0x03, 0x8001},
    };
    const uint8_t before = 0x5A;
    for (const Case& c : cases) {
        kv_reset_video(m);
        enable();
        kv_out16(0x4A8, c.mask);
        kv_out16(0x4A2, c.read_reg);
        kv_out16(0x4A4, 0x1000);  // operation 2
        kv_out16(0x4A6, c.fg);
        kv_out16(0x4AA, c.bg);
        for (int i = 0; i < 4; i++) kv_plane(0, i, 0x100) = kv_plane(0, i, 0x101) = before;
        video_vram_write16(&cpu, 0xA8100, 0x0000);
        uint16_t colours = c.read_reg == 0x4000 ? c.fg : c.bg;
        for (int i = 0; i < 4; i++) {
            uint8_t colour = (colours >> i) & 1 ? 0xFF : 0x00;
            uint8_t lo = (uint8_t)c.mask, hi = (uint8_t)(c.mask >> 8);
            EXPECT_EQ(kv_plane(0, i, 0x100), (uint8_t)((colour & lo) | (before & ~lo))) << i;
            EXPECT_EQ(kv_plane(0, i, 0x101), (uint8_t)((colour & hi) | (before & ~hi))) << i;
        }
    }
    // The case of the table's first row, spelled out.
    kv_reset_video(m);
    enable();
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4A2, 0x4000);
    kv_out16(0x4A4, 0x1000);
    kv_out16(0x4A6, 0x0005);
    video_vram_write8(&cpu, 0xE0000, 0x00);
    EXPECT_EQ(kv_plane(0, 0, 0), 0xFF);
    EXPECT_EQ(kv_plane(0, 1, 0), 0x00);
    EXPECT_EQ(kv_plane(0, 2, 0), 0xFF);
    EXPECT_EQ(kv_plane(0, 3, 0), 0x00);
}

TEST_F(EgcTest, ReadResultSelection) {
    for (int i = 0; i < 4; i++) kv_plane(0, i, 0x10) = (uint8_t)(0x10 + i);
    // Bit 13: the addressed plane, whatever 4A2h selects.
    kv_out16(0x4A2, 0x0100);
    kv_out16(0x4A4, 0x2400);
    EXPECT_EQ(video_vram_read8(&cpu, 0xB8010), 0x12);
    EXPECT_EQ(video_vram_read8(&cpu, 0xE0010), 0x13);
    // Bit 13 clear, processor data: the latched plane that 4A2h selects.
    kv_out16(0x4A4, 0x0400);
    EXPECT_EQ(video_vram_read8(&cpu, 0xB8010), 0x11);
    kv_out16(0x4A2, 0x0300);
    EXPECT_EQ(video_vram_read8(&cpu, 0xA8010), 0x13);
    // VRAM source: the shifted data; with skips 0 the same bytes.
    kv_out16(0x4A4, 0x0000);
    kv_out16(0x4AE, 0x00FF);
    EXPECT_EQ(video_vram_read8(&cpu, 0xA8010), 0x13);
    // Input skip 4 delays the stream: the first read has too few pixels.
    kv_out16(0x4AC, 0x0004);
    EXPECT_EQ(video_vram_read8(&cpu, 0xA8010), 0x00);
    EXPECT_EQ(video_vram_read8(&cpu, 0xA8010), 0x31);  // 3 from the first byte, 1 from the second
}

TEST_F(EgcTest, ReadLoadsThePattern) {
    for (int i = 0; i < 4; i++) {
        kv_plane(0, i, 0x40) = (uint8_t)(0xA0 + i);
        kv_plane(0, i, 0x41) = (uint8_t)(0xB0 + i);
    }
    kv_out16(0x4A4, 0x0500);
    video_vram_read16(&cpu, 0xA8040);
    for (int i = 0; i < 4; i++) EXPECT_EQ(video_egc.egc_pattern[i], (uint16_t)((0xB0 + i) << 8 | (0xA0 + i)));
    for (int i = 0; i < 4; i++) video_egc.egc_pattern[i] = 0x1111;
    video_vram_read8(&cpu, 0xA8041);  // odd offset: the high byte
    for (int i = 0; i < 4; i++) EXPECT_EQ(video_egc.egc_pattern[i], (uint16_t)((0xB0 + i) << 8 | 0x11));
    video_vram_read8(&cpu, 0xA8040);  // even offset: the low byte
    for (int i = 0; i < 4; i++) EXPECT_EQ(video_egc.egc_pattern[i], (uint16_t)((0xB0 + i) << 8 | (0xA0 + i)));
}

TEST_F(EgcTest, WriteLoadsThePatternFromVramFirst) {
    for (int i = 0; i < 4; i++) {
        kv_plane(0, i, 0x60) = (uint8_t)(0x0F << i);
        kv_plane(0, i, 0x61) = (uint8_t)(0x81 << i);
    }
    // Operation 1, raster AAh (the pattern), pattern loaded by the write.
    kv_out16(0x4A4, 0x0AAA);
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4AE, 0x0FFF);
    video_vram_write16(&cpu, 0xA8060, 0x0000);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(video_egc.egc_pattern[i], (uint16_t)((uint8_t)(0x81 << i) << 8 | (uint8_t)(0x0F << i))) << i;
    video_vram_write8(&cpu, 0xA8061, 0x00);  // a byte load repeats the byte
    for (int i = 0; i < 4; i++) EXPECT_EQ(video_egc.egc_pattern[i], (uint8_t)(0x81 << i) * 0x0101) << i;
    // Without bit 9 the loaded pattern is written elsewhere.
    kv_out16(0x4A4, 0x08AA);
    video_vram_write8(&cpu, 0xA8070, 0x00);
    for (int i = 0; i < 4; i++) EXPECT_EQ(kv_plane(0, i, 0x70), (uint8_t)(0x81 << i)) << i;
}

TEST_F(EgcTest, RasterOperationsFollowTheBitFormula) {
    KvRandom r(7);
    for (int n = 0; n < 2000; n++) {
        uint8_t rop = r.byte();
        uint16_t s = r.word(), d = r.word(), p = r.word();
        uint16_t expect = 0;
        for (int b = 0; b < 16; b++) {
            int sel = 4 * ((s >> b) & 1) + 2 * ((d >> b) & 1) + ((p >> b) & 1);
            expect |= (uint16_t)(((rop >> sel) & 1) << b);
        }
        ASSERT_EQ(egc_raster_op(rop, s, d, p), expect) << std::hex << (int)rop;
    }
}

TEST_F(EgcTest, RasterOperationsThroughTheWindow) {
    KvRandom r(11);
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4AC, 0x0000);
    for (int n = 0; n < 300; n++) {
        uint8_t rop = r.byte();
        kv_out16(0x4AE, 0x0FFF);
        kv_out16(0x4A4, (uint16_t)(0x0C00 | rop));  // operation 1, processor data
        int src = n % 2 ? 3 : 0;                     // both pattern-register selections
        kv_out16(0x4A2, (uint16_t)(src << 13));
        uint16_t pattern[4], dest[4];
        for (int i = 0; i < 4; i++) {
            pattern[i] = r.word();
            video_egc.egc_pattern[i] = pattern[i];
            dest[i] = r.word();
        }
        uint32_t off = (uint32_t)(2 * (r.next() % 0x3FFF));
        for (int i = 0; i < 4; i++) {
            kv_plane(0, i, off) = (uint8_t)dest[i];
            kv_plane(0, i, off + 1) = (uint8_t)(dest[i] >> 8);
        }
        uint16_t value = r.word();
        uint64_t count = rt_progress_counter;
        video_vram_write16(&cpu, kv_window(n & 3, off), value);
        ASSERT_EQ(rt_progress_counter - count, 1u);  // one EGC word access
        for (int i = 0; i < 4; i++) {
            uint16_t expect = egc_raster_op(rop, value, dest[i], pattern[i]);
            uint16_t got = (uint16_t)(kv_plane(0, i, off) | kv_plane(0, i, off + 1) << 8);
            ASSERT_EQ(got, expect) << "rop " << std::hex << (int)rop << " plane " << i;
        }
        // A byte write at an odd offset uses the pattern's high byte.
        for (int i = 0; i < 4; i++) kv_plane(0, i, off + 1) = (uint8_t)(dest[i] >> 8);
        uint8_t v8 = r.byte();
        video_vram_write8(&cpu, kv_window(0, off + 1), v8);
        for (int i = 0; i < 4; i++) {
            uint8_t expect = (uint8_t)egc_raster_op(rop, v8, dest[i] >> 8, pattern[i] >> 8);
            ASSERT_EQ(kv_plane(0, i, off + 1), expect) << "odd byte, rop " << std::hex << (int)rop;
        }
    }
}

TEST_F(EgcTest, MaskBytesAndPlaneProtect) {
    kv_out16(0x4A0, 0xFFF4);  // plane 2 protected
    kv_out16(0x4A4, 0x0000);  // operation 0: the processor's data
    kv_out16(0x4A8, 0xF00F);
    video_vram_write8(&cpu, 0xA8200, 0xFF);  // even offset: low byte of the mask
    video_vram_write8(&cpu, 0xA8201, 0xFF);  // odd offset: high byte
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(kv_plane(0, i, 0x200), i == 2 ? 0x00 : 0x0F) << i;
        EXPECT_EQ(kv_plane(0, i, 0x201), i == 2 ? 0x00 : 0xF0) << i;
    }
    // A word write at an odd offset is two byte writes with their mask bytes.
    uint64_t count = rt_progress_counter;
    video_vram_write16(&cpu, 0xA8301, 0xFFFF);
    EXPECT_EQ(rt_progress_counter - count, 3u);
    EXPECT_EQ(kv_plane(0, 0, 0x301), 0xF0);
    EXPECT_EQ(kv_plane(0, 0, 0x302), 0x0F);
}

TEST_F(EgcTest, DescendingWordTakesHighByteAndRightmostPixelFirst) {
    kv_out16(0x4AC, 0x1000);
    kv_out16(0x4AE, 0x0FFF);
    // Plane 0: the rightmost pixel of the high byte; plane 1: the leftmost of the low byte.
    const uint16_t words[4] = {0x0100, 0x0080, 0, 0};
    egc_shifter_feed(words, 16);
    ASSERT_EQ(video_egc.egc_ring_count, 16);
    for (int i = 0; i < 16; i++) {
        uint8_t expect = i == 0 ? 1 : i == 15 ? 2 : 0;
        EXPECT_EQ(video_egc.egc_ring[i], expect) << i;
    }
    // Ascending: the low byte's leftmost pixel first.
    kv_out16(0x4AC, 0x0000);
    egc_shifter_feed(words, 16);
    for (int i = 0; i < 16; i++) {
        uint8_t expect = i == 0 ? 2 : i == 15 ? 1 : 0;
        EXPECT_EQ(video_egc.egc_ring[i], expect) << i;
    }
}

TEST_F(EgcTest, SkipsDropInputAndNarrowTheMask) {
    kv_out16(0x4A4, 0x0CF0);  // processor data, raster F0h
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4AC, 0x0053);  // input skip 3, output skip 5
    kv_out16(0x4AE, 0x00FF);
    for (int i = 0; i < 4; i++) {
        kv_plane(0, i, 0x400) = 0x00;
        kv_plane(0, i, 0x401) = 0x00;
    }
    // All sixteen pixels set: the first five positions stay unwritten.
    video_vram_write16(&cpu, 0xA8400, 0xFFFF);
    EXPECT_EQ(kv_plane(0, 0, 0x400), 0x07);
    EXPECT_EQ(kv_plane(0, 0, 0x401), 0xFF);
    EXPECT_EQ(video_egc.egc_ring_count, 2);
    EXPECT_EQ(video_egc.egc_out_skip, 0);
    EXPECT_EQ(video_egc.egc_remaining, 256 - 11);

    // VRAM as source: the mask is not narrowed and the skipped positions get
    // zero source bits.
    kv_reset_video(m);
    enable();
    kv_out16(0x4A4, 0x08F0);
    kv_out16(0x4A8, 0xFFFF);
    kv_out16(0x4AC, 0x0053);
    kv_out16(0x4AE, 0x00FF);
    for (int i = 0; i < 4; i++) {
        kv_plane(0, i, 0x500) = 0xFF;
        kv_plane(0, i, 0x501) = 0xFF;
        kv_plane(0, i, 0x600) = 0xFF;
        kv_plane(0, i, 0x601) = 0xFF;
    }
    video_vram_read16(&cpu, 0xA8500);
    video_vram_write16(&cpu, 0xA8600, 0x0000);
    EXPECT_EQ(kv_plane(0, 0, 0x600), 0x07);
    EXPECT_EQ(kv_plane(0, 0, 0x601), 0xFF);
}

TEST_F(EgcTest, DrainWaitsForEnoughPixels) {
    kv_out16(0x4AC, 0x0009);  // input skip 9
    kv_out16(0x4AE, 0x0FFF);
    const uint16_t words[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    egc_shifter_feed(words, 16);
    EXPECT_EQ(video_egc.egc_ring_count, 7);
    uint16_t valid = 0xABCD;
    video_egc.egc_source[0] = 0x1234;
    egc_shifter_drain(&valid, 16);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(video_egc.egc_source[0], 0);
    EXPECT_EQ(video_egc.egc_ring_count, 7);
    EXPECT_EQ(video_egc.egc_remaining, 0x1000);
    egc_shifter_feed(words, 8);
    EXPECT_EQ(video_egc.egc_ring_count, 15);
    egc_shifter_drain(&valid, 16);
    EXPECT_EQ(valid, 0);
    egc_shifter_drain(&valid, 8);
    EXPECT_EQ(valid, 0x00FF);
    EXPECT_EQ(video_egc.egc_source[0], 0x00FF);
    EXPECT_EQ(video_egc.egc_ring_count, 7);
    EXPECT_EQ(video_egc.egc_remaining, 0x1000 - 8);
}

TEST_F(EgcTest, DrainReadsAcrossTheEndOfTheRing) {
    kv_out16(0x4AC, 0x0020);  // output skip 2
    kv_out16(0x4AE, 0x0FFF);
    for (int start : {8186, 8176, 8177, 0}) {
        video_egc.egc_ring_start = start;
        video_egc.egc_ring_count = 20;
        video_egc.egc_out_skip = 2;
        // Pixel p of the stream has colour p & 15.
        for (int p = 0; p < 20; p++) video_egc.egc_ring[(start + p) & 8191] = (uint8_t)(p & 15);
        uint16_t valid;
        egc_shifter_drain(&valid, 16);
        EXPECT_EQ(valid, 0xFF3F) << start;  // positions 2-15
        // Position 2 + p holds pixel p; plane j is bit j of the colour.
        for (int j = 0; j < 4; j++) {
            uint16_t expect = 0;
            for (int q = 2; q < 16; q++)
                if (((q - 2) >> j) & 1) expect |= pixel_bit(q);
            EXPECT_EQ(video_egc.egc_source[j], expect) << start << " plane " << j;
        }
        EXPECT_EQ(video_egc.egc_ring_start, (start + 14) & 8191);
        EXPECT_EQ(video_egc.egc_ring_count, 6);
    }
}

TEST_F(EgcTest, RingHoldsAtMost8192Pixels) {
    kv_out16(0x4AC, 0x0000);
    const uint16_t words[4] = {0x5555, 0, 0, 0};
    for (int n = 0; n < 600; n++) egc_shifter_feed(words, 16);
    EXPECT_EQ(video_egc.egc_ring_count, EGC_RING_SIZE);
    // Appending wraps around the ring and stops at the oldest pixel.
    memset(video_egc.egc_ring, 0xEE, sizeof video_egc.egc_ring);
    video_egc.egc_ring_start = 8190;
    video_egc.egc_ring_count = 8188;
    egc_shifter_feed(words, 8);
    EXPECT_EQ(video_egc.egc_ring_count, EGC_RING_SIZE);
    const uint8_t expect[] = {0xEE, 0, 1, 0, 1, 0xEE, 0xEE};
    for (int i = 0; i < 7; i++) EXPECT_EQ(video_egc.egc_ring[8185 + i], expect[i]) << i;
}

// One access of a driver's sequence: a word OUT, a word read or a word write.
struct EgcOp {
    enum { OUT, READ, WRITE } kind;
    uint32_t where;
    uint16_t value;
};

static void run_ops(CpuState* cpu, const std::vector<EgcOp>& ops, size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
        const EgcOp& op = ops[i];
        if (op.kind == EgcOp::OUT)
            kv_out16((uint16_t)op.where, op.value);
        else if (op.kind == EgcOp::READ)
            video_vram_read16(cpu, op.where);
        else
            video_vram_write16(cpu, op.where, op.value);
    }
}

// A block copy as a graphics driver programs it: word reads of the source
// feeding the shifter, word writes of the destination under edge masks, one
// extra read first when the first read cannot fill the first destination word.
static std::vector<EgcOp> egc_copy_ops(int sy, int sx, int dy, int dx, int w, int h, bool descending) {
    std::vector<EgcOp> ops;
    int first_s = descending ? sx + w - 1 : sx;
    int first_d = descending ? dx + w - 1 : dx;
    int in_skip = descending ? 15 - (first_s & 15) : first_s & 15;
    int out_skip = descending ? 15 - (first_d & 15) : first_d & 15;
    ops.push_back({EgcOp::OUT, 0x4A0, 0xFFF0});
    ops.push_back({EgcOp::OUT, 0x4A2, 0x0000});
    ops.push_back({EgcOp::OUT, 0x4A4, 0x08F0});  // raster F0h over the VRAM source
    ops.push_back({EgcOp::OUT, 0x4AC, (uint16_t)((descending ? 0x1000 : 0) | out_skip << 4 | in_skip)});
    ops.push_back({EgcOp::OUT, 0x4AE, (uint16_t)(w - 1)});
    int step = descending ? -1 : 1;
    int dwords = ((dx + w - 1) >> 4) - (dx >> 4) + 1;
    for (int row = 0; row < h; row++) {
        int sw = first_s >> 4, dw = first_d >> 4;
        uint32_t srow = (uint32_t)((sy + row) * 80), drow = (uint32_t)((dy + row) * 80);
        int first_need = 16 - out_skip < w ? 16 - out_skip : w;
        if (16 - in_skip < first_need) {
            ops.push_back({EgcOp::READ, kv_window(0, (srow + 2 * sw) & 0x7FFE), 0});
            sw += step;
        }
        for (int i = 0; i < dwords; i++, sw += step, dw += step) {
            uint16_t mask = 0;
            for (int u = 0; u < 16; u++) {
                int x = dw * 16 + u;
                if (x >= dx && x < dx + w) mask |= pixel_bit(u);
            }
            ops.push_back({EgcOp::OUT, 0x4A8, mask});
            ops.push_back({EgcOp::READ, kv_window(1, (srow + 2 * sw) & 0x7FFE), 0});
            ops.push_back({EgcOp::WRITE, kv_window(2, (drow + 2 * dw) & 0x7FFE), 0x0000});
        }
    }
    return ops;
}

static void egc_copy_rows(CpuState* cpu, int sy, int sx, int dy, int dx, int w, int h, bool descending) {
    std::vector<EgcOp> ops = egc_copy_ops(sy, sx, dy, dx, w, h, descending);
    run_ops(cpu, ops, 0, ops.size());
}

TEST_F(EgcTest, BlockCopyMatchesAPixelCopy) {
    struct Case {
        int sy, sx, dy, dx, w, h;
        bool descending;
    } cases[] = {
        {20, 3, 40, 13, 37, 1, false}, {20, 3, 40, 13, 37, 1, true},  {20, 13, 40, 3, 37, 1, false},
        {20, 13, 40, 3, 37, 1, true},  {5, 0, 50, 0, 640, 3, false},  {5, 0, 50, 0, 640, 3, true},
        {7, 15, 9, 1, 1, 2, false},    {7, 1, 9, 15, 1, 2, true},      {30, 100, 30, 117, 200, 4, true},
        {30, 117, 30, 100, 200, 4, false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    KvRandom r(3);
    for (int n = 0; n < 60; n++) {
        Case c;
        c.w = 1 + (int)(r.next() % 300);
        c.sx = (int)(r.next() % (640 - c.w + 1));
        c.dx = (int)(r.next() % (640 - c.w + 1));
        c.h = 1 + (int)(r.next() % 4);
        c.sy = (int)(r.next() % 180);
        c.dy = n % 3 == 0 ? c.sy : 200 + (int)(r.next() % 180);
        // On the same rows the direction must not overwrite unread source.
        c.descending = c.dy == c.sy ? c.dx > c.sx : (r.next() & 1);
        all.push_back(c);
    }
    for (const Case& c : all) {
        kv_reset_video(m);
        enable();
        kv_fill_random(0, (uint64_t)(c.sx * 1000 + c.dx));
        std::vector<int> before(400 * 640);
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 640; x++) before[y * 640 + x] = pixel_of(0, y, x);
        egc_copy_rows(&cpu, c.sy, c.sx, c.dy, c.dx, c.w, c.h, c.descending);
        int wrong = 0;
        for (int y = 0; y < 400; y++) {
            for (int x = 0; x < 640; x++) {
                int expect = before[y * 640 + x];
                if (y >= c.dy && y < c.dy + c.h && x >= c.dx && x < c.dx + c.w)
                    expect = before[(c.sy + y - c.dy) * 640 + c.sx + x - c.dx];
                if (pixel_of(0, y, x) != expect && wrong++ < 3)
                    ADD_FAILURE() << "copy " << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy << " w " << c.w
                                  << (c.descending ? " desc" : " asc") << ": pixel " << x << "," << y;
            }
        }
        ASSERT_EQ(wrong, 0);
        EXPECT_EQ(video_egc.egc_ring_count, 0);  // each row ended its transfer
    }
}

TEST_F(EgcTest, SnapshotInTheMiddleOfATransferResumesIt) {
    std::vector<EgcOp> ops = egc_copy_ops(10, 5, 60, 28, 150, 3, true);
    // Cuts right after a read: the shifter holds pixels and the source latch
    // holds the data of the write to come.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < ops.size(); i++)
        if (ops[i - 1].kind == EgcOp::READ && i % 4 == 0) cuts.push_back(i);
    ASSERT_GE(cuts.size(), 3u);
    int inside = 0;  // cuts in the middle of a row's transfer
    for (size_t cut : cuts) {
        // The uninterrupted run.
        kv_reset_video(m);
        enable();
        kv_fill_random(0, 77);
        run_ops(&cpu, ops, 0, ops.size());
        std::vector<uint8_t> expect(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_VRAM_BYTES);

        // Stop at the cut, snapshot, wreck the live state, restore, finish.
        kv_reset_video(m);
        enable();
        kv_fill_random(0, 77);
        run_ops(&cpu, ops, 0, cut);
        if (video_egc.egc_remaining < 150 && video_egc.egc_ring_count > 0) inside++;
        StateStream save = {};
        EXPECT_EQ(video_save_state(&save), 1);
        ASSERT_EQ(save.error, 0u);
        kv_reset_video(m);
        kv_fill_random(0, 1234);
        StateStream load = {};
        load.loading = 1;
        load.data = save.data;
        load.length = load.capacity = save.length;
        EXPECT_EQ(video_save_state(&load), 1);
        EXPECT_EQ(load.error, 0u);
        EXPECT_EQ(load.position, load.length);
        run_ops(&cpu, ops, cut, ops.size());
        free(save.data);
        EXPECT_EQ(memcmp(expect.data(), video_vram.vram_bytes, VIDEO_VRAM_BYTES), 0) << "cut at " << cut;
    }
    EXPECT_GE(inside, 2);
}

}  // namespace

}  // namespace egc_test
