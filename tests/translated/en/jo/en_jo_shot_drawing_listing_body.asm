; The shot drawing (3E27h): the weapon, then the live shots 1-8 (the loop
; too long for LOOP, closed by a near JMP); after its RET the bytes to the
; shot pass (3EE9h) are not described.
%ifnmacro offset_is
    ; assembled alone: the head at 3E27h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 03E27h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x3E27
draw_shots:
    call 0x24CE
    offset_is 0x3E2A
    mov si, 0x735D
    mov cx, 8
.next:
    push cx
    push si
    cmp byte [si], 1
    jz .live
    jmp .skip
.live:
    cmp byte [0x29EE], 4
    jnz .plain
    cmp byte [si+9], 1
    jnz .step
    mov bl, [si+1]
    shr bl, 4
    xor bh, bh
    mov bl, [bx+0x28FF]
    mov al, 6
    mul bl
    mov di, ax
    add di, 0x28CF
    jmp .row
.step:
    mov ax, [si+0x0A]
    shr ax, 1
    and ax, 3
    mov bl, 6
    mul bl
    mov di, ax
    add di, 0x28B7
.row:
    mov bx, [di+4]
    mov bh, 1
    mov cx, [si+0x14]
    add cx, [di]
    mov dx, [si+0x18]
    add dx, [di+2]
    cmp byte [si+9], 1
    jz .place
    test byte [si+1], 0x80
    jz .place
    add bl, 4
    jmp .place
.plain:
    mov bx, 0x0233
    mov cx, [si+0x14]
    mov dx, [si+0x18]
    mov al, [si+7]
    add al, [si+0x0A]
    test al, 1
    jnz .place
    or bh, 0xF0
.place:
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x3EC4
.skip:
    pop si
    pop cx
    add si, 0x20
    dec cx
    jz .end
    offset_is 0x3ECC
    jmp .next
.end:
    ret
    gap_to 0x3EE9
