// The check mode of a test program (kt_check.h): the file into which the
// cases are noted and the user's program files. Apart from the listing
// registry (kt_check.cpp), which the translated programs' test programs link
// whole and which registers its substitution here, so that the test kit's
// machine and runner need no listing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

#include "tests/support/kt_check.h"

// Lets a test program report its cases to a file. kt_check_child_start reads the environment, may
// write the listings and exit, and otherwise opens check_file; the note and substitute functions
// do nothing while that is null. Each note is one tab-separated line. The runner name and the
// suite rows answer a separate question, whether a suite is known to run cases of a module, and
// need no check mode.
int (*kt_check_substitute_hook)(KtDiffRoutine* routine) = nullptr;
bool (*kt_check_write_listings_hook)(FILE* out) = nullptr;

namespace {

FILE* check_file;
std::map<std::string, KtBytes> check_programs;  // module name -> the user's file

// Each line of the list is a module name, a tab and a path. A line without a tab or a file that
// cannot be opened is skipped, so kt_check_program later gives null for it; a repeated name keeps
// its last file.
void read_programs(const char* list) {
    FILE* f = fopen(list, "r");
    if (!f) return;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        char* tab = strchr(line, '\t');
        if (!tab) continue;
        *tab = 0;
        char* path = tab + 1;
        path[strcspn(path, "\r\n")] = 0;
        FILE* p = fopen(path, "rb");
        if (!p) continue;
        KtBytes bytes;
        uint8_t buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        fclose(p);
        check_programs[line] = bytes;
    }
    fclose(f);
}

}  // namespace

// Tabs part the fields and a newline ends the note, so either one inside a text would shift or
// split the record.
std::string kt_check_field(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

void kt_check_child_start() {
    const char* out = getenv("KESTO_CHECK_DIFF");
    const char* programs = getenv("KESTO_CHECK_PROGRAMS");
    const char* listings = getenv("KESTO_CHECK_LISTINGS");
    // A variable set to the empty string counts as unset.
    bool diff = out && *out, list = listings && *listings;
    if (!diff && !list) return;
    if (!kt_check_substitute_hook || !kt_check_write_listings_hook) {
        fprintf(stderr, "game check: this test program holds no listing registry\n");
        exit(2);
    }
    if (list) {
        FILE* f = fopen(listings, "w");
        bool ok = f && kt_check_write_listings_hook(f);
        // Buffered output may reach the disk only at the close, so a failed write can first show
        // here.
        if (f && fclose(f) != 0) ok = false;
        if (!ok) {
            fprintf(stderr, "game check: cannot write %s\n", listings);
            exit(2);
        }
        if (!diff) exit(0);
    }
    check_file = fopen(out, "a");
    if (!check_file) {
        fprintf(stderr, "game check: cannot write %s\n", out);
        exit(2);
    }
    if (programs) read_programs(programs);
}

bool kt_check_diff_active() { return check_file != nullptr; }

bool kt_check_is_runner(const std::string& name) {
    // A name shorter than the head compares unequal, so no length test is needed.
    for (const char* head : {"test_translated_ja_", "test_translated_en_", "test_translated_modules_"})
        if (name.compare(0, strlen(head), head) == 0) return name != "test_translated_en_game";
    return false;
}

static std::string& runner_name() {
    static std::string name;
    return name;
}

void kt_check_set_runner(const char* argv0) {
    std::string name = argv0;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // "bin/test_a.exe" has become "test_a.exe" and ends as "test_a"; a name of just ".exe" is
    // kept.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    runner_name() = name;
}

const std::string& kt_check_runner() { return runner_name(); }

// Matches whole words: "ab" is not found in "abc d", as the lengths 2 and 3 differ.
bool kt_check_listed(const char* list, const std::string& name) {
    for (const char* p = list; *p;) {
        size_t n = strcspn(p, " ");
        if (n == name.size() && name.compare(0, n, p, n) == 0) return true;
        p += n;
        while (*p == ' ') p++;
    }
    return false;
}

bool kt_check_suite_runs(const std::string& runner, const std::string& suite, const std::string& module) {
    for (const KtCheckSuiteRow* r = kt_check_suite_rows; r->runner; r++)
        if (runner == r->runner && suite == r->suite && kt_check_listed(r->programs, module)) return true;
    return false;
}

void kt_check_diff_note(const KtDiffRoutine& routine, const KtDiffCase& input, const std::string& difference,
                        int replaced, const std::string& test) {
    if (!check_file) return;
    std::string first = difference.substr(0, difference.find('\n'));
    // The address is linear within the module, cut to 16 bits: segment 10h and entry 0020h give
    // 0120.
    fprintf(check_file, "case\t%s\t%04X\t%d\t%s\t%s\t%s\n", routine.module ? routine.module->name : "?",
            (unsigned)(routine.entry_seg * 16u + routine.entry) & 0xFFFFu, replaced, kt_check_field(test).c_str(), kt_check_field(input.name).c_str(),
            kt_check_field(first).c_str());
    // Flushed at once, so the note survives if a later case crashes the process.
    fflush(check_file);
}

void kt_check_skip_note(const ModuleDescriptor* module, uint32_t at, const std::string& why) {
    if (!check_file) return;
    fprintf(check_file, "alone\t%s\t%04X\t%s\n", module->name, at & 0xFFFFu, kt_check_field(why).c_str());
    fflush(check_file);
}

// The line names no case, so it must follow the note of the case it judges.
void kt_check_diff_judged(const std::string& difference) {
    if (!check_file) return;
    fprintf(check_file, "judged\t%s\n", kt_check_field(difference.substr(0, difference.find('\n'))).c_str());
    fflush(check_file);
}

const KtBytes* kt_check_program(const char* module_name) {
    auto it = check_programs.find(module_name);
    return it == check_programs.end() ? nullptr : &it->second;
}

int kt_check_diff_substitute(KtDiffRoutine* routine) {
    if (!check_file) return 0;
    // The hook needs no test: check_file is opened only after both hooks were found set.
    return kt_check_substitute_hook(routine);
}
