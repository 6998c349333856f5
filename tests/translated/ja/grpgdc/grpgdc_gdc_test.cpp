// The vertical scroll, the display controller's command and parameter
// writes, the GRCG colour and switch: port logs, the controller's areas, the
// rendered frame and the GRCG state in the machine.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_gdc_test {

namespace {

struct GrpgdcScroll : KtGrpTest {
    bool scroll(uint16_t d) {
        memset(video_gdc.gdc_pram, 0xEE, sizeof video_gdc.gdc_pram);
        cpu->dx = d;
        return service(0x4648);
    }
};

// The status reads carry whatever the machine answered: only their port
// counts.
std::vector<KtPortAccess> without_read_values(std::vector<KtPortAccess> log) {
    for (KtPortAccess& a : log)
        if (!a.write) a.value = 0;
    return log;
}

// The parameter words by the service's rule, 16-bit arithmetic: area 1 from
// line 400 - d for d lines, area 2 from line 0 for 400 - d; d = 0 the page.
struct Areas {
    uint16_t sad1, len1, sad2, len2;
};
Areas areas_of(unsigned d) {
    if (d == 0) return {0, 400, 0, 0};
    uint16_t rest = (uint16_t)(400 - d);
    return {(uint16_t)(rest * 40u), (uint16_t)d, 0, rest};
}

TEST_F(GrpgdcScroll, PortsAreasAndTheRenderedFrame) {
    // Lines carrying their own numbers (plane 0, bytes 0 and 1).
    memset(video_vram.vram_bytes, 0, VIDEO_VRAM_BYTES);
    for (int y = 0; y < 409; y++) {
        video_vram.vram_bytes[80 * y] = (uint8_t)y;
        video_vram.vram_bytes[80 * y + 1] = (uint8_t)(y >> 8);
    }
    pc98_out8(cpu, 0xA4, 0);
    video_set_graphics_display(1);
    video_flags.line_mode_400 = 1;
    for (int e = 0; e < 16; e++)
        for (int c = 0; c < 3; c++) video_palette.palette_rgb[e][c] = (uint8_t)((e & 1) ? 15 : 0);
    auto number_on = [](const CpuFrame* f, int row) {
        int v = 0;
        for (int x = 0; x < 16; x++)
            if (f->rgb[row][x][0]) v |= (x < 8 ? 0x80 >> x : 0x8000 >> (x - 8));
        return v;
    };
    for (uint16_t bits : {0x0000, 0x4000})
        for (unsigned d : {0u, 1u, 100u, 399u, 400u, 401u}) {
            SCOPED_TRACE(testing::Message() << "d " << d << " bits " << bits);
            put_word(grp_scroll_len_bits, bits);
            Areas a = areas_of(d);
            uint16_t w1 = (uint16_t)((a.len1 << 4) | bits), w3 = (uint16_t)((a.len2 << 4) | bits);
            std::vector<KtPortAccess> want = {kt_in(0x31, 0), kt_in(0xA0, 0), kt_out(0xA2, 0x70)};
            for (uint16_t w : {a.sad1, w1, a.sad2, w3}) {
                want.push_back(kt_in(0xA0, 0));
                want.push_back(kt_out(0xA0, (uint8_t)w));
                want.push_back(kt_out(0xA0, (uint8_t)(w >> 8)));
            }
            KtPortLog log;
            ASSERT_TRUE(scroll((uint16_t)d));
            EXPECT_EQ(kt_port_text(without_read_values(log.all)), kt_port_text(want));
            EXPECT_EQ(video_sad1(), a.sad1);
            EXPECT_EQ(video_len1(), a.len1 & 0x3FFu);
            EXPECT_EQ(video_sad2(), a.sad2);
            EXPECT_EQ(video_len2(), a.len2 & 0x3FFu);
            EXPECT_EQ(word_at(grp_scroll_len_bits), bits);  // port 31h reads 80h here
            if (d > 400) continue;  // areas past the page: nothing to model
            const CpuFrame* f = video_render_cpu_frame();
            for (int row = 0; row < 400; row++)
                ASSERT_EQ(number_on(f, row), (int)((400 - d + row) % 400)) << "frame line " << row;
        }
}

// Port 31h bit 7 clear stores 4000h; the machine's 80h never does. Entered
// at the JNZ, ZF decides alone.
TEST_F(GrpgdcScroll, DipSwitchBitSevenAndTheEntryAtTheJump) {
    put_word(grp_scroll_len_bits, 0x0123);
    ASSERT_TRUE(scroll(0));
    EXPECT_EQ(word_at(grp_scroll_len_bits), 0x0123);
    pc98_ports.port31_value = 0x7F;
    ASSERT_TRUE(scroll(0));
    pc98_ports.port31_value = 0x80;
    EXPECT_EQ(word_at(grp_scroll_len_bits), 0x4000);
    for (int zf : {0, 1}) {
        SCOPED_TRACE(zf);
        put_word(grp_scroll_len_bits, 0x0120);
        // The far return address and the scroll's pushes, then the JNZ.
        cpu->flags = (uint16_t)(0x0002 | (zf ? RT_ZF : 0));
        grpgdc_push16(cpu, 0x1234);
        grpgdc_push16(cpu, 0x0BEE);
        uint16_t sp = cpu->sp;
        rt_pusha(cpu);
        grpgdc_push16(cpu, cpu->ds);
        grpgdc_push16(cpu, cpu->es);
        cpu->dx = 100;
        uint64_t c0 = cpu->cycles;
        kt_port_fraction_reset();
        rt_call(cpu, grpgdc_4650);
        EXPECT_EQ(cpu->ret_ip, 0x0BEE);
        EXPECT_EQ(cpu->sp, sp + 4);
        EXPECT_EQ(word_at(grp_scroll_len_bits), zf ? 0x4000 : 0x0120);
        EXPECT_EQ(video_sad1(), 300u * 40);
        // JNZ and the store, then 25; the sequence 16, the command 7, four
        // parameter words 10 each; five reads of A0h and nine writes.
        EXPECT_EQ(cpu->cycles - c0, (zf ? 2u : 1u) + 25 + 16 + 7 + 4 * 10 +
                                        kt_port_cycles({KT_NS_IN8, KT_NS_OUT8, KT_NS_IN8, KT_NS_OUT8, KT_NS_OUT8,
                                                        KT_NS_IN8, KT_NS_OUT8, KT_NS_OUT8, KT_NS_IN8, KT_NS_OUT8,
                                                        KT_NS_OUT8, KT_NS_IN8, KT_NS_OUT8, KT_NS_OUT8}));
    }
}

// 468Bh: POPA, STI, RETF over a frame on the stack.
TEST_F(GrpgdcScroll, EntryAtThePopa) {
    grpgdc_push16(cpu, 0x1234);
    grpgdc_push16(cpu, 0x0BEE);
    cpu->ax = 1, cpu->bx = 2, cpu->cx = 3, cpu->dx = 4, cpu->si = 5, cpu->di = 6, cpu->bp = 7;
    rt_pusha(cpu);
    cpu->ax = cpu->bx = cpu->cx = cpu->dx = cpu->si = cpu->di = cpu->bp = 0;
    cpu->flags = 0x0002;
    uint64_t c0 = cpu->cycles;
    rt_call(cpu, grpgdc_468b);
    EXPECT_EQ(cpu->cycles - c0, 3u);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_TRUE(cpu->flags & RT_IF);
    EXPECT_EQ(cpu->ax, 1);
    EXPECT_EQ(cpu->di, 6);
    EXPECT_EQ(cpu->bp, 7);
}

TEST_F(GrpgdcScroll, RegistersKeptAndInterruptsOnAtTheReturn) {
    for (uint16_t flags : {0x0002, 0x0202}) {
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->si = 0x4444, cpu->di = 0x5555;
        cpu->ds = 0x0600, cpu->es = 0x0700, cpu->bp = 0x6666;
        cpu->flags = flags;
        cpu->dx = 123;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(0x4648));
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
        EXPECT_EQ(cpu->ax, 0x4648);  // the gate's AX
        EXPECT_TRUE(cpu->flags & RT_IF);
    }
}

