// The game file source: folder mode, folders of images, single images, the
// choice without an argument, and lookups without regard to case.
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/dos/gamesrc.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"

namespace gamesrc_test {

namespace {

// The disk_ calls work on state shared by the whole process, such as disk_image_mode and
// disk_files. Resetting it before and after a test keeps a folder or image located by one test
// from answering lookups in the next.
struct GameSourceTest : ::testing::Test {
    void SetUp() override { disk_reset(); }
    void TearDown() override { disk_reset(); }
};

// A fatal error ends the process with code 3, so callers pass the result of kt_run_child. The
// newline after the text ties it to the end of a line: a message that goes on past the text fails
// the check.
void expect_fatal(const KtChild& r, const std::string& text) {
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("rt fatal: " + text + "\n"), std::string::npos) << r.err;
}

std::string read_game_file(const char* name) {
    DosFile row;
    if (!disk_open_game_file(name, &row)) return "<none>";
    std::string s;
    if (row.file) {
        // An int, since in a char the byte FFh could pass for EOF and cut the text short.
        int c;
        while ((c = fgetc(row.file)) != EOF) s += (char)c;
        fclose(row.file);
    } else {
        s.assign((const char*)row.data, (size_t)row.size);
    }
    return s;
}

// Built on the first call and shared from then on. Its one file, BOOT.COM, reads as "boot".
const KtBytes& small_image() {
    static KtBytes img = kt_mkfs({12, 512, 1, 160, 64}, {{"BOOT.COM", kt_bytes("boot")}});
    return img;
}

}  // namespace

TEST_F(GameSourceTest, ImageNames) {
    // The last extension decides, in either case, and needs a name before it: "a.hdi.txt" fails on
    // .txt, ".hdi" has nothing before the dot, and "hdi" has no dot.
    struct Case {
        const char* name;
        bool image;
    } cases[] = {{"game.hdi", true}, {"GAME.D88", true}, {"x.Hdm", true},   {".hdi", false},
                 {"a.hdi.txt", false}, {"game.img", false}, {"hdi", false}, {"/p/a.HDM", true}};
    for (const Case& c : cases) EXPECT_EQ(disk_is_image_name(c.name), c.image) << c.name;
}

TEST_F(GameSourceTest, FolderWithLowerCaseBootComIsAGameFolder) {
    std::string dir = kt_new_dir("game");
    kt_write_text(dir + "/boot.com", "boot");
    kt_write_text(dir + "/GameData.Cfg", "cfg");
    // Two .hdi images without a BOOT.COM would be a fatal error, so these show that the program
    // file takes precedence over images.
    kt_write_file(dir + "/a.hdi", small_image());
    kt_write_file(dir + "/b.hdi", small_image());
    char out[1024];
    ASSERT_EQ(disk_default_game(dir.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), dir);
    ASSERT_EQ(disk_locate_game(dir.c_str()), 1);
    EXPECT_EQ(disk_image_mode, 0);
    EXPECT_EQ(disk_file_count, 0);  // the images are ignored
    EXPECT_EQ(read_game_file("BOOT.COM"), "boot");
    // Drive and folders are dropped and case is ignored, so this finds GameData.Cfg on the host.
    EXPECT_EQ(read_game_file("C:\\GAME\\gamedata.CFG"), "cfg");
    EXPECT_EQ(read_game_file("missing.dat"), "<none>");
    char game_dir[600];
    disk_game_dir(game_dir, sizeof game_dir);
    EXPECT_EQ(std::string(game_dir), dir);
    EXPECT_EQ(std::string(disk_game_path()), dir);
}

