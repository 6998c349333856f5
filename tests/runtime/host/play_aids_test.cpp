// Play aids on a test twin of the main program ("JO.EXE" with a synthetic
// data segment): the continue-file rule and the stage select, god mode by
// key, by setting and from a recording, and the game-speed notice.
#include <sys/stat.h>

#include "runtime/core/registry.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/pc98.h"
#include "tests/runtime/host/replay_kit.h"
#include "tests/support/kt_exepack.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_continue_rule.h"

namespace play_aids_test {

// The twins have a name and a single blank entry, because these tests look the program up by name
// and run none of its translated code.
static const ModuleEntry twin_entries[] = {{0, 0, nullptr, 0, 0}};
static const ModuleDescriptor jo_twin = {"JO.EXE", 0, 0, 0, twin_entries};
static const ModuleDescriptor en_jo_twin = {"en/JO.EXE", 0, 0, 0, twin_entries};
static const ModuleDescriptor other_twin = {"OP.COM", 0x100, 0, 0, twin_entries};

// Where the main program keeps its continue file's reference record in its
// load image.
static const uint32_t JO_REFERENCE_IMAGE = (uint32_t)JO_SEG_DATA * 16 + JO_CONTINUE_REFERENCE;

static bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A "JO.EXE" whose load image holds `reference` where the main program
// keeps its continue file's reference record (a body of zeros around it),
// plain or EXEPACK-packed.
static KtBytes jo_exe_with_reference(const KtBytes& reference, bool packed = false) {
    // The copy below is not bounds-checked, so the body has to reach past the reference record's
    // offset plus its size.
    KtBytes body(0x11200, 0);
    memcpy(body.data() + JO_REFERENCE_IMAGE, reference.data(), reference.size());
    if (packed) return kt_exepack(body, KtExepack{});
    KtBytes file(0x20, 0);
    file[0] = 'M';
    file[1] = 'Z';
    size_t total = file.size() + body.size();
    // An MZ header gives the size as 512-byte pages plus the bytes used in the last one, a partial
    // page counting as a page. Here the total is 0x20 + 0x11200 = 70176 bytes: 138 pages with 32
    // bytes in the last.
    file[2] = (uint8_t)(total % 512);
    file[3] = (uint8_t)(total % 512 >> 8);
    file[4] = (uint8_t)((total + 511) / 512);
    file[5] = (uint8_t)((total + 511) / 512 >> 8);
    file[8] = 2;  // header paragraphs
    // The most extra memory the program asks for, in paragraphs; 0xFFFF asks for all there is.
    file[0x0C] = 0xFF;
    file[0x0D] = 0xFF;
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Tests here write the game's variables straight into guest memory and then let the play aids find
// them through the module registry. That works only while ds comes from the same BASE that load_jo
// registers; change one and the two sides look at different bytes.
struct PlayAidsTest : ReplayTest {
    enum : uint16_t { BASE = 0x1200 };
    uint16_t ds = BASE + JO_SEG_DATA;

    void load_jo(const ModuleDescriptor* twin = &jo_twin) { rt_module_add(twin, BASE, 0x1000); }
    uint8_t byte_at(uint16_t off) { return kt_peek8(*cpu, rt_linear(ds, off)); }
    uint16_t word_at(uint16_t off) { return kt_peek16(*cpu, rt_linear(ds, off)); }
    void set_speed(uint16_t v) { kt_poke16(*cpu, rt_linear(ds, JO_FRAME_VSYNCS), v); }
    // The main program with this reference record, and the game's shipped
    // continue file equal to it.
    void put_reference(const KtBytes& reference) {
        // Both files get the same record, so the stage select has no difference to report. Tests
        // about a difference write the two files themselves.
        put_game_file("JO.EXE", jo_exe_with_reference(reference));
        put_game_file("GAMEDATA.CFG", reference);
    }
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (int i = 0; i < host_osd_count; i++) out.push_back(host_osd_queue[i].text);
        return out;
    }
};

// ---------------------------------------------------------------------------
// The continue-file rule.

TEST(ContinueRule, EveryStageReadsBackAndAnyOtherByteFails) {
    // Bodies of 0x00 and 0xFF make the arithmetic wrap within a byte: at stage index 3 an even
    // 0xFF becomes 0x02 and an odd 0x00 becomes 0xFD. The rule must read such records back like
    // others.
    KtBytes originals[] = {KtBytes(16, 0x00), KtBytes(16, 0xFF), kt_pattern(16, 3)};
    for (const KtBytes& original : originals) {
        for (int stage = 0; stage < JO_STAGE_COUNT; stage++) {
            SCOPED_TRACE(stage);
            uint8_t record[JO_CONTINUE_SIZE];
            replay_continue_record(original.data(), stage, record);
            EXPECT_EQ(replay_continue_stage(original.data(), record), stage);
            if (stage == 0) {
                EXPECT_EQ(memcmp(record, original.data(), 16), 0);
            }
            for (int i = 0; i < JO_CONTINUE_SIZE; i++) {
                uint8_t changed[JO_CONTINUE_SIZE];
                memcpy(changed, record, sizeof changed);
                // One flipped bit in one place is enough for -1, since all 16 bytes have to agree
                // on the same stage. A reader that looked at the first bytes only would pass the
                // check above and fail here.
                changed[i] ^= 0x01;
                EXPECT_EQ(replay_continue_stage(original.data(), changed), -1) << "byte " << i;
            }
        }
        // Writing a record for an index past the last stage is allowed, but the reader has to
        // refuse it; valid indices end at JO_STAGE_COUNT - 1.
        uint8_t beyond[JO_CONTINUE_SIZE];
        replay_continue_record(original.data(), JO_STAGE_COUNT, beyond);
        EXPECT_EQ(replay_continue_stage(original.data(), beyond), -1);
    }
    // Even positions add the stage index, odd ones subtract it.
    uint8_t record[JO_CONTINUE_SIZE];
    replay_continue_record(KtBytes(16, 0x10).data(), 3, record);
    EXPECT_EQ(record[0], 0x13);
    EXPECT_EQ(record[1], 0x0D);
    EXPECT_EQ(record[15], 0x0D);
}

// ---------------------------------------------------------------------------
// Stage select.

TEST_F(PlayAidsTest, StageSelectWritesARecordTheRuleReadsAsThatStage) {
    KtBytes original = kt_pattern(16, 11);
    put_reference(original);
    for (int stage = 1; stage <= REPLAY_STAGES; stage++) {
        SCOPED_TRACE(stage);
        std::string value = std::to_string(stage);
        kt_setenv("KESTO_STAGE", value.c_str());
        std::string log = replay_kit_stderr([] { replay_init(); });
        KtBytes written = kt_read_file(save_file("GAMEDATA.CFG"));
        ASSERT_EQ(written.size(), 16u);
        // The setting counts stages from 1 and the rule counts from 0, so KESTO_STAGE=1 must give
        // a record that reads as 0.
        EXPECT_EQ(replay_continue_stage(original.data(), written.data()), stage - 1);
        EXPECT_EQ(replay_state.stage, stage);
        ASSERT_EQ(replay_state.continue_length, 16);
        EXPECT_EQ(memcmp(replay_state.continue_file, written.data(), 16), 0);
        EXPECT_NE(log.find("KESTO_STAGE: continue file for stage " + value +
                           " written; choose Continue in the title menu"),
                  std::string::npos)
            << log;
        // Without this reset the record just written would still be in the save folder on the next
        // pass and could be taken for the player's own file.
        replay_reset();
        // The run's file leaves with the run; the save folder had none.
        EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG")));
    }
}

TEST_F(PlayAidsTest, StageSelectRecordingCarriesTheStageAndTheRecord) {
    // Stage 3 is index 2, so even bytes become 0x20 + 2 = 0x22 and odd ones 0x20 - 2 = 0x1E. That
    // is the repeated "221e" in the recording's file line below.
    KtBytes original(16, 0x20);
    put_reference(original);
    std::string path = dir + "/stage.rec";
    kt_setenv("KESTO_STAGE", "3");
    kt_setenv("KESTO_SAVE", path.c_str());
    replay_init();
    replay_save_session(0);
    std::string text = text_of(path);
    EXPECT_NE(text.find(" end 0 stage 3\nfile GAMEDATA.CFG 221e221e221e221e221e221e221e221e\n"), std::string::npos)
        << text;
}

TEST_F(PlayAidsTest, StageSelectKeepsThePlayersContinueFile) {
    // The reference and the player's file use different patterns, so a mix-up between the kept
    // file and the written record cannot pass unnoticed.
    put_reference(kt_pattern(16, 5));
    KtBytes player = kt_pattern(16, 6);
    kt_write_file(save_file("GAMEDATA.CFG"), player);
    kt_setenv("KESTO_STAGE", "4");
    std::string log = replay_kit_stderr([] { replay_init(); });
    EXPECT_NE(log.find("the player's " + save_file("GAMEDATA.CFG") + " is kept as " +
                       save_file("GAMEDATA.CFG.player")),
              std::string::npos)
        << log;
    EXPECT_EQ(replay_continue_stage(kt_pattern(16, 5).data(), kt_read_file(save_file("GAMEDATA.CFG")).data()), 3);
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG.player")), player);
    // Puts the kept file back over the run's record and removes the .player copy. A copy left
    // behind would look like an unfinished run.
    replay_restore_player_continue_file();
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));

    // Also when the process just ends.
    KtChild child = kt_run_child([] {
        replay_init();
        // exit runs the registered exit handlers, and nothing in the child restores the file
        // explicitly. The parent looks at the folder after the child has ended.
        exit(0);
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));
}

