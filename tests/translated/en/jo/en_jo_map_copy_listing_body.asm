; The map copy saved (5C4Ch) and restored (5C64h).
%ifnmacro offset_is
    ; assembled alone: the head at 5C4Ch and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 05C4Ch
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

    offset_is 0x5C4C
save_map:
    pusha
    push ds
    push es
    mov ax, MAP
    mov ds, ax
    mov es, ax
    xor si, si
    mov di, 0x7804
    mov cx, 0x3C02
    rep movsw
    pop es
    pop ds
    popa
    ret
    offset_is 0x5C64
restore_map:
    pusha
    push ds
    push es
    mov ax, MAP
    mov ds, ax
    mov es, ax
    mov si, 0x7804
    xor di, di
    mov cx, 0x3C02
    rep movsw
    pop es
    pop ds
    popa
    ret
    offset_is 0x5C7C
