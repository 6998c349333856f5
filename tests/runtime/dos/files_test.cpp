// DOS files: the handle services on host files and disk-image data, the
// save folder and copy-on-open-for-write, the whole-file helpers, and the
// user-data folder in its portable and APPDATA forms.
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "runtime/dos/console.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"

namespace files_test {

namespace {

// Names sit at linear 10100h and data from 20000h, so even a full 64 KB transfer into BUF_SEG
// can't run over a name.
const uint16_t NAME_SEG = 0x1000, NAME_OFF = 0x0100, BUF_SEG = 0x2000;

// The helpers load the registers as a DOS program would and call the service functions directly,
// without going through INT 21h. Results stay in m.cpu afterwards, so a test can look at AX, DX or
// the carry flag right after a helper returns.
struct FilesTest : ::testing::Test {
    KtMachine m;
    std::string save, game, appdata;
    void SetUp() override {
        // Open handles and disk data are global, not part of m. A handle left open by an earlier
        // test would shift the numbers, and many tests expect the first open to give 5.
        disk_reset();
        dos_files_reset();
        save = kt_new_dir("save");
        game = kt_new_dir("game");
        appdata = kt_new_dir("appdata");
        kt_setenv("KESTO_SAVE_DIR", save.c_str());
        kt_setenv("APPDATA", appdata.c_str());
        disk_set_game_dir(game.c_str());
    }
    // Runs even when an ASSERT has ended the test body early, so handles the body did not close
    // don't reach the next test.
    void TearDown() override {
        dos_files_reset();
        disk_reset();
    }
    // Tells about the last service call only; the next helper call overwrites the flag.
    bool cf() const { return m.cpu.flags & RT_CF; }
    // INT 21h AH=3Ch/3Dh: the handle, or -1 (then AX = 2).
    int open(const std::string& name, uint8_t al = 0, int create = 0) {
        // dos_open learns from its second argument whether to create. AX is set to match:
        // open(name, 2) gives 3D02h, create(name) gives 3C00h.
        kt_poke_str(m.cpu, kt_lin(NAME_SEG, NAME_OFF), name);
        m.cpu.ds = NAME_SEG;
        m.cpu.dx = NAME_OFF;
        m.cpu.ax = (uint16_t)((create ? 0x3C00 : 0x3D00) | al);
        dos_open(&m.cpu, create);
        if (cf()) {
            // Checked here, so each refused open or create in this fixture, also one for a full
            // table or a bad name, must answer error 2.
            EXPECT_EQ(m.cpu.ax, 2);
            return -1;
        }
        return m.cpu.ax;
    }
    int create(const std::string& name) { return open(name, 0, 1); }
    // A failure comes back as text such as "<error 6>", which keeps it apart from the empty string
    // of a read at the end of the file.
    std::string read(int h, uint16_t count, uint16_t dx = 0) {
        m.cpu.bx = (uint16_t)h;
        m.cpu.cx = count;
        m.cpu.ds = BUF_SEG;
        m.cpu.dx = dx;
        dos_read(&m.cpu);
        if (cf()) return "<error " + std::to_string(m.cpu.ax) + ">";
        std::string s;
        // The cast wraps the offset at 64 KB, in the same way as the service is expected to store
        // the bytes.
        for (uint16_t i = 0; i < m.cpu.ax; i++) s += (char)kt_peek8(m.cpu, kt_lin(BUF_SEG, (uint16_t)(dx + i)));
        return s;
    }
    // Gives the count written, or the DOS error negated: access denied is -5. The count goes
    // through CX, so more than 65535 bytes can't be passed.
    int write(int h, const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); i++) kt_poke8(m.cpu, kt_lin(BUF_SEG, (uint16_t)i), (uint8_t)bytes[i]);
        m.cpu.bx = (uint16_t)h;
        m.cpu.cx = (uint16_t)bytes.size();
        m.cpu.ds = BUF_SEG;
        m.cpu.dx = 0;
        dos_write(&m.cpu);
        return cf() ? -m.cpu.ax : m.cpu.ax;
    }
    // The signed offset is split over CX:DX: -10 is FFFFFFF6h, so CX = FFFFh and DX = FFF6h. The
    // 64-bit result keeps -1 for failure apart from any 32-bit position.
    int64_t seek(int h, uint8_t al, int32_t offset) {
        m.cpu.bx = (uint16_t)h;
        m.cpu.ax = (uint16_t)(0x4200 | al);
        m.cpu.cx = (uint16_t)((uint32_t)offset >> 16);
        m.cpu.dx = (uint16_t)offset;
        dos_seek(&m.cpu);
        if (cf()) return -1;
        return (int64_t)((uint32_t)m.cpu.dx << 16 | m.cpu.ax);
    }
    // For closes that must succeed. Tests that expect a refusal call dos_close themselves.
    void close(int h) {
        m.cpu.bx = (uint16_t)h;
        dos_close(&m.cpu);
        EXPECT_FALSE(cf());
    }
};

