// Key recorder: recording files written and read, replay and the hand-over
// to live play, scripted keys, the session save and its failures, the held
// keys after a state load, the saver, and whole runs replayed to the same
// machine state.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/dos/files.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "tests/runtime/host/replay_kit.h"
#include "translated/ja/jo/jo.h"

namespace replay_test {

// Tells whether anything lies at the path: a folder counts as well as a file, and a failing stat
// for whatever reason reads as absent.
static bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Builds the expected first line of a version 2 recording. The longest possible text is 84
// characters (20 for the base, 20 for the end, 11 for the stage, 33 fixed), so it fits the 128
// byte buffer uncut.
static std::string header(int64_t base, long end, int stage) {
    char text[128];
    snprintf(text, sizeof text, "kesto-record 2 base %lld end %ld stage %d\n", (long long)base, end, stage);
    return text;
}

// ---------------------------------------------------------------------------
// Writing.

TEST_F(ReplayTest, SessionTextFromScriptedKeysIsExact) {
    // The second line of a recording has to tell an empty continue file from an absent one:
    // nothing after the blank means zero bytes, "-" means no file.
    struct Case {
        const char* name;
        const char* folder;  // where GAMEDATA.CFG lies: "save", "game" or null (nowhere)
        KtBytes bytes;
        const char* line2;
    } cases[] = {
        {"empty", "save", {}, "file GAMEDATA.CFG \n"},
        {"bytes", "game", {0x00, 0x1F, 0xAB}, "file GAMEDATA.CFG 001fab\n"},
        {"none", nullptr, {}, "file GAMEDATA.CFG -\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty recorder and with GAMEDATA.CFG gone from both folders.
        // Otherwise the file that the "bytes" case puts into the game folder would still be found
        // by the "none" case.
        replay_reset();
        remove(save_file("GAMEDATA.CFG").c_str());
        remove((game_dir + "/GAMEDATA.CFG").c_str());
        // The first letter picks the folder: "save" goes to save_dir, "game" to game_dir, and null
        // writes no file at all.
        if (c.folder) kt_write_file((c.folder[0] == 's' ? save_dir : game_dir) + "/GAMEDATA.CFG", c.bytes);
        std::string path = dir + "/" + c.name + ".rec";
        // An entry without a length holds its key for 10 frames, so 100:1c gives 100 and 110;
        // 200:2a:3 gives 200 and 203. The settings must stand before replay_init, which reads
        // them.
        kt_setenv("KESTO_KEYS", "100:1c,200:2a:3");
        kt_setenv("KESTO_SAVE", path.c_str());
        replay_init();
        feed(0, 300);
        // Emptied right before the save, so that the count of 1 below speaks of the save's own
        // notice.
        host_osd_reset();
        std::string log = replay_kit_stderr([] { replay_save_session(300); });
        // The base is asked of the recorder, since without a loaded recording it is not a value
        // the test can know beforehand.
        EXPECT_EQ(text_of(path), header(replay_clock_base(), 300, 0) + c.line2 +
                                     "100 1c 1\n110 1c 0\n200 2a 1\n203 2a 0\n");
        EXPECT_NE(log.find("saved: " + path + " (frame 300, 4 key changes)"), std::string::npos) << log;
        ASSERT_EQ(host_osd_count, 1);
        EXPECT_STREQ(host_osd_queue[0].text, "Session saved (F9 loads it)");
        EXPECT_EQ(host_osd_queue[0].seconds, 3);
        // The text is first written under the name with ".new" added; after a good save that file
        // must be gone.
        EXPECT_FALSE(file_exists(path + ".new"));
    }
}

// An empty KESTO_SAVE counts as unset and gives the fallback, not an empty path.
TEST_F(ReplayTest, SessionPathIsKestoSaveElseSaveRecInTheUserFolder) {
    std::string fallback = std::string(dos_user_dir()) + "/save.rec";
    EXPECT_EQ(replay_session_path(), fallback);
    kt_setenv("KESTO_SAVE", "");
    EXPECT_EQ(replay_session_path(), fallback);
    kt_setenv("KESTO_SAVE", "/somewhere/else.rec");
    EXPECT_STREQ(replay_session_path(), "/somewhere/else.rec");
}

// A failed save says so, never "saved", and leaves the earlier file as it was.
TEST_F(ReplayTest, FailedSaveKeepsTheEarlierRecordingAndSaysSo) {
    std::string blocked = dir + "/blocked.rec";
    write_text(blocked, "earlier");
    mkdir((blocked + ".new").c_str(), 0777);  // the temporary file cannot be made
    // The first path fails because its folder does not exist, the second because a folder occupies
    // the name of its temporary file. Both must end in the same log line and notice.
    const std::string paths[] = {dir + "/no/such/folder/x.rec", blocked};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        kt_setenv("KESTO_SAVE", path.c_str());
        replay_init();
        replay_record_key(5, 0x1C, 1);
        host_osd_reset();
        std::string log = replay_kit_stderr([] { replay_save_session(10); });
        EXPECT_NE(log.find("cannot write the save " + path), std::string::npos) << log;
        EXPECT_EQ(log.find("saved:"), std::string::npos) << log;
        ASSERT_EQ(host_osd_count, 1);
        EXPECT_STREQ(host_osd_queue[0].text, "The session cannot be saved: the save folder cannot be written.");
        EXPECT_EQ(host_osd_queue[0].seconds, 5);
    }
    // Only the second path had an earlier file, so this stands outside the loop. It holds because
    // the target itself is not touched before the temporary file is complete.
    EXPECT_EQ(text_of(blocked), "earlier");
}

// Writes that fail part-way (here: the file size limit) are caught too.
TEST_F(ReplayTest, SaveThatFailsPartWayIsReportedAndRemoved) {
    std::string path = dir + "/limited.rec";
    write_text(path, "earlier");
    kt_setenv("KESTO_SAVE", path.c_str());
    // The size limit and the signal setting belong to the whole process, so they are changed in a
    // child and cannot disturb the other tests.
    KtChild child = kt_run_child([] {
        replay_init();
        // Key lines take 7 to 10 bytes ("1000 68 0" and its line end are 10), so 2000 changes come
        // to far more than the 4096 bytes allowed below: the file can be opened, but not finished.
        for (int i = 0; i < 2000; i++) replay_record_key(i, (uint8_t)(i & 0x7F), i & 1);
        host_osd_reset();
        // By default SIGXFSZ kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error, which is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit old_limit, limit;
        getrlimit(RLIMIT_FSIZE, &old_limit);
        limit = old_limit;
        // Lowers the soft limit alone; the hard limit stays, which lets the process raise the soft
        // one again after the save.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        replay_save_session(2000);
        // Lifted before the printf, as the limit would also hold for the child's output if that
        // goes to a regular file.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        // The notice queue lives in the child's memory, so its last text travels to the parent
        // through the output. With no notice an empty text is printed instead of reading index -1.
        printf("notice: %s\n", host_osd_count ? host_osd_queue[host_osd_count - 1].text : "");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_NE(child.out.find("notice: The session cannot be saved"), std::string::npos) << child.out;
    EXPECT_NE(child.err.find("cannot write the save " + path), std::string::npos) << child.err;
    EXPECT_EQ(child.err.find("saved:"), std::string::npos) << child.err;
    EXPECT_EQ(text_of(path), "earlier");
    EXPECT_FALSE(file_exists(path + ".new"));
}

// ---------------------------------------------------------------------------
// Scripted keys.

TEST_F(ReplayTest, ScriptedKeySettings) {
    // An entry is frame:code or frame:code:length, with the frame and length in decimal, the code
    // in hexadecimal and a length of 10 if none is given. The first bad entry ends the reading:
    // "100:1c,abc" keeps the key before it, while "5:1c:3x,6:1c" yields nothing, not even the good
    // second entry. Press and release stay side by side and the list is not sorted by frame; the
    // key of KESTO_ENTER_AT comes last.
    struct Case {
        const char* keys;
        const char* enter;
        const char* list;
        const char* logged;  // part of the log line, null for none
    } cases[] = {
        {"100:1c,200:2a:3", nullptr, "100 1c 1\n110 1c 0\n200 2a 1\n203 2a 0\n", nullptr},
        {"100:1c,abc", nullptr, "100 1c 1\n110 1c 0\n", "KESTO_KEYS: entry 2 \"abc\""},
        {"100:1c,", nullptr, "100 1c 1\n110 1c 0\n", nullptr},
        {" 7:1C , 8:2a:0", nullptr, "7 1c 1\n17 1c 0\n8 2a 1\n8 2a 0\n", nullptr},
        {"5:f0:2", nullptr, "5 f0 1\n7 f0 0\n", nullptr},
        {"2147483647:1c:10", nullptr, "2147483647 1c 1\n2147483647 1c 0\n", nullptr},
        {"", nullptr, "", nullptr},
        {"abc", nullptr, "", "entry 1 \"abc\""},
        {"-5:1c", nullptr, "", "entry 1"},
        {"5:80", nullptr, "", "entry 1"},
        {"5:1c:3x,6:1c", nullptr, "", "entry 1 \"5:1c:3x\""},
        {"99999999999:1c", nullptr, "", "entry 1"},
        {"5:1c:-1", nullptr, "", "entry 1"},
        {"5:123456789", nullptr, "", "entry 1"},
        {"5:", nullptr, "", "entry 1"},
        {"5", nullptr, "", "entry 1"},
        {nullptr, "50", "50 1c 1\n60 1c 0\n", nullptr},
        {nullptr, "0", "0 1c 1\n10 1c 0\n", nullptr},
        {nullptr, "-1", "", nullptr},
        {nullptr, "abc", "", "KESTO_ENTER_AT=abc is not a frame number"},
        {nullptr, "3000000000", "", "KESTO_ENTER_AT=3000000000"},
        {"1:2a", "2", "1 2a 1\n11 2a 0\n2 1c 1\n12 1c 0\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys ? c.keys : "-") + " / " + (c.enter ? c.enter : "-"));
        kt_setenv("KESTO_KEYS", c.keys);
        kt_setenv("KESTO_ENTER_AT", c.enter);
        // No replay_reset runs between the cases, so replay_init itself has to start the scripted
        // list anew; keys left from the case before would show up in the comparison.
        std::string log = replay_kit_stderr([] { replay_init(); });
        EXPECT_EQ(lines(replay_state.scripted), c.list);
        // Cases without an expected message demand silence: a trailing comma, an empty setting and
        // KESTO_ENTER_AT=-1 are accepted without a word.
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("KESTO_"), std::string::npos) << log;
    }
}

// A change is recorded with the frame that the frame end reaches, not with the one it was scripted
// for. The press of frame 100 falls into the step from 95 to 105 and is recorded as 105; the step
// from 105 to 152 takes in the release of 110 and both changes of the second key, all recorded as
// 152 in their order.
TEST_F(ReplayTest, ScriptedKeysAreAppliedAtTheFrameEndThatReachesThem) {
    kt_setenv("KESTO_KEYS", "100:1c,150:2a:2");
    kt_setenv("KESTO_ENTER_AT", "0");
    replay_init();
    feed(0, 1);  // frame 0 belongs to the first frame end
    EXPECT_TRUE(host_key_is_held(0x1C));
    uint8_t code = 0;
    EXPECT_TRUE(host_key_fifo_pop(&code, 1));
    EXPECT_EQ(code, 0x1C);
    replay_feed_frame(1, 15);  // several frames passed: the release of frame 10 comes now
    EXPECT_FALSE(host_key_is_held(0x1C));
    replay_feed_frame(15, 95);
    replay_feed_frame(95, 105);
    replay_feed_frame(105, 152);
    EXPECT_EQ(lines(replay_state.recording), "1 1c 1\n15 1c 0\n105 1c 1\n152 1c 0\n152 2a 1\n152 2a 0\n");
    // Press and release of 2a fell into one frame end, so the key is not held afterwards, yet its
    // press still waits in the key buffer. The game can thus not miss a short press.
    EXPECT_FALSE(host_key_is_held(0x2A));
    // Releases leave nothing in the buffer: after the first press was taken out above, the next
    // two entries are the presses of frames 105 and 152.
    EXPECT_TRUE(host_key_fifo_pop(&code, 1));
    EXPECT_EQ(code, 0x1C);
    EXPECT_TRUE(host_key_fifo_pop(&code, 1));
    EXPECT_EQ(code, 0x2A);
}

// A press at the last frame index and its release saturate instead of wrapping.
TEST_F(ReplayTest, ScriptedReleaseSaturates) {
    // 5 + 2147483647 would be 2147483652 and is held at 2147483647; -10 - 2147483648 is held at
    // -2147483648. Unlike the entries of KESTO_KEYS, a negative frame is accepted here.
    replay_add_scripted_key(5, 0x1C, 0x7FFFFFFF);
    replay_add_scripted_key(-10, 0x1C, INT32_MIN);
    EXPECT_EQ(lines(replay_state.scripted), "5 1c 1\n2147483647 1c 0\n-10 1c 1\n-2147483648 1c 0\n");
}

// Live keys and applied keys pass the same check of the code: 7f is still a key, while 80 and ef
// are dropped without a trace in the recording. A pressed value other than 0 is stored as 1, as
// the 5 shows.
TEST_F(ReplayTest, NoKeysAreDroppedButCodesThatAreNoKeys) {
    replay_record_key(3, 0x7F, 5);
    replay_record_key(3, 0x80, 1);
    replay_apply_key(3, 0xEF, 1);
    replay_apply_key(4, 0x10, 1);
    EXPECT_EQ(lines(replay_state.recording), "3 7f 1\n4 10 1\n");
    EXPECT_EQ(replay_state.live_held[0x7F], 1);
}

// ---------------------------------------------------------------------------
// Reading and replaying.

TEST_F(ReplayTest, Version2RoundTripReplaysThenGoesLive) {
    KtBytes original = kt_pattern(16, 7);
    put_game_file("GAMEDATA.CFG", original);
    std::string a = dir + "/a.rec", b = dir + "/b.rec";
    kt_setenv("KESTO_KEYS", "10:1c,20:2a:3");
    kt_setenv("KESTO_SAVE", a.c_str());
    replay_init();
    // Kept for later, because the second run must take this base from the file and not from its
    // own clock.
    int64_t base = replay_clock_base();
    feed(0, 30);
    // Live keys are mixed in at the point the frames have reached, so the recording stays ordered
    // by frame. The reader refuses a recording whose frames go backwards.
    replay_record_key(30, 0x29, 1);
    feed(30, 40);
    replay_record_key(40, 0x29, 0);
    // The switch is recorded as a key change with code f0, and its last value is the new state: 1
    // for on here, 0 for off at frame 56 below.
    replay_god_toggle(45, REPLAY_GOD_CODE);
    feed(40, 50);
    replay_save_session(50);
    // A copy of the text, since replay_reset below empties the recording it was made from.
    std::string recorded = lines(replay_state.recording);
    EXPECT_EQ(recorded, "10 1c 1\n20 1c 0\n20 2a 1\n23 2a 0\n30 29 1\n40 29 0\n45 f0 1\n");

    // A later run with other game files and another clock replays it.
    put_game_file("GAMEDATA.CFG", kt_pattern(16, 99));
    // Unset so that the second run gets its keys from the recording alone; scripted keys would
    // otherwise be added to it.
    kt_setenv("KESTO_KEYS", nullptr);
    kt_setenv("KESTO_LOAD", a.c_str());
    kt_setenv("KESTO_SAVE", b.c_str());
    kt_setenv("KESTO_STAGE", "4");  // does nothing with a recording
    // Recorder and keyboard are emptied to stand for a new process; the environment and the files
    // are what carries over.
    replay_reset();
    memset(&host_keyboard, 0, sizeof host_keyboard);
    std::string log = replay_kit_stderr([] { replay_init(); });
    EXPECT_NE(log.find("replay " + a + ": 7 key changes up to frame 50"), std::string::npos) << log;
    EXPECT_EQ(replay_clock_base(), base);
    EXPECT_EQ(lines(replay_state.replay), recorded);
    EXPECT_EQ(replay_state.stage, 0);
    // The recorded bytes are laid into the save folder, although the game folder now holds other
    // ones.
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), original);
    // The end frame is exclusive: with end 50 the replay covers frames 0 to 49, and frame 50
    // already belongs to live play.
    EXPECT_TRUE(replay_is_replaying(0));
    EXPECT_TRUE(replay_is_replaying(49));
    EXPECT_FALSE(replay_is_replaying(50));

    // Live keys and the G key are shut out while the replay runs.
    replay_record_key(25, 0x34, 1);
    replay_god_toggle(26, REPLAY_GOD_CODE);
    EXPECT_FALSE(host_key_is_held(0x34));
    // Replayed changes are recorded again as they are applied. That is why a save made after the
    // hand-over holds the whole session from the program start.
    feed(0, 50);
    EXPECT_EQ(lines(replay_state.recording), recorded);
    EXPECT_EQ(replay_aids.god_mode, 1);

    // After the hand-over they count and are recorded after the replayed ones.
    replay_record_key(55, 0x34, 1);
    EXPECT_TRUE(host_key_is_held(0x34));
    replay_god_toggle(56, REPLAY_GOD_CODE);  // one press switches the replayed god mode off
    EXPECT_EQ(replay_aids.god_mode, 0);
    feed(50, 60);
    replay_save_session(60);
    // Two lower-case digits a byte, so the 16 bytes become 32 digits. They must be the replayed
    // bytes, not those now lying in the game folder.
    std::string hex;
    for (uint8_t byte : original) {
        char two[3];
        snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    // Same base as the first run, the new end frame, then the replayed changes followed by the
    // live ones: the second recording can be replayed like the first.
    EXPECT_EQ(text_of(b), header(base, 60, 0) + "file GAMEDATA.CFG " + hex + "\n" + recorded +
                              "55 34 1\n56 f0 0\n");
}

// Version 1 has neither a stage nor a continue file line, so the stage is 0 despite KESTO_STAGE,
// the continue length is -1 for "none", and no backup of the player's file is made. Blank lines,
// double blanks and a carriage return at the line end are accepted.
TEST_F(ReplayTest, Version1IsReadAndLeavesTheContinueFileAlone) {
    std::string path = dir + "/v1.rec";
    write_text(path, "kesto-record 1 base 1000 end 50\n10 1c 1\n\n20  1c 0\r\n");
    KtBytes player = {1, 2, 3};
    kt_write_file(save_file("GAMEDATA.CFG"), player);
    kt_setenv("KESTO_LOAD", path.c_str());
    kt_setenv("KESTO_STAGE", "3");
    replay_init();
    EXPECT_EQ(lines(replay_state.replay), "10 1c 1\n20 1c 0\n");
    EXPECT_EQ(replay_clock_base(), 1000);
    EXPECT_EQ(replay_state.replay_end, 50);
    EXPECT_EQ(replay_state.continue_length, -1);
    EXPECT_EQ(replay_state.stage, 0);
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));
}

