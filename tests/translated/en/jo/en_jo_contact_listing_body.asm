%ifnmacro offset_is
    ; assembled alone: the head at 3D13h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 03D13h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x3D13
    pusha
    push ds
    push es
    cmp word [0x29E0], 0
    jnz .skip
    cmp byte [0x2A2A], 1
    jnz .scan
.skip:
    jmp .count
.scan:
    mov si, 0x745D
    mov bp, 25
.rec:
    mov cx, [0x2A15]
    mov dx, [0x2A17]
    cmp word [si+38], 0
    jz .fail
    cmp word [si+40], 0
    jz .fail
    cmp byte [si+2], 1
    jnz .fail
    mov al, [si+1]
    and al, 0x7F
    test al, 0x7C
    jz .fail
    cmp byte [si+9], 1
    jz .edges
.fail:
    jmp .next
    times 32 db 0x90
.edges:
    mov bx, cx
    mov al, [si+27]
    cbw
    call 0x3E18
    add ax, [si+42]
    cmp ax, 0x8000
    ja .next
    sub ax, [si+38]
    cmp ax, 0x8000
    ja .next
    inc bx
    cmp ax, bx
    ja .next
    mov al, [si+27]
    cbw
    call 0x3E18
    add ax, [si+42]
    cmp ax, 0x8000
    ja .next
    add ax, [si+38]
    cmp ax, cx
    jb .next
    mov al, [si+28]
    cbw
    add ax, [si+46]
    cmp ax, 0x8000
    ja .next
    sub ax, [si+40]
    jns .top
    xor ax, ax
.top:
    cmp ax, dx
    ja .next
    mov dx, [0x2A17]
    sub dx, 0x14
    cmp byte [0x29F4], 1
    jz .head
    sub dx, 0x0E
.head:
    mov al, [si+28]
    cbw
    add ax, [si+46]
    cmp ax, 0x8000
    ja .next
    cmp ax, dx
    jb .next
    cmp word [0x2604], 0
    jnz .count
    mov al, [si+30]
    call 0x5BE6
    mov word [0x29E0], 0x15
    mov byte [0x260B], 1
    jmp .count
.next:
    add si, 0x80
    dec bp
    jz .count
    offset_is 0x3E06
    jmp .rec
.count:
    cmp word [0x29E0], 0
    jz .out
    dec word [0x29E0]
.out:
    pop es
    pop ds
    popa
    ret
    offset_is 0x3E18
    cmp byte [si+24], 0
    jz .r
    cmp byte [si+10], 0x80
    jb .r
    neg ax
.r:
    ret
    offset_is 0x3E27
