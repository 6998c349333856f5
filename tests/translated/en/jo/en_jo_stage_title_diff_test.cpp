// The English build's stage start: the stage title with its helpers, the
// visual scene and the picture after a cleared stage, against their
// instructions rebuilt at their offsets and run by the interpreter, over
// the fake driver, the fake pictures and a fake visual-scene overlay. Both
// runs must agree in registers, memory, both VRAM pages, instruction counts
// and polling points; the visits of each loop's polling point are checked
// against what the sequence is to do in each case. The vertical-sync wait
// runs from its rebuilt bytes too, on a clock of 60 instructions per
// millisecond, so that its 120-sync waits stay short.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_stage_title_listing.h"
#include "tests/translated/en/jo/en_jo_vsync_listing.h"
#include "tests/translated/ja/jo/jo_stage_title_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_stage_title_diff_test {

namespace {

// The input word of both runs, by how often one polling point has been
// visited: `word` from its `after`-th visit on (0: from the first polling
// point of the run), 0 before. Set again at every polling point, so that
// each run starts from no button.
struct Press {
    uint16_t key = 0;
    size_t after = 0;
    uint16_t word = 0;
    uint16_t before = 0;
};
Press g_press;
size_t g_seen;     // visits of g_press.key in the current run
int g_held = -1;   // the word held now (-1: none set in this run)
void press_hook(CpuState*, const KtPoll& p) {
    if (kt_polls().size() == 1) {  // a run's first polling point
        g_seen = 0;
        g_held = -1;
    }
    if (g_press.key && (uint16_t)p.key == g_press.key) g_seen++;
    uint16_t word = g_seen >= g_press.after ? g_press.word : g_press.before;
    if (word == g_held) return;
    JoMenusTest::hold(word);
    g_held = word;
}

// Visits of each stated polling point in one run.
struct Visits {
    uint16_t key;
    size_t count;
};

struct EnJoStageTitle : JoStageTitleTest {
    EnJoStageTitle() { program = &en_jo_module; }
    KtBytes title, scene, picture, vsync;

    void SetUp() override {
        JoStageTitleTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_stage_title_listing(data_seg()), &title, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_scene_listing(data_seg(), (uint16_t)(L + JO_SEG_ENEMY_AREA),
                                                (uint16_t)(L + JO_SEG_MAP)),
                            &scene, &error))
            << error;
        ASSERT_TRUE(kt_nasm(en_jo_picture_listing(), &picture, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_vsync_listing(), &vsync, &error)) << error;
        pc98_clock.cycles_per_ms = 60;
        pc98_clock.ns_per_cycle = 1000000.0 / 60;
        put_game_file("VORADA.COM", kt_jo_scene_file());
        kt_jo_add_scene();
    }
    void TearDown() override {
        kt_jo_scene_answer = nullptr;
        hold(0);
        JoStageTitleTest::TearDown();
    }

    // Both runs of a routine from the machine as it stands; the end must be
    // a return unless stop_key is given.
    KtDiffResult diff(uint16_t entry, TranslatedFn fn, const std::string& name, uint16_t stop_key = 0) {
        // The program as it stands in memory.
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x15A0, vsync);
        kt_image_put(now, 0x5C7C, title);
        // The scene's bytes up to its table, which the test has put.
        kt_image_put(now, 0x609F, KtBytes(scene.begin(), scene.begin() + (0x60F8 - 0x609F)));
        kt_image_put(now, 0x62B6, picture);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call},
                     {0x1BDB, jo_read_input},
                     {0x1DF5, jo_flush_keys},
                     {0x198A, jo_load_magload},
                     {0x19A6, jo_load_picture},
                     {0x1A4C, jo_decode_mag},
                     {0x1AA5, jo_decode_mag_buffered},
                     {0x17E4, jo_load_driver},
                     {0x1BAF, jo_load_vorada},
                     {0x68A8, jo_load_music},
                     {0x69EF, jo_load_effects},
                     {0x691B, jo_music_start_exclusive},
                     {0x693C, jo_music_fade_out}};
        if (entry != 0x609F) s.callees.push_back({0x609F, jo_run_vorada_scene});
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA), (uint16_t)(L + JO_SEG_ENEMY_AREA)};
        s.on_poll = press_hook;
        s.max_instructions = 60000000;
        if (stop_key) {
            s.stop_key = stop_key;
            s.stop_count = 1;
        }
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&, entry](CpuState* c) {
                                                   kt_jo_mark_registers(c, 0x3333);
                                                   // The picture is entered with the data
                                                   // segment; the others set their own.
                                                   c->ds = entry == 0x62B6 ? data_seg() : 0x1234;
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   c->flags |= RT_IF;  // the vertical syncs arrive
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, stop_key ? "stop" : "return") << name;
        EXPECT_EQ(r.translation.end, stop_key ? "stop" : "return") << name;
        return r;
    }
    // The picture after a cleared stage named at A400h, its song and
    // effects; slot 3, where the picture is read, above the program.
    void put_picture_files() {
        KtBytes pic = kt_pattern(0x300, 41);
        pic[0] = PIC_LATE;
        put_game_file("KTPIC.MAG", pic);
        put_game_file("KTPIC.M", kt_pattern(0x180, 42));
        put_game_file("KTPIC.EFC", kt_pattern(0x90, 43));
        put_name(0xA400, "KTPIC.MAG");
        put_name(0x9CEE, "KTPIC.M");
        put_name(0x9D1B, "KTPIC.EFC");
        kt_sound.status = 0;
        set16(JO_SLOT_LOAD_AT + 12, 0x0000);
        set16(JO_SLOT_LOAD_AT + 14, (uint16_t)(L + 0x1400));
    }
    static size_t visits(const KtDiffRun& run, uint16_t key) {
        size_t n = 0;
        for (const KtPoll& p : run.polls) n += (uint16_t)p.key == key;
        return n;
    }
};

