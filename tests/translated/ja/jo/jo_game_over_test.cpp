// The game-over menu over the fake driver, against a model of the menu
// written here: moves by whole input words, the step counter of service 30,
// the cursor, the three lines, and the three choices with where each leads;
// and the string routines' characters, spaces and registers.
#include <sys/stat.h>

#include "tests/support/kt_disk.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"
#include "translated/ja/jo/jo_continue_rule.h"

namespace jo_game_over_test {

namespace {

struct JoGameOver : JoMenusTest {
    void SetUp() override {
        JoMenusTest::SetUp();
        // The step table: distinct bytes at 00A8h-00AFh.
        for (int i = 0; i < 8; i++) set8((uint16_t)(0x00A8 + i), (uint8_t)(0xB0 + i));
        put_string(0x007B, {0x8250, 0x8140});
        put_string(0x008A, {0x8251});
        put_string(0x0099, {0x8252});
    }
    // Runs the menu up to the drawing of frame n (counted from 1), after
    // that frame's input was taken: the main layer's driver set-up (service
    // 9) is the first driver call of a frame's drawing with the back layer
    // off.
    void run_frames_of_menu(int n) {
        kt_jo_stop_at(kt_jo_grp(0, 9), n);
        EXPECT_TRUE(run(jo_game_over_menu));
        // The stop came inside the driver: the program's own segments,
        // stack and module back for the next run.
        cpu->cs = L;
        cpu->ds = cpu->es = data_seg();
        cpu->ss = (uint16_t)(L + JO_SEG_STACK);
        cpu->sp = JO_STACK_TOP;
        cpu->flags = 0x0202;
        cpu->module = twin;
        cpu->load_seg = L;
    }
    // Draws the string at 4000h by `fn` from x 30h, DX 7712h (DI for the
    // driver) in colour 5: every register kept, and the driver's calls of
    // the routine's service are `drawn` (code, x), DL the colour.
    using Drawn = std::vector<std::pair<uint16_t, uint16_t>>;
    void expect_drawn(TranslatedFn fn, const Drawn& drawn) {
        const int service = fn == jo_draw_string ? 26 : 27;
        kt_jo_calls.clear();
        kt_jo_mark_registers(cpu, 0x3333);
        cpu->si = 0x4000;
        cpu->cx = 0x30;
        cpu->dx = 0x7712;
        cpu->bx = 0x0005;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(fn));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        std::vector<KtJoCall> got = grp_calls(service);
        ASSERT_EQ(got.size(), drawn.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].regs.bx, drawn[i].first) << i;
            EXPECT_EQ(got[i].regs.cx, drawn[i].second) << i;
            EXPECT_EQ(got[i].regs.di, 0x7712) << i;
            EXPECT_EQ(got[i].regs.dx, 0x7705) << i;  // DL = the colour, DH as given
        }
    }
};

TEST_F(JoGameOver, MovesByWholeInputWords) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        uint16_t choice;
        std::vector<int> effects;
    } cases[] = {
        {"up with a button", {0x11}, 0, {}},
        {"down with a button", {0x12}, 0, {}},
        {"up at 0", {0x01}, 0, {}},
        {"down", {0x02}, 1, {35}},
        {"down to 2 and again", {0x02, 0x02, 0x02}, 2, {35, 35}},
        {"down, down, up", {0x02, 0x02, 0x01}, 1, {35, 35, 35}},
        {"up and down together", {0x03}, 0, {}},
        {"left, right", {0x04, 0x08}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_recorder_reset();
        kt_int_calls.clear();
        script(c.words);
        run_frames_of_menu((int)c.words.size());
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.choice);
        EXPECT_EQ(effects(), c.effects);
    }
}

