// A small EXEPACK packer for the unpacker's tests: builds a packed MZ file
// (MZ header, packed code, EXEPACK header, stub, "Packed file is corrupt",
// 16 relocation groups) from a program body.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

typedef std::vector<uint8_t> KtBytes;

struct KtExepack {
    int form = 18;        // EXEPACK header of 16 or 18 bytes
    uint16_t skip = 1;    // skip length of the 18-byte form (paragraphs + 1 between code and header)
    uint16_t real_ip = 0, real_cs = 0, real_sp = 0x100, real_ss = 0;
    uint16_t min_alloc = 0x10, max_alloc = 0xFFFF;
    size_t min_run = 5;      // shorter runs are stored as copies
    size_t min_prefix = 0;   // bytes at the start always left unpacked
    // Relocations (offset, segment); the segment must be a multiple of 1000h.
    std::vector<std::pair<uint16_t, uint16_t>> relocations;
    // When not empty: the 16 group counts written instead of those of
    // `relocations` (offsets are then 0, 2, 4 ...).
    std::vector<uint16_t> group_counts;
};

// The packed file; the body is padded with zeros to whole paragraphs (the
// unpacked program). Empty with a test failure when the body cannot be
// packed in place (no stretch compresses enough).
KtBytes kt_exepack(const KtBytes& body, const KtExepack& options);

// Offset of the EXEPACK header in a file made by kt_exepack.
size_t kt_exepack_header_at(const KtBytes& file);
