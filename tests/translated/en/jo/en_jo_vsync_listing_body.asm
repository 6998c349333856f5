%ifnmacro offset_is
    ; assembled alone: the head at 15A0h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 015A0h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x15A0
wait_vsync:
    push ax
    mov ax, [cs:0x166D]
.same:
    cmp [cs:0x166D], ax
    offset_is 0x15AA
    jz .same
    pop ax
    ret
    offset_is 0x15AE
read_count:
    mov ax, [cs:0x166D]
    ret
    offset_is 0x15B3
reset_count:
    mov word [cs:0x166D], 0
    ret
    offset_is 0x15BB
install:
    pusha
    push ds
    push es
    cli
    mov ax, 0x350A
    int 0x21
    mov [cs:0x1673], bx
    mov [cs:0x1675], es
    push ds
    push cs
    pop ds
    mov dx, 0x164F
    mov ax, 0x250A
    int 0x21
    pop ds
    mov byte [cs:0x1677], 0
    mov byte [0x2A92], 0
    xor ax, ax
    mov es, ax
    mov ax, [es:0x0182]
    mov bx, [es:0x018E]
    cmp ax, bx
    je .mask
    mov ah, 0x09
    int 0x60
    test al, 0x80
    jnz .mask
    mov byte [0x2A92], 1
.mask:
    in al, 0x02
    and al, 0xFB
    out 0x02, al
    out 0x64, al
    sti
    pop es
    pop ds
    popa
    ret
    offset_is 0x1610
    times 0x1629 - 0x1610 nop
    offset_is 0x1629
remove:
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov dx, [0x1673]
    mov ds, [0x1675]
    mov ax, ds
    or ax, dx
    jz .end
    cli
    in al, 0x02
    or al, 0x04
    out 0x02, al
    mov ax, 0x250A
    int 0x21
    sti
.end:
    pop es
    pop ds
    popa
    ret
    offset_is 0x164F
handler:
    cli
    push ax
    inc word [cs:0x166D]
    mov al, 0x22
    out 0x00, al
    out 0x64, al
    pop ax
    sti
    iret
    gap_to 0x166D
    dw 0
    gap_to 0x1673
    dw 0, 0
    offset_is 0x1677
    db 0