TEST_F(GameSourceTest, OnlyRegularFilesMatch) {
    std::string dir = kt_new_dir("game");
    // A lookup that accepted a folder here would choose folder mode, with disk_image_mode 0 and no
    // BOOT.COM to read.
    mkdir((dir + "/BOOT.COM").c_str(), 0777);
    kt_write_file(dir + "/x.hdm", small_image());
    char out[1024];
    ASSERT_EQ(disk_default_game(dir.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), dir);  // through its image, not the folder named BOOT.COM
    ASSERT_EQ(disk_locate_game(dir.c_str()), 1);
    EXPECT_EQ(disk_image_mode, 1);
    EXPECT_EQ(read_game_file("boot.com"), "boot");
}

TEST_F(GameSourceTest, SeveralHdiImagesBesideTheProgramAreFatal) {
    std::string dir = kt_new_dir("two");
    kt_write_file(dir + "/a.hdi", small_image());
    kt_write_file(dir + "/b.HDI", small_image());
    // The expected message leaves this one out: it lists the .hdi files alone, b.HDI included
    // despite its case.
    kt_write_file(dir + "/c.hdm", small_image());
    KtChild r = kt_run_child([&] {
        char out[1024];
        disk_default_game(dir.c_str(), out, sizeof out);
    });
    expect_fatal(r, dir + " has several disk images:\na.hdi\nb.HDI\n\nKeep one, or start the program with the image "
                          "as argument (drag the image onto the program).");
}

// A result of 0 means that nothing was found, for an empty folder and a missing one alike, and is
// not fatal. With 1 the output holds the path of the single .hdi, even beside a .d88, or else the
// folder itself.
TEST_F(GameSourceTest, DefaultGameChoices) {
    char out[1024];
    std::string empty = kt_new_dir("empty");
    EXPECT_EQ(disk_default_game(empty.c_str(), out, sizeof out), 0);
    EXPECT_EQ(disk_default_game((empty + "/none").c_str(), out, sizeof out), 0);

    std::string one = kt_new_dir("one");
    kt_write_file(one + "/Game.HDI", small_image());
    kt_write_file(one + "/extra.d88", kt_wrap_d88(small_image(), 512, 9));
    ASSERT_EQ(disk_default_game(one.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), one + "/Game.HDI");

    std::string floppies = kt_new_dir("floppies");
    kt_write_file(floppies + "/disk1.hdm", small_image());
    ASSERT_EQ(disk_default_game(floppies.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), floppies);
}

TEST_F(GameSourceTest, FolderOfImagesFirstInByteOrderWins) {
    std::string dir = kt_new_dir("pair");
    KtBytes d88vol = kt_mkfs({12, 512, 1, 720, 112}, {{"BOOT.COM", kt_bytes("from d88")}, {"ONE.DAT", kt_bytes("1")}});
    KtBytes hdmvol = kt_mkfs({12, 1024, 1, 1232, 192}, {{"boot.com", kt_bytes("from hdm")}, {"TWO.DAT", kt_bytes("2")}});
    // The files are created in the opposite order to their names. game.d88 sorts first because 'd'
    // comes before 'h', so the order of creation cannot explain the result.
    kt_write_file(dir + "/game.hdm", hdmvol);
    kt_write_file(dir + "/game.d88", kt_wrap_d88(d88vol, 512, 9));
    ASSERT_EQ(disk_locate_game(dir.c_str()), 1);
    EXPECT_EQ(disk_image_mode, 1);
    // Two files from each image make four, but boot.com in the .hdm repeats a name that the .d88
    // has already given, so three rows stay.
    EXPECT_EQ(disk_file_count, 3);
    EXPECT_EQ(std::string(disk_files[0].name), "BOOT.COM");
    EXPECT_EQ(read_game_file("boot.com"), "from d88");
    EXPECT_EQ(read_game_file("ONE.DAT"), "1");
    EXPECT_EQ(read_game_file("two.dat"), "2");
    char game_dir[600];
    disk_game_dir(game_dir, sizeof game_dir);
    EXPECT_EQ(std::string(game_dir), dir);  // the path is the folder itself
}

