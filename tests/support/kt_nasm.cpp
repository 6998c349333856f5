#include "tests/support/kt_nasm.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/support/kt.h"
#include "tests/support/kt_fixture.h"
#include "tests/support/kt_listing.h"

static bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    int c;
    while ((c = fgetc(f)) != EOF) out->push_back((uint8_t)c);
    fclose(f);
    return true;
}

bool kt_nasm(const std::string& source, std::vector<uint8_t>* out, std::string* error) {
    // A listing the build assembled.
    if (kt_listing_built(source, out)) return true;
#ifdef _WIN32
    return kt_fixture_load("nasm", source, out, error);
#endif
    static int serial;
    std::string base = kt_temp_dir() + "/nasm" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    std::string src = base + ".asm", bin = base + ".bin", log = base + ".log";
    FILE* f = fopen(src.c_str(), "w");
    if (!f) {
        *error = "cannot write " + src;
        return false;
    }
    fputs(source.c_str(), f);
    fclose(f);
    std::string cmd = "nasm -f bin -o '" + bin + "' '" + src + "' >'" + log + "' 2>&1";
    int rc = system(cmd.c_str());
    std::vector<uint8_t> msg;
    read_bytes(log, &msg);
    bool ok = rc == 0 && read_bytes(bin, out);
    if (!ok) *error = "nasm failed (" + std::to_string(rc) + "): " + std::string(msg.begin(), msg.end());
    if (ok) kt_fixture_store("nasm", source, *out);
    remove(src.c_str());
    remove(bin.c_str());
    remove(log.c_str());
    return ok;
}
