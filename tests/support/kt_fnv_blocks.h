// FNV-1a 64 (rt_fnv1a) of data that mostly repeats a known reference, with
// exactly rt_fnv1a's value but without hashing every byte. For a block B of
// m bytes and any state h,
//   fnv(h, B) = h * P^m + C_B[h & 0xFF]   (mod 2^64),
//   C_B[L]    = fnv(L, B) - L * P^m,
// since XOR with a byte changes only the state's low byte and the low byte's
// path through B depends on the low byte alone. The reference's blocks (and
// a block of zeros) get their 256 words once; a block of the data equal to
// one of them (at the same offset, or shifted by the lengths' difference, as
// after an insertion or a cut) costs a compare and one multiply, the rest is
// hashed directly.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum : size_t { KT_FNV_BLOCK = 4096 };

struct KtFnvBlocks {
    uint8_t* reference;  // a copy of the reference's whole blocks
    size_t blocks;
    uint64_t* tables;    // blocks + 1 tables of 256 words; the last one is the zero block's
    uint64_t block_power;  // P^KT_FNV_BLOCK
    size_t reference_size; // the reference's length (for the shift)
};

// The tables of `reference` (its whole blocks; a tail shorter than a block
// gets none). 0 when out of memory.
int kt_fnv_blocks_make(KtFnvBlocks* t, const uint8_t* reference, size_t size);
void kt_fnv_blocks_free(KtFnvBlocks* t);
// rt_fnv1a(data, size); with `direct`, the count of bytes it hashed directly.
uint64_t kt_fnv_blocks_hash(const KtFnvBlocks* t, const uint8_t* data, size_t size, size_t* direct = nullptr);
