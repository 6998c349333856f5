// The board check's entry list: segment, offset, name, role, code hash, code
// length (see runtime/core/entries.h). The hashes are those of the code bytes
// at each entry as the program file stores them.
#pragma once
#include "runtime/core/entries.h"

#define ONGCHK_ENTRIES(X, p)                                                                        \
    /* program entry: exit with the result */                                                       \
    X(p, 0, 0x0100, 0100, main, 0xfa57c86d2cfed75full, 8)                                           \
    /* CF clear: a board was found, result in 01C2h */                                              \
    X(p, 0, 0x0113, 0113, detect_board, 0x2e68c35f5b49efa0ull, 8)                                   \
    /* CF clear, DX = base: an OPNA answered */                                                     \
    X(p, 0, 0x0189, 0189, probe_opna, 0x83bf654eca239e59ull, 8)
