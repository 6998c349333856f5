// Runs x86 single-instruction test vectors (files of the processor test suites:
// initial registers and memory, final registers and memory, undefined flags
// masked by the metadata.json beside the file) through the interpreter's own
// decode-and-execute path, with the recording stand-ins of the machine.
#pragma once
#include <string>
#include <vector>

struct KtVectorFailure {
    int idx;
    std::string name;
    std::string detail;  // "ax 1234 want 1235; ram[01234] 00 want 07"
};

struct KtVectorSkip {
    std::string reason;
    int count;
};

struct KtVectorResult {
    int passed = 0, failed = 0, skipped = 0;
    std::string error;                      // the file could not be read or parsed
    std::vector<KtVectorFailure> failures;  // the first few
    std::vector<KtVectorSkip> skips;        // per reason, in first-seen order
};

// Runs every case of one file. Returns false when the file or its metadata
// cannot be read (result.error says why).
bool kt_vectors_run_file(const std::string& path, KtVectorResult* result, size_t keep_failures = 8);

// The skip rule that applies to a case, or null. Exposed for the rule tests.
struct KtVectorCase {
    const char* arch;             // "8086" or "80286"
    std::vector<unsigned> bytes;  // instruction bytes, prefixes included
    unsigned ax, cx, flags;       // initial AX, CX and FLAGS
    bool final_sp_changed;        // the final SP differs from the initial one
    bool final_cs_changed;        // the final CS differs from the initial one
    bool addresses_alias;         // two listed addresses meet once wrapped at 1 MB
};
const char* kt_vector_skip_reason(const KtVectorCase& c);
