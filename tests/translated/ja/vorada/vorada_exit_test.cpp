// The skip test and the PCM start against the host's answers; the text
// plane's reset; the scene's exit from a chain of calls several routines deep:
// what the host and the machine see, in order, and the far return with the
// registers the scene entry saved, after which nothing of the chain runs.
#include <gtest/gtest.h>

#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_exit_test {

namespace {

struct VoradaExit : KtVoradaHostTest {
    void SetUp() override {
        KtVoradaHostTest::SetUp();
        kt_int_reset();
        link();
    }
    void TearDown() override {
        kt_int_reset();
        KtVoradaHostTest::TearDown();
    }
};

TEST_F(VoradaExit, SkipTestTakesTheSkipFromBitsFourAndFiveOfTheHostsDx) {
    struct Case {
        uint8_t enabled;
        uint16_t dx;  // the host's answer
        bool skip;
        size_t calls;
    } cases[] = {
        {1, 0x0010, true, 1},  {1, 0x0020, true, 1},  {1, 0x0030, true, 1}, {1, 0xFFFF, true, 1},
        {1, 0x000F, false, 1}, {1, 0x0040, false, 1}, {1, 0x0000, false, 1},
        {0, 0x0030, false, 0},  // skipping disabled: the host is not asked
        {0x80, 0x0020, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << (int)c.enabled << " dx " << std::hex << c.dx);
        put_byte(VORADA_SKIP_ENABLED, c.enabled);
        story.skip_dx = {c.dx};
        story.skip_at = 0;
        host.calls.clear();
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444;
        cpu->si = 0x5555, cpu->di = 0x6666, cpu->bp = 0x7777;
        cpu->flags = c.skip ? 0x0202 : 0x0203;  // CF the opposite of the answer on entry
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_31c0));
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.skip);
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");  // DX too
        ASSERT_EQ(kt_host_calls_of(60, true).size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(kt_host_calls_of(60, true)[0].return_ip, VORADA_CALL_HOST_RETURN);
        }
    }
}

// The fake PCM driver notes its calls; the host's service 72 leaves its own
// ES:DX and CX for the driver and answers with CF.
TEST_F(VoradaExit, PcmStartAsksTheHostThenStartsTheDriver) {
    kt_int_hook(cpu, 0x63, [](CpuState*) {});
    struct Case {
        uint8_t flag;
        bool host_cf;
        size_t host_calls;
        bool started;
    } cases[] = {
        {0x00, false, 0, false},  // no PCM in this scene: neither the host nor the driver
        {0x01, true, 1, false},   // the host could not give the voice
        {0x01, false, 1, true},
        {0xFF, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << (int)c.flag << " cf " << c.host_cf);
        put_byte(VORADA_PCM_FLAG, c.flag);
        bool cf = c.host_cf;
        host.story[72] = [cf](CpuState* h) {
            h->es = 0x4321;
            h->dx = 0x0456;
            h->cx = 0x0789;
            h->bx = 0x5A5A;
            if (cf)
                rt_stc(h);
            else
                rt_clc(h);
        };
        host.calls.clear();
        kt_int_calls.clear();
        cpu->ax = 0x1107, cpu->bx = 0x2222, cpu->cx = 0x0013, cpu->dx = 0x4444;
        cpu->si = 0x5555, cpu->di = 0x6666, cpu->bp = 0x7777, cpu->es = 0x0ABC;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3177));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        if (!c.flag) {
            EXPECT_NE(cpu->flags & RT_ZF, 0);
        }
        std::vector<KtHostCall> calls = kt_host_calls_of(72, true);
        ASSERT_EQ(calls.size(), c.host_calls);
        if (!calls.empty()) {
            const KtRegs& r = calls[0].regs;
            EXPECT_EQ(r.w[2], 0x0013);                            // CX: the caller's
            EXPECT_EQ(r.w[3], word_at(VORADA_HOST_BUF_OFF));      // DX
            EXPECT_EQ(r.w[10], map_seg);                          // ES: the host buffer
            EXPECT_EQ(calls[0].return_ip, VORADA_CALL_HOST_RETURN);
        }
        std::vector<KtIntCall> pcm = kt_int_calls_of(0x63);
        ASSERT_EQ(pcm.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(pcm[0].ax, 0x0307);  // AH = 03h, the caller's AL
            EXPECT_EQ(rt_lo(pcm[0].bx), 0x00);
            EXPECT_EQ(rt_hi(pcm[0].bx), 0x5A);  // BH as the host left it
            EXPECT_EQ(pcm[0].es, 0x4321);
            EXPECT_EQ(pcm[0].dx, 0x0456);
            EXPECT_EQ(pcm[0].cx, 0x0789);
        }
    }
}

