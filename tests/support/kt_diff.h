// Differential runner: a routine's own instructions (bytes assembled by the
// test, placed at their offsets in a synthetic image) run by the interpreter,
// against the routine's translation started from the same machine state.
//
// Both runs start from one snapshot: registers, memory, graphics VRAM, GRCG,
// EGC, GDC, display flags, palette, font ROM, clock, interrupt controllers,
// timer, ports, DOS's block table, current program and last code, and the
// console's cursor and escape state. The interpreted run steps the listing instruction by
// instruction under a twin of the program's descriptor without entries, so
// nothing translated runs in it except the listed callees; the translated run
// has the real descriptor. Both record the polling points they pass, keyed as
// translated code keys them (the offset of the jump instruction, at every
// execution of a backward jump, taken or not; the count includes the jump),
// with every polling point reaching the scheduler. At the end the fifteen
// register words, cycles, memory, both VRAM pages, GRCG, EGC, GDC, display
// flags, palette, the interrupt controllers' requests, service and masks,
// the timer, the port latches, DOS's block table, the sound board's port
// writes (each port and value, in order) and the poll trace must be equal.
//
// Waits for an interrupt (the vertical sync): at every polling point both
// runs bring the machine up to that instruction count and deliver what has
// come due, so a sync reaches the same instruction of both. The program's
// own handler must be installed (its installer called before the cases)
// and the case must set IF: the runs start with flags 0002h, and with IF
// clear the wait never ends. The handler runs as the vector's dispatch
// finds it (the program's translation) in both runs.
//
// Not rolled back between the two runs: open files,
// console output already written to the host, the sound board's state (its
// writes are compared). A case whose routine changes them must leave both
// runs the same view (or check them itself).
//
// Usage (in a KtProgramTest):
//     KtDiffRoutine s;
//     s.module = &boot_module; s.image = image; s.entry = 0x02F0; s.fn = boot_02f0;
//     kt_diff_expect(cpu, s, {{"es:di 0116h", [](CpuState* c) { c->di = 0x0116; }}});
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_program.h"

// A routine that both runs run natively where the listing reaches its offset
// (called or jumped to): its translation, which must end by a near return
// (far: by a far one, the interpreted run going on at the segment it pops).
struct KtDiffCallee {
    uint16_t off;
    TranslatedFn fn;
    bool far = false;
    // In another segment of the program (far-called there): its segment
    // relative to seg; -1: in the routine's own CS.
    int32_t seg = -1;
};

struct KtDiffRoutine {
    const ModuleDescriptor* module = nullptr;  // the program's real descriptor
    KtImage image{0x100, {}};                  // the listing's bytes at their offsets
    uint16_t seg = 0x0500;                     // image at seg:load_offset; CS DS ES SS load_seg = seg
    uint16_t sp = 0xFFFE;
    uint16_t entry = 0;                        // offset of the routine in CS
    // The routine's segment relative to seg, where its input sets CS past
    // seg: the game check notes the entry at entry_seg x 16 + entry.
    uint16_t entry_seg = 0;
    TranslatedFn fn = nullptr;                 // its translation
    bool far_call = false;                     // entered by CALL FAR, left by RETF (else CALL, RET)
    // With far_call: entered as an interrupt handler (FLAGS pushed before
    // the return address), left by IRET.
    bool interrupt = false;
    std::vector<KtDiffCallee> callees;
    // Segments of other programs (a host whose services the routine far-
    // calls) that the interpreted run does not step into: reaching one, it
    // far-calls there through the dispatcher, as translated code does, and
    // goes on where that call returns.
    std::vector<uint16_t> native_segments;
    // An inner entry's state: words that the routine itself pushed before
    // that instruction, pushed in this order after the return address.
    std::vector<uint16_t> pushed;
    // Bytes of the caller's arguments above the return address (the input
    // pushes them) that the routine removes as it returns (RETF n): its
    // return leaves SP that much above where the input left it.
    uint16_t popped = 0;
    // A routine that does not return (an endless loop) is stopped at the
    // stop_count-th visit of the polling point at offset stop_key (in any CS);
    // 0: both runs end by their return.
    uint16_t stop_key = 0;
    int stop_count = 0;
    // A budget: both runs stop at the first polling point at or past this
    // many instructions from the routine's start (0: none). Each run counts
    // its own, so both stop at the same visit where their traces agree.
    uint64_t stop_after = 0;
    // The program's bytes that its listings hold, by program offset ((CS -
    // seg) * 16 + IP; null: all): the interpreted run ends where it is about
    // to run an instruction outside them (and outside the native callees and
    // segments) with "left the listing's bytes at SSSS:OOOOh"; where it is
    // about to run an instruction whose bytes it has stored into with "ran
    // the bytes it stored at SSSS:OOOOh"; where an indirect CALL or JMP
    // reaches an offset among them that is no entry of the program (which
    // the translation's computed transfers find), with "... (no entry)";
    // where a return would pop a return address (the sentinel's or a
    // CALL's) that the run has stored over, with "returned through the
    // return address stored over at SSSS:OOOOh" (the translation's return
    // check unwinds its callers there); where a return would pop, below the
    // return address of the call it returns from, another word after an
    // INT's handler moved the stack under that address (one that returned
    // by RETF, leaving FLAGS), with "returned at SSSS:OOOOh below the return
    // address at SSSS:OOOOh (an interrupt's handler moved the stack)" (the
    // translation's return check unwinds there too); and
    // where a return would pop a word of the pushed frame, with "returned
    // through its caller's frame after popping N of its words" (the
    // translated routine returns to its caller there). The caller keeps it
    // alive.
    const std::vector<bool>* held = nullptr;
    uint64_t max_instructions = 2000000;  // bound of the interpreted run
    // Bound of the polling points of the interpreted run, native callees'
    // included (a wait that never ends inside a callee): the run ends there
    // with "polling point limit reached", naming a clear IF when an
    // interrupt waits for it.
    size_t max_polls = 4000000;
    // The DOS handles that a run opened are closed after it (open files are
    // not rolled back): both runs find the same free handles.
    bool close_opened_files = false;
    // Runs at every noted polling point of both runs (after the stop test),
    // with the machine as it stands there: input a routine waits for, given
    // as a function of the state so that both runs see the same.
    void (*on_poll)(CpuState* cpu, const KtPoll& poll) = nullptr;
};

