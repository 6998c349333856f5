// The scenes of their own on the real machine with the fake pictures and
// decoder, seen at their skip tests (the fake joystick query): the cues of
// all but the first two, the auto-scroll of 1ED6h and the fade and hold of
// 261Ah (1ED6h and 261Ah have no listing here).
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/translated/ja/op/second_half_fixture.h"

namespace own_scenes_test {

namespace {

// A skip test: the offset its call returns to and the state the steps set.
struct Visit {
    uint16_t site, retraces;
    uint8_t shown[48];    // the programmed palette, in the buffers' order (green, red, blue)
    uint8_t buffers[5][48];  // the palette buffers P1-P5 as they stand
    uint16_t hook;
    uint8_t fade_run, fade_rate;
    uint16_t fade_palette;
    uint8_t scroll_run, scroll_rate;
    uint16_t scroll_steps, scroll_lines;
    uint16_t area_start, area_lines;
};

class OwnScenes : public OpSceneTest {
  public:
    std::vector<Visit> visits;
    KtBytes kept[4];

    void SetUp() override {
        OpSceneTest::SetUp();
        put_all_pictures();
        for (int k = 1; k <= 4; k++) {
            char name[16];
            snprintf(name, sizeof name, "KEPT%d", k);
            kept[k - 1] = opt_picture_file(opt_picture(name, 0, 0, 80, 400, k == 2 ? 1 : 0, (uint8_t)(k * 3)));
        }
        pc98_clock.cycles_per_ms = 3000;
        pc98_clock.ns_per_cycle = 1000000.0 / 3000;
        prepare();
        keep_blocks();
        kt_sound.on_joystick = [this](CpuState* c) {
            Visit v;
            // Above the interrupt frame and the two registers the skip test pushes.
            v.site = rt_read16(c, c->ss, (uint16_t)(c->sp + 10));
            v.retraces = w(OP_RETRACES);
            for (int e = 0; e < 16; e++) {
                v.shown[3 * e] = video_palette.palette_rgb[e][1];
                v.shown[3 * e + 1] = video_palette.palette_rgb[e][0];
                v.shown[3 * e + 2] = video_palette.palette_rgb[e][2];
            }
            memcpy(v.buffers, c->mem + (uint32_t)seg * 16 + OP_P1, sizeof v.buffers);
            v.hook = w(OP_HOOK_OFF);
            v.fade_run = b(0x39DB);
            v.fade_rate = b(0x39DF);
            v.fade_palette = w(0x39E1);
            v.scroll_run = b(0x39E5);
            v.scroll_rate = b(0x39E4);
            v.scroll_steps = w(0x39E6);
            v.scroll_lines = w(0x39E8);
            v.area_start = w(0x39CE);
            v.area_lines = w(0x39D1);
            visits.push_back(v);
        };
    }

    bool run(uint16_t off, TranslatedFn fn, uint16_t preset) {
        between_scenes(preset, kept);
        visits.clear();
        opt_decoder_calls.clear();
        return call(fn, off);
    }

