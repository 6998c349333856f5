; A driver-service wrapper at WRAPPER_AT: every register saved, AX =
; service WRAPPER_SERVICE (WRAPPER_LOADS 1: DS:SI = the stage palette
; first; 2: DS:SI and DI = the slot tables), the gate called, returning at
; WRAPPER_RETURN.
%ifnmacro offset_is
    ; assembled alone: the first wrapper's head at 6A5Eh and a stand-in for the data segment (the tests put the
    ; head, the wrapper's values and the segment before this text, which skips this block)
    %define KT_ORIGIN 06A5Eh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define WRAPPER_AT 06A5Eh
    %define WRAPPER_SERVICE 13
    %define WRAPPER_LOADS 1
    %define WRAPPER_RETURN 06A6Fh
%endif

    offset_is WRAPPER_AT
    pusha
    push ds
    push es
%if WRAPPER_LOADS
    mov ax, DATA
    mov ds, ax
%endif
%if WRAPPER_LOADS == 1
    mov si, 0x858F
%elif WRAPPER_LOADS == 2
    mov si, 0x2AF1
    mov di, 0x2A99
%endif
    mov ax, WRAPPER_SERVICE
    call 0x0E6C
    offset_is WRAPPER_RETURN
%include "en_jo_restore.inc"
