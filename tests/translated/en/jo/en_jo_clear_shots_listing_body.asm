%ifnmacro offset_is
    ; assembled alone: the head at 2678h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 02678h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x2678
clear_shots:
    pusha
    push ds
    push es
    mov si, 0x733D
    mov cx, 9
.next:
    mov byte [si], 0
    add si, 0x20
    loop .next
    pop es
    pop ds
    popa
    ret
    offset_is 0x268D
