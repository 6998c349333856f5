// The continue file in a test's save folder: records written for every
// stage and read back, the reader's check against a model of the rule
// (single changed bytes, another add/subtract pattern, a stage beyond the
// game's, short and long files), what the guest's work area holds after a
// check, saves that fail (a create refused, a write that comes up short)
// keeping the previous file and telling the player, and the general writer
// with whole 32 KB blocks before the rest.
#include <string.h>

#include "tests/translated/ja/jo/jo_continue_fixture.h"
#include "translated/ja/jo/jo_continue_rule.h"

namespace jo_continue_test {

namespace {

TEST_F(JoContinue, RecordsWrittenForEveryStageReadBackAsThatStage) {
    std::vector<KtBytes> files;
    for (int stage = 0; stage < 10; stage++) {
        SCOPED_TRACE(stage);
        set8(JO_STAGE, (uint8_t)stage);
        kt_jo_mark_registers(cpu, 0x3456);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_save_continue));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        KtBytes written = kt_read_file(save_file());
        EXPECT_EQ(written, continue_record(stage));
        EXPECT_EQ(cs16(JO_WRITE_HANDLE), 0);
        EXPECT_EQ(dos_open_file_count(), 0);
        files.push_back(written);
    }
    // The reference itself is stage 0's record.
    EXPECT_EQ(files[0], continue_reference());
    Read r = read_files(files);
    ASSERT_EQ(r.results.size(), 10u) << r.log;
    for (int stage = 0; stage < 10; stage++) EXPECT_EQ(r.results[stage], passed(stage));
    EXPECT_EQ(r.log.find(REFUSED), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("either added or subtracted"), std::string::npos) << r.log;
}

TEST_F(JoContinue, EverySingleChangedByteFailsUnlessItOnlyTurnsTheStagesSign) {
    // Stage 3's record with each byte changed by one, then with each byte of
    // 1-15 turned the other way (stage subtracted for added and back).
    const int stage = 3;
    std::vector<KtBytes> files;
    for (int i = 0; i < 16; i++) {
        KtBytes f = continue_record(stage);
        f[i] = (uint8_t)(f[i] + 1);
        files.push_back(f);
    }
    for (int i = 1; i < 16; i++) files.push_back(continue_record(stage, (uint16_t)(1u << i)));
    Read r = read_files(files);
    ASSERT_EQ(r.results.size(), files.size()) << r.log;
    for (int i = 0; i < 16; i++) EXPECT_EQ(r.results[i], "code 0 stage -1") << "byte " << i << " changed";
    for (int i = 1; i < 16; i++) EXPECT_EQ(r.results[15 + i], passed(stage)) << "byte " << i << " turned";
    EXPECT_NE(r.log.find("GAMEDATA.CFG does not pass the game's check (byte "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(": the main program ends and the launcher starts it again"), std::string::npos);
}

TEST_F(JoContinue, WiderReadingsStageBoundsAndFileLengths) {
    KtBytes long_file = continue_record(4);
    long_file.push_back(0xA5);
    long_file.push_back(0x5A);
    long_file.push_back(0x77);  // a 19th byte is not read
    KtBytes cut = continue_record(0);
    cut.resize(15);
    struct Case {
        const char* name;
        KtBytes file;
        std::string result;
        const char* log;  // a text the log holds, or null
    } cases[] = {
        // Another pattern of the same form, as the original game may write.
        {"all bytes turned", continue_record(7, 0xFFFE), passed(7), "either added or subtracted: read as stage index 7"},
        {"alternate bytes turned", continue_record(9, 0x5554), passed(9), "either added or subtracted"},
        {"stage 10, consistent", continue_record(10), "code 0 stage -1", "(stage index 10: the game has 0 to 9)"},
        {"stage 200, consistent", continue_record(200), "code 0 stage -1", "(stage index 200"},
        // After a valid read the work area holds the reference, so a short
        // file would match it if only the bytes read counted.
        {"15 bytes of stage 0", cut, "code 0 stage -1", "(15 of its 16 bytes)"},
        {"empty", {}, "code 0 stage -1", "(0 of its 16 bytes)"},
        {"18 bytes and more", long_file, passed(4), nullptr},
    };
    std::vector<KtBytes> files;
    for (const Case& c : cases) {
        files.push_back(continue_record(0));  // each case after a valid read of stage 0
        files.push_back(c.file);
    }
    Read r = read_files(files);
    ASSERT_EQ(r.results.size(), files.size()) << r.log;
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(r.results[2 * i], passed(0));
        EXPECT_EQ(r.results[2 * i + 1], cases[i].result);
        if (cases[i].log) {
            EXPECT_NE(r.log.find(cases[i].log), std::string::npos) << r.log;
        }
    }
}

TEST_F(JoContinue, WorkAreaAfterACheck) {
    // In this process: a record of stage 2 whose byte 5 is turned, and an
    // 18-byte file's last two bytes beyond the record.
    KtBytes f = continue_record(2, 1u << 5);
    f.push_back(0xC1);
    f.push_back(0xC2);
    kt_write_file(save_file(), f);
    ASSERT_TRUE(call(jo_read_continue));
    EXPECT_EQ(var8(JO_STAGE), 2);
    // Every work byte undone to the reference; A311h-A312h hold the extras.
    KtBytes r = continue_reference();
    for (int i = 0; i < 16; i++) EXPECT_EQ(var8((uint16_t)(JO_CONTINUE_WORK + i)), r[i]) << i;
    EXPECT_EQ(var8(JO_CONTINUE_WORK + 16), 0xC1);
    EXPECT_EQ(var8(JO_CONTINUE_WORK + 17), 0xC2);
}

