; The player drawing (2210h) up to the hurt pose (2397h); after its RET the
; bytes are not described.
%ifnmacro offset_is
    ; assembled alone: the head at 2210h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 02210h
    %include "../../../support/kt_listing_alone.inc"
%endif
%ifndef CLEARED_X
    ; the stage-cleared sprite's step right: 2 in this build (the Japanese 4)
    %define CLEARED_X 2
%endif

    offset_is 0x2210
draw_player:
    pusha
    push ds
    push es
    cmp byte [0x2A2B], 0xFF
    jnz .normal
    xor bx, bx
    cmp word [0x2A09], 0xB4
    jb .special_put
    mov ax, [0x2A1D]
    mov [0x2A07], ax
    mov ax, [0x2A1F]
    mov [0x2A09], ax
    mov ax, [0x2A23]
    mov [0x29EF], ax
    call 0x2785
    offset_is 0x2239
.special_put:
    mov cx, [0x2A15]
    sub cx, [0x29F7]
    mov dx, [0x2A17]
    sub dx, [0x29F9]
    mov ax, 5
    jmp .put
.normal:
    call 0x23F8
    offset_is 0x2252
    mov ax, [0x29E0]
    cmp ax, 20
    jz .pose
    and al, 1
    jnz .quit
.pose:
    call 0x27A0
    offset_is 0x2261
    cmp byte [0x2607], 0x0C
    jb .shots
.quit:
    jmp .done
.shots:
    call 0x3E27
    offset_is 0x226E
    mov cx, [0x2A07]
    sub cx, [0x29FB]
    mov dx, [0x2A09]
    sub dx, [0x29FD]
    mov bh, 0
    mov bl, [0x25F0]
    cmp bl, 0xFF
    jnz .attack
    mov bl, 0x1F
    jmp .offsets
.attack:
    mov al, [0x25FB]
    inc al
    cmp al, 1
    ja .offsets
    cmp byte [0x2A34], 1
    jz .offsets
    cmp byte [0x2A2A], 1
    jz .offsets
    cmp byte [0x29E2], 0
    jz .offsets
    mov al, [0x2601]
    or al, [0x29F6]
    or al, [0x29F4]
    or al, [0x25F8]
    or al, [0x25FD]
    jnz .offsets
    cmp byte [0x25F6], 0
    jz .offsets
    cmp word [0x2A0B], 0
    jz .offsets
    add bl, 0x0C
.offsets:
    mov bp, bx
    shl bp, 2
    add bp, 0x263E
    cmp byte [0x2A2A], 1
    jz .push
    add cx, [ds:bp]
    add dx, [ds:bp+2]
    cmp byte [0x2A34], 0
    jz .push
    mov si, 0x290F
    cmp word [0x29EF], 0xFFFF
    jz .rope
    mov si, 0x2915
.rope:
    mov al, [0x25F0]
    sub al, 0x24
    xor ah, ah
    shl ax, 1
    add si, ax
    mov al, [si]
    cbw
    add cx, ax
.push:
    cmp byte [0x25FD], 0
    jz .facing
    push si
    push dx
    mov si, 0x27BC
    cmp word [0x29EF], 1
    jz .entry
    mov si, 0x27EC
.entry:
    mov al, [0x25FE]
    shr al, 1
    mov ah, 6
    mul ah
    add si, ax
    mov bl, [si]
    mov ax, [si+2]
    imul word [0x29EF]
    pop dx
    add cx, ax
    add dx, [si+4]
    pop si
.facing:
    cmp byte [0x25FC], 1
    jz .turn
    cmp byte [0x2A2A], 1
    jnz .sides
    add cx, CLEARED_X
    mov bh, 0
    add dx, 0x2F
    mov ax, 5
    jmp .sprite
.sides:
    mov al, [0x25FB]
    inc al
    cmp al, 1
    ja .right
    cmp byte [0x2601], 0
    jnz .turn
.right:
    cmp word [0x29EF], 1
    jnz .flash
.turn:
    add bl, 0x27
.flash:
    cmp byte [0x29E2], 0
    jnz .store
    cmp word [0x29E0], 20
    jnz .store
    or bh, 0xF0
.store:
    mov ax, 4
.sprite:
    call 0x24B4
    offset_is 0x238A
.put:
    mov si, 0x2AF1
    mov di, 0x2A99
    call 0x0E6C
    offset_is 0x2393
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2397
