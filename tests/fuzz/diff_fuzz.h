// What the diff target and its seeds share: the input's head and how its
// entry word and state bytes are read.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_generated.h"

// Byte 0 the program, a word the entry, a double word the image's seed.
enum : size_t { FUZZ_DIFF_HEAD = 7 };

// The machine of one input: the tests' fixture, the program's start.
struct FuzzDiffRig : KtProgramTest {
    using KtProgramTest::cpu;
    void TestBody() override {}
    void begin(const KtGenProgram& program) {
        SetUp();
        if (program.start) program.start(cpu);
    }
    void end(const KtGenProgram& program) {
        if (program.finish) program.finish(cpu);
        TearDown();
        fuzz_remove_dir(game_dir.c_str());
        fuzz_remove_dir(save_dir.c_str());
    }
};

// The entries of the program that its generated check runs (after the
// program's start on the machine).
inline std::vector<size_t> fuzz_diff_runnable(CpuState* cpu, const KtGenProgram& program) {
    std::vector<size_t> out;
    for (size_t i : kt_generated_entries(program.module))
        if (kt_generated_skipped(cpu, program, i).empty()) out.push_back(i);
    return out;
}

// The state's draws: the input's bytes, then a seed of the image's seed.
inline KtGenRand fuzz_diff_state(uint64_t image_seed, const uint8_t* bytes, size_t size) {
    KtGenRand r{image_seed * 0x9E3779B97F4A7C15ull + 1};
    r.in = bytes;
    r.in_size = size;
    return r;
}
