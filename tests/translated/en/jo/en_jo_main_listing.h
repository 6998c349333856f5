// The main routine's small routines rebuilt from their description at their
// offsets: the frame pacing (018Dh-0197h) and the decimal reader (08FEh),
// every stated return offset and polling point pinned by offset_is.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The frame pacing at 018Dh.
static inline std::string en_jo_frame_wait_listing() {
    return en_jo_listing_head(0x018D, {}) + R"(
    offset_is 0x018D
frame_wait:
    call 0x15AE
    offset_is 0x0190
    cmp ax, [0x2A8C]
    offset_is 0x0194
    jb frame_wait
    ret
    offset_is 0x0197
)";
}

// The decimal reader at 08FEh: the digit test subtracts 30h and compares
// with 9, so a character below 30h fails as one above 39h does.
static inline std::string en_jo_read_decimal_listing() {
    return en_jo_listing_head(0x08FE, {}) + R"(
    offset_is 0x08FE
read_decimal:
    xor bx, bx
    lodsb
    sub al, 0x30
    cmp al, 9
    ja .none
    mov bl, al
.digit:
    lodsb
    sub al, 0x30
    cmp al, 9
    ja .done
    shl bl, 1
    mov ah, bl
    shl bl, 1
    shl bl, 1
    add bl, ah
    add bl, al
    offset_is 0x091C
    jmp .digit
.done:
    dec si
    clc
    mov al, bl
    ret
.none:
    dec si
    xor al, al
    stc
    ret
)";
}
