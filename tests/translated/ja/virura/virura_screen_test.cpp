// The page clears and the screen save against a model of both pages: what
// each clear leaves, the view that the map draw makes kept below line 200 of
// both pages, the saved view brought back by later map draws until the flag
// is cleared, and the inner entries of the save with the stacks they take.
#include <gtest/gtest.h>

#include <string>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "translated/ja/virura/virura.h"

namespace virura_screen_test {

namespace {

// Offsets 0-7CFFh of every plane of `page` at 0 (lines 0-399).
void model_cleared(KtVram& v, int page) {
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t o = 0; o < 0x7D00; o++) v.at(page, plane, o) = 0;
}

struct ViruraClear : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
};

// Both pages cleared over 400 lines, the 768 bytes behind them kept, one
// flip, every register kept, the GRCG off and the new access page selected.
TEST_P(ViruraClear, BothPages) {
    for (uint8_t page : {1, 2}) {
        SCOPED_TRACE(page);
        KtVram v = kt_vram_random(page + 20u);
        kt_vram_restore(v);
        put_byte(grp_page, page);
        pc98_out8(cpu, 0xA6, (uint8_t)((page >> 1) ^ 1));
        cpu->ax = 0, cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333;
        cpu->si = 0x4444, cpu->di = 0x5555, cpu->es = 0x6666;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(service(0x0741));
        model_cleared(v, 0);
        model_cleared(v, 1);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
        EXPECT_EQ(byte_at(grp_page), page ^ 3);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");  // AX: the gate's
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_vram.access_page, page >> 1);  // the flip's writes
        EXPECT_EQ(video_vram.display_page, page & 1);
        std::vector<KtPortAccess> a6 = log.of({0xA6, 0xA4});
        ASSERT_EQ(a6.size(), 2u);  // the flip only
    }
}

// The inner clear alone: the access page only, with what it leaves in the
// registers.
TEST_P(ViruraClear, AccessPageOnly) {
    for (int access : {0, 1}) {
        SCOPED_TRACE(access);
        KtVram v = kt_vram_random(30u + (uint32_t)access);
        kt_vram_restore(v);
        pc98_out8(cpu, 0xA6, (uint8_t)access);
        cpu->ax = cpu->cx = cpu->di = 0x1234;
        cpu->bx = 0x5678, cpu->si = 0x9ABC, cpu->es = 0x0100;
        cpu->ret_ip = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(virura_0752));
        model_cleared(v, access);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
        EXPECT_EQ(cpu->ax, 0xFF00);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->di, 0x7D00);
        EXPECT_EQ(cpu->es, 0xA800);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax cx di es ret_ip");
        EXPECT_EQ(video_grcg.grcg_mode, 0);
    }
}

// ---------------------------------------------------------------------------
// The screen save.

struct ViruraSave : ViruraMapFixture, KtViruraBuild {
    const int access = 1;  // grp_page 1: page 0 shown, page 1 drawn
    const int W = 24, H = 15;

    void SetUp() override {
        ViruraMapFixture::SetUp();
        put_byte(grp_page, 1);
        pc98_out8(cpu, 0xA6, (uint8_t)access);
        put_byte(grp_map_row_first, 0);
        put_byte(grp_map_row_end, 12);
        put_byte(grp_attribute_flag, 0);
    }
    // The map request's registers: DI = x, BX = y, CX = W, DX = H, SI = mode,
    // DS = the map.
    void request(int x, int y, uint16_t mode) {
        cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
        cpu->si = mode, cpu->ds = map_seg;
    }
    // What the save leaves when lines 0-191 of the access page hold `view`
    // (from `first` on, 192 lines) when the copy runs: those lines at line
    // 200 of both pages; with `fill`, 7A80h-7FFFh of both pages 0 (without,
    // the shown page's as the page copy brings them from the access page);
    // lines 0-7 of the second and third planes of the shown page those of the
    // access page.
    KtVram saved(const KtVram& view, bool fill, uint32_t first = 0) {
        KtVram w = view;
        int shown = access ^ 1;
        for (int plane = 0; plane < 4; plane++) {
            for (uint32_t o = 0; o < 0x3C00; o++)
                w.at(access, plane, 0x3E80 + o) = view.at(access, plane, first + o);
            for (uint32_t o = 0x7A80; o < 0x8000; o++)
                if (fill) w.at(access, plane, o) = 0;
            for (uint32_t o = 0x3E80; o < 0x8000; o++) w.at(shown, plane, o) = w.at(access, plane, o);
        }
        for (int plane : {1, 2})
            for (uint32_t o = 0; o < 0x280; o++) w.at(shown, plane, o) = w.at(access, plane, o);
        return w;
    }
    void expect_saved_state() {
        EXPECT_EQ(byte_at(grp_background_saved), 1);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_egc.egc_enabled, 0);
        EXPECT_EQ(video_vram.access_page, access);
        EXPECT_EQ(cpu->es, 0xA800);
        EXPECT_EQ(cpu->si, 0x3C00);
        EXPECT_EQ(cpu->di, 0x7A80);
    }
};