TEST_F(VoradaExit, TextResetSetsTheControllerAndFillsTwentySixRows) {
    // Codes and attributes marked, row 26 too.
    for (uint16_t off = 0; off < 0x1200; off += 2) {
        kt_poke16(*cpu, kt_lin(0xA000, off), 0x3131);
        kt_poke8(*cpu, kt_lin(0xA000, (uint16_t)(0x2000 + off)), 0x45);
    }
    pc98_out8(cpu, 0x76, 0x07);
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->di = 0x6666;
    cpu->es = 0x0ABC;
    KtRegs before = kt_regs(*cpu);
    KtPortLog log;
    ASSERT_TRUE(call(vorada_31db));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(log.writes(), (std::vector<KtPortAccess>{kt_out(0x76, 0x00), kt_out(0x70, 0x00), kt_out(0x72, 0x0F),
                                                        kt_out(0x74, 0x10), kt_out(0x78, 0x00), kt_out(0x7A, 0x18)}))
        << kt_port_text(log.all);
    for (uint16_t cell = 0; cell < 0x0900; cell++) {
        uint16_t off = (uint16_t)(2 * cell);
        bool reset = cell < 26 * 80;
        ASSERT_EQ(kt_peek16(*cpu, kt_lin(0xA000, off)), reset ? 0x0020 : 0x3131) << "cell " << cell;
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(0xA000, (uint16_t)(0x2000 + off))), reset ? 0xE1 : 0x45) << "cell " << cell;
    }
    EXPECT_EQ(video_crtc.crtc_regs[3], 0x00);  // the smooth-scroll count
}

// ---------------------------------------------------------------------------
// The exit from a scene: the scene entry of the test links the host, saves
// the host's registers and the frame as the overlay's entries do, hooks the
// vsync interrupt when asked, and near-calls two routines of its own, the
// inner of which runs the rolling text, whose third step sees a skip.

bool hook_vsync;
bool resumed[3];  // the scene and the two levels went on after their calls
constexpr uint16_t ROLL_TEXT = 0x1000;

void level_two(CpuState* cpu) {
    cpu->si = ROLL_TEXT;
    RT_NEAR_CALL(cpu, vorada_459f, 0x0F03);
    resumed[2] = true;
    rt_ret(cpu, 0);
}
void level_one(CpuState* cpu) {
    rt_pusha(cpu);
    RT_NEAR_CALL(cpu, level_two, 0x0F02);
    resumed[1] = true;
    rt_popa(cpu);
    rt_ret(cpu, 0);
}
void test_scene(CpuState* cpu) {
    RT_NEAR_CALL(cpu, vorada_0026, 0x0073);
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    rt_write16(cpu, cpu->cs, VORADA_HOST_SS, cpu->ss);
    rt_write16(cpu, cpu->cs, VORADA_HOST_SP, cpu->sp);
    cpu->ds = cpu->es = cpu->cs;
    cpu->ax = 0x9999, cpu->bx = 0x8888, cpu->bp = 0x7777, cpu->di = 0x4000;
    if (hook_vsync) RT_NEAR_CALL(cpu, vorada_30da, 0x0F00);
    RT_NEAR_CALL(cpu, level_one, 0x0F01);
    resumed[0] = true;
    rt_retf(cpu, 0);
}

struct VoradaSceneExit : VoradaExit {
    uint32_t vector(uint8_t n) { return kt_peek16(*cpu, 4u * n) | (uint32_t)kt_peek16(*cpu, 4u * n + 2) << 16; }
};

int previous_vsync_runs;
void previous_vsync(CpuState* c) {
    previous_vsync_runs++;
    pc98_out8(c, 0x00, 0x20);
}

