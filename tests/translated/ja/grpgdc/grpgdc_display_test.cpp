// Display mode, graphics on and off, the page flip, the retrace wait, and
// the page-to-page copies against a two-page model.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_display_test {

namespace {

struct GrpgdcDisplay : KtGrpTest {};

const uint16_t LOGIC = RT_CF | RT_ZF | RT_SF | RT_PF | RT_OF;

TEST_F(GrpgdcDisplay, FlipFromEachPageState) {
    struct Case {
        uint8_t page, a6, a4, after;
    } cases[] = {{1, 0, 1, 2}, {2, 1, 0, 1}, {0, 0, 0, 3}, {3, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        put_byte(grp_page, c.page);
        cpu->ax = 0x7700;
        cpu->flags = 0x0202 | RT_CF | RT_OF;
        KtPortLog log;
        ASSERT_TRUE(service(0x0679));
        EXPECT_EQ(kt_port_text(log.all), kt_port_text({kt_out(0xA6, c.a6), kt_out(0xA4, c.a4)}));
        EXPECT_EQ(byte_at(grp_page), c.after);
        EXPECT_EQ(cpu->ax, 0x0600 | c.after);  // AH: the gate's 06h
        EXPECT_EQ(cpu->flags & LOGIC, rt_flags_zsp(c.after, 0x80));
        EXPECT_EQ(video_vram.access_page, c.a6);
        EXPECT_EQ(video_vram.display_page, c.a4);
    }
}

// The mode registers change nothing this machine shows; the page state
// becomes 1.
TEST_F(GrpgdcDisplay, SetUp) {
    kt_vram_restore_random(5);
    video_set_graphics_display(1);
    put_byte(grp_page, 2);
    std::vector<uint8_t> before(sizeof(CpuFrame));
    memcpy(before.data(), video_render_cpu_frame(), sizeof(CpuFrame));
    int egc = video_egc.egc_enabled;
    cpu->ax = 0x5555;
    KtRegs regs = kt_regs(*cpu);
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    KtPortLog log;
    ASSERT_TRUE(service(0x0630));
    EXPECT_EQ(kt_port_text(log.all), kt_port_text({kt_out(0x68, 0x02), kt_out(0x68, 0x08), kt_out(0x6A, 0x01)}));
    EXPECT_EQ(byte_at(grp_page), 1);
    EXPECT_EQ(cpu->ax, 0x0601);  // AH: the gate's 06h
    EXPECT_EQ(kt_changed(regs, kt_regs(*cpu)), "ax ret_ip ret_cs");
    EXPECT_EQ(cpu->cycles - c0, 8 + kt_port_cycles(KT_NS_OUT8, 3));
    EXPECT_EQ(video_egc.egc_enabled, egc);
    EXPECT_EQ(memcmp(before.data(), video_render_cpu_frame(), sizeof(CpuFrame)), 0);
}

TEST_F(GrpgdcDisplay, LineModes) {
    struct Case {
        uint16_t service;  // 0645h: entered with CH as set
        uint8_t ch;
        int lines400;
        uint16_t screen_lines, ax, cx;
    } cases[] = {
        {0x0643, 0x00, 0, 192, 0x4208, 0x8011},
        {0x0645, 0x80, 0, 192, 0x4208, 0x8011},
        {0x0645, 0xC0, 1, 192, 0x4208, 0xC011},
        {0x0655, 0x00, 1, 400, 0x4255, 0xC011},  // AL: the gate's 55h
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service << " " << (int)c.ch);
        put_word(grp_screen_lines, 0);
        video_flags.line_mode_400 = !c.lines400;
        cpu->ax = 0x0033;
        cpu->cx = (uint16_t)(c.ch << 8 | 0x11);
        if (c.service == 0x0645) {
            // Not a service of the table: far-called by its offset.
            grpgdc_push16(cpu, 0x1234);
            grpgdc_push16(cpu, 0x0BEE);
            rt_call(cpu, grpgdc_0645);
            ASSERT_EQ(cpu->ret_ip, 0x0BEE);
        } else {
            ASSERT_TRUE(service(c.service));
        }
        EXPECT_EQ(video_flags.line_mode_400, c.lines400);
        EXPECT_EQ(word_at(grp_screen_lines), c.screen_lines);
        EXPECT_EQ(cpu->ax, c.ax);
        EXPECT_EQ(cpu->cx, c.cx);
    }
}

TEST_F(GrpgdcDisplay, GraphicsOnAndOffKeepEveryRegister) {
    for (uint16_t s : {0x0663, 0x066E, 0x0663}) {
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(s));
        EXPECT_EQ(video_flags.graphics_on, s == 0x0663);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");  // AX: the gate's
    }
}

// Each AH of INT 18h logs its first call once, over both builds.
TEST_F(GrpgdcDisplay, FirstCallsLoggedOnce) {
    KtChild child = kt_run_child([&] {
        for (const KtGrpBuild* b : {&kt_grp_gdc, &kt_grp_egc}) {
            use(*b);
            for (int i = 0; i < 2; i++)
                for (uint16_t s : {0x0643, 0x0655, 0x0663, 0x066E}) grp_service(s);
        }
    });
    EXPECT_EQ(child.exit_code, 0);
    for (const char* line : {"INT 18h AH=40h (first call)", "INT 18h AH=41h (first call)",
                             "INT 18h AH=42h (first call)"}) {
        size_t first = child.err.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << child.err;
        EXPECT_EQ(child.err.find(line, first + 1), std::string::npos) << line;
    }
}

