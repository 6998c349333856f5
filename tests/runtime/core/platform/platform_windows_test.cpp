// The Windows side of the platform layer, checked on the real system calls:
// the program's folder (also below a folder with a Japanese name), the
// user-data, portable and save folders built on it, the replace-file, and
// where the log goes with and without a console or error stream.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/dos/files.h"
#include "runtime/core/folders.h"
#include "runtime/core/log_stream.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_proc.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A text file the program wrote, with its Windows line ends made "\n".
std::string text_of(const std::string& path) {
    KtBytes b = kt_read_file(path);
    std::string s;
    for (size_t i = 0; i < b.size(); i++)
        if (!(b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')) s += (char)b[i];
    return s;
}

std::string self_path() {
    wchar_t wide[2048];
    DWORD n = GetModuleFileNameW(nullptr, wide, 2048);
    char path[6144];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, (int)n, path, sizeof path - 1, nullptr, nullptr);
    std::string s(path, bytes > 0 ? (size_t)bytes : 0);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// A copy of this test program (with SDL3.dll) in `folder`, run as the child
// that prints what the folder services answer there.
KtProc run_copy(const std::string& folder, std::vector<std::pair<std::string, const char*>> env) {
    std::string self = self_path(), dir = self.substr(0, self.rfind('/') + 1);
    std::string copy = folder + "/host_test.exe";
    EXPECT_TRUE(CopyFileA(self.c_str(), copy.c_str(), FALSE)) << copy;
    CopyFileA((dir + "SDL3.dll").c_str(), (folder + "/SDL3.dll").c_str(), FALSE);
    KtSpawn s;
    s.argv = {copy, "--gtest_filter=PlatformChild.PrintFolders"};
    s.env = std::move(env);
    s.env.push_back({"KT_PLATFORM_CHILD", "1"});
    // The child runs one test: a shard count inherited from this run would
    // leave it out.
    s.env.push_back({"GTEST_TOTAL_SHARDS", nullptr});
    s.env.push_back({"GTEST_SHARD_INDEX", nullptr});
    return kt_spawn(s);
}

std::string line_of(const std::string& out, const std::string& key) {
    size_t at = out.find(key + "=");
    if (at == std::string::npos) return "(none)";
    at += key.size() + 1;
    return out.substr(at, out.find('\n', at) - at);
}

}  // namespace

TEST(PlatformChild, PrintFolders) {
    if (!getenv("KT_PLATFORM_CHILD")) GTEST_SKIP() << "runs only as the child of the folder tests";
    char exe[1024], app[1024];
    host_exe_dir(exe, sizeof exe);
    host_appdata_dir(app, sizeof app);
    printf("exe=%s\nappdata=%s\nportable=%d\nuser=%s\nsave=%s\n", exe, app, dos_user_dir_portable(), dos_user_dir(),
           dos_save_dir());
}

TEST(PlatformWindows, ProgramFolderIsTheExeFolderAlsoWithAJapaneseName) {
    for (const char* name : {"plain", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"}) {
        std::string base = kt_new_dir("exe_dir");
        std::string folder = base + "/" + name;
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
        KtProc r = run_copy(folder, {{"APPDATA", (base + "/app").c_str()}});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(line_of(r.out, "exe"), folder) << r.out;
    }
}

TEST(PlatformWindows, UserDataPortableAndSaveFolders) {
    std::string base = kt_new_dir("save_dirs");
    std::string prog = base + "/prog", app = base + "/app";
    CreateDirectoryA(prog.c_str(), nullptr);
    CreateDirectoryA(app.c_str(), nullptr);
    // APPDATA as Windows writes it, with backslashes.
    std::string app_native = app;
    for (char& c : app_native)
        if (c == '/') c = '\\';
    KtProc r = run_copy(prog, {{"APPDATA", app_native.c_str()}, {"KESTO_SAVE_DIR", nullptr}});
    EXPECT_EQ(line_of(r.out, "appdata"), app);
    EXPECT_EQ(line_of(r.out, "portable"), "0");
    EXPECT_EQ(line_of(r.out, "user"), app + "/kesto/ja");
    EXPECT_EQ(line_of(r.out, "save"), app + "/kesto/ja/savedata");
    // portable.txt beside the program: the folders are beside it too.
    kt_write_text(prog + "/portable.txt", "");
    r = run_copy(prog, {{"APPDATA", app_native.c_str()}, {"KESTO_SAVE_DIR", nullptr}});
    EXPECT_EQ(line_of(r.out, "portable"), "1");
    EXPECT_EQ(line_of(r.out, "user"), prog + "/save/ja");
    EXPECT_EQ(line_of(r.out, "save"), prog + "/save/ja/savedata");
    EXPECT_EQ(GetFileAttributesA((prog + "/save/ja").c_str()) & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
}

TEST(PlatformWindows, ApplicationDataFolder) {
    std::string saved = getenv("APPDATA") ? getenv("APPDATA") : "";
    char out[64];
    kt_setenv("APPDATA", "C:\\Users\\k\\AppData\\Roaming");
    EXPECT_EQ(host_appdata_dir(out, sizeof out), 0);
    EXPECT_STREQ(out, "C:/Users/k/AppData/Roaming");
    // Unset (Windows has no empty variables): the working folder.
    kt_setenv("APPDATA", nullptr);
    EXPECT_EQ(host_appdata_dir(out, sizeof out), 0);
    EXPECT_STREQ(out, ".");
    // Too long for the buffer: "" and -1, never a cut path.
    kt_setenv("APPDATA", std::string(100, 'a').c_str());
    EXPECT_EQ(host_appdata_dir(out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    kt_setenv("APPDATA", saved.empty() ? nullptr : saved.c_str());
}

TEST(PlatformWindows, ReplaceFile) {
    std::string dir = kt_new_dir("replace");
    std::string to = dir + "/slot.bin", from = dir + "/slot.bin.new";
    kt_write_text(to, "old state");
    kt_write_text(from, "new state");
    EXPECT_EQ(host_replace_file(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(text_of(to), "new state");
    EXPECT_FALSE(host_file_exists(from.c_str()));
    // Interrupted between the write and the move: the new file is written,
    // the move never happens. The old file is whole, and the next replace
    // goes through over the left-over file.
    kt_write_text(from, "half-done state");
    EXPECT_EQ(text_of(to), "new state");
    kt_write_text(from, "third state");
    EXPECT_EQ(host_replace_file(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(text_of(to), "third state");
    // A move that fails (the target held open without sharing) leaves both files.
    kt_write_text(from, "refused state");
    HANDLE held = CreateFileA(to.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(host_replace_file(from.c_str(), to.c_str()), -1);
    CloseHandle(held);
    EXPECT_EQ(text_of(to), "third state");
    EXPECT_EQ(text_of(from), "refused state");
    // A missing source.
    EXPECT_EQ(host_replace_file((dir + "/none").c_str(), to.c_str()), -1);
    EXPECT_EQ(text_of(to), "third state");
}

TEST(PlatformWindows, FolderServices) {
    std::string dir = kt_new_dir("services");
    std::string sub = dir + "/sub";
    EXPECT_EQ(host_mkdir(sub.c_str()), 0);
    EXPECT_EQ(host_mkdir(sub.c_str()), -1);
    EXPECT_TRUE(host_file_exists(sub.c_str()));
    EXPECT_TRUE(host_is_writable(sub.c_str()));
    EXPECT_EQ(host_path_kind(sub.c_str()), HOST_PATH_DIR);
    kt_write_text(sub + "/A.TXT", "a");
    EXPECT_EQ(host_path_kind((sub + "/A.TXT").c_str()), HOST_PATH_FILE);
    EXPECT_EQ(host_path_kind((sub + "/B.TXT").c_str()), HOST_PATH_NONE);
    EXPECT_FALSE(host_file_exists((sub + "/B.TXT").c_str()));
    host_mkdir((sub + "/INNER").c_str());
    std::vector<std::string> seen;
    auto collect = [](void* ctx, const char* name, int is_file) {
        ((std::vector<std::string>*)ctx)->push_back(std::string(name) + (is_file ? " file" : " folder"));
        return 0;
    };
    EXPECT_EQ(host_list_dir(sub.c_str(), collect, &seen), 0);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"A.TXT file", "INNER folder"}));
    seen.clear();
    EXPECT_EQ(host_list_dir((sub + "/INNER").c_str(), collect, &seen), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(host_list_dir((dir + "/none").c_str(), collect, &seen), -1);
    // A read-only file cannot be written.
    SetFileAttributesA((sub + "/A.TXT").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(host_is_writable((sub + "/A.TXT").c_str()));
    SetFileAttributesA((sub + "/A.TXT").c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace {

// The placed kesto program with no game: it ends with the no-game error.
KtProc run_kesto(const std::string& folder, KtStderr mode, const std::string& appdata) {
    KtSpawn s;
    s.argv = {kt_place_kesto(folder)};
    s.env = {{"KESTO_HEADLESS", "1"}, {"KESTO_FAST", "1"}, {"APPDATA", appdata.c_str()}};
    s.err_mode = mode;
    return kt_spawn(s);
}

// Makes a folder read-only (or writable again); true when it took. Wine
// ignores the read-only attribute of a folder but reports a folder without
// write permission as read-only: there the Unix chmod is run.
bool set_read_only(const std::string& folder, bool on) {
    SetFileAttributesA(folder.c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    if (host_is_writable(folder.c_str()) != on) return true;
    char unix_path[4096];
    DWORD n = GetFullPathNameA(folder.c_str(), sizeof unix_path, unix_path, nullptr);
    if (n == 0 || n >= sizeof unix_path || host_path_kind("Z:/bin/chmod") != HOST_PATH_FILE) return false;
    // Wine's drive C: is the prefix's drive_c folder.
    const char* prefix = getenv("WINEPREFIX");
    std::string path = unix_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.rfind("Z:", 0) == 0) path = path.substr(2);
    else if (path.rfind("C:", 0) == 0 && prefix) path = std::string(prefix) + "/drive_c" + path.substr(2);
    else return false;
    std::string cmd = std::string("/bin/chmod ") + (on ? "555 " : "755 ") + "\"" + path + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine does not wait for a Unix process: look until the change shows.
    for (int i = 0; i < 100 && host_is_writable(folder.c_str()) == on; i++) Sleep(20);
    return host_is_writable(folder.c_str()) != on;
}

void expect_no_game_log(const std::string& text, const std::string& folder) {
    EXPECT_TRUE(has(text, "[rt] kesto 0.1.0\n")) << text;
    EXPECT_TRUE(has(text, "No game found in " + folder + ".")) << text;
}

}  // namespace

TEST(PlatformWindows, TheLogGoesToTheErrorStreamElseBesideTheProgram) {
    std::string dir = kt_new_dir("log_beside");
    std::string app = dir + "/app";
    KtProc r = run_kesto(dir, KT_STDERR_CAPTURE, app);
    EXPECT_EQ(r.exit_code, 3);
    expect_no_game_log(r.err, dir);
    EXPECT_FALSE(host_file_exists((dir + "/kesto.log").c_str()));
    // No error stream and no console: kesto.log, emptied first.
    kt_write_text(dir + "/kesto.log", "an earlier log that is emptied\n");
    r = run_kesto(dir, KT_STDERR_CLOSED, app);
    EXPECT_EQ(r.exit_code, 3);
    std::string log = text_of(dir + "/kesto.log");
    expect_no_game_log(log, dir);
    EXPECT_FALSE(has(log, "earlier"));
}

TEST(PlatformWindows, AReadOnlyProgramFolderMovesTheLogIntoTheApplicationDataFolder) {
    std::string base = kt_new_dir("log_readonly");
    std::string program = base + "/program", app = base + "/app";
    CreateDirectoryA(program.c_str(), nullptr);
    CreateDirectoryA(app.c_str(), nullptr);
    kt_place_kesto(program);
    bool read_only = set_read_only(program, true);
    KtProc r = run_kesto(program, KT_STDERR_CLOSED, app);
    set_read_only(program, false);
    if (!read_only) GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_EQ(r.exit_code, 3);
    expect_no_game_log(text_of(app + "/kesto/kesto.log"), program);
    EXPECT_FALSE(host_file_exists((program + "/kesto.log").c_str()));
}

// Started from a console (the parent's), the program attaches to it and
// writes its log there; the console's screen holds the lines.
TEST(PlatformWindows, StartedFromAConsoleTheLogGoesToThatConsole) {
    std::string dir = kt_new_dir("log_console");
    std::string program = kt_place_kesto(dir);
    std::string app = dir + "/app";
    KtChild c = kt_run_child([&] {
        FreeConsole();
        if (!AllocConsole()) _exit(10);
        HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        if (screen == INVALID_HANDLE_VALUE) _exit(11);
        // No standard handles given: only the console can carry the log.
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        PROCESS_INFORMATION pi = {};
        _putenv_s("KESTO_HEADLESS", "1");
        _putenv_s("KESTO_FAST", "1");
        _putenv_s("APPDATA", app.c_str());
        std::string cmd = "\"" + program + "\"";
        if (!CreateProcessA(program.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            _exit(12);
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(screen, &info)) _exit(13);
        std::string text;
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; y++) {
            std::vector<char> row(info.dwSize.X);
            DWORD got = 0;
            ReadConsoleOutputCharacterA(screen, row.data(), (DWORD)row.size(), COORD{0, y}, &got);
            std::string line(row.data(), got);
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + "\n";
        }
        printf("code=%lu\n%s", (unsigned long)code, text.c_str());
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    EXPECT_TRUE(has(c.out, "code=3\n")) << c.out;
    EXPECT_TRUE(has(c.out, "[rt] kesto 0.1.0")) << c.out;
    EXPECT_FALSE(host_file_exists((dir + "/kesto.log").c_str()));
}

TEST(PlatformWindows, StandardErrorHandleDecidesWhetherTheStreamIsUsable) {
    KtChild c = kt_run_child([] {
        if (!host_stderr_usable()) _exit(1);
        SetStdHandle(STD_ERROR_HANDLE, nullptr);
        if (host_stderr_usable()) _exit(2);
        SetStdHandle(STD_ERROR_HANDLE, INVALID_HANDLE_VALUE);
        if (host_stderr_usable()) _exit(3);
        _exit(0);
    });
    EXPECT_EQ(c.exit_code, 0);
}
