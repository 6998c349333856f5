; The gauge tick (4286h) and the terrain hazard (42CDh).
%ifnmacro offset_is
    ; assembled alone: the head at 4286h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04286h
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

    offset_is 0x4286
gauge_tick:
    cmp byte [0x2A33], 1
    jnz .gauge
    mov ax, [0x2A3F]
    test al, 0x0F
    jnz .gauge
    push bx
    push dx
    mov bx, 0x26
    mov dh, 0
    call 0x69AC
    offset_is 0x429E
    pop dx
    pop bx
.gauge:
    cmp byte [0x2A2A], 1
    jz .ret
    mov ax, [0x29EC]
    cmp ax, 0x320
    ja .count
    test al, 0x0F
    jnz .count
    push bx
    push dx
    mov bx, 0x27
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
.count:
    dec word [0x29EC]
    jnz .ret
    mov byte [0x29E2], 0
.ret:
    ret
    gap_to 0x42CD
    offset_is 0x42CD
terrain:
    pusha
    push ds
    push es
    cmp byte [0x2A34], 0
    jnz .out
    mov bl, 0
    mov cx, [0x2A15]
    sub cx, 2
    mov dx, [0x2A17]
    sub dx, 6
    call 0x3CD7
    or bl, al
    add cx, 3
    call 0x3CD7
    or bl, al
    mov dx, [0x2A17]
    sub dx, 0x18
    cmp byte [0x29F4], 1
    jz .short
    sub dx, 0x0E
.short:
    sub cx, 3
    call 0x3CD7
    or bl, al
    add cx, 3
    call 0x3CD7
    or bl, al
    test bl, 0x80
    jz .out
    cmp word [0x29E0], 0
    jnz .out
    mov al, 0
    call 0x5BFC
.out:
    pop es
    pop ds
    popa
    ret
    gap_to 0x4336
