// The game check: the user's own program files held against the
// translation. For every translated program of the build found:
//   - the bytes of every listing of the registry (tests/support/kt_check.h)
//     against the file's bytes at the same offsets (a file the game stores
//     packed, unpacked), per routine (an entry up to the next): "same", or
//     the first offset that differs with both sides' instructions
//     disassembled;
//   - every code hash that an entry row states against the file's bytes;
//   - the differential cases of the ordinary tests, run by the test programs
//     in check mode with the file's bytes in place of the listings: per
//     routine "agrees" or the first difference.
// A report per program and a summary line; ok() when everything agreed.
#pragma once
#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "tests/support/kt_check.h"

struct KtCheckSettings {
    std::string game;           // the game folder or disk image
    const CodeFile* table;      // the code files the check recognises
    std::vector<std::string> runners;  // test programs whose differential cases run
    std::string work;           // a folder for the check's own files
    std::string report_path;    // where the report is written ("": nowhere)
    int jobs = 1;               // test programs run at a time
    // When not empty: the test programs (file names) whose cases run, each
    // with the gtest filter of the tests to run, in place of its suites.
    std::map<std::string, std::string> only;
    // The listings to hold against the files (null: gathered from the runners).
    const std::vector<KtCheckAssembled>* listings = nullptr;
};

// Every listing the check holds against the files: the registry's own,
// assembled here, and those that the test programs `runners` registered
// beside their listings (KESTO_CHECK_LISTINGS), `jobs` at a time; a runner
// that does not answer is named in *problems.
std::vector<KtCheckAssembled> kt_check_gather_listings(const std::vector<std::string>& runners, const std::string& work,
                                                       int jobs, std::vector<std::string>* problems);

// The processors this process may use (KESTO_CHECK_JOBS when set).
int kt_check_processors();

struct KtCheckRoutine {
    std::string program;  // module name
    uint16_t entry;       // program offset of the entry (segment x 16 + offset)
    std::string bytes;    // "same", "differs at ..." ("": no listing holds its bytes)
    std::string run;      // "agrees", the first difference ("": no case ran on the user's bytes)
    std::string alone;    // without a run: why a generated check's table does not run it ("": none says)
    std::vector<std::string> runners;  // the test programs whose cases ran it
    std::map<std::string, std::set<std::string>> tests;  // of each: the tests ("Suite.Name")
};

struct KtCheckReport {
    std::string build;  // "Japanese", "English" ("": no program found)
    std::string text;   // the whole report, the summary line last
    std::vector<KtCheckRoutine> routines;
    std::vector<std::string> problems;  // files or listings the check could not use
    int same = 0, differ = 0, agree = 0, disagree = 0;
    int hashes_match = 0, hashes_differ = 0, hashes_from_file = 0;
    int hashes_differ_listed = 0;  // of hashes_differ: the entry's code bytes all a listing's
    int without_case = 0;    // entries that no differential case starts at
    int alone = 0;           // of them: named by a table as not run alone (KtCheckRoutine::alone)
    int cases = 0, cases_on_listing = 0;  // cases run on the user's bytes / left on their listing
    bool ok() const { return problems.empty() && differ == 0 && disagree == 0 && hashes_differ == 0; }
    // The routine row of program's entry (null: none).
    const KtCheckRoutine* routine(const std::string& program, uint16_t entry) const;
};

KtCheckReport kt_check_game(const KtCheckSettings& s);

// The test programs that run differential cases (built with this one).
std::vector<std::string> kt_check_runners();

// The gtest filter of the suites of test program `runner` whose cases run
// one of `programs`, as the rows of kt_check_runners.cpp name them ("": none,
// the program is not started; a test program without rows runs no case).
std::string kt_check_runner_filter(const std::string& runner, const std::vector<std::string>& programs);

// The places where a registry listing fills the room up to a stated offset
// with one-byte NOPs (its steps shorter than the room): one markdown table
// row each, "| offset | program | N NOPs | why |", in program and offset
// order. docs/translation.md holds them ("Where the translation chose").
std::vector<std::string> kt_check_nop_rows(const std::vector<KtCheckAssembled>& listings);