// Called inside a retrace (right after a first wait), the wait returns only
// at the start of the next one.
TEST_F(GrpgdcDisplay, VsyncWaitsForTheNextRetrace) {
    cpu->flags = 0x0202;
    ASSERT_TRUE(service(0x0692));
    int64_t period = pc98_clock.frame_period_ns;
    int64_t t1 = pc98_time_of_cycles(cpu->cycles);
    EXPECT_LT(t1 % period, period * 6 / 100);  // inside the retrace
    cpu->ax = 0x1234, cpu->bx = 0x2345, cpu->cx = 0x3456, cpu->dx = 0x4567;
    cpu->ret_ip = cpu->ret_cs = 0;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(service(0x0692));
    int64_t t2 = pc98_time_of_cycles(cpu->cycles);
    EXPECT_EQ(t2 / period, t1 / period + 1);
    EXPECT_LT(t2 % period, 20000);  // just past the frame start
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
    EXPECT_EQ(cpu->ax, 0x0692);  // the gate's AX, kept
    EXPECT_EQ(rt_poll_last_key, (uint32_t)seg << 16 | 0x069D);
}

// ---------------------------------------------------------------------------
// Page copies.

struct GrpgdcPages : KtGrpTest {
    KtVram copied(KtVram v, int from, int to, uint32_t first, uint32_t end) {
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t o = first; o < end; o++) v.at(to, plane, o) = v.at(from, plane, o);
        return v;
    }
    uint8_t last_a6(const KtPortLog& log) {
        uint8_t v = 0xFF;
        for (const KtPortAccess& a : log.all)
            if (a.write && a.port == 0xA6) v = a.value;
        return v;
    }
};

TEST_F(GrpgdcPages, ShownPageToAccessPage) {
    struct Case {
        uint16_t service;
        uint8_t page;
        uint32_t end;
    } cases[] = {{0x1037, 1, 0x7D00}, {0x1037, 2, 0x7D00}, {0x103F, 1, 0x3E80}, {0x103F, 2, 0x3E80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service << " page " << (int)c.page);
        KtVram v = kt_vram_random(c.service + c.page);
        kt_vram_restore(v);
        put_byte(grp_page, c.page);
        int shown = c.page >> 1;
        cpu->flags = 0x0602;  // DF set: the loop clears it
        cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(service(c.service));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), copied(v, shown, shown ^ 1, 0, c.end)), "");
        EXPECT_EQ(last_a6(log), shown ^ 1);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
        EXPECT_FALSE(cpu->flags & RT_DF);
    }
}

// 3E80h-827Fh of each segment: lines 200 and on of every plane, lines 0-7
// of planes B000h and B800h; the ordinary memory behind B800h and E000h is
// read and written back.
TEST_F(GrpgdcPages, AccessPageToShownPageFromLine200) {
    for (uint8_t page : {1, 2}) {
        SCOPED_TRACE(page);
        KtVram v = kt_vram_random(page);
        kt_vram_restore(v);
        for (uint32_t a : {0xC0000u, 0xE8000u})
            for (uint32_t i = 0; i < 0x280; i++) kt_poke8(*cpu, a + i, (uint8_t)(i * 7 + (a >> 16)));
        put_byte(grp_page, page);
        int shown = page >> 1, access = shown ^ 1;
        KtVram want = copied(v, access, shown, 0x3E80, 0x8000);
        for (int plane : {1, 2})
            for (uint32_t o = 0; o < 0x280; o++) want.at(shown, plane, o) = v.at(access, plane, o);
        for (int times = 1; times <= 2; times++) {
            KtPortLog log;
            ASSERT_TRUE(service(0x1093));
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "") << times;
            EXPECT_EQ(last_a6(log), access);
        }
        for (uint32_t a : {0xC0000u, 0xE8000u})
            for (uint32_t i = 0; i < 0x280; i++)
                ASSERT_EQ(kt_peek8(*cpu, a + i), (uint8_t)(i * 7 + (a >> 16))) << std::hex << a + i;
    }
}

// 1085h: the second shift of a pass, the word read on the stack.
TEST_F(GrpgdcPages, CopyLoopEnteredAtItsSecondShift) {
    KtVram v = kt_vram_random(9);
    kt_vram_restore(v);
    put_byte(grp_page, 1);  // page 0 shown: the loop writes page 1
    grpgdc_push16(cpu, 0xBEEF);  // 106Fh's return offset
    grpgdc_push16(cpu, 0x0003);  // its CX, SI, DI
    grpgdc_push16(cpu, 0x0100);
    grpgdc_push16(cpu, 0x0200);
    grpgdc_push16(cpu, 0xA55A);  // the word just read
    cpu->ds = cpu->es = 0xA800;
    cpu->si = 0x0102, cpu->di = 0x0200, cpu->cx = 2;
    cpu->ax = 1;  // AL = grp_page
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    rt_call(cpu, grpgdc_1085);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    v.at(1, 0, 0x200) = 0x5A, v.at(1, 0, 0x201) = 0xA5;
    v.at(1, 0, 0x202) = v.at(0, 0, 0x102), v.at(1, 0, 0x203) = v.at(0, 0, 0x103);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
    EXPECT_EQ(cpu->cx, 3);
    EXPECT_EQ(cpu->si, 0x0100);
    EXPECT_EQ(cpu->di, 0x0200);
    EXPECT_EQ(cpu->cycles - c0, 6 + 13 + 4 + kt_port_cycles(KT_NS_OUT8, 3));
}

TEST_F(GrpgdcPages, RowWindow) {
    cpu->dx = 0x0B00;
    ASSERT_TRUE(service(0x10E9));
    EXPECT_EQ(byte_at(grp_row_first), 0);
    EXPECT_EQ(byte_at(grp_row_end), 12);
    EXPECT_EQ(cpu->dx, 0x0C00);
}

}  // namespace

}  // namespace grpgdc_display_test