// The recording's continue file takes the place of the player's for the run;
// the player's comes back afterwards.
TEST_F(ReplayTest, RecordedContinueFileReplacesThePlayersForTheRunOnly) {
    // "-" takes the player's file away for the run, an empty field puts an empty file there, and
    // digits give its bytes. Each must work with and without a file of the player's to set aside.
    struct Case {
        const char* field;
        bool player;  // the save folder holds a file of the player's
        bool during;  // the save folder holds GAMEDATA.CFG during the run
        KtBytes run;
    } cases[] = {
        {"-", true, false, {}},
        {"-", false, false, {}},
        {"", true, true, {}},
        {"", false, true, {}},
        {"0aff", true, true, {0x0A, 0xFF}},
    };
    KtBytes player = {9, 8, 7, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.player ? " with" : " without") + " the player's file");
        remove(save_file("GAMEDATA.CFG").c_str());
        if (c.player) kt_write_file(save_file("GAMEDATA.CFG"), player);
        std::string path = dir + "/cfg.rec";
        write_text(path, std::string("kesto-record 2 base 5 end 9 stage 0\nfile GAMEDATA.CFG ") + c.field + "\n");
        kt_setenv("KESTO_LOAD", path.c_str());
        std::string log = replay_kit_stderr([] { replay_init(); });
        EXPECT_EQ(file_exists(save_file("GAMEDATA.CFG")), c.during);
        if (c.during) {
            EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), c.run);
        }
        // The length tells the three forms apart: -1 for "-", 0 for the empty field, 2 for "0aff".
        EXPECT_EQ(replay_state.continue_length, c.field[0] == '-' ? -1 : (int32_t)c.run.size());
        // The player's file waits under the added name ".player". If there was none, no backup may
        // appear.
        EXPECT_EQ(file_exists(save_file("GAMEDATA.CFG.player")), c.player);
        EXPECT_NE(log.find("replay: "), std::string::npos) << log;
        replay_restore_player_continue_file();
        // Without a file of the player's, restoring means deleting the run's file; otherwise it
        // would stay behind as if it were the player's.
        EXPECT_EQ(file_exists(save_file("GAMEDATA.CFG")), c.player);
        if (c.player) {
            EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
        }
        EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));
    }
}

