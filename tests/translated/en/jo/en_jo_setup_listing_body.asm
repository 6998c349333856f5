; The set-up (0E10h-0E5Bh) and the random number (0EC3h-0F0Bh), with NOPs
; before each of the random number's three loops where its instructions do
; not reach the stated jump.
%ifnmacro offset_is
    ; assembled alone: the head at 0E10h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00E10h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x0E10
system_init:
    pusha
    push ds
    push es
    mov dx, 0xA2D7
    mov ah, 0x09
    int 0x21
    call 0x15BB
    offset_is 0x0E1D
    call 0x0E8C
    offset_is 0x0E20
    mov ah, 0x12
    int 0x18
    mov ah, 0x0C
    int 0x18
    mov ah, 0x40
    int 0x18
    push es
    xor ax, ax
    mov es, ax
    or byte [es:0x0500], 0x20
    pop es
    mov ax, 0x000C
    call 0x0E6C
    offset_is 0x0E3E
    mov ah, 0x1C
    int 0x18
    mov ax, 0x0016
    call 0x0E6C
    offset_is 0x0E48
    mov ax, 0x0000
    call 0x0E6C
    offset_is 0x0E4E
    mov si, 0x855F
    mov ax, 0x000A
    call 0x0E6C
    offset_is 0x0E57
    pop es
    pop ds
    popa
    ret
    offset_is 0x0E5B
    gap_to 0x0EC3
random:
    pushf
    mov dl, 0
    or dh, dh
    jnz .draw
    popf
    ret
.draw:
    push ds
    push es
    push ax
    push cx
    push si
    push di
    push cs
    pop ds
    push cs
    pop es
    mov si, 0x0F1A
    mov di, 0x0F19
    mov cx, 15
    std
    clc
    times 2 nop
.mix:
    lodsb
    adc al, [si]
    stosb
    offset_is 0x0EE7
    loop .mix
    mov cx, 16
    mov di, 0x0F1B
    times 2 nop
.count:
    dec di
    inc byte [di]
    offset_is 0x0EF4
    loopz .count
    mov dl, [0x0F0B]
    nop
.reduce:
    cmp dl, dh
    jb .end
    sub dl, dh
    offset_is 0x0F01
    jmp .reduce
.end:
    pop di
    pop si
    pop cx
    pop ax
    pop es
    pop ds
    popf
    ret
    offset_is 0x0F0B