TEST_F(JoGameOver, StepCounterCursorAndLinesOfEachFrame) {
    // Down on frame 1, then nothing.
    script({0, 0x02, 0});
    run_frames_of_menu(10);  // nine frames drawn
    std::vector<KtJoCall> steps = grp_calls(30), cursors = grp_calls(5), chars = grp_calls(26);
    ASSERT_EQ(steps.size(), 9u);
    ASSERT_EQ(cursors.size(), 9u);
    for (int f = 0; f < 9; f++) {
        SCOPED_TRACE(f);
        // The counter is raised before it is read: 1 on the first frame, 7
        // from the seventh on; the byte at 00A8h is never used.
        int step = f + 1 < 7 ? f + 1 : 7;
        EXPECT_EQ(steps[f].regs.si, 0x00A8 + step);
        EXPECT_EQ(rt_lo(steps[f].regs.dx), 0xB0 + step);
        // The cursor: frame 1, 2, 3, 0 ...; 9 lower on frame 1.
        int anim = (f + 1) & 3;
        int choice = f >= 1 ? 1 : 0;
        EXPECT_EQ(cursors[f].regs.bx, 0x0111 + anim);
        EXPECT_EQ(cursors[f].regs.cx, 0x18);
        EXPECT_EQ(cursors[f].regs.dx, 0x7A + 16 * choice + (anim == 1 ? 9 : 0));
        EXPECT_EQ(cursors[f].regs.si, JO_SLOT_TABLES);
        EXPECT_EQ(cursors[f].regs.di, JO_SLOT_SHEETS);
    }
    // Per frame the three lines, the space of the first undrawn.
    ASSERT_EQ(chars.size(), 27u);
    const uint16_t codes[3] = {0x8250, 0x8251, 0x8252};
    const uint16_t ys[3] = {0x6D, 0x7E, 0x8F};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(chars[i].regs.bx, codes[i]);
        EXPECT_EQ(chars[i].regs.cx, 0x1C);
        EXPECT_EQ(chars[i].regs.di, ys[i]);
        EXPECT_EQ(rt_lo(chars[i].regs.dx), 2);
    }
    // The background redrawn before each frame's service 30: with the back
    // layer, the front layer and the doors off, the main layer's set-up,
    // front-layer switch and drawing (services 9, 25, 3).
    std::vector<int> services;
    for (const KtJoCall& c : kt_jo_calls_of(kt_jo_grp_names[0])) services.push_back((c.off - kt_jo_grp(0, 0)) / 4);
    int frames = 0;
    for (size_t i = 0; i < services.size(); i++) {
        if (services[i] != 30) continue;
        SCOPED_TRACE(frames);
        ASSERT_GE(i, 3u);
        EXPECT_EQ(std::vector<int>(services.begin() + (long)i - 3, services.begin() + (long)i),
                  (std::vector<int>{9, 25, 3}));
        frames++;
    }
    EXPECT_EQ(frames, 9);
}

TEST_F(JoGameOver, RetryKeepsTheStageAndStartsItAgainOnTheSavedStack) {
    set8(JO_STAGE, 4);
    set16(JO_RESTART_SP, 0x03F0);
    set16(JO_RESTART_SS, (uint16_t)(L + JO_SEG_STACK));
    // A game state that the new-game state replaces: weapon 0, energy 10,
    // time 7999, no keys, health 6 and two stock lives.
    set8(JO_SPECIAL_WEAPON, 3);
    set8(JO_SPECIAL_ENERGY, 0x33);
    set16(JO_GAUGE, 0x1234);
    set8(JO_HEALTH, 1);
    set8(JO_COUNT_99, 9);
    set8(JO_ITEM_COUNTS, 5);
    set8(JO_ITEM_COUNTS + 3, 7);
    script({0x10});
    // Stopped in the stage title of the stage start, entered on the saved
    // stack (its return offset 00BCh right below the saved SP).
    kt_jo_stop_in_stage_title(0x03F0 - 2);
    ASSERT_TRUE(run(jo_game_over_menu));
    EXPECT_EQ(effects(), std::vector<int>{46});
    std::vector<KtJoCall> fades = grp_calls(14);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].regs.si, JO_STAGE_PALETTE);
    EXPECT_EQ(cpu->ss, L + JO_SEG_STACK);
    EXPECT_EQ(kt_jo_stage_title_entry(cpu, 0x03F0 - 2).ret, 0x00BC);
    EXPECT_EQ(var8(JO_STAGE), 4);
    // the new-game state
    EXPECT_EQ(var8(JO_SPECIAL_WEAPON), 0);
    EXPECT_EQ(var8(JO_SPECIAL_ENERGY), 10);
    EXPECT_EQ(var16(JO_GAUGE), 7999);
    EXPECT_EQ(var8(JO_HEALTH), 6);
    EXPECT_EQ(var8(JO_COUNT_99), 2);
    EXPECT_EQ(var8(JO_ITEM_COUNTS), 0);
    EXPECT_EQ(var8(JO_ITEM_COUNTS + 3), 0);
}

