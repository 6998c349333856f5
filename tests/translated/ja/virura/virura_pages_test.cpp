// Copies between the two graphics pages and the row window, over random
// contents of both pages.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

namespace virura_pages_test {

namespace {

struct ViruraPages : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
    // Offsets [from, to) of plane k copied from page src to page dst.
    static void copy(KtVram& v, int src, int dst, int k, uint32_t from, uint32_t to) {
        memcpy(&v.at(dst, k, from), &v.at(src, k, from), to - from);
    }
};

// The services of lines 0-399 and 0-199 copy from page grp_page >> 1 (the
// page shown) to the other page, and leave the access page there.
TEST_P(ViruraPages, ShownPageToTheOtherPage) {
    struct Case {
        uint16_t offset;
        uint32_t end;
    } cases[] = {{0x1084, 0x7D00}, {0x108C, 0x3E80}};
    for (const Case& c : cases)
        for (uint8_t page_var : {1, 2}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.offset << " grp_page " << (int)page_var);
            put_byte(grp_page, page_var);
            int shown = page_var >> 1, other = shown ^ 1;
            KtVram v = kt_vram_random(page_var * 7u + c.offset);
            kt_vram_restore(v);
            pc98_out8(cpu, 0xA6, (uint8_t)shown);
            cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444;
            cpu->si = 0x5555, cpu->di = 0x6666, cpu->bp = 0x7777, cpu->ds = 0x0123, cpu->es = 0x0456;
            cpu->flags = 0x0602;  // DF set: the copy still goes upward
            cpu->ret_ip = cpu->ret_cs = 0;
            KtRegs before = kt_regs(*cpu);
            ASSERT_TRUE(service(c.offset));
            for (int k = 0; k < 4; k++) copy(v, shown, other, k, 0, c.end);
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
            EXPECT_EQ(video_vram.access_page, other);
            EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ax flags ret_ip ret_cs");
            EXPECT_EQ(cpu->ax, c.offset);  // as the gate left it
            EXPECT_FALSE(cpu->flags & RT_DF);
        }
}

TEST_P(ViruraPages, CommonExitOnlyRestores) {
    virura_push16(cpu, 0x1234);
    virura_push16(cpu, 0x0BEE);
    cpu->ax = 1, cpu->cx = 2, cpu->dx = 3, cpu->bx = 4;
    rt_pusha(cpu);
    virura_push16(cpu, 0x0601);
    virura_push16(cpu, 0x0602);
    cpu->ax = cpu->cx = cpu->dx = cpu->bx = 0;
    KtVram v = kt_vram_random(1);
    kt_vram_restore(v);
    rt_call(cpu, virura_10b8);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->ax, 1);
    EXPECT_EQ(cpu->bx, 4);
    EXPECT_EQ(cpu->es, 0x0602);
    EXPECT_EQ(cpu->ds, 0x0601);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");

    // 1085h: entered after the PUSHA of 1084h.
    put_byte(grp_page, 2);
    virura_push16(cpu, 0x1234);
    virura_push16(cpu, 0x0BEE);
    rt_pusha(cpu);
    rt_call(cpu, virura_1085);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    for (int k = 0; k < 4; k++) copy(v, 1, 0, k, 0, 0x7D00);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
}

// The off-screen half goes the other way, 8704 words from 3E80h: 640 bytes
// past the end of each plane. The A800h and B000h passes reach lines 0-7 of
// planes B000h and B800h; the B800h and E000h passes reach plain memory at
// C000h:0000h and E800h:0000h, read and written back unchanged.
TEST_P(ViruraPages, OffScreenHalfIntoTheShownPageRunsPastThePlanes) {
    for (uint8_t page_var : {1, 2}) {
        SCOPED_TRACE((int)page_var);
        put_byte(grp_page, page_var);
        int shown = page_var >> 1, other = shown ^ 1;
        KtVram v = kt_vram_random(40u + page_var);
        kt_vram_restore(v);
        KtBytes plain1 = kt_pattern(0x280, 1), plain2 = kt_pattern(0x280, 2);
        kt_poke_bytes(*cpu, 0xC0000, plain1);
        kt_poke_bytes(*cpu, 0xE8000, plain2);
        KtBytes around(16, 0x5C);
        kt_poke_bytes(*cpu, 0xC0280, around);
        kt_poke_bytes(*cpu, 0xE8280, around);
        cpu->flags = 0x0602;
        ASSERT_TRUE(service(0x10E0));
        for (int k = 0; k < 4; k++) copy(v, other, shown, k, 0x3E80, 0x8000);
        copy(v, other, shown, 1, 0, 0x280);
        copy(v, other, shown, 2, 0, 0x280);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
        for (uint32_t i = 0; i < 0x280; i++) {
            ASSERT_EQ(kt_peek8(*cpu, 0xC0000 + i), plain1[i]) << i;
            ASSERT_EQ(kt_peek8(*cpu, 0xE8000 + i), plain2[i]) << i;
        }
        for (uint32_t i = 0; i < 16; i++) {
            EXPECT_EQ(kt_peek8(*cpu, 0xC0280 + i), 0x5C);
            EXPECT_EQ(kt_peek8(*cpu, 0xE8280 + i), 0x5C);
        }
        EXPECT_EQ(video_vram.access_page, other);
        EXPECT_FALSE(cpu->flags & RT_DF);
    }
}

