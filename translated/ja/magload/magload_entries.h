// The MAG picture decoder's entry list: segment, offset, name, role, code
// hash, code length (see runtime/core/entries.h). 22 entries, all in segment
// 0000; the code hashes are taken from the verified program file.
#pragma once
#include "runtime/core/entries.h"

#define MAGLOAD_ENTRIES(X, p)                                                          \
    X(p, 0, 0x0000, 0000, _, RT_CODE_HASH_FROM_FILE, 2) /* JMP 0002h */                \
    X(p, 0, 0x0002, 0002, decode, RT_CODE_HASH_FROM_FILE, 8) /* the decoder */         \
    X(p, 0, 0x0008, 0008, _, RT_CODE_HASH_FROM_FILE, 8) /* PUSH BX */                  \
    X(p, 0, 0x0011, 0011, _, RT_CODE_HASH_FROM_FILE, 8) /* AND AL,0Fh */               \
    X(p, 0, 0x0013, 0013, _, RT_CODE_HASH_FROM_FILE, 8) /* XOR AL,8Fh */               \
    X(p, 0, 0x0020, 0020, _, RT_CODE_HASH_FROM_FILE, 8) /* MOV DS,AX */                \
    X(p, 0, 0x0040, 0040, _, RT_CODE_HASH_FROM_FILE, 8) /* third plane segment */      \
    X(p, 0, 0x0044, 0044, _, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x0048, 0048, _, RT_CODE_HASH_FROM_FILE, 8) /* fourth plane segment */     \
    X(p, 0, 0x004C, 004c, _, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x0050, 0050, _, RT_CODE_HASH_FROM_FILE, 8) /* signature test */           \
    X(p, 0, 0x0102, 0102, _, RT_CODE_HASH_FROM_FILE, 8) /* width */                    \
    X(p, 0, 0x0121, 0121, _, RT_CODE_HASH_FROM_FILE, 8) /* palette */                  \
    X(p, 0, 0x01C0, 01c0, decode_flags, RT_CODE_HASH_FROM_FILE, 8) /* one flag line */ \
    X(p, 0, 0x0201, 0201, _, RT_CODE_HASH_FROM_FILE, 5) /* store the mask, RET */      \
    /* one line of units, then its output */                                           \
    X(p, 0, 0x0206, 0206, decode_units, RT_CODE_HASH_FROM_FILE, 8)                     \
    X(p, 0, 0x0212, 0212, _, RT_CODE_HASH_FROM_FILE, 8) /* PUSH ES */                  \
    X(p, 0, 0x0213, 0213, _, RT_CODE_HASH_FROM_FILE, 8) /* pixel pointer load */       \
    X(p, 0, 0x02D2, 02d2, put_line, RT_CODE_HASH_FROM_FILE, 8) /* output of a line */  \
    X(p, 0, 0x0310, 0310, _, RT_CODE_HASH_FROM_FILE, 8) /* SHR DX,4 */                 \
    X(p, 0, 0x0313, 0313, _, RT_CODE_HASH_FROM_FILE, 8) /* SHL BX,4 */                 \
    /* header-relative offset to a normalised far pointer */                           \
    X(p, 0, 0x03AD, 03ad, far_pointer, RT_CODE_HASH_FROM_FILE, 8)
