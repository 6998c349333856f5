// Test harness for translated code and the runtime: a machine fixture, memory
// helpers, calls of translated functions, register snapshots and runs of a
// case in a child process.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"

#include <iosfwd>

struct ModuleDescriptor;
// Tests parameterised by a program show it by its name (the record's address
// differs from run to run), so that ctest's names of those tests are the
// same in every build and every listing of them.
void PrintTo(const ModuleDescriptor* module, std::ostream* os);

// The folder of shared test data (the x86 vectors, the fuzz findings).
extern const char kt_shared_dir[];
// The folder of the sources (for checks that read them).
extern const char kt_source_dir[];

// A zeroed CpuState with its own 0x110000-byte memory.
struct KtMachine {
    CpuState cpu;
    std::vector<uint8_t> memory;
    KtMachine();
    void reset();  // the execution core's reset (rt_reset_core): registers and memory zero
};

// Direct memory access by linear address (no window routing, no counter).
uint8_t kt_peek8(const CpuState& cpu, uint32_t linear);
uint16_t kt_peek16(const CpuState& cpu, uint32_t linear);
void kt_poke8(CpuState& cpu, uint32_t linear, uint8_t v);
void kt_poke16(CpuState& cpu, uint32_t linear, uint16_t v);
void kt_poke_bytes(CpuState& cpu, uint32_t linear, const std::vector<uint8_t>& bytes);
void kt_poke_str(CpuState& cpu, uint32_t linear, const std::string& s, bool nul = true);
std::string kt_peek_str(const CpuState& cpu, uint32_t linear, size_t max = 4096);
static inline uint32_t kt_lin(uint16_t seg, uint16_t off) { return rt_linear(seg, off); }
// A 64-bit FNV-style hash of size bytes (a multiple of 8) read as words,
// each step folded: for tests that compare whole pages at many points.
uint64_t kt_hash_words(const uint8_t* bytes, size_t size, uint64_t seed);

// Copies an image to seg:load_offset and points CS, DS, ES and SS at seg,
// load_seg at seg and the stack at seg:sp. With a descriptor, the routines
// called next run under it (cpu.module), so that code both builds share sees
// the build of that descriptor's name; a fixture passes its program's
// Japanese descriptor unless a test names the English one. Null leaves
// cpu.module as it is.
void kt_place_image(CpuState& cpu, uint16_t seg, uint16_t load_offset,
                    const std::vector<uint8_t>& image, uint16_t sp = 0xFFFE,
                    const ModuleDescriptor* module = nullptr);

// Calls fn as a near call that would return to return_ip: pushes return_ip,
// runs fn through rt_call. Returns true when it came back with ret_ip ==
// return_ip and SP as before the push.
bool kt_near_call(CpuState& cpu, TranslatedFn fn, uint16_t return_ip = 0xBEEF);
// Far call: pushes CS and return_ip, runs fn with cs = target_cs; true when
// ret_cs:ret_ip match and SP is back. CS is restored as a caller would.
bool kt_far_call(CpuState& cpu, uint16_t target_cs, TranslatedFn fn,
                 uint16_t return_cs = 0x1234, uint16_t return_ip = 0xBEEF);

// The fifteen register words, and the names of those that differ.
struct KtRegs {
    uint16_t w[RT_REG_WORDS];
};
KtRegs kt_regs(const CpuState& cpu);
// "ax bx flags" style list of the words that differ, in CpuState order.
std::string kt_changed(const KtRegs& before, const KtRegs& after);

// Runs fn in a forked child with stdout and stderr captured; the child exits
// 0 when fn returns.
struct KtChild {
    int exit_code;  // -1 when the child died by a signal
    std::string out, err;
};
KtChild kt_run_child(const std::function<void()>& fn);

// Sets (value non-null) or unsets an environment variable for this process,
// and has the runtime read its start-up settings again.
void kt_setenv(const char* name, const char* value);

// The running test's own folder for its files, empty when the test starts
// (outside a test: the run's folder). Every test writes below it.
std::string kt_temp_dir();
// The folder of this test program's run, below the system's temporary folder
// (TMPDIR on Linux): made on first use, removed with what it holds when the
// process that made it ends. The tests' folders lie in it.
std::string kt_run_dir();
// Whether this process made the run's folder (a Windows child run works in
// its parent's and leaves the folders there as they are).
bool kt_run_dir_owned();
// Removes a folder and everything in it.
void kt_remove_tree(const std::string& path);
