// Display mode set-up, the line modes, graphics on and off, the page flip
// and the retrace wait as the main program calls them: the ports written,
// the BIOS's display state, the driver's variables, the registers, and the
// emulated time and status reads of a wait.
#include <gtest/gtest.h>

#include <string>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/virura/virura.h"

namespace virura_display_test {

namespace {

struct ViruraDisplay : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
};

// The mode registers are taken without a trace in the log; grp_page = 1 and
// AL = 01h, nothing else changed.
TEST_P(ViruraDisplay, SetUp) {
    KtChild child = kt_run_child([&] {
        put_byte(grp_page, 2);
        cpu->ax = 0x5555;
        KtRegs regs = kt_regs(*cpu);
        KtPortLog log;
        if (!service(0x067D)) printf("bad return\n");
        printf("%s\n", kt_port_text(log.all).c_str());
        printf("page %d ax %04x changed %s\n", byte_at(grp_page), cpu->ax, kt_changed(regs, kt_regs(*cpu)).c_str());
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "OUT 68h,02h OUT 68h,08h OUT 6Ah,01h\npage 1 ax 0601 changed ax ret_ip ret_cs\n");
    EXPECT_EQ(child.err.find("not modelled"), std::string::npos) << child.err;
}

// INT 18h AH = 42h with the line mode in CH: 200 lines (grp_screen_lines 192)
// or 400; AX and CH as the services leave them, port 68h written by the
// 200-line service only.
TEST_P(ViruraDisplay, LineModes) {
    struct Case {
        uint16_t service;
        int lines400;
        uint16_t screen_lines, ax, cx;
        const char* ports;
    } cases[] = {
        {0x0690, 0, 192, 0x4208, 0x8011, "OUT 68h,08h"},
        {0x06A2, 1, 400, 0x42A2, 0xC011, ""},  // AL: the gate's A2h
        {0x0690, 0, 192, 0x4208, 0x8011, "OUT 68h,08h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service);
        put_word(grp_screen_lines, 0);
        video_flags.line_mode_400 = !c.lines400;
        cpu->cx = 0x0011;
        KtPortLog log;
        ASSERT_TRUE(service(c.service));
        EXPECT_EQ(kt_port_text(log.all), c.ports);
        EXPECT_EQ(video_flags.line_mode_400, c.lines400);
        EXPECT_EQ(word_at(grp_screen_lines), c.screen_lines);
        EXPECT_EQ(cpu->ax, c.ax);
        EXPECT_EQ(cpu->cx, c.cx);
    }
}

TEST_P(ViruraDisplay, GraphicsOnAndOffKeepEveryRegister) {
    for (uint16_t s : {0x06B0, 0x06BB, 0x06B0}) {
        cpu->ax = 0, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444;
        cpu->si = 0x5555, cpu->di = 0x6666, cpu->es = 0x7777;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(s));
        EXPECT_EQ(video_flags.graphics_on, s == 0x06B0);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");  // AX: the gate's
        EXPECT_EQ(cpu->ax, s);
    }
}

// After the set-up the flips alternate: the first shows page 1 and draws on
// page 0. With grp_page 0 or 3 one page is shown and drawn.
TEST_P(ViruraDisplay, Flips) {
    ASSERT_TRUE(service(0x067D));
    const uint8_t want[4][3] = {{0, 1, 2}, {1, 0, 1}, {0, 1, 2}, {1, 0, 1}};  // A6h, A4h, AL
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        cpu->ax = 0x7700;
        KtPortLog log;
        ASSERT_TRUE(service(0x06C6));
        EXPECT_EQ(kt_port_text(log.all), kt_port_text({kt_out(0xA6, want[i][0]), kt_out(0xA4, want[i][1])}));
        EXPECT_EQ(cpu->ax, 0x0600 | want[i][2]);  // AH: the gate's 06h
        EXPECT_EQ(byte_at(grp_page), want[i][2]);
    }
    for (uint8_t page : {0, 3}) {
        SCOPED_TRACE(page);
        put_byte(grp_page, page);
        for (int i = 0; i < 2; i++) {
            ASSERT_TRUE(service(0x06C6));
            EXPECT_EQ(video_vram.access_page, video_vram.display_page);
        }
        EXPECT_EQ(byte_at(grp_page), page);
    }
}

// ---------------------------------------------------------------------------
// The retrace wait.

struct ViruraVsync : KtViruraTest, KtViruraBuild {
    int64_t period = 0;
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        period = pc98_clock.frame_period_ns;
        cpu->flags = 0x0202;
    }
    int64_t now() { return pc98_time_of_cycles(cpu->cycles); }
    // Emulated time forward to `ns` past the start of the current frame.
    void move_to(int64_t ns) {
        int64_t t = now() - now() % period + ns;
        cpu->cycles = pc98_cycles_of_time(t, cpu->cycles) + 1;
    }
    // One wait through `call`: its status reads, the time it took, where in
    // which frame it ended.
    struct Wait {
        size_t reads;
        int64_t took, frame, pos;
    };
    Wait wait(const std::function<bool()>& call) {
        int64_t t0 = now();
        KtPortLog log;
        EXPECT_TRUE(call());
        Wait w;
        w.reads = log.of({0xA0}).size();
        w.took = now() - t0;
        w.frame = now() / period;
        w.pos = now() % period;
        EXPECT_EQ(log.writes().size(), 0u);
        return w;
    }
};

