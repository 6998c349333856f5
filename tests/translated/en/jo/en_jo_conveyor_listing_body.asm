%ifnmacro offset_is
    ; assembled alone: the head at 4336h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04336h
    %include "../../../support/kt_listing_alone.inc"
    %define MAPSEG 01000h
%endif

    offset_is 0x4336
map_tile:
    push cx
    push dx
    push si
    push ds
    shr dx, 4
    mov ax, dx
    mul word [0x2A93]
    shr cx, 2
    add ax, cx
    mov si, ax
    mov ax, MAPSEG
    mov ds, ax
    mov al, [si+4]
    pop ds
    pop si
    pop dx
    pop cx
    ret
    gap_to 0x4358
    offset_is 0x4358
conveyor:
    pusha
    push ds
    push es
    cmp byte [0x2A31], 0
    jz .done
    mov word [0x2A2E], 0
    cmp byte [0x2A30], 0
    jnz .add
    mov cx, [0x2A15]
    sub cx, 3
    mov dx, [0x2A17]
    inc dx
    call 0x4336
    call 0x43B5
    mov bx, [0x2A2E]
    mov cx, [0x2A15]
    add cx, 2
    call 0x4336
    call 0x43B5
    mov ax, [0x2A2E]
    add ax, bx
    jnz .left
    mov word [0x2A2E], 0
    jmp short .add
.left:
    or bx, bx
    jz .add
    mov [0x2A2E], bx
.add:
    mov ax, [0x2A2E]
    add [0x2A0B], ax
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x43B5
    offset_is 0x43B5
conveyor_tile:
    cmp al, 0xF7
    jb .ret
    cmp al, 0xF9
    jbe .left
    cmp al, 0xFD
    jb .ret
    mov word [0x2A2E], 1
    ret
.left:
    mov word [0x2A2E], 0xFFFF
.ret:
    ret
    gap_to 0x43D2
