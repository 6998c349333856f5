%ifnmacro offset_is
    ; assembled alone: the head at 398Ch (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0398Ch
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x398C
platforms:
    push bx
    push si
    push bp
    mov bx, ax
    mov si, 0x745D
.next:
    cmp byte [si+2], 1
    jnz .skip
    cmp byte [si], 1
    jnz .skip
    cmp byte [si+25], 1
    jnz .skip
    mov al, [si+27]
    cbw
    call 0x3E18
    offset_is 0x39AC
    add ax, [si+42]
    mov bp, ax
    sub ax, [si+38]
    jns .left
    xor ax, ax
.left:
    cmp ax, cx
    ja .skip
    mov ax, bp
    add ax, [si+38]
    cmp cx, ax
    jae .skip
    mov al, [si+28]
    cbw
    add ax, [si+46]
    cmp dx, ax
    ja .skip
    sub ax, [si+40]
    js .on
    cmp dx, ax
    jb .skip
.on:
    or bx, 1
    jmp .done
.skip:
    add si, 0x80
    cmp si, 0x80DD
    offset_is 0x39E6
    jb .next
.done:
    mov ax, bx
    pop bp
    pop si
    pop bx
    ret
    gap_to 0x3A08
