// The weapon shot routines rebuilt from their description at their offsets:
// the two that keep the shot (3F21h, 3F84h), the end of a shot (3F80h), the
// spiral (3F22h, returns 3F3Eh and 3F5Dh), the circling shot (3F85h with the
// inner entry 4000h; returns 4006h, 4021h, 4031h, 407Ch, 40B9h, 411Fh; the
// target scan's loop at 4129h), the step along a direction (4199h, running
// into 4200h) and the direction finder (6D40h, return 6D4Fh; 6D52h with its
// table loop at 6DD8h before the table at 6DE2h).
// Where the instructions do not fill the distance to a stated offset, the
// listing holds one-byte NOPs: run and counted before 4200h (one) and
// between the division and the table search of 6D52h (three); never run
// after the JMP to the second state test (two, before 3F97h), after the RET
// at 401Ch (one), after the JMP to the taken target in the scan (two); the
// bytes from 4190h to 4199h after the circle's RET are not described.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_shots_listing() {
    return en_jo_listing_head(0x3F21, {}) + R"(
    offset_is 0x3F21
    ret
    offset_is 0x3F22
spiral:
    mov ax, [0x2A15]
    mov [si+0x14], ax
    mov ax, [0x2A17]
    sub ax, 0x0A
    mov [si+0x18], ax
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x3F3E
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x3F5D
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    inc word [si+0x0A]
    add byte [si+1], 0x0A
    add byte [si+4], 5
    adc byte [si+5], 5
    jnc keep
    offset_is 0x3F80
    mov byte [si], 0
    ret
    offset_is 0x3F84
keep:
    ret
    offset_is 0x3F85
circling:
    cmp byte [si+9], 0
    jnz .not0
    jmp .state0
.not0:
    cmp byte [si+9], 1
    jz .chase
    jmp .state2
    nop
    nop
.chase:
    mov di, [si+0x1E]
    mov ax, [di+0x2A]
    shl ax, 1
    shl ax, 1
    mov cx, ax
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [di+0x2E]
    sub dx, [si+0x18]
    cmp byte [di+2], 0
    jz .lost
    cmp byte [di+3], 0
    jz .lost
    cmp byte [di+3], 0xFF
    jz .lost
    cmp byte [di+8], 1
    jnz .lost
    cmp byte [si+3], 1
    jnz .aim
.lost:
    mov byte [si+2], 0
    mov byte [si+4], 0x11
    mov byte [si+5], 0x14
    mov byte [si+9], 2
    mov word [si+0x0A], 0
    mov ax, [0x2A15]
    shl ax, 1
    shl ax, 1
    mov cx, ax
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [0x2A17]
    sub dx, 0x3C
    offset_is 0x4000
    sub dx, [si+0x18]
    call 0x6D40
    offset_is 0x4006
    mov dl, 0
    mov ah, [si+1]
    sub ah, 0x80
    cmp al, ah
    jb .sense
    cmp al, [si+1]
    ja .sense
    mov dl, 1
.sense:
    mov [si+0x1C], dl
    ret
    nop
.aim:
    call 0x6D40
    offset_is 0x4021
    mov [si+1], al
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x4031
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    ret
.state2:
    mov cx, [0x2A15]
    shl cx, 1
    shl cx, 1
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [0x2A17]
    sub dx, 0x3C
    sub dx, [si+0x18]
    mov ax, cx
    add ax, 8
    mov bx, dx
    add bx, 8
    or ax, bx
    cmp ax, 0x0F
    ja .far
    mov byte [si+9], 0
    mov word [si+0x0A], 0
.far:
    call 0x6D40
    offset_is 0x407C
    mov bl, al
    add bl, 8
    and bl, 0xF0
    mov bh, [si+1]
    add bh, 8
    and bh, 0xF0
    cmp bl, bh
    jz .straight
    cmp word [si+0x0A], 0x0A
    ja .straight
    cmp byte [si+0x1C], 0
    jz .plus
    sub byte [si+1], 0x10
    jmp short .step
.plus:
    add byte [si+1], 0x10
    jmp short .step
.straight:
    mov [si+1], al
.step:
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x40B9
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    inc word [si+0x0A]
    ret
.state0:
    cmp byte [0x25FB], 1
    jnz .circle
    mov di, 0x745D
    mov cx, 25
