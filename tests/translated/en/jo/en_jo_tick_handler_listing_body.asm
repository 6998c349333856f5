; The contact-handler call (4C1Bh): the record's box at its asked place
; against the player's body (DI kept around the compares), then the
; record's tick handler with the host register set, every register, DS and
; ES kept around it.
%ifnmacro offset_is
    ; assembled alone: the head at 4C1Bh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04C1Bh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4C1B
    cmp byte [si], 1
    jne .ret
    cmp byte [si+9], 1
    jne .ret
    mov cx, [word si+42]
    add cx, [word si+34]
    mov dx, [word si+46]
    add dx, [word si+36]
    mov bx, dx
    mov ax, cx
    sub ax, [word si+38]
    add cx, [si+38]
    sub bx, [si+40]
    add bx, 2
    add dx, 4
    push di
    mov di, [0x2A15]
    sub di, 2
    cmp di, cx
    ja .out
    add di, 4
    cmp di, ax
    jb .out
    mov di, [0x2A17]
    cmp di, bx
    jb .out
    sub di, 0x14
    cmp byte [0x29F4], 1
    je .crouch
    sub di, 0x0E
.crouch:
    cmp di, dx
    jbe .touch
.out:
    pop di
.ret:
    ret
.touch:
    pop di
    pusha
    push ds
    push es
    mov ax, [si+58]
    mov [cs:0x08F4], ax
    mov ax, [si+60]
    mov [cs:0x08F2], ax

%include "en_jo_object_call.inc"

    offset_is 0x4CA1
    pop es
    pop ds
    popa
    ret
    offset_is 0x4CA5