std::string text_of(const std::string& path) {
    KtBytes b = kt_read_file(path);
    return std::string(b.begin(), b.end());
}

// A missing folder also gives an empty list, so an empty result does not prove that the folder
// exists. Names with a leading dot are left out, which drops "." and ".." but would hide a dot
// file too.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
    // readdir promises no order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

// For code run in a child process, since the fatal path ends the process. The newline in the
// search text makes sure the message stops there and has nothing appended.
void expect_fatal(const KtChild& r, const std::string& text) {
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("rt fatal: " + text + "\n"), std::string::npos) << r.err;
}

}  // namespace

TEST_F(FilesTest, PathWithDriveAndFoldersFindsTheGameFileInAnyCase) {
    kt_write_text(game + "/gamedata.cfg", "0123456789abcdef");
    int h = open("C:\\GAME\\GAMEDATA.CFG");
    // Handles 0 to 4 are the standard DOS devices, so files start at 5.
    ASSERT_EQ(h, 5);
    EXPECT_EQ(read(h, 100), "0123456789abcdef");
    // At the end of the file a read succeeds with a count of 0; an error would show as "<error
    // n>".
    EXPECT_EQ(read(h, 100), "");
    close(h);
    EXPECT_EQ(dos_open_file_count(), 0);
    EXPECT_EQ(open("A:/x/NOFILE.DAT"), -1);
}

TEST_F(FilesTest, LogLinesOfOpenAndCreate) {
    kt_write_text(game + "/DATA.BIN", "d");
    // The first open of MISSING.DAT asks for read and write, the later ones for read only. Their
    // silence shows that the access mode does not make a name new.
    KtChild r = kt_run_child([&] {
        open("A:\\DATA.BIN");
        create("new.dat");
        open("MISSING.DAT", 2);
        open("CON");
        open("\x1b[2J\x82\xa0.DAT");
        // The same names again, with a drive or in another case: not logged.
        open("B:missing.dat");
        open("C:\\MISSING.DAT");
        open("CON");
    });
    EXPECT_NE(r.err.find("[rt] open \"A:\\DATA.BIN\" -> handle 5 (frame 0)\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[rt] create \"new.dat\" -> handle 6 (frame 0)\n"), std::string::npos) << r.err;
    // A failed open is logged once per name, with where it was looked for.
    const std::string where = ": not found in the game data or the save folder " + std::string(dos_save_dir()) +
                              " (further failed opens of this name are not logged)\n";
    EXPECT_NE(r.err.find("[rt] open \"MISSING.DAT\"" + where), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[rt] open \"CON\"" + where), std::string::npos) << r.err;
    // Guest bytes are escaped in the log as the console echo shows them.
    EXPECT_NE(r.err.find("[rt] open \"\\x1b[2J\\x82\\xa0.DAT\"" + where), std::string::npos) << r.err;
    // Three different names fail, and three repeats follow that must add nothing. Stepping on by
    // one character from each hit keeps the search from finding the same line again.
    size_t lines = 0;
    for (size_t at = r.err.find(where); at != std::string::npos; at = r.err.find(where, at + 1)) lines++;
    EXPECT_EQ(lines, 3u) << r.err;
    // The search is case-sensitive, so it would find a logged repeat in small letters but not the
    // expected MISSING.DAT line.
    EXPECT_EQ(r.err.find("missing.dat"), std::string::npos) << r.err;
}

