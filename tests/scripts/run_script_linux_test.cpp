// run.sh started from another folder: its arguments reach kesto as they
// would kesto started in that folder, while the set-up and the build run in
// the checkout with their messages on stderr. The script runs from a copy of
// the checkout in the test's folder, whose set-up and cmake are stand-ins
// that say where they ran (the real ones would build, or write to the real
// build folder), and whose build/kesto is the real program.
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"
#include "tests/support/kt_proc.h"

extern const char kt_source_dir[];

namespace run_script_test {

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void write_script(const std::string& path, const std::string& text) {
    kt_write_text(path, text);
    chmod(path.c_str(), 0755);
}

// A tiny COM program that no translation matches.
KtBytes stray_program(const std::string& tag) {
    return kt_nasm("org 100h\njmp short start\ndb '" + tag + "'\ntimes 40 db 0\nstart:\nmov ax, 4C00h\nint 21h\n");
}

struct Checkout {
    std::string dir, tools;
};

// The copy of the checkout: run.sh itself and its configure step, a set-up
// that prints how and where it ran (on stdout, which run.sh sends to stderr),
// a configured build folder, the kesto program in it, and a cmake on PATH
// that prints where it ran.
Checkout make_checkout() {
    Checkout c;
    c.dir = kt_new_dir("checkout");
    c.tools = kt_new_dir("tools");
    KtBytes script = kt_read_file(std::string(kt_source_dir) + "/run.sh");
    write_script(c.dir + "/run.sh", std::string(script.begin(), script.end()));
    mkdir((c.dir + "/scripts").c_str(), 0755);
    write_script(c.dir + "/scripts/setup.sh", "#!/bin/sh\necho \"setup $* ran in $PWD\"\n");
    KtBytes configure = kt_read_file(std::string(kt_source_dir) + "/scripts/configure.sh");
    write_script(c.dir + "/scripts/configure.sh", std::string(configure.begin(), configure.end()));
    mkdir((c.dir + "/build").c_str(), 0755);
    kt_write_text(c.dir + "/build/CMakeCache.txt", "");
    kt_write_text(c.dir + "/build/build.ninja", "");
    kt_place_kesto(c.dir + "/build");
    write_script(c.tools + "/cmake", "#!/bin/sh\necho \"cmake $* ran in $PWD\"\n");
    return c;
}

KtProc run_script(const Checkout& c, const std::string& script, const std::string& cwd,
                  const std::vector<std::string>& args) {
    static std::string path, appdata;
    const char* old = getenv("PATH");
    path = c.tools + ":" + (old ? old : "/usr/bin:/bin");
    appdata = kt_new_dir("appdata");
    KtSpawn s;
    s.argv.push_back(script);
    for (const std::string& a : args) s.argv.push_back(a);
    s.cwd = cwd;
    s.env = {{"PATH", path.c_str()},         {"KESTO_HEADLESS", "1"},  {"KESTO_FAST", "1"},
             {"KESTO_SOUND", "none"},         {"KESTO_FONT_ROM", ""},   {"KESTO_RHYTHM_ROM", ""},
             {"KESTO_DRIVERS", nullptr},      {"KESTO_GAME_DIR", nullptr}, {"APPDATA", appdata.c_str()}};
    return kt_spawn(s);
}

}  // namespace

TEST(RunScript, TakesItsArgumentsFromTheFolderItIsStartedIn) {
    Checkout c = make_checkout();
    std::string user = kt_new_dir("user");
    KtBytes volume = kt_mkfs({12, 512, 1, 1024, 64}, {{"BOOT.COM", stray_program("BOOT")}, {"DATA.BIN", {1, 2}}});
    ASSERT_FALSE(volume.empty());
    kt_write_file(user + "/game.hdi", kt_wrap_hdi(volume, {512, 17, 8, 1, 0, 0, 0}));
    mkdir((user + "/sub").c_str(), 0755);
    kt_write_file(user + "/sub/FOO.COM", stray_program("FOO"));
    // Both folders lie in the test's folder: the checkout's path from the user's.
    std::string beside = ".." + c.dir.substr(c.dir.rfind('/'));
    struct Case {
        std::string script;  // run.sh as the user names it
        std::vector<std::string> args;
        std::string err;  // what kesto says about its argument
    } cases[] = {
        {c.dir + "/run.sh", {"game.hdi"}, "[rt] disk: game.hdi: 2 files\n"},
        {beside + "/run.sh", {"game.hdi"}, "[rt] disk: game.hdi: 2 files\n"},
        {c.dir + "/run.sh", {"missing.hdi"}, "rt fatal: cannot open missing.hdi\n"},
        {c.dir + "/run.sh", {"sub/FOO.COM", " /x tail"}, "rt fatal: sub/FOO.COM: no recompiled module matches this file\n"},
    };
    for (const Case& k : cases) {
        KtProc r = run_script(c, k.script, user, k.args);
        std::string what = k.script + " " + k.args[0];
        EXPECT_EQ(r.exit_code, 3) << what << "\n" << r.err;
        EXPECT_TRUE(has(r.err, k.err)) << what << "\n" << r.err;
        // Set-up and build ran in the checkout, before the program, and said so on stderr.
        // The set-up of the program alone, and the build of its target alone.
        size_t setup = r.err.find("setup --program ran in " + c.dir + "\n");
        size_t build = r.err.find("cmake --build build --target kesto ran in " + c.dir + "\n");
        size_t program = r.err.find("[rt] kesto ");
        EXPECT_NE(setup, std::string::npos) << what << "\n" << r.err;
        EXPECT_NE(build, std::string::npos) << what << "\n" << r.err;
        EXPECT_LT(setup, build) << r.err;
        EXPECT_LT(build, program) << r.err;
        EXPECT_FALSE(has(r.out, "ran in")) << what << "\n" << r.out;
    }
}

TEST(RunScript, WithoutArgumentTheProgramTakesTheGameInItsOwnFolder) {
    Checkout c = make_checkout();
    KtBytes boot = stray_program("BESIDE");
    kt_write_file(c.dir + "/build/BOOT.COM", boot);
    KtProc r = run_script(c, c.dir + "/run.sh", kt_new_dir("user"), {});
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] no game argument: " + c.dir + "/build\n")) << r.err;
    EXPECT_TRUE(has(r.err, "rt fatal: " + c.dir + "/build/BOOT.COM: unknown version of this code file")) << r.err;
}

}  // namespace run_script_test
