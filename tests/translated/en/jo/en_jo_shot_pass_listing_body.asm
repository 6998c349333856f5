%ifnmacro offset_is
    ; assembled alone: the head at 3EE9h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 03EE9h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x3EE9
shot_pass:
    mov si, 0x733D
    mov cx, 9
.next:
    push cx
    push si
    cmp byte [si], 1
    jnz .clear
    cmp byte [si+7], 0
    jz .clear
    mov bl, [0x29EE]
    xor bh, bh
    shl bx, 1
    call [cs:bx+0x3F17]
.clear:
    mov byte [si+3], 0
    pop si
    pop cx
    add si, 0x20
    loop .next
    ret
    gap_to 0x3F17