// An interrupt pending on entry runs after the STI, not inside the service.
struct IrqSeen {
    int count;
    uint8_t params;
};
IrqSeen irq_seen;

void vsync_handler(CpuState* cpu) {
    irq_seen.count++;
    irq_seen.params = (uint8_t)video_gdc.gdc_param_count;
    pc98_pic.pic_isr = 0;
    rt_iret(cpu);
}

TEST_F(GrpgdcScroll, APendingInterruptRunsRightAfterTheSti) {
    irq_seen = IrqSeen{};
    request_irq2(vsync_handler);
    rt_poll_deadline = 0;  // every polling point reaches the scheduler
    cpu->flags = 0x0202;
    cpu->dx = 0;
    KtPollRecorder rec;
    ASSERT_TRUE(service(0x4648));
    EXPECT_GE(kt_poll_count(0x4693), 1u);
    EXPECT_GE(kt_poll_count(0x469E), 4u);
    EXPECT_EQ(irq_seen.count, 1);
    EXPECT_EQ(irq_seen.params, 8);  // after the last parameter
}

// ---------------------------------------------------------------------------
// Command, parameter and the GRCG.

struct GrpgdcPrimitives : KtGrpTest {};

// 46A0h: the parameter word on the stack; its charge counts the short jump.
TEST_F(GrpgdcPrimitives, ParameterWordAndItsEntryAfterTheWait) {
    pc98_out8(cpu, 0xA2, 0x70);
    cpu->ax = 0xBEAD;
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    {
        KtPortLog log;
        ASSERT_TRUE(call(grpgdc_4699));
        EXPECT_EQ(kt_port_text(without_read_values(log.all)),
                  kt_port_text({kt_in(0xA0, 0), kt_out(0xA0, 0xAD), kt_out(0xA0, 0xBE)}));
    }
    EXPECT_EQ(cpu->ax, 0xBEBE);
    EXPECT_EQ(cpu->cycles - c0, 1 + 3 + 6 + kt_port_cycles({KT_NS_IN8, KT_NS_OUT8, KT_NS_OUT8}));
    grpgdc_push16(cpu, 0xBEEF);  // return offset
    grpgdc_push16(cpu, 0x3412);  // the word pushed before the wait
    c0 = cpu->cycles;
    kt_port_fraction_reset();
    {
        KtPortLog log;
        rt_call(cpu, grpgdc_46a0);
        EXPECT_EQ(kt_port_text(log.all), kt_port_text({kt_out(0xA0, 0x12), kt_out(0xA0, 0x34)}));
    }
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->ax, 0x3434);
    EXPECT_EQ(cpu->cycles - c0, 6 + kt_port_cycles({KT_NS_OUT8, KT_NS_OUT8}));
    EXPECT_EQ(video_gdc.gdc_pram[0], 0xAD);
    EXPECT_EQ(video_gdc.gdc_pram[3], 0x34);
}

