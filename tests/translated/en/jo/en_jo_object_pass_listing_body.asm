%ifnmacro offset_is
    ; assembled alone: the head at 4687h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04687h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define ENEMY 02000h
%endif

    offset_is 0x4687
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov byte [0x2A85], 0
    mov cx, 25
    mov si, 0x745D
.next:
    push cx
    cmp byte [word si+14], 0x1B
    jbe .go
    cmp byte [0x2A33], 0
    je .go
    test word [0x2A3F], 3
    jnz .skip_n
.go:
    cmp byte [word si+2], 1
    jne .skip_n
    cmp byte [si+22], 0xFF
    jne .run
    cmp byte [si+25], 1
    je .run
    cmp byte [0x2A2C], 1
    je .run
    cmp byte [si], 1
    je .run
.skip_n:
    jmp near .skip
.run:
    mov ax, ENEMY
    mov [cs:0x08F4], ax
    mov es, ax
    mov bp, [es:2]
    mov al, [word si+16]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    mov al, [word si+17]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    inc word [word si+32]
    mov [cs:0x08F2], bp
    mov ax, cs
    mov es, ax
    mov di, 0x45B0
    push si
    push ds
    mov bx, 0x745D
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    call far [cs:0x08F2]
    offset_is 0x471F
    pop ds
    pop si
    call 0x506F
    offset_is 0x4724
    call 0x4750
    offset_is 0x4727
    call 0x47BD
    offset_is 0x472A
    call .lone_ret
    offset_is 0x472D
    mov ax, [si+34]
    add [si+42], ax
    mov ax, [si+36]
    add [si+46], ax
    xor ax, ax
    mov [si+34], ax
    mov [si+36], ax
.skip:
    add si, 0x80
    pop cx
    dec cx
    jz .done
    offset_is 0x4749
    jmp .next
.done:
    pop es
    pop ds
    popa
.lone_ret:
    offset_is 0x474F
    ret
    offset_is 0x4750
