// The generated differential check: every entry of a translated program
// whose bytes the listings hold, its translation run against the listing
// from machine states drawn from a seed.
//
// The image is the program's as the game check sees it: every listing of
// kt_check_listings() for the program at its offsets (by_segment ones at the
// load segment), the bytes no listing holds drawn from the state's seed (or
// written by the program's data hook). Each state is one case of the
// differential runner (kt_diff_expect / kt_diff_expect_ahead), so the check
// mode reruns it on the user's bytes. Both runs end at the routine's return
// to the sentinel or at the first polling point at or past the budget.
//
// A drawn state whose interpreted run reaches a byte that no listing holds
// (a jump through drawn data, a callee the listings leave out), an offset
// that is no entry by an indirect CALL or JMP, or a fatal error (what the
// machine does not model) is no case: the kit draws the next one, up to
// four times the number of states. The files a run opens are closed after
// it, so that both runs find the same free handles. An entry entered by
// CALL FAR or by CALL is found the same way (the listing's return decides)
// unless its row says.
//
// A program registers in its own test folder with one line,
//     KT_GENERATED_DIFF(enemy2_module, kt_enemy2_generated);
// where kt_enemy2_generated is its KtGenProgram: the family's hooks (the
// fake main program, the image's data, the registers and records of a
// state) and the table of the entries that need more than a drawn state.
// That defines the suite Generated/KtGenerated_enemy2_module, one test per
// entry ("Entry/at_3813h"; "Entry/at_0010_0100h" for an entry in segment
// 10h), to be named in tests/support/kt_check_runners.cpp.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/core/module.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_program.h"

// The states' random source (splitmix64). Given bytes (`in`, `in_size`:
// the fuzz target's input), it draws them first as they stand: next() takes
// 8 (little-endian), word() 2, byte() 1, below(n) as many as n needs, each
// value as the bytes give it; from the draw that finds too few left on, it
// draws from the seed. A copy draws again from where the original stood.
struct KtGenRand {
    uint64_t s;
    // The constants of the entry's instructions (their immediates, from the
    // entry on over the listings' bytes): drawn, each or one off, as often
    // as the edges below, so that its comparisons go both ways.
    const std::vector<uint16_t>* constants = nullptr;
    size_t own = 0;  // the first `own` of them are the routine's own (its callees' follow)
    const uint8_t* in = nullptr;
    size_t in_size = 0;
    uint64_t next();
    uint32_t below(uint32_t n);  // 0 .. n-1
    // Values that reach a routine's edges more often than uniform ones: 0,
    // 1, FFh (FFFFh), small numbers, a lone bit, a constant, else anything.
    uint8_t byte();
    uint16_t word();
    // The next n (1 to 8) given bytes as a little-endian number; false
    // (and no given byte left) when fewer remain.
    bool take(int n, uint64_t* v);
};

// What an entry needs beyond a drawn state, or why it cannot run alone.
struct KtGenRow {
    uint16_t seg = 0, off = 0;      // the entry (segment relative to the load segment)
    const char* alone = nullptr;    // set: why the entry cannot run alone; it is not run
    int call = 0;                   // 0: as its listing returns; 1: CALL, RET; 2: CALL FAR, RETF; 3: INT, IRET
    std::vector<uint16_t> pushed;   // a caller's frame: words pushed after the return address
    uint16_t popped = 0;            // bytes of arguments (the setup pushes them) its return removes
    std::vector<uint16_t> callees;  // offsets run natively in both runs (their entries' translations)
    std::vector<uint16_t> far_callees;  // the same, left by a far return (an entry jumped to)
    // Routines of another segment of the program that the entry far-calls,
    // run natively in both runs: that segment (relative to the load
    // segment) and their offsets.
    uint16_t other_seg = 0;
    std::vector<uint16_t> other_callees;
    uint64_t ahead = 0;             // kt_diff_expect_ahead's allowance (0: kt_diff_expect)
    // The case's verdict ("": the runs agree) where the runner's lines are
    // not it (a comparison of the program's own); null: as ahead says.
    std::string (*judge)(const KtDiffResult& result) = nullptr;
    uint64_t budget = 0;            // the instruction budget (0: the program's)
    int states = 0;                 // states run (0: the program's)
    // After the program's state: what this entry needs (a patched operand,
    // a driver's or the main program's state, a register's range).
    void (*setup)(CpuState* cpu, KtGenRand& rand) = nullptr;
    // Runs at every polling point of both runs (KtDiffRoutine::on_poll):
    // what the entry waits for, given as a function of the machine's state
    // (a counter that an interrupt would step).
    void (*on_poll)(CpuState* cpu, const KtPoll& poll) = nullptr;

