// The opening's scene framework and scenes on the real machine with fake
// pictures, the fake decoder and the fake sound drivers: every scene's
// decoder calls, cues and exit, a skip at each of its skip points, the
// edge cases of the families and of the own scenes, the caption, and whole
// runs of the scene table that loop until a key or a joystick button ends
// them.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/op/second_half_fixture.h"

namespace scenes_test {

namespace {

// A skip test as the fake joystick query sees it: the offset its call
// returns to (on the stack above the interrupt frame and the two registers
// the skip test pushes), when it came, and how many decodes had been made.
struct SkipSite {
    uint16_t site;
    int32_t frame;
    uint16_t retraces;
    size_t decodes;
    uint16_t ticks;
    uint16_t hook;     // the retrace hook's offset
    uint8_t fade_run;  // byte 39DBh: the background fade still runs
};

struct SceneRun {
    bool returned = false;
    bool cf = false;
    std::vector<SkipSite> sites;
    std::vector<std::string> decodes;  // "tag target palette"
    uint16_t start_retraces = 0, end_retraces = 0;
    uint16_t hook = 0;
};

// A scene of the table with the state its predecessors leave, shortened: the
// retrace counter starts at `preset`.
struct SceneCase {
    uint16_t off;
    TranslatedFn fn;
    uint16_t preset;
    uint16_t last_cue;  // the scene does not end before it (0: no cue)
    uint16_t hook;      // hook offset after a run to the end
    bool unhooks;       // its exit puts the idle hook back (X1, X4, X5, X6)
    std::vector<std::string> decodes;  // the first decodes, in order
};

const char* palette_name(uint16_t di) {
    switch (di) {
    case OP_P1: return "P1";
    case OP_P2: return "P2";
    case OP_P3: return "P3";
    case OP_P4: return "P4";
    case OP_P5: return "P5";
    default: return "P?";
    }
}

class OpScenesTest : public OpSceneTest {
  public:
    SceneRun* recording = nullptr;
    uint16_t skip_site = 0;  // a key comes at the first skip test called from here
    bool skipped = false;
    // Runs at every skip test with the offset it returns to.
    std::function<void(uint16_t site)> at_site;

    void SetUp() override {
        OpSceneTest::SetUp();
        put_all_pictures();
        for (int k = 1; k <= 4; k++) {
            char name[16];
            snprintf(name, sizeof name, "KEPT%d", k);
            kept_files[k - 1] = opt_picture_file(opt_picture(name, 0, 0, 80, 400, k == 2 ? 1 : 0, (uint8_t)(k * 3)));
        }
    }

    void prepare_scenes() {
        prepare();
        keep_blocks();
        kt_sound.on_joystick = [this](CpuState* c) {
            if (!recording) return;
            uint16_t site = rt_read16(c, c->ss, (uint16_t)(c->sp + 10));
            recording->sites.push_back(
                SkipSite{site, pc98_frame_counter(), w(OP_RETRACES), opt_decoder_calls.size(), w(OP_TICKS),
                         w(OP_HOOK_OFF), rt_read8(c, seg, OP_FADE_RUN)});
            if (at_site) at_site(site);
            if (site == skip_site && !skipped) {
                skipped = true;
                press_key();
            }
        };
    }

    KtBytes kept_files[4];

    void between_scenes(uint16_t preset) { OpSceneTest::between_scenes(preset, kept_files); }

