; The guarded load (1B54h) and the visual-scene overlay's loader (1BAFh),
; every stated return offset pinned by offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 1B54h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 01B54h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define ENEMY 03000h
    %define LIMIT 047D0h
    %define BUF 05000h
%endif

    offset_is 0x1B54
load_guarded:
    push es
    push di
    mov di, BUF
    mov es, di
    mov byte [es:0x9FFF], 0x5C
    pop di
    pop es
    push ds
    push es
    push es
    push cx
%include "en_jo_name_copy.inc"
    pop cx
    pop es
    mov dx, 0x9C70
    mov ax, DATA
    mov ds, ax
    call 0x0F68
    offset_is 0x1B84
    push di
    mov di, BUF
    mov es, di
    cmp byte [es:0x9FFF], 0x5C
    pop di
    je .ok
    mov ax, DATA
    mov ds, ax
    mov dx, 0x2590
    mov ah, 0x09
    int 0x21
    nop
    offset_is 0x1BA0
    jmp near 0x0E5B
.ok:
    pop es
    pop ds
    mov ax, [cs:0x08F6]
    mov dx, [cs:0x08F8]
    ret
    offset_is 0x1BAF
load_vorada:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov dx, 0xA121
    mov ax, ENEMY
    mov es, ax
    xor bx, bx
    mov cx, LIMIT
    call 0x0F68
    offset_is 0x1BC7
%include "en_jo_restore.inc"
