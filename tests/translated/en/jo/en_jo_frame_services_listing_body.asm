; The frame runners, the object-table clear, the slot sprite and the
; decoder call, from 6873h to 6CE3h. The slot sprite loads DS through BP
; (AH is already 0 for the index) and steps SI and DI by word immediates to
; fill its bytes up to the stated return.
%ifnmacro offset_is
    ; assembled alone: the head at 6873h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 06873h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define DRIVER 02000h
%endif

%macro saved_in_data 0
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
%endmacro
%macro restored 0
    pop es
    pop ds
    popa
    ret
%endmacro
    offset_is 0x6873
    pusha
    push ds
    push es
    mov ax, DATA
    mov es, ax
    mov di, 0x745D
    mov cx, 0x640
    xor ax, ax
    rep stosw
    restored
    offset_is 0x6889
    gap_to 0x6AB2
    saved_in_data
    call 0x5C4C
    offset_is 0x6ABD
    call 0x3B81
    offset_is 0x6AC0
    call 0x4F24
    offset_is 0x6AC3
    call 0x0276
    offset_is 0x6AC6
    restored
    offset_is 0x6ACA
    saved_in_data
    call 0x2785
    offset_is 0x6AD5
    call 0x0276
    offset_is 0x6AD8
    restored
    offset_is 0x6ADC
    saved_in_data
    call 0x5C4C
    offset_is 0x6AE7
    call 0x4F24
    offset_is 0x6AEA
    call 0x0276
    offset_is 0x6AED
    restored
    offset_is 0x6AF1
    gap_to 0x6C49
    pusha
    push ds
    push es
    mov ah, 0
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bp, DATA
    mov ds, bp
    mov al, bh
    shl ax, 1
    add si, ax
    shl ax, 1
    mov si, [si]
    add di, ax
    mov es, [di+2]
    mov di, [di]
    push dx
    mov ah, 0
    add si, strict word 8
    mov al, bl
    mov dx, 12
    mul dx
    add si, ax
    pop dx
    add di, [si+2]
    add di, strict word 0x40
    mov ax, es
    add ax, [si]
    mov ds, ax
    mov si, di
    mov ax, 0x11
    call 0x0E6C
    offset_is 0x6C90
    restored
    offset_is 0x6C94
    gap_to 0x6CCD
    mov ax, DRIVER
    mov [cs:0x08F4], ax
    mov word [cs:0x08F2], 0
    mov ax, cx
    call far [cs:0x08F2]
    offset_is 0x6CE2
    ret
    offset_is 0x6CE3
