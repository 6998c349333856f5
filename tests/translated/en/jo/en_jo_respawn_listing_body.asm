; The respawn countdowns (4A8Fh) of the serial spawn ids that are finished
; (state FFh): each delay lowered by one, the state back to 0 when it runs
; out. The displacement forms fill the routine's bytes.
%ifnmacro offset_is
    ; assembled alone: the head at 4A8Fh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04A8Fh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x4A8F
    mov ax, DATA
    mov ds, ax
    mov bp, 0x80DD
    mov di, 0x81DD
    mov cx, 256
.next:
    cmp byte [ds:bp], 0xFF
    jne .on
    cmp byte [byte di+0], 0
    je .on
    dec byte [word di+0]
    jnz .on
    mov byte [ds:bp], 0
.on:
    inc di
    inc bp
    offset_is 0x4AB7
    loop .next
    ret
