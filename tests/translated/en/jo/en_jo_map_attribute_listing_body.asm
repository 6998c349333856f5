; The map attribute lookup (3CD7h).
%ifnmacro offset_is
    ; assembled alone: the head at 3CD7h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 03CD7h
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

    offset_is 0x3CD7
map_attribute:
    cmp dx, 0x8000
    jbe .in
    xor ax, ax
    ret
.in:
    push ds
    push dx
    push cx
    mov ax, [0x2A93]
    shr dx, 4
    mul dx
    shr cx, 2
    add ax, cx
    mov cx, [0x2A97]
    add ax, cx
    add ax, 4
    mov si, ax
    shl cx, 1
    add cx, 4
    mov ax, MAP
    mov ds, ax
    xor ax, ax
    cmp si, cx
    jae .out
    mov al, [si]
.out:
    pop cx
    pop dx
    pop ds
    ret
    gap_to 0x3D13