    SceneRun run_scene(const SceneCase& c, uint16_t skip = 0) {
        SceneRun r;
        between_scenes(c.preset);
        opt_decoder_calls.clear();
        recording = &r;
        skip_site = skip;
        skipped = false;
        r.start_retraces = w(OP_RETRACES);
        uint16_t sp = cpu->sp;
        r.returned = call(c.fn, c.off) && cpu->sp == sp;
        recording = nullptr;
        r.cf = cpu->flags & RT_CF;
        r.end_retraces = w(OP_RETRACES);
        r.hook = w(OP_HOOK_OFF);
        for (const OptDecodeCall& d : opt_decoder_calls) {
            std::string target = d.al == 0 ? "vram" : d.bx == buffer1() ? "b1" : d.bx == buffer2() ? "b2" : "b?";
            r.decodes.push_back(d.tag + " " + target + " " + palette_name(d.di));
        }
        return r;
    }
};

std::string joined(const std::vector<std::string>& v, size_t n) {
    std::string s;
    for (size_t i = 0; i < v.size() && i < n; i++) s += (i ? ", " : "") + v[i];
    return s;
}

// Every scene of the table but the two music scenes, with the pictures the
// scenes before it leave (KEPT1-KEPT4 at 39F2h-39F8h).
std::vector<SceneCase> scene_cases() {
    return {
        {0x128C, op_128c, 0, 0, OP_HOOK_NONE, true,
         {"P37B0.KT b1 P1", "P37E2.KT b2 P2", "P37EC.KT b2 P2", "P37F6.KT b2 P2", "P37BA.KT vram P1",
          "P37C4.KT vram P1", "P37C4.KT vram P1", "P37E2.KT vram P1", "P37BA.KT vram P1", "P37CE.KT vram P1",
          "P37D8.KT vram P1", "P37C4.KT vram P1"}},
        {0x1788, op_1788, 0, 0, OP_HOOK_NONE, true, {"KEPT1 b1 P1", "KEPT2 b1 P2", "KEPT3 b1 P5"}},
        {0x19C8, op_19c8, 0x0F00, 0x0F80, OP_HOOK_NONE, true, {"KEPT4 vram P1", "P383B.KT b1 P2", "P3845.KT b2 P3"}},
        {0x1ACC, op_1acc, 0x1100, 0x1200, OP_HOOK_NONE, false, {}},
        {0x1BA8, op_1ba8, 0x1380, 0x1400, OP_HOOK_NONE, true, {"KEPT1 b1 P3"}},
        {0x1DDE, op_1dde, 0x1580, 0x1600, OP_HOOK_FADE, false,
         {"KEPT2 vram P1", "P3864.KT vram P2", "P386E.KT b1 P3", "P3878.KT b2 P4"}},
        {0x1ED6, op_1ed6, 0x17C0, 0x1C00, OP_HOOK_SCROLL, false, {}},
        {0x20B4, op_20b4, 0x1E00, 0x1E80, OP_HOOK_NONE, true,
         {"KEPT1 vram P1", "P37B0.KT b1 P2", "P37E2.KT b1 P3", "P37EC.KT b1 P3", "P37F6.KT b1 P3"}},
        {0x21B6, op_21b6, 0, 0, OP_HOOK_NONE, true, {}},
        {0x2374, op_2374, 0x00C0, 0x0140, OP_HOOK_NONE, true, {"P388C.KT vram P1", "P3896.KT b2 P3", "P38A0.KT b1 P2"}},
        {0x246C, op_246c, 0x0200, 0x02B0, OP_HOOK_NONE, false, {}},
        {0x261A, op_261a, 0x04C0, 0x0780, OP_HOOK_NONE, true,
         {"KEPT1 b2 P2", "P38BF.KT b1 P4", "P38B4.KT vram P4", "P38CA.KT b2 P3", "CAPTN1.KT vram P5"}},
        {0x29E8, op_29e8, 0, 0, OP_HOOK_NONE, true, {"CAPTN2.KT vram P5", "KEPT1 vram P3"}},
        {0x2B34, op_2b34, 0, 0, OP_HOOK_NONE, true, {"CAPTN3.KT vram P5", "KEPT2 vram P1"}},
        {0x2C5A, op_2c5a, 0x1080, 0x1100, OP_HOOK_FADE, false,
         {"P38EA.KT vram P2", "P38F4.KT b1 P3", "P38FE.KT b2 P4", "CAPTN4.KT vram P5"}},
        {0x2D42, op_2d42, 0x1400, 0x1760, OP_HOOK_NONE, true, {}},
        {0x2F14, op_2f14, 0x1880, 0x18D0, OP_HOOK_NONE, true, {"P3908.KT b1 P1", "P3914.KT b2 P1", "CAPTN5.KT vram P5"}},
        {0x3020, op_3020, 0x1CC0, 0x1D00, OP_HOOK_NONE, true, {}},
        {0x325E, op_325e, 0x2200, 0x22B0, OP_HOOK_NONE, true,
         {"CAPTN6.KT vram P5", "P392A.KT vram P1", "P3935.KT vram P1", "P3940.KT vram P1", "P394B.KT vram P1",
          "P3920.KT vram P1"}},
        {0x352C, op_352c, 0x2580, 0x2600, OP_HOOK_FADE, false, {"P3956.KT b1 P1", "P3962.KT b1 P1", "CAPTN7.KT vram P5"}},
    };
}

// ---------------------------------------------------------------------------
// Every scene: its decoder calls, its last cue and its exit, then a key at
// each of its skip points in turn.

class OpEveryScene : public OpScenesTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpEveryScene, PlaysToItsEndAndStopsAtEachSkipPoint) {
    const SceneCase c = scene_cases()[(size_t)GetParam()];
    pc98_clock.cycles_per_ms = 3000;
    pc98_clock.ns_per_cycle = 1000000.0 / 3000;
    prepare_scenes();
    SceneRun full = run_scene(c);
    ASSERT_TRUE(full.returned);
    EXPECT_FALSE(full.cf);
    EXPECT_EQ(joined(full.decodes, c.decodes.size()), joined(c.decodes, c.decodes.size()));
    EXPECT_EQ(full.hook, c.hook);
    if (c.last_cue) {
        EXPECT_GE(full.end_retraces, c.last_cue);
    }
    EXPECT_EQ(cpu->ds, seg);
    EXPECT_EQ(cpu->es, seg);
    EXPECT_EQ(cpu->ss, seg);
    // The skip points in the order first met, each of them once.
    std::vector<size_t> first;
    for (size_t i = 0; i < full.sites.size(); i++) {
        bool seen = false;
        for (size_t j : first) seen = seen || full.sites[j].site == full.sites[i].site;
        if (!seen) first.push_back(i);
    }
    EXPECT_GE(first.size(), 2u);
    // An auto-scroll takes the retrace hook only after the background fade
    // before it has run to its end (its wait fade): a fade cut off there
    // would leave the palette between its levels.
    for (const SkipSite& s : full.sites) {
        if (s.hook == OP_HOOK_SCROLL) {
            EXPECT_EQ(s.fade_run, 0) << "skip test at " << std::hex << s.site;
        }
    }
    // The tick counter, set to 0 at the scene's start, counts the retraces
    // from there to the first skip test (the page alternations set it after
    // they have drawn their first picture).
    if (c.off != 0x29E8 && c.off != 0x2B34) {
        EXPECT_EQ(full.sites[0].ticks, (uint16_t)(full.sites[0].retraces - full.start_retraces));
    }
    if (getenv("KT_VERBOSE")) {
        printf("scene %04x: %u retraces, %zu decodes, skip points", c.off,
               (unsigned)(uint16_t)(full.end_retraces - full.start_retraces), full.decodes.size());
        for (size_t i : first) printf(" %04x", full.sites[i].site);
        printf("\n");
    }
    for (size_t i : first) {
        SCOPED_TRACE(testing::Message() << "skip at " << std::hex << full.sites[i].site);
        SceneRun r = run_scene(c, full.sites[i].site);
        ASSERT_TRUE(r.returned);
        EXPECT_TRUE(r.cf);
        // Nothing runs on after the skip test that saw the key.
        ASSERT_FALSE(r.sites.empty());
        EXPECT_EQ(r.sites.back().site, full.sites[i].site);
        for (size_t k = 0; k + 1 < r.sites.size(); k++) EXPECT_NE(r.sites[k].site, full.sites[i].site);
        EXPECT_EQ(r.decodes.size(), full.sites[i].decodes);
        uint8_t code;
        EXPECT_FALSE(host_key_fifo_pop(&code, 0)) << "the skip test takes the key";
        if (c.unhooks) {
            EXPECT_EQ(r.hook, OP_HOOK_NONE);
        }
        EXPECT_EQ(cpu->ds, seg);
        EXPECT_EQ(cpu->ss, seg);
    }
}

std::string scene_name(const ::testing::TestParamInfo<int>& info) {
    char s[16];
    snprintf(s, sizeof s, "Scene%04X", scene_cases()[(size_t)info.param].off);
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, OpEveryScene, ::testing::Range(0, 20), scene_name);

// ---------------------------------------------------------------------------
// Steps, exits and the edge cases of single scenes.

SceneCase scene(uint16_t off) {
    for (const SceneCase& c : scene_cases())
        if (c.off == off) return c;
    ADD_FAILURE() << "no scene " << off;
    return scene_cases()[0];
}

int visits(const SceneRun& r, uint16_t site) {
    int n = 0;
    for (const SkipSite& s : r.sites) n += s.site == site;
    return n;
}

struct OpSceneSteps : OpScenesTest {
    void SetUp() override {
        OpScenesTest::SetUp();
        pc98_clock.cycles_per_ms = 3000;
        pc98_clock.ns_per_cycle = 1000000.0 / 3000;
        prepare_scenes();
    }
};

TEST_F(OpSceneSteps, ACuePassedAlreadyTakesOneSkipTestAndTheHighWordPlaysNoPart) {
    // 1ACCh: fade in, 180 ticks, the insert, cue 1200h (skip test at 1B69h).
    SceneCase c = scene(0x1ACC);
    c.preset = 0x1300;
    SceneRun passed = run_scene(c);
    ASSERT_TRUE(passed.returned);
    EXPECT_EQ(visits(passed, 0x1B69), 1);
    // Fade in 68 ticks, hold 180, fade out 68: nothing else.
    uint16_t took = (uint16_t)(passed.end_retraces - passed.start_retraces);
    EXPECT_GE(took, 316);
    EXPECT_LE(took, 330);
    // With the high word set and the low word below the cue, the cue waits.
    between_scenes(0x1000);
    set_w((uint16_t)(OP_RETRACES + 2), 0x0007);
    SceneRun r;
    recording = &r;
    ASSERT_TRUE(call(op_1acc, 0x1ACC));
    recording = nullptr;
    EXPECT_GT(visits(r, 0x1B69), 1);
    EXPECT_GE(w(OP_RETRACES), 0x1200);
}

TEST_F(OpSceneSteps, TheBlinkRunsTwiceThenTheCue) {
    SceneCase c = scene(0x246C);
    c.preset = 0;
    SceneRun r = run_scene(c);
    EXPECT_EQ(visits(r, 0x25CF), 2);
    EXPECT_GT(visits(r, 0x25DC), 1);
    c.preset = 0x0400;
    r = run_scene(c);
    EXPECT_EQ(visits(r, 0x25CF), 2);
    EXPECT_EQ(visits(r, 0x25DC), 1);
}

TEST_F(OpSceneSteps, AFrameLoopStartsItsFadeOutOnlyAfterTheFadeIn) {
    // 1BA8h at a counter past its cue: the fade-in (17 settings, 8 retraces
    // apart) runs to its end first, then the fade-out (6 apart).
    SceneCase c = scene(0x1BA8);
    c.preset = 0x2000;
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    uint16_t took = (uint16_t)(r.end_retraces - r.start_retraces);
    EXPECT_GE(took, 16 * 8 + 16 * 6);
    EXPECT_LE(took, 16 * 8 + 16 * 6 + 4 * 60);
}

TEST_F(OpSceneSteps, TheFourWindowsWait16TicksEachButTheFirstFrame) {
    // 325Eh: with the tick counter at 1000h the first frame is shown at
    // once; every later window waits 16 ticks from its own start (its show
    // takes less here), so that every pass of the frame loop after the first
    // (their skip tests return to 3410h) takes 4 x 16 retraces.
    SceneRun r = run_scene(scene(0x325E));
    ASSERT_TRUE(r.returned);
    std::vector<uint16_t> ends;
    for (const SkipSite& s : r.sites)
        if (s.site == 0x3410) ends.push_back(s.retraces);
    ASSERT_GE(ends.size(), 3u);
    for (size_t i = 1; i < ends.size(); i++) EXPECT_EQ((uint16_t)(ends[i] - ends[i - 1]), 4 * 16) << "pass " << i + 1;
}

TEST_F(OpSceneSteps, ThePageAlternationFadesOutOnTheTickCounter) {
    // The retrace counter is far past every cue; the fade-out waits for 120h
    // ticks from the fade-in's start and for the fade-in's end.
    for (uint16_t off : {0x29E8, 0x2B34}) {
        SCOPED_TRACE(off);
        SceneCase c = scene(off);
        c.preset = 0x8000;
        SceneRun r = run_scene(c);
        ASSERT_TRUE(r.returned);
        ASSERT_GE(opt_decoder_calls.size(), 1u);
        EXPECT_EQ(opt_decoder_calls[0].tag, off == 0x29E8 ? "CAPTN2.KT" : "CAPTN3.KT");
        uint16_t at_caption = (uint16_t)(opt_decoder_calls[0].retraces - r.start_retraces);
        EXPECT_GE(at_caption, 0x120 + 16 * 2);
        EXPECT_LE(at_caption, 0x120 + 16 * 2 + 6);
        // The port writes bypassed the page bytes; the display set-up put
        // them back before the caption.
        EXPECT_EQ(b(OP_SHOWN_PAGE) ^ b(OP_DRAWN_PAGE), 1);
    }
}

TEST_F(OpSceneSteps, TheBrighteningKeepsEntries1And2AndStopsAt15) {
    SceneCase c = scene(0x261A);
    OptPicture kept1 = opt_picture("KEPT1", 0, 0, 80, 400, 0, 3);
    KtBytes p2_at_skip;
    at_site = [&](uint16_t site) {
        if (site == 0x27AB && p2_at_skip.empty())
            for (int i = 0; i < 48; i++) p2_at_skip.push_back(b((uint16_t)(OP_P2 + i)));
    };
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    for (int e = 0; e < 16; e++)
        for (int k = 0; k < 3; k++) {
            uint8_t want = (e == 1 || e == 2) ? kept1.palette[3 * e + k] : 15;
            EXPECT_EQ(b((uint16_t)(OP_P2 + 3 * e + k)), want) << e << "/" << k;
        }
    // A skip at the end of the first pass leaves that one pass.
    ASSERT_EQ(p2_at_skip.size(), 48u);
    r = run_scene(c, 0x27AB);
    EXPECT_TRUE(r.cf);
    for (int e = 0; e < 16; e++)
        for (int k = 0; k < 3; k++) {
            uint8_t v = kept1.palette[3 * e + k];
            uint8_t want = (e == 1 || e == 2) ? v : (uint8_t)(v + 1 > 15 ? 15 : v + 1);
            EXPECT_EQ(b((uint16_t)(OP_P2 + 3 * e + k)), want) << e << "/" << k;
            EXPECT_EQ(p2_at_skip[(size_t)(3 * e + k)], want);
        }
}

TEST_F(OpSceneSteps, TheLastSceneScrollsBack100LinesAfterItsPlus50) {
    SceneCase c = scene(0x352C);
    uint16_t start_at_fade = 0xFFFF, lines_at_fade = 0xFFFF;
    uint32_t sad1 = 0;
    at_site = [&](uint16_t site) {
        if (site == 0x3653 && start_at_fade == 0xFFFF) {
            start_at_fade = w(0x39CE);
            lines_at_fade = w(0x39D1);
            sad1 = video_sad1();
        }
    };
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    // -50 overall: area 1 shows plane lines 350-399 at the top.
    EXPECT_EQ(start_at_fade, 350 * 40);
    EXPECT_EQ(lines_at_fade, 50);
    EXPECT_EQ(sad1, 350u * 40);
    // The caption held 450 ticks from its start, then faded to black.
    ASSERT_FALSE(opt_decoder_calls.empty());
    EXPECT_EQ(opt_decoder_calls.back().tag, "CAPTN7.KT");
    uint16_t after = (uint16_t)(r.end_retraces - opt_decoder_calls.back().retraces);
    EXPECT_GE(after, 0x1C2 + 16 * 4);
    EXPECT_LE(after, 0x1C2 + 16 * 4 + 4);
}

TEST_F(OpSceneSteps, TheTextWipesRevealThreeRectanglesThenTheLayerIsCleared) {
    SceneCase c = scene(0x2D42);
    // At each skip test inside the wipes: the glyph of a cell of each of
    // the three rectangles (the second and third share row 12; the cell of
    // the third is in row 13).
    std::vector<std::string> seen;
    at_site = [&](uint16_t site) {
        if (site != 0x2F09) return;
        const uint8_t* t = cpu->mem + 0xA0000;
        char item[32];
        snprintf(item, sizeof item, "%02x%02x %02x%02x %02x%02x", t[0x1E0] + 0x20, t[0x1E1], t[0x21C] + 0x20,
                 t[0x21D], t[0x85C] + 0x20, t[0x85D]);
        seen.push_back(item);
    };
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    ASSERT_EQ(seen.size(), 48u);
    EXPECT_EQ(seen[0], "7621 7621 7621");
    EXPECT_EQ(seen[15], "7630 7621 7621");
    EXPECT_EQ(seen[16], "7630 7621 7621");
    EXPECT_EQ(seen[31], "7630 7630 7621");
    EXPECT_EQ(seen[47], "7630 7630 7630");
    // X6: the layer cleared with 7630h, palette 399Eh, the drawn page cleared.
    const uint8_t* t = cpu->mem + 0xA0000;
    int wrong = 0;
    for (int off = 0; off < 25 * 160; off += 4) wrong += t[off] != 0x56 || t[off + 1] != 0x30 || t[off + 2] != 0xD6;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(video_palette.palette_rgb[15][0], 0);
    int drawn = video_vram.access_page, lit = 0;
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 32000; off += 97) lit += vram(drawn, plane, off) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(w(OP_HOOK_OFF), OP_HOOK_NONE);
}

