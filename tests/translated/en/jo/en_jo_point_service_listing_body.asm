; The point test as a host service (5058h): DS the program's data.
%ifnmacro offset_is
    ; assembled alone: the head at 5058h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 05058h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x5058
at_5058:
    push ds
    mov ax, DATA
    mov ds, ax
    call 0x488A
    offset_is 0x5061
    pop ds
    ret
    offset_is 0x5063