// Outside a retrace the wait ends at the start of the next one; inside one
// it waits for the one after. Either way less than a frame of time, and two
// status reads or so per display line waited through (the machine leaps to
// each change of the status).
TEST_P(ViruraVsync, EndsAtTheStartOfTheNextRetrace) {
    struct Case {
        const char* what;
        int64_t at_ns;  // past the frame start
    } cases[] = {{"before the retrace ends", 200000}, {"mid-frame", 9000000}, {"just before the frame end", 17700000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move_to(c.at_ns);
        int64_t frame0 = now() / period;
        cpu->ax = 0x1234, cpu->bx = 0x2345, cpu->cx = 0x3456, cpu->dx = 0x4567;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        Wait w = wait([&] { return service(0x06DF); });
        EXPECT_EQ(w.frame, frame0 + 1);
        EXPECT_LT(w.pos, period * 6 / 100);
        EXPECT_LT(w.pos, 20000);  // just past the frame start
        EXPECT_LT(w.took, period);
        // The status leaps to each change of its retrace or blanking bit, so
        // a wait reads it about twice per display line it waits through.
        int64_t lines = w.took * 440 / period + 1;
        EXPECT_LE((int64_t)w.reads, 2 * lines + 4);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
        EXPECT_EQ(cpu->ax, 0x06DF);  // the gate's AX, kept
        EXPECT_TRUE(cpu->flags & RT_IF);
    }
}

// Entered behind its PUSH AX the wait takes AX and the far return from the
// stack as it finds them.
TEST_P(ViruraVsync, EnteredBehindItsPush) {
    move_to(5000000);
    int64_t frame0 = now() / period;
    cpu->ax = 0x1111;
    Wait w = wait([&] { return far_entry(0x06E0, [&] { virura_push16(cpu, 0xA5A5); }); });
    EXPECT_EQ(cpu->ax, 0xA5A5);
    EXPECT_EQ(w.frame, frame0 + 1);
    EXPECT_LT(w.pos, 20000);
}

// Its two loops' polling points, in order.
TEST_P(ViruraVsync, PollingPoints) {
    move_to(200000);  // inside a retrace: both loops run
    {
        KtPollRecorder rec;
        ASSERT_TRUE(service(0x06DF));
        EXPECT_GT(kt_poll_count(0x06E4), 0u);
        EXPECT_GT(kt_poll_count(0x06EA), 0u);
        std::vector<uint16_t> offs = kt_poll_offsets();
        ASSERT_FALSE(offs.empty());
        EXPECT_EQ(offs.front(), 0x06E4);
        EXPECT_EQ(offs.back(), 0x06EA);
    }
}

KT_VIRURA_BUILDS(ViruraDisplay);
KT_VIRURA_BUILDS(ViruraVsync);

}  // namespace

}  // namespace virura_display_test
