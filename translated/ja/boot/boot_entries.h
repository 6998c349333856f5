// The launcher's entry list: segment, offset, name, role, code hash, code
// length (see runtime/core/entries.h). The hashes are those of the code bytes
// at each entry as the program file stores them.
#pragma once
#include "runtime/core/entries.h"

#define BOOT_ENTRIES(X, p)                                                               \
    X(p, 0, 0x0100, 0100, _, 0x7dc6c11b9da1011full, 3)              /* JMP 01A6h */      \
    X(p, 0, 0x01A6, 01a6, main, 0xd680c1b494e8d40aull, 8)           /* never returns */  \
    X(p, 0, 0x026F, 026f, _, 0x9455d8a76c7cd4a2ull, 8)              /* EXEC failed, HLT */ \
    X(p, 0, 0x0278, 0278, _, 0xaf64824c8603069eull, 1)              /* IRET: INT 05h, 06h */ \
    X(p, 0, 0x0292, 0292, exec, 0x4db7f599865c4a92ull, 8)           /* DX name, SI tail */ \
    X(p, 0, 0x02E5, 02e5, _, 0x487a76346f24fa51ull, 8)              /* blanks both FCBs */ \
    X(p, 0, 0x02F0, 02f0, _, 0x1657295575286661ull, 8)              /* blanks FCB ES:DI */ \
    X(p, 0, 0x0303, 0303, _, 0x62bbd1ec351f1511ull, 8)              /* prints ASCIIZ DX */ \
    X(p, 0, 0x0316, 0316, critical_error, 0xa367f71a9184b6b1ull, 3) /* INT 24h: fail */   \
    X(p, 0, 0x0319, 0319, load_drivers, 0xb0d34e7d2da39074ull, 8)   /* board check, drivers */