    KtGenRow& cannot(const char* why) { alone = why; return *this; }
    KtGenRow& near_call() { call = 1; return *this; }
    KtGenRow& far_call() { call = 2; return *this; }
    KtGenRow& interrupt() { call = 3; return *this; }
    KtGenRow& with_pushed(std::vector<uint16_t> w) { pushed = std::move(w); return *this; }
    KtGenRow& with_popped(uint16_t bytes) { popped = bytes; return *this; }
    KtGenRow& with_callees(std::vector<uint16_t> c) { callees = std::move(c); return *this; }
    KtGenRow& with_far_callees(std::vector<uint16_t> c) { far_callees = std::move(c); return *this; }
    KtGenRow& with_callees_in(uint16_t seg, std::vector<uint16_t> c) {
        other_seg = seg, other_callees = std::move(c);
        return *this;
    }
    KtGenRow& with_ahead(uint64_t n) { ahead = n; return *this; }
    KtGenRow& with_judge(std::string (*fn)(const KtDiffResult&)) { judge = fn; return *this; }
    KtGenRow& with_budget(uint64_t n) { budget = n; return *this; }
    KtGenRow& with_states(int n) { states = n; return *this; }
    KtGenRow& with_setup(void (*fn)(CpuState*, KtGenRand&)) { setup = fn; return *this; }
    KtGenRow& with_on_poll(void (*fn)(CpuState*, const KtPoll&)) { on_poll = fn; return *this; }
};
// A row for the entry at off (in segment seg).
inline KtGenRow kt_gen_row(uint16_t off, uint16_t seg = 0) {
    KtGenRow r;
    r.seg = seg, r.off = off;
    return r;
}

// A program's generated check: its record, its hooks and its rows.
struct KtGenProgram {
    const ModuleDescriptor* module = nullptr;
    std::vector<KtGenRow> rows;
    int states = 16;           // per entry
    uint64_t budget = 20000;   // instructions, then the next polling point ends both runs
    uint64_t seed = 1;         // with the entry and the state's number, each state's seed
    uint32_t image_bytes = 0;  // the image's length from the load offset (0: to the listings' end)
    // In the test's SetUp and TearDown (a fake main program installed).
    void (*start)(CpuState* cpu) = nullptr;
    void (*finish)(CpuState* cpu) = nullptr;
    // Where the routine runs: seg, sp, native segments (after start; the
    // runner's defaults else).
    void (*place)(CpuState* cpu, KtDiffRoutine* routine) = nullptr;
    // The image's bytes that no listing holds (held[k] for byte k of the
    // file): drawn from rand unless this writes them.
    void (*data)(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) = nullptr;
    // A state: registers, the program's data in memory, the record the
    // routine works on; run after the image is placed (CS DS ES SS = seg).
    // Drawn registers (AX-BP, flags) unless set.
    void (*state)(CpuState* cpu, KtGenRand& rand) = nullptr;
};
// For a program's data hook: the bytes of `file` that no listing holds
// (held[k] false), from byte `first` on, each drawn from rand in the bytes'
// order; or each copied from the same byte of `from`, below `end` and where
// `from` has it. (The kit's loops: the hooks' own code is unoptimised.)
void kt_gen_draw_unheld(std::vector<uint8_t>& file, const std::vector<bool>& held, KtGenRand& rand, size_t first = 0);
void kt_gen_copy_unheld(std::vector<uint8_t>& file, const std::vector<bool>& held, const std::vector<uint8_t>& from,
                        size_t end = SIZE_MAX);
// The check of a program that needs no hooks: its rows, every other entry
// the default row.
inline KtGenProgram kt_gen_program(const ModuleDescriptor* module, std::vector<KtGenRow> rows = {}) {
    KtGenProgram p;
    p.module = module;
    p.rows = std::move(rows);
    return p;
}

// The programs registered in this process (KT_GENERATED_DIFF registers
// its program), in the order of their module names: the fuzz target's
// list, which links every program's generated test file.
// The machine's rate lowered to `per_ms` instructions a millisecond, the
// machine time kept: a wait for a retrace or a tick then costs few
// instructions, so that a state's run gets past its waits within the budget.
void kt_gen_rate(CpuState* c, int32_t per_ms);

bool kt_generated_register(const KtGenProgram* program);
const std::vector<const KtGenProgram*>& kt_generated_programs();

