// The main program's stage-file services rebuilt from their description at
// their offsets (67E4h-6873h): the list of ten words and the four services
// of one loader each, every stated return offset pinned by offset_is. The
// loaders are called at their offsets.
#pragma once
#include <string>

#include "tests/support/kt_diff.h"

static inline std::string en_jo_stage_files_listing() {
    return kt_listing_head(0x67E4) + R"(
    offset_is 0x67E4
load_stage_files:
    pusha
    push ds
    push es
    mov dx, [si]
    cmp dx, 0xFFFF
    je .palette
    call 0x17B8
    offset_is 0x67F1
.palette:
    mov dx, [si+2]
    cmp dx, 0xFFFF
    je .map
    call 0x1811
    offset_is 0x67FC
.map:
    mov dx, [si+4]
    cmp dx, 0xFFFF
    je .enemy
    call 0x175A
    offset_is 0x6807
.enemy:
    mov dx, [si+6]
    cmp dx, 0xFFFF
    je .slot3
    call 0x18EB
    offset_is 0x6812
.slot3:
    mov dx, [si+8]
    cmp dx, 0xFFFF
    je .slot4
    mov bx, [si+10]
    mov ax, 3
    call 0x1680
    offset_is 0x6823
.slot4:
    mov dx, [si+12]
    cmp dx, 0xFFFF
    je .slot5
    mov bx, [si+14]
    mov ax, 4
    call 0x1680
    offset_is 0x6834
.slot5:
    mov dx, [si+16]
    cmp dx, 0xFFFF
    je .end
    mov bx, [si+18]
    mov ax, 5
    call 0x1680
    offset_is 0x6845
.end:
    pop es
    pop ds
    popa
    ret
    offset_is 0x6849
    pusha
    push ds
    push es
    call 0x17B8
    offset_is 0x684F
    pop es
    pop ds
    popa
    ret
    offset_is 0x6853
    pusha
    push ds
    push es
    call 0x175A
    offset_is 0x6859
    pop es
    pop ds
    popa
    ret
    offset_is 0x685D
    pusha
    push ds
    push es
    call 0x1811
    offset_is 0x6863
    pop es
    pop ds
    popa
    ret
    offset_is 0x6867
    pusha
    push ds
    push es
    mov ax, cx
    call 0x1680
    offset_is 0x686F
    pop es
    pop ds
    popa
    ret
    offset_is 0x6873
)";
}
