// The title over the fake driver and decoder, against a model of the menus
// written here: the set-up order, menu moves and confirmations by whole
// input words, the options screen's rows, switch and music test, leaving
// it, the cursor and the pace of a menu frame.
#include "runtime/core/dispatch.h"
#include "runtime/host/replay.h"
#include "tests/support/kt_disk.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"

namespace jo_title_test {

namespace {

// INT 18h reads left until every key is let go (-1: never).
int reads_until_release = -1;
void counting_keyboard(CpuState* cpu) {
    if (reads_until_release > 0 && --reads_until_release == 0) JoMenusTest::hold(0);
    kt_int_pass(cpu, 0x18);
}

struct JoTitle : JoMenusTest {
    void SetUp() override {
        JoMenusTest::SetUp();
        put_string(0x0022, {0x8250});
        put_string(0x0031, {0x8251});
        put_string(0x0012, {0x8252});
        for (int n = 0; n < 27; n++) {
            uint16_t at = (uint16_t)(0x5000 + 12 * n);
            char name[12];
            snprintf(name, sizeof name, "KTSONG%02d", n + 1);
            put_name(at, name);
            put8((uint16_t)(JO_TITLE_MUSIC_NAMES + 2 * n), (uint8_t)at);
            put8((uint16_t)(JO_TITLE_MUSIC_NAMES + 2 * n + 1), (uint8_t)(at >> 8));
            put_game_file(name, kt_pattern(0x30, (uint32_t)(40 + n)));
            put_game_file(std::string(name) + "2", kt_pattern(0x30, (uint32_t)(40 + n)));  // the board's form
        }
        for (int n = 0; n < 28; n++) {  // every music text empty, at 0000h-0004h
            put8((uint16_t)(JO_TITLE_MUSIC_TEXTS + 2 * n), 0);
            put8((uint16_t)(JO_TITLE_MUSIC_TEXTS + 2 * n + 1), 0);
        }
        reads_until_release = -1;
        kt_int_hook(cpu, 0x18, counting_keyboard);
    }
    // Runs the title up to the clearing of frame n (counted from 1), after
    // that frame's input was taken: false when the title returned first.
    bool run_title(std::vector<uint16_t> w, int n) {
        script(std::move(w), 1);  // the set-up flips the page once
        kt_jo_stop_at(kt_jo_grp(0, 32), n);
        return run(jo_title);
    }
    // The INT 60h calls after the confirmation (effect 46) that opened the
    // options: load "06", start "00", stop "01".
    static std::string music() {
        std::string s;
        bool in = false;
        for (const KtIntCall& c : kt_int_calls) {
            if (c.vector == 0x60 && c.ax == 0x032E) in = true;
            if (in && c.vector == 0x60 && (c.ax >> 8 == 0x00 || c.ax >> 8 == 0x01 || c.ax >> 8 == 0x06)) {
                char b[4];
                snprintf(b, sizeof b, "%02x ", c.ax >> 8);
                s += b;
            }
        }
        return s;
    }
};

TEST_F(JoTitle, SetUpInItsOrder) {
    // The decoder hands back green, red, blue per entry; the program keeps
    // red, green, blue.
    for (int i = 0; i < 48; i++) kt_jo_decoder_palette[i] = (uint8_t)(0x40 + i);
    kt_jo_stop_at(kt_jo_grp(0, 32));  // the first menu frame
    ASSERT_TRUE(run(jo_title));
    // The calls into the driver and the decoder, in order.
    std::vector<std::string> seen;
    for (const KtJoCall& c : kt_jo_calls) {
        if (c.module == std::string("MAGLOAD.COM")) seen.push_back("decode");
        if (c.module == std::string(kt_jo_grp_names[0])) seen.push_back(std::to_string((c.off - kt_jo_grp(0, 0)) / 4));
    }
    // Service 10, 2, the slot's sheet table (18 after the slot load is the
    // loader's own), the decoder, the three lines with service 27, 23, 31,
    // the fade-in, then the first frame's clearing.
    std::vector<std::string> want = {"10", "2"};
    std::vector<int> numbers = kt_jo_grp_numbers();
    EXPECT_EQ(numbers.front(), 10);
    auto at = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    EXPECT_LT(at("10"), at("2"));
    EXPECT_LT(at("2"), at("decode"));
    EXPECT_LT(at("decode"), at("27"));
    EXPECT_LT(at("27"), at("23"));
    EXPECT_LT(at("23"), at("31"));
    EXPECT_LT(at("31"), at("13"));
    EXPECT_EQ(seen.back(), "32");
    EXPECT_EQ(grp_calls(10)[0].regs.si, JO_BASE_PALETTE);
    EXPECT_EQ(grp_calls(13)[0].regs.si, JO_PICTURE_PALETTE);
    // The title picture decoded into the picture palette, slot 1's file.
    std::vector<KtJoCall> dec = kt_jo_calls_of("MAGLOAD.COM");
    ASSERT_EQ(dec.size(), 1u);
    EXPECT_EQ(dec[0].regs.di, JO_PICTURE_PALETTE);
    // The three lines at x 17h, y 115h, 138h, 15Bh in colour 2.
    std::vector<KtJoCall> chars = grp_calls(27);
    ASSERT_EQ(chars.size(), 3u);
    const uint16_t ys[3] = {0x115, 0x138, 0x15B};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(chars[i].regs.bx, 0x8250 + i);
        EXPECT_EQ(chars[i].regs.cx, 0x17);
        EXPECT_EQ(chars[i].regs.di, ys[i]);
        EXPECT_EQ(rt_lo(chars[i].regs.dx), 2);
    }
    // The decoder's palette lies at 85BFh; the driver is back in its area.
    for (int i = 0; i < 48; i++) {
        int from = i % 3 == 0 ? i + 1 : i % 3 == 1 ? i - 1 : i;
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + i)), 0x40 + from) << i;
    }
    EXPECT_EQ(grp_calls(32)[0].regs.si, 0xA8);
}

