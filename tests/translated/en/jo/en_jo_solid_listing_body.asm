%ifnmacro offset_is
    ; assembled alone: the head at 3928h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 03928h
    %include "../../../support/kt_listing_alone.inc"
    %define MAPSEG 01000h
%endif

    offset_is 0x3928
solid_at:
    or dx, dx
    jns .map
    xor ax, ax
    ret
.map:
    push dx
    push si
    push bx
    mov bl, 8
    test cl, 2
    jz .upper
    shr bl, 1
.upper:
    test dl, 8
    jz .cell
    shr bl, 2
.cell:
    mov ax, dx
    shr ax, 4
    mul word [0x2A93]
    mov si, cx
    shr si, 2
    add si, ax
    add si, [0x2A97]
    add si, 4
    mov ax, [0x2A97]
    shl ax, 1
    add ax, 4
    cmp si, ax
    mov al, 0
    jae .done
    push ds
    mov ax, MAPSEG
    mov ds, ax
    mov al, [si]
    pop ds
    and al, bl
.done:
    mov ah, 0
    pop bx
    pop si
    pop dx
    times 20 nop
    offset_is 0x398C
