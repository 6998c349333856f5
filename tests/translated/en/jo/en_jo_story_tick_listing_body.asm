; The story tick (3C2Bh): the trigger boxes of the current section's list
; that hold the player's cell, each handler far-called with every register
; kept around it, then the main entry. Each record's words go through AX
; (one read serves the end test and the x compare), the list word through
; XCHG and an 8-bit displacement, the data segment through the stack, and
; the main entry's word through SI = 0: the forms that bring the returns to
; their offsets.
%ifnmacro offset_is
    ; assembled alone: the head at 3C2Bh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 03C2Bh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define STORY 02000h
%endif

    offset_is 0x3C2B
    pusha
    push ds
    push es
    mov bp, STORY
    mov [cs:0x08F4], bp
    mov es, bp
    mov cx, [0x2A15]
    shr cx, 2
    mov dx, [0x2A17]
    shr dx, 4
    mov ah, 0
    mov al, [0x29F2]
    shl ax, 1
    xchg si, ax
    mov si, [es:si+8]
.record:
    mov ax, [es:si]
    cmp ax, 0xFFFF
    je .main
    cmp cx, ax
    jb .next
    add ax, [es:si+4]
    cmp cx, ax
    ja .next
    mov ax, [es:si+2]
    cmp dx, ax
    jb .next
    add ax, [es:si+6]
    cmp dx, ax
    ja .next
    pusha
    push ds
    push es
    push strict word DATA
    pop ds
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov bp, si
    mov ax, [es:si+8]
    mov [cs:0x08F2], ax
    mov [cs:0x08F4], es
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x3CA0
    pop es
    pop ds
    popa
.next:
    add si, 10
    offset_is 0x3CA6
    jmp .record
.main:
    push strict word DATA
    pop ds
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov ax, STORY
    mov [cs:0x08F4], ax
    mov es, ax
    mov si, 0
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x3CD3
    pop es
    pop ds
    popa
    ret
    offset_is 0x3CD7
