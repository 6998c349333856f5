// The Windows side of the test harness. A case that runs "in a child" runs
// in a new process of the same test program: it starts with a filter that
// selects the running test alone, and the environment names which of the
// test's child runs it is to carry out. The test body runs again there up to
// that call (earlier child runs hand back the results the parent got), the
// call's function runs with the output streams captured, and the process
// ends. The test body must therefore reach its child runs the same way each
// time, as it does with the tests' fixtures.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/settings.h"
#include "tests/support/kt.h"
#include "tests/support/kt_proc.h"

char* mkdtemp(char* tmpl) {
    size_t n = strlen(tmpl);
    if (n < 6 || strcmp(tmpl + n - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    static unsigned counter;
    for (int attempt = 0; attempt < 1000; attempt++) {
        unsigned v = (unsigned)GetCurrentProcessId() * 7919u + GetTickCount() + counter++ * 104729u;
        for (int i = 0; i < 6; i++) {
            tmpl[n - 6 + i] = "abcdefghijklmnopqrstuvwxyz0123456789"[v % 36];
            v /= 36;
        }
        if (CreateDirectoryA(tmpl, nullptr)) return tmpl;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    }
    return nullptr;
}

// _putenv takes an empty value as removal; an empty variable is set in the
// process environment (which children inherit) and in the C library's copy
// directly.
void kt_setenv(const char* name, const char* value) {
    if (!value || value[0]) {
        _putenv_s(name, value ? value : "");
    } else {
        _putenv_s(name, "1");
        SetEnvironmentVariableA(name, "");
        std::string entry = std::string(name) + "=";
        for (char** e = _environ; e && *e; e++)
            if (_strnicmp(*e, entry.c_str(), entry.size()) == 0) *e = _strdup(entry.c_str());
    }
    settings_reload();
}

namespace {

// Every test starts from the environment the process started with, as a
// Linux test does in a process of its own: a variable that an earlier test
// set stays out of the next test and of the child runs it starts, which
// inherit the environment.
std::vector<std::pair<std::string, std::string>> start_environment() {
    std::vector<std::pair<std::string, std::string>> vars;
    for (char** e = _environ; e && *e; e++) {
        const char* eq = strchr(*e, '=');
        if (!eq || eq == *e) continue;  // "=C:=C:\...": the drives' folders
        vars.emplace_back(std::string(*e, (size_t)(eq - *e)), std::string(eq + 1));
    }
    return vars;
}

struct KtStartEnvironment : ::testing::EmptyTestEventListener {
    // Taken as the first test starts, after what the kit's start-up sets.
    std::vector<std::pair<std::string, std::string>> start;
    bool taken = false;
    void OnTestStart(const ::testing::TestInfo&) override {
        std::vector<std::pair<std::string, std::string>> now = start_environment();
        if (!taken) {
            start = now;
            taken = true;
            return;
        }
        bool changed = false;
        for (const auto& v : now) {
            bool kept = false;
            for (const auto& w : start) kept |= _stricmp(v.first.c_str(), w.first.c_str()) == 0;
            if (!kept) {
                _putenv_s(v.first.c_str(), "");
                changed = true;
            }
        }
        for (const auto& w : start) {
            bool same = false;
            for (const auto& v : now) same |= _stricmp(v.first.c_str(), w.first.c_str()) == 0 && v.second == w.second;
            if (!same) {
                kt_setenv(w.first.c_str(), w.second.c_str());
                changed = true;
            }
        }
        if (changed) settings_reload();
    }
};

const bool start_environment_kept = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KtStartEnvironment);
    return true;
}();

}  // namespace

static void slashes(std::string& s) {
    for (char& c : s)
        if (c == '\\') c = '/';
}

void kt_remove_tree(const std::string& path) {
    WIN32_FIND_DATAA e;
    HANDLE h = FindFirstFileA((path + "/*").c_str(), &e);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = e.cFileName;
            if (name == "." || name == "..") continue;
            std::string p = path + "/" + name;
            SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                kt_remove_tree(p);
            else
                DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &e));
        FindClose(h);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(path.c_str());
}

