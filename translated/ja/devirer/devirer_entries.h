// The opening's picture decoder's entry list: segment, offset, name, role,
// code hash, code length (see runtime/core/entries.h). Six entries, all in
// segment 0000, with their stated code hashes.
#pragma once
#include "runtime/core/entries.h"

#define DEVIRER_ENTRIES(X, p)                                                            \
    X(p, 0, 0x0000, 0000, _, 0x0a70de07b6d365feull, 2) /* JMP 0002h */                   \
    X(p, 0, 0x0002, 0002, decode, 0x805fc6aedd292bb7ull, 8) /* the decoder */            \
    X(p, 0, 0x01BE, 01be, decode_flags, 0x76b7fcccc121ba0aull, 8) /* one flag line */    \
    /* one line of units, then its output */                                             \
    X(p, 0, 0x0204, 0204, decode_units, 0x2611b2a35ca1ae8cull, 8)                        \
    X(p, 0, 0x0290, 0290, put_line, 0x393d088ff9ca9d61ull, 8) /* output of one line */   \
    /* header-relative offset to a normalised far pointer */                             \
    X(p, 0, 0x0347, 0347, far_pointer, 0xc07a1fbe9ab9c376ull, 8)