// The routine at `entry` of `module` over `image`, with fn as its
// translation; the other fields keep their defaults.
KtDiffRoutine kt_diff_routine(const ModuleDescriptor* module, const KtImage& image, uint16_t entry,
                              TranslatedFn fn);

// One input: registers, memory, ports or video set up after the image is
// placed (CS DS ES SS = seg, SP = sp, flags 0002h).
struct KtDiffCase {
    std::string name;
    std::function<void(CpuState*)> setup;
};

// What one run ended with.
struct KtDiffRun {
    // "return", "stop", "fatal error: TEXT" (rt_fatal's text) or why the run
    // did not end
    std::string end;
    KtRegs regs;
    uint64_t cycles;  // counted from the start of the routine
    std::vector<KtPoll> polls;  // cycles counted from the start of the routine
    std::vector<std::pair<uint16_t, uint8_t>> opna;  // the sound board's port writes (port, value) in order
};

struct KtDiffResult {
    std::string difference;  // empty when the runs agree, else one line per differing part
    KtDiffRun listing, translation;
};

// Runs one input through both.
KtDiffResult kt_diff_case(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input);
// As kt_diff_case, with the listing's run first deciding whether the input
// is a case: where is_case(its end) is false the translation does not run,
// *ran is false and the result holds the listing's run alone; the machine is
// then put back as the input set it up (put_back) or left at the run's end.
// (The same as kt_diff_listing_run and then kt_diff_case from the same
// machine, with one listing run.) In the game check only for a routine of
// kt_diff_bytes_are_listings: the run on the user's bytes is then the
// listing's own.
KtDiffResult kt_diff_case_if(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input,
                             const std::function<bool(const std::string&)>& is_case, bool put_back, bool* ran);
// True outside the game check, and in it where the user's bytes put in place
// of the listings' leave the routine's image as it is.
bool kt_diff_bytes_are_listings(const KtDiffRoutine& routine);
// The interpreted run alone, from the input as kt_diff_case starts it (no
// check-mode substitution, nothing noted): what the listing does from that
// state. A routine entered by CALL FAR that returns by a near RET ends with
// "near return". The machine is left as the input set it up (put_back), so
// that a case run after it starts from the same state; or at the run's end
// (a caller that puts back the kept machine next), where
// kt_diff_listing_put_back puts back the state the run started from (keep)
// or nothing was kept to put back (leave).
enum class KtDiffAfter { put_back, keep, leave };
KtDiffRun kt_diff_listing_run(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input,
                              KtDiffAfter after = KtDiffAfter::put_back);
void kt_diff_listing_put_back(CpuState* cpu);
// The whole machine as the runs' snapshot holds it, kept once and put back
// before each of many cases (the generated check): each starts from the
// kept machine, whatever the cases before it left in memory.
void kt_diff_keep_machine(const CpuState* cpu);
void kt_diff_restore_machine(CpuState* cpu);
// A case leaves the translation's end in the machine. For a caller that
// puts back the kept machine after each case and reads only the results
// (on): the end's memory is put there only when asked for, by
// kt_diff_settle or by the runner's next call other than
// kt_diff_restore_machine. Off (the default) settles.
void kt_diff_end_on_demand(bool on);
void kt_diff_settle();
// Runs every input; a test failure names the input and its differences.
// Returns the number of inputs whose runs agree.
int kt_diff_expect(CpuState* cpu, const KtDiffRoutine& routine, const std::vector<KtDiffCase>& inputs);

// As kt_diff_expect, for a routine whose stretches run on over its calls:
// the count of such a stretch covers the instructions after the call too, so
// at the callee's polling points the translation may be up to `ahead`
// instructions further on than the interpreter. The polling points must
// agree in key and order with each count at most that far ahead, and so may
// the final count (a run stopped at its budget inside such a callee; where
// both runs return, the final counts are equal); everything else is
// compared as usual.
int kt_diff_expect_ahead(CpuState* cpu, const KtDiffRoutine& routine, const std::vector<KtDiffCase>& inputs,
                         uint64_t ahead);
// The same test for one result: "" when the runs agree so, else why not.
std::string kt_diff_ahead_difference(const KtDiffResult& r, uint64_t ahead);

// Steps the interpreter from CS:ip (near and far calls and returns followed
// as plain transfers) until it is about to run the instruction at stop_ip in
// the same CS: true with the state there; false after max instructions.
bool kt_interp_until(CpuState* cpu, uint16_t ip, uint16_t stop_ip, uint64_t max_instructions = 2000000);

// Start of a listing: "bits 16", "org origin" and two macros: `offset_is X`
// fails the assembly unless the next byte lies at offset X (every offset a
// routine's description states goes into its listing this way); `gap_to X`
// fills with 00h up to offset X (bytes the listing does not hold).
std::string kt_listing_head(uint16_t origin);
