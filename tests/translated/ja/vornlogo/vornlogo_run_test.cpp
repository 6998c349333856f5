// The whole logo program over the synthetic image, run through the real DOS
// loader, machine and scheduler, with twins of the resident music and effect
// drivers. Probes in place of two run-time entries observe the run: the
// 32-bit multiply (called for every picture row, so its first call of a
// frame finds the previous frame on screen) and the byte move (called for
// every palette that is set).
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_vornlogo.h"

namespace vornlogo_run_test {

namespace {

const uint16_t L = KT_LOGO_LOAD_SEG;
const uint16_t DATA = L + VORNLOGO_DATA_SEG;
const int FRAMES = 99;
const int PLANE_AREA = 32000;

// ---------------------------------------------------------------------------
// What the formulas give.

struct Copies {
    uint8_t b[8][4000];
};

// Copy k is the picture shifted right by k bits as one stream; the bits
// entering its first byte come from the last byte of copy k - 1.
Copies model_copies() {
    const KtLogoData& d = kt_logo_data();
    Copies c;
    for (int k = 0; k < 8; k++) memcpy(c.b[k], d.picture, 4000);
    for (int k = 1; k < 8; k++) {
        unsigned prev = c.b[k - 1][3999];
        for (int i = 0; i < 4000; i++) {
            unsigned cur = c.b[k][i];
            c.b[k][i] = (uint8_t)(((prev << 8) | cur) >> k);
            prev = cur;
        }
    }
    return c;
}

struct Page {
    uint8_t planes[4][PLANE_AREA];
};

// Frame 0 is the cleared page; frame i (1-99) the picture rows over it.
void model_frame(int i, const Copies& copies, Page* page) {
    const KtLogoData& d = kt_logo_data();
    for (int p = 0; p < 4; p++) memset(page->planes[p], d.tiles[0][p], PLANE_AREA);
    if (i == 0) return;
    int a = 2 * (FRAMES - i), div = i;
    for (int j = 0; j < 100; j++) {
        int phase = (255 * j / div) & 0xFF;
        int x = 160 + (d.wave[phase] - 128) * a / 255;
        int col = x >> 3, k = x & 7, c = j / 7 + 1;
        for (int b = 0; b < 40; b++) {
            uint8_t src = copies.b[k][40 * j + b];
            int off = (150 + j) * 80 + col + b;
            for (int p = 0; p < 4; p++)
                page->planes[p][off] = (uint8_t)((d.tiles[c][p] & src) | (d.tiles[0][p] & ~src));
        }
    }
}

uint64_t page_hash(const uint8_t planes[4][PLANE_AREA]) {
    uint64_t h = RT_FNV_BASIS;
    for (int p = 0; p < 4; p++) h = rt_fnv1a_update(h, planes[p], PLANE_AREA);
    return h;
}

uint64_t vram_page_hash(int page) {
    uint64_t h = RT_FNV_BASIS;
    for (int p = 0; p < 4; p++)
        h = rt_fnv1a_update(h, video_vram.vram_bytes + page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES,
                            PLANE_AREA);
    return h;
}

// Component of step i of n from a to b: (b i + a (n - i)) / n, truncated.
uint8_t faded(uint8_t a, uint8_t b, int i, int n) { return (uint8_t)((b * i + a * (n - i)) / n); }

// ---------------------------------------------------------------------------
// Probes.

struct Observed {
    int mul_calls = 0;
    std::vector<uint64_t> shown;  // shown page at the start of each frame, then after the last
    std::vector<int> drawn_pages;
    std::vector<std::vector<uint8_t>> palettes;    // each palette set, as copied to DS:3E3Eh
    std::vector<int32_t> palette_frames;           // frame index of the machine at each
    std::vector<std::vector<uint8_t>> programmed;  // the machine's palette (red, green, blue) then
    int frame_to_render = -1;
    std::string render_path;
};
Observed* seen;

void probe_mul(CpuState* cpu) {
    int n = seen->mul_calls++;
    if (n % 100 == 0 && n <= 100 * FRAMES) {
        seen->shown.push_back(vram_page_hash(video_vram.display_page & 1));
        seen->drawn_pages.push_back(video_vram.access_page & 1);
        if ((int)seen->shown.size() - 1 == seen->frame_to_render) {
            CpuFrame* f = video_render_cpu_frame();
            FILE* out = fopen(seen->render_path.c_str(), "wb");
            if (out) {
                fprintf(out, "P6\n%d %d\n255\n", VIDEO_WIDTH, VIDEO_HEIGHT);
                fwrite(f->rgb, 1, sizeof f->rgb, out);
                fclose(out);
            }
        }
    }
    RT_TAIL(cpu, vornlogo_rt_long_mul);
}

void probe_move(CpuState* cpu) {
    // Arguments under the far return address: count, destination, source.
    auto arg = [&](int i) { return rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 4 + 2 * i)); };
    if (arg(1) == VORNLOGO_CURRENT_PALETTE && arg(2) == (uint16_t)(cpu->load_seg + VORNLOGO_DATA_SEG)) {
        std::vector<uint8_t> pal;
        for (int i = 0; i < 48; i++) pal.push_back(rt_read8(cpu, arg(4), (uint16_t)(arg(3) + i)));
        seen->palettes.push_back(pal);
        seen->palette_frames.push_back(pc98_frame_index_now());
        seen->programmed.push_back(
            std::vector<uint8_t>(&video_palette.palette_rgb[0][0], &video_palette.palette_rgb[0][0] + 48));
    }
    RT_TAIL(cpu, vornlogo_rt_move);
}

