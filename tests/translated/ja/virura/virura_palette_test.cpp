// The palette services and the four fades as the main program calls them:
// the palette the machine holds after each step (taken at the step loop's
// polling point) against the fades' formulas and against worked level
// sequences, one step per retrace, the work block they leave, the entries
// inside the fades with the stacks they take, and a fade rendered frame by
// frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/virura/virura.h"

namespace virura_palette_test {

namespace {

// What the step hook notes: the machine's palette and the time at each
// visit of the step loop's polling point.
struct Step {
    std::vector<uint8_t> palette;  // 48 levels, red, green, blue per entry
    int64_t time;
};
std::vector<Step> steps;
uint16_t step_key = 0;
bool render_steps = false;
std::vector<CpuFrame> frames;

std::vector<uint8_t> machine_palette() {
    return std::vector<uint8_t>(&video_palette.palette_rgb[0][0], &video_palette.palette_rgb[0][0] + 48);
}

void note_step(CpuState* cpu, const KtPoll& poll) {
    if ((uint16_t)poll.key != step_key) return;
    steps.push_back(Step{machine_palette(), pc98_time_of_cycles(cpu->cycles)});
    if (render_steps) frames.push_back(*video_render_cpu_frame());
}

// The level at step k (1-16) of a fade for a caller component v.
int formula(uint16_t fade, int k, int v) {
    switch (fade) {
    case 0x117E: return k * v / 16;
    case 0x11C4: return (16 - k) * v / 16;
    case 0x1214: return v + (16 - k) * (15 - v) / 16;
    default: return v + k * (15 - v) / 16;
    }
}
uint16_t step_key_of(uint16_t fade) {
    switch (fade) {
    case 0x117E: case 0x1180: return 0x11BE;
    case 0x11C4: return 0x120E;
    case 0x1214: case 0x1245: return 0x1258;
    default: return 0x12AC;
    }
}

struct ViruraPalette : KtViruraTest, KtViruraBuild {
    uint16_t pal_seg = 0;
    int64_t period = 0;
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
        pal_seg = (uint16_t)(seg - 0x0100);
        period = pc98_clock.frame_period_ns;
        cpu->flags = 0x0202;
    }
    void put_palette(const std::vector<uint8_t>& p) {
        for (size_t i = 0; i < p.size(); i++) kt_poke8(*cpu, kt_lin(pal_seg, (uint16_t)(0x0200 + i)), p[i]);
        cpu->ds = pal_seg, cpu->si = 0x0200;
    }
    // Runs `call` with the step hook on the fade's step key; true when it
    // returned.
    bool run_fade(uint16_t fade, const std::function<bool()>& call) {
        steps.clear();
        frames.clear();
        step_key = step_key_of(fade);
        KtPollRecorder rec;
        kt_polls_set_hook(note_step);
        return call();
    }
    std::vector<uint8_t> work(uint16_t off) {
        std::vector<uint8_t> v;
        for (int i = 0; i < 48; i++) v.push_back(byte_at((uint16_t)(off + i)));
        return v;
    }
    // The 16 steps: one a frame from the next frame on, each inside the
    // retrace that began it, each palette from `level`.
    void expect_steps(int64_t frame0, const std::function<int(int k, int i)>& level) {
        ASSERT_EQ(steps.size(), 16u);
        for (int k = 1; k <= 16; k++) {
            SCOPED_TRACE(k);
            const Step& s = steps[(size_t)k - 1];
            EXPECT_EQ(s.time / period, frame0 + k);
            EXPECT_LT(s.time % period, period * 6 / 100);
            for (int i = 0; i < 48; i++) ASSERT_EQ(s.palette[(size_t)i], level(k, i)) << "component " << i;
        }
    }
};

// Every level 0-15 in each of red, green and blue.
std::vector<uint8_t> every_level() {
    std::vector<uint8_t> p;
    for (int i = 0; i < 48; i++) p.push_back((uint8_t)((i * 7) % 16));
    return p;
}

// Times of the palette port writes.
std::vector<int64_t> write_times;
CpuState* watched = nullptr;
void watch_palette(uint16_t port, uint8_t, int write) {
    if (write && (port == 0xA8 || port == 0xAA || port == 0xAC || port == 0xAE))
        write_times.push_back(pc98_time_of_cycles(watched->cycles));
}
struct PaletteWatch {
    explicit PaletteWatch(CpuState* cpu) {
        write_times.clear();
        watched = cpu;
        pc98_port_watch = watch_palette;
    }
    ~PaletteWatch() { pc98_port_watch = nullptr; }
};

// All 16 entries after a retrace has begun, every register kept.
TEST_P(ViruraPalette, WholePaletteInsideTheNextRetrace) {
    std::vector<uint8_t> p;
    for (int i = 0; i < 48; i++) p.push_back((uint8_t)(15 - i % 16));
    put_palette(p);
    cpu->cycles = pc98_cycles_of_time(pc98_time_of_cycles(cpu->cycles) + period / 2, cpu->cycles);
    int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
    cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
    KtRegs before = kt_regs(*cpu);
    {
        PaletteWatch w(cpu);
        ASSERT_TRUE(service(0x115D));
    }
    ASSERT_EQ(write_times.size(), 64u);
    EXPECT_EQ(write_times.front() / period, frame0 + 1);
    EXPECT_LT(write_times.front() % period, period * 6 / 100);
    EXPECT_EQ(write_times.back() / period, frame0 + 1);
    EXPECT_EQ(machine_palette(), p);
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
    EXPECT_EQ(cpu->flags & (RT_CF | RT_ZF), RT_ZF);
}

// DL = 13h loads entry 3: one wait, four port writes, the rest kept.
TEST_P(ViruraPalette, OneEntry) {
    video_palette_defaults();
    std::vector<uint8_t> want = machine_palette();
    put_palette({0x0A, 0x1B, 0x0C});
    cpu->dx = 0x6613;
    int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
    KtPortLog log;
    ASSERT_TRUE(service(0x1143));
    EXPECT_EQ(kt_port_text(log.writes()),
              kt_port_text({kt_out(0xA8, 0x13), kt_out(0xAC, 0x0A), kt_out(0xAA, 0x1B), kt_out(0xAE, 0x0C)}));
    EXPECT_EQ(pc98_time_of_cycles(cpu->cycles) / period, frame0 + 1);
    want[9] = 0x0A, want[10] = 0x0B, want[11] = 0x0C;
    EXPECT_EQ(machine_palette(), want);
    EXPECT_EQ(cpu->dx, 0x6613);
    EXPECT_EQ(cpu->si, 0x0200);
}

// Each fade: 16 palettes by its formula, one a retrace, the work block at
// the end, every register kept.
TEST_P(ViruraPalette, FadesAgainstTheirFormulas) {
    const std::vector<uint8_t> p = every_level();
    for (uint16_t fade : {0x117E, 0x11C4, 0x1214, 0x125E}) {
        SCOPED_TRACE(testing::Message() << std::hex << fade);
        put_palette(p);
        cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333, cpu->di = 0x4444, cpu->es = 0x5555;
        cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
        ASSERT_TRUE(run_fade(fade, [&] { return service(fade); }));
        expect_steps(frame0, [&](int k, int i) { return formula(fade, k, p[(size_t)i]); });
        EXPECT_LT(pc98_time_of_cycles(cpu->cycles) / period, frame0 + 17);
        std::vector<uint8_t> level(48), fraction(48, fade == 0x1214 ? 0x0F : 0x00);
        for (int i = 0; i < 48; i++) level[(size_t)i] = fade == 0x11C4 ? 0 : fade == 0x125E ? 15 : p[(size_t)i];
        EXPECT_EQ(work(grp_fade_palette), level);
        EXPECT_EQ(work(grp_fade_fraction), fraction);
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
        EXPECT_EQ(cpu->flags & (RT_CF | RT_ZF), RT_ZF);
    }
}

// Level sequences worked out by hand, one component each.
TEST_P(ViruraPalette, WorkedLevelSequences) {
    struct Case {
        const char* what;
        uint16_t fade;
        uint8_t v;
        std::vector<int> levels;
    } cases[] = {
        {"from black to 15", 0x117E, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"to black from 15", 0x11C4, 15, {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
        {"from white to 7", 0x1214, 7, {14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7}},
        {"from white to 0", 0x1214, 0, {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
        {"to white from 0", 0x125E, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"from black to 0", 0x117E, 0, std::vector<int>(16, 0)},
        {"to black from 0", 0x11C4, 0, std::vector<int>(16, 0)},
        {"from white to 15", 0x1214, 15, std::vector<int>(16, 15)},
        {"to white from 15", 0x125E, 15, std::vector<int>(16, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_palette(std::vector<uint8_t>(48, c.v));
        ASSERT_TRUE(run_fade(c.fade, [&] { return service(c.fade); }));
        ASSERT_EQ(steps.size(), 16u);
        for (size_t k = 0; k < 16; k++) EXPECT_EQ(steps[k].palette[20], c.levels[k]) << "step " << k + 1;
    }
}

// 1180h behind the PUSHA and PUSH DS of the fade from black: the stack
// holds them; from there on the fade from black.
TEST_P(ViruraPalette, FromBlackBehindItsPushes) {
    const std::vector<uint8_t> p = every_level();
    put_palette(p);
    cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->es = 0x5555;
    cpu->ax = 0x0BAD, cpu->ret_ip = cpu->ret_cs = 0;
    KtRegs before = kt_regs(*cpu);
    int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
    ASSERT_TRUE(run_fade(0x1180, [&] {
        return far_entry(0x1180, [&] {
            rt_pusha(cpu);
            virura_push16(cpu, cpu->ds);
        });
    }));
    expect_steps(frame0, [&](int k, int i) { return formula(0x117E, k, p[(size_t)i]); });
    EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ret_ip ret_cs");
}

// 1245h inside a step of the fade from white, after component j: the work
// block as the step left it, CX the loop count before its count-down, SI
// and DI at component j, BP past it, the step's SI and count on the stack.
// It finishes that step and makes the other fifteen.
TEST_P(ViruraPalette, FromWhiteInsideAStep) {
    const std::vector<uint8_t> p = every_level();
    for (int j : {0, 20, 47}) {
        SCOPED_TRACE(j);
        put_palette(p);
        for (int i = 0; i < 48; i++) {
            int v = 0x0F0F - (i <= j ? 16 * (15 - p[(size_t)i]) : 0);
            put_byte((uint16_t)(grp_fade_palette + i), (uint8_t)(v >> 8));
            put_byte((uint16_t)(grp_fade_fraction + i), (uint8_t)v);
        }
        cpu->bx = 0x1111, cpu->dx = 0x3333, cpu->es = 0x5555;
        cpu->ax = 0x0BAD, cpu->cx = 0x2222, cpu->di = 0x4444, cpu->bp = 0x6666;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
        ASSERT_TRUE(run_fade(0x1245, [&] {
            return far_entry(0x1245, [&] {
                push_service_frame();
                virura_push16(cpu, 16);      // the step count
                virura_push16(cpu, cpu->si);  // the step's SI
                cpu->cx = (uint16_t)(48 - j);
                cpu->si = (uint16_t)(0x0200 + j);
                cpu->di = (uint16_t)(grp_fade_palette + j);
                cpu->bp = (uint16_t)(grp_fade_fraction + j + 1);
                cpu->es = seg;
            });
        }));
        expect_steps(frame0, [&](int k, int i) { return formula(0x1214, k, p[(size_t)i]); });
        EXPECT_EQ(work(grp_fade_fraction), std::vector<uint8_t>(48, 0x0F));
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ret_ip ret_cs");
    }
}

// 1270h behind the fraction clear of the fade to white: right after the
// fade from white the fractions are 0Fh, and the fade still ends at 15 with
// 0Fh left in every fraction. It copies to ES:4E23h as it finds ES: with
// another ES the copy lands there and the steps start from the levels the
// driver holds.
TEST_P(ViruraPalette, ToWhiteBehindItsFractionClear) {
    const std::vector<uint8_t> p = every_level();
    put_palette(p);
    ASSERT_TRUE(service(0x1214));
    ASSERT_EQ(work(grp_fade_fraction), std::vector<uint8_t>(48, 0x0F));
    put_palette(p);
    int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / period;
    ASSERT_TRUE(run_fade(0x1270, [&] {
        return far_entry(0x1270, [&] {
            push_service_frame();
            virura_push16(cpu, cpu->si);
            cpu->es = seg;
        });
    }));
    expect_steps(frame0, [&](int k, int i) { return formula(0x125E, k, p[(size_t)i]); });
    EXPECT_EQ(work(grp_fade_palette), std::vector<uint8_t>(48, 15));
    EXPECT_EQ(work(grp_fade_fraction), std::vector<uint8_t>(48, 0x0F));

    // Another ES: the caller's palette goes to that segment, and the steps
    // start from the driver's levels 15 with fractions 0Fh: each level runs
    // on past 15 (the machine shows its low four bits).
    const uint16_t other = (uint16_t)(pal_seg - 0x0600);
    for (int i = 0; i < 48; i++) kt_poke8(*cpu, kt_lin(other, (uint16_t)(grp_fade_palette + i)), 0xEE);
    put_palette(p);
    frame0 = pc98_time_of_cycles(cpu->cycles) / period;
    ASSERT_TRUE(run_fade(0x1270, [&] {
        return far_entry(0x1270, [&] {
            push_service_frame();
            virura_push16(cpu, cpu->si);
            cpu->es = other;
        });
    }));
    expect_steps(frame0, [&](int k, int i) {
        return ((15 * 256 + 15 + 16 * k * (15 - p[(size_t)i])) >> 8) & 15;
    });
    for (int i = 0; i < 48; i++) EXPECT_EQ(kt_peek8(*cpu, kt_lin(other, (uint16_t)(grp_fade_palette + i))), p[(size_t)i]);
}

// A fade from black rendered at each step: the colours the planes select
// show at 17 times the step's level.
TEST_P(ViruraPalette, FadeRenderedFrameByFrame) {
    // Colour c in the 40-pixel column c of every line of the shown page.
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t o = 0; o < 32000; o++) {
            int c = (int)(o % 80) / 5;
            video_vram.vram_bytes[(size_t)plane * VIDEO_PLANE_BYTES + o] = (c >> plane) & 1 ? 0xFF : 0x00;
        }
    pc98_out8(cpu, 0xA4, 0);
    video_set_graphics_display(1);
    video_flags.line_mode_400 = 1;
    const std::vector<uint8_t> p = every_level();
    put_palette(p);
    render_steps = true;
    bool ok = run_fade(0x117E, [&] { return service(0x117E); });
    render_steps = false;
    ASSERT_TRUE(ok);
    ASSERT_EQ(frames.size(), 16u);
    for (int k = 1; k <= 16; k++)
        for (int c = 0; c < 16; c++)
            for (int rgb = 0; rgb < 3; rgb++)
                ASSERT_EQ(frames[(size_t)k - 1].rgb[200][40 * c + 20][rgb], 17 * formula(0x117E, k, p[(size_t)(3 * c + rgb)]))
                    << "step " << k << " colour " << c << " component " << rgb;
}

KT_VIRURA_BUILDS(ViruraPalette);

}  // namespace

}  // namespace virura_palette_test