TEST_F(OpSceneSteps, TheFirstSceneEndsWhiteThenBlackAndGivesBackTheSegmentList) {
    SceneCase c = scene(0x128C);
    bool white = false;
    at_site = [&](uint16_t site) {
        if (site != 0x15FD) return;
        white = true;
        for (int e = 0; e < 16; e++)
            for (int k = 0; k < 3; k++) white = white && video_palette.palette_rgb[e][k] == 15;
    };
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    EXPECT_TRUE(white);
    for (int e = 0; e < 16; e++) EXPECT_EQ(video_palette.palette_rgb[e][1], 0);
    // The seven pictures of the segment list are given back; the four kept
    // for the next scenes stay allocated.
    for (int i = 0; i < 7; i++) {
        uint16_t s = w((uint16_t)(OP_SEGMENT_LIST + 2 * i));
        EXPECT_NE(s, 0);
        for (int k = 0; k < dos_block_count; k++) EXPECT_NE(dos_blocks[k].segment, s) << i;
    }
    EXPECT_EQ(w((uint16_t)(OP_SEGMENT_LIST + 14)), 0);
    for (uint16_t k : {OP_KEPT1, OP_KEPT2, OP_KEPT3, OP_KEPT4}) {
        uint16_t kept = w(k);
        bool allocated = false;
        for (int i = 0; i < dos_block_count; i++) allocated = allocated || dos_blocks[i].segment == kept;
        EXPECT_TRUE(allocated) << k;
    }
}