TEST_F(PlayAidsTest, StageSelectRefusesAProgramWithoutTheReference) {
    const char* no_reference =
        "KESTO_STAGE: JO.EXE is missing or does not hold the continue file's reference record";
    KtBytes whole = jo_exe_with_reference(kt_pattern(16, 1));
    // Header, image offset and 15 more bytes: the file ends one byte before the 16-byte record
    // does, so a reader that accepts a partial record is caught.
    KtBytes cut(whole.begin(), whole.begin() + 0x20 + JO_REFERENCE_IMAGE + 15);
    KtBytes not_mz = whole;
    not_mz[0] = 'X';
    struct Case {
        const char* name;
        const KtBytes* jo;  // null: no program file
        const char* stage;
        const char* message;
    } cases[] = {
        {"missing", nullptr, "3", no_reference},
        {"one byte short", &cut, "3", no_reference},
        {"no MZ header", &not_mz, "3", no_reference},
        {"stage 11", &whole, "11", "KESTO_STAGE=11: the game has the stages 1 to 10"},
    };
    // Two bytes are not a valid record, but they are still the player's. A refusal must come
    // before the save folder is touched, whatever the file holds.
    KtBytes player = {7, 7};
    kt_write_file(save_file("GAMEDATA.CFG"), player);
    // The shipped continue file is there in each case, which shows that it is not used in place of
    // a reference the program fails to give.
    put_game_file("GAMEDATA.CFG", kt_pattern(16, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the program of the case before, so that a null entry really runs without one.
        // On the first pass there may be nothing to remove, and the failure does no harm.
        remove((game_dir + "/JO.EXE").c_str());
        if (c.jo) put_game_file("JO.EXE", *c.jo);
        kt_setenv("KESTO_STAGE", c.stage);
        // A refusal ends the process with exit code 3, so it runs in a child; in this process it
        // would end the whole test run.
        KtChild child = kt_run_child([] { replay_init(); });
        EXPECT_EQ(child.exit_code, 3);
        EXPECT_NE(child.err.find(c.message), std::string::npos) << child.err;
        EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
    }
}

TEST_F(PlayAidsTest, StageSelectTakesTheProgramsReferenceOverTheShippedFile) {
    // The shipped continue file differs from what the program checks
    // against: the record follows the program, packed or plain, and the
    // difference is logged.
    KtBytes reference = kt_pattern(16, 40);
    // The packed form does not show the record at its image offset in the file, so the program has
    // to be unpacked before the record is read. Both forms must lead to the same stage index, 5
    // for KESTO_STAGE=6.
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        put_game_file("JO.EXE", jo_exe_with_reference(reference, packed));
        put_game_file("GAMEDATA.CFG", kt_pattern(16, 90));
        kt_setenv("KESTO_STAGE", "6");
        std::string log = replay_kit_stderr([] { replay_init(); });
        KtBytes written = kt_read_file(save_file("GAMEDATA.CFG"));
        ASSERT_EQ(written.size(), 16u);
        // Read against the program's own record, not the shipped file. A record built from the
        // shipped file would be turned down by the game's check.
        EXPECT_EQ(replay_continue_stage(reference.data(), written.data()), 5);
        EXPECT_NE(log.find("the game's GAMEDATA.CFG differs from the reference record in JO.EXE"), std::string::npos)
            << log;
        replay_reset();
    }
}

