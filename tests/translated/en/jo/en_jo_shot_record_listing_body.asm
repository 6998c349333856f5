%ifnmacro offset_is
    ; assembled alone: the head at 4211h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04211h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4211
spawn:
    pusha
    push ds
    push es
    cmp di, 0x8000
    ja .end
    cmp bp, 0x8000
    ja .end
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    mov si, ax
    pop ax
    mov [si+1], ah
    mov [si+2], cl
    mov [si+4], dl
    mov [si+5], dh
    mov [si+7], al
    mov [si+8], al
    xor ax, ax
    mov [si+6], al
    mov [si+9], al
    mov [si+0x0A], ax
    mov [si+0x0C], ax
    mov [si+0x0E], ax
    mov al, bl
    mov [si+0x10], ax
    mov al, bh
    mov [si+0x12], ax
    mov [si+0x14], di
    mov [si+0x18], bp
    mov ax, 0x8000
    mov [si+0x16], ax
    mov [si+0x1A], ax
    mov byte [si], 1
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x4277
    offset_is 0x4277
free:
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    xchg ax, si
    mov byte [si], 0
    pop ax
    ret
    offset_is 0x4286
