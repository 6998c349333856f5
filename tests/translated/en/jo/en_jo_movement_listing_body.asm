; The movement against the map (4750h to 49A7h, one stretch): the riders
; moved with their carrier (4750h, its record number 47A2h), the carrier's
; record (47AEh), the terrain test (47BDh), the point test (488Ah) with
; the solid objects (4938h) and the player's body (48E8h). The map's
; segment comes from MAP. Where the stated steps leave bytes over, the
; 16-bit displacement and immediate forms fill them; the solid-object scan
; loops by DEC BP / JNZ.
%ifnmacro offset_is
    ; assembled alone: the head at 4750h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04750h
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
%endif

    offset_is 0x4750
at_4750:
    pusha
    push ds
    push es
    call 0x47A2
    offset_is 0x4756
    mov di, 0x745D
    mov cx, 25
.rec:
    push cx
    push si
    push di
    push ax
    cmp di, si
    je .next
    mov al, [di+22]
    cmp al, 0xFF
    je .next
    cmp al, ah
    jne .next
    mov ax, [si+34]
    add [di+34], ax
    mov ax, [si+36]
    add [di+36], ax
    mov si, di
    call 0x47BD
    offset_is 0x4780
    mov ax, [si+34]
    add [si+42], ax
    mov ax, [si+36]
    add [si+46], ax
    xor ax, ax
    mov [si+34], ax
    mov [si+36], ax
.next:
    pop ax
    pop di
    add di, 0x80
    pop si
    pop cx
    offset_is 0x479C
    loop .rec
    pop es
    pop ds
    popa
    ret
    offset_is 0x47A2
    mov ax, si
    sub ax, 0x745D
    mov cl, 0x80
    div cl
    mov ah, al
    ret
    offset_is 0x47AE
    offset_is 0x47AE
at_47ae:
    push ax
    mov al, [si+22]
    mov ah, 0x80
    mul ah
    add ax, 0x745D
    mov di, ax
    pop ax
    ret
    offset_is 0x47BD
at_47bd:
    push bp
    mov byte [si+6], 0
    mov byte [si+7], 0
    mov byte [0x2920], 0
    cmp byte [si+5], 1
    je .on
    pop bp
    ret
.on:
    cmp byte [si+4], 1
    jne .loop
    mov byte [si+7], 1
.loop:
    mov bx, [word si+42]
    add bx, [si+34]
    mov dx, [si+46]
    add dx, [si+36]
    sub dx, [si+40]
    mov cx, bx
    mov bp, [si+38]
    sub cx, bp
    call 0x488A
    offset_is 0x47F7
    or ax, ax
    jnz .top
    mov cx, bx
    add cx, bp
    dec cx
    call 0x488A
    offset_is 0x4803
    or ax, ax
    jnz .top
    add dx, [si+40]
    mov cx, bx
    sub cx, bp
    call 0x488A
    offset_is 0x4811
    or ax, ax
    jnz .bottom
    mov cx, bx
    add cx, bp
    dec cx
    call 0x488A
    offset_is 0x481D
    or ax, ax
    jnz .bottom
    mov cx, bx
    call 0x488A
    offset_is 0x4826
    or ax, ax
    jnz .bottom
    cmp byte [0x2920], 0
    je .clear
    cmp word [si+36], 0
    je .done
.clear:
    mov byte [si+7], 0
    jmp .done
.bottom:
    mov byte [0x2920], 1
    mov byte [si+7], 1
    cmp word [si+36], 0
    je .g
    dec word [si+36]
    offset_is 0x484F
    jmp .loop
.top:
    mov byte [0x2920], 1
    mov byte [word si+6], 1
    cmp byte [si+3], 0xFF
    je .done
.g:
    mov byte [si+6], 1
    cmp word [si+36], 0
    jge .zero
    inc word [si+36]
    offset_is 0x486E
    jmp .loop
.zero:
    mov word [si+36], 0
    cmp word [si+34], 0
    je .done
    mov word [si+34], 0
    mov byte [si+6], 1
    offset_is 0x4885
    jmp .loop
.done:
    pop bp
    ret
    offset_is 0x488A
    offset_is 0x488A
at_488a:
    push ds
    push dx
    push si
    mov si, dx
    mov ax, dx
    shr ax, 1
    shr ax, 1
    shr ax, 1
    shr ax, 1
    mul word [0x2A93]
    xchg ax, si
    mov dx, ax
    mov ax, cx
    shr ax, 1
    shr ax, 1
    add si, ax
    add si, [0x2A97]
    add si, 4
    mov ah, 8
    test cl, 2
    jz .left
    mov ah, 4
.left:
    test dl, 8
    jz .upper
    shr ah, 1
    shr ah, 1
.upper:
    mov al, 0
    push bx
    mov bx, [0x2A97]
    shl bx, 1
    add bx, 4
    cmp si, bx
    jae .free
    mov bx, MAP
    mov ds, bx
    and ah, [byte si+0]
    mov al, ah
.free:
    pop bx
    xor ah, ah
    pop si
    pop dx
    pop ds
    call 0x4938
    offset_is 0x48E4
    call 0x48E8
    offset_is 0x48E7
    ret
    offset_is 0x48E8
    offset_is 0x48E8
at_48e8:
    push bp
    push bx
    cmp byte [si], 1
    jne .out
    cmp byte [word si+25], 1
    jne .out
    mov bp, cx
    sub bp, strict word 2
    cmp bp, [0x2A15]
    jae .out
    mov bp, cx
    add bp, strict word 3
    cmp bp, [0x2A15]
    jbe .out
    mov bx, [0x2A17]
    sub bx, strict word 2
    cmp bx, dx
    jb .out
    mov bx, [0x2A17]
    sub bx, 0x14
    cmp byte [0x29F4], 1
    je .c
    sub bx, 0x0E
.c:
    sub bx, 2
    cmp bx, dx
    jae .out
    or ax, 1
.out:
    pop bx
    pop bp
    ret
    offset_is 0x4938
    offset_is 0x4938
at_4938:
    cmp byte [si+4], 0
    jne .scan
    ret
.scan:
    push bx
    push di
    mov bx, ax
    mov di, si
    push si
    push bp
    mov si, 0x745D
    mov bp, 25
.rec:
    cmp si, di
    je .next
    cmp byte [si+2], 1
    jne .next
    cmp byte [si], 1
    jne .next
    cmp byte [si+25], 1
    jne .next
    mov ax, [word si+42]
    add ax, [word si+34]
    sub ax, [word si+38]
    js .l0
    cmp cx, ax
    jb .next
.l0:
    mov ax, [si+42]
    add ax, [si+34]
    add ax, [si+38]
    cmp cx, ax
    jae .next
    mov ax, [si+46]
    add ax, [si+36]
    cmp ax, dx
    jb .next
    sub ax, [si+40]
    js .hit
    cmp dx, ax
    jb .next
.hit:
    or bx, 1
    jmp .end
.next:
    add si, 0x80
    dec bp
    offset_is 0x499E
    jnz .rec
.end:
    pop bp
    pop si
    mov ax, bx
    pop di
    pop bx
    ret
    offset_is 0x49A7