// The indexes of the program's entries (the suite's parameters) and a
// test's name for one.
std::vector<size_t> kt_generated_entries(const ModuleDescriptor* module);
std::string kt_generated_name(const ModuleDescriptor* module, size_t index);
// "ENEMY2.COM 3813h" ("0051:0010h" for an entry in segment 51h).
std::string kt_generated_where(const KtGenProgram& program, size_t index);
// The check of entry `index` of the program: its states run; a failure
// names the program, the entry, the state and the first difference. A
// skip names why the entry is not run (and notes it for the game check).
void kt_generated_run(CpuState* cpu, const KtGenProgram& program, size_t index);

// What one entry's check did (for the kit's own tests).
struct KtGenOutcome {
    std::string where;    // "GEN.COM 0100h": the program and the entry
    std::string skipped;  // why it was not run ("" : run)
    int cases = 0, agreed = 0, drawn = 0;
    int returned = 0, stopped = 0;  // cases whose listing's run returned, reached the budget
    int near_calls = 0;             // cases entered by CALL (the others by CALL FAR)
    std::string left;               // how the last state drawn in vain ended
    int frame = 0;                  // the words of a caller's frame found (no row's)
    std::vector<std::string> differences;  // per failing state: its name and the runner's lines
};
KtGenOutcome kt_generated_check(CpuState* cpu, const KtGenProgram& program, size_t index);
// Why entry `index` is not run ("": it is): its row's reason, or that no
// listing holds its bytes (after the program's start).
std::string kt_generated_skipped(CpuState* cpu, const KtGenProgram& program, size_t index);
// One state of entry `index`: the image's unheld bytes drawn from
// `image_seed`, the state (the program's state hook, then the row's setup)
// from `state` (the fuzz target's input). A state whose listing run leaves
// the listings' bytes is no case (out.cases 0, out.left where). *probed
// (when given) is set once the listing's run alone has ended and the case
// begins: an end of the process after that (a fuzz build's rt_end_jump) is
// the case's.
KtGenOutcome kt_generated_check_state(CpuState* cpu, const KtGenProgram& program, size_t index, uint64_t image_seed,
                                      const KtGenRand& state, int* probed = nullptr);

// Where a program's own fixture placed it, for the program's hooks (plain
// functions): the fixture's SetUp notes its segment and image in
// kt_gen_world<Fixture>().
struct KtGenWorld {
    uint16_t seg = 0;
    KtImage image;
};
template <class Fixture>
KtGenWorld& kt_gen_world() {
    static KtGenWorld w;
    return w;
}

// The suite's fixture over a program's own fixture (a KtProgramTest whose
// SetUp readies what the program's tests need: files, fakes, settings).
template <class Fixture>
class KtGeneratedTestOn : public Fixture, public ::testing::WithParamInterface<size_t> {
  protected:
    virtual const KtGenProgram& kt_generated_program() const = 0;
    void SetUp() override {
        Fixture::SetUp();
        if (kt_generated_program().start) kt_generated_program().start(this->cpu);
    }
    void TearDown() override {
        if (kt_generated_program().finish) kt_generated_program().finish(this->cpu);
        Fixture::TearDown();
    }
};
using KtGeneratedTest = KtGeneratedTestOn<KtProgramTest>;

#define KT_GENERATED_DIFF(module, program) KT_GENERATED_DIFF_ON(KtProgramTest, module, program)
// The same on the program's own fixture (KtGeneratedTestOn). The fuzz
// build, which runs no test, registers the program alone.
#ifdef KESTO_FUZZ
#define KT_GENERATED_DIFF_ON(fixture, module, program) \
    [[maybe_unused]] static const bool kt_generated_registered_##module = kt_generated_register(&program)
#else
#define KT_GENERATED_DIFF_ON(fixture, module, program)                                                        \
    class KtGenerated_##module : public KtGeneratedTestOn<fixture> {                                          \
      protected:                                                                                              \
        const KtGenProgram& kt_generated_program() const override { return program; }                                    \
    };                                                                                                        \
    TEST_P(KtGenerated_##module, Entry) { kt_generated_run(cpu, program, GetParam()); }                       \
    [[maybe_unused]] static const bool kt_generated_registered_##module = kt_generated_register(&program);   \
    INSTANTIATE_TEST_SUITE_P(Generated, KtGenerated_##module, ::testing::ValuesIn(kt_generated_entries(&module)), \
                             [](const ::testing::TestParamInfo<size_t>& i) { return kt_generated_name(&module, i.param); })
#endif
