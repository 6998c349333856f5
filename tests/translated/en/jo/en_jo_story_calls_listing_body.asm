; The story overlay's event entry (6BA6h) with the caller's AX, and the
; frame a story script runs (6BE7h): the vertical-sync count reset, the
; frame's second half, the trigger scan, the position sync, then a wait
; until four vertical syncs have passed. The event entry reads its word
; through SI = 2, which fits its bytes.
%ifnmacro offset_is
    ; assembled alone: the head at 6BA6h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 06BA6h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define STORY 02000h
%endif

    offset_is 0x6BA6
at_6ba6:
    pusha
    push ds
    push es
    push ax
    mov ax, DATA
    mov ds, ax
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov ax, STORY
    mov [cs:0x08F4], ax
    mov es, ax
    mov si, 2
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    pop ax
    call far [cs:0x08F2]
    offset_is 0x6BD7
    pop es
    pop ds
    popa
    ret
    offset_is 0x6BDB
    gap_to 0x6BE7
at_6be7:
    push ds
    mov ax, DATA
    mov ds, ax
    call 0x15B3
    offset_is 0x6BF0
    call 0x023B
    offset_is 0x6BF3
    call 0x3C2B
    offset_is 0x6BF6
    call 0x2785
    offset_is 0x6BF9
.wait:
    call 0x15AE
    offset_is 0x6BFC
    cmp ax, 4
    offset_is 0x6BFF
    jb .wait
    pop ds
    ret
    offset_is 0x6C03
