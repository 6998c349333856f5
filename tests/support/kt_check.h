// What the game check shares with the ordinary tests: the registry of the
// listings it holds against the user's program files (the same source
// functions the tests assemble), the program image as the DOS loader places
// it, and the differential runner's check mode, in which every case of the
// ordinary differential tests runs with the user's bytes in place of the
// listing's (tests/check runs those tests so and reads what they note).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/kt_diff.h"

// One listing that the tests assemble: the program it belongs to (module
// name, "ENEMY2.COM", "en/JO.EXE"), what it holds, and its source with every
// gap (gap_to) filled with gap_fill.
struct KtCheckListing {
    std::string program;
    std::string what;
    std::function<std::string(uint8_t gap_fill)> source;
};
const std::vector<KtCheckListing>& kt_check_listings();

// A listing assembled twice, its gaps 00h and FFh: its origin (the program
// offset of its first byte), its bytes, and held[k] set where byte k is the
// listing's own (the same in both). error: nasm's messages when it failed.
struct KtCheckBytes {
    uint16_t origin = 0;
    KtBytes bytes;
    std::vector<bool> held;
    std::string error;
};
// Row `row` of kt_check_listings assembled (once per process).
const KtCheckBytes& kt_check_assembled(size_t row);

// A program file as the DOS loader places it with its load segment `seg`: a
// COM run by EXEC (load_offset 100h) or an overlay (0) as it stands, an MZ
// file unpacked when EXEPACK packed it, its header left out and its
// relocations applied. False with *error on a file the loader refuses.
bool kt_check_load_image(const KtBytes& file, uint16_t load_offset, uint16_t seg, KtImage* out,
                         std::string* error);

// The check mode of a test program, started by the test main when
// KESTO_CHECK_DIFF names the file into which the cases are noted;
// KESTO_CHECK_PROGRAMS names a file of lines "module<TAB>path" (the user's
// file of each program of the build found).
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
// In check mode: the user's file of the program of that module name, or null.
const KtBytes* kt_check_program(const char* module_name);
// Notes one case's outcome, its difference as its caller judges it ("": the
// runs agree), as one line of the check file.
void kt_check_diff_note(const KtDiffRoutine& routine, const KtDiffCase& input, const std::string& difference,
                        int replaced);
