// A small JSON reader (objects, arrays, numbers, strings, true/false/null)
// and a whole-file reader that inflates gzip files, for the x86 test vectors.
#pragma once
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct KtJson {
    enum Kind { NUL, BOOL, NUM, STR, ARR, OBJ } kind = NUL;
    double num = 0;
    std::string str;
    std::vector<KtJson> items;                          // ARR
    std::vector<std::pair<std::string, KtJson>> members;  // OBJ, in file order

    const KtJson* find(const char* key) const;  // OBJ member or null
    long long as_int() const { return (long long)num; }
};

// Parses text; false with a message in *error on malformed input.
bool kt_json_parse(const std::string& text, KtJson* out, std::string* error);

// Reads a file whole; a gzip file (by its magic bytes) is inflated. False when
// it cannot be read.
bool kt_read_file(const std::string& path, std::string* out);
