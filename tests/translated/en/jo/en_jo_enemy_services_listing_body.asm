; The two service entries over them: the spawn without a carrier (6889h)
; and the overlay's init once more (6B4Ah).
%ifnmacro offset_is
    ; assembled alone: the head at 6889h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 06889h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x6889
at_6889:

%include "en_jo_save_seven.inc"

    mov ax, DATA
    mov ds, ax
    mov ah, 0xFF
    mov al, bl
    mov bl, dl
    mov dx, di
    call 0x4F64
    offset_is 0x68A0

%include "en_jo_restore_seven.inc"

    offset_is 0x68A8
    gap_to 0x6B4A
at_6b4a:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    call 0x4ECA
    offset_is 0x6B55
    pop es
    pop ds
    popa
    ret
    offset_is 0x6B59