TEST_F(PlayAidsTest, StageSettingsThatSelectNothing) {
    KtBytes original = kt_pattern(16, 8);
    // With no stage selected nothing may be written to the save folder, yet the continue file the
    // game will read is still captured, so that a recording can carry it.
    put_game_file("GAMEDATA.CFG", original);
    const char* values[] = {"0", "-2", "abc", ""};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        kt_setenv("KESTO_STAGE", v);
        replay_init();
        EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG")));
        EXPECT_EQ(replay_state.stage, 0);
        ASSERT_EQ(replay_state.continue_length, 16);  // the game's file, captured
        EXPECT_EQ(memcmp(replay_state.continue_file, original.data(), 16), 0);
    }
}

// ---------------------------------------------------------------------------
// God mode.

TEST_F(PlayAidsTest, GKeyTogglesGodModeAndIsRecorded) {
    // Each accepted toggle is logged as frame, code in hex and new state, so the second press
    // gives "20 f0 0". The third call has another code and must leave no line, notice or change of
    // state.
    std::string log = replay_kit_stderr([] {
        replay_god_toggle(10, REPLAY_GOD_CODE);
        replay_god_toggle(20, REPLAY_GOD_CODE);
        replay_god_toggle(30, 0x1C);  // not the god-mode code
    });
    EXPECT_EQ(lines(replay_state.recording), "10 f0 1\n20 f0 0\n");
    EXPECT_EQ(notices(), (std::vector<std::string>{"God mode on", "God mode off"}));
    EXPECT_EQ(host_osd_queue[0].seconds, 3);
    EXPECT_NE(log.find("god mode on"), std::string::npos);
    EXPECT_NE(log.find("god mode off"), std::string::npos);
    EXPECT_EQ(replay_aids.god_mode, 0);

    // The machine's G key passes the current frame index.
    pc98_clock.now_ns = 77 * PC98_FRAME_PERIOD_NS + 5;
    pc98_god_key();
    EXPECT_EQ(lines(replay_state.recording), "10 f0 1\n20 f0 0\n77 f0 1\n");
    pc98_clock.now_ns = 0;

    // The same value again changes nothing and shows nothing.
    host_osd_reset();
    // God mode is on since the key press at frame 77, so setting it to 1 again is no change.
    // Comparing with the present state keeps a replay from repeating notices.
    replay_apply_key(80, REPLAY_GOD_CODE, 1);
    EXPECT_EQ(host_osd_count, 0);
}

