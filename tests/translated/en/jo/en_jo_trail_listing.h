// The pose check (2397h), the trail with its images (23F8h, 247Dh, 24A5h,
// 24B4h) and the shot record's creation and freeing (4211h, 4277h) rebuilt
// from their description at their offsets. Their instructions are this
// program's choice within the bytes they have: the trail shift, the newest
// position, the newest sprite and the freeing fill their rooms exactly;
// after the other RETs the bytes to the next entry are not described (00h
// here). DATA is the data segment the trail routine loads.
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_trail_listing(uint16_t data) {
    return en_jo_listing_head(0x2397, {{"DATA", data}}) + R"(
    offset_is 0x2397
hurt_pose:
    cmp byte [0x25F0], 0xFF
    jnz .lives
    mov byte [0x25F0], 0
.lives:
    cmp byte [0x29E2], 0
    jz .end
    cmp byte [0x260B], 0
    jz .end
    mov byte [0x25F0], 0xFF
.end:
    ret
    gap_to 0x23F8
    offset_is 0x23F8
trail:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    call 0x247D
    offset_is 0x2405
    call 0x24A5
    offset_is 0x2408
    mov ax, [0x2604]
    test ax, ax
    jz .done
    mov si, 0x260D
    mov cx, 4
    cmp ax, 100
    ja .images
    mov bl, 25
    div bl
    xor ah, ah
    mov cx, ax
    jcxz .done
    mov ax, 4
    sub ax, cx
    mov bl, 12
    mul bl
    add si, ax
.images:
    mov al, [0x2606]
.next:
    push cx
    push ax
    push si
    mov cx, [si]
    mov dx, [si+2]
    mov di, cx
    or di, dx
    jz .skip
    mov bx, 0x282D
    xlatb
    shl al, 4
    mov bx, [si+4]
    and bh, 0x0F
    or bh, al
    sub cx, [0x29F7]
    sub dx, [0x29F9]
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x2463
.skip:
    pop si
    pop ax
    pop cx
    inc al
    add si, 12
    offset_is 0x246B
    loop .next
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x247D
    offset_is 0x247D
shift:
    mov si, 0x2613
    mov di, 0x260D
    mov cx, 21
    cld
    rep movsw
    inc byte [0x2606]
    cmp byte [0x2606], 4
    jbe .phase
    mov byte [0x2606], 0
.phase:
    cmp word [0x2604], 0
    jz .end
    dec word [0x2604]
.end:
    ret
    offset_is 0x24A5
newest_position:
    mov si, 0x2637
    mov ax, [0x2A15]
    mov [si], ax
    mov ax, [0x2A17]
    mov [si+2], ax
    ret
    offset_is 0x24B4
newest_sprite:
    push si
    mov si, 0x2637
    mov [si+4], bx
    cmp word [0x2604], 0
    jz .end
    cmp byte [0x2606], 0
    jnz .end
    or bh, 0xF0
.end:
    pop si
    ret
    offset_is 0x24CE
)";
}

static inline std::string en_jo_shot_record_listing() {
    return en_jo_listing_head(0x4211, {}) + R"(
    offset_is 0x4211
spawn:
    pusha
    push ds
    push es
    cmp di, 0x8000
    ja .end
    cmp bp, 0x8000
    ja .end
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    mov si, ax
    pop ax
    mov [si+1], ah
    mov [si+2], cl
    mov [si+4], dl
    mov [si+5], dh
    mov [si+7], al
    mov [si+8], al
    xor ax, ax
    mov [si+6], al
    mov [si+9], al
    mov [si+0x0A], ax
    mov [si+0x0C], ax
    mov [si+0x0E], ax
    mov al, bl
    mov [si+0x10], ax
    mov al, bh
    mov [si+0x12], ax
    mov [si+0x14], di
    mov [si+0x18], bp
    mov ax, 0x8000
    mov [si+0x16], ax
    mov [si+0x1A], ax
    mov byte [si], 1
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x4277
    offset_is 0x4277
free:
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    xchg ax, si
    mov byte [si], 0
    pop ax
    ret
    offset_is 0x4286
)";
}
