%ifnmacro offset_is
    ; assembled alone: the head at 2397h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 02397h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x2397
hurt_pose:
    cmp byte [0x25F0], 0xFF
    jnz .lives
    mov byte [0x25F0], 0
.lives:
    cmp byte [0x29E2], 0
    jz .end
    cmp byte [0x260B], 0
    jz .end
    mov byte [0x25F0], 0xFF
.end:
    ret
    gap_to 0x23F8
    offset_is 0x23F8
trail:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    call 0x247D
    offset_is 0x2405
    call 0x24A5
    offset_is 0x2408
    mov ax, [0x2604]
    test ax, ax
    jz .done
    mov si, 0x260D
    mov cx, 4
    cmp ax, 100
    ja .images
    mov bl, 25
    div bl
    xor ah, ah
    mov cx, ax
    jcxz .done
    mov ax, 4
    sub ax, cx
    mov bl, 12
    mul bl
    add si, ax
.images:
    mov al, [0x2606]
.next:
    push cx
    push ax
    push si
    mov cx, [si]
    mov dx, [si+2]
    mov di, cx
    or di, dx
    jz .skip
    mov bx, 0x282D
    xlatb
    shl al, 4
    mov bx, [si+4]
    and bh, 0x0F
    or bh, al
    sub cx, [0x29F7]
    sub dx, [0x29F9]
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x2463
.skip:
    pop si
    pop ax
    pop cx
    inc al
    add si, 12
    offset_is 0x246B
    loop .next
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x247D
    offset_is 0x247D
shift:
    mov si, 0x2613
    mov di, 0x260D
    mov cx, 21
    cld
    rep movsw
    inc byte [0x2606]
    cmp byte [0x2606], 4
    jbe .phase
    mov byte [0x2606], 0
.phase:
    cmp word [0x2604], 0
    jz .end
    dec word [0x2604]
.end:
    ret
    offset_is 0x24A5
newest_position:
    mov si, 0x2637
    mov ax, [0x2A15]
    mov [si], ax
    mov ax, [0x2A17]
    mov [si+2], ax
    ret
    offset_is 0x24B4
newest_sprite:
    push si
    mov si, 0x2637
    mov [si+4], bx
    cmp word [0x2604], 0
    jz .end
    cmp byte [0x2606], 0
    jnz .end
    or bh, 0xF0
.end:
    pop si
    ret
    offset_is 0x24CE