// The copy loops by themselves: direction, count, registers, flags, charge.
TEST_P(ViruraPages, CopyLoops) {
    struct Case {
        TranslatedFn fn;
        int to_shown;
        uint16_t loop_key;
    } loops[] = {{virura_10bc, 0, 0x10DA}, {virura_1112, 1, 0x1130}};
    for (const Case& c : loops)
        for (uint8_t page_var : {1, 2}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.loop_key << " grp_page " << (int)page_var);
            put_byte(grp_page, page_var);
            int shown = page_var >> 1, other = shown ^ 1;
            int src = c.to_shown ? other : shown, dst = src ^ 1;
            KtVram v = kt_vram_random(page_var + c.loop_key);
            kt_vram_restore(v);
            cpu->ax = 0xB800;
            cpu->cx = 3;
            cpu->si = 0x0101;  // odd: each word is two byte accesses
            cpu->di = 0x2000;
            cpu->bx = 0x1111, cpu->dx = 0x2222, cpu->bp = 0x3333;
            cpu->flags = 0x0602 | RT_CF | RT_OF | RT_SF;
            uint64_t c0 = cpu->cycles;
            kt_port_fraction_reset();
            ASSERT_TRUE(call(c.fn));
            memcpy(&v.at(dst, 2, 0x2000), &v.at(src, 2, 0x0101), 6);
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
            EXPECT_EQ(cpu->ds, 0xB800);
            EXPECT_EQ(cpu->es, 0xB800);
            EXPECT_EQ(cpu->cx, 3);
            EXPECT_EQ(cpu->si, 0x0101);
            EXPECT_EQ(cpu->di, 0x2000);
            EXPECT_EQ(cpu->bx, 0x1111);
            EXPECT_EQ(cpu->dx, 0x2222);
            EXPECT_EQ(cpu->bp, 0x3333);
            EXPECT_EQ(cpu->ax, v.at(src, 2, 0x0105) | v.at(src, 2, 0x0106) << 8);
            EXPECT_EQ(video_vram.access_page, dst);
            EXPECT_EQ(stack_word(-5), cpu->ax);  // the last word pushed and popped
            uint16_t arith = cpu->flags & (RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF);
            if (c.to_shown) {
                // SHR of grp_page by one: CF = its bit 0, ZF when the page is 0.
                uint16_t want = (page_var & 1) ? RT_CF : 0;
                if (shown == 0) want |= RT_ZF | RT_PF;
                EXPECT_EQ(arith, want);
            } else {
                // XOR of the page with 1.
                EXPECT_EQ(arith, other == 0 ? (RT_ZF | RT_PF) : 0);
            }
            EXPECT_EQ(cpu->flags & (RT_DF | RT_IF), RT_IF);
            EXPECT_EQ(cpu->cycles - c0, 5 + 13 * 3 + 4 + kt_port_cycles(KT_NS_OUT8, 6));
        }
}

