; The counter, score, query and player services, from 4FC1h to 6CF0h; the
; routines they call are the translation's.
%ifnmacro offset_is
    ; assembled alone: the head at 4FC1h and a stand-in for the data segment (the tests put the head and the
    ; segment before this text, which skips this block)
    %define KT_ORIGIN 04FC1h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

%include "en_jo_small_service.inc"
; A small service around a call: the move %1, the routine %2 called,
; returning at %3.
%macro wrap 3
    svc_in
    %1
    call %2
    offset_is %3
    svc_out
%endmacro

    offset_is 0x4FC1
    wrap {mov ax, dx}, 0x5AFC, 0x4FCC
    offset_is 0x4FCE
    wrap {mov al, dl}, 0x5B5F, 0x4FD9
    offset_is 0x4FDB
    wrap {mov al, dl}, 0x5BC2, 0x4FE6
    offset_is 0x4FE8
    wrap {mov ax, dx}, 0x5B8E, 0x4FF3
    offset_is 0x4FF5
    svc_in
    add [0x29EC], dx
    cmp word [0x29EC], 0x1F3F
    jbe .gauge_done
    mov word [0x29EC], 0x1F3F
.gauge_done:
    svc_out
    offset_is 0x500F
    wrap {mov al, dl}, 0x5C18, 0x501A
    offset_is 0x501C
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov [0x29EE], dl
    mov byte [0x2A33], 0
    mov word [0x2A3F], 0
    call 0x2678
    offset_is 0x5036
    cmp dl, 4
    jne .no_shot
    call 0x2CA9
    offset_is 0x503E
.no_shot:
%include "en_jo_restore.inc"
    offset_is 0x5042
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov byte [0x2A2A], 1
    mov dl, 7
    call 0x693C
    offset_is 0x5054
%include "en_jo_restore.inc"
    offset_is 0x5058
    gap_to 0x50EF
    push ds
    push si
    mov ax, DATA
    mov ds, ax
    call 0x3CD7
    offset_is 0x50F9
    mov dl, al
    pop si
    pop ds
    ret
    offset_is 0x50FE
    svc_in
    call 0x4336
    offset_is 0x5107
    mov dl, al
    svc_out
    offset_is 0x510B
    gap_to 0x52B6
    svc_in
    mov ax, [0x2A15]
    sub ax, cx
    xchg ax, cx
    mov ax, [0x2A17]
    sub ax, 0x19
    sub ax, dx
    mov dx, ax
    shl cx, 1
    shl cx, 1
    call 0x6D40
    offset_is 0x52D3
    mov dl, al
    svc_out
    offset_is 0x52D7
    mov ax, bx
    sub ax, cx
    xchg ax, cx
    shl cx, 1
    shl cx, 1
    mov ax, di
    sub ax, dx
    mov dx, ax
    call 0x6D40
    offset_is 0x52E9
    mov dl, al
    ret
    offset_is 0x52EC
    gap_to 0x53A6
    svc_in
    call 0x2F4F
    offset_is 0x53AF
    svc_out
    offset_is 0x53B1
    gap_to 0x6CE3
    svc_in
    call 0x1BDB
    offset_is 0x6CEC
    mov dx, ax
    svc_out
    offset_is 0x6CF0
