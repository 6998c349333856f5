; The exit-handler call (4BCEh, with the inner entry 4C00h): a serial id
; marked finished, the hurt timer and the strength cleared, the handler
; far-called through the code segment's pointer with every register, DS
; and ES kept. The marked byte is addressed as id + DDh (the same byte as
; 80DDh + id - 8000h), which fits the routine's bytes.
%ifnmacro offset_is
    ; assembled alone: the head at 4BCEh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04BCEh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4BCE
    pusha
    push ds
    push es
    mov ax, [si+62]
    cmp ax, 0xFFFF
    je .done
    test ax, 0x8000
    jz .done
    xchg ax, di
    mov byte [di+0x00DD], 0xFF
.done:
    pop es
    pop ds
    popa
    pusha
    push ds
    push es
    mov byte [si+23], 0
    mov byte [si+3], 0
    mov ax, [si+54]
    mov [cs:0x08F4], ax
    mov ax, [si+56]
    mov [cs:0x08F2], ax
    offset_is 0x4C00

%include "en_jo_object_call.inc"

    offset_is 0x4C17
%include "en_jo_restore.inc"

    offset_is 0x4C1B