// The stage title's loops, one table over the cases that matter: a button
// held from the start, pressed after some scroll passes, in the hold, in
// either dissolve or in the last wait; the stage 0 without its extra plane;
// a scroll target of 0; the 600 passes running out before the target; stage
// 7 with both sequences; an extra picture entry FFFFh for sequence B.
TEST_F(EnJoStageTitle, StageTitleAgainstItsInstructions) {
    enum : uint16_t { PASS = 0x5DDE, HOLD = 0x5D70, STEP = 0x5DD4, LAST = 0x5DF8, OR_ALL = 0x5E92,
                      B_WAIT = 0x5EDE, B_WORD = 0x5F2E, B_LINE = 0x5F36, B_STEP = 0x5F3E, B_LAST = 0x5F56,
                      PLANE3_LINE = 0x6099 };
    struct Case {
        const char* name;
        int stage;
        uint16_t target;
        bool b_extra;  // DS:29AAh names a picture (else FFFFh)
        Press press;
        std::vector<Visits> want;
        uint16_t scroll;  // en_jo_title_scroll at the end
    } cases[] = {
        {"stage 3, a button held: A ends in its first pass", 3, 5, true, {0, 0, 0x20, 0},
         {{PASS, 0}, {HOLD, 0}, {STEP, 0}, {LAST, 0}, {OR_ALL, 0}, {PLANE3_LINE, 800}}, 0},
        {"stage 0, a button held: no extra plane", 0, 5, true, {0, 0, 0x10, 0},
         {{PASS, 0}, {PLANE3_LINE, 0}}, 0},
        {"stage 7, a button held: A, then B to its first wait", 7, 5, true, {0, 0, 0x20, 0},
         {{PASS, 0}, {HOLD, 0}, {OR_ALL, 16000}, {B_WAIT, 0}, {B_STEP, 0}, {PLANE3_LINE, 800}}, 0},
        {"stage 9 with FFFFh for B's extra picture, a button held", 9, 5, false, {0, 0, 0x30, 0},
         {{PASS, 0}, {OR_ALL, 0}, {B_WAIT, 0}, {PLANE3_LINE, 0}}, 0},
        {"stage 2, target 5, the button after three passes", 2, 5, true, {PASS, 3, 0x20, 0x0F},
         {{PASS, 3}, {HOLD, 0}, {STEP, 0}}, 3},
        {"stage 4, target 0: the hold and the dissolve in the first pass", 4, 0, true, {PASS, 2, 0x10, 0},
         {{PASS, 2}, {HOLD, 120}, {STEP, 16}, {LAST, 0}, {PLANE3_LINE, 800 + 16 * 400}}, 0},
        {"stage 6, the button after the fifth dissolve step", 6, 2, true, {STEP, 5, 0x20, 0},
         {{PASS, 2}, {HOLD, 120}, {STEP, 5}, {PLANE3_LINE, 800 + 5 * (398 + 2)}}, 2},
        {"stage 5, target 1000: the passes run out, the button in the last wait", 5, 1000, true,
         {LAST, 3, 0x20, 0}, {{PASS, 599}, {HOLD, 0}, {STEP, 0}, {LAST, 3}}, 600},
        {"stage 8, the button after B's third dissolve step", 8, 5, true, {B_STEP, 3, 0x10, 0},
         {{PASS, 0}, {OR_ALL, 16000}, {B_WAIT, 120}, {B_WORD, 3 * 16000}, {B_LINE, 3 * 400}, {B_STEP, 3},
          {B_LAST, 0}}, 0},
        {"stage 7, no button: both sequences to their ends", 7, 5, true, {0, 0, 0, 0},
         {{PASS, 599}, {HOLD, 120}, {STEP, 16}, {LAST, 120}, {OR_ALL, 16000}, {B_WAIT, 120},
          {B_WORD, 16 * 16000}, {B_LINE, 16 * 400}, {B_STEP, 16}, {B_LAST, 120}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll_ends(c.target);
        for (int s = 0; s < 3; s++)
            set16((uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * s), c.b_extra ? NAME_LATE_OVERLAY : 0xFFFF);
        set8(JO_STAGE, (uint8_t)c.stage);
        fill_vram((uint32_t)c.stage);
        g_press = c.press;
        KtDiffResult r = diff(0x5C7C, jo_stage_title, c.name);
        for (const Visits& v : c.want) EXPECT_EQ(visits(r.translation, v.key), v.count) << std::hex << v.key;
        EXPECT_EQ(var16(JO_STAGE_TITLE_SCROLL), c.scroll);
        EXPECT_EQ(var8(JO_HUD_FRAME_REQUEST), 1);
    }
}

// The extra plane, the reveal picture and the text row on their own: stage
// 0 reads no table entry, others OR both halves of their picture into plane
// E000h of the two pages; the row holds code 0080h, attribute 09h.
TEST_F(EnJoStageTitle, HelpersAgainstTheirInstructions) {
    ASSERT_TRUE(call(jo_load_magload));  // as the title has it when it calls them
    for (int stage : {0, 1, 7}) {
        SCOPED_TRACE(stage);
        set8(JO_STAGE, (uint8_t)stage);
        // Stage 0's entry names nothing loadable: a read of it would show.
        set16(JO_STAGE_TITLE_OVERLAY_NAMES, 0x0001);
        fill_vram((uint32_t)stage + 3);
        KtDiffResult r = diff(0x5F84, jo_stage_title_overlay, "extra plane");
        EXPECT_EQ(visits(r.translation, 0x6099), stage ? 800u : 0u);
        diff(0x5FCC, jo_stage_title_load_dissolve, "reveal picture");
    }
    kt_poke_bytes(*cpu, kt_lin(0xA000, 0x0F00), kt_pattern(0xA0, 7));
    kt_poke_bytes(*cpu, kt_lin(0xA200, 0x0F00), kt_pattern(0xA0, 8));
    diff(0x632F, jo_fill_bottom_text_row, "text row 24");
    for (uint16_t i = 0; i < 0x50; i++) {
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, (uint16_t)(0x0F00 + 2 * i))), 0x0080);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(0xA200, (uint16_t)(0x0F00 + 2 * i))), 0x09);
    }
}

