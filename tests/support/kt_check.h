// What the game check shares with the ordinary tests: the registry of the
// listings it holds against the user's program files (the same source
// functions the tests assemble), the program image as the DOS loader places
// it, and the differential runner's check mode, in which every case of the
// ordinary differential tests runs with the user's bytes in place of the
// listing's (tests/check runs those tests so and reads what they note).
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/kt_diff.h"

// One listing that the tests assemble: the program it belongs to (module
// name, "ENEMY2.COM", "en/JO.EXE"), what it holds, and its source with every
// gap (gap_to) filled with gap_fill, for the program loaded at segment seg
// (by_segment: the listing holds segment values, which the loader's
// relocations add seg to; the others ignore seg).
struct KtCheckListing {
    std::string program;
    std::string what;
    std::function<std::string(uint8_t gap_fill, uint16_t seg)> source;
    bool by_segment = false;
    bool local = false;  // registered by a test program of its own (kt_check_register)
};
// The listings of this process: the registry's own (kt_check.cpp) and those
// its test program registered.
const std::vector<KtCheckListing>& kt_check_listings();
// The index of the listing of `program` named `what` (the count of
// listings: none).
size_t kt_check_listing_row(const std::string& program, const std::string& what);

// Registers a listing that lives in a test program's own files, beside the
// listing, as a static initialiser:
//     static const bool checked = kt_check_register("BOOT.COM", "launcher", boot_source);
// The game check learns these from the test programs (KESTO_CHECK_LISTINGS).
// A second row of the same program and name is left out.
bool kt_check_register(const char* program, const char* what, std::string (*listing)());
bool kt_check_register_source(const KtCheckListing& row);

// A listing assembled twice, its gaps 00h and FFh: its origin (the program
// offset of its first byte), its bytes, and held[k] set where byte k is the
// listing's own (the same in both). error: nasm's messages when it failed.
struct KtCheckBytes {
    uint16_t origin = 0;
    KtBytes bytes;
    std::vector<bool> held;
    std::string error;
};
// Row `row` of kt_check_listings assembled for load segment seg (once per
// process and segment; a listing without segment values once).
const KtCheckBytes& kt_check_assembled(size_t row, uint16_t seg = 0);

// The program offsets of the segment words of row `row` (the words that
// move with the load segment; none in a listing without segment values).
std::vector<uint32_t> kt_check_segment_words(size_t row);

// A listing's bytes as the game check holds them against a file.
struct KtCheckAssembled {
    std::string program, what;
    KtCheckBytes bytes;
    std::vector<uint32_t> words;  // its segment words (kt_check_segment_words)
};
// A text as one field of the check's files: tabs and line ends as spaces.
std::string kt_check_field(std::string s);
// One line of the listings a test program writes for the game check, and
// back ("" / false for a line that is none).
std::string kt_check_listing_line(const std::string& program, const std::string& what, const KtCheckBytes& b,
                                  const std::vector<uint32_t>& words);
bool kt_check_parse_listing_line(const std::string& line, KtCheckAssembled* out);
// Every listing line of a file.
std::vector<KtCheckAssembled> kt_check_read_listings(const std::string& path);

// A program file as the DOS loader places it with its load segment `seg`: a
// COM run by EXEC (load_offset 100h) or an overlay (0) as it stands, an MZ
// file unpacked when EXEPACK packed it, its header left out and its
// relocations applied; a file the game stores packed ("LZ", 1Ah) unpacked
// first, as the start-up check takes its code hashes. False with *error on a
// file the loader refuses.
bool kt_check_load_image(const KtBytes& file, uint16_t load_offset, uint16_t seg, KtImage* out,
                         std::string* error);

// The test programs that run the differential cases for the game check:
// test_translated_{ja,en,modules}_* but the English whole game's runs.
bool kt_check_is_runner(const std::string& name);
// The name of this test program (its file name without folder and ".exe"),
// set by the test main.
void kt_check_set_runner(const char* argv0);
const std::string& kt_check_runner();
// Which test suites of a test program run differential cases of which
// programs: the rows of tests/support/kt_check_runners.cpp. The game check
// runs of a test program only the suites that run a program of the build
// found (none, or no row: it is not started); the differential runner
// fails a case that no row names, so the rows stay whole (KESTO_CHECK_NOTE_SUITES=FILE
// writes "test program<TAB>suite<TAB>program" for every case a test program runs).
struct KtCheckSuiteRow {
    const char* runner;    // test program
    const char* suite;     // test suite ("Builds/ViruraMapDiff" for a parameterised one)
    const char* programs;  // module names, space-separated
};
extern const KtCheckSuiteRow kt_check_suite_rows[];  // ended by a row without runner
// Whether the space-separated `list` holds `name`.
bool kt_check_listed(const char* list, const std::string& name);
// Whether the rows name `module` for that suite of that test program.
bool kt_check_suite_runs(const std::string& runner, const std::string& suite, const std::string& module);

// The check mode of a test program, started by the test main when
// KESTO_CHECK_DIFF names the file into which the cases are noted;
// KESTO_CHECK_PROGRAMS names a file of lines "module<TAB>path" (the user's
// file of each program of the build found); KESTO_CHECK_ASSEMBLED, a file
// of the listings to search the cases' images for (the check's own,
// assembled once), else the program assembles its own. KESTO_CHECK_LISTINGS names a
// file into which the program writes the listings it registered itself
// (kt_check_listing_line), then ends unless KESTO_CHECK_DIFF is set too.
void kt_check_child_start();
bool kt_check_diff_active();
// In check mode: every stretch of a registry listing of the routine's
// program that its image holds whole (the listing's own bytes between two
// gaps, as the registry assembles them; at least 4 bytes) replaced by the
// user's bytes at the same offsets, loaded at the routine's segment.
// Returns the number of stretches replaced (0: the case runs on its listing).
int kt_check_diff_substitute(KtDiffRoutine* routine);
// The substitution itself, registered by the listing registry when a test
// program links it (every program that runs the differential cases does).
extern int (*kt_check_substitute_hook)(KtDiffRoutine* routine);
// The writing of the registered listings, registered the same way.
extern bool (*kt_check_write_listings_hook)(FILE* out);
// In check mode: the user's file of the program of that module name, or null.
const KtBytes* kt_check_program(const char* module_name);
// Notes one case's outcome, its difference as its caller judges it ("": the
// runs agree), and the test that ran it ("Suite.Name"), as one line of the
// check file.
void kt_check_diff_note(const KtDiffRoutine& routine, const KtDiffCase& input, const std::string& difference,
                        int replaced, const std::string& test);
// Notes an entry at program offset `at` that a differential check names
// as not run (its table's reason, `why`), for the report.
void kt_check_skip_note(const ModuleDescriptor* module, uint32_t at, const std::string& why);
// The verdict of the case noted last as its caller judged it afterwards
// (kt_diff_ahead_difference).
void kt_check_diff_judged(const std::string& difference);