TEST_F(OpSceneSteps, FailedPicturesEndTheSceneExceptWhereTheyAreNotTested) {
    // 19C8h: its kept picture rejected: CF = 1 through X1.
    kept_files[3] = KtBytes(64, 0x42);
    SceneRun r = run_scene(scene(0x19C8));
    ASSERT_TRUE(r.returned);
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.decodes.size(), 1u);
    EXPECT_EQ(r.hook, OP_HOOK_NONE);
    // 1788h does not test its first decode: it goes on to the end.
    kept_files[0] = KtBytes(64, 0x42);
    r = run_scene(scene(0x1788));
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    EXPECT_EQ(joined(r.decodes, 3), " b1 P1, KEPT2 b1 P2, KEPT3 b1 P5");
    // 20B4h passes over a list picture that fails.
    kept_files[0] = opt_picture_file(opt_picture("KEPT1", 0, 0, 80, 400, 0, 3));
    put_game_file(opt_name_at(0x37EC), KtBytes(64, 0x42));
    r = run_scene(scene(0x20B4));
    ASSERT_TRUE(r.returned);
    EXPECT_FALSE(r.cf);
    EXPECT_EQ(joined(r.decodes, 5), "KEPT1 vram P1, P37B0.KT b1 P2, P37E2.KT b1 P3,  b1 P3, P37F6.KT b1 P3");
}