TEST_F(JoTitle, MenuMovesAndTheCursor) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        uint16_t choice;
        std::vector<int> effects;
    } cases[] = {
        {"up with a button", {0x11}, 0, {}},
        {"up at 0", {0x01}, 0, {}},
        {"down twice, down at 2", {0x02, 0x02, 0x02}, 2, {35, 35}},
        {"down, up", {0x02, 0x01}, 0, {35, 35}},
        {"left and right", {0x04, 0x08}, 0, {}},
        {"down with button 2", {0x22}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_recorder_reset();
        kt_int_calls.clear();
        ASSERT_TRUE(run_title(c.words, (int)c.words.size()));
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.choice);
        EXPECT_EQ(effects(), c.effects);
    }
    // The cursor over six frames: frames 1, 2, 3, 0, 1, 2; 12h lower on 1.
    kt_jo_recorder_reset();
    ASSERT_TRUE(run_title({0, 0x02, 0}, 7));
    std::vector<KtJoCall> cursors = grp_calls(5);
    ASSERT_EQ(cursors.size(), 6u);
    for (int f = 0; f < 6; f++) {
        int anim = (f + 1) & 3, choice = f >= 1 ? 1 : 0;
        EXPECT_EQ(cursors[f].regs.bx, anim) << f;
        EXPECT_EQ(cursors[f].regs.cx, 0x13) << f;
        EXPECT_EQ(cursors[f].regs.dx, 0x133 + 32 * choice + (anim == 1 ? 0x12 : 0)) << f;
        EXPECT_EQ(cursors[f].regs.si, JO_SLOT_TABLES);
        EXPECT_EQ(cursors[f].regs.di, JO_SLOT_SHEETS);
    }
}

TEST_F(JoTitle, AMenuFrameLastsSevenVerticalSyncs) {
    std::vector<int32_t> at;
    script({0}, 1);
    kt_jo_answer(kt_jo_grp(0, 2), [&](CpuState* c) {
        at.push_back(pc98_frame_counter());
        kt_jo_retf(c);
    });
    kt_jo_stop_at(kt_jo_grp(0, 32), 5);
    ASSERT_TRUE(run(jo_title));
    ASSERT_EQ(at.size(), 5u);  // the set-up's flip and four frames
    for (size_t i = 2; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 7) << i;
}