TEST_F(GameSourceTest, AtMostSixteenImagesAreLoaded) {
    std::string dir = kt_new_dir("many");
    // Makes disk100 to disk116, one more than the limit. Equal digit counts make byte order agree
    // with number order.
    for (int i = 0; i < 17; i++) kt_write_file(dir + "/disk" + std::to_string(100 + i) + ".hdm", small_image());
    char paths[DISK_MAX_IMAGES][DOS_PATH_SIZE];
    EXPECT_EQ(disk_scan_images(dir.c_str(), paths), 16);
    // Strictly rising paths show both the sorting and that no image is listed twice.
    for (int i = 1; i < 16; i++) EXPECT_LT(strcmp(paths[i - 1], paths[i]), 0);
    KtChild r = kt_run_child([&] { printf("%d", disk_locate_game(dir.c_str())); });
    EXPECT_EQ(r.out, "1");
    // One load line per image: the first adds BOOT.COM, the others add nothing new.
    size_t loads = 0;
    // Ending the prefix in "/disk" keeps the "more than 16" line, where a colon follows the
    // folder, out of the count.
    std::string prefix = "[rt] disk: " + dir + "/disk";
    for (size_t at = r.err.find(prefix); at != std::string::npos; at = r.err.find(prefix, at + 1)) loads++;
    EXPECT_NE(r.err.find("[rt] disk: " + dir + ": more than 16 disk images, 1 ignored\n"), std::string::npos);
    EXPECT_EQ(loads, 16u) << r.err;
}

TEST_F(GameSourceTest, SingleImageAndItsFolder) {
    std::string dir = kt_new_dir("single");
    kt_write_file(dir + "/game.hdm", small_image());
    std::string path = dir + "/game.hdm";
    ASSERT_EQ(disk_locate_game(path.c_str()), 1);
    EXPECT_EQ(std::string(disk_game_path()), path);
    char game_dir[600];
    disk_game_dir(game_dir, sizeof game_dir);
    EXPECT_EQ(std::string(game_dir), dir);
    // A relative image path without a folder lies in ".".
    KtChild r = kt_run_child([&] {
        disk_reset();
        // The child changes its own working folder and leaves that of the test process alone. If
        // this fails it prints nothing, and the comparison with "." fails too.
        if (chdir(dir.c_str()) != 0) return;
        disk_locate_game("game.hdm");
        char d[16];
        disk_game_dir(d, sizeof d);
        printf("%s", d);
    });
    EXPECT_EQ(r.out, ".");
}

TEST_F(GameSourceTest, ProgramFilesAndFailures) {
    std::string dir = kt_new_dir("fail");
    kt_write_text(dir + "/PROG.COM", "x");
    // An existing file that is no image gives 0, while the missing path below is fatal.
    EXPECT_EQ(disk_locate_game((dir + "/PROG.COM").c_str()), 0);

    std::string missing = dir + "/nothing";
    expect_fatal(kt_run_child([&] { disk_locate_game(missing.c_str()); }), "cannot open " + missing);
    expect_fatal(kt_run_child([&] { disk_locate_game(dir.c_str()); }),
                 dir + ": no BOOT.COM and no disk images (.hdi, .d88, .hdm) in this folder");
    // Written only now, since an image in the folder would have kept the check above from its "no
    // disk images" message.
    kt_write_file(dir + "/noboot.hdm", kt_mkfs({12, 512, 1, 160, 64}, {{"OTHER.DAT", kt_bytes("o")}}));
    expect_fatal(kt_run_child([&] { disk_locate_game((dir + "/noboot.hdm").c_str()); }),
                 dir + "/noboot.hdm: BOOT.COM not found in the disk images");
}

TEST_F(GameSourceTest, SetGameDirForAProgramFile) {
    std::string dir = kt_new_dir("prog");
    kt_write_text(dir + "/Data.Bin", "data");
    // Unlike disk_locate_game, this asks for no BOOT.COM: the folder holds Data.Bin alone.
    disk_set_game_dir(dir.c_str());
    EXPECT_EQ(disk_image_mode, 0);
    EXPECT_EQ(read_game_file("DATA.BIN"), "data");
    // A path that does not fit is refused instead of being cut, as a shortened path would name
    // another folder.
    std::string long_dir(600, 'x');
    expect_fatal(kt_run_child([&] { disk_set_game_dir(long_dir.c_str()); }),
                 "the game folder path is too long: " + long_dir);
}

