// The loader's steps on an MZ file's load module: its place in the file
// from the header, every length checked against the file, and its placing
// at a load segment with the relocations applied. The DOS loader runs
// them; so does anything else that needs a program image as the loader
// leaves it.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"

struct DosMz {
    size_t header, length;  // the load module: its offset in the file and its length
    long long stated;       // the length the header states (negative in a bad header)
    size_t count, table;    // the relocation table: rows and offset in the file
    size_t bad;             // the row that lies outside (DOS_MZ_OUTSIDE)
};

enum DosMzStatus { DOS_MZ_OK, DOS_MZ_BAD_HEADER, DOS_MZ_BAD_TABLE, DOS_MZ_OUTSIDE };

// The load module of an MZ file of `size` bytes (at least 28).
DosMzStatus dos_mz_measure(const uint8_t* image, size_t size, DosMz* mz);
// The load module copied to load:0000 and each relocation row's word,
// which must lie in [load x 16, limit), added `load` to (the rows before a
// bad one are applied).
DosMzStatus dos_mz_place(CpuState* cpu, const uint8_t* image, size_t size, DosMz* mz, uint16_t load, uint32_t limit);
