; The random services at 5150h and 5154h. The pair's described
; instructions fill two bytes less than 515Bh-5161h and one less than
; 5165h-5171h: by the rule for stretches, NOPs before those calls.
%ifnmacro offset_is
    ; assembled alone: the head at 5150h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 05150h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x5150
random_service:
    call 0x0EC3
    offset_is 0x5153
    ret
    offset_is 0x5154
random_pair:
    test dl, dl
    jz .zero
    call 0x0EC3
    offset_is 0x515B
.second:
    push dx
    nop
    nop
    call 0x0EC3
    offset_is 0x5161
    pop ax
    mov dh, al
    ret
.zero:
    mov al, 0
    mov dl, dh
    inc dh
    mov ah, dh
    nop
    call 0x0EC3
    offset_is 0x5171
    cmp ah, dl
    offset_is 0x5173
    jne .second
    mov ah, dl
    mov dh, al
    call 0x0EC3
    offset_is 0x517C
    mov dh, ah
    ret
    offset_is 0x517F
