// The block-table FNV-1a against rt_fnv1a itself, on a reference of random
// bytes with a run of zeros and on edits of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/core/module.h"
#include "tests/support/kt_fnv_blocks.h"

namespace fnv_blocks_test {

namespace {

typedef std::vector<uint8_t> Bytes;

uint64_t next_random(uint64_t* s) {
    *s ^= *s << 13;
    *s ^= *s >> 7;
    *s ^= *s << 17;
    return *s;
}

// Ten whole blocks and a tail of 100 bytes; blocks 4 and 5 zero.
Bytes reference_bytes() {
    Bytes b(10 * KT_FNV_BLOCK + 100);
    uint64_t s = 0x9E3779B97F4A7C15ull;
    for (uint8_t& x : b) x = (uint8_t)next_random(&s);
    std::fill(b.begin() + 4 * KT_FNV_BLOCK, b.begin() + 6 * KT_FNV_BLOCK, 0);
    return b;
}

struct Tables {
    KtFnvBlocks t;
    explicit Tables(const Bytes& ref) { EXPECT_EQ(kt_fnv_blocks_make(&t, ref.data(), ref.size()), 1); }
    ~Tables() { kt_fnv_blocks_free(&t); }
    uint64_t hash(const Bytes& d, size_t* direct = nullptr) const {
        return kt_fnv_blocks_hash(&t, d.data(), d.size(), direct);
    }
};

uint64_t direct(const Bytes& d) { return rt_fnv1a(d.data(), (unsigned long)d.size()); }

}  // namespace

TEST(FnvBlocks, EditsOfTheReference) {
    const Bytes ref = reference_bytes();
    const Tables t(ref);
    // Each edit costs the block it falls in; the tail has no table.
    const size_t B = KT_FNV_BLOCK, end = ref.size(), T = end % B;
    struct Case {
        const char* name;
        size_t at, cut, insert;  // bytes cut at `at`, then `insert` bytes 5Ah put there
        size_t keep;             // the first `keep` bytes of the result (0: all)
        size_t direct;           // at most so many bytes hashed directly
    };
    const Case cases[] = {
        {"no change", 0, 0, 0, 0, T},
        {"a byte of the first block", 17, 1, 1, 0, B + T},
        {"the first byte", 0, 1, 1, 0, B + T},
        {"a byte of a middle block", 3 * B + 200, 1, 1, 0, B + T},
        {"a byte of the zero blocks", 5 * B + 9, 1, 1, 0, B + T},
        {"a byte of the last whole block", 10 * B - 1, 1, 1, 0, B + T},
        {"a byte of the tail", end - 1, 1, 1, 0, T},
        {"three bytes put in", 2 * B + 5, 0, 3, 0, B + T + 3},
        {"five bytes cut", 2 * B + 5, 5, 0, 0, B + T},
        {"a whole block put in", 3 * B, 0, B, 0, B + T},
        {"a block and a byte cut", 1, B + 1, 0, 0, B + T},
        {"bytes put in the zero blocks", 4 * B + 7, 0, 2, 0, B + T + 2},
        {"bytes appended", end, 0, 3 * B + 11, 0, 3 * B + 11 + T},
        {"cut in the middle of a block", 0, 0, 0, 3 * B + 77, 77},
        {"cut at a block's end", 0, 0, 0, 6 * B, 0},
        {"shorter than a block", 0, 0, 0, B - 1, B - 1},
        {"one byte", 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes d = ref;
        d.erase(d.begin() + (ptrdiff_t)c.at, d.begin() + (ptrdiff_t)(c.at + c.cut));
        d.insert(d.begin() + (ptrdiff_t)c.at, c.insert, 0x5A);
        if (c.keep) d.resize(c.keep);
        size_t hashed = 0;
        EXPECT_EQ(t.hash(d, &hashed), direct(d)) << c.name;
        EXPECT_LE(hashed, c.direct) << c.name;
    }
    EXPECT_EQ(t.hash(Bytes()), RT_FNV_BASIS);
}

// Blocks of zeros where the reference has none: the zero block's table.
TEST(FnvBlocks, ZerosAnywhere) {
    const Tables t(reference_bytes());
    Bytes d(3 * KT_FNV_BLOCK, 0);
    for (int i = 0; i < 7; i++) d[(size_t)i] = (uint8_t)(0x30 + i);
    size_t hashed = 0;
    EXPECT_EQ(t.hash(d, &hashed), direct(d));
    EXPECT_LE(hashed, (size_t)KT_FNV_BLOCK);
}

// Stacks of up to five random edits (byte changes, insertions and cuts of
// up to two blocks), as a fuzzer's mutations make them.
TEST(FnvBlocks, RandomEditStacks) {
    const Bytes ref = reference_bytes();
    const Tables t(ref);
    uint64_t s = 12345;
    for (int round = 0; round < 300; round++) {
        Bytes d = ref;
        int edits = 1 + (int)(next_random(&s) % 5);
        for (int e = 0; e < edits; e++) {
            size_t at = (size_t)(next_random(&s) % (d.size() + 1));
            size_t n = (size_t)(next_random(&s) % (2 * KT_FNV_BLOCK + 2));
            switch (next_random(&s) % 3) {
            case 0:
                if (at < d.size()) d[at] ^= (uint8_t)(1 + next_random(&s) % 255);
                break;
            case 1: d.insert(d.begin() + (ptrdiff_t)at, n, (uint8_t)next_random(&s)); break;
            default: d.erase(d.begin() + (ptrdiff_t)at, d.begin() + (ptrdiff_t)std::min(d.size(), at + n)); break;
            }
        }
        ASSERT_EQ(t.hash(d), direct(d)) << "round " << round;
    }
}

// References with no whole block, and data that shares nothing with one.
TEST(FnvBlocks, NothingKnown) {
    const Bytes ref = reference_bytes();
    Bytes other(ref.rbegin(), ref.rend());
    const Tables full(ref);
    EXPECT_EQ(full.hash(other), direct(other));
    for (size_t n : {(size_t)0, (size_t)1, (size_t)KT_FNV_BLOCK - 1}) {
        const Tables small(Bytes(ref.begin(), ref.begin() + (ptrdiff_t)n));
        EXPECT_EQ(small.hash(ref), direct(ref)) << n;
        EXPECT_EQ(small.hash(Bytes(3 * KT_FNV_BLOCK, 0)), direct(Bytes(3 * KT_FNV_BLOCK, 0))) << n;
    }
}

}  // namespace fnv_blocks_test
