// The board check's instructions as a listing, and the image built from it.
// Its bytes reproduce the stated signature (the first 32 bytes) and the
// three stated code hashes, and it asserts every stated offset; the real
// descriptor therefore finds it as it would find the game's file. The
// program reads no other data of its image, only its two variables at 01C1h
// and 01C2h.
#pragma once
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_program.h"

inline std::string ongchk_listing() {
    // MASM's direction for the register-to-register forms (8A E0, 22 C4).
    return kt_listing_head(0x100) + R"(
main:
    call detect
offset_is 0103h
    jb .none
    mov al, [01C2h]
    inc al
    mov ah, 4Ch
    int 21h
.none:
    mov ax, 4C00h
    int 21h
offset_is 0113h
detect:
    mov byte [01C1h], 0
    mov ax, 0FD80h
    mov es, ax
    cmp word [es:0002h], 2A27h
    jnz .a460
    cmp byte [es:0004h], 06h
    jb .probe
.a460:
    mov dx, 0A460h
    in al, dx
    cmp al, 0FFh
    jz .probe
    and al, 0FCh
    out dx, al
    mov byte [01C1h], 1
.probe:
    mov byte [01C2h], 1
    call probe
offset_is 0146h
    jnb .found
    cmp byte [01C1h], 1
    jnz .scan
    mov dx, 0A460h
    in al, dx
    and al, 0FCh
    or al, 01h
    out dx, al
    call probe
offset_is 015Bh
    jb .scan
    mov byte [01C2h], 2
.found:
    clc
    ret
.scan:
    mov byte [01C2h], 0
    mov cx, 4
    mov dx, 0088h
.next:
    in al, dx
    db 8Ah, 0E0h            ; MOV AH,AL
    inc dx
    inc dx
    in al, dx
    dec dx
    dec dx
    db 22h, 0C4h            ; AND AL,AH
    cmp al, 0FFh
    jnz .answered
    inc dh
    loop .next
    stc
    ret
.answered:
    clc
    ret
gap_to 0189h                ; four bytes no routine runs
probe:
    mov dx, 0088h
    mov cx, 4
.base:
    add dx, 4
    in al, dx
    db 8Ah, 0E0h            ; MOV AH,AL
    inc dx
    inc dx
    in al, dx
    db 22h, 0C4h            ; AND AL,AH
    sub dx, 6
    cmp al, 0FFh
    jz .next
    mov al, 0FFh
    out dx, al
    inc dx
    inc dx
    push cx
    ; Two bytes that the instructions as given do not account for: the
    ; stated offsets put the delay LOOP at 01ACh (and 01B9h, 01BBh follow
    ; from it). Redundant DS prefixes fill them without adding an
    ; instruction or changing any state.
    db 3Eh, 3Eh
    mov cx, 0100h
offset_is 01ACh
.delay:
    loop .delay
    pop cx
    in al, dx
    sub dx, 2
    cmp al, 01h
    jnz .next
    clc
    ret
offset_is 01B9h
.next:
    inc dh
offset_is 01BBh
    loop .base
    stc
    ret
gap_to 01C1h                ; two bytes no routine runs
    db 0                    ; 01C1h: A460h found
    db 0                    ; 01C2h: detection result
)";
}

inline KtImage ongchk_image() {
    KtImage im = kt_image(0x100, 0);
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(ongchk_listing(), &code, &error)) << error;
    kt_image_put(im, 0x0100, code);
    return im;
}
