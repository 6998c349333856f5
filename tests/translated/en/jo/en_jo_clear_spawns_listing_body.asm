; The removal of the schedule's objects (51FFh).
%ifnmacro offset_is
    ; assembled alone: the head at 51FFh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 051FFh
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

    offset_is 0x51FF
clear_spawns:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov si, 0x745D
    mov cx, 25
.rec:
    cmp byte [si+2], 1
    jne .next
    cmp byte [si+18], 1
    jne .next
    mov byte [si+2], 0
    mov ax, [si+62]
    test ax, 0x8000
    jnz .next
    mov di, ax
    mov byte [di+0x82DD], 0
.next:
    add si, 0x80
    nop
    offset_is 0x5233
    loop .rec
    xor ax, ax
    mov di, 0x80DD
    mov cx, 0x80
    rep stosw
    mov di, 0x81DD
    mov cx, 0x80
    rep stosw
    pop es
    pop ds
    popa
    ret
    gap_to 0x524D
