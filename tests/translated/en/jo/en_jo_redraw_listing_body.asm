%ifnmacro offset_is
    ; assembled alone: the head at 65FDh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 065FDh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x65FD
redraw:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    call 0x55A7
    offset_is 0x6608
    mov byte [0x2A29], 0
    mov byte [0x2A25], 1
    mov byte [0x2A26], 1
    mov byte [0x2A27], 1
    pop es
    pop ds
    popa
    ret
    offset_is 0x6620
