// The stage-clear tally (4446h), the stage advance (44ECh) and the counters (5AFCh-5C4Bh) rebuilt from
// their description at their offsets: the score with its carry into the
// ten-thousands digit and its extra try, and the capped additions, the
// damage and the setters, the magic spent. An FM effect is requested with
// BX and DX saved around the call. The instructions are this program's
// choice within the bytes they have; the bytes after each routine up to the
// next entry are not described (00h here, also over 5B7Ah).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The tally: the music's end, the fanfare played out over vertical syncs,
// the gauge in steps of 70h, the magic in points of 10, the lives refilled,
// twenty syncs, the shots cleared and the play effects loaded again. The
// gauge's operands take their 16-bit immediate forms and one NOP stands
// before the first loop's jump, which the stated polling point at 448Fh
// leaves to fill.
static inline std::string en_jo_tally_listing() {
    return en_jo_listing_head(0x4446, {}) + R"(
    offset_is 0x4446
tally:
    call 0x698B
    offset_is 0x4449
    cmp al, 0xFF
    offset_is 0x444B
    jnz tally
    mov dx, 0x9D10
    call 0x69EF
    offset_is 0x4453
    push dx
    mov dx, 0
    call 0x6A1A
    offset_is 0x445A
    pop dx
.fanfare:
    call 0x15A0
    offset_is 0x445E
    call 0x6A46
    offset_is 0x4461
    or dl, dl
    offset_is 0x4463
    jnz .fanfare
    and word [0x29EC], strict word 0xFFF0
    offset_is 0x446B
.gauge:
    cmp word [0x29EC], strict word 0x70
    jb .magic
    sub word [0x29EC], strict word 0x70
    call 0x0145
    offset_is 0x447C
    mov ax, 1
    call 0x5AFC
    offset_is 0x4482
    push bx
    push dx
    mov bx, 0x13
    mov dh, 0
    call 0x69AC
    offset_is 0x448C
    pop dx
    pop bx
    nop
    offset_is 0x448F
    jmp .gauge
    offset_is 0x4491
.magic:
    mov word [0x29EC], 0
    cmp byte [0x29EB], 0
    jz .lives
    mov al, 1
    call 0x5C33
    offset_is 0x44A3
    call 0x0145
    offset_is 0x44A6
    mov ax, 10
    call 0x5AFC
    offset_is 0x44AC
    push bx
    push dx
    mov bx, 0x13
    mov dh, 0
    call 0x69AC
    offset_is 0x44B6
    pop dx
    pop bx
    offset_is 0x44B8
    jmp .magic
    offset_is 0x44BA
.lives:
    cmp byte [0x29E2], 6
    jz .pause
    mov al, 1
    call 0x5BC2
    offset_is 0x44C6
    call 0x0145
    offset_is 0x44C9
    call 0x0145
    offset_is 0x44CC
    push bx
    push dx
    mov bx, 0x2B
    mov dh, 0
    call 0x69AC
    offset_is 0x44D6
    pop dx
    pop bx
    offset_is 0x44D8
    jmp .lives
    offset_is 0x44DA
.pause:
    mov cx, 20
.sync:
    call 0x15A0
    offset_is 0x44E0
    loop .sync
    call 0x2678
    offset_is 0x44E5
    mov dx, 0x9CFA
    call 0x69EF
    offset_is 0x44EB
    ret
    offset_is 0x44EC
)";
}

static inline std::string en_jo_advance_listing() {
    return en_jo_listing_head(0x44EC, {}) + R"(
    offset_is 0x44EC
advance:
    mov byte [0x2A2C], 0
    mov byte [0x2A2D], 0
    mov byte [0x2A2A], 0
    inc byte [0x2A87]
    mov byte [0x29F2], 0
    mov al, 6
    call 0x5BFC
    offset_is 0x4509
    mov byte [0x29E7], 0
    mov byte [0x29E8], 0
    mov byte [0x29E9], 0
    mov byte [0x29EA], 0
    mov byte [0x29EE], 0
    mov byte [0x29EB], 10
    mov word [0x29EC], 0x1F3F
    call 0x2678
    offset_is 0x4530
    ret
)";
}

// The score, the capped additions, the damage, the setters and the magic
// spent.
static inline std::string en_jo_counters_listing() {
    return en_jo_listing_head(0x5AFC, {}) + R"(
%macro invalidate 1
    mov byte [%1], 0xFF
    mov byte [%1 + 1], 0
%endmacro
%macro add_capped 2
    add [%1], al
    cmp byte [%1], %2
    jbe %%r
    mov byte [%1], %2
%%r:
    ret
%endmacro
    offset_is 0x5AFC
add_score:
    mov word [0x2960], 0xFFFF
    mov byte [0x2962], 0
    mov dx, [0x29E4]
    add [0x29E4], ax
    cmp word [0x29E4], 0x270F
    jbe .try
    cmp byte [0x29E6], 9
    jnz .carry
    mov word [0x29E4], 0x270F
    ret
    offset_is 0x5B25
.carry:
    sub word [0x29E4], 0x2710
    inc byte [0x29E6]
    offset_is 0x5B2F
.try:
    mov cx, 0x03E8
    mov ax, dx
    xor dx, dx
    div cx
    push ax
    mov ax, [0x29E4]
    xor dx, dx
    div cx
    pop dx
    cmp ax, dx
    jz .ret
    mov al, 1
    call 0x5B5F
    offset_is 0x5B4A
    push bx
    push dx
    mov bx, 0x2D
    mov dh, 0
    call 0x69AC
    offset_is 0x5B54
    pop dx
    pop bx
.ret:
    ret
    gap_to 0x5B5F
    offset_is 0x5B5F
add_count:
    invalidate 0x2965
    add_capped 0x29E3, 0x63
    gap_to 0x5B8E
    offset_is 0x5B8E
add_key:
    mov dl, ah
    mov dh, 0
    mov bx, 0x29E7
    add bx, dx
    invalidate 0x2963
    add [bx], al
    cmp byte [bx], 9
    jbe .r
    mov byte [bx], 9
.r:
    ret
    gap_to 0x5BC2
    offset_is 0x5BC2
add_lives:
    invalidate 0x2967
    add_capped 0x29E2, 6
    gap_to 0x5BE6
    offset_is 0x5BE6
damage:
    invalidate 0x2967
    sub [0x29E2], al
    jnb .r
    mov byte [0x29E2], 0
.r:
    ret
    offset_is 0x5BFC
set_lives:
    invalidate 0x2967
    mov [0x29E2], al
    ret
    offset_is 0x5C0A
set_count:
    invalidate 0x2965
    mov [0x29E3], al
    ret
    offset_is 0x5C18
add_magic:
    invalidate 0x2969
    add_capped 0x29EB, 0x32
    offset_is 0x5C33
spend_magic:
    invalidate 0x2969
    cmp [0x29EB], al
    jb .short
    sub [0x29EB], al
    clc
    ret
.short:
    stc
    ret
    gap_to 0x5C4C
)";
}
