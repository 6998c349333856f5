// The host link, the display set-up, the pages and the graphics scroll,
// rebuilt from their steps as a nasm listing at the overlay's offsets; every
// entry offset, the return offset of the host call and the variables' offsets
// are asserted.
#include "tests/translated/ja/vorada/vorada_listing.h"

#include "tests/support/kt_diff.h"

std::string vorada_listing_source() {
    return kt_listing_head(0) + R"(cpu 186
gap_to 0x000E
offset_is 0x000E
call_host:
    push ax
offset_is 0x000F
    mov ax, [cs:0x30CC]
offset_is 0x0013
    mov [cs:0x30C8], ax
offset_is 0x0017
    mov ax, [cs:0x30CA]
    mov [cs:0x30C6], ax
    pop ax
offset_is 0x0020
    call far [cs:0x30C6]
offset_is 0x0025
    ret

offset_is 0x0026
set_host:
    push ax
    mov [cs:0x30CA], si
offset_is 0x002C
    mov [cs:0x30CC], ds
offset_is 0x0031
    add di, byte 0x0F
offset_is 0x0034
    push ax
    push bx
    mov ax, di
    shr ax, 4
offset_is 0x003B
    mov bx, es
    add ax, bx
offset_is 0x003F
    and di, byte 0x0F
    mov es, ax
    pop bx
    pop ax
offset_is 0x0046
    mov word [cs:0x30CE], 0
    mov [cs:0x30D0], es
    mov [cs:0x30D4], bx
    mov word [cs:0x30D2], 0
    mov ax, es
    add ax, 0x1000
    mov [cs:0x30D8], ax
offset_is 0x0067
    mov word [cs:0x30D6], 0
    pop ax
    ret
offset_is 0x0070

gap_to 0x3231
display_init:
    pushf
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov ah, 0x12
    int 0x18
    mov ah, 0x42
    mov ch, 0xC0
    int 0x18
    mov ah, 0x40
    int 0x18
    mov al, 0x41
    out 0x6A, al
    mov al, 0x01
    out 0x6A, al
    mov al, 0x00
    out 0xA4, al
    mov [0x327B], al
    mov al, 0x01
    out 0xA6, al
    mov [0x327C], al
    mov cl, 0
offset_is 0x325F
    call clear_pages
    xor ax, ax
    mov es, ax
    mov al, [es:0x054D]
    and al, 0x04
    jz .im
    mov al, 0x40
.im:
    mov [0x3327], al
offset_is 0x3273
    call scroll_reset
    pop es
    pop ds
    popa
    popf
    ret
offset_is 0x327B
    db 0, 1

offset_is 0x327D
scroll_reset:
    pushf
    pusha
    push ds
    xor ax, ax
    mov bx, cs
    mov ds, bx
    mov [0x331B], ax
    mov [0x331D], al
    mov [0x3320], ax
    mov [0x3322], al
    mov word [0x331E], 400
    mov [0x3323], ax
    mov [0x3325], ax
    call scroll
    pop ds
    popa
    popf
    ret

offset_is 0x32A5
scroll:
    call scroll_update
    call scroll_apply
    ret

offset_is 0x32AC
scroll_update:
    pushf
    pusha
    push ds
    push es
    mov bx, cs
    mov ds, bx
    mov es, bx
    test ax, ax
    js .back
    push ax
    mov bx, 40
    mul bx
    add [0x331B], ax
    pop ax
    add [0x3323], ax
    sub [0x331E], ax
    ja .top
    sub word [0x3323], 400
    sub word [0x331B], 16000
    add word [0x331E], 400
    jmp short .top
.back:
    neg ax
    push ax
    mov bx, 40
    mul bx
    sub [0x331B], ax
    pop ax
    add [0x331E], ax
    sub [0x3323], ax
    jae .top
    add word [0x3323], 400
    add word [0x331B], 16000
    sub word [0x331E], 400
.top:
    mov ax, [0x331B]
    shl ax, 1
    mov [0x3325], ax
    pop es
    pop ds
    popa
    popf
    ret

gap_to 0x331B
    times 13 db 0
offset_is 0x3328
scroll_apply:
    pusha
    push ds
    push es
    push ds
    push cs
    pop ds
    xor bx, bx
    mov cl, 4
    mov si, 0x331B
    mov al, [si]
    call gdc_param
    inc bx
    mov al, [si+1]
    call gdc_param
    inc bx
    mov al, [si+3]
    shl al, cl
    or al, [si+2]
    call gdc_param
    inc bx
    mov ax, [si+3]
    shr ax, cl
    mov dl, [0x3327]
    or al, dl
    call gdc_param
    inc bx
    mov al, [si+5]
    call gdc_param
    inc bx
    mov al, [si+6]
    call gdc_param
    inc bx
    mov al, [si+8]
    shl al, cl
    or al, [si+7]
offset_is 0x3373
    call gdc_param
    inc bx
    mov ax, [si+8]
    shr ax, cl
    or al, dl
    call gdc_param
    pop ds
    pop es
    pop ds
    popa
    ret

gap_to 0x338B
gdc_param:
    push ax
    mov al, bl
    or al, 0x70
    out 0xA2, al
    pop ax
    out 0xA0, al
    ret

offset_is 0x3396
clear_pages:
    pushf
    push ax
    call flip_pages
    call clear_page
    call flip_pages
    call clear_page
    pop ax
    popf
    ret

offset_is 0x33A7
clear_page:
    pushf
    pusha
    push es
    cld
    call set_tile_colour
    mov ax, 0xA800
    mov es, ax
    xor di, di
    mov cx, 16000
    mov al, 0x80
    out 0x7C, al
    rep stosw
    mov al, 0
    out 0x7C, al
    pop es
    popa
    popf
    ret

offset_is 0x33C6
flip_pages:
    pushf
    push ax
    push ds
    mov ax, cs
    mov ds, ax
    mov al, [0x327B]
    xor al, 1
    out 0xA4, al
    mov [0x327B], al
    mov al, [0x327C]
    xor al, 1
    out 0xA6, al
    mov [0x327C], al
    pop ds
    pop ax
    popf
    ret

offset_is 0x33E5
find_mag_header:
    cld
.next:
    cmp byte [bx], 0
    je .found
    inc bx
offset_is 0x33EC
    jnz .next
    push ax
    mov ax, ds
    add ax, 0x1000
    mov ds, ax
    pop ax
offset_is 0x33F7
    jmp short .next
.found:
    ret

gap_to 0x3A76
set_tile_colour:
    push ax
    push cx
    mov [cs:0x3AA8], cl
    mov al, 0xC0
    out 0x7C, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    mov al, 0
    out 0x7C, al
    pop cx
    pop ax
    ret
gap_to 0x3AA8
    db 0
)";
}
