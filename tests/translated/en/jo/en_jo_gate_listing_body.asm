; The gate at 0E6Ch: service AX of the driver's table, BP = 2n.
%ifnmacro offset_is
    ; assembled alone: the head at 0E6Ch and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 00E6Ch
    %include "../../../support/kt_listing_alone.inc"
    %define DRIVER 01000h
%endif

    offset_is 0x0E6C
gate:
    push bp
    push ds
    mov bp, DRIVER
    mov [cs:0x08F4], bp
    mov ds, bp
    shl ax, 1
    mov bp, ax
    mov ax, [ds:bp]
    pop ds
    mov [cs:0x08F2], ax
    call far [cs:0x08F2]
    offset_is 0x0E8A
    pop bp
    ret
    offset_is 0x0E8C