// 1788h's morph back to P1: the JNZ of its wait for the scroll's end at
// 1885h, MOV CX,16, then per pass the tick wait (its JNZ at 18A4h), SI, DI,
// the blend step's call and the LOOP at 18B1h right after it: the LOOP comes
// four instructions after the blend step's last polling point (its POPF,
// POPA, RET and the LOOP itself).
TEST_F(OpSceneSteps, TheMorphLoopOf1788hWaitsAndLoopsAtItsStatedOffsets) {
    std::vector<KtPoll> polls;
    {
        KtPollRecorder rec;
        SceneRun r = run_scene(scene(0x1788));
        ASSERT_TRUE(r.returned);
        polls = kt_polls();
    }
    int loops = 0, waits = 0, stale = 0;
    uint64_t last_blend = 0;
    for (const KtPoll& p : polls) {
        const uint16_t off = (uint16_t)p.key;
        if (off == 0x0D99) last_blend = p.cycles;
        if (off == 0x18A4) waits++;
        if (off == 0x18A0 || off == 0x18AF) stale++;
        if (off == 0x18B1) {
            loops++;
            EXPECT_EQ(p.cycles - last_blend, 4u) << "pass " << loops;
        }
    }
    EXPECT_EQ(loops, 16);
    EXPECT_GE(waits, 16);
    EXPECT_EQ(stale, 0);
}

