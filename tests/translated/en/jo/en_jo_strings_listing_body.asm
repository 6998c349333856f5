; The two string routines from 08A4h to 08F1h, every stated return offset
; and polling point pinned by offset_is, six NOPs before the driver call of
; each.
%ifnmacro offset_is
    ; assembled alone: the head at 08A4h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 008A4h
    %include "../../../support/kt_listing_alone.inc"
%endif

; One string routine %1: service %2, its call returning at %3, the loop's
; jump at %4.
%macro string_routine 4
%1:
    pusha
    push ds
    push es
    mov di, dx
.read:
    lodsb
    or al, al
    jz .end
    mov ah, 0x82
    mov dl, bl
    push bx
    mov bx, ax
    mov ax, %2
    times 6 nop
    call 0x0E6C
    offset_is %3
    pop bx
    add cx, 2
    offset_is %4
    jmp .read
.end:
    pop es
    pop ds
    popa
    ret
%endmacro

    offset_is 0x08A4
    string_routine string_27, 0x1B, 0x08C1, 0x08C5
    offset_is 0x08CB
    string_routine string_26, 0x1A, 0x08E8, 0x08EC
    offset_is 0x08F2
