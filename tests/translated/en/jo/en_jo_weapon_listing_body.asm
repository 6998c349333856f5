; The weapon drawing (24CEh) with the rope's inner entry (2590h) and the
; swing's hit box (25FDh with its inner entries 260Dh and 2613h). The
; rope's x in pixels ends where the inner entry begins; between the
; swing's RET and it, and after the two RETs, the bytes are not described.
%ifnmacro offset_is
    ; assembled alone: the head at 24CEh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 024CEh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x24CE
weapon:
    mov al, 0
    call 0x4277
    offset_is 0x24D3
    cmp byte [0x29E2], 0
    jz .none
    cmp byte [0x2A34], 0
    jnz .to_rope
    mov al, [0x25FB]
    cmp al, 0
    jz .none
    cmp al, 0xFF
    jnz .swing
.none:
    ret
.to_rope:
    jmp .rope
.swing:
    mov bx, 0x277A
    cmp byte [0x25FC], 1
    jz .side
    mov bx, 0x2702
    cmp byte [0x29F4], 0
    jz .side
    mov bx, 0x273E
.side:
    cmp word [0x29EF], 1
    jnz .hitbox
    add bx, 0x1E
.hitbox:
    push bx
    xor ah, ah
    call 0x25FD
    offset_is 0x2517
    pop bx
    cmp al, 5
    jbe .entry
    mov al, 5
.entry:
    dec al
    mov ah, 6
    mul ah
    mov si, bx
    add si, ax
    mov cx, [0x2A07]
    sub cx, [0x29FB]
    add cx, [si]
    mov dx, [0x2A09]
    sub dx, [0x29FD]
    add dx, [si+2]
    mov bx, [si+4]
    cmp byte [0x25FC], 1
    jnz .slot
    add bx, 0x0C
.slot:
    mov bh, 1
    cmp byte [0x25FC], 1
    jz .put
    cmp word [0x29EF], 1
    jz .put
    add bl, 6
.put:
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 4
    call 0x0E6C
    offset_is 0x2569
    ret
    gap_to 0x2585
.rope:
    mov cx, [0x2A38]
    sub cx, [0x29F7]
    shl cx, 3
    offset_is 0x2590
rope_from_cx:
    mov dx, [0x2A3A]
    sub dx, [0x29F9]
    sub dx, 4
    mov bl, [0x2A37]
    xor bh, bh
    shl bx, 2
    add bx, 0x1E10
    mov si, bx
    mov ax, [cs:si]
    mov bx, 7
    push dx
    imul bx
    mov bx, dx
    mov ax, [cs:si+2]
    mov di, 5
    imul di
    mov ax, dx
    pop dx
    add cx, bx
    add dx, ax
    mov si, [0x2A15]
    sub si, [0x29F7]
    shl si, 3
    mov di, [0x2A17]
    sub di, [0x29F9]
    sub di, 0x2C
    mov bl, 0x0B
    mov ax, cx
    or ax, dx
    or ax, si
    or ax, di
    js .rope_end
    mov ax, 19
    call 0x0E6C
    offset_is 0x25ED
    inc cx
    inc si
    mov ax, 19
    call 0x0E6C
    offset_is 0x25F5
.rope_end:
    ret
    gap_to 0x25FD
    offset_is 0x25FD
hitbox:
    pusha
    push ds
    push es
    cmp byte [0x25FC], 1
    jnz .level
    cmp al, 4
    jb .end
    cmp al, 7
    offset_is 0x260D
    jb .up
    jmp .end
.level:
    cmp al, 3
    offset_is 0x2613
    jb .end
    cmp al, 7
    jnb .end
    mov di, [0x2A15]
    cmp word [0x29EF], 1
    jnz .left
    add di, 7
    jmp .y
.left:
    sub di, 7
.y:
    mov bp, [0x2A17]
    sub bp, 0x1E
    cmp byte [0x29F4], 1
    jnz .box
    add bp, 0x10
.box:
    mov bx, 0x0808
    mov ax, di
    sub ax, 8
    jns .make
    mov bx, di
    mov bh, 8
    jmp .make
.up:
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x2E
    mov bx, 0x3201
.make:
    mov ax, 0
    mov cl, 3
    mov dx, 0
    call 0x4211
    offset_is 0x2666
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2678
