; The decoder's loader at 198Ah: the driver area filled from the decoder's
; file, its return pinned by offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 198Ah and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 0198Ah
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define DRIVER 04000h
%endif

    offset_is 0x198A
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov dx, 0xA114
    mov ax, DRIVER
    mov es, ax
    xor bx, bx
    mov cx, 0x5A30
    call 0x0F68
    offset_is 0x19A2
%include "en_jo_restore.inc"
    offset_is 0x19A6
