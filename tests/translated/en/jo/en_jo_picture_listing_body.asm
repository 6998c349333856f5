; The picture after a cleared stage with the text row fill, from 62B6h
; to 6355h.
%ifnmacro offset_is
    ; assembled alone: the head at 62B6h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 062B6h
    %include "../../../support/kt_listing_alone.inc"
%endif

; The 186's instructions.
cpu 186

    offset_is 0x62B6
show_picture:
    pusha
    push ds
    push es
    mov al, 0
    out 0xA4, al
    out 0xA6, al
    mov ah, 0
    mov al, [0x2A87]
    dec al
    shl ax, 1
    mov si, 0xA24E
    add si, ax
    mov dx, [si]
    cmp dx, 0xFFFF
    jz .end
    push dx
    call 0x198A
    pop dx
    mov ax, 3
    call 0x19A6
    mov ax, 3
    call 0x1A4C
    call 0x17E4
    mov ax, 0x17
    call 0x0E6C
    mov dx, 0x9CEE
    call 0x68A8
    mov dx, 0x9D1B
    call 0x69EF
    call 0x691B
    mov si, 0x85BF
    mov ax, 0x0D
    call 0x0E6C
.wait:
    push cx
    call 0x1BDB
    call 0x1DF5
    pop cx
    mov ax, [0x2A90]
    and ax, 0x30
    offset_is 0x6314
    jz .wait
    mov si, 0x85BF
    mov ax, 0x0E
    call 0x0E6C
    mov ax, 0x16
    call 0x0E6C
    mov ax, 2
    call 0x0E6C
.end:
    pop es
    pop ds
    popa
    ret
    offset_is 0x632F
fill_row24:
    pusha
    push ds
    push es
    mov ax, 0xA200
    mov es, ax
    mov di, 0x0F00
    mov cx, 0xA0
    mov al, 0x09
    rep stosb
    mov ax, 0xA000
    mov es, ax
    mov di, 0x0F00
    mov ax, 0x0080
    mov cx, 0x50
    rep stosw
    pop es
    pop ds
    popa
    ret