TEST_F(OpSceneSteps, ThePcmFlashCallsThePcmDriverOnlyWithABoard) {
    SceneCase c = scene(0x21B6);
    kt_int_calls.clear();
    SceneRun r = run_scene(c);
    ASSERT_TRUE(r.returned);
    std::vector<KtIntCall> pcm = kt_int_calls_of(0x63);
    ASSERT_EQ(pcm.size(), 2u);
    EXPECT_EQ(pcm[0].ax, 0x0071);
    EXPECT_EQ(pcm[1].ax, 0x0371);
    for (const KtIntCall& k : pcm) {
        EXPECT_EQ(k.bx & 0xFF, 0);
        EXPECT_EQ(k.cx, 0x1F01);
        EXPECT_EQ(k.dx, 0x4B40);
        EXPECT_EQ(k.es, seg);
    }
    set_b(0x39F0, 0xFF);
    kt_int_calls.clear();
    uint16_t took = (uint16_t)(r.end_retraces - r.start_retraces);
    r = run_scene(c);
    EXPECT_TRUE(kt_int_calls_of(0x63).empty());
    uint16_t silent = (uint16_t)(r.end_retraces - r.start_retraces);
    EXPECT_LE(silent > took ? silent - took : took - silent, 3);
}

TEST_F(OpSceneSteps, ExitsThatResetTheDisplay) {
    // 1ED6h (X3) keeps its finished scroll hook and resets the scroll; 1788h
    // (X5) skipped in its cycle clears both pages and resets the scroll too.
    SceneRun r = run_scene(scene(0x1ED6));
    EXPECT_EQ(r.hook, OP_HOOK_SCROLL);
    EXPECT_EQ(b(OP_SCROLL_RUN), 0);
    EXPECT_EQ(w(0x39CE), 0);
    EXPECT_EQ(w(0x39D1), 400);
    r = run_scene(scene(0x1788), 0x187B);
    ASSERT_TRUE(r.returned);
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.hook, OP_HOOK_NONE);
    EXPECT_EQ(w(0x39CE), 0);
    EXPECT_EQ(w(0x39D1), 400);
    int lit = 0;
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < 32000; off += 89) lit += vram(page, plane, off) != 0;
    EXPECT_EQ(lit, 0);
}