TEST_F(GameSourceTest, GuestNamesAreReducedAndChecked) {
    std::string dir = kt_new_dir("names");
    for (const char* n : {"CON", "nul.txt", "LPT1", "a.dat"}) kt_write_text(dir + "/" + n, n);
    disk_set_game_dir(dir.c_str());
    // The cut comes after the last '\', '/' or ':', which leaves a.dat.
    EXPECT_EQ(read_game_file("A:\\SUB/x:a.dat"), "a.dat");
    for (const char* bad : {"", ".", "..", "CON", "nul.txt", "LPT1", "a?dat", "a*", "C:\\", "a\x01.dat", "Con.dat"})
        EXPECT_EQ(read_game_file(bad), "<none>") << bad;
}

// A read finds the regular file that the listing picks: the exact spelling
// where the folder holds several, else the one in another case, past a
// folder; names with '~' as well.
TEST_F(GameSourceTest, ReadsPickTheRegularFileOfTheListing) {
    std::string dir = kt_new_dir("pick");
    kt_write_text(dir + "/Data.Bin", "mixed");
    // On a host that ignores case this overwrites the file above, so one file remains and reads as
    // "upper".
    kt_write_text(dir + "/DATA.BIN", "upper");
    mkdir((dir + "/CONF.DAT").c_str(), 0777);
    mkdir((dir + "/Conf.Dat").c_str(), 0777);
    kt_write_text(dir + "/ab~1.txt", "tilde");
    kt_write_text(dir + "/plain", "plain");
    kt_write_text(dir + "/conf.d", "d");
    disk_set_game_dir(dir.c_str());
    // Where the host keeps both spellings, each is read as spelt.
    if (kt_read_file(dir + "/Data.Bin") == kt_bytes("mixed")) {
        EXPECT_EQ(read_game_file("Data.Bin"), "mixed");
        EXPECT_EQ(read_game_file("DATA.BIN"), "upper");
    } else {
        EXPECT_EQ(read_game_file("Data.Bin"), "upper");
    }
    EXPECT_EQ(read_game_file("CONF.DAT"), "<none>");  // only folders carry the name
    EXPECT_EQ(read_game_file("conf.dat"), "<none>");
    EXPECT_EQ(read_game_file("CONF.D"), "d");
    EXPECT_EQ(read_game_file("PLAIN"), "plain");
    EXPECT_EQ(read_game_file("plain"), "plain");
    EXPECT_EQ(read_game_file("AB~1.TXT"), "tilde");
    char out[1024];
    // The entry in its own spelling, or (where the system matches names
    // without regard to case) in the asked one: the same file.
    ASSERT_EQ(disk_find_to_read(dir.c_str(), "pLaIn", out, sizeof out), 1);
    EXPECT_EQ(kt_read_file(out), kt_bytes("plain"));
    EXPECT_EQ(std::string(out).substr(0, dir.size() + 1), dir + "/");
    ASSERT_EQ(disk_find_to_read(dir.c_str(), "plain", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), dir + "/plain");
    // The path takes the folder, '/', five letters and a final zero, which is size + 7 bytes. One
    // byte less gives -1 instead of a cut path, while 0 below means that no such file exists.
    EXPECT_EQ(disk_find_to_read(dir.c_str(), "plain", out, (int)dir.size() + 6), -1);
    EXPECT_EQ(disk_find_to_read(dir.c_str(), "none", out, sizeof out), 0);
    EXPECT_EQ(disk_find_to_read("", "plain", out, sizeof out), 0);
}

}  // namespace gamesrc_test
