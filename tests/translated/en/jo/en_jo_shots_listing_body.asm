%ifnmacro offset_is
    ; assembled alone: the head at 3F21h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 03F21h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x3F21
    ret
    offset_is 0x3F22
spiral:
    mov ax, [0x2A15]
    mov [si+0x14], ax
    mov ax, [0x2A17]
    sub ax, 0x0A
    mov [si+0x18], ax
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x3F3E
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x3F5D
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    inc word [si+0x0A]
    add byte [si+1], 0x0A
    add byte [si+4], 5
    adc byte [si+5], 5
    jnc keep
    offset_is 0x3F80
    mov byte [si], 0
    ret
    offset_is 0x3F84
keep:
    ret
    offset_is 0x3F85
circling:
    cmp byte [si+9], 0
    jnz .not0
    jmp .state0
.not0:
    cmp byte [si+9], 1
    jz .chase
    jmp .state2
    nop
    nop
.chase:
    mov di, [si+0x1E]
    mov ax, [di+0x2A]
    shl ax, 1
    shl ax, 1
    mov cx, ax
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [di+0x2E]
    sub dx, [si+0x18]
    cmp byte [di+2], 0
    jz .lost
    cmp byte [di+3], 0
    jz .lost
    cmp byte [di+3], 0xFF
    jz .lost
    cmp byte [di+8], 1
    jnz .lost
    cmp byte [si+3], 1
    jnz .aim
.lost:
    mov byte [si+2], 0
    mov byte [si+4], 0x11
    mov byte [si+5], 0x14
    mov byte [si+9], 2
    mov word [si+0x0A], 0
    mov ax, [0x2A15]
    shl ax, 1
    shl ax, 1
    mov cx, ax
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [0x2A17]
    sub dx, 0x3C
    offset_is 0x4000
    sub dx, [si+0x18]
    call 0x6D40
    offset_is 0x4006
    mov dl, 0
    mov ah, [si+1]
    sub ah, 0x80
    cmp al, ah
    jb .sense
    cmp al, [si+1]
    ja .sense
    mov dl, 1
.sense:
    mov [si+0x1C], dl
    ret
    nop
.aim:
    call 0x6D40
    offset_is 0x4021
    mov [si+1], al
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x4031
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    ret
.state2:
    mov cx, [0x2A15]
    shl cx, 1
    shl cx, 1
    mov ax, [si+0x14]
    shl ax, 1
    shl ax, 1
    sub cx, ax
    mov dx, [0x2A17]
    sub dx, 0x3C
    sub dx, [si+0x18]
    mov ax, cx
    add ax, 8
    mov bx, dx
    add bx, 8
    or ax, bx
    cmp ax, 0x0F
    ja .far
    mov byte [si+9], 0
    mov word [si+0x0A], 0
.far:
    call 0x6D40
    offset_is 0x407C
    mov bl, al
    add bl, 8
    and bl, 0xF0
    mov bh, [si+1]
    add bh, 8
    and bh, 0xF0
    cmp bl, bh
    jz .straight
    cmp word [si+0x0A], 0x0A
    ja .straight
    cmp byte [si+0x1C], 0
    jz .plus
    sub byte [si+1], 0x10
    jmp short .step
.plus:
    add byte [si+1], 0x10
    jmp short .step
.straight:
    mov [si+1], al
.step:
    mov word [si+0x0C], 0
    mov word [si+0x0E], 0
    call 0x4199
    offset_is 0x40B9
    mov ax, [si+0x0C]
    add [si+0x14], ax
    mov ax, [si+0x0E]
    add [si+0x18], ax
    add [si+0x18], ax
    add [si+0x18], ax
    inc word [si+0x0A]
    ret
.state0:
    cmp byte [0x25FB], 1
    jnz .circle
    mov di, 0x745D
    mov cx, 25
.next:
    cmp byte [di+2], 1
    jnz .skip
    cmp byte [di+3], 0xFF
    jz .skip
    mov al, [di+1]
    and al, 0x7C
    jz .skip
    cmp byte [di+8], 1
    jnz .skip
    mov ax, [di+0x2E]
    mov bx, [0x29F9]
    cmp ax, bx
    jb .skip
    add bx, 0xC8
    cmp ax, bx
    ja .skip
    mov ax, [di+0x2A]
    mov bx, [0x29F7]
    cmp ax, bx
    jb .skip
    add bx, 0x50
    cmp ax, bx
    ja .skip
    mov al, 1
    call 0x5C33
    offset_is 0x411F
    jc .done
    jmp short .take
    nop
    nop
.skip:
    add di, 0x80
    offset_is 0x4129
    loop .next
.done:
    jmp short .circle
.take:
    mov [si+0x1E], di
    mov byte [si+9], 1
    mov word [si+0x0A], 0
    mov byte [si+4], 0x23
    mov byte [si+5], 0x28
    mov byte [si+2], 5
.circle:
    mov bx, [si+0x0A]
    shl bx, 1
    shl bx, 1
    add bx, 0x2837
    inc word [si+0x0A]
    and word [si+0x0A], 0x1F
    mov cx, [bx]
    mov dx, [bx+2]
    mov ax, [0x2A15]
    sub ax, [0x260D]
    sar ax, 1
    jz .place
    mov byte [si+1], 0x40
    jns .place
    mov byte [si+1], 0xC0
.place:
    add ax, cx
    add ax, [0x260D]
    mov [si+0x14], ax
    mov ax, [0x2A17]
    sub ax, [0x260F]
    sar ax, 1
    add ax, [0x260F]
    add ax, dx
    sub ax, 0x3C
    mov [si+0x18], ax
    ret
    gap_to 0x4199
    offset_is 0x4199
step:
    mov ah, 0
    mov al, [si+1]
    shl ax, 1
    shl ax, 1
    mov bp, ax
    add bp, 0x1E10
    mov ax, [cs:bp]
    cmp ax, 0x8000
    ja .xneg
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+4]
    mul dx
    add [si+0x16], ax
    adc [si+0x0C], dx
    jmp short .y
.xneg:
    neg ax
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+4]
    mul dx
    sub [si+0x16], ax
    jae .xdone
    dec word [si+0x0C]
.xdone:
    sub [si+0x0C], dx
.y:
    mov ax, [cs:bp+2]
    cmp ax, 0x8000
    ja .yneg
    shr ax, 1
    shr ax, 1
    mov dh, 0
    mov dl, [si+5]
    mul dx
    add [si+0x1A], ax
    adc [si+0x0E], dx
    ret
.yneg:
    neg ax
    shr ax, 1
    shr ax, 1
    mov dh, 0
    nop
    offset_is 0x4200
lower_y:
    mov dl, [si+5]
    mul dx
    sub [si+0x1A], ax
    jae .done
    dec word [si+0x0E]
.done:
    sub [si+0x0E], dx
    ret
    offset_is 0x4211
