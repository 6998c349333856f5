%ifnmacro offset_is
    ; assembled alone: the head at 43D2h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 043D2h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x43D2
ladder_column:
    mov byte [0x25FF], 0
    mov cx, [0x2A15]
    mov ax, cx
    and ax, 3
    jz .ret
    mov byte [0x25FF], 1
    mov dx, [0x2A17]
    sub dx, 0x14
    call 0x3CD7
    and al, 0x20
    jnz .ret
    mov byte [0x25FF], 0
    mov byte [0x2601], 0
    mov byte [0x2600], 0xFF
.ret:
    ret
