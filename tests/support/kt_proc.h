// Runs a program in a child process: arguments, environment changes, working
// folder and what its error stream is; captures exit code, stdout and stderr.
#pragma once
#include <string>
#include <utility>
#include <vector>

enum KtStderr { KT_STDERR_CAPTURE = 0, KT_STDERR_CLOSED = 1, KT_STDERR_DEVNULL = 2 };

struct KtSpawn {
    std::vector<std::string> argv;  // argv[0] is also the program path
    // Environment changes: a null value unsets the variable.
    std::vector<std::pair<std::string, const char*>> env;
    std::string cwd;  // empty: the test's own
    KtStderr err_mode = KT_STDERR_CAPTURE;
};

struct KtProc {
    int exit_code;  // -1 when the child died by a signal or could not start
    std::string out, err;
};

KtProc kt_spawn(const KtSpawn& what);

// The kesto program built with the tests: KT_KESTO when set, else "kesto"
// in the folder above the test program.
std::string kt_kesto_path();
// Places the kesto program into a folder (a hard link, else a copy) so that
// the folder is the program's own; returns its path there.
std::string kt_place_kesto(const std::string& folder);