// The visual scene: a stage without a scene (FFh), scenes entered through
// the far pointer with the dispatcher, the work area and the map and
// returned from, and scene 6 stopped at its jump to 001Ah with DX = 0.
TEST_F(EnJoStageTitle, SceneAgainstItsInstructions) {
    struct Case {
        const char* name;
        int stage;
        uint8_t scene;
    } cases[] = {
        {"stage 2 without a scene", 2, 0xFF},
        {"stage 0, scene 0", 0, 0},
        {"stage 4, scene 3", 4, 3},
        {"stage 9, scene 5", 9, 5},
        {"stage 8, scene 6: the jump to 001Ah", 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_scene_calls.clear();
        g_press = Press{};
        set8(JO_STAGE, (uint8_t)c.stage);
        kt_poke8(*cpu, kt_lin(L, (uint16_t)(JO_VORADA_SCENE_TABLE + c.stage)), c.scene);
        set16(JO_SLOT_LOAD_AT + 12, (uint16_t)(0x0130 + c.stage));
        set16(JO_SLOT_LOAD_AT + 14, (uint16_t)(L + 0x2345));
        const bool last = c.scene == 6;
        KtDiffResult r = diff(0x609F, jo_run_vorada_scene, c.name, last ? 0x60F1 : 0);
        // Each run entered the scene once, returning to 60EAh.
        ASSERT_EQ(kt_jo_scene_calls.size(), c.scene == 0xFF ? 0u : 2u);
        for (const KtJoSceneCall& k : kt_jo_scene_calls) {
            EXPECT_EQ(k.scene, c.scene);
            EXPECT_EQ(k.ret_ip, 0x60EA);
            EXPECT_EQ(k.regs.si, 0x63FC);
            EXPECT_EQ(k.regs.di, 0x0130 + c.stage);
            EXPECT_EQ(k.regs.es, L + 0x2345);
            EXPECT_EQ(k.regs.bx, L + JO_SEG_MAP);
        }
        if (last) {
            EXPECT_EQ(r.translation.regs.w[3], 0);  // DX
            EXPECT_EQ(r.translation.regs.w[8], L);  // CS
        }
        EXPECT_EQ(visits(r.translation, 0x60F1), last ? 1u : 0u);
    }
}

// The picture after a cleared stage: an entry FFFFh only shows and selects
// page 0; a picture waits for a button (30h), the other input bits read and
// flushed on every pass without ending it.
TEST_F(EnJoStageTitle, PictureAgainstItsInstructions) {
    put_picture_files();
    struct Case {
        const char* name;
        int stage;  // jo_stage after the advance
        uint16_t entry;
        Press press;
        size_t passes;
    } cases[] = {
        {"stage 4 cleared, its entry FFFFh", 5, 0xFFFF, {}, 0},
        {"stage 0 cleared, button 1 at once", 1, 0xA400, {0, 0, 0x10, 0}, 1},
        {"stage 2 cleared, directions for five passes, then button 2", 3, 0xA400, {0x6314, 5, 0x20, 0x0F}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        set8(JO_STAGE, (uint8_t)c.stage);
        set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * (c.stage - 1)), c.entry);
        pc98_out8(cpu, 0xA4, 1);
        pc98_out8(cpu, 0xA6, 1);
        fill_vram((uint32_t)c.stage);
        g_press = c.press;
        KtDiffResult r = diff(0x62B6, jo_show_picture, c.name);
        EXPECT_EQ(visits(r.translation, 0x6314), c.passes);
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_vram.access_page, 0);
        // Each run's services: none for FFFFh, else service 23, the fades
        // and services 22 and 2.
        std::vector<int> want;
        if (c.entry != 0xFFFF)
            for (int k = 0; k < 2; k++) want.insert(want.end(), {23, 13, 14, 22, 2});
        EXPECT_EQ(kt_jo_grp_numbers(0), want);
    }
}

