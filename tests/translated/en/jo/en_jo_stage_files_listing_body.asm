; The stage-file services from 67E4h to 6873h: the list of ten words and
; the four services of one loader each, every stated return offset pinned
; by offset_is. The loaders are called at their offsets.
%ifnmacro offset_is
    ; assembled alone: the head at 67E4h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 067E4h
    %include "../../../support/kt_listing_alone.inc"
%endif

; One word of the list (%1 its place): MOV DX,[SI+k]; CMP DX,FFFFh; JE
; the next; CALL the loader %2, returning at %3.
%macro file_step 3
    mov dx, [si+%1]
    cmp dx, 0xFFFF
    je %%next
    call %2
    offset_is %3
%%next:
%endmacro
; A slot pair (%1 its place): the name, then MOV BX,[SI+k+2]; MOV AX,slot
; %2; CALL the loader %3, returning at %4.
%macro slot_step 4
    mov dx, [si+%1]
    cmp dx, 0xFFFF
    je %%next
    mov bx, [si+%1+2]
    mov ax, %2
    call %3
    offset_is %4
%%next:
%endmacro
; A service at %1: PUSHA; PUSH DS; PUSH ES, the loader %2 called, returning
; at %3 (the restore follows).
%macro service 3
    offset_is %1
    pusha
    push ds
    push es
    call %2
    offset_is %3
%endmacro

    offset_is 0x67E4
    pusha
    push ds
    push es
    file_step 0, 0x17B8, 0x67F1
    file_step 2, 0x1811, 0x67FC
    file_step 4, 0x175A, 0x6807
    file_step 6, 0x18EB, 0x6812
    slot_step 8, 3, 0x1680, 0x6823
    slot_step 12, 4, 0x1680, 0x6834
    slot_step 16, 5, 0x1680, 0x6845
%include "en_jo_restore.inc"
    service 0x6849, 0x17B8, 0x684F
%include "en_jo_restore.inc"
    service 0x6853, 0x175A, 0x6859
%include "en_jo_restore.inc"
    service 0x685D, 0x1811, 0x6863
%include "en_jo_restore.inc"
    offset_is 0x6867
    pusha
    push ds
    push es
    mov ax, cx
    call 0x1680
    offset_is 0x686F
%include "en_jo_restore.inc"
    offset_is 0x6873