TEST_F(PlayAidsTest, GodModeSetting) {
    std::string rec = dir + "/god.rec";
    write_text(rec, "kesto-record 1 base 1 end 5\n");
    // The setting is turned into scripted key lines instead of a direct switch: on at frame 1 and
    // off at 2147483647, the largest 32-bit frame number, which stands for the end of the run. A
    // recording named in KESTO_LOAD takes precedence and the setting then adds no lines.
    struct Case {
        const char* godmode;
        const char* load;
        int toggle;
        const char* scripted;
    } cases[] = {
        {"1", nullptr, 1, "1 f0 1\n2147483647 f0 0\n"},
        {"2", nullptr, 1, "1 f0 1\n2147483647 f0 0\n"},
        {"0", nullptr, 0, ""},
        {"abc", nullptr, 0, ""},
        {"1", "", 0, ""},
        {"1", rec.c_str(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.godmode) + " / " + (c.load ? c.load : "-"));
        kt_setenv("KESTO_GODMODE", c.godmode);
        kt_setenv("KESTO_LOAD", c.load);
        replay_init();
        EXPECT_EQ(replay_aids.god_toggle, c.toggle);
        EXPECT_EQ(lines(replay_state.scripted), c.scripted);
    }
    kt_setenv("KESTO_LOAD", nullptr);
    kt_setenv("KESTO_GODMODE", "1");
    replay_init();
    // Once frame 1 is fed, the scripted line acts like a press of the key: it switches the mode,
    // shows the notice and goes into the new recording.
    feed(0, 1);
    EXPECT_EQ(replay_aids.god_mode, 1);
    EXPECT_EQ(lines(replay_state.recording), "1 f0 1\n");
    EXPECT_EQ(notices(), std::vector<std::string>{"God mode on"});
}

