; The shot test (4AC9h): the record's hit box against the nine shot
; records; the far ends of the early leaves are reached through near JMPs,
; the box's right edge waits in BP (the shot loop's spare register after
; its compares) while AL holds a shot's damage, so that every overlapping
; shot hits, and the shot loop ends with DEC BP / JZ / JMP, so 4BA7h is
; passed eight times.
%ifnmacro offset_is
    ; assembled alone: the head at 4AC9h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04AC9h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4AC9
    pusha
    push ds
    push es
    cmp byte [word si+23], 0
    je .h1
    jmp .leave
.h1:
    cmp byte [word si+3], 0
    jne .h2
    jmp .leave
.h2:
    mov al, [si+8]
    and al, 0x7F
    mov [si+8], al
    jnz .h3
    jmp .leave
.h3:
    mov al, [si+27]
    cbw
    call 0x3E18
    offset_is 0x4AF4
    add ax, [word si+42]
    mov cx, ax
    mov al, [word si+28]
    cbw
    add ax, [word si+46]
    mov dx, ax
    cmp dx, 0x8000
    ja .leave_n
    cmp cx, 0x8000
    jna .box
.leave_n:
    jmp .leave
.box:
    mov bx, dx
    mov ax, cx
    sub cx, [si+38]
    jns .l_ok
    xor cx, cx
.l_ok:
    sub dx, [si+40]
    jns .t_ok
    xor dx, dx
.t_ok:
    add ax, [si+38]
    mov di, 0x733D
    mov bp, 9
.shot:
    push bp
    cmp byte [di], 1
    jne .next
    cmp word [si+42], 0xFFD8
    ja .next
    mov bp, [di+0x14]
    add bp, [di+0x10]
    cmp bp, 0x8000
    ja .next
    cmp bp, cx
    jb .next
    mov bp, [di+0x14]
    sub bp, [di+0x10]
    jns .lok
    xor bp, bp
.lok:
    cmp ax, bp
    jb .next
    mov bp, [di+0x18]
    sub bp, [di+0x12]
    jns .tok
    xor bp, bp
.tok:
    cmp bx, bp
    jb .next
    mov bp, [di+0x18]
    cmp bp, 0x8000
    ja .next
    cmp bp, dx
    jb .next
    cmp byte [di+7], 0
    jne .nomark
    or byte [si+8], 0x80
.nomark:
    mov bp, ax
    mov al, [di+2]
    or al, al
    jnz .damage
    mov ax, bp
    jmp .next
.damage:
    mov byte [si+23], 5
    mov byte [di+3], 1
    call 0x4BAD
    offset_is 0x4B96
    sub [si+3], al
    mov ax, bp
    ja .next
    call 0x4BCE
    offset_is 0x4BA0
.next:
    add di, 0x20
    pop bp
    dec bp
    jz .leave
    offset_is 0x4BA7
    jmp .shot
.leave:
    pop es
    pop ds
    popa
    ret
    offset_is 0x4BAD
