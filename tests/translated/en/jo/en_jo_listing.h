// What the listings of the main program's routines share: their head with
// the segment values as nasm defines (the stretches several routines hold
// alike are the .inc pieces beside the listings).
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/kt_diff.h"

// kt_listing_head(origin) and "%define NAME value" for each pair.
static inline std::string en_jo_listing_head(uint16_t origin,
                                             const std::vector<std::pair<const char*, uint16_t>>& defines) {
    std::string s = kt_listing_head(origin);
    for (const auto& d : defines) {
        char line[64];
        snprintf(line, sizeof line, "%%define %s 0x%04X\n", d.first, d.second);
        s += line;
    }
    return s;
}