TEST_F(VoradaSceneExit, SkipDeepInTheChainPutsTheMachineBackAndReturnsToTheHost) {
    struct Case {
        bool hook;
        uint8_t pcm;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hooked " << c.hook << " pcm " << (int)c.pcm);
        link();
        kt_int_reset();
        kt_int_hook(cpu, 0x0A, previous_vsync);
        pc98_out8(cpu, 0x02, 0xBD);
        const uint32_t old_vector = vector(0x0A);
        const uint8_t old_mask = pc98_pic.master_mask;
        hook_vsync = c.hook;
        resumed[0] = resumed[1] = resumed[2] = false;
        put_byte(VORADA_PCM_FLAG, c.pcm);
        put_byte(VORADA_SKIP_ENABLED, 1);
        story.skip_dx = {0, 0, 0x0020};  // a skip at the third step of the roll
        story.skip_at = 0;
        kt_poke_bytes(*cpu, kt_lin(seg, ROLL_TEXT), {0x41, 0x42, 0x0D, 0x00});
        for (int i = 0; i < 48; i++) put_byte((uint16_t)(VORADA_PALETTE + i), (uint8_t)(i % 16));
        for (int n = 0; n < 4; n++) put_byte((uint16_t)(VORADA_CEL_CHANNELS + 4 * n), 2);  // stopped, but not 0
        // What the host's services see of the machine, and where in the
        // port traffic each comes.
        KtPortLog log;
        struct Seen {
            size_t at;
            uint8_t dl, channels, pcm_calls;
            uint32_t vsync_vector;
        };
        std::vector<Seen> seen19, seen20;
        auto note = [&](std::vector<Seen>* to) {
            return [&, to](CpuState* h) {
                uint8_t ch = 0;
                for (int n = 0; n < 4; n++) ch |= byte_at((uint16_t)(VORADA_CEL_CHANNELS + 4 * n));
                to->push_back({log.all.size(), rt_lo(h->dx), ch, (uint8_t)kt_int_calls_of(0x63).size(), vector(0x0A)});
            };
        };
        host.story[19] = note(&seen19);
        host.story[20] = note(&seen20);
        kt_int_hook(cpu, 0x63, [](CpuState*) {});
        host.calls.clear();
        cpu->ax = 0x1A1A, cpu->cx = 0x1C1C, cpu->dx = 0x1D1D, cpu->bp = 0x1B0B;
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 0, free_seg, 0x0011, map_seg, test_scene));
        const KtRegs& r = host.after;
        // Nothing of the chain ran after the far return.
        EXPECT_FALSE(resumed[0] || resumed[1] || resumed[2]);
        // The registers of the scene call: AX (the host's code segment), CX,
        // DX, BP, SI (the dispatcher), DS as passed, BX the map; ES:DI as the
        // host link rounded them.
        EXPECT_EQ(r.w[0], host.load);
        EXPECT_EQ(r.w[1], map_seg);
        EXPECT_EQ(r.w[2], 0x1C1C);
        EXPECT_EQ(r.w[3], 0x1D1D);
        EXPECT_EQ(r.w[4], KT_HOST_STORY_DISPATCH);
        EXPECT_EQ(r.w[5], 0x0000);  // (0011h + 0Fh) AND 0Fh
        EXPECT_EQ(r.w[6], 0x1B0B);
        EXPECT_EQ(r.w[9], host.load);       // DS
        EXPECT_EQ(r.w[10], free_seg + 2);   // ES'
        // The host's services in order: the skip tests, 19, 20.
        EXPECT_EQ(kt_host_numbers(true), (std::vector<uint16_t>{60, 60, 60, 19, 20}));
        ASSERT_EQ(seen19.size(), 1u);
        ASSERT_EQ(seen20.size(), 1u);
        EXPECT_EQ(seen19[0].dl, 0x0A);
        // The PCM voice stopped first.
        EXPECT_EQ(seen19[0].pcm_calls, c.pcm ? 1 : 0);
        if (c.pcm) {
            EXPECT_EQ(kt_int_trace(kt_int_calls_of(0x63)), "63:00");
        }
        // Between 19 and 20: the fade, 16 settings four frames apart ending
        // at level 0, the channels stopped, the scroll reset.
        EXPECT_NE(seen19[0].channels, 0);
        EXPECT_EQ(seen20[0].channels, 0);
        std::vector<KtPortAccess> between(log.all.begin() + seen19[0].at, log.all.begin() + seen20[0].at);
        std::vector<int32_t> settings;
        size_t last_palette = 0, first_gdc = 0;
        for (size_t i = 0; i < between.size(); i++) {
            if (between[i].write && between[i].port == 0xA8 && between[i].value == 0) settings.push_back(between[i].frame);
            if (between[i].write && between[i].port == 0xA8) last_palette = i;
            if (between[i].write && between[i].port == 0xA2 && !first_gdc) first_gdc = i;
        }
        ASSERT_EQ(settings.size(), 16u);
        EXPECT_EQ(settings.back() - settings.front(), 60);
        EXPECT_GT(first_gdc, last_palette);  // the scroll reset after the fade
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(video_palette.palette_rgb[i][0], 0);
            EXPECT_EQ(video_palette.palette_rgb[i][1], 0);
            EXPECT_EQ(video_palette.palette_rgb[i][2], 0);
        }
        EXPECT_EQ(word_at(VORADA_TOP_OFFSET), 0);
        EXPECT_EQ(word_at(VORADA_AREA1_LINES), 400);
        // After 20: while hooked the overlay's handler is still on the vector
        // there; then the vector and mask back, then the text controller.
        std::vector<KtPortAccess> after(log.all.begin() + seen20[0].at, log.all.end());
        std::vector<KtPortAccess> want;
        if (c.hook) {
            EXPECT_EQ(seen20[0].vsync_vector, (uint32_t)seg << 16 | 0x3148);
            want.push_back(kt_out(0x02, old_mask));
        }
        for (KtPortAccess a : {kt_out(0x76, 0x00), kt_out(0x70, 0x00), kt_out(0x72, 0x0F), kt_out(0x74, 0x10),
                               kt_out(0x78, 0x00), kt_out(0x7A, 0x18)})
            want.push_back(a);
        std::vector<KtPortAccess> after_writes;
        for (const KtPortAccess& a : after)
            if (a.write) after_writes.push_back(a);
        EXPECT_EQ(after_writes, want) << kt_port_text(after);
        EXPECT_EQ(vector(0x0A), old_vector);
        EXPECT_EQ(pc98_pic.master_mask, old_mask);
        EXPECT_EQ(byte_at(0x311C), 0);
        // The roll's count stood at 3 when the skip came.
        std::vector<uint8_t> scroll;
        for (const KtPortAccess& a : log.of({0x76})) scroll.push_back(a.value);
        EXPECT_EQ(scroll, (std::vector<uint8_t>{0, 1, 2, 3, 0}));
        kt_int_reset();
    }
}

}  // namespace

}  // namespace vorada_exit_test