class LogoRunTest : public KtLogoTest {
  protected:
    Observed observed;
    void SetUp() override {
        KtLogoTest::SetUp();
        seen = &observed;
        entries.replace(VORNLOGO_RT_SEG, 0x04DC, probe_mul);
        entries.replace(VORNLOGO_RT_SEG, 0x04C0, probe_move);
    }
    void TearDown() override {
        seen = nullptr;
        KtLogoTest::TearDown();
    }

    // The frames, palettes, retraces and end state that every full run
    // from the animation on shows.
    void expect_animation_fades_and_end() {
        const KtLogoData& d = kt_logo_data();
        Copies copies = model_copies();
        // The shifted copies.
        for (int k = 0; k < 8; k++)
            for (int i = 0; i < 4000; i++)
                ASSERT_EQ(rt_read8(cpu, DATA, (uint16_t)(VORNLOGO_COPIES + 4000 * k + i)), copies.b[k][i])
                    << "copy " << k << " byte " << i;
        // 99 frames, each shown when the next begins (the last one when the
        // fades begin), each drawn into the page not shown.
        ASSERT_EQ(observed.shown.size(), (size_t)FRAMES + 1);
        EXPECT_EQ(observed.mul_calls, 100 * FRAMES + 65 * 2 * 48 * 2);
        static Page page;
        for (int i = 0; i <= FRAMES; i++) {
            model_frame(i, copies, &page);
            EXPECT_EQ(observed.shown[i], page_hash(page.planes)) << "frame " << i;
        }
        for (int i = 0; i < FRAMES; i++) EXPECT_EQ(observed.drawn_pages[i], i % 2) << "frame " << i + 1;
        // Palettes: A, then 65 steps to B, then 65 steps to C.
        ASSERT_EQ(observed.palettes.size(), 1u + 65 + 65);
        EXPECT_EQ(observed.palettes[0], std::vector<uint8_t>(d.palette_a, d.palette_a + 48));
        for (int step = 0; step <= 64; step++)
            for (int c = 0; c < 48; c++) {
                ASSERT_EQ(observed.palettes[1 + step][c], faded(d.palette_a[c], d.palette_b[c], step, 64))
                    << "fade 1 step " << step << " byte " << c;
                ASSERT_EQ(observed.palettes[66 + step][c], faded(d.palette_b[c], d.palette_c[c], step, 64))
                    << "fade 2 step " << step << " byte " << c;
            }
        // Each palette reached the machine's palette ports before the next.
        for (size_t k = 1; k < observed.palettes.size(); k++)
            for (int j = 0; j < 16; j++) {
                const std::vector<uint8_t>& set = observed.palettes[k - 1];
                const uint8_t* got = observed.programmed[k].data() + 3 * j;
                ASSERT_EQ(got[0], set[3 * j + 1]) << "palette " << k - 1 << " entry " << j;
                ASSERT_EQ(got[1], set[3 * j]) << "palette " << k - 1 << " entry " << j;
                ASSERT_EQ(got[2], set[3 * j + 2]) << "palette " << k - 1 << " entry " << j;
            }
        // One step per retrace; the hold between is 151 retraces.
        for (int s = 2; s <= 65; s++)
            EXPECT_EQ(observed.palette_frames[s] - observed.palette_frames[s - 1], 1) << s;
        EXPECT_EQ(observed.palette_frames[66] - observed.palette_frames[65], 152);
        for (int s = 67; s <= 130; s++)
            EXPECT_EQ(observed.palette_frames[s] - observed.palette_frames[s - 1], 1) << s;
        // The end: palette C programmed, both pages colour 0, page 0 shown
        // and drawn, the GRCG off, the page bytes as the last frame left them.
        for (int j = 0; j < 16; j++) {
            EXPECT_EQ(video_palette.palette_rgb[j][0], d.palette_c[3 * j + 1]) << j;
            EXPECT_EQ(video_palette.palette_rgb[j][1], d.palette_c[3 * j]) << j;
            EXPECT_EQ(video_palette.palette_rgb[j][2], d.palette_c[3 * j + 2]) << j;
        }
        model_frame(0, copies, &page);
        EXPECT_EQ(vram_page_hash(0), page_hash(page.planes));
        EXPECT_EQ(vram_page_hash(1), page_hash(page.planes));
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_vram.access_page, 0);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_flags.graphics_on, 1);
        EXPECT_EQ(video_flags.line_mode_400, 1);
        EXPECT_EQ(rt_read8(cpu, DATA, VORNLOGO_DRAWN_PAGE), 1);
        EXPECT_EQ(rt_read8(cpu, DATA, VORNLOGO_SHOWN_PAGE), 0);
    }
};