TEST_F(JoTitle, NewGameAndContinueLeaveTheTitle) {
    // New game: stage 0 whatever stood there; effect 46; faded out.
    set8(JO_STAGE, 5);
    script({0x20}, 1);
    ASSERT_FALSE(run(jo_title));
    EXPECT_EQ(var8(JO_STAGE), 0);
    EXPECT_EQ(effects(), std::vector<int>{46});
    std::vector<int> n = kt_jo_grp_numbers();
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(std::vector<int>(n.end() - 2, n.end()), (std::vector<int>{14, 22}));
    EXPECT_EQ(grp_calls(14).back().regs.si, JO_PICTURE_PALETTE);
    // Continue: the stage of the file.
    for (int i = 0; i < 16; i++) set8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(7 * i));
    put_name(JO_CONTINUE_NAME, "GAMEDATA.CFG");
    KtBytes rec(16);
    for (int i = 0; i < 16; i++) rec[i] = (uint8_t)(i % 2 ? 7 * i - 3 : 7 * i + 3);
    kt_write_file(save_dir + "/GAMEDATA.CFG", rec);
    kt_jo_recorder_reset();
    kt_int_calls.clear();
    script({0x02, 0x10}, 1);
    ASSERT_FALSE(run(jo_title));
    EXPECT_EQ(var8(JO_STAGE), 3);
    EXPECT_EQ(effects(), (std::vector<int>{35, 46}));
}

TEST_F(JoTitle, TheStageSelectsFileStartsItsStageThroughContinue) {
    // The program's reference record, in "JO.EXE" of the game folder and in
    // the placed image; the game's shipped file differs from it. Each stage
    // the front end selects comes back from the title's continue choice.
    put_name(JO_CONTINUE_NAME, "GAMEDATA.CFG");
    for (int i = 0; i < 16; i++) put8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(0x31 + 11 * i));
    put_game_file("JO.EXE", kt_jo_exe(image));
    put_game_file("GAMEDATA.CFG", kt_pattern(16, 77));
    for (int stage = 1; stage <= REPLAY_STAGES; stage++) {
        SCOPED_TRACE(stage);
        std::string value = std::to_string(stage);
        kt_setenv("KESTO_STAGE", value.c_str());
        replay_init();
        kt_jo_recorder_reset();
        set8(JO_STAGE, 0xEE);
        script({0x02, 0x10}, 1);
        bool stopped = run(jo_title);
        kt_setenv("KESTO_STAGE", nullptr);
        replay_reset();
        ASSERT_FALSE(stopped);
        EXPECT_EQ(var8(JO_STAGE), stage - 1);
    }
}

