// x86-vectors FILE.json.gz...: runs processor test vectors through the
// interpreter and prints one line per file and a last line
// "N passed, M failed, K skipped". Exit code 0 when nothing failed.
#include <stdio.h>

#include "tests/support/vectors/vectors.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FILE.json.gz...\n", argv[0]);
        return 2;
    }
    long passed = 0, failed = 0, skipped = 0;
    int errors = 0;
    for (int i = 1; i < argc; i++) {
        KtVectorResult r;
        if (!kt_vectors_run_file(argv[i], &r)) {
            printf("%s: error: %s\n", argv[i], r.error.c_str());
            errors++;
            continue;
        }
        printf("%s: %d passed, %d failed, %d skipped\n", argv[i], r.passed, r.failed, r.skipped);
        for (const KtVectorSkip& s : r.skips) printf("  skipped %d: %s\n", s.count, s.reason.c_str());
        for (const KtVectorFailure& f : r.failures)
            printf("  FAIL case %d (%s): %s\n", f.idx, f.name.c_str(), f.detail.c_str());
        passed += r.passed;
        failed += r.failed;
        skipped += r.skipped;
    }
    if (errors) printf("%d files could not be read\n", errors);
    printf("%ld passed, %ld failed, %ld skipped\n", passed, failed, skipped);
    return failed || errors ? 1 : 0;
}
