// The sound-board check "ONGCHK.COM": probes the OPNA at the four board
// port groups (0088h + k x 100h), may first set up the board's control port
// A460h, falls back to a plain presence scan, and reports what it found as
// its exit code (BoardCheckResult). A COM program; DS = its PSP.
//
// Its three functions are exactly its entry addresses, with all memory,
// stack and flag work inline (no out-of-line copies).
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"
#include "translated/ja/ongchk/ongchk_entries.h"

RT_DECLARE_ENTRIES(ONGCHK_ENTRIES, ongchk)

// Image variables.
enum : uint16_t {
    ONGCHK_A460_FOUND = 0x01C1,  // 1 when A460h answered and was written
    ONGCHK_DETECTED = 0x01C2,    // 1 OPNA at once, 2 after enabling at A460h, 0 none
};

// Exit codes.
enum BoardCheckResult : uint8_t {
    ONGCHK_NO_BOARD = 0,         // no board answers
    ONGCHK_NO_OPNA = 1,          // a board answers, but no OPNA
    ONGCHK_OPNA = 2,             // the OPNA answered at once
    ONGCHK_OPNA_AFTER_A460 = 3,  // the OPNA answered after A460h bit 0 was set
};
