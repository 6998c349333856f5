%ifnmacro offset_is
    ; assembled alone: the head at 2AECh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 02AECh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x2AEC
attack:
    mov byte [0x29F1], 0
    offset_is 0x2AF1
    cmp byte [0x25FB], 0
    jnz .step
    cmp byte [0x2A34], 0
    jnz .none
    test byte [0x2A90], 0x20
    jnz .start
.none:
    mov byte [0x25FC], 0
    ret
.start:
    mov byte [0x29F1], 1
    push bx
    push dx
    mov bx, 0x000C
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
    call 0x2F4F
    cmp byte [0x2601], 0
    jz .step
    mov byte [0x2601], 4
.step:
    inc byte [0x25FB]
    cmp byte [0x25FB], 8
    jb .end
    mov byte [0x25FB], 0xFF
    cmp byte [0x29F6], 1
    jz .end
    mov byte [0x25F6], 0
    mov word [0x2A0F], 0x8000
    mov byte [0x25FB], 0
.end:
    ret
    gap_to 0x2B56
    offset_is 0x2B56
trigger:
    pusha
    push ds
    push es
    mov ax, [0x2A90]
    and ax, 0x0030
    cmp ax, 0x0030
    jnz .timer
    cmp word [0x2A3F], 0
    jz .timer
    mov word [0x2A90], 0
.timer:
    cmp word [0x2A3F], 0
    jnz .count
    mov byte [0x2A33], 0
    call 0x6903
    jmp short .zero
.count:
    dec word [0x2A3F]
    jnz .done
.zero:
    cmp byte [0x2601], 0
    jnz .attack
    cmp byte [0x29F6], 0
    jnz .done
    cmp byte [0x25F8], 0
    jnz .done
    cmp byte [0x25F6], 0
    jnz .done
.attack:
    cmp byte [0x25FB], 0
    jnz .done
    mov ax, [0x2A90]
    and ax, 0x0030
    cmp ax, 0x0030
    jnz .done
    mov word [0x2A90], 0
    mov bl, [0x29EE]
    xor bh, bh
    shl bx, 1
    call [cs:bx+0x2BDC]
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2BE6
    offset_is 0x2BE6
    ret
    offset_is 0x2BE7
shield:
    mov al, 0x0A
    call 0x5C33
    jc .ret
    push dx
    mov dx, 1
    call 0x6A1A
    pop dx
    mov word [0x2A3F], 0xC8
    mov word [0x2604], 0xC8
    call 0x2C06
.ret:
    ret
    offset_is 0x2C06
clear_trail:
    pusha
    push ds
    push es
    push ds
    pop es
    mov di, 0x260D
    mov cx, 24
    xor ax, ax
    cld
    rep stosw
    pop es
    pop ds
    popa
    ret
    gap_to 0x2C1C
    offset_is 0x2C1C
burst:
    mov al, 5
    call 0x5C33
    jc .ret
    xor dx, dx
    call 0x6A1A
    mov word [0x2A3F], 0x33
    pusha
    push ds
    push es
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x0A
    mov cl, 2
    mov bx, 0x2004
    mov dx, 0
%assign n 1
%rep 8
    mov ax, ((n - 1) * 0x20) * 256 + n
    call 0x4211
%assign n n + 1
%endrep
    pop es
    pop ds
    popa
.ret:
    ret
    gap_to 0x2C83
    offset_is 0x2C83
freeze:
    mov al, 5
    call 0x5C33
    jc .ret
    cmp byte [0x2A2D], 1
    jz .ret
    mov word [0x2A3F], 0x64
    mov byte [0x2A33], 1
    call 0x68EB
    push dx
    mov dx, 2
    call 0x6A1A
    pop dx
.ret:
    ret
    offset_is 0x2CA8
    ret
    offset_is 0x2CA9
weapon4:
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x3C
    mov ax, 0x4001
    test byte [0x29F0], 0x80
    jz .right
    mov ah, 0xC0
.right:
    mov cl, 0
    mov bx, 0x1003
    mov dx, 0x2823
    call 0x4211
    ret