// The map drawn, then kept: both pages hold the view from line 200, 0 behind
// it; the flag is set also when it was set already.
TEST_P(ViruraSave, ViewKeptOnBothPages) {
    put_map(virura_map_random(W, H, 41));
    for (uint8_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        KtVram old = kt_vram_random(500u + flag);
        kt_vram_restore(old);
        put_byte(grp_background_saved, flag);
        request(6, 21, 1);
        cpu->es = 0x3333, cpu->bp = 0x4444;
        ASSERT_TRUE(service(0x06EE));
        KtVram view = old;
        virura_map_model(view, access, map, ViruraDraw{6, 21});
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), saved(view, true)), "");
        expect_saved_state();
        EXPECT_EQ(cpu->ds, map_seg);
        EXPECT_EQ(cpu->bp, 0x4444);
        EXPECT_EQ(cpu->bx, 21);
    }
}

// While the flag is set a mode-0 draw at another x brings the saved view
// back and the tile store does nothing; once it is cleared the draw reads
// the tiles again, which now are the saved lines.
TEST_P(ViruraSave, SavedViewUntilTheFlagIsCleared) {
    put_map(virura_map_random(W, H, 42));
    kt_vram_restore_random(510);
    request(5, 16, 1);
    ASSERT_TRUE(service(0x06EE));
    KtVram after_save = kt_vram_snapshot();

    // Something else drawn over the view, then mode 0 at another x.
    for (uint32_t o = 0; o < 0x3C00; o++) kt_poke8(*cpu, 0xA8000 + o, (uint8_t)(o * 3));
    request(10, 40, 0);
    ASSERT_TRUE(service(0x00D6));
    KtVram back = after_save;
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t o = 0; o < 0x3C00; o++) back.at(access, plane, o) = after_save.at(access, plane, 0x3E80 + o);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), back), "");

    // The tile store: tile 3 from a block of 256 bytes, left out.
    uint16_t tile_seg = (uint16_t)(map_seg + 0x40);
    for (int i = 0; i < 256; i++) kt_poke8(*cpu, kt_lin(tile_seg, (uint16_t)i), (uint8_t)(0xC0 + i));
    cpu->ds = tile_seg, cpu->si = 0, cpu->dx = 3;
    ASSERT_TRUE(service(0x1598));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), back), "");

    ASSERT_TRUE(service(0x0725));
    EXPECT_EQ(byte_at(grp_background_saved), 0);
    KtVram before = kt_vram_snapshot();
    request(10, 40, 0);
    ASSERT_TRUE(service(0x00D6));
    KtVram want = before;
    virura_map_model(want, access, map, ViruraDraw{10, 40});
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
}

// The inner entries push no DS: the word on top of the stack comes back as
// DS. 0700h fills from ES:DI through the GRCG as the caller set it; 070Fh
// copies from AX:0000h; 0716h copies DS:SI to ES:DI as found.
TEST_P(ViruraSave, InnerEntriesWithTheirStacks) {
    struct Case {
        uint16_t entry;
        uint16_t si;  // 0716h: the source offset
        bool fill;
    } cases[] = {{0x0700, 0, true}, {0x070F, 0, false}, {0x0716, 0, false}, {0x0716, 0x00A0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " si " << c.si);
        KtVram old = kt_vram_random(520u + c.entry + c.si);
        kt_vram_restore(old);
        put_byte(grp_background_saved, 0);
        pc98_out8(cpu, 0xA6, (uint8_t)access);
        const uint16_t ds_word = 0x2468;
        cpu->ds = 0x1357;
        ASSERT_TRUE(far_entry(c.entry, [&] {
            virura_push16(cpu, ds_word);
            if (c.entry == 0x0700) {
                // GRCG on, read-modify-write, tiles 0, as 06EEh sets it.
                pc98_out8(cpu, 0x7C, 0xC0);
                for (int k = 0; k < 4; k++) pc98_out8(cpu, 0x7E, 0x00);
                cpu->es = 0xA800, cpu->di = 0x3E80;
            } else if (c.entry == 0x070F) {
                cpu->ax = 0xA800, cpu->es = 0xA800;
            } else {
                cpu->ds = 0xA800, cpu->si = c.si, cpu->es = 0xA800, cpu->di = 0x3E80;
            }
        }));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), saved(old, c.fill, c.si)), "");
        EXPECT_EQ(cpu->ds, ds_word);
        EXPECT_EQ(byte_at(grp_background_saved), 1);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_vram.access_page, access);
        EXPECT_EQ(cpu->es, 0xA800);
        EXPECT_EQ(cpu->si, c.si + 0x3C00);
        EXPECT_EQ(cpu->di, 0x7A80);
    }
}

KT_VIRURA_BUILDS(ViruraClear);
KT_VIRURA_BUILDS(ViruraSave);

}  // namespace

}  // namespace virura_screen_test
