%ifnmacro offset_is
    ; assembled alone: the head at 2994h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 02994h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x2994
rope:
    mov ax, [0x2A90]
    and ax, 0x0020
    offset_is 0x299A
    jnz .hold
    cmp byte [0x2608], 1
    jz .thrown
    mov byte [0x2608], 0
    nop
    nop
    offset_is 0x29AA
    mov byte [0x2A34], 0
    ret
.thrown:
    mov byte [0x2608], 0
    mov byte [0x29F6], 1
    mov ax, [0x2A3C]
    or ax, ax
    jns .abs
    neg ax
.abs:
    cmp ax, 3
    jbe .off
    mov word [0x2A11], 0x7FF7
.off:
    mov byte [0x2A34], 0
    ret
.hold:
    cmp byte [0x2A34], 1
    jz .held
    ret
.held:
    mov byte [0x2608], 1
    mov word [0x2A0F], 0x8000
    mov word [0x2A11], 0x8000
    mov byte [0x25FB], 0
    mov ax, 0xFFFF
    cmp word [0x2A3C], 0x8000
    jbe .dir
    mov ax, 1
.dir:
    mov dl, [0x2A37]
    cmp dl, 0x70
    jb .step
    cmp dl, 0x90
    ja .step
    xor ax, ax
.step:
    mov [0x25F3], ax
    mov bl, [0x2A37]
    xor bh, bh
    shl bx, 2
    mov bp, bx
    add bp, 0x1E10
    mov ax, [cs:bp]
    imul word [0x2A35]
    add dx, [0x2A38]
    mov cx, dx
    mov ax, [cs:bp+2]
    mov dx, [0x2A35]
    shl dx, 1
    times 8 nop
    offset_is 0x2A42
    add dx, [0x2A35]
    imul dx
    add dx, [0x2A3A]
    mov [0x2A15], cx
    add dx, 0x28
    mov [0x2A17], dx
    mov ax, [0x2A15]
    sub ax, [0x2A07]
    times 4 nop
    offset_is 0x2A62
    sub ax, [0x29F7]
    sub ax, 4
    mov [0x2A0B], ax
    mov ax, [0x2A17]
    sub ax, [0x2A09]
    sub ax, [0x29F9]
    sub ax, 0x2F
    mov [0x2A0D], ax
    inc byte [0x2A3E]
    mov ax, [0x2A3C]
    or ax, ax
    offset_is 0x2A86
    jz .accel
    cmp ax, 0x8000
    ja .neg
    cmp byte [0x2A37], 0x80
    jb .count
    ja .accel
.neg:
    cmp byte [0x2A37], 0x80
    jb .accel
.count:
    and byte [0x2A3E], 3
    jz .angle
.accel:
    cmp byte [0x2A37], 0x80
    jnz .side
    mov ax, [0x2A3C]
    inc ax
    and ax, 0xFFFC
    jnz .angle
    mov word [0x2A3C], 0
    mov byte [0x2A37], 0x80
    jmp short .angle
.side:
    jb .below
    dec word [0x2A3C]
    jmp short .angle
.below:
    inc word [0x2A3C]
.angle:
    mov al, [0x2A3C]
    add [0x2A37], al
    ret
    gap_to 0x2AEC
