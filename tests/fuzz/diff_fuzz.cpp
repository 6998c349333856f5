// The generated differential check from the input: one entry of a
// translated program run against the program's listings (every listing of
// the registry for it, assembled as the game check assembles them) from a
// machine state that the input gives, both runs compared as the
// differential runner compares them (tests/support/kt_generated.h). The
// programs are those whose generated test files (tests/translated/**/
// *_generated_test.cpp, linked here) register a table; an entry that its
// table names as not run alone, or whose bytes no listing of the registry
// holds, is not chosen. A state whose listing run leaves the listings'
// bytes or ends the process is no case and no finding; any disagreement is
// one: the target prints the program, the entry and the first difference,
// and aborts.
//
// Input: byte 0 the program (modulo their number, in the order of their
// module names), a little-endian word the entry (modulo the number of the
// program's entries that are run), a little-endian double word the seed of
// the image's bytes that no listing holds, the rest the state: the
// program's state hook and the entry's row draw from its bytes as they
// stand (KtGenRand), and from a seed once they run out.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/core/front_end.h"
#include "tests/fuzz/diff_fuzz.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_polls.h"

namespace {

FuzzDiffRig* rig;

struct Run {
    const KtGenProgram* program;
    size_t index;
    uint64_t image_seed;
    KtGenRand state;
    KtGenOutcome out;
    int probed;
};

void run(void* arg) {
    Run* r = (Run*)arg;
    r->out = kt_generated_check_state(rig->cpu, *r->program, r->index, r->image_seed, r->state, &r->probed);
}

// To the descriptor: the C stream stderr is the silenced log.
void report(const std::string& text) {
    if (write(2, text.data(), text.size()) < 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No watchdog: the runner bounds both runs itself (the budget at the
    // polling points, the interpreted run's instruction bound), and a
    // listing may run long without a polling point (a string move, a
    // stretch of its own callees), which the watchdog would take for a hang.
    fuzz_init();
    const std::vector<const KtGenProgram*>& programs = kt_generated_programs();
    if (size < FUZZ_DIFF_HEAD || programs.empty()) return 0;
    if (!rig) rig = new FuzzDiffRig;
    const size_t p = data[0] % programs.size();
    const KtGenProgram& program = *programs[p];
    rig->begin(program);
    // The entries that are run, found once per program.
    static std::vector<std::vector<size_t>> runnable(programs.size());
    static std::vector<bool> found(programs.size());
    if (!found[p]) {
        runnable[p] = fuzz_diff_runnable(rig->cpu, program);
        found[p] = true;
    }
    const std::vector<size_t>& entries = runnable[p];
    if (!entries.empty()) {
        Run r{&program, entries[(size_t)(data[1] | data[2] << 8) % entries.size()],
              (uint64_t)data[3] | (uint64_t)data[4] << 8 | (uint64_t)data[5] << 16 | (uint64_t)data[6] << 24,
              KtGenRand{0}, {}, 0};
        r.state = fuzz_diff_state(r.image_seed, data + FUZZ_DIFF_HEAD, size - FUZZ_DIFF_HEAD);
        const std::string where = kt_generated_where(program, r.index);
        // A state in which the listing's own run ends the process (a HLT,
        // an end of the program, a fatal error past the runner) is no case,
        // as one that leaves the listings' bytes; in the case it is a
        // difference (the listing's run of the same state did not).
        void (*error_box)(const char*) = rt_front_end.error_box;
        if (fuzz_guard(run, &r)) {
            if (r.probed) {
                report("\nfuzz diff: " + where + ": the case's run ended the process\n");
                abort();
            }
            // What the runner would have put back at the run's end.
            rt_front_end.error_box = error_box;
            kt_polls_pause(false);
            kt_polls_set_hook(nullptr);
            kt_polls_stop();
            rt_call_depth = 0;
            rt_tail_next = nullptr;
        }
        if (!r.out.differences.empty()) {
            report("\nfuzz diff: " + where + ", " + r.out.differences[0] + "\n");
            abort();
        }
    }
    rig->end(program);
    return 0;
}