// A run that ended without putting the player's file back (killed) leaves
// the backup; the next start puts it back.
TEST_F(ReplayTest, BackupLeftByAnInterruptedRunIsPutBackAtStart) {
    KtBytes player = {1, 1, 2, 3, 5, 8};
    kt_write_file(save_file("GAMEDATA.CFG.player"), player);
    // The leftover file has a lower-case name. The player's bytes must go into this very file, as
    // DOS names do not tell the cases apart and a second spelling beside it would be ambiguous.
    kt_write_file(save_file("gamedata.cfg"), {0xEE});
    std::string log = replay_kit_stderr([] { replay_init(); });
    EXPECT_NE(log.find("did not end normally"), std::string::npos) << log;
    EXPECT_EQ(kt_read_file(save_file("gamedata.cfg")), player);
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));
    // The length is taken after the backup was put back: 6 bytes of the player's, not the 1 byte
    // that lay there.
    EXPECT_EQ(replay_state.continue_length, (int32_t)player.size());
}

// At the end of the process (here a fatal error) the player's file is back.
TEST_F(ReplayTest, PlayersContinueFileIsBackWhenTheProcessEnds) {
    KtBytes player = {4, 4, 4};
    kt_write_file(save_file("GAMEDATA.CFG"), player);
    std::string path = dir + "/end.rec";
    write_text(path, "kesto-record 2 base 5 end 9 stage 0\nfile GAMEDATA.CFG 0102\n");
    kt_setenv("KESTO_LOAD", path.c_str());
    // rt_fatal ends the process with code 3, so it runs in a child and the parent looks at the
    // folder afterwards. The restoring therefore has to happen on the way out of the process.
    KtChild child = kt_run_child([] {
        replay_init();
        rt_fatal("stop here");
    });
    EXPECT_EQ(child.exit_code, 3);
    EXPECT_NE(child.err.find("the player's " + save_dir + "/GAMEDATA.CFG is back"), std::string::npos) << child.err;
    EXPECT_EQ(kt_read_file(save_file("GAMEDATA.CFG")), player);
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG.player")));
}