static std::string run_dir;
static bool run_dir_owned;

static void remove_run_dir() {
    if (run_dir_owned) kt_remove_tree(run_dir);
}

// A child run works in its parent's folder: the paths it makes are the ones
// the parent made and will look at.
std::string kt_run_dir() {
    if (run_dir.empty()) {
        const char* inherited = getenv("KT_TEMP_DIR");
        if (inherited && inherited[0]) {
            run_dir = inherited;
            return run_dir;
        }
        char base[MAX_PATH + 1];
        DWORD n = GetTempPathA(sizeof base, base);
        std::string tmpl = (n > 0 && n < sizeof base ? std::string(base, n) : std::string("C:/")) + "kesto-test-XXXXXX";
        slashes(tmpl);
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) {
            // Without a folder of its own a test would write elsewhere.
            fprintf(stderr, "kt: cannot make the test folder %s\n", tmpl.c_str());
            exit(2);
        }
        run_dir = buf.data();
        run_dir_owned = true;
        atexit(remove_run_dir);
    }
    return run_dir;
}

bool kt_run_dir_owned() {
    kt_run_dir();
    return run_dir_owned;
}

static std::string quote_arg(const std::string& a) {
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) return a;
    std::string q = "\"";
    size_t backslashes = 0;
    for (char c : a) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        if (c == '"') q.append(backslashes * 2 + 1, '\\');
        else q.append(backslashes, '\\');
        backslashes = 0;
        q += c;
    }
    q.append(backslashes * 2, '\\');
    return q + "\"";
}

