// The screen clears and the saved view of the driver without the EGC: the
// page clear of the access page, both pages cleared around a flip, and the
// view save: the drawn view kept in lines 200-391 of both pages, the tile
// store closed until the view is given up, mode 0 then only restoring.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_screen_test {

namespace {

struct GrpgdcScreen : GbFixture {};

// The page clear: offsets 0-7CFFh of the four planes of the access page
// become 0; 7D00h-7FFFh and the other page stay.
TEST_F(GrpgdcScreen, PageClear) {
    for (int page = 0; page < 2; page++) {
        SCOPED_TRACE(page);
        fresh_pages((uint32_t)(50 + page), page);
        KtVram want = kt_vram_snapshot();
        for (int p = 0; p < 4; p++)
            for (uint32_t o = 0; o < 0x7D00; o++) want.at(page, p, o) = 0;
        uint64_t c0 = cpu->cycles;
        kt_port_fraction_reset();
        ASSERT_TRUE(call(grpgdc_0705));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(cpu->ax, 0xFF00);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->di, 0x7D00);
        EXPECT_EQ(cpu->es, 0xA800);
        EXPECT_GE(cpu->cycles - c0, 10u + 16000);
    }
}

// Both pages clear and the page state flipped once; the registers kept.
TEST_F(GrpgdcScreen, ClearBothPages) {
    fresh_pages(60, 1);
    put_byte(KT_GRP_PAGE, 1);
    KtVram want = kt_vram_snapshot();
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (uint32_t o = 0; o < 0x7D00; o++) want.at(page, p, o) = 0;
    cpu->bx = 0x1234, cpu->cx = 0x5678, cpu->dx = 0x9ABC, cpu->si = 0x1111, cpu->di = 0x2222;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(service(0x06F4));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(byte_at(KT_GRP_PAGE), 2);
    before.w[0] = 0x06F4, before.w[13] = cpu->ret_ip, before.w[14] = cpu->ret_cs;
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "");
}

// The view save: the view drawn (mode 1, x 6, y 20), lines 0-191 kept at
// 3E80h-7A7Fh of both pages, 7A80h-7FFFh 0, and the page copy's 640 bytes past
// the plane: lines 0-7 of planes B000h and B800h of the page shown become
// the access page's. Then the tile store writes nothing, a mode-0 draw only
// brings the saved view back, until 06D8h gives the area up.
TEST_F(GrpgdcScreen, ViewSave) {
    put_map(61, {});
    put_byte(KT_GRP_PAGE, 1);  // page 0 shown, page 1 drawn
    fresh_pages(62, 1);
    const int shown = 0, drawn = 1;
    KtVram want = kt_vram_snapshot();
    GbView d;
    d.x = 6, d.y = 20;
    gb_model(want, drawn, map, d);
    for (int p = 0; p < 4; p++) {
        for (uint32_t o = 0; o < 15360; o++) want.at(drawn, p, 0x3E80 + o) = want.at(drawn, p, o);
        for (uint32_t o = 0x7A80; o < 0x8000; o++) want.at(drawn, p, o) = 0;
        for (uint32_t o = 0x3E80; o < 0x8000; o++) want.at(shown, p, o) = want.at(drawn, p, o);
    }
    for (int p : {1, 2})
        for (uint32_t o = 0; o < 640; o++) want.at(shown, p, o) = want.at(drawn, p, o);
    cpu->si = 1, cpu->di = 6, cpu->bx = 20, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
    cpu->ds = map_seg;
    cpu->bp = 0x7777;
    ASSERT_TRUE(service(0x06A1));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(byte_at(GB_LOCKED), 1);
    EXPECT_EQ(cpu->ds, map_seg);
    EXPECT_EQ(cpu->dx, map.h);
    EXPECT_EQ(cpu->es, 0xA800);
    EXPECT_EQ(cpu->bx, 20);

    // The tile store: nothing.
    KtBytes tile(256, 0x5A);
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0x8000), tile);
    cpu->ds = map_seg, cpu->si = 0x8000, cpu->dx = 3;
    ASSERT_TRUE(service(0x154B));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");

    // A mode-0 draw elsewhere brings the saved view back.
    KtVram scribbled = kt_vram_snapshot();
    for (int p = 0; p < 4; p++)
        for (uint32_t o = 0; o < 15360; o += 7) scribbled.at(drawn, p, o) ^= 0xFF;
    kt_vram_restore(scribbled);
    ASSERT_TRUE(draw(0, 30, 100));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(cpu->di, 30);

    // Given up: the tile store writes again.
    ASSERT_TRUE(service(0x06D8));
    cpu->ds = map_seg, cpu->si = 0x8000, cpu->dx = 3;
    ASSERT_TRUE(service(0x154B));
    EXPECT_EQ(kt_vram_snapshot().at(drawn, 3, 16000 + 64 * 3 + 63), 0x5A);
    EXPECT_EQ(kt_vram_snapshot().at(drawn, 0, 16000 + 64 * 3), 0x5A);
}

}  // namespace

}  // namespace grpgdc_screen_test