TEST_F(JoGameOver, SaveAndTitleWritesTheStageTitleDoesNot) {
    for (int i = 0; i < 16; i++) set8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(0x11 * i + 3));
    put_name(JO_CONTINUE_NAME, "GAMEDATA.CFG");
    std::string file = save_dir + "/GAMEDATA.CFG";
    struct Case {
        std::vector<uint16_t> words;
        bool writes;
    } cases[] = {{{0x02, 0x20}, true}, {{0x02, 0x02, 0x10}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writes);
        remove(file.c_str());
        kt_jo_recorder_reset();
        kt_int_calls.clear();
        set8(JO_STAGE, 6);
        script(c.words);
        kt_jo_stop_at(kt_jo_grp(0, 10));  // the title's first driver call, after the restart point
        ASSERT_TRUE(run(jo_game_over_menu));
        EXPECT_EQ(effects().back(), 46);
        EXPECT_EQ(var8(JO_STAGE), 0);  // from DL = 0 at the restart point
        EXPECT_EQ(kt_jo_calls.back().regs.ss, L + JO_SEG_STACK);
        // The fresh stack: the title's return, its saves, the gate's call.
        EXPECT_EQ(kt_jo_calls.back().regs.ds, data_seg());
        if (!c.writes) {
            struct stat st;
            EXPECT_NE(stat(file.c_str(), &st), 0);
            continue;
        }
        uint8_t ref[16], want[16];
        for (int i = 0; i < 16; i++) ref[i] = (uint8_t)(0x11 * i + 3);
        replay_continue_record(ref, 6, want);
        EXPECT_EQ(kt_read_file(file), KtBytes(want, want + 16));
    }
}

// ---------------------------------------------------------------------------
// Strings.

TEST_F(JoGameOver, StringsDrawTheirCharactersAndPassSpaces) {
    struct Case {
        const char* name;
        std::vector<uint16_t> codes;  // 0 ends
        Drawn drawn;  // code, x
    } cases[] = {
        {"empty", {}, {}},
        {"spaces only", {0x8140, 0x8140, 0x8140}, {}},
        {"characters and spaces", {0x8260, 0x8140, 0x8140, 0x8261, 0x889F},
         {{0x8260, 0x30}, {0x8261, 0x3C}, {0x889F, 0x40}}},
        {"a space between two", {0x8260, 0x8140, 0x8261}, {{0x8260, 0x30}, {0x8261, 0x38}}},
    };
    for (TranslatedFn fn : {jo_draw_string, jo_draw_string_27}) {
        int service = fn == jo_draw_string ? 26 : 27;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " service " << service);
            put_string(0x4000, c.codes);
            expect_drawn(fn, c.drawn);
        }
    }
}

// The same bytes under each build: the Japanese build reads them as
// double-byte codes (8140h passed undrawn, CX + 4), the English build draws
// every byte as 82h:byte, spaces too, with CX + 2.
struct JoStringsBuilds : JoGameOver, KtJoBuild {
    JoStringsBuilds() { program = GetParam(); }
};

TEST_P(JoStringsBuilds, EachBuildReadsTheBytesItsOwnWay) {
    const bool english = program == &en_jo_module;
    put_string(0x4000, {0x8260, 0x8140, 0x8261});
    const Drawn want = english ? Drawn{{0x8282, 0x30}, {0x8260, 0x32}, {0x8281, 0x34},
                                       {0x8240, 0x36}, {0x8282, 0x38}, {0x8261, 0x3A}}
                               : Drawn{{0x8260, 0x30}, {0x8261, 0x38}};
    for (TranslatedFn fn : {jo_draw_string, jo_draw_string_27}) {
        SCOPED_TRACE(fn == jo_draw_string ? "service 26" : "service 27");
        expect_drawn(fn, want);
    }
}

KT_JO_BUILDS(JoStringsBuilds);

}  // namespace

}  // namespace jo_game_over_test
