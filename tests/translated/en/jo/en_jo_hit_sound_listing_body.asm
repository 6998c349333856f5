; The hit sound (4BADh) and the jump at 4ABAh to the mirror rule. The
; effect-0Bh path of the hit sound holds six NOPs before its call: the
; stated steps do not fill the bytes up to its return offset 4BCBh.
%ifnmacro offset_is
    ; assembled alone: the head at 4ABAh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04ABAh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4ABA
    jmp 0x3E18
    gap_to 0x4BAD
    offset_is 0x4BAD
    push bx
    push dx
    xor dh, dh
    cmp byte [si+14], 0x0F
    jne .other
    mov bx, 0x1A
    call 0x69AC
    offset_is 0x4BBD
    jmp .done
.other:
    mov bx, 0x0B
    times 6 nop
    call 0x69AC
    offset_is 0x4BCB
.done:
    pop dx
    pop bx
    ret
    offset_is 0x4BCE