.next:
    cmp byte [di+2], 1
    jnz .skip
    cmp byte [di+3], 0xFF
    jz .skip
    mov al, [di+1]
    and al, 0x7C
    jz .skip
    cmp byte [di+8], 1
    jnz .skip
    mov ax, [di+0x2E]
    mov bx, [0x29F9]
    cmp ax, bx
    jb .skip
    add bx, 0xC8
    cmp ax, bx
    ja .skip
    mov ax, [di+0x2A]
    mov bx, [0x29F7]
    cmp ax, bx
    jb .skip
    add bx, 0x50
    cmp ax, bx
    ja .skip
    mov al, 1
    call 0x5C33
    offset_is 0x411F
    jc .done
    jmp short .take
    nop
    nop
.skip:
    add di, 0x80
    offset_is 0x4129
    loop .next
.done:
    jmp short .circle
.take:
    mov [si+0x1E], di
    mov byte [si+9], 1
    mov word [si+0x0A], 0
    mov byte [si+4], 0x23
    mov byte [si+5], 0x28
    mov byte [si+2], 5
.circle:
    mov bx, [si+0x0A]
    shl bx, 1
    shl bx, 1
    add bx, 0x2837
    inc word [si+0x0A]
    and word [si+0x0A], 0x1F
    mov cx, [bx]
    mov dx, [bx+2]
    mov ax, [0x2A15]
    sub ax, [0x260D]
    sar ax, 1
    jz .place
    mov byte [si+1], 0x40
    jns .place
    mov byte [si+1], 0xC0
.place:
    add ax, cx
    add ax, [0x260D]
    mov [si+0x14], ax
    mov ax, [0x2A17]
    sub ax, [0x260F]
    sar ax, 1
    add ax, [0x260F]
    add ax, dx
    sub ax, 0x3C
    mov [si+0x18], ax
    ret
    gap_to 0x4199
    offset_is 0x4199
step:
    mov ah, 0
    mov al, [si+1]
    shl ax, 1
    shl ax, 1
    mov bp, ax
    add bp, 0x1E10
    mov ax, [cs:bp]
    cmp ax, 0x8000
    ja .xneg
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+4]
    mul dx
    add [si+0x16], ax
    adc [si+0x0C], dx
    jmp short .y
.xneg:
    neg ax
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+4]
    mul dx
    sub [si+0x16], ax
    jae .xdone
    dec word [si+0x0C]
.xdone:
    sub [si+0x0C], dx
.y:
    mov ax, [cs:bp+2]
    cmp ax, 0x8000
    ja .yneg
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+5]
    mul dx
    add [si+0x1A], ax
    adc [si+0x0E], dx
    ret
.yneg:
    neg ax
    shr ax, 1
    shr ax, 1
    mov dh, 0
    nop
    offset_is 0x4200
lower_y:
    mov dl, [si+5]
    mul dx
    sub [si+0x1A], ax
    jae .done
    dec word [si+0x0E]
.done:
    sub [si+0x0E], dx
    ret
    offset_is 0x4211
)";
}

static inline std::string en_jo_direction_finder_listing() {
    return en_jo_listing_head(0x6D40, {}) + R"(
    offset_is 0x6D40
direction_to:
    push ds
    push es
    mov bx, cx
    mov cx, dx
    mov ax, cs
    mov ds, ax
    mov es, ax
    call worker
    offset_is 0x6D4F
    pop es
    pop ds
    ret
    offset_is 0x6D52
worker:
    or bx, bx
    jnz .slanted
    or cx, cx
    jnz .vertical
    mov al, 0
    stc
    ret
.vertical:
    mov al, 0x80
    jg .down
    mov al, 0
.down:
    clc
    ret
.slanted:
    or bx, bx
    js .left
    or cx, cx
    js .up_right
    mov ax, 0x0040
    jmp short .positive
.up_right:
    neg cx
    mov ax, 0x3F00
    jmp short .positive
.left:
    neg bx
    or cx, cx
    js .up_left
    mov ax, 0x3F80
    jmp short .positive
.up_left:
    neg cx
    mov ax, 0x00C0
.positive:
    or cx, cx
    jns .divide
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    or bx, bx
    jnz .divide
    clc
    ret
.divide:
    push ax
    mov dx, 0
    mov ax, cx
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    div bx
    nop
    nop
    nop
    mov bx, 0x6DE2
    mov cx, 0x40
    mov dl, 0
.next:
    cmp [bx], ax
    jae .found
    add bx, 2
    inc dl
    offset_is 0x6DD8
    loop .next
.found:
    pop ax
    xor dl, ah
    add al, dl
    clc
    ret
    gap_to 0x6DE2
    offset_is 0x6DE2
)";
}