static HANDLE inheritable(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

static std::string read_text(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

static std::string lf_lines(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) s += text[i];
    return s;
}

// The environment block of a child: this process's environment with the
// changes applied. A block, not _putenv, so that a variable can be set to
// the empty string, which _putenv takes as removal.
static std::vector<char> child_environment(const std::vector<std::pair<std::string, const char*>>& env) {
    std::vector<std::string> vars;
    char* block = GetEnvironmentStringsA();
    for (const char* p = block; p && *p; p += strlen(p) + 1) vars.push_back(p);
    if (block) FreeEnvironmentStringsA(block);
    for (const auto& e : env) {
        std::string prefix = e.first + "=";
        for (size_t i = 0; i < vars.size();) {
            if (vars[i].size() >= prefix.size() && _strnicmp(vars[i].c_str(), prefix.c_str(), prefix.size()) == 0)
                vars.erase(vars.begin() + (long)i);
            else
                i++;
        }
        if (e.second) vars.push_back(prefix + e.second);
    }
    std::vector<char> out;
    for (const std::string& v : vars) out.insert(out.end(), v.c_str(), v.c_str() + v.size() + 1);
    out.push_back(0);
    return out;
}

// Runs a program with the given standard handles and environment changes;
// the exit code, -1 when it could not start or ended by a crash.
static int run_process(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, const char*>>& env,
                       const std::string& cwd, HANDLE in, HANDLE out, HANDLE err, DWORD flags = 0) {
    std::string cmd;
    for (const std::string& a : argv) cmd += (cmd.empty() ? "" : " ") + quote_arg(a);
    std::vector<char> environment = child_environment(env);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    std::string app = argv[0];
    // Under Wine a start now and then fails with ERROR_INTERNAL_ERROR, the
    // new process gone before it ran any of its code: that start is made
    // again (a program that ran is never run twice). Either -1 is named in
    // the test's output, so that a failure tells a program that did not
    // start from one that crashed.
    BOOL ok = FALSE;
    for (int start = 0; start < 3; start++) {
        ok = CreateProcessA(app.c_str(), line.data(), nullptr, nullptr, TRUE, flags, environment.data(),
                            cwd.empty() ? nullptr : cwd.c_str(), &si, &pi);
        if (ok) break;
        DWORD error = GetLastError();
        fprintf(stderr, "kt: %s could not be started (error %lu)\n", app.c_str(), (unsigned long)error);
        if (error != ERROR_INTERNAL_ERROR) break;
    }
    if (!ok) return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = (DWORD)-1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Exception codes (0xC0000005 ...) stand for a crash, like a signal.
    if (code > 255) fprintf(stderr, "kt: %s ended with status %08lx\n", app.c_str(), (unsigned long)code);
    return code > 255 ? -1 : (int)code;
}

static std::string self_path() {
    wchar_t wide[4096];
    DWORD n = GetModuleFileNameW(nullptr, wide, 4096);
    char path[4096 * 3];
    int bytes = n ? WideCharToMultiByte(CP_UTF8, 0, wide, (int)n, path, sizeof path - 1, nullptr, nullptr) : 0;
    std::string s(path, bytes > 0 ? (size_t)bytes : 0);
    slashes(s);
    return s;
}

namespace {

struct ChildMode {
    int target = -1;  // the child run this process carries out; -1 in a parent
    std::vector<KtChild> prior;
    bool reached = false;
};

void write_u32(FILE* f, uint32_t v) { fwrite(&v, 4, 1, f); }
uint32_t read_u32(FILE* f) {
    uint32_t v = 0;
    if (fread(&v, 4, 1, f) != 1) return 0;
    return v;
}
void write_str(FILE* f, const std::string& s) {
    write_u32(f, (uint32_t)s.size());
    fwrite(s.data(), 1, s.size(), f);
}
std::string read_str(FILE* f) {
    std::string s(read_u32(f), 0);
    if (!s.empty() && fread(&s[0], 1, s.size(), f) != s.size()) s.clear();
    return s;
}

ChildMode& child_mode() {
    static ChildMode m = [] {
        ChildMode r;
        const char* t = getenv("KT_CHILD");
        if (!t || !t[0]) return r;
        r.target = atoi(t);
        const char* prior = getenv("KT_CHILD_PRIOR");
        if (FILE* f = prior ? fopen(prior, "rb") : nullptr) {
            uint32_t n = read_u32(f);
            for (uint32_t i = 0; i < n; i++) {
                KtChild c;
                c.exit_code = (int)read_u32(f);
                c.out = read_str(f);
                c.err = read_str(f);
                r.prior.push_back(c);
            }
            fclose(f);
        }
        // A child whose test ends without reaching its call has failed.
        atexit([] {
            if (!child_mode().reached) _exit(125);
        });
        return r;
    }();
    return m;
}

// Child mode is settled before the tests start.
const bool child_mode_ready = (child_mode(), true);

}  // namespace

KtChild kt_run_child(const std::function<void()>& fn) {
    static const ::testing::TestInfo* test;
    static int serial;
    static std::vector<KtChild> results;
    const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
    if (now != test) {
        test = now;
        serial = 0;
        results.clear();
    }
    int index = serial++;
    ChildMode& mode = child_mode();
    if (mode.target >= 0) {
        if (index < mode.target) return index < (int)mode.prior.size() ? mode.prior[index] : KtChild{-1, "", ""};
        mode.reached = true;
        fflush(stdout);
        fflush(stderr);
        int out = _open(getenv("KT_CHILD_OUT"), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
        int err = _open(getenv("KT_CHILD_ERR"), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
        if (out >= 0) _dup2(out, 1);
        if (err >= 0) _dup2(err, 2);
        fn();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    KtChild r{-1, "", ""};
    if (!now) return r;
    fflush(stdout);
    fflush(stderr);
    std::string base = kt_temp_dir() + "/child" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(index);
    std::string out_path = base + ".out", err_path = base + ".err", prior_path = base + ".prior";
    if (FILE* f = fopen(prior_path.c_str(), "wb")) {
        write_u32(f, (uint32_t)results.size());
        for (const KtChild& c : results) {
            write_u32(f, (uint32_t)c.exit_code);
            write_str(f, c.out);
            write_str(f, c.err);
        }
        fclose(f);
    }
    std::string filter = std::string("--gtest_filter=") + now->test_suite_name() + "." + now->name();
    std::string index_text = std::to_string(index), temp = kt_run_dir();
    // What the child writes before it reaches its call (the test's set-up
    // run again) goes to a file that is then removed: to NUL, a character
    // device, Wine's C library asks the console for its mode at every write.
    std::string before_path = base + ".before";
    HANDLE nul_in = inheritable("NUL", false), before_out = inheritable(before_path, true);
    if (before_out == INVALID_HANDLE_VALUE) before_out = inheritable("NUL", true);
    r.exit_code = run_process({self_path(), filter},
                              {{"KT_CHILD", index_text.c_str()},
                               {"KT_CHILD_OUT", out_path.c_str()},
                               {"KT_CHILD_ERR", err_path.c_str()},
                               {"KT_CHILD_PRIOR", prior_path.c_str()},
                               {"KT_TEMP_DIR", temp.c_str()},
                               // The child runs its one test whatever shard
                               // of the tests the parent runs.
                               {"GTEST_TOTAL_SHARDS", nullptr},
                               {"GTEST_SHARD_INDEX", nullptr}},
                              "", nul_in, before_out, before_out);
    CloseHandle(nul_in);
    CloseHandle(before_out);
    r.out = read_text(out_path);
    r.err = read_text(err_path);
    DeleteFileA(out_path.c_str());
    DeleteFileA(err_path.c_str());
    DeleteFileA(prior_path.c_str());
    DeleteFileA(before_path.c_str());
    if (r.exit_code == 125) ADD_FAILURE() << "the child run did not reach its call again";
    results.push_back(r);
    return r;
}

KtProc kt_spawn(const KtSpawn& what) {
    if (what.argv.empty()) return KtProc{-1, "", ""};
    static int serial;
    std::string base = kt_temp_dir() + "/spawn" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(serial++);
    std::string out_path = base + ".out", err_path = base + ".err";
    HANDLE in = inheritable("NUL", false), out = inheritable(out_path, true);
    HANDLE err = what.err_mode == KT_STDERR_CAPTURE  ? inheritable(err_path, true)
                 : what.err_mode == KT_STDERR_DEVNULL ? inheritable("NUL", true)
                                                      : nullptr;
    // A program started without an error stream has no console either.
    DWORD flags = what.err_mode == KT_STDERR_CLOSED ? DETACHED_PROCESS : 0;
    KtProc r{run_process(what.argv, what.env, what.cwd, in, out, err, flags), "", ""};
    CloseHandle(in);
    CloseHandle(out);
    if (err) CloseHandle(err);
    // Text written by the program's C streams has Windows line ends.
    r.out = lf_lines(read_text(out_path));
    r.err = lf_lines(read_text(err_path));
    DeleteFileA(out_path.c_str());
    DeleteFileA(err_path.c_str());
    return r;
}

std::string kt_kesto_path() {
    const char* env = getenv("KT_KESTO");
    if (env && env[0]) return env;
    std::string dir = self_path();
    dir = dir.substr(0, dir.rfind('/'));  // tests/
    dir = dir.substr(0, dir.rfind('/'));  // the build folder
    return dir + "/kesto.exe";
}

// The program and the SDL3.dll beside it.
std::string kt_place_kesto(const std::string& folder) {
    std::string from = kt_kesto_path(), to = folder + "/kesto.exe";
    CopyFileA(from.c_str(), to.c_str(), FALSE);
    std::string dll = from.substr(0, from.rfind('/') + 1) + "SDL3.dll";
    CopyFileA(dll.c_str(), (folder + "/SDL3.dll").c_str(), FALSE);
    return to;
}