TEST_F(JoTitle, OptionsScreen) {
    const std::vector<uint16_t> enter = {0x02, 0x02, 0x10};  // down, down, confirm: frame 3 clears the options
    struct Case {
        const char* name;
        std::vector<uint16_t> words;  // after entering
        uint8_t ext_before;
        uint16_t row;
        uint8_t tune, ext;
        int effects_35;  // after the 46 of the entry
        const char* music;
    } cases[] = {
        {"left at tune 0", {0x02, 0x04}, 0, 1, 0, 0, 1, ""},
        {"right twice, left", {0x02, 0x08, 0x08, 0x04}, 0, 1, 1, 0, 4, ""},
        {"left and right on row 2", {0x02, 0x02, 0x04, 0x08}, 0, 2, 0, 0, 2, ""},
        {"left on row 0 with the switch 0", {0x04}, 0, 0, 0, 1, 1, ""},
        {"left on row 0 with the switch 1", {0x04}, 1, 0, 0, 1, 1, ""},
        {"right on row 0", {0x08, 0x08}, 1, 0, 0, 0, 2, ""},
        {"up at row 0", {0x01}, 0, 0, 0, 0, 0, ""},
        {"confirm on row 0", {0x10}, 0, 0, 0, 0, 0, ""},
        {"confirm music 0", {0x02, 0x20}, 0, 1, 0, 0, 1, "01 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_recorder_reset();
        kt_int_calls.clear();
        set8(JO_EXT_MEMORY_OPTION, c.ext_before);
        std::vector<uint16_t> w = enter;
        w.insert(w.end(), c.words.begin(), c.words.end());
        ASSERT_TRUE(run_title(w, (int)w.size()));
        EXPECT_EQ(var16(JO_CAMERA + 2), c.row);
        EXPECT_EQ(var8(JO_TITLE_MUSIC_CHOICE), c.tune);
        EXPECT_EQ(var8(JO_EXT_MEMORY_OPTION), c.ext);
        std::vector<int> e = effects();
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(std::vector<int>(e.begin(), e.begin() + 3), (std::vector<int>{35, 35, 46}));
        EXPECT_EQ((int)e.size() - 3, c.effects_35);
        EXPECT_EQ(music(), c.music);
        EXPECT_EQ(grp_calls(32).back().regs.si, 0x210);  // the options area
    }
    // The options' cursor: animation frames 1, 2, 3, 0, 1 from the entry
    // on (whose first frame still reads the confirmation), 12h lower on
    // frame 1, row 1 from the third frame on.
    kt_jo_recorder_reset();
    std::vector<uint16_t> frames = enter;
    frames.insert(frames.end(), {0, 0x02, 0, 0, 0});
    ASSERT_TRUE(run_title(frames, (int)frames.size()));
    std::vector<KtJoCall> cursors = grp_calls(5);
    ASSERT_EQ(cursors.size(), 2u + 5u);  // two menu frames before
    for (int f = 0; f < 5; f++) {
        const KtJoCall& k = cursors[2 + f];
        int anim = (f + 1) & 3, row = f >= 2 ? 1 : 0;
        EXPECT_EQ(k.regs.bx, anim) << f;
        EXPECT_EQ(k.regs.cx, 0x13) << f;
        EXPECT_EQ(k.regs.dx, 0x133 + 32 * row + (anim == 1 ? 0x12 : 0)) << f;
    }
    // Right up to 27 and once more: 27 effects, the tune stays 27.
    kt_jo_recorder_reset();
    kt_int_calls.clear();
    std::vector<uint16_t> w = enter;
    w.push_back(0x02);
    for (int i = 0; i < 28; i++) w.push_back(0x08);
    ASSERT_TRUE(run_title(w, (int)w.size()));
    EXPECT_EQ(var8(JO_TITLE_MUSIC_CHOICE), 27);
    EXPECT_EQ(effects().size(), 3u + 1u + 27u);
}

TEST_F(JoTitle, ConfirmingASongRestartsItAndWaitsForTheRelease) {
    // Music 2 confirmed with the button held: the song loaded (its name
    // entry 1) and started, then the routine waits until all input is let go.
    on_flip = [](int f) {
        if (f == 7) reads_until_release = 30;  // the confirmation's frame holds the button
    };
    ::testing::internal::CaptureStderr();
    bool stopped = run_title({0x02, 0x02, 0x10, 0x02, 0x08, 0x08, 0x10, 0}, 8);
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped);
    EXPECT_NE(log.find("open \"A:KTSONG022\""), std::string::npos) << log;  // entry 1 for music 2
    EXPECT_EQ(log.find("KTSONG03"), std::string::npos);
    EXPECT_EQ(reads_until_release, 0);  // the wait read on until the release
    EXPECT_EQ(music(), "01 06 00 ");  // the load stops the song first
    EXPECT_EQ(var8(JO_TITLE_MUSIC_CHOICE), 2);
}

TEST_F(JoTitle, LeavingTheOptionsClearsBothPagesAndStopsTheMusic) {
    const char text[] = "KT OPTIONS LEFT\r\n$";
    for (size_t i = 0; text[i]; i++) put8((uint16_t)(0xA2D7 + i), (uint8_t)text[i]);
    ::testing::internal::CaptureStdout();
    // Enter, down twice to row 2, confirm (held until its release), then the
    // menu's next frame.
    on_flip = [](int f) {
        if (f == 6) reads_until_release = 30;
    };
    bool stopped = run_title({0x02, 0x02, 0x10, 0x02, 0x02, 0x10, 0, 0, 0}, 8);
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(stopped);
    // The fills of the leaving, each with a flip after it, then the menu's
    // own clearing of the cursor column.
    std::vector<int> n = kt_jo_grp_numbers();
    ASSERT_GE(n.size(), 5u);
    EXPECT_EQ(std::vector<int>(n.end() - 5, n.end()), (std::vector<int>{32, 2, 32, 2, 32}));
    std::vector<KtJoCall> fills = grp_calls(32);
    EXPECT_EQ(fills[fills.size() - 3].regs.si, 0x210);
    EXPECT_EQ(fills[fills.size() - 2].regs.si, 0x210);
    EXPECT_EQ(fills.back().regs.si, 0xA8);
    EXPECT_EQ(music(), "01 ");
    EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), 2);  // the cursor on line 2
    EXPECT_EQ(reads_until_release, 0);
    EXPECT_NE(out.find("KT OPTIONS LEFT"), std::string::npos) << out;  // the console text at A2D7h
}

}  // namespace

}  // namespace jo_title_test
