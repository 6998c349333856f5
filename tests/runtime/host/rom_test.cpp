// ROM file search: the variable naming the file, the folder order, names
// matched without regard to case, and the list of searched folders.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "runtime/dos/gamesrc.h"
#include "runtime/core/folders.h"
#include "runtime/host/rom.h"
#include "tests/support/kt.h"

namespace rom_test {

namespace {

// The result of mkdir is not checked, so a folder that already exists is simply used. Only the
// last part of the path is created, so "order-p" has to be made before "order-p/roms".
static std::string make_dir(const std::string& name) {
    std::string path = kt_temp_dir() + "/" + name;
    mkdir(path.c_str(), 0755);
    return path;
}

// Mode "wb" creates an empty file or empties an existing one. That is enough here, because these
// tests look only at the path the search gives back.
static void touch(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f) fclose(f);
}

// Both variables are cleared before and after each test, so neither the caller's environment nor
// an earlier test can steer a search.
struct RomSearch : ::testing::Test {
    void SetUp() override {
        kt_setenv("KESTO_FONT_ROM", nullptr);
        kt_setenv("KESTO_ROM_DIR", nullptr);
    }
    void TearDown() override {
        kt_setenv("KESTO_FONT_ROM", nullptr);
        kt_setenv("KESTO_ROM_DIR", nullptr);
    }
};

TEST_F(RomSearch, VariableNamesTheFileOrSwitchesItOff) {
    char out[1024] = "unchanged";
    // An empty value differs from no variable at all: the result is -1, no folder is searched and
    // the buffer keeps its old text.
    kt_setenv("KESTO_FONT_ROM", "");
    EXPECT_EQ(host_find_rom("KESTO_FONT_ROM", "FONT.ROM", nullptr, out, sizeof out), -1);
    EXPECT_STREQ(out, "unchanged");
    // A non-empty value is taken as it stands, without asking whether the file exists, so the
    // result is 1 even for this path.
    kt_setenv("KESTO_FONT_ROM", "/no/such/file.rom");
    EXPECT_EQ(host_find_rom("KESTO_FONT_ROM", "FONT.ROM", nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "/no/such/file.rom");
}

TEST_F(RomSearch, TooLongVariableGivesNoPath) {
    std::string longer(1100, 'x');
    kt_setenv("KESTO_FONT_ROM", longer.c_str());
    char out[1024] = "unchanged";
    // The child's two streams carry the outcome back: 1100 characters do not fit the 1024-byte
    // buffer, so the result is still 1 but the path is empty, and one line goes to the error
    // stream.
    KtChild r = kt_run_child([&] {
        char o[1024] = "unchanged";
        printf("%d [%s]", host_find_rom("KESTO_FONT_ROM", "FONT.ROM", nullptr, o, sizeof o), o);
    });
    EXPECT_EQ(r.out, "1 []");
    EXPECT_EQ(r.err, "[rt] KESTO_FONT_ROM is too long (1100 characters)\n");
    (void)out;
}

TEST_F(RomSearch, FoldersAreSearchedInOrder) {
    std::string r = make_dir("order-r"), g = make_dir("order-g"), p = make_dir("order-p"), x = make_dir("order-x");
    // This folder is never passed in: the search derives it from the program folder and looks
    // there before the program folder itself.
    std::string pr = make_dir("order-p/roms");
    char out[1024];
    // Each case drops the first holder of the case before, so the expected hit moves one step down
    // the order.
    struct Case {
        std::vector<std::string> holders;  // folders that hold the file
        std::string expect;
    } cases[] = {
        {{r, g, pr, p, x}, r + "/FONT.ROM"}, {{g, pr, p, x}, g + "/FONT.ROM"}, {{pr, p, x}, pr + "/FONT.ROM"},
        {{p, x}, p + "/FONT.ROM"},           {{x}, x + "/FONT.ROM"},
    };
    for (const Case& c : cases) {
        // A file left by the previous case would be found first and hide the folder under test.
        for (const std::string& d : {r, g, pr, p, x}) remove((d + "/FONT.ROM").c_str());
        for (const std::string& d : c.holders) touch(d + "/FONT.ROM");
        EXPECT_EQ(host_rom_search("FONT.ROM", r.c_str(), g.c_str(), p.c_str(), x.c_str(), out, sizeof out), 1);
        EXPECT_EQ(std::string(out), c.expect);
    }
    for (const std::string& d : {r, g, pr, p, x}) remove((d + "/FONT.ROM").c_str());
}

TEST_F(RomSearch, NamesMatchWithoutRegardToCase) {
    std::string g = make_dir("case-g");
    // The name on disk is in lower case and the name asked for in upper case; the path returned
    // must carry the spelling on disk.
    touch(g + "/font.rom");
    char out[1024];
    EXPECT_EQ(host_rom_search("FONT.ROM", nullptr, g.c_str(), "", nullptr, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), g + "/font.rom");
    // Through the game folder of the game file source.
    disk_set_game_dir(g.c_str());
    EXPECT_EQ(host_find_rom("KESTO_FONT_ROM", "FONT.ROM", nullptr, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), g + "/font.rom");
    remove((g + "/font.rom").c_str());
}

TEST_F(RomSearch, FailedSearchListsTheFolders) {
    std::string r = make_dir("list-r"), g = make_dir("list-g"), p = make_dir("list-p");
    char out[1024];
    // When nothing is found the result is 0 and the buffer holds the searched folders instead of a
    // path; the program folder accounts for two of them.
    EXPECT_EQ(host_rom_search("FONT.ROM", r.c_str(), g.c_str(), p.c_str(), nullptr, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), r + ", " + g + ", " + p + "/roms, " + p);
    // No ROM folder variable and no program folder: the game folder alone.
    EXPECT_EQ(host_rom_search("FONT.ROM", nullptr, g.c_str(), "", nullptr, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), g);
    // Empty entries are shown as ".", the extra folder comes last.
    EXPECT_EQ(host_rom_search("FONT.ROM", "", "", p.c_str(), "/x", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "., ., " + p + "/roms, " + p + ", /x");
    // The list is cut at the buffer's size.
    char small[12];
    // Twelve bytes leave room for eleven characters and the closing zero.
    EXPECT_EQ(host_rom_search("FONT.ROM", r.c_str(), g.c_str(), p.c_str(), nullptr, small, sizeof small), 0);
    EXPECT_EQ(std::string(small), (r + ", ").substr(0, 11));
}

TEST_F(RomSearch, EndToEndUsesTheRomFolderVariableAndTheProgramFolder) {
    std::string r = make_dir("e2e-r"), g = make_dir("e2e-g");
    disk_set_game_dir(g.c_str());
    kt_setenv("KESTO_ROM_DIR", r.c_str());
    // The expected list is built from the folder the running test program reports, since that
    // differs from machine to machine.
    char exe[1024];
    host_exe_dir(exe, sizeof exe);
    ASSERT_NE(exe[0], 0);
    char out[1024];
    EXPECT_EQ(host_find_rom("KESTO_FONT_ROM", "NO_SUCH.ROM", nullptr, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), r + ", " + g + ", " + exe + "/roms, " + exe);
    // The spelling differs from the name asked for, so the lookup through the variable's folder
    // has to ignore case as well.
    touch(r + "/No_Such.Rom");
    EXPECT_EQ(host_find_rom("KESTO_FONT_ROM", "NO_SUCH.ROM", nullptr, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), r + "/No_Such.Rom");
    remove((r + "/No_Such.Rom").c_str());
}

}  // namespace

}  // namespace rom_test