TEST_F(GrpgdcPrimitives, TileColourThroughBothEntries) {
    struct Case {
        TranslatedFn fn;
        int colour;
    } cases[] = {
        {grpgdc_46ec, 0}, {grpgdc_46f0, 0}, {grpgdc_46ec, 1}, {grpgdc_46ec, 7},
        {grpgdc_46ec, 15}, {grpgdc_46ec, 16}, {grpgdc_46f0, 9},
    };
    put_word(grp_line_state, 0x2211);  // the bytes behind the table
    put_word(grp_line_state + 2, 0x4433);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fn == grpgdc_46ec ? "46ECh" : "46F0h") << " colour " << c.colour);
        video_grcg = Grcg{};
        cpu->ax = (uint16_t)(0x5A00 | c.colour);
        cpu->si = 0x1357;
        cpu->flags = 0x0202;
        uint8_t want[4];
        for (int k = 0; k < 4; k++)
            want[k] = c.colour == 0 && c.fn == grpgdc_46ec ? 0
                      : c.colour == 16                     ? (uint8_t)(0x11 * (k + 1))
                                                           : kt_virura_tile(c.colour, k);
        uint64_t c0 = cpu->cycles;
        kt_port_fraction_reset();
        KtPortLog log;
        ASSERT_TRUE(call(c.fn));
        std::vector<KtPortAccess> ports = {kt_out(0x7C, 0xC0)};
        for (int k = 0; k < 4; k++) ports.push_back(kt_out(0x7E, want[k]));
        EXPECT_EQ(kt_port_text(log.all), kt_port_text(ports));
        EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
        for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], want[k]) << k;
        EXPECT_EQ(cpu->si, 0x1357);
        bool zero_path = c.colour == 0 && c.fn == grpgdc_46ec;
        EXPECT_EQ(cpu->ax, zero_path ? 0x5A00 : want[3]);
        uint64_t charge = zero_path ? 14 : c.fn == grpgdc_46ec ? 20 : 18;
        EXPECT_EQ(cpu->cycles - c0, charge + kt_port_cycles(KT_NS_OUT8, 5));
    }
}

TEST_F(GrpgdcPrimitives, GrcgOffAndTheTwoServices) {
    pc98_out8(cpu, 0x7C, 0xC0);
    cpu->ax = 0x77FF;
    cpu->flags = 0x0202 | RT_CF | RT_SF | RT_OF | RT_AF;
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    ASSERT_TRUE(call(grp_grcg_off));
    EXPECT_EQ(video_grcg.grcg_mode, 0);
    EXPECT_EQ(cpu->ax, 0x7700);
    EXPECT_EQ(cpu->flags, 0x0202 | RT_ZF | RT_PF);
    EXPECT_EQ(cpu->cycles - c0, 3 + kt_port_cycles(KT_NS_OUT8, 1));
    // The services keep every register; 46D6h leaves the GRCG on.
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4405;
    cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(service(0x46D6));
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
    EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
    for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], kt_virura_tile(5, k));
    ASSERT_TRUE(service(0x46E2));
    EXPECT_EQ(video_grcg.grcg_mode, 0);
    EXPECT_EQ(cpu->dx, 0x4405);
}

}  // namespace

}  // namespace grpgdc_gdc_test