TEST_F(JoContinue, ACreateThatFailsLeavesNoHandleAndTellsThePlayer) {
    // A regular file where the save folder should be: the create fails
    // (the tests run as root, so permissions cannot make it fail).
    std::string blocker = save_dir + "/blocker";
    kt_write_file(blocker, {1, 2, 3});
    kt_setenv("KESTO_SAVE_DIR", blocker.c_str());
    host_osd_reset();
    set8(JO_STAGE, 5);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(call(jo_save_continue));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(dos_open_file_count(), 0);
    EXPECT_NE(cs16(JO_WRITE_HANDLE), 0);  // the DOS error code
    EXPECT_EQ(cs16(JO_WRITE_HANDLE), 2);
    ASSERT_EQ(host_osd_count, 1);
    EXPECT_EQ(std::string(host_osd_queue[0].text), "The continue file could not be saved (the create failed, DOS error 2)");
    EXPECT_EQ(host_osd_queue[0].seconds, 5);
    EXPECT_NE(log.find("the continue file could not be saved"), std::string::npos) << log;
    EXPECT_EQ(kt_read_file(blocker), (KtBytes{1, 2, 3}));
}

TEST_F(JoContinue, AShortWriteKeepsThePreviousFileByteForByte) {
    KtBytes previous = continue_record(6);
    kt_write_file(save_file(), previous);
    host_osd_reset();
    set8(JO_STAGE, 1);
    dos_test_short_next_write(5);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(call(jo_save_continue));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kt_read_file(save_file()), previous);
    EXPECT_EQ(cs16(JO_WRITE_HANDLE), 0);
    EXPECT_EQ(dos_open_file_count(), 0);
    ASSERT_EQ(host_osd_count, 1);
    EXPECT_EQ(std::string(host_osd_queue[0].text),
              "The continue file could not be saved (a write came up short: 5 of 16 bytes)");
    EXPECT_NE(log.find("not saved (a write failed): the previous file is kept"), std::string::npos) << log;
    // The next save goes through and replaces it.
    host_osd_reset();
    ASSERT_TRUE(call(jo_save_continue));
    EXPECT_EQ(kt_read_file(save_file()), continue_record(1));
    EXPECT_EQ(host_osd_count, 0);
}

TEST_F(JoContinue, TheWriterTakesWholeBlocksThenTheRest) {
    // The general writer as its entry gives it: AX blocks of 32 KB, then CX
    // bytes, from ES:BX, each block read a block's paragraphs past the one
    // before; the file holds them in order.
    const uint16_t seg = dos_alloc_largest(0x1010, 0);
    for (uint16_t blocks : {0, 1, 2}) {
        SCOPED_TRACE(blocks);
        const uint16_t rest = 5;
        KtBytes data = kt_pattern((size_t)blocks * 0x8000 + rest, 60 + blocks);
        kt_poke_bytes(*cpu, kt_lin(seg, 0x0010), data);
        cpu->ds = data_seg();
        cpu->dx = JO_CONTINUE_NAME;
        cpu->es = seg;
        cpu->bx = 0x0010;
        cpu->ax = blocks;
        cpu->cx = rest;
        ASSERT_TRUE(call(jo_write_continue));
        EXPECT_EQ(kt_read_file(save_file()), data);
        // DX past the disk number; AX, BX, CX and DS as they were.
        EXPECT_EQ(cpu->dx, JO_CONTINUE_NAME + 1);
        EXPECT_EQ(cpu->ax, blocks);
        EXPECT_EQ(cpu->bx, 0x0010);
        EXPECT_EQ(cpu->cx, rest);
        EXPECT_EQ(cpu->ds, data_seg());
        EXPECT_EQ(cs16(JO_WRITE_HANDLE), 0);
        EXPECT_EQ(dos_open_file_count(), 0);
    }
}

// The rule as the stage select reaches it: a record built for a stage is
// the reference with the stage added at even positions and subtracted at
// odd ones (all 16 bytes, none past them), and reads back as that stage;
// a stage beyond 9 or a byte off the rule reads as no stage.
TEST(JoContinueRule, RecordsOfTheRuleAndTheirStage) {
    uint8_t ref[JO_CONTINUE_SIZE];
    for (int i = 0; i < JO_CONTINUE_SIZE; i++) ref[i] = (uint8_t)(0x35 * i + 0xF9);
    for (int stage : {0, 1, 5, 9, 10, 200}) {
        SCOPED_TRACE(stage);
        uint8_t record[JO_CONTINUE_SIZE + 1];
        record[JO_CONTINUE_SIZE] = 0xA5;
        replay_continue_record(ref, stage, record);
        for (int i = 0; i < JO_CONTINUE_SIZE; i++)
            EXPECT_EQ(record[i], (uint8_t)(i % 2 == 0 ? ref[i] + stage : ref[i] - stage)) << i;
        EXPECT_EQ(record[JO_CONTINUE_SIZE], 0xA5);
        EXPECT_EQ(replay_continue_stage(ref, record), stage < 10 ? stage : -1);
        for (int i : {1, 8, 15}) {
            uint8_t changed[JO_CONTINUE_SIZE];
            memcpy(changed, record, sizeof changed);
            changed[i]++;
            EXPECT_EQ(replay_continue_stage(ref, changed), -1) << "byte " << i;
        }
    }
}

}  // namespace

}  // namespace jo_continue_test
