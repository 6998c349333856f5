/*
 * Keeps generated bytes as files and finds them again by kind, recipe hash and recipe length.
 * Storing and reading derive the path in the same way, so a recipe must match byte for byte on
 * both sides. Storing gives up silently on failure, while kt_fixture_load explains a miss and
 * kt_fixture_stored only returns false.
 */
#include "tests/support/kt_fixture.h"

#include "runtime/core/module.h"

#include <stdio.h>
#include <stdlib.h>

// Gives an empty path when KT_FIXTURES is unset or empty, which the callers take as no store.
static std::string fixture_path(const char* kind, const std::string& recipe) {
    const char* dir = getenv("KT_FIXTURES");
    if (!dir || !dir[0]) return "";
    uint64_t h = rt_fnv1a(recipe.data(), recipe.size());
    char name[64];
    snprintf(name, sizeof name, "/%s-%016llx-%zu.bin", kind, (unsigned long long)h, recipe.size());
    return dir + std::string(name);
}

void kt_fixture_store(const char* kind, const std::string& recipe, const std::vector<uint8_t>& bytes) {
    std::string path = fixture_path(kind, recipe);
    if (path.empty()) return;
    // Written whole under a temporary name, then renamed: a reader never
    // sees a part of it.
    static int serial;
    std::string temp = path + "." + std::to_string(rand()) + "." + std::to_string(serial++);
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; buffered
    // data may fail only here.
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) remove(temp.c_str());
}

// The bytes of the fixture at `path`; false when it cannot be read whole.
static bool read_fixture(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool kt_fixture_load(const char* kind, const std::string& recipe, std::vector<uint8_t>* out, std::string* error) {
    std::string path = fixture_path(kind, recipe);
    if (!read_fixture(path, out)) {
        *error = std::string("no ") + kind + " fixture " + (path.empty() ? "(KT_FIXTURES is not set)" : path) +
                 ": the Linux test run makes it (./test.sh runs it first)";
        return false;
    }
    return true;
}

bool kt_fixture_stored(const char* kind, const std::string& recipe, std::vector<uint8_t>* out) {
    return read_fixture(fixture_path(kind, recipe), out);
}
