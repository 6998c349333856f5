// The effect driver's entry list: segment, offset, name, role, code hash,
// code length (see runtime/core/entries.h). No code hash of the driver is
// known here: each is taken at start-up from the verified "PPSDRV.COM" over
// the stated length.
#pragma once
#include "runtime/core/entries.h"

#define PPSDRV_ENTRIES(X, p)                                                                        \
    X(p, 0, 0x0100, 0100, _, RT_CODE_HASH_FROM_FILE, 3)                /* JMP to the install */    \
    X(p, 0, 0x0103, 0103, int64_entry, RT_CODE_HASH_FROM_FILE, 2)      /* INT 64h */               \
    X(p, 0, 0x0146, 0146, play, RT_CODE_HASH_FROM_FILE, 8)             /* effect to INT 63h */     \
    X(p, 0, 0x0190, 0190, _, RT_CODE_HASH_FROM_FILE, 8)                /* attenuation and INT */   \
    X(p, 0, 0x01C7, 01c7, check_pdr, RT_CODE_HASH_FROM_FILE, 8)        /* CF: no PCM driver */     \
    X(p, 0, 0x025C, 025c, install, RT_CODE_HASH_FROM_FILE, 8)          /* options, file, keep */   \
    X(p, 0, 0x039B, 039b, set_psp_tail, RT_CODE_HASH_FROM_FILE, 8)     /* own command tail */      \
    X(p, 0, 0x03B2, 03b2, open_data_file, RT_CODE_HASH_FROM_FILE, 8)   /* name, then PMD dirs */   \
    X(p, 0, 0x04E2, 04e2, check_resident, RT_CODE_HASH_FROM_FILE, 8)   /* CF: a copy on INT 64h */ \
    X(p, 0, 0x0502, 0502, parse_number, RT_CODE_HASH_FROM_FILE, 8)     /* decimal byte */          \
    X(p, 0, 0x052C, 052c, copy_file_name, RT_CODE_HASH_FROM_FILE, 8)   /* default extension */
