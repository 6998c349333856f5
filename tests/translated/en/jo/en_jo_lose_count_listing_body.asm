%ifnmacro offset_is
    ; assembled alone: the head at 5B7Ah (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 05B7Ah
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x5B7A
lose_count:
    mov byte [0x2965], 0xFF
    mov byte [0x2966], 0
    sub [0x29E3], al
    jnb .kept
    offset_is 0x5B8A
    jmp 0x010F
.kept:
    ret
    offset_is 0x5B8E