TEST_F(PlayAidsTest, GodModeWritesTheThreeValuesAtEveryFrameEnd) {
    load_jo();
    replay_set_god_mode(1);
    for (int frame = 0; frame < 3; frame++) {
        // Values are spoiled again before each call, one below and one above its target, so a
        // write made only when the mode is switched on would fail on the second pass. The gauge
        // goes from 12 to 0x1F3F, which is 7999.
        kt_poke8(*cpu, rt_linear(ds, JO_HEALTH), (uint8_t)frame);
        kt_poke8(*cpu, rt_linear(ds, JO_COUNT_99), 50);
        kt_poke16(*cpu, rt_linear(ds, JO_GAUGE), 12);
        uint64_t progress = rt_progress_counter;
        replay_play_aids(cpu);
        EXPECT_EQ(byte_at(JO_HEALTH), 6);
        EXPECT_EQ(byte_at(JO_COUNT_99), 9);
        EXPECT_EQ(word_at(JO_GAUGE), 0x1F3F);
        EXPECT_GT(rt_progress_counter, progress);  // stores under the guest memory rule
    }
    // Off: the game's values stay.
    replay_set_god_mode(0);
    kt_poke8(*cpu, rt_linear(ds, JO_HEALTH), 2);
    replay_play_aids(cpu);
    EXPECT_EQ(byte_at(JO_HEALTH), 2);
}

// A cleared stage's tally counts the gauge down a frame at a time until it
// is below 112: god mode leaves the gauge to it while the stage-cleared
// byte is 1 (any other value is no clear), and the tally ends; the other
// two values are topped up as ever.
TEST_F(PlayAidsTest, GodModeLeavesTheGaugeToTheTallyOfAClearedStage) {
    load_jo();
    replay_set_god_mode(1);
    for (uint8_t cleared : {0, 1, 2}) {
        SCOPED_TRACE("stage-cleared byte " + std::to_string(cleared));
        kt_poke8(*cpu, rt_linear(ds, JO_STAGE_CLEARED), cleared);
        kt_poke8(*cpu, rt_linear(ds, JO_HEALTH), 1);
        // 500 is still above the tally's end mark of 112, so the tally is under way. Writing 7999
        // at each frame end would undo its countdown and the stage would not finish.
        kt_poke16(*cpu, rt_linear(ds, JO_GAUGE), 500);
        replay_play_aids(cpu);
        EXPECT_EQ(word_at(JO_GAUGE), cleared == 1 ? 500 : 0x1F3F);
        EXPECT_EQ(byte_at(JO_HEALTH), 6);
        EXPECT_EQ(byte_at(JO_COUNT_99), 9);
    }
}

TEST_F(PlayAidsTest, GodModeFindsEitherBuildAndNothingElse) {
    replay_set_god_mode(1);
    struct Case {
        const ModuleDescriptor* twin;
        int written;
    } cases[] = {{&jo_twin, 1}, {&en_jo_twin, 1}, {&other_twin, 0}, {nullptr, 0}};
    // The twins are registered at the same base, so the health byte has the same address in all
    // four cases. Only the registered name can decide whether it is written: both builds of JO.EXE
    // count, while OP.COM or an empty registry leaves the 1 alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin ? c.twin->name : "none");
        rt_registry_reset();
        if (c.twin) load_jo(c.twin);
        kt_poke8(*cpu, rt_linear(ds, JO_HEALTH), 1);
        replay_play_aids(cpu);
        EXPECT_EQ(byte_at(JO_HEALTH), c.written ? 6 : 1);
    }
}