// The census: the polling keys met in these routines' ranges, over the
// whole stage title of stage 7 (both sequences, every loop), a scene and a
// picture, run as the translation alone under the polling recorder, are
// the stated ones, and each stated key is met.
TEST_F(EnJoStageTitle, CensusOfThePollingKeys) {
    struct Range {
        uint16_t first, last;
        std::set<uint16_t> keys;
    } ranges[] = {
        {0x5C7C, 0x609E, {0x5D70, 0x5DD4, 0x5DDE, 0x5DF8, 0x5E92, 0x5EDE, 0x5F2E, 0x5F36, 0x5F3E, 0x5F56,
                          0x601C, 0x6039, 0x6056, 0x6073, 0x6091, 0x6099}},
        {0x609F, 0x60F7, {}},  // 60F1h only at scene 6's jump: the scene test
        {0x62B6, 0x6355, {0x6314}},
    };
    scroll_ends(5);
    std::map<uint16_t, size_t> met;
    {
        KtPollRecorder rec;
        kt_polls_set_hook(press_hook);
        set8(JO_STAGE, 7);
        g_press = Press{};
        ASSERT_TRUE(call(jo_stage_title));
        kt_poke8(*cpu, kt_lin(L, (uint16_t)(JO_VORADA_SCENE_TABLE + 7)), 3);
        ASSERT_TRUE(call(jo_run_vorada_scene));
        put_picture_files();  // after the title's pictures, which slot 3 took
        set16(JO_STAGE_PICTURE_NAMES + 2 * 6, 0xA400);
        g_press = Press{0x6314, 3, 0x20, 0x0F};
        ASSERT_TRUE(call(jo_show_picture));
        kt_polls_set_hook(nullptr);
        for (const KtPoll& p : kt_polls())
            if (p.key >> 16 == L) met[(uint16_t)p.key]++;
    }
    hold(0);
    for (const Range& r : ranges) {
        for (const auto& m : met)
            if (m.first >= r.first && m.first <= r.last) {
                EXPECT_TRUE(r.keys.count(m.first)) << "unstated key " << std::hex << m.first;
            }
        for (uint16_t k : r.keys) EXPECT_GT(met[k], 0u) << "stated key not met " << std::hex << k;
    }
}

}  // namespace

}  // namespace en_jo_stage_title_diff_test