TEST_F(FilesTest, OpenForWriteCopiesAnImageFileAndLeavesTheImageAlone) {
    std::string image = kt_new_dir("img") + "/game.hdm";
    // The image holds the name in capitals while the program asks in small letters; the save copy
    // takes the program's spelling.
    kt_write_file(image, kt_mkfs_2hd({{"BOOT.COM", kt_bytes("boot")}, {"SCORE.DAT", kt_bytes("score: 000")}}));
    KtBytes before = kt_read_file(image);
    ASSERT_EQ(disk_locate_game(image.c_str()), 1);
    int h = open("a:\\score.dat", 2);
    ASSERT_GE(h, 5);
    EXPECT_EQ(entries(save), std::vector<std::string>{"score.dat"});  // no temporary copy is left
    // "score: " is 7 characters long, so the write lands exactly on "000" and leaves the rest of
    // the copy as it was.
    EXPECT_EQ(seek(h, 0, 7), 7);
    EXPECT_EQ(write(h, "123"), 3);
    close(h);
    EXPECT_EQ(text_of(save + "/score.dat"), "score: 123");
    EXPECT_EQ(kt_read_file(image), before);
    // The image file on the host is unchanged, and so must be the data held in memory, or later
    // reads from the image would see the new score.
    EXPECT_EQ(std::string((const char*)disk_files[disk_find_file("SCORE.DAT")].data, 10), "score: 000");
    // A later read-only open finds the copy first.
    h = open("SCORE.DAT");
    EXPECT_EQ(read(h, 50), "score: 123");
    // A second open for writing takes the copy, not a fresh one.
    int w = open("SCORE.DAT", 1);
    // AL = 1 asks for writing only, yet a read through this handle works, and the test uses that
    // to see which contents it got.
    EXPECT_EQ(read(w, 50), "score: 123");
    close(w);
    close(h);
    char buf[64];
    // dos_read_game_file passes over the save folder and still finds the original, while
    // dos_read_file prefers the save copy.
    EXPECT_EQ(dos_read_game_file("score.dat", buf, sizeof buf), 10);
    EXPECT_EQ(std::string(buf, 10), "score: 000");
    EXPECT_EQ(dos_read_file("score.dat", buf, sizeof buf), 10);
    EXPECT_EQ(std::string(buf, 10), "score: 123");
}

TEST_F(FilesTest, OpenForWriteCopiesAHostGameFile) {
    kt_write_text(game + "/Level.Dat", "level");
    int h = open("LEVEL.DAT", 2);
    ASSERT_GE(h, 5);
    EXPECT_EQ(read(h, 3), "lev");
    // The read left the position at 3, so "EL" replaces the last two letters. With C streams a
    // switch from reading to writing needs a seek in between; a DOS program need not make one.
    EXPECT_EQ(write(h, "EL"), 2);  // a write right after a read
    EXPECT_EQ(seek(h, 0, 0), 0);
    EXPECT_EQ(read(h, 10), "levEL");
    close(h);
    EXPECT_EQ(text_of(game + "/Level.Dat"), "level");
    EXPECT_EQ(text_of(save + "/LEVEL.DAT"), "levEL");
    // A failed open for writing must not leave an empty file in the save folder, where later opens
    // would find it before the game's data.
    EXPECT_EQ(open("ABSENT.DAT", 2), -1);
    EXPECT_EQ(entries(save), std::vector<std::string>{"LEVEL.DAT"});
}

TEST_F(FilesTest, CreateEmptiesTheSaveCopyInAnyCase) {
    kt_write_text(save + "/Score.dat", "old contents");
    kt_write_text(game + "/SCORE.DAT", "game");
    int h = create("SCORE.DAT");
    ASSERT_GE(h, 5);
    EXPECT_EQ(read(h, 10), "");
    EXPECT_EQ(write(h, "new"), 3);
    close(h);
    // The new contents go under the spelling already there. A second file SCORE.DAT would leave
    // two candidates for one DOS name.
    EXPECT_EQ(entries(save), std::vector<std::string>{"Score.dat"});
    EXPECT_EQ(text_of(save + "/Score.dat"), "new");
    // The save folder is made when missing.
    std::string nested = save + "/a/b";
    // Neither "a" nor "b" exists yet, so more than one level has to be made.
    kt_setenv("KESTO_SAVE_DIR", nested.c_str());
    h = create("X.DAT");
    ASSERT_GE(h, 5);
    close(h);
    EXPECT_EQ(entries(nested), std::vector<std::string>{"X.DAT"});
}

