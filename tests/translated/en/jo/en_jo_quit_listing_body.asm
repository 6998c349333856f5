; jo_quit at 0E5Bh: the byte after its INT 21h (0E6Bh) is never reached and
; not described.
%ifnmacro offset_is
    ; assembled alone: the head at 0E5Bh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 00E5Bh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x0E5B
quit:
    mov ax, DATA
    mov ds, ax
    call 0x696D
    offset_is 0x0E63
    call 0x1629
    offset_is 0x0E66
    mov ax, 0x4C00
    int 0x21
    offset_is 0x0E6B
    gap_to 0x0E6C
