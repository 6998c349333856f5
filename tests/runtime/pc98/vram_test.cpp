// The memory window: routing of byte and word accesses to the planes of the
// access page or to memory, the page ports and the progress counter.
#include "tests/runtime/pc98/video_test.h"

namespace {

using Vram = VideoTest;

TEST_F(Vram, WindowAddressesReachTheirPlaneOrMemory) {
    struct Case {
        uint32_t linear;
        int plane;  // -1: memory
        uint32_t offset;
    } cases[] = {
        {0xA8000, 0, 0x0000}, {0xAFFFF, 0, 0x7FFF}, {0xB0000, 1, 0x0000}, {0xB7FFF, 1, 0x7FFF},
        {0xB8000, 2, 0x0000}, {0xBFFFF, 2, 0x7FFF}, {0xE0000, 3, 0x0000}, {0xE7FFF, 3, 0x7FFF},
        {0xC0000, -1, 0},     {0xDFFFF, -1, 0},     {0xE8000, -1, 0},     {0xA7FFF, -1, 0},
    };
    for (const Case& c : cases) {
        m.reset();
        kv_reset_video(m);
        video_vram_write8(&cpu, c.linear, 0x5A);
        EXPECT_EQ(rt_progress_counter, 1u);
        if (c.plane < 0) {
            EXPECT_EQ(kt_peek8(cpu, c.linear), 0x5A) << std::hex << c.linear;
        } else {
            EXPECT_EQ(kv_plane(0, c.plane, c.offset), 0x5A) << std::hex << c.linear;
            EXPECT_EQ(kt_peek8(cpu, c.linear), 0) << std::hex << c.linear;
            int set = 0;
            for (int i = 0; i < VIDEO_VRAM_BYTES; i++) set += video_vram.vram_bytes[i] != 0;
            EXPECT_EQ(set, 1) << std::hex << c.linear;
        }
        EXPECT_EQ(video_vram_read8(&cpu, c.linear), 0x5A);
        EXPECT_EQ(rt_progress_counter, 2u);
    }
}

TEST_F(Vram, AccessPageChoosesThePageTheWindowReaches) {
    kv_out(0xA6, 0x01);
    video_vram_write8(&cpu, 0xB0010, 0x11);
    EXPECT_EQ(kv_plane(1, 1, 0x10), 0x11);
    EXPECT_EQ(kv_plane(0, 1, 0x10), 0x00);
    kv_out(0xA6, 0xFE);  // bit 0 only
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(video_vram_read8(&cpu, 0xB0010), 0x00);
    kv_out(0xA4, 0x03);
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_vram.access_page, 0);
}

TEST_F(Vram, WordAtOddOffsetIsTwoByteReads) {
    kv_plane(0, 1, 0x0001) = 0x34;
    kv_plane(0, 1, 0x0002) = 0x12;
    EXPECT_EQ(video_vram_read16(&cpu, 0xB0001), 0x1234);
    EXPECT_EQ(rt_progress_counter, 3u);
}

TEST_F(Vram, WordAtEvenOffsetCountsAsTwoByteAccesses) {
    video_vram_write16(&cpu, 0xE0100, 0xBEEF);
    EXPECT_EQ(rt_progress_counter, 3u);
    EXPECT_EQ(kv_plane(0, 3, 0x100), 0xEF);
    EXPECT_EQ(kv_plane(0, 3, 0x101), 0xBE);
    EXPECT_EQ(video_vram_read16(&cpu, 0xE0100), 0xBEEF);
    EXPECT_EQ(rt_progress_counter, 6u);
}

TEST_F(Vram, WordAcrossPlaneEndsSplitsBetweenPlanesAndMemory) {
    video_vram_write16(&cpu, 0xAFFFF, 0x2211);
    EXPECT_EQ(kv_plane(0, 0, 0x7FFF), 0x11);
    EXPECT_EQ(kv_plane(0, 1, 0x0000), 0x22);
    EXPECT_EQ(rt_progress_counter, 3u);
    // The last byte of plane 2 and the first byte of memory above it.
    video_vram_write16(&cpu, 0xBFFFF, 0x4433);
    EXPECT_EQ(kv_plane(0, 2, 0x7FFF), 0x33);
    EXPECT_EQ(kt_peek8(cpu, 0xC0000), 0x44);
    EXPECT_EQ(video_vram_read16(&cpu, 0xBFFFF), 0x4433);
}

TEST_F(Vram, AccessOutsideTheWindowsUsesMemory) {
    video_vram_write16(&cpu, 0xC0000, 0x7788);
    EXPECT_EQ(kt_peek16(cpu, 0xC0000), 0x7788);
    EXPECT_EQ(video_vram_read16(&cpu, 0xC0000), 0x7788);
    for (int i = 0; i < VIDEO_VRAM_BYTES; i++) ASSERT_EQ(video_vram.vram_bytes[i], 0);
}

TEST_F(Vram, TranslatedCodeAccessesReachThePlanes) {
    rt_write16(&cpu, 0xA800, 0x0050, 0x1234);
    rt_write8(&cpu, 0xE000, 0x0007, 0x99);
    EXPECT_EQ(kv_plane(0, 0, 0x50), 0x34);
    EXPECT_EQ(kv_plane(0, 0, 0x51), 0x12);
    EXPECT_EQ(kv_plane(0, 3, 0x07), 0x99);
    EXPECT_EQ(rt_read16(&cpu, 0xA800, 0x0050), 0x1234);
}

TEST_F(Vram, PagePortsCannotBeRead) {
    uint8_t v = 0;
    for (uint16_t port : {0x7C, 0x7E, 0xA4, 0xA6}) EXPECT_EQ(video_port_in(port, &v), 0) << port;
}

}  // namespace
