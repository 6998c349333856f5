; The damage (5BE6h) and the setters of the lives and the tries (5BFCh, 5C0Ah).
%ifnmacro offset_is
    ; assembled alone: the head at 5BE6h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 05BE6h
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

    offset_is 0x5BE6
damage:
    mov byte [0x2967], 0xFF
    mov byte [0x2968], 0
    sub [0x29E2], al
    jnb .r
    mov byte [0x29E2], 0
.r:
    ret
    offset_is 0x5BFC
set_lives:
    mov byte [0x2967], 0xFF
    mov byte [0x2968], 0
    mov [0x29E2], al
    ret
    offset_is 0x5C0A
set_count:
    mov byte [0x2965], 0xFF
    mov byte [0x2966], 0
    mov [0x29E3], al
    ret
    offset_is 0x5C18
