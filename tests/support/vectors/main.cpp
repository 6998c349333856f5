// x86-vectors FILE.json.gz...: runs processor test vectors through the
// interpreter and prints one line per file and a last line
// "N passed, M failed, K skipped". Exit code 0 when nothing failed.
#include <stdio.h>

#include <map>
#include <string>

#include "tests/support/vectors/vectors.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FILE.json.gz...\n", argv[0]);
        return 2;
    }
    long passed = 0, failed = 0, skipped = 0;
    int errors = 0;
    std::map<std::string, long> skipped_by_rule;
    for (int i = 1; i < argc; i++) {
        KtVectorResult r;
        if (!kt_vectors_run_file(argv[i], &r)) {
            printf("%s: error: %s\n", argv[i], r.error.c_str());
            errors++;
            continue;
        }
        printf("%s: %d passed, %d failed, %d skipped\n", argv[i], r.passed, r.failed, r.skipped);
        for (const KtVectorSkip& s : r.skips) skipped_by_rule[s.reason] += s.count;
        for (const KtVectorFailure& f : r.failures)
            printf("  FAIL case %d (%s): %s\n", f.idx, f.name.c_str(), f.detail.c_str());
        passed += r.passed;
        failed += r.failed;
        skipped += r.skipped;
    }
    for (const auto& s : skipped_by_rule) printf("skipped %ld: %s\n", s.second, s.first.c_str());
    if (errors) printf("%d files could not be read\n", errors);
    printf("%ld passed, %ld failed, %ld skipped\n", passed, failed, skipped);
    return failed || errors ? 1 : 0;
}
