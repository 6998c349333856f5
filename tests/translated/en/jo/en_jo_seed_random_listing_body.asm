; The seeding at 0E8Ch: the time, then the date, each into both halves.
%ifnmacro offset_is
    ; assembled alone: the head at 0E8Ch (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00E8Ch
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x0E8C
seed_random:
    pusha
    push ds
    push es
    mov ah, 0x2C
    int 0x21
    mov [cs:0x0F19], dx
    mov [cs:0x0F11], dx
    mov [cs:0x0F17], cx
    mov [cs:0x0F0F], cx
    mov ah, 0x2A
    int 0x21
    mov [cs:0x0F15], dx
    mov [cs:0x0F0D], dx
    mov [cs:0x0F13], cx
    mov [cs:0x0F0B], cx
    pop es
    pop ds
    popa
    ret
    offset_is 0x0EC3
