/*
 * Starts programs for tests in a child process and finds or places the kesto binary they run.
 * Changes to environment, folder and streams are made inside the child, so the test process keeps
 * its own.
 */
#include "tests/support/kt_proc.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/kt.h"

KtProc kt_spawn(const KtSpawn& what) {
    if (what.argv.empty()) return KtProc{-1, "", ""};
    std::vector<char*> args;
    for (const std::string& a : what.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    KtChild c = kt_run_child([&] {
        for (const auto& e : what.env) kt_setenv(e.first.c_str(), e.second);
        // The folder changes before execv, so a relative argv[0] is looked up from the new one.
        if (!what.cwd.empty() && chdir(what.cwd.c_str()) != 0) _exit(126);
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, 0);
        if (what.err_mode == KT_STDERR_DEVNULL)
            dup2(open("/dev/null", O_WRONLY), 2);
        else if (what.err_mode == KT_STDERR_CLOSED)
            close(2);
        // Nothing else of the test process leaks into the program.
        for (int fd = 3; fd < 256; fd++) close(fd);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the exit handlers inherited from the test
        // process.
        _exit(127);
    });
    return KtProc{c.exit_code, c.out, c.err};
}

std::string kt_kesto_path() {
    const char* env = getenv("KT_KESTO");
    if (env && env[0]) return env;
    char self[4096];
    // readlink writes no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "kesto";
    self[n] = 0;
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));      // tests/
    dir = dir.substr(0, dir.rfind('/'));      // the build folder
    return dir + "/kesto";
}

std::string kt_place_kesto(const std::string& folder) {
    std::string from = kt_kesto_path(), to = folder + "/kesto";
    // An old link must go first: link() fails on an existing name, and the copy below would then
    // write through it into the original binary.
    unlink(to.c_str());
    if (link(from.c_str(), to.c_str()) == 0) return to;
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    if (in && out) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, out);
    }
    if (in) fclose(in);
    if (out) fclose(out);
    // fopen creates files without execute permission.
    chmod(to.c_str(), 0755);
    return to;
}