TEST_F(ReplayTest, MalformedRecordingsAreRefusedWithAMessage) {
    const std::string v2 = "kesto-record 2 base 1 end 5 stage 0\nfile GAMEDATA.CFG -\n";
    struct Case {
        const char* name;
        std::string text;  // "<missing>" for no file
        const char* message;
    } cases[] = {
        {"missing", "<missing>", "cannot open the recording"},
        {"folder", "<folder>", "cannot read the recording"},
        {"empty", "", "is not a kesto recording"},
        {"text", "hello\n", "is not a kesto recording"},
        {"version 3", "kesto-record 3 base 1 end 2\n", "is not a kesto recording"},
        {"base not a number", "kesto-record 2 base x end 2 stage 0\n", "is not a kesto recording"},
        {"huge base", "kesto-record 2 base 99999999999999999999 end 5 stage 0\n", "is not a kesto recording"},
        {"version 1 with stage", "kesto-record 1 base 1 end 2 stage 0\n", "is not a kesto recording"},
        {"no stage", "kesto-record 2 base 1 end 5\nfile GAMEDATA.CFG \n", "bad version 2 header"},
        {"no line 2", "kesto-record 2 base 1 end 5 stage 0\n", "bad version 2 header"},
        {"other file word", "kesto-record 2 base 1 end 5 stage 0\nfiles GAMEDATA.CFG -\n", "bad version 2 header"},
        {"odd digits", "kesto-record 2 base 1 end 5 stage 0\nfile GAMEDATA.CFG abc\n", "continue file is neither"},
        {"not hex", "kesto-record 2 base 1 end 5 stage 0\nfile GAMEDATA.CFG zz\n", "continue file is neither"},
        {"65 bytes", "kesto-record 2 base 1 end 5 stage 0\nfile GAMEDATA.CFG " + std::string(130, 'a') + "\n",
         "continue file is neither"},
        {"negative base", "kesto-record 2 base -1 end 5 stage 0\n", "the clock base -1 is out of range"},
        {"huge end", "kesto-record 2 base 1 end 2147483648 stage 0\n", "the end frame 2147483648 is out of range"},
        {"negative end", "kesto-record 2 base 1 end -1 stage 0\n", "the end frame -1 is out of range"},
        {"stage 11", "kesto-record 2 base 1 end 5 stage 11\nfile GAMEDATA.CFG -\n", "the stage 11 is out of range"},
        {"code 1ff", v2 + "3 1ff 1\n", "line 3: 1ff is not a PC-98 key code"},
        {"code 90", v2 + "3 90 1\n", "line 3: 90 is not a PC-98 key code"},
        {"huge code", v2 + "3 123456789 1\n", "line 3: \"3 123456789 1\" is not a key change"},
        {"pressed 2", v2 + "3 1c 2\n", "line 3: the pressed value 2 is not 0 or 1"},
        {"after the end", v2 + "6 1c 1\n", "line 3: frame 6 lies outside 0 to the end frame 5"},
        {"negative frame", v2 + "-1 1c 1\n", "line 3: frame -1 lies outside"},
        {"huge frame", v2 + "99999999999999999999 1c 1\n", "line 3: \"99999999999999999999 1c 1\" is not a key"},
        {"out of order", v2 + "4 1c 1\n\n3 1c 0\n", "line 5: frame 3 comes before frame 4"},
        {"short line", v2 + "3 1c\n", "line 3: \"3 1c\" is not a key change"},
        {"glued", v2 + "31c 1\n", "line 3: \"31c 1\" is not a key change"},
        {"trailing word", v2 + "3 1c 1 x\n", "line 3: \"3 1c 1 x\" is not a key change"},
        {"long line", v2 + "3 1c 1" + std::string(300, ' ') + "\n", "line 3: longer than 255 characters"},
        {"NUL byte", v2 + std::string("3 1c\0 1\n", 8), "line 3: longer than 255 characters or holding a NUL"},
        {"v1 key line", "kesto-record 1 base 1 end 5\n2 1c 1\nx\n", "line 3: \"x\" is not a key change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/bad.rec";
        // The case before may have left a file or a folder under this name, so both ways of
        // removing are tried; failures do not matter.
        remove(path.c_str());
        rmdir(path.c_str());
        if (c.text == "<folder>")
            mkdir(path.c_str(), 0777);
        else if (c.text != "<missing>")
            write_text(path, c.text);
        kt_setenv("KESTO_LOAD", path.c_str());
        // A refusal ends the process with code 3 instead of starting without the recording, so
        // every case needs a child of its own.
        KtChild child = kt_run_child([] { replay_init(); });
        EXPECT_EQ(child.exit_code, 3);
        EXPECT_NE(child.err.find("rt fatal: "), std::string::npos) << child.err;
        EXPECT_NE(child.err.find(c.message), std::string::npos) << child.err;
        EXPECT_NE(child.err.find(path), std::string::npos) << child.err;
    }
}

// ---------------------------------------------------------------------------
// Save states.

TEST_F(ReplayTest, HeldKeysAfterAStateLoadComeFromLiveAndScriptedKeys) {
    // Key 1c is scripted down from 100 to 109 and 2a at 100 only. Of the live keys, 29 stays down
    // from frame 50 on, while 34 was let go at 70.
    kt_setenv("KESTO_KEYS", "100:1c:10,100:2a:1");
    replay_init();
    replay_record_key(50, 0x29, 1);
    replay_record_key(60, 0x34, 1);
    replay_record_key(70, 0x34, 0);
    // What the loaded state brought: other held keys and a buffered press.
    memset(&host_keyboard, 0, sizeof host_keyboard);
    // Held in the loaded state, but neither live nor scripted: it must be gone after the first
    // resync.
    host_keyboard.held[0x40] = 1;
    // Pressing fills both the buffer and the held table; clearing the held entry leaves a press
    // that waits in the buffer alone.
    host_key_change(0x11, 1);
    host_keyboard.held[0x11] = 0;
    struct Case {
        // Both edges count at their own frame: at 100 the keys are already down, at 110 key 1c is
        // already up. No frame ends are run; the held keys follow from the scripted list and the
        // live table for the frame given.
        int32_t frame;
        std::vector<int> held;
    } cases[] = {
        {99, {0x29}},
        {100, {0x1C, 0x29, 0x2A}},
        {105, {0x1C, 0x29}},
        {110, {0x29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        replay_resync_keys(c.frame);
        std::vector<int> held;
        for (int k = 0; k < KEY_CODES; k++)
            if (host_key_is_held((uint8_t)k)) held.push_back(k);
        EXPECT_EQ(held, c.held);
    }
    // The buffered press came with the loaded state and must survive all four resyncs, which
    // rebuild the held keys and not the buffer.
    uint8_t code = 0;
    EXPECT_TRUE(host_key_fifo_pop(&code, 0));
    EXPECT_EQ(code, 0x11);
}

TEST_F(ReplayTest, SaverCarriesClockBaseAndGodModeAndEndsTheRecording) {
    replay_state.clock_base = 123456;
    replay_set_god_mode(1);
    replay_record_key(3, 0x1C, 1);
    StateStream w;
    // A zeroed stream collects data, a reader stream hands it back through the same two functions.
    // They must therefore be called in the same order both times.
    memset(&w, 0, sizeof w);
    replay_save_state(&w);
    replay_god_save_state(&w);
    // 8 bytes of clock base, then 4 of the toggle and 4 of god mode; the offsets 0, 8 and 12 used
    // further down rest on this layout.
    ASSERT_EQ(w.length, 16u);
    // Overwritten so that the values checked after loading can have come from the stream alone.
    replay_state.clock_base = 1;
    replay_aids = PlayAids{0, 0, -1};
    host_osd_reset();
    StateStream r = kt_state_reader(w);
    replay_save_state(&r);
    replay_god_save_state(&r);
    EXPECT_EQ(r.position, r.length);
    EXPECT_EQ(replay_clock_base(), 123456);
    EXPECT_EQ(replay_aids.god_toggle, 1);
    EXPECT_EQ(replay_aids.god_mode, 1);
    EXPECT_EQ(host_osd_count, 0);  // restored without a notice
    // The changes recorded so far belong to a run that the loaded state has replaced, so they are
    // dropped and the flag blocks later saves.
    EXPECT_EQ(replay_state.recording.count, 0u);
    EXPECT_EQ(replay_state.loaded_from_state, 1);

    // The recording no longer starts at the program start: no save.
    std::string path = dir + "/after_load.rec";
    kt_setenv("KESTO_SAVE", path.c_str());
    std::string log = replay_kit_stderr([] { replay_save_session(10); });
    EXPECT_NE(log.find("no replay save after a snapshot load: the recording does not start at the program start"),
              std::string::npos)
        << log;
    EXPECT_FALSE(file_exists(path));

    // Loaded values are outside input.
    int64_t bad_base = -5;
    int32_t bad_toggle = 7, bad_god = 9;
    memcpy(w.data, &bad_base, 8);
    memcpy(w.data + 8, &bad_toggle, 4);
    memcpy(w.data + 12, &bad_god, 4);
    r = kt_state_reader(w);
    replay_save_state(&r);
    replay_god_save_state(&r);
    // The base -5 is refused and replaced by a large value, and neither -5 nor the earlier 123456
    // remains. The toggle 7 and god mode 9 end up as 1.
    EXPECT_GT(replay_clock_base(), 1600000000);
    EXPECT_EQ(replay_aids.god_toggle, 1);
    EXPECT_EQ(replay_aids.god_mode, 1);
    free(w.data);
}

// ---------------------------------------------------------------------------
// Whole runs.

static const ModuleEntry session_jo_entries[] = {{0, 0, nullptr, 0, 0}};
// Registered under the name JO.EXE so that the runtime knows where its data segment lies; the
// single all-zero entry stands for no function, as the loop below calls none.
static const ModuleDescriptor session_jo = {"JO.EXE", 0, 0, 0, session_jo_entries};
enum { SESSION_JO_BASE = 0x2000 };

// A stand-in for the game, run until the frame limit ends the process: each
// step folds the key buffer and the held keys into memory and takes a life
// away; it reads the clock at the start and the continue file later on.
// With `live`, keys arrive from the host right after some frame ends.
static void session_run(bool live) {
    // Static because the machine is large for a stack. Each child process calls this function
    // once, so no second run meets a used machine.
    static KtMachine m;
    CpuState* cpu = &m.cpu;
    pc98_reset_state();
    pc98_init(cpu);
    rt_module_add(&session_jo, SESSION_JO_BASE, 0x1000);
    uint32_t lives = rt_linear(SESSION_JO_BASE + JO_SEG_DATA, JO_HEALTH);
    uint32_t acc = 0;
    for (uint32_t step = 0;; step++) {
        uint8_t code;
        while (host_key_fifo_pop(&code, 1)) acc = acc * 31 + code + 1;
        // Held keys are added at every step, so the total depends on the exact steps at which a
        // key goes down and up, not just on which keys came.
        for (int k = 0; k < KEY_CODES; k++)
            if (host_key_is_held((uint8_t)k)) acc += (uint32_t)k * 7 + 1;
        // The life count enters the total before it is lowered. A difference in god mode between
        // two runs thus carries on into all later steps.
        acc = acc * 3 + cpu->mem[lives];
        cpu->mem[lives]--;
        // Stored in memory so that a replay which does not bring back the recorded clock base ends
        // in another state.
        if (step == 0) {
            int64_t t = pc98_clock_seconds();
            memcpy(cpu->mem + 0x30000, &t, sizeof t);
        }
        // Read well after the start, at 600 x 5000 = 3,000,000 cycles, so the recording's file
        // must still be in place while the run goes on.
        if (step == 600) dos_read_file("GAMEDATA.CFG", cpu->mem + 0x30010, 64);
        // A ring of 4096 totals of 4 bytes, 16 KB from 0x40000 on; step 4096 overwrites the first
        // one again.
        memcpy(cpu->mem + 0x40000 + (step % 4096) * 4, &acc, 4);
        // A fixed number of cycles a step makes emulated time independent of the host's speed,
        // which a comparison of a fast and a normal run needs.
        cpu->cycles += 5000;
        int32_t before = pc98_frame_counter();
        pc98_run_scheduler(cpu);
        // Keys arrive only in a step that crossed a frame end, so each of them comes once for its
        // frame.
        if (live && pc98_frame_counter() != before) {
            int32_t f = pc98_frame_index_now();
            if (f == 40) pc98_key_changed(0x29, 1);
            if (f == 44) pc98_key_changed(0x29, 0);
            if (f == 120) pc98_key_changed(0x2A, 1);
            if (f == 140) pc98_key_changed(0x2A, 0);
        }
    }
}

// Cuts out the text from "frame limit " to the end of its line, or to the end of the output if no
// line end follows. Without such a line the result is empty.
static std::string frame_limit_line(const std::string& err) {
    size_t at = err.find("frame limit ");
    if (at == std::string::npos) return "";
    return err.substr(at, err.find('\n', at) - at);
}

TEST_F(ReplayTest, ReplayedRunEndsInTheSameMachineState) {
    put_game_file("GAMEDATA.CFG", kt_pattern(16, 1));
    std::string rec = dir + "/session.rec";
    kt_setenv("KESTO_SOUND", "none");
    kt_setenv("KESTO_FONT_ROM", "");
    kt_setenv("KESTO_RHYTHM_ROM", "");
    // Frames 150 to 170 run after the hand-over. The last live key of run A is let go at 140, so
    // run B can match it with no live keys of its own.
    kt_setenv("KESTO_MAX_FRAMES", "170");

    // Run A: scripted keys, god mode and live keys, saved at frame 150.
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_KEYS", "30:1c,60:2a:5,90:1c:20");
    kt_setenv("KESTO_GODMODE", "1");
    kt_setenv("KESTO_SAVE", rec.c_str());
    kt_setenv("KESTO_SAVE_AT", "150");
    KtChild a = kt_run_child([] { session_run(true); });
    EXPECT_EQ(a.exit_code, 0) << a.err;
    // 11 changes: six from the three scripted keys (30 and 40, 60 and 65, 90 and 110), four from
    // the two live keys, and one for god mode.
    EXPECT_NE(a.err.find("saved: " + rec + " (frame 150, 11 key changes)"), std::string::npos) << a.err;

    // Run B: other game files, not fast; the recording alone drives it.
    put_game_file("GAMEDATA.CFG", kt_pattern(16, 2));
    for (const char* name : {"KESTO_FAST", "KESTO_KEYS", "KESTO_GODMODE", "KESTO_SAVE", "KESTO_SAVE_AT"})
        kt_setenv(name, nullptr);
    kt_setenv("KESTO_LOAD", rec.c_str());
    KtChild b = kt_run_child([] { session_run(false); });
    EXPECT_EQ(b.exit_code, 0) << b.err;
    EXPECT_NE(b.err.find("replay done at frame 150: live"), std::string::npos) << b.err;
    // Without this check two runs that both failed to print the line would compare as equal.
    EXPECT_NE(frame_limit_line(a.err), "");
    EXPECT_EQ(frame_limit_line(b.err), frame_limit_line(a.err));
    // The run's continue file left with it; the save folder had none.
    EXPECT_FALSE(file_exists(save_file("GAMEDATA.CFG")));

    // Without the recording the same run ends elsewhere.
    kt_setenv("KESTO_LOAD", nullptr);
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_KEYS", "30:1c,60:2a:5,90:1c:20");
    kt_setenv("KESTO_GODMODE", "1");
    KtChild c = kt_run_child([] { session_run(true); });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    // Shows that the comparison above can fail: run C has the keys and god mode of run A, but its
    // own clock and the changed continue file.
    EXPECT_NE(frame_limit_line(c.err), frame_limit_line(a.err));
    // These three are not in replay_kit_settings, so the fixture does not unset them and they
    // would reach the tests that follow.
    for (const char* name : {"KESTO_SOUND", "KESTO_FONT_ROM", "KESTO_RHYTHM_ROM"}) kt_setenv(name, nullptr);
}

}  // namespace replay_test
