%ifnmacro offset_is
    ; assembled alone: the head at 32B0h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 032B0h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x32B0
bounds:
    mov dx, [0x2A0D]
    test dx, dx
    jns .down
    mov ax, [0x2A09]
    test ax, ax
    jns .x
    cmp ax, 0xFFCE
    ja .x
    mov word [0x2A09], 0xFFCE
    mov word [0x2A0D], 0
    jmp .x
.down:
    mov ax, [0x2A09]
    cmp ax, 0x8000
    ja .x
    add ax, dx
    cmp ax, 0x00C0
    jb .x
    cmp ax, 0x8000
    ja .x
    mov word [0x2A09], 0x00C0
    mov word [0x2A0D], 0
    call 0x3A08
    offset_is 0x32F5
.x:
    mov dx, [0x2A0B]
    test dx, dx
    jz .end
    js .left
    mov ax, [0x2A07]
    add ax, dx
    cmp ax, 0x48
    jbe .end
    mov word [0x2A07], 0x48
    jmp .stop
.left:
    mov ax, dx
    neg ax
    cmp [0x2A07], ax
    jae .end
    mov word [0x2A07], 0
.stop:
    mov word [0x2A0B], 0
    mov word [0x2A0F], 0x8000
.end:
    ret
    gap_to 0x334D
    offset_is 0x334D
scroll:
    cmp byte [0x2A26], 0
    jnz .move_x
    mov ax, [0x2A07]
    mov dx, [0x2A0B]
    cmp ax, 0x20
    jae .right
    test dx, dx
    jns .right
    mov ax, dx
    neg ax
    cmp [0x29F7], ax
    jb .zero_x
    add [0x29F7], dx
    jmp .y
.zero_x:
    mov word [0x29F7], 0
    jmp .move_x
.right:
    cmp ax, 0x28
    jbe .move_x
    test dx, dx
    js .move_x
    mov ax, [0x2A93]
    sub ax, 0x14
    shl ax, 1
    shl ax, 1
    add dx, [0x29F7]
    cmp dx, ax
    jae .move_x
    mov [0x29F7], dx
    jmp .y
.move_x:
    mov ax, [0x2A07]
    add ax, [0x2A0B]
    cmp ax, 0xFFF7
    jbe .set_x
    xor ax, ax
.set_x:
    mov [0x2A07], ax
.y:
    cmp byte [0x2A27], 0
    jnz .move_y
    mov ax, [0x2A09]
    cmp ax, 0x8000
    ja .move_y
    mov dx, [0x2A0D]
    cmp ax, 0x40
    ja .down
    test dx, dx
    jns .down
    mov ax, dx
    neg ax
    cmp [0x29F9], ax
    jb .zero_y
    add [0x29F9], dx
    ret
.zero_y:
    mov word [0x29F9], 0
    jmp .move_y
.down:
    cmp ax, 0x70
    jbe .move_y
    test dx, dx
    js .move_y
    mov ax, [0x2A95]
    sub ax, 0x0C
    shl ax, 1
    shl ax, 1
    shl ax, 1
    shl ax, 1
    add dx, [0x29F9]
    cmp dx, ax
    jae .move_y
    mov [0x29F9], dx
    ret
.move_y:
    mov dx, [0x2A0D]
    test dx, dx
    jns .fall
    mov ax, dx
    neg ax
    sub [0x2A09], ax
    mov ax, [0x2A09]
    test ax, ax
    jns .end
    cmp ax, 0xFFCE
    ja .end
    mov word [0x2A09], 0xFFCE
    mov word [0x2A0D], 0
    ret
.fall:
    add [0x2A09], dx
    mov ax, [0x2A09]
    cmp ax, 0x00C0
    jb .end
    cmp ax, 0x8000
    ja .end
    mov word [0x2A09], 0x00C0
    mov word [0x2A0D], 0
    call 0x329A
    offset_is 0x344E
.end:
    ret
    gap_to 0x3A08
    offset_is 0x3A08
reset:
    cmp byte [0x2A2A], 1
    jz .keep
    mov al, 0
    call 0x5BFC
    offset_is 0x3A14
    mov byte [0x25F0], 0
.keep:
    mov word [0x29EF], 1
    mov word [0x2A0F], 0x8000
    mov word [0x2A11], 0x8000
    mov word [0x2A0B], 0
    mov word [0x2A0D], 0
    mov byte [0x29F6], 0
    mov word [0x25F3], 0
    mov byte [0x29F5], 0
    mov byte [0x29F4], 0
    mov byte [0x25F6], 0
    mov byte [0x25F8], 0
    mov byte [0x25F9], 0
    mov byte [0x25FB], 0
    mov byte [0x25FC], 0
    call 0x2678
    offset_is 0x3A68
    ret
    offset_is 0x3A69
