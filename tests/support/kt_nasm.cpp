/*
 * Turns assembler source into bytes by trying, in order, the listings handed out, the results of
 * this process, a stored fixture and a run of nasm. On Windows nasm is not run and the fixture
 * alone answers after the first two. Successes are kept in memory; a source that failed is tried
 * anew on the next call.
 */
#include "tests/support/kt_nasm.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <map>

#include "tests/support/kt.h"
#include "tests/support/kt_fixture.h"
#include "tests/support/kt_listing.h"

#ifndef _WIN32
static bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    int c;
    while ((c = fgetc(f)) != EOF) out->push_back((uint8_t)c);
    fclose(f);
    return true;
}
#endif

static bool nasm_run(const std::string& source, std::vector<uint8_t>* out, std::string* error);

bool kt_nasm(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
    // A listing the build assembled.
    if (kt_listing_built(source, out)) return true;
    // A source assembled before by this process: the same bytes (the game
    // check's cases assemble the same listing at the same segment many times).
    static std::map<std::string, std::vector<uint8_t>> done;
    auto it = done.find(source);
    if (it != done.end()) {
        *out = it->second;
        return true;
    }
    if (!nasm_run(source, out, error)) return false;
    done.emplace(source, *out);
    return true;
}

std::string kt_nasm_moved_offsets_fail(const std::string& text, const std::vector<std::string>& stated) {
    for (const std::string& s : stated) {
        const size_t at = text.find(s);
        unsigned offset = 0;
        if (at == std::string::npos || sscanf(s.c_str(), "offset_is %xh", &offset) != 1)
            return s + ": not in the listing";
        char moved[24];
        // "offset_is 0D34h" becomes "offset_is 0D44h". The mask wraps at 16 bits and keeps four
        // digits: FFF8h becomes 0008h.
        snprintf(moved, sizeof moved, "offset_is %04Xh", (offset + 0x10) & 0xFFFF);
        std::vector<uint8_t> out;
        std::string error;
        if (kt_nasm(text.substr(0, at) + moved + text.substr(at + s.size()), &out, &error))
            return s + ": still assembles when moved to " + moved;
    }
    return "";
}

static bool nasm_run(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
#ifdef _WIN32
    return kt_fixture_load("nasm", source, out, error);
#else
    if (kt_fixture_stored("nasm", source, out)) return true;
    static int serial;
    // The process id keeps test programs running side by side apart, and the serial keeps apart
    // the runs within one process.
    std::string base = kt_temp_dir() + "/nasm" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    std::string src = base + ".asm", bin = base + ".bin", log = base + ".log";
    FILE* f = fopen(src.c_str(), "w");
    if (!f) {
        *error = "cannot write " + src;
        return false;
    }
    fputs(source.c_str(), f);
    // Closing flushes the text to disk, so it has to come before nasm opens the file.
    fclose(f);
    // nasm started straight, without a shell, its messages into the log.
    int rc = -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: descriptor 1 is already the log when 2 is made
    // a copy of it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const char* argv[] = {"nasm", "-f", "bin", "-o", bin.c_str(), src.c_str(), nullptr};
    pid_t pid;
    // When the spawn fails, rc stays -1 and the failure shows up as "nasm failed (-1)". A wait
    // broken off by a signal is repeated.
    if (posix_spawnp(&pid, "nasm", &files, nullptr, const_cast<char* const*>(argv), environ) == 0)
        while (waitpid(pid, &rc, 0) < 0 && errno == EINTR) {
        }
    posix_spawn_file_actions_destroy(&files);
    std::vector<uint8_t> msg;
    read_bytes(log, &msg);
    bool ok = rc == 0 && read_bytes(bin, out);
    // The number is the raw wait status, not the exit code: on Linux an exit code of 1 reads 256.
    if (!ok) *error = "nasm failed (" + std::to_string(rc) + "): " + std::string(msg.begin(), msg.end());
    if (ok) kt_fixture_store("nasm", source, *out);
    remove(src.c_str());
    remove(bin.c_str());
    remove(log.c_str());
    return ok;
#endif
}