// ---------------------------------------------------------------------------

TEST_F(LogoRunTest, HandsSongAndEffectsToTheDriversThenAnimatesFadesAndEnds) {
    const KtLogoData& d = kt_logo_data();
    // Every vector of the run-time's table gets a value of its own before
    // the run; the music driver wipes them at the music start.
    for (int i = 0; i < VORNLOGO_VECTOR_COUNT; i++) {
        uint8_t v = d.vectors[i];
        rt_write16(cpu, 0, (uint16_t)(4 * v), (uint16_t)(0x0100 + 4 * ((v + 1) & 0xFF)));
        rt_write16(cpu, 0, (uint16_t)(4 * v + 2), 0xF000);
    }
    uint32_t before[256];
    kt_sound.scribble.assign(d.vectors, d.vectors + VORNLOGO_VECTOR_COUNT);
    kt_logo_install_drivers(cpu);
    for (int n = 0; n < 256; n++)
        before[n] =
            (uint32_t)rt_read16(cpu, 0, (uint16_t)(4 * n + 2)) << 16 | rt_read16(cpu, 0, (uint16_t)(4 * n));
    install();
    observed.frame_to_render = 50;
    observed.render_path = kt_temp_dir() + "/logo_frame_50.ppm";
    int64_t start = pc98_clock.now_ns;
    EXPECT_EQ(run(), 0);
    // The driver calls: board status, song buffer, effect buffer, music
    // start with AL as the data segment's low byte left it.
    ASSERT_EQ(kt_int_calls.size(), 4u);
    EXPECT_EQ(kt_int_calls[0].vector, 0x60);
    EXPECT_EQ(kt_int_calls[0].ax >> 8, 0x09);
    EXPECT_EQ(kt_int_calls[1].vector, 0x60);
    EXPECT_EQ(kt_int_calls[1].ax >> 8, 0x06);
    EXPECT_EQ(kt_int_calls[2].vector, 0x64);
    EXPECT_EQ(kt_int_calls[2].ax >> 8, 0x04);
    EXPECT_EQ(kt_int_calls[3].vector, 0x60);
    EXPECT_EQ(kt_int_calls[3].ax, DATA & 0x00FF);
    // The song was in place before the start; the effect data too, and
    // nothing beyond either.
    EXPECT_EQ(kt_sound.song_at_start, std::vector<uint8_t>(d.song, d.song + VORNLOGO_SONG_BYTES));
    for (int i = -16; i < VORNLOGO_SONG_BYTES + 16; i++) {
        uint8_t want = i < 0 || i >= VORNLOGO_SONG_BYTES ? 0xEE : d.song[i];
        ASSERT_EQ(rt_read8(cpu, kt_sound.song_seg, (uint16_t)(kt_sound.song_off + i)), want) << i;
    }
    for (int i = -16; i < VORNLOGO_EFFECT_BYTES + 16; i++) {
        uint8_t want = i < 0 || i >= VORNLOGO_EFFECT_BYTES ? 0xEE : d.effects[i];
        ASSERT_EQ(rt_read8(cpu, kt_sound.effect_seg, (uint16_t)(kt_sound.effect_off + i)), want) << i;
    }
    // Every vector back as it was before the run.
    for (int n = 0; n < 256; n++)
        EXPECT_EQ(
            (uint32_t)rt_read16(cpu, 0, (uint16_t)(4 * n + 2)) << 16 | rt_read16(cpu, 0, (uint16_t)(4 * n)),
            before[n])
            << n;
    expect_animation_fades_and_end();
    // 281 retraces after the animation: about 5 seconds of machine time.
    double seconds = (double)(pc98_clock.now_ns - start) / 1e9;
    EXPECT_GT(seconds, 281 * 0.0177);
    EXPECT_LT(seconds, 283 * 0.0178 + 1.0);
}

