// The polling-key census of the English main program's tests: the ranges
// of routines with the keys they are known to have, and the keys the
// recorder noted in those ranges that none has.
#pragma once
#include <stdint.h>

#include <set>
#include <vector>

#include "tests/support/kt_polls.h"

struct EnJoKeyRange {
    uint16_t first, last;
    std::set<uint16_t> keys;
};

// The keys of the program (segment `cs`) noted in the ranges that no range
// names, in the order met.
template <size_t N>
std::vector<uint16_t> en_jo_unknown_keys(uint16_t cs, const EnJoKeyRange (&ranges)[N]) {
    std::vector<uint16_t> out;
    for (const KtPoll& p : kt_polls()) {
        if (p.key >> 16 != cs) continue;
        uint16_t off = (uint16_t)p.key;
        for (const EnJoKeyRange& r : ranges)
            if (off >= r.first && off <= r.last && !r.keys.count(off)) out.push_back(off);
    }
    return out;
}
