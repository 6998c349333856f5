#include "tests/support/kt_fnv_blocks.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/core/module.h"

// C_B for every low byte: the 256 states run through the block side by side
// (independent multiplies, so bound by their throughput, not their latency).
static void block_table(const uint8_t* block, uint64_t power, uint64_t* table) {
    uint64_t h[256];
    for (int l = 0; l < 256; l++) h[l] = (uint64_t)l;
    for (size_t i = 0; i < KT_FNV_BLOCK; i++) {
        uint64_t b = block[i];
        for (int l = 0; l < 256; l++) h[l] = (h[l] ^ b) * RT_FNV_PRIME;
    }
    for (int l = 0; l < 256; l++) table[l] = h[l] - (uint64_t)l * power;
}

static int all_zero(const uint8_t* p) {
    // Equal to itself shifted by one byte and its first byte zero.
    return p[0] == 0 && memcmp(p, p + 1, KT_FNV_BLOCK - 1) == 0;
}

int kt_fnv_blocks_make(KtFnvBlocks* t, const uint8_t* reference, size_t size) {
    memset(t, 0, sizeof *t);
    t->blocks = size / KT_FNV_BLOCK;
    t->reference_size = size;
    t->reference = (uint8_t*)malloc(t->blocks * KT_FNV_BLOCK + 1);
    t->tables = (uint64_t*)malloc((t->blocks + 1) * 256 * sizeof(uint64_t));
    if (!t->reference || !t->tables) {
        kt_fnv_blocks_free(t);
        return 0;
    }
    memcpy(t->reference, reference, t->blocks * KT_FNV_BLOCK);
    t->block_power = 1;
    for (size_t i = 0; i < KT_FNV_BLOCK; i++) t->block_power *= RT_FNV_PRIME;
    // The zero block's table first: the reference's blocks of zeros take a
    // copy of it.
    static const uint8_t zeros[KT_FNV_BLOCK] = {};
    uint64_t* zero_table = t->tables + t->blocks * 256;
    block_table(zeros, t->block_power, zero_table);
    for (size_t j = 0; j < t->blocks; j++) {
        const uint8_t* block = t->reference + j * KT_FNV_BLOCK;
        if (all_zero(block)) memcpy(t->tables + j * 256, zero_table, 256 * sizeof(uint64_t));
        else block_table(block, t->block_power, t->tables + j * 256);
    }
    return 1;
}

void kt_fnv_blocks_free(KtFnvBlocks* t) {
    free(t->reference);
    free(t->tables);
    memset(t, 0, sizeof *t);
}

// The table of a known block equal to data[pos, pos + block), or null.
// `shift` is the data's length less the reference's.
static const uint64_t* known_block(const KtFnvBlocks* t, const uint8_t* data, size_t pos, int64_t shift) {
    const uint8_t* p = data + pos;
    if (pos % KT_FNV_BLOCK == 0) {
        size_t j = pos / KT_FNV_BLOCK;
        if (j < t->blocks && memcmp(p, t->reference + j * KT_FNV_BLOCK, KT_FNV_BLOCK) == 0) return t->tables + j * 256;
    }
    int64_t r = (int64_t)pos - shift;
    if (shift != 0 && r >= 0 && r % (int64_t)KT_FNV_BLOCK == 0) {
        size_t j = (size_t)r / KT_FNV_BLOCK;
        if (j < t->blocks && memcmp(p, t->reference + j * KT_FNV_BLOCK, KT_FNV_BLOCK) == 0) return t->tables + j * 256;
    }
    if (pos % KT_FNV_BLOCK == 0 || (r >= 0 && r % (int64_t)KT_FNV_BLOCK == 0)) {
        if (all_zero(p)) return t->tables + t->blocks * 256;
    }
    return nullptr;
}

uint64_t kt_fnv_blocks_hash(const KtFnvBlocks* t, const uint8_t* data, size_t size, size_t* direct) {
    const int64_t block = (int64_t)KT_FNV_BLOCK;
    const int64_t shift = (int64_t)size - (int64_t)t->reference_size;
    uint64_t h = RT_FNV_BASIS;
    size_t pos = 0, hashed = 0;
    while (pos < size) {
        if (size - pos >= KT_FNV_BLOCK) {
            if (const uint64_t* table = known_block(t, data, pos, shift)) {
                h = h * t->block_power + table[h & 0xFF];
                pos += KT_FNV_BLOCK;
                continue;
            }
        }
        // Directly up to the next offset where a known block may start: the
        // next whole block, or the next one of the shifted reference.
        size_t next = (pos / KT_FNV_BLOCK + 1) * KT_FNV_BLOCK;
        if (shift != 0) {
            int64_t r = (int64_t)pos - shift;
            int64_t ahead = r < 0 ? -r : block - r % block;
            if ((size_t)ahead < next - pos) next = pos + (size_t)ahead;
        }
        if (next > size) next = size;
        h = rt_fnv1a_update(h, data + pos, (unsigned long)(next - pos));
        hashed += next - pos;
        pos = next;
    }
    if (direct) *direct = hashed;
    return h;
}
