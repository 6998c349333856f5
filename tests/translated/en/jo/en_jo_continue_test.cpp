// The continue file in the English build: a record written and read back,
// and each of the checks and reports the program's own code lacks, once:
// a short file and a consistent record of a stage the game does not have
// are refused, a refusal is logged before the program ends, and a save that
// fails keeps the previous file and tells the player.
#include "tests/translated/ja/jo/jo_continue_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_continue_test {

namespace {

struct EnJoContinue : JoContinue {
    EnJoContinue() { program = &en_jo_module; }
};

TEST_F(EnJoContinue, ARecordReadBackAndTheRefusedOnes) {
    set8(JO_STAGE, 8);
    ASSERT_TRUE(call(jo_save_continue));
    EXPECT_EQ(kt_read_file(save_file()), continue_record(8));
    KtBytes cut = continue_record(0);
    cut.resize(12);
    Read r = read_files({continue_record(8), cut, continue_record(0), continue_record(12)});
    ASSERT_EQ(r.results.size(), 4u) << r.log;
    EXPECT_EQ(r.results[0], passed(8));
    // After a valid read the work area holds the reference, which the short
    // file's missing bytes would complete.
    EXPECT_EQ(r.results[1], "code 0 stage -1");
    EXPECT_EQ(r.results[2], passed(0));
    EXPECT_EQ(r.results[3], "code 0 stage -1");
    EXPECT_NE(r.log.find("GAMEDATA.CFG does not pass the game's check (12 of its 16 bytes): the main program ends"),
              std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("(stage index 12: the game has 0 to 9)"), std::string::npos) << r.log;
}

TEST_F(EnJoContinue, AShortSaveKeepsThePreviousFileAndTellsThePlayer) {
    KtBytes previous = continue_record(3);
    kt_write_file(save_file(), previous);
    host_osd_reset();
    set8(JO_STAGE, 7);
    dos_test_short_next_write(9);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(call(jo_save_continue));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kt_read_file(save_file()), previous);
    EXPECT_EQ(dos_open_file_count(), 0);
    ASSERT_EQ(host_osd_count, 1);
    EXPECT_EQ(std::string(host_osd_queue[0].text),
              "The continue file could not be saved (a write came up short: 9 of 16 bytes)");
    EXPECT_EQ(host_osd_queue[0].seconds, 5);
    EXPECT_NE(log.find("the continue file could not be saved"), std::string::npos) << log;
}

}  // namespace

}  // namespace en_jo_continue_test