// ---------------------------------------------------------------------------
// The caption.

TEST_F(OpSceneSteps, ACaptionLoadsTheNumberedPictureAndFadesItIn) {
    uint16_t scene_ss = w(OP_SCENE_SS), scene_sp = w(OP_SCENE_SP);
    uint8_t shown = b(OP_SHOWN_PAGE);
    cpu->bx = 0x1234;
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    cpu->ax = 7;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_372c, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(changed(regs), "flags");
    EXPECT_EQ(b(0x37AA), '7');
    ASSERT_EQ(opt_decoder_calls.size(), 1u);
    EXPECT_EQ(opt_decoder_calls[0].tag, "CAPTN7.KT");
    EXPECT_EQ(opt_decoder_calls[0].di, OP_P5);
    // Drawn on the page that was shown, which is shown again for the fade.
    EXPECT_EQ(opt_decoder_calls[0].access_page, shown);
    EXPECT_EQ(b(OP_SHOWN_PAGE), shown);
    OptPicture p = opt_picture("CAPTN7.KT", 10, 180, 60, 40, 0, 15);
    for (int e = 0; e < 16; e++) EXPECT_EQ(video_palette.palette_rgb[e][1], p.palette[3 * e + 0]) << e;
    EXPECT_EQ(w(OP_SCENE_SS), scene_ss);
    EXPECT_EQ(w(OP_SCENE_SP), scene_sp);
    EXPECT_EQ(w(0x378A), seg);
    // A key waiting: CF = 1 after the decode, before the fade.
    press_key();
    opt_decoder_calls.clear();
    cpu->ax = 1;
    ASSERT_TRUE(kt_near_call(*cpu, op_372c, 0x0204));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(opt_decoder_calls.size(), 1u);
    EXPECT_EQ(b(0x37AA), '1');
    // A rejected caption: CF = 1.
    put_game_file("CAPTN2.KT", KtBytes(70, 1));
    cpu->ax = 2;
    ASSERT_TRUE(kt_near_call(*cpu, op_372c, 0x0204));
    EXPECT_TRUE(cpu->flags & RT_CF);
}

// ---------------------------------------------------------------------------
// Whole runs of the table.

struct OpWholeRun : OpScenesTest {
    void SetUp() override {
        OpScenesTest::SetUp();
        kt_setenv("KESTO_CYCLES", "3000");
        start_machine("none");
    }
    void TearDown() override {
        kt_setenv("KESTO_CYCLES", nullptr);
        OpScenesTest::TearDown();
    }
    // Index of the decodes of each pass: a pass begins with 37B0h into
    // buffer 1 at a retrace count below 10.
    std::vector<size_t> passes() {
        std::vector<size_t> at;
        for (size_t i = 0; i < opt_decoder_calls.size(); i++)
            if (opt_decoder_calls[i].tag == "P37B0.KT" && opt_decoder_calls[i].al == 1 &&
                opt_decoder_calls[i].retraces < 10)
                at.push_back(i);
        return at;
    }
};

