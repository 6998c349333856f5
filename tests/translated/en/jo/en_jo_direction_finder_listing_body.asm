%ifnmacro offset_is
    ; assembled alone: the head at 6D40h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 06D40h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x6D40
direction_to:
    push ds
    push es
    mov bx, cx
    mov cx, dx
    mov ax, cs
    mov ds, ax
    mov es, ax
    call worker
    offset_is 0x6D4F
    pop es
    pop ds
    ret
    offset_is 0x6D52
worker:
    or bx, bx
    jnz .slanted
    or cx, cx
    jnz .vertical
    mov al, 0
    stc
    ret
.vertical:
    mov al, 0x80
    jg .down
    mov al, 0
.down:
    clc
    ret
.slanted:
    or bx, bx
    js .left
    or cx, cx
    js .up_right
    mov ax, 0x0040
    jmp short .positive
.up_right:
    neg cx
    mov ax, 0x3F00
    jmp short .positive
.left:
    neg bx
    or cx, cx
    js .up_left
    mov ax, 0x3F80
    jmp short .positive
.up_left:
    neg cx
    mov ax, 0x00C0
.positive:
    or cx, cx
    jns .divide
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    shr cx, 1
    or bx, bx
    jnz .divide
    clc
    ret
.divide:
    push ax
    mov dx, 0
    mov ax, cx
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    shl ax, 1
    rcl dx, 1
    div bx
    nop
    nop
    nop
    mov bx, 0x6DE2
    mov cx, 0x40
    mov dl, 0
.next:
    cmp [bx], ax
    jae .found
    add bx, 2
    inc dl
    offset_is 0x6DD8
    loop .next
.found:
    pop ax
    xor dl, ah
    add al, dl
    clc
    ret
    gap_to 0x6DE2
    offset_is 0x6DE2