TEST_P(ViruraPages, CopyLoopCounts) {
    put_byte(grp_page, 1);
    KtVram v = kt_vram_random(77);
    kt_vram_restore(v);
    cpu->ax = 0xA800, cpu->si = 0x10, cpu->di = 0x20;
    cpu->cx = 1;
    {
        // One word, one visit of the LOOP that falls through.
        KtPollRecorder rec;
        ASSERT_TRUE(call(virura_10bc));
        EXPECT_EQ(kt_poll_offsets(), std::vector<uint16_t>{0x10DA});
        EXPECT_EQ(kt_polls()[0].key, (uint32_t)seg << 16 | 0x10DA);
    }
    v.at(1, 0, 0x20) = v.at(0, 0, 0x10);
    v.at(1, 0, 0x21) = v.at(0, 0, 0x11);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    {
        // One visit per word, each after the word's store.
        KtPollRecorder rec;
        cpu->ax = 0xA800, cpu->cx = 5;
        kt_port_fraction_reset();
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(call(virura_1112));
        ASSERT_EQ(kt_poll_count(0x1130), 5u);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(kt_polls()[(size_t)i].cycles - c0, 5 + 13 * (i + 1) + kt_port_cycles(KT_NS_OUT8, 2 * (i + 1)));
    }
    v = kt_vram_snapshot();

    // CX = 0: 65536 words, the whole segment twice (planes A800h and B000h).
    cpu->ax = 0xA800, cpu->cx = 0, cpu->si = 0, cpu->di = 0;
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(call(virura_10bc));
    EXPECT_EQ(cpu->cx, 0);
    for (int k = 0; k < 2; k++) memcpy(&v.at(1, k, 0), &v.at(0, k, 0), VIDEO_PLANE_BYTES);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    EXPECT_GE(cpu->cycles - c0, 9 + 13 * 65536ull);
}

// Entered at the LOOP of 1112h with CX = 1: nothing more is copied, the three
// saved words are popped.
TEST_P(ViruraPages, LoopEntryWithOneLeftCopiesNothing) {
    KtVram v = kt_vram_random(8);
    kt_vram_restore(v);
    cpu->ds = cpu->es = 0xA800;
    virura_push16(cpu, 0xBEEF);
    virura_push16(cpu, 0x0007);  // CX
    virura_push16(cpu, 0x0100);  // SI
    virura_push16(cpu, 0x0200);  // DI
    uint16_t sp = cpu->sp;
    cpu->cx = 1, cpu->si = 0x0300, cpu->di = 0x0400;
    uint64_t c0 = cpu->cycles;
    rt_call(cpu, virura_1130);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp + 8);
    EXPECT_EQ(cpu->cx, 7);
    EXPECT_EQ(cpu->si, 0x0100);
    EXPECT_EQ(cpu->di, 0x0200);
    EXPECT_EQ(cpu->cycles - c0, 1 + 4u);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    EXPECT_EQ(rt_poll_last_key, (uint32_t)seg << 16 | 0x1130);

    // With CX = 3 two more words, into page grp_page >> 1.
    put_byte(grp_page, 2);
    virura_push16(cpu, 0xBEEF);
    virura_push16(cpu, 0x0007);
    virura_push16(cpu, 0x0100);
    virura_push16(cpu, 0x0200);
    cpu->cx = 3, cpu->si = 0x0300, cpu->di = 0x0400;
    kt_port_fraction_reset();
    c0 = cpu->cycles;
    rt_call(cpu, virura_1130);
    memcpy(&v.at(1, 0, 0x0400), &v.at(0, 0, 0x0300), 4);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    EXPECT_EQ(cpu->cycles - c0, 1 + 2 * 13 + 4 + kt_port_cycles(KT_NS_OUT8, 4));
}

TEST_P(ViruraPages, RowWindow) {
    struct Case {
        uint16_t dx;
        uint8_t first, end;
        uint16_t dx_after;
        uint16_t flags;  // of INC DH
    } cases[] = {
        {0x0503, 3, 6, 0x0603, 0x0004},
        {0xFF02, 2, 0, 0x0002, RT_ZF | RT_PF | RT_AF},
        {0x7F00, 0, 0x80, 0x8000, RT_SF | RT_OF | RT_AF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        cpu->dx = c.dx;
        cpu->flags = 0x0202 | RT_CF;  // INC keeps CF
        ASSERT_TRUE(service(0x1136));
        EXPECT_EQ(byte_at(grp_map_row_first), c.first);
        EXPECT_EQ(byte_at(grp_map_row_end), c.end);
        EXPECT_EQ(cpu->dx, c.dx_after);
        EXPECT_EQ(cpu->flags, 0x0202 | RT_CF | c.flags);
    }
}

KT_VIRURA_BUILDS(ViruraPages);

}  // namespace

}  // namespace virura_pages_test