    std::vector<Visit> at(uint16_t site) const {
        std::vector<Visit> v;
        for (const Visit& x : visits)
            if (x.site == site) v.push_back(x);
        return v;
    }
};

// A scene's cue steps: each one's skip test site, its time, and the palette
// buffer shown at level 0 while it waits.
struct Cue {
    uint16_t site, time, palette;
};
struct CueScene {
    uint16_t scene;
    TranslatedFn fn;
    uint16_t preset;  // the retrace counter at the start, below every cue when it is reached
    std::vector<Cue> cues;
};

// The cues wait until the low word of the retrace counter reaches their time
// and no longer; the palette that the fade before them (or the background
// fade) brought to level 0 is the one shown.
TEST_F(OwnScenes, EachCueWaitsForItsTimeOverTheFadedInPalette) {
    const CueScene scenes[] = {
        {0x1ED6, op_1ed6, 0x1780,
         {{0x1F02, 0x1800, OP_P2}, {0x1F77, 0x1900, OP_P3}, {0x1FD6, 0x1980, OP_P3}, {0x200A, 0x1A80, OP_P4},
          {0x2072, 0x1C00, OP_P4}}},
        {0x261A, op_261a, 0x0440, {{0x26FF, 0x0510, OP_P2}, {0x275B, 0x0780, OP_P2}}},
        {0x1ACC, op_1acc, 0x1100, {{0x1B69, 0x1200, OP_P2}}},
        {0x2D42, op_2d42, 0x1380, {{0x2DC6, 0x1450, OP_P2}, {0x2E79, 0x1760, OP_P3}}},
        {0x352C, op_352c, 0x2400, {{0x3661, 0x2600, OP_P1}}},
    };
    for (const CueScene& s : scenes) {
        ASSERT_TRUE(run(s.scene, s.fn, s.preset));
        EXPECT_EQ(machine()->flags & RT_CF, 0);
        for (const Cue& c : s.cues) {
            SCOPED_TRACE(::testing::Message() << std::hex << "scene " << s.scene << " cue " << c.time);
            const int p = (c.palette - OP_P1) / 48;
            const std::vector<Visit> v = at(c.site);
            ASSERT_GE(v.size(), 2u);
            // Each pass but the last saw the counter below the time (the
            // skip test comes before the compare, so the last one may see it
            // one retrace early).
            for (size_t i = 0; i + 1 < v.size(); i++) EXPECT_LT(v[i].retraces, c.time) << i;
            EXPECT_GE(v.back().retraces, (uint16_t)(c.time - 1));
            // The loop turns many times in each retrace: it went on through
            // the retrace before the time.
            size_t before = 0;
            for (const Visit& x : v) before += x.retraces == (uint16_t)(c.time - 1);
            EXPECT_GE(before, 2u);
            for (const Visit& x : v) EXPECT_EQ(memcmp(x.shown, x.buffers[p], 48), 0) << "at " << x.retraces;
        }
    }
}

// 1ED6h: the auto-scroll of 50 steps of one line every two retraces, through
// hook 0F24h, waited for to its end; the display 50 lines on at the next cue.
TEST_F(OwnScenes, TheLastPictureOf1ED6hScrolls50LinesOneEveryTwoRetraces) {
    ASSERT_TRUE(run(0x1ED6, op_1ed6, 0x17C0));
    const std::vector<Visit> wait = at(0x2063), next = at(0x2072);
    ASSERT_GE(wait.size(), 2u);
    ASSERT_FALSE(next.empty());
    for (const Visit& x : wait) {
        EXPECT_EQ(x.hook, OP_HOOK_SCROLL);
        EXPECT_EQ(x.scroll_rate, 2);
        EXPECT_EQ(x.scroll_lines, 1);
        EXPECT_LE(x.scroll_steps, 50);
        EXPECT_EQ(memcmp(x.shown, x.buffers[3], 48), 0);
    }
    EXPECT_GE(wait.front().scroll_steps, 49);
    EXPECT_EQ(wait.front().scroll_run, 1);
    const uint16_t took = (uint16_t)(next.front().retraces - wait.front().retraces);
    EXPECT_GE(took, 98);
    EXPECT_LE(took, 102);
    EXPECT_EQ(next.front().scroll_run, 0);
    EXPECT_EQ(next.front().scroll_steps, 0);
    EXPECT_EQ(next.front().area_start, 50 * 40);
    EXPECT_EQ(next.front().area_lines, 350);
}

// 261Ah: the background fade of P2 at eight retraces a step, waited for
// before the first cue; caption 1 held 300 ticks and faded out.
TEST_F(OwnScenes, TheXorSceneFadesInP2SlowlyAndHoldsCaption1) {
    ASSERT_TRUE(run(0x261A, op_261a, 0x04C0));
    const std::vector<Visit> fading = at(0x26F1);
    ASSERT_FALSE(fading.empty());
    for (const Visit& x : fading) {
        EXPECT_EQ(x.hook, OP_HOOK_FADE);
        EXPECT_EQ(x.fade_rate, 8);
        EXPECT_EQ(x.fade_palette, OP_P2);
    }
    EXPECT_EQ(fading.back().fade_run, 0);
    // From -16 to 0, one level every eight retraces (the first one retrace
    // after the start): about 16 x 8 retraces from the first visit.
    const uint16_t fade = (uint16_t)(fading.back().retraces - fading.front().retraces);
    EXPECT_GE(fade, 15 * 8 - 4);
    EXPECT_LE(fade, 16 * 8 + 4);
    ASSERT_FALSE(opt_decoder_calls.empty());
    EXPECT_EQ(opt_decoder_calls.back().tag, "CAPTN1.KT");
    const uint16_t after = (uint16_t)(w(OP_RETRACES) - opt_decoder_calls.back().retraces);
    EXPECT_GE(after, 0x12C + 16 * 4);
    EXPECT_LE(after, 0x12C + 16 * 4 + 4);
    EXPECT_EQ(w(OP_HOOK_OFF), OP_HOOK_NONE);
}

}  // namespace

}  // namespace own_scenes_test