TEST_F(FilesTest, FullHandleTableOpensNothingAndEmptiesNothing) {
    kt_write_text(game + "/A.DAT", "a");
    kt_write_text(save + "/KEEP.DAT", "keep me");
    // Handles 5 to 19 are the 15 that can be open at once.
    for (int i = 0; i < 15; i++) EXPECT_EQ(open("A.DAT"), 5 + i);
    EXPECT_EQ(dos_open_file_count(), 15);
    EXPECT_EQ(open("A.DAT"), -1);
    // The free handle must be looked for before the file is touched: a create that empties first
    // and fails afterwards would lose the saved contents.
    EXPECT_EQ(create("KEEP.DAT"), -1);
    EXPECT_EQ(text_of(save + "/KEEP.DAT"), "keep me");
    close(9);
    EXPECT_EQ(dos_open_file_count(), 14);
    // 9 is the only free handle now, so a closed one is used again.
    EXPECT_EQ(open("A.DAT"), 9);
}

TEST_F(FilesTest, BadHandlesAndImageDataThatCannotBeWritten) {
    std::string image = kt_new_dir("img") + "/game.hdm";
    kt_write_file(image, kt_mkfs_2hd({{"BOOT.COM", kt_bytes("boot")}}));
    ASSERT_EQ(disk_locate_game(image.c_str()), 1);
    // The list covers the standard handles, 7 and 19, which are in range but not open, and 20 and
    // FFFFh, which lie past the table.
    for (int h : {0, 1, 2, 4, 7, 19, 20, 0xFFFF}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(read(h, 4), "<error 6>");
        EXPECT_EQ(write(h, "x"), -6);
        EXPECT_EQ(seek(h, 0, 0), -1);
        m.cpu.bx = (uint16_t)h;
        dos_close(&m.cpu);
        EXPECT_TRUE(cf());
        EXPECT_EQ(m.cpu.ax, 6);
    }
    int h = open("BOOT.COM");
    ASSERT_EQ(h, 5);
    // Image data opened for reading has no save copy behind it, so the write is refused with 5,
    // access denied. The read below shows that the refusal did not move the position.
    EXPECT_EQ(write(h, "x"), -5);
    EXPECT_EQ(read(h, 10), "boot");
}