// The rendered frame 50 shows the model's colours through palette A.
TEST_F(LogoRunTest, RenderedFrameShowsTheRowsInTheirColours) {
    kt_logo_install_drivers(cpu);
    install();
    observed.frame_to_render = 50;
    observed.render_path = kt_temp_dir() + "/logo_frame_50.ppm";
    ASSERT_EQ(run(), 0);
    FILE* f = fopen(observed.render_path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char header[32];
    ASSERT_NE(fgets(header, sizeof header, f), nullptr);
    ASSERT_NE(fgets(header, sizeof header, f), nullptr);
    ASSERT_NE(fgets(header, sizeof header, f), nullptr);
    static uint8_t rgb[VIDEO_HEIGHT][VIDEO_WIDTH][3];
    ASSERT_EQ(fread(rgb, 1, sizeof rgb, f), sizeof rgb);
    fclose(f);
    const KtLogoData& d = kt_logo_data();
    static Page page;
    model_frame(50, model_copies(), &page);
    int mismatches = 0, lit = 0;
    for (int y = 0; y < VIDEO_HEIGHT; y++)
        for (int x = 0; x < VIDEO_WIDTH; x++) {
            int o = y * 80 + x / 8, bit = 7 - (x & 7), c = 0;
            for (int p = 0; p < 4; p++) c |= ((page.planes[p][o] >> bit) & 1) << p;
            lit += c != 0;
            const uint8_t* e = d.palette_a + 3 * c;
            mismatches += rgb[y][x][0] != e[1] * 17 || rgb[y][x][1] != e[0] * 17 || rgb[y][x][2] != e[2] * 17;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(lit, 10000);
}

TEST_F(LogoRunTest, WithoutASoundBoardNoDriverBufferIsWritten) {
    kt_sound.status = 0xFF;
    kt_logo_install_drivers(cpu);
    install();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(kt_int_calls.size(), 1u);
    EXPECT_EQ(kt_int_calls[0].vector, 0x60);
    EXPECT_EQ(kt_int_calls[0].ax >> 8, 0x09);
    for (int i = -16; i < VORNLOGO_EFFECT_BYTES + 16; i++)
        ASSERT_EQ(rt_read8(cpu, kt_sound.effect_seg, (uint16_t)(kt_sound.effect_off + i)), 0xEE) << i;
    for (int i = -16; i < VORNLOGO_SONG_BYTES + 16; i++)
        ASSERT_EQ(rt_read8(cpu, kt_sound.song_seg, (uint16_t)(kt_sound.song_off + i)), 0xEE) << i;
    expect_animation_fades_and_end();
}

// No resident driver: the machine's fallback answers report a board and
// hand out the fallback buffers, where the data lands at offset 0.
TEST_F(LogoRunTest, WithTheFallbackAnswersTheDataLandsInTheFallbackBuffers) {
    bios_init_music_buffers(cpu);
    ASSERT_NE(bios_song_segment, 0);
    ASSERT_NE(bios_effect_segment, 0);
    install();
    EXPECT_EQ(run(), 0);
    const KtLogoData& d = kt_logo_data();
    for (int i = 0; i < VORNLOGO_SONG_BYTES; i++)
        ASSERT_EQ(rt_read8(cpu, bios_song_segment, (uint16_t)i), d.song[i]) << i;
    for (int i = 0; i < VORNLOGO_EFFECT_BYTES; i++)
        ASSERT_EQ(rt_read8(cpu, bios_effect_segment, (uint16_t)i), d.effects[i]) << i;
    expect_animation_fades_and_end();
}

// The second entry at 04A7h, with the state that main has there (set up here
// through the program's own routines) and the frame counter at 1, gives the
// same frames, fades and end.
void from_the_animation(CpuState* cpu) {
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x0000, 0x03AA);
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_push_cs_near_call(cpu, vornlogo_0005, 0x03EB);
    rt_push_cs_near_call(cpu, vornlogo_000a, 0x03EF);
    for (uint16_t page : {1, 0}) {
        rt_push16(cpu, page);
        rt_push16(cpu, 0);
        rt_push_cs_near_call(cpu, vornlogo_0015, 0x03F7);
        rt_push16(cpu, 0);
        rt_push_cs_near_call(cpu, vornlogo_00ae, 0x03FD);
    }
    rt_push_cs_near_call(cpu, vornlogo_0000, 0x040F);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, VORNLOGO_PALETTE_A);
    rt_push_cs_near_call(cpu, vornlogo_00d7, 0x0418);
    for (uint16_t r = 0; r < 100; r++)
        for (uint16_t k = 0; k < 8; k++) {
            rt_push16(cpu, cpu->ds);
            rt_push16(cpu, (uint16_t)(VORNLOGO_PICTURE + 40 * r));
            rt_push16(cpu, cpu->ds);
            rt_push16(cpu, (uint16_t)(VORNLOGO_COPIES + 4000 * k + 40 * r));
            rt_push16(cpu, 40);
            rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x058C, 0x0453);
        }
    for (uint16_t k = 1; k < 8; k++) {
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, (uint16_t)(VORNLOGO_COPIES + 4000 * k));
        rt_push16(cpu, k);
        rt_push16(cpu, 4000);
        rt_push_cs_near_call(cpu, vornlogo_0140, 0x0484);
    }
    rt_write8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE, 0);
    rt_write8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE, 1);
    rt_push16(cpu, 0);
    rt_push16(cpu, 1);
    rt_push_cs_near_call(cpu, vornlogo_0015, 0x04A1);
    rt_write16(cpu, cpu->ds, VORNLOGO_COUNTER, 1);
    rt_call(cpu, vornlogo_04a7);
}

TEST_F(LogoRunTest, TheSecondEntryRunsTheAnimationFadesAndEnd) {
    kt_logo_set_scenario(&entries, from_the_animation);
    install();
    EXPECT_EQ(run(), 0);
    expect_animation_fades_and_end();
}

}  // namespace

}  // namespace vornlogo_run_test