TEST_F(OpWholeRun, TheTableLoopsUntilAKeyEndsItWithTheFadeAndExitCode1) {
    key_at_frame(24000);
    int code = run_whole();
    EXPECT_EQ(code & 0xFF, 1);
    EXPECT_GE(pc98_frame_counter(), 24000);
    std::vector<size_t> at = passes();
    ASSERT_EQ(at.size(), 2u);
    // The second pass repeats the first from its first scene.
    size_t n = at[1] - at[0];
    EXPECT_GT(n, 70u);
    for (size_t i = 0; i < n && at[1] + i < opt_decoder_calls.size(); i++)
        EXPECT_EQ(opt_decoder_calls[at[1] + i].tag, opt_decoder_calls[at[0] + i].tag) << i;
    // The pictures of the first pass, the flashes left out: each scene
    // decodes what the scenes before it loaded or left in the buffers.
    std::string first_pass;
    for (size_t i = at[0]; i < at[1]; i++) {
        const OptDecodeCall& d = opt_decoder_calls[i];
        bool flash = d.al == 0 && (d.tag == "P37BA.KT" || d.tag == "P37C4.KT" || d.tag == "P37CE.KT" ||
                                   d.tag == "P37D8.KT" || d.tag == "P37E2.KT");
        if (flash) continue;
        std::string t = d.tag.substr(0, d.tag.find('.'));
        first_pass += (first_pass.empty() ? "" : " ") + t + (d.al ? "/b" : "/v");
    }
    EXPECT_EQ(first_pass,
              "P37B0/b P37E2/b P37EC/b P37F6/b "                 // 128C
              "P380E/b P3818/b P3825/b "                         // 1788: three kept by 128C
              "P3831/v P383B/b P3845/b "                         // 19C8: the fourth kept
              "P384F/b "                                         // 1BA8: kept by 19C8
              "P385A/v P3864/v P386E/b P3878/b "                 // 1DDE
              "P3882/v P37B0/b P37E2/b P37EC/b P37F6/b "         // 20B4
              "P388C/v P3896/b P38A0/b "                         // 2374
              "P38AA/b P38BF/b P38B4/v P38CA/b CAPTN1/v "        // 261A
              "CAPTN2/v P38D5/v CAPTN3/v P38E0/v "               // 29E8, 2B34: kept by 261A
              "P38EA/v P38F4/b P38FE/b CAPTN4/v "                // 2C5A
              "P3908/b P3914/b CAPTN5/v "                        // 2F14
              "CAPTN6/v P392A/v P3935/v P3940/v P394B/v P3920/v "  // 325E
              "P3956/b P3962/b CAPTN7/v");                       // 352C
    // Cue times: a scene's last cue, its fade-out (17 settings, 4 ticks
    // apart), then the next scene's first picture.
    struct Cue {
        const char* tag;
        uint16_t cue;
    } cues[] = {{"P384F.KT", 0x1200}, {"P3882.KT", 0x1C00}, {"P38AA.KT", 0x02B0},
                {"CAPTN1.KT", 0x0780 + 16 * 7 + 60}, {"CAPTN4.KT", 0x1100}, {"CAPTN5.KT", 0x18D0},
                {"CAPTN7.KT", 0x2600}};
    for (const Cue& q : cues) {
        SCOPED_TRACE(q.tag);
        size_t i = at[0];
        while (i < at[1] && opt_decoder_calls[i].tag != q.tag) i++;
        ASSERT_LT(i, at[1]);
        EXPECT_GE(opt_decoder_calls[i].retraces, q.cue + 16 * 4);
        EXPECT_LE(opt_decoder_calls[i].retraces, q.cue + 16 * 4 + 24);
    }
    // The skip: the music faded at speed 20 and waited for, then stopped.
    std::string trace = kt_int_trace(kt_int_calls_of(0x60));
    size_t fade = trace.rfind("60:02");
    ASSERT_NE(fade, std::string::npos);
    EXPECT_NE(trace.find("60:08", fade), std::string::npos);
    EXPECT_NE(trace.find("60:01 60:04 60:0d", fade), std::string::npos);
    for (const KtIntCall& k : kt_int_calls_of(0x60))
        if ((k.ax >> 8) == 0x02) {
            EXPECT_EQ(k.ax & 0xFF, 0x14);
        }
}

TEST_F(OpWholeRun, AJoystickButtonEndsIt) {
    button_from_frame(3000);
    int code = run_whole();
    EXPECT_EQ(code & 0xFF, 1);
    EXPECT_LT(pc98_frame_counter(), 3100);
    EXPECT_EQ(passes().size(), 1u);
}

// Frames at points of the first pass, for a look (KT_FRAME_DIR keeps them).
TEST_F(OpWholeRun, FramesOfTheFirstPass) {
    static OpWholeRun* self;
    self = this;
    static int shots;
    shots = 0;
    kt_sound.on_joystick = [](CpuState*) {
        static const int32_t at[] = {700, 2200, 3500, 4800, 7000, 7900, 8700, 12000, 14500};
        int32_t f = pc98_frame_counter();
        if (shots < 9 && f >= at[shots]) {
            char name[32];
            snprintf(name, sizeof name, "pass_%05d", f);
            EXPECT_FALSE(self->dump_frame(name).empty());
            shots++;
        }
        if (f >= 14600) {
            host_key_change(0x1C, 1);
            host_key_change(0x1C, 0);
        }
    };
    EXPECT_EQ(run_whole() & 0xFF, 1);
    EXPECT_EQ(shots, 9);
}

}  // namespace

}  // namespace scenes_test
