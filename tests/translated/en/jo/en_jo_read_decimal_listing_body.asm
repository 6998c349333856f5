; The decimal reader at 08FEh: the digit test subtracts 30h and compares
; with 9, so a character below 30h fails as one above 39h does.
%ifnmacro offset_is
    ; assembled alone: the head at 08FEh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 008FEh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x08FE
read_decimal:
    xor bx, bx
    lodsb
    sub al, 0x30
    cmp al, 9
    ja .none
    mov bl, al
.digit:
    lodsb
    sub al, 0x30
    cmp al, 9
    ja .done
    shl bl, 1
    mov ah, bl
    shl bl, 1
    shl bl, 1
    add bl, ah
    add bl, al
    offset_is 0x091C
    jmp .digit
.done:
    dec si
    clc
    mov al, bl
    ret
.none:
    dec si
    xor al, al
    stc
    ret