// Through the machine: whatever the game takes away during a frame, the
// frame end tops the lives up again.
TEST_F(PlayAidsTest, LivesReadSixAtEveryFrameEndOfTheMachine) {
    // Settings have to be in place before pc98_init. Nothing below switches god mode on or calls
    // replay_play_aids, so the machine's own start and frame end must do both.
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_SOUND", "none");
    kt_setenv("KESTO_FONT_ROM", "");
    kt_setenv("KESTO_GODMODE", "1");
    pc98_reset_state();
    pc98_init(cpu);
    load_jo();
    uint32_t lives = rt_linear(ds, JO_HEALTH);
    int frame_ends = 0;
    while (frame_ends < 20) {
        // The byte may drop several times within a frame and may wrap from 0 to 255. Neither
        // matters, because the frame end stores 6 whatever it finds.
        cpu->mem[lives] = (uint8_t)(cpu->mem[lives] - 1);
        cpu->cycles += 20000;
        int32_t before = pc98_frame_counter();
        pc98_run_scheduler(cpu);
        // A scheduler pass need not end a frame, so the lives are checked only after the frame
        // counter has moved.
        if (pc98_frame_counter() != before) {
            frame_ends++;
            EXPECT_EQ(cpu->mem[lives], 6) << "frame end " << frame_ends;
        }
    }
    pc98_reset_state();
    kt_setenv("KESTO_SOUND", nullptr);
    kt_setenv("KESTO_FONT_ROM", nullptr);
}

TEST_F(PlayAidsTest, RecordedGodModeChangesAreReplayed) {
    std::string rec = dir + "/god.rec";
    // The mode goes on at frame 1 and off at frame 5. The setting asks for it during the whole
    // run, so if it were obeyed the mode would still be on after frame 5.
    write_text(rec, "kesto-record 2 base 1 end 9 stage 0\nfile GAMEDATA.CFG -\n1 f0 1\n5 f0 0\n");
    kt_setenv("KESTO_LOAD", rec.c_str());
    kt_setenv("KESTO_GODMODE", "1");  // the recording decides
    replay_init();
    load_jo();
    feed(0, 1);
    replay_play_aids(cpu);
    EXPECT_EQ(byte_at(JO_HEALTH), 6);
    feed(1, 5);
    EXPECT_EQ(replay_aids.god_mode, 0);
    // After the switch-off a value below 6 must stay as the game left it, which shows that the
    // replayed change reached the writes and not just the notice.
    kt_poke8(*cpu, rt_linear(ds, JO_HEALTH), 3);
    replay_play_aids(cpu);
    EXPECT_EQ(byte_at(JO_HEALTH), 3);
    EXPECT_EQ(notices(), (std::vector<std::string>{"God mode on", "God mode off"}));
}

// ---------------------------------------------------------------------------
// Game-speed notice.

TEST_F(PlayAidsTest, SpeedNoticeFollowsTheGamesSpeedWord) {
    // Speed words are 16-bit and unsigned, so -1 cannot clash with one.
    enum { UNLOAD = -1 };
    struct Case {
        const char* name;
        // The notice shows 10 minus the word, so 3 reads "7/10" and 10 reads "0/10". The first
        // word seen is only a starting point and shows nothing. Words above 10 are neither shown
        // nor remembered: 2, 11, 2 is no change, while 2, 11, 3 is one.
        std::vector<int> words;  // per frame end; UNLOAD: the program is not loaded
        std::vector<std::string> shown;
    } cases[] = {
        {"up", {2, 3}, {"Game speed 7/10"}},
        {"steady", {5, 5, 5}, {}},
        {"ends", {0, 10, 0}, {"Game speed 0/10", "Game speed 10/10"}},
        {"above 10 skipped", {2, 11, 3}, {"Game speed 7/10"}},
        {"above 10 then back", {2, 11, 2}, {}},
        {"first seen above 10", {11, 4, 5}, {"Game speed 5/10"}},
        {"forgotten while not loaded", {2, UNLOAD, 3, 4}, {"Game speed 6/10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the last speed of the case before, which would otherwise turn the first word of
        // this case into a change.
        replay_aids_reset();
        host_osd_reset();
        for (int w : c.words) {
            // The program is registered afresh for each frame end, so an UNLOAD step finds none.
            // That makes the aids forget the speed: in 2, UNLOAD, 3, 4 the 3 is a new starting
            // point and only the 4 is shown, as 6/10.
            rt_registry_reset();
            if (w != UNLOAD) {
                load_jo();
                set_speed((uint16_t)w);
            }
            replay_play_aids(cpu);
        }
        EXPECT_EQ(notices(), c.shown);
        for (int i = 0; i < host_osd_count; i++) EXPECT_EQ(host_osd_queue[i].seconds, 2);
    }
}

}  // namespace play_aids_test