TEST_F(FilesTest, WriteReportsTheBytesThatReachedTheFile) {
    int h = create("FULL.DAT");
    ASSERT_GE(h, 5);
    KtChild r = kt_run_child([&] {
        // The file may not grow past 10 bytes: a 25-byte write stops there.
        signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are set, and an ordinary process can't raise the hard
        // one again, so this is done in the child. By default SIGXFSZ would end the process;
        // ignored, it lets the write come back short.
        struct rlimit limit = {10, 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        int first = write(h, std::string(25, 'w'));
        int second = write(h, "more");
        printf("%d %d", first, second);
    });
    // The first write reports the 10 bytes that fitted and the second 0, not the 25 and 4 that
    // were asked for.
    EXPECT_EQ(r.out, "10 0");
    // What reached the disk, in the file that is moved into place on close.
    EXPECT_EQ(text_of(save + "/FULL.DAT.new"), std::string(10, 'w'));
}

// A created file goes over the previous one at its close only when every
// write was whole; otherwise the previous file is kept, the new one removed,
// and the close answers access denied.
TEST_F(FilesTest, CreatedFileReplacesThePreviousOnlyWhenWhole) {
    struct Case {
        const char* name;
        int short_at;     // -1 none; else the write (0, 1) that comes up short
        bool by_program;  // closed at the end of its program, not by AH=3Eh
        const char* after;
    } cases[] = {
        {"whole", -1, false, "new data"},
        {"first write short", 0, false, "previous"},
        {"second write short", 1, false, "previous"},
        {"short, closed at the program's end", 1, true, "previous"},
        {"whole, closed at the program's end", -1, true, "new data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, as a whole case replaces it. The different case of the
        // created name also checks that the old spelling survives.
        kt_write_text(save + "/Keep.cfg", "previous");
        int h = create("KEEP.CFG");
        ASSERT_GE(h, 5);
        // Until the close the previous file is untouched.
        EXPECT_EQ(text_of(save + "/Keep.cfg"), "previous");
        const char* parts[] = {"new ", "data"};
        for (int i = 0; i < 2; i++) {
            // Armed just before the write it is meant for, because it acts on the next one: that
            // write stores 1 byte instead of 4. In "second write short" the counts are 4, then 1.
            if (i == c.short_at) dos_test_short_next_write(1);
            EXPECT_EQ(write(h, parts[i]), i == c.short_at ? 1 : 4);  // DOS reports the count, CF clear
        }
        ::testing::internal::CaptureStderr();
        if (c.by_program) {
            // Closes by owner, as at the end of a program. The owner is read from the handle's own
            // entry while it is still open.
            dos_close_files_of(dos_files[h].owner_psp);
        } else {
            m.cpu.bx = (uint16_t)h;
            dos_close(&m.cpu);
        }
        std::string log = ::testing::internal::GetCapturedStderr();
        bool saved = c.short_at < 0;
        // Only AH=3Eh has a caller to answer; at the program's end nobody reads the flags, so the
        // log is the only sign of the loss.
        if (!c.by_program) {
            EXPECT_EQ(cf(), !saved);
            if (!saved) {
                EXPECT_EQ(m.cpu.ax, 5);
            }
        }
        EXPECT_EQ(dos_open_file_count(), 0);
        // Saved or not, the temporary ".new" file must be gone.
        EXPECT_EQ(entries(save), std::vector<std::string>{"Keep.cfg"});
        EXPECT_EQ(text_of(save + "/Keep.cfg"), c.after);
        // The log shows the path as the console shows guest bytes: a
        // folder's non-ASCII letters as \xNN.
        char shown[4096];
        con_escape((save + "/Keep.cfg").c_str(), shown, sizeof shown);
        // Compares two truth values, so the message must be there when the file was not saved and
        // must be absent when it was.
        EXPECT_EQ(log.find(std::string(shown) + ": not saved (a write failed): the previous file is kept") !=
                      std::string::npos,
                  !saved)
            << log;
    }
}

TEST_F(FilesTest, SeekAndReadOnImageData) {
    std::string image = kt_new_dir("img") + "/game.hdm";
    std::string data(1000, 0);
    for (size_t i = 0; i < data.size(); i++) data[i] = (char)('A' + i % 26);
    kt_write_file(image, kt_mkfs_2hd({{"BOOT.COM", kt_bytes(data)}}));
    ASSERT_EQ(disk_locate_game(image.c_str()), 1);
    int h = open("BOOT.COM");
    struct Case {
        uint8_t al;
        int32_t offset;
        int64_t pos;
    } cases[] = {
        {0, -1, 0},           // CX:DX = FFFFFFFFh from the start: raised to 0
        {2, -10, 990},        // from the end
        {1, 5, 995},          // from the current position
        {1, -2000, 0},        // below 0
        {2, 5000, 6000},      // no upper limit
        {7, 12, 12},          // any other AL: from the start
        {0, 0x7FFFFFFF, 0x7FFFFFFF},
        {1, 0x7FFFFFFF, 0x7FFFFFFF},  // kept at the largest position
    };
    // The order of the cases matters, since AL = 1 starts where the case before ended: 990 + 5 =
    // 995, then 995 - 2000 is below 0 and gives 0. In the last case the sum would pass the largest
    // signed 32-bit value.
    for (const Case& c : cases) EXPECT_EQ(seek(h, c.al, c.offset), c.pos) << (int)c.al << " " << c.offset;
    EXPECT_EQ(read(h, 10), "");
    EXPECT_EQ(seek(h, 2, -10), 990);
    // 100 bytes are asked for and 10 come back: the end is the file's own length of 1000, not the
    // end of its last sector.
    EXPECT_EQ(read(h, 100), data.substr(990));
    EXPECT_EQ(read(h, 100), "");
    // Offsets wrap within the segment.
    EXPECT_EQ(seek(h, 0, 0), 0);
    // Eight bytes go to FFF8h-FFFFh and the other eight to 0000h-0007h.
    EXPECT_EQ(read(h, 16, 0xFFF8), data.substr(0, 8) + data.substr(8, 8));
    // The read helper wraps its own offsets, so the start of the segment is also checked directly.
    EXPECT_EQ(kt_peek8(m.cpu, kt_lin(BUF_SEG, 0)), (uint8_t)data[8]);
}

TEST_F(FilesTest, SeekOnHostFiles) {
    kt_write_text(game + "/F.DAT", "0123456789");
    int h = open("F.DAT");
    EXPECT_EQ(seek(h, 2, 0), 10);
    EXPECT_EQ(seek(h, 1, -4), 6);
    EXPECT_EQ(read(h, 10), "6789");
    EXPECT_EQ(seek(h, 0, 3), 3);
    // Differs from image data, where a negative target is raised to 0: here the position stays at
    // 3 and the call still succeeds.
    EXPECT_EQ(seek(h, 0, -1), 3);  // the host refuses a negative position
    EXPECT_EQ(seek(h, 0, 0x12345), 0x12345);
    // Position 12345h comes back as DX = 1 and AX = 2345h, so the high word has to be filled in.
    EXPECT_EQ(m.cpu.dx, 1);
    EXPECT_EQ(read(h, 10), "");
}

TEST_F(FilesTest, NamesThatCannotBeFilesAreNotFound) {
    // These files do exist on the host, so a reserved name below can be refused only because of
    // the name itself.
    for (const char* n : {"CON", "aux.txt", "COM1", "a.dat"}) kt_write_text(game + "/" + n, n);
    // 3 + 126 + 6 = 135 characters. The last part, a.dat, exists, so the length alone is what
    // makes this one fail.
    std::string long_path = "C:\\" + std::string(126, 'x') + "\\a.dat";
    for (const std::string& bad : {std::string(""), std::string("C:\\"), std::string("."), std::string(".."),
                                   std::string("CON"), std::string("aux.txt"), std::string("com1"),
                                   std::string("a\x7f.dat"), std::string("a<.dat"), std::string("a|b"), long_path}) {
        EXPECT_EQ(open(bad), -1) << bad;
        EXPECT_EQ(create(bad), -1) << bad;
    }
    EXPECT_TRUE(entries(save).empty());
    // 3 + 118 + 6 = 127 characters still open. Handle 5 also shows that none of the refused names
    // kept a handle.
    EXPECT_EQ(open("C:\\" + std::string(118, 'x') + "\\a.dat"), 5);
}

TEST_F(FilesTest, WholeFileHelpers) {
    kt_write_text(game + "/GAMEDATA.CFG", "game copy");
    char buf[64];
    // A buffer smaller than the file is no error: the first 4 bytes are read and counted.
    EXPECT_EQ(dos_read_file("gamedata.cfg", buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "game");
    EXPECT_EQ(dos_write_save_file("GameData.Cfg", "saved", 5), 0);
    EXPECT_EQ(entries(save), std::vector<std::string>{"GameData.Cfg"});
    EXPECT_EQ(dos_read_file("GAMEDATA.CFG", buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "saved");
    EXPECT_EQ(dos_read_game_file("GAMEDATA.CFG", buf, sizeof buf), 9);
    // A second write replaces the file under its existing spelling.
    EXPECT_EQ(dos_write_save_file("A:\\GAMEDATA.CFG", "again!", 6), 0);
    EXPECT_EQ(entries(save), std::vector<std::string>{"GameData.Cfg"});
    EXPECT_EQ(text_of(save + "/GameData.Cfg"), "again!");
    // A length of -1 deletes the save file, and the data pointer may then be null. Deleting again
    // answers -1, as there is nothing left to delete.
    EXPECT_EQ(dos_write_save_file("GAMEDATA.CFG", nullptr, -1), 0);
    EXPECT_TRUE(entries(save).empty());
    EXPECT_EQ(dos_write_save_file("GAMEDATA.CFG", nullptr, -1), -1);
    EXPECT_EQ(dos_read_file("NONE.DAT", buf, sizeof buf), -1);
    EXPECT_EQ(dos_read_game_file("NONE.DAT", buf, sizeof buf), -1);
    // Length 0 makes an empty file and is not a deletion; reading it gives 0, where a missing file
    // gives -1.
    EXPECT_EQ(dos_write_save_file("EMPTY.DAT", "", 0), 0);
    EXPECT_EQ(dos_read_file("EMPTY.DAT", buf, sizeof buf), 0);
}

TEST_F(FilesTest, UnwritableSaveFileIsFatal) {
    std::string blocker = kt_new_dir("blk") + "/file";
    kt_write_text(blocker, "x");
    // A plain file stands where a folder is needed, which fails for any user, while permission
    // bits would not stop root.
    std::string bad = blocker + "/save";
    kt_setenv("KESTO_SAVE_DIR", bad.c_str());
    expect_fatal(kt_run_child([] { dos_write_save_file("GAMEDATA.CFG", "x", 1); }),
                 "cannot write " + bad + "/GAMEDATA.CFG");
    // The same folder is not fatal to a DOS program's own create, which just gets error 2.
    EXPECT_EQ(create("X.DAT"), -1);
}

TEST_F(FilesTest, SaveFolderIsReadAtEveryUse) {
    std::string other = kt_new_dir("other");
    EXPECT_EQ(std::string(dos_save_dir()), save);
    kt_setenv("KESTO_SAVE_DIR", other.c_str());
    EXPECT_EQ(std::string(dos_save_dir()), other);
    EXPECT_EQ(dos_write_save_file("A.DAT", "a", 1), 0);
    EXPECT_EQ(entries(other), std::vector<std::string>{"A.DAT"});
    // Unset or empty: "savedata" in the user data folder.
    for (const char* value : {(const char*)nullptr, ""}) {
        kt_setenv("KESTO_SAVE_DIR", value);
        EXPECT_EQ(std::string(dos_save_dir()), appdata + "/kesto/ja/savedata");
    }
}

TEST_F(FilesTest, AppdataUserFolder) {
    kt_setenv("KESTO_SAVE_DIR", nullptr);
    // The backslash form of the variable must come out with forward slashes, naming a subfolder
    // and not a folder with a backslash in its name.
    std::string win = appdata + "\\Roaming";
    kt_setenv("APPDATA", win.c_str());
    EXPECT_EQ(std::string(dos_user_dir()), appdata + "/Roaming/kesto/ja");
    EXPECT_EQ(dos_user_dir_portable(), 0);
    EXPECT_EQ(std::string(dos_user_dir_appdata()), appdata + "/Roaming/kesto/ja");
    struct stat st;
    // Asking for the folder is enough to make it; nothing has been written yet.
    EXPECT_EQ(stat(dos_user_dir(), &st), 0);
    EXPECT_EQ(dos_write_save_file("S.DAT", "s", 1), 0);
    EXPECT_EQ(text_of(appdata + "/Roaming/kesto/ja/savedata/S.DAT"), "s");
}

TEST_F(FilesTest, SaveFolderPathTooLongIsFatal) {
    kt_setenv("KESTO_SAVE_DIR", nullptr);
    // 494 characters + "/kesto/ja" fits the folder buffer; "/savedata" does not.
    std::string app = kt_temp_dir();
    while (app.size() < 494) app += "/" + std::string(std::min<size_t>(99, 494 - app.size() - 1), 'p');
    // Fails here if the temporary folder's own path is too long to pad to the exact length. The
    // full path is then 494 + 9 + 9 = 512 characters.
    ASSERT_EQ(app.size(), 494u);
    kt_setenv("APPDATA", app.c_str());
    expect_fatal(kt_run_child([] { dos_save_dir(); }), "the save folder path is too long: " + app + "/kesto/ja/savedata");
}

TEST_F(FilesTest, MakeDirsAlongAPath) {
    std::string base = kt_new_dir("mk");
    EXPECT_EQ(dos_make_dirs((base + "/a/b/c").c_str()), 0);
    EXPECT_EQ(dos_make_dirs((base + "/a/b/c").c_str()), 0);  // existing folders are no error
    struct stat st;
    EXPECT_EQ(stat((base + "/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    kt_write_text(base + "/f", "x");
    // A plain file in the middle of the path can't be passed, unlike a folder that is already
    // there.
    EXPECT_EQ(dos_make_dirs((base + "/f/g").c_str()), -1);
}

// The portable folder depends on the program's own folder: these cases run
// a copy of this test program placed beside "portable.txt".
TEST(FilesChild, PrintFolders) {
    // In an ordinary run the folders would be those of the test program itself, so the case does
    // something only when run_copy sets the variable.
    if (!getenv("KT_FILES_CHILD")) GTEST_SKIP() << "runs only as the child of the portable-folder test";
    printf("portable=%d user=%s save=%s\n", dos_user_dir_portable(), dos_user_dir(), dos_save_dir());
}

namespace {

struct ChildResult {
    int code;
    std::string out, err;
};

// env is shell text put right before the command. It may hold whole commands ended by ";", but its
// last part must be an assignment, which then applies to the copied program.
ChildResult run_copy(const std::string& prog_dir, const std::string& env) {
    std::string bin = prog_dir + "/files_child";
    // The process number is written out because /proc/self inside the shell command would mean cp,
    // not this test program.
    EXPECT_EQ(kt_sh("cp /proc/" + std::to_string(getpid()) + "/exe " + kt_sh_word(bin)), 0);
    std::string out = prog_dir + "/out.txt", err = prog_dir + "/err.txt";
    // The child runs one test: a shard count inherited from this run would
    // leave it out.
    int code = kt_sh("unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX; " + env + " KT_FILES_CHILD=1 " + kt_sh_word(bin) +
                     " --gtest_filter=FilesChild.PrintFolders >" + kt_sh_word(out) + " 2>" + kt_sh_word(err));
    std::string o = text_of(out), e = text_of(err);
    // The test framework prints lines of its own around the result, so just the "portable=" line
    // is cut out. Without such a line the whole output is returned, so that a failed comparison
    // shows it.
    size_t at = o.find("portable=");
    return {code, at == std::string::npos ? o : o.substr(at, o.find('\n', at) - at), e};
}

}  // namespace

TEST(FilesPortable, PortableFolderBesideTheProgram) {
    std::string prog = kt_new_dir("prog");
    std::string app = kt_new_dir("app");
    // The file is empty: its presence beside the program is what counts. APPDATA is set as well
    // and must lose to it.
    kt_write_text(prog + "/portable.txt", "");
    ChildResult r = run_copy(prog, "unset KESTO_SAVE_DIR; APPDATA=" + kt_sh_word(app));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "portable=1 user=" + prog + "/save/ja save=" + prog + "/save/ja/savedata");
    // KESTO_SAVE_DIR takes the game's files elsewhere; the user data folder stays portable.
    ChildResult s = run_copy(prog, "KESTO_SAVE_DIR=" + kt_sh_word(app + "/s") + " APPDATA=" + kt_sh_word(app));
    EXPECT_EQ(s.out, "portable=1 user=" + prog + "/save/ja save=" + app + "/s");
}

TEST(FilesPortable, UnwritablePortableFolderFallsBackToAppdata) {
    std::string prog = kt_new_dir("prog");
    std::string app = kt_new_dir("app");
    kt_write_text(prog + "/portable.txt", "");
    // Keeps "save/ja" from being made, again in a way that holds for root too.
    kt_write_text(prog + "/save", "a file where the folder would be");
    ChildResult r = run_copy(prog, "unset KESTO_SAVE_DIR; APPDATA=" + kt_sh_word(app));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "portable=0 user=" + app + "/kesto/ja save=" + app + "/kesto/ja/savedata");
    EXPECT_NE(r.err.find("[rt] portable.txt found, but " + prog +
                         "/save/ja cannot be written: the files go to the user data folder\n"),
              std::string::npos)
        << r.err;
}

// The counterpart of the two tests above: the same copied program with no marker file, so the
// portable answer there comes from portable.txt and not from where the program lies.
TEST(FilesPortable, WithoutPortableTxtTheAppdataFolderIsUsed) {
    std::string prog = kt_new_dir("prog");
    std::string app = kt_new_dir("app");
    ChildResult r = run_copy(prog, "unset KESTO_SAVE_DIR; APPDATA=" + kt_sh_word(app));
    EXPECT_EQ(r.out, "portable=0 user=" + app + "/kesto/ja save=" + app + "/kesto/ja/savedata");
}

}  // namespace files_test
