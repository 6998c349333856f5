%ifnmacro offset_is
    ; assembled alone: the head at 1387h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 01387h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x1387
write_continue:
    inc dx
    mov [cs:0x08F6], cx
    mov [cs:0x08F8], ax
    call 0x13A7
    offset_is 0x1394
    jb .ret
    push ds
    push dx
    push es
    pop ds
    mov dx, bx
    times 2 nop
    call 0x13BC
    offset_is 0x13A1
    pop dx
    pop ds
    call 0x1404
    offset_is 0x13A6
.ret:
    ret
    offset_is 0x13A7
create_file:
    push ax
    push bx
    push cx
    push dx
    mov ax, 0x3C00
    mov cx, 0
    int 0x21
    mov [cs:0x08FC], ax
    pop dx
    pop cx
    pop bx
    pop ax
    ret
    offset_is 0x13BC
write_file:
    push ax
    push bx
    push cx
    push dx
    mov cx, [cs:0x08F8]
    jcxz .last
.piece:
    push cx
    mov bp, dx
    mov ah, 0x40
    mov bx, [cs:0x08FC]
    mov cx, 0x8000
    int 0x21
    jb .failed
    add ax, 0x0F
    mov cl, 4
    shr ax, cl
    mov cx, ds
    add cx, ax
    mov ds, cx
    mov dx, bp
    pop cx
    times 4 nop
    offset_is 0x13EC
    loop .piece
.last:
    mov ah, 0x40
    mov bx, [cs:0x08FC]
    mov cx, [cs:0x08F6]
    int 0x21
.end:
    pop dx
    pop cx
    pop bx
    pop ax
    ret
.failed:
    pop cx
    jmp .end
    offset_is 0x1404
close_file:
    push ax
    push bx
    push cx
    push dx
    mov bx, [cs:0x08FC]
    or bx, bx
    jz .clear
    mov ah, 0x3E
    int 0x21
.clear:
    mov word [cs:0x08FC], 0
    pop dx
    pop cx
    pop bx
    pop ax
    ret
    offset_is 0x1421
