// What the listings of the main program's routines share: their head with
// the segment values as nasm defines, and the stretches several routines
// hold alike.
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

// 14 bytes of the name at DS:DX into jo_name_copy (DATA: the data segment).
static const char* const EN_JO_NAME_COPY = R"(
    mov si, dx
    mov di, DATA
    mov es, di
    mov di, 0x9C70
    mov cx, 14
    cld
    rep movsb
)";

// The end of a routine that saved every register.
static const char* const EN_JO_RESTORE = R"(
    pop es
    pop ds
    popa
    ret
)";

// PUSHA; PUSH DS; PUSH ES, then DX = FFFFh: the restore (a loader that
// tests its name after the saves). Its own label .load follows.
static const char* const EN_JO_SAVED_NO_NAME = R"(
    pusha
    push ds
    push es
    cmp dx, 0xFFFF
    jne .load
    pop es
    pop ds
    popa
    ret
.load:
)";

// DX = FFFFh: RET, else PUSHA; PUSH DS; PUSH ES (a loader that tests its
// name before the saves).
static const char* const EN_JO_NO_NAME_SAVED = R"(
    cmp dx, 0xFFFF
    jne .load
    ret
.load:
    pusha
    push ds
    push es
)";
