// Build detection: every code file of the game is hashed and must belong to
// the Japanese release or the English translation; the matching programs
// become the active list.
#pragma once
#include <stdint.h>

#include "runtime/core/module.h"

// One supported code file and the program translated from it.
struct CodeFile {
    const ModuleDescriptor* module;  // null ends the table
    const char* file_name;           // DOS file name in the game data
    uint64_t file_hash;              // FNV-1a 64 of the whole file
};

// The code files of rt_all_modules: one row per record (its file name and
// file hash) in the list's order, which decides which unknown file is
// reported first and the order of open sequence numbers.
const CodeFile* rt_all_code_files();

enum {
    RT_CODE_FILE_ROWS_MAX = 256,
    RT_CODE_FILE_BUFFER = 0x100000,  // a longer file is hashed over its first 1 MB
};

extern int rt_english_build;  // 1 when an active program's name begins "en/"

// A packed code file ("LZ", 1Ah, two words, then an LZSS stream, the form in
// which the game may store any program it reads itself) unpacked into out, at
// most cap bytes: their number; -1 when the file is not packed. The start-up
// check takes an entry's code hash from these bytes, as the game runs them.
int32_t rt_unpack_code_file(const uint8_t* file, int32_t size, uint8_t* out, int32_t cap);

// Once, after the game data is mounted and before the first program runs:
// rejects an unknown code file (fatal), builds rt_active_modules and takes the
// entry code hashes that the descriptors leave to the verified files.
void rt_detect_version();

// The code-file table in use (rt_all_code_files() unless replaced).
const CodeFile* rt_code_file_table();
// Test seam: replaces the code-file table (null restores rt_all_code_files()).
void rt_registry_set_code_files(const CodeFile* table);
