// The continue file in a test's save folder: records written for every
// stage and read back, the reader's check against a model of the rule
// (single changed bytes, another add/subtract pattern, a stage beyond the
// game's, short and long files), what the guest's work area holds after a
// check, and saves that fail (a create refused, a write that comes up
// short) keeping the previous file and telling the player.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/dos/files.h"
#include "runtime/host/notices.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace {

const char* const NAME = "GAMEDATA.CFG";
const char* const REFUSED = "does not pass the game's check";

// The reference record of the tests' program image.
KtBytes reference() {
    KtBytes r(16);
    for (int i = 0; i < 16; i++) r[i] = (uint8_t)(0x35 + 29 * i);
    return r;
}

// The record of a stage as the game's form gives it, written here from the
// form itself: byte 0 and the even bytes carry the stage added, the odd ones
// subtracted; `flip` turns the chosen bytes (bit i for byte i) the other way.
KtBytes record_for(int stage, uint16_t flip = 0) {
    KtBytes r = reference();
    for (int i = 0; i < 16; i++) {
        bool adds = i % 2 == 0;
        if (flip >> i & 1) adds = !adds;
        r[i] = (uint8_t)(adds ? r[i] + stage : r[i] - stage);
    }
    return r;
}

uint16_t child_L;
// A child program that runs jo_read_continue as the title does and prints
// the stage when the routine returns.
void read_child(CpuState* cpu) {
    kt_jo_read_continue_child(cpu, child_L);
    printf("stage %d\n", kt_peek8(*cpu, kt_lin((uint16_t)(child_L + JO_SEG_DATA), JO_STAGE)));
}

struct JoContinue : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        put_name(JO_CONTINUE_NAME, NAME);
        KtBytes r = reference();
        for (int i = 0; i < 16; i++) set8((uint16_t)(JO_CONTINUE_REFERENCE + i), r[i]);
        child_L = L;
        put_child("KTREAD.COM", read_child);
    }
    std::string save_file() { return save_dir + "/" + NAME; }
    // Reads each file in turn with the reader in a child process: per file
    // "code N stage S" (S -1 when the program ended), and the log.
    struct Read {
        std::vector<std::string> results;
        std::string log;
    };
    Read read_files(const std::vector<KtBytes>& files) {
        KtChild r = kt_run_child([&] {
            for (const KtBytes& f : files) {
                kt_write_file(save_file(), f);
                printf("[");
                fflush(stdout);
                int32_t code = dos_run_file(cpu, "KTREAD.COM", "");
                printf("code %d]\n", (int)code);
            }
        });
        Read out;
        out.log = r.err;
        size_t at = 0;
        while ((at = r.out.find('[', at)) != std::string::npos) {
            size_t end = r.out.find(']', at);
            std::string part = r.out.substr(at + 1, end - at - 1);
            size_t s = part.find("stage ");
            int stage = s == std::string::npos ? -1 : atoi(part.c_str() + s + 6);
            size_t c = part.find("code ");
            out.results.push_back(part.substr(c) + " stage " + std::to_string(stage));
            at = end;
        }
        return out;
    }
    static std::string passed(int stage) { return "code 0 stage " + std::to_string(stage); }
};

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
        EXPECT_EQ(written, record_for(stage));
        EXPECT_EQ(cs16(JO_WRITE_HANDLE), 0);
        EXPECT_EQ(dos_open_file_count(), 0);
        files.push_back(written);
    }
    // The reference itself is stage 0's record.
    EXPECT_EQ(files[0], reference());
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
        KtBytes f = record_for(stage);
        f[i] = (uint8_t)(f[i] + 1);
        files.push_back(f);
    }
    for (int i = 1; i < 16; i++) files.push_back(record_for(stage, (uint16_t)(1u << i)));
    Read r = read_files(files);
    ASSERT_EQ(r.results.size(), files.size()) << r.log;
    for (int i = 0; i < 16; i++) EXPECT_EQ(r.results[i], "code 0 stage -1") << "byte " << i << " changed";
    for (int i = 1; i < 16; i++) EXPECT_EQ(r.results[15 + i], passed(stage)) << "byte " << i << " turned";
    EXPECT_NE(r.log.find("GAMEDATA.CFG does not pass the game's check (byte "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(": the main program ends and the launcher starts it again"), std::string::npos);
}

TEST_F(JoContinue, WiderReadingsStageBoundsAndFileLengths) {
    KtBytes long_file = record_for(4);
    long_file.push_back(0xA5);
    long_file.push_back(0x5A);
    long_file.push_back(0x77);  // a 19th byte is not read
    KtBytes cut = record_for(0);
    cut.resize(15);
    struct Case {
        const char* name;
        KtBytes file;
        std::string result;
        const char* log;  // a text the log holds, or null
    } cases[] = {
        // Another pattern of the same form, as the original game may write.
        {"all bytes turned", record_for(7, 0xFFFE), passed(7), "either added or subtracted: read as stage index 7"},
        {"alternate bytes turned", record_for(9, 0x5554), passed(9), "either added or subtracted"},
        {"stage 10, consistent", record_for(10), "code 0 stage -1", "(stage index 10: the game has 0 to 9)"},
        {"stage 200, consistent", record_for(200), "code 0 stage -1", "(stage index 200"},
        // After a valid read the work area holds the reference, so a short
        // file would match it if only the bytes read counted.
        {"15 bytes of stage 0", cut, "code 0 stage -1", "(15 of its 16 bytes)"},
        {"empty", {}, "code 0 stage -1", "(0 of its 16 bytes)"},
        {"18 bytes and more", long_file, passed(4), nullptr},
    };
    std::vector<KtBytes> files;
    for (const Case& c : cases) {
        files.push_back(record_for(0));  // each case after a valid read of stage 0
        files.push_back(c.file);
    }
    Read r = read_files(files);
    ASSERT_EQ(r.results.size(), files.size()) << r.log;
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(r.results[2 * i], passed(0));
        EXPECT_EQ(r.results[2 * i + 1], cases[i].result);
        if (cases[i].log) EXPECT_NE(r.log.find(cases[i].log), std::string::npos) << r.log;
    }
}

TEST_F(JoContinue, WorkAreaAfterACheck) {
    // In this process: a record of stage 2 whose byte 5 is turned, and an
    // 18-byte file's last two bytes beyond the record.
    KtBytes f = record_for(2, 1u << 5);
    f.push_back(0xC1);
    f.push_back(0xC2);
    kt_write_file(save_file(), f);
    ASSERT_TRUE(call(jo_read_continue));
    EXPECT_EQ(var8(JO_STAGE), 2);
    // Every work byte undone to the reference; A311h-A312h hold the extras.
    KtBytes r = reference();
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
    KtBytes previous = record_for(6);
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
    EXPECT_EQ(kt_read_file(save_file()), record_for(1));
    EXPECT_EQ(host_osd_count, 0);
}

}  // namespace
