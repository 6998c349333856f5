// The log stream: which error streams count as the user's, and where the
// real kesto program writes its log when it has none.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/log_stream.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_proc.h"

namespace log_stream_linux_test {

namespace {

// A file that cannot be read gives empty text, so a log that was not written fails the content
// checks below.
std::string text_of(const std::string& path) {
    KtBytes b = kt_read_file(path);
    return std::string(b.begin(), b.end());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the program placed in `folder` without argument (no game there: it
// ends with the no-game message).
KtProc run_placed(const std::string& folder, KtStderr mode, std::vector<std::pair<std::string, const char*>> env,
                  const std::string& cwd = "") {
    KtSpawn s;
    std::string exe = folder + "/kesto";
    // A program already in the folder is used as it is. The read-only test depends on this: it
    // places the program while the folder can still be written, and a copy could not be made
    // afterwards.
    s.argv = {access(exe.c_str(), X_OK) == 0 ? exe : kt_place_kesto(folder)};
    s.env = {{"KESTO_HEADLESS", "1"}, {"KESTO_FAST", "1"}, {"KESTO_SOUND", "none"}};
    for (auto& e : env) s.env.push_back(e);
    s.err_mode = mode;
    s.cwd = cwd;
    return kt_spawn(s);
}

void expect_log_file(const std::string& path, const std::string& program_dir) {
    std::string log = text_of(path);
    // With start 0, rfind can match only at index 0, so this asks whether the log begins with the
    // version line. Older text left ahead of it would give npos.
    EXPECT_EQ(log.rfind("[rt] kesto 0.1.0\n", 0), 0u) << path << ":\n" << log;
    EXPECT_TRUE(has(log, "rt fatal: No game found in " + program_dir + ".")) << log;
}

// A folder this process cannot write: chmod for a normal user; for root,
// which may write anyway, the immutable flag.
struct ReadOnlyFolder {
    std::string dir;
    // Stays false unless the change was made and the folder then really refuses writing, so a test
    // has to look at it before it relies on the folder.
    bool ok = false;
    explicit ReadOnlyFolder(const std::string& d) : dir(d) {
        if (geteuid() != 0)
            ok = chmod(dir.c_str(), 0555) == 0;
        else
            ok = kt_sh("chattr +i " + kt_sh_word(dir) + " 2>/dev/null") == 0;
        ok = ok && access(dir.c_str(), W_OK) != 0;
    }
    // The immutable flag goes first, because the mode of a folder cannot be changed while it is
    // set, not even by root.
    ~ReadOnlyFolder() {
        if (geteuid() == 0) kt_sh("chattr -i " + kt_sh_word(dir) + " 2>/dev/null");
        chmod(dir.c_str(), 0755);
    }
};

}  // namespace

// Each case changes descriptor 2, so it runs in a child to leave the error stream of the test run
// alone; the answer comes back as 1 or 0 on standard output. Being open is not enough: /dev/null
// and a file opened for reading count as unusable.
TEST(LogStream, WhichErrorStreamsAreUsable) {
    std::string file = kt_new_dir("usable") + "/err.txt";
    // The file has to exist beforehand, since the cases open it without O_CREAT.
    kt_write_text(file, "");
    struct Case {
        const char* what;
        int (*open_err)(const char* file);
        bool usable;
    } cases[] = {
        {"closed", [](const char*) { return close(2); }, false},
        {"/dev/null", [](const char*) { return dup2(open("/dev/null", O_WRONLY), 2); }, false},
        {"file for writing", [](const char* f) { return dup2(open(f, O_WRONLY), 2); }, true},
        {"file read-only", [](const char* f) { return dup2(open(f, O_RDONLY), 2); }, false},
        {"pipe",
         [](const char*) {
             int p[2];
             return pipe(p) == 0 ? dup2(p[1], 2) : -1;
         },
         true},
    };
    for (const Case& c : cases) {
        KtChild r = kt_run_child([&] {
            c.open_err(file.c_str());
            bool usable = host_stderr_usable();
            printf("%d", usable ? 1 : 0);
        });
        EXPECT_EQ(r.out, c.usable ? "1" : "0") << c.what;
    }
}

TEST(LogStream, WithoutAUsableErrorStreamTheLogGoesBesideTheProgram) {
    for (KtStderr mode : {KT_STDERR_CLOSED, KT_STDERR_DEVNULL}) {
        std::string dir = kt_new_dir(mode == KT_STDERR_CLOSED ? "log_closed" : "log_devnull");
        // Seeded with old text, so that a log which is appended to can be told from one that is
        // emptied first.
        kt_write_text(dir + "/kesto.log", "an earlier log that is emptied\n");
        KtProc r = run_placed(dir, mode, {});
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_EQ(r.err, "");
        expect_log_file(dir + "/kesto.log", dir);
        EXPECT_FALSE(has(text_of(dir + "/kesto.log"), "earlier"));
    }
}

TEST(LogStream, AUsableErrorStreamIsKept) {
    std::string dir = kt_new_dir("log_kept");
    KtProc r = run_placed(dir, KT_STDERR_CAPTURE, {});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(has(r.err, "[rt] kesto 0.1.0\n"));
    EXPECT_NE(access((dir + "/kesto.log").c_str(), F_OK), 0);
    // Through a pipe.
    std::string out = dir + "/piped.txt";
    // The shell reports the status of the last command in a pipeline, here cat, so 0 is expected
    // although the program itself ends with 3.
    EXPECT_EQ(kt_sh("KESTO_HEADLESS=1 KESTO_FAST=1 " + kt_sh_word(kt_place_kesto(dir)) + " 2>&1 | cat > " + kt_sh_word(out)), 0);
    EXPECT_TRUE(has(text_of(out), "[rt] kesto 0.1.0\n"));
    EXPECT_NE(access((dir + "/kesto.log").c_str(), F_OK), 0);
}

TEST(LogStream, ReadOnlyProgramFolderMovesTheLogToTheApplicationDataFolder) {
    std::string base = kt_new_dir("log_readonly");
    std::string program = base + "/program", appdata = base + "/appdata", xdg = base + "/xdg", cwd = base + "/cwd";
    for (const std::string& d : {program, appdata, xdg, cwd}) mkdir(d.c_str(), 0755);
    kt_place_kesto(program);
    // Declared after the program is placed, and as a local, so that the folder becomes writable
    // again on each way out, the skip below included.
    ReadOnlyFolder guard(program);
    if (!guard.ok) GTEST_SKIP() << "cannot make a folder read-only here";
    // Each row moves one step down the search: APPDATA set, APPDATA empty, then all three
    // variables null, which leaves the working folder. The HOME of the first two rows does not
    // lead to the expected path, so a wrong fall to it would show.
    struct Case {
        const char* appdata;
        const char* xdg;
        const char* home;
        std::string log;
    } cases[] = {
        {appdata.c_str(), xdg.c_str(), "/nonexistent", appdata + "/kesto/kesto.log"},
        // No APPDATA on this system: the XDG data folder, else ~/.local/share, else ".".
        {"", xdg.c_str(), "/nonexistent", xdg + "/kesto/kesto.log"},
        {nullptr, nullptr, nullptr, cwd + "/kesto/kesto.log"},
    };
    for (const Case& c : cases) {
        KtProc r = run_placed(program, KT_STDERR_CLOSED,
                              {{"APPDATA", c.appdata}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}}, cwd);
        EXPECT_EQ(r.exit_code, 3) << c.log;
        expect_log_file(c.log, program);
        EXPECT_NE(access((program + "/kesto.log").c_str(), F_OK), 0);
        unlink(c.log.c_str());
    }
}

}  // namespace log_stream_linux_test
