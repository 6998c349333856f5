; The conveyor push (506Fh, the left foot a column left of the box) and
; the tile rule (50D1h) with its shared RET, up to the bare RET at 50EEh.
%ifnmacro offset_is
    ; assembled alone: the head at 506Fh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0506Fh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x506F
at_506f:
    mov word [0x2A2E], 0
    cmp byte [0x2A31], 0
    jne .on
    ret
.on:
    cmp byte [si+4], 1
    jne .add
    cmp byte [si+5], 1
    jne .add
    cmp byte [0x2A30], 0
    jne .add
    mov cx, [word si+42]
    sub cx, [si+38]
    dec cx
    mov dx, [si+46]
    inc dx
    call 0x4336
    offset_is 0x509F
    call 0x50D1
    offset_is 0x50A2
    push word [0x2A2E]
    mov cx, [si+42]
    add cx, [si+38]
    call 0x4336
    offset_is 0x50AF
    call 0x50D1
    offset_is 0x50B2
    pop ax
    mov bx, ax
    add bx, [0x2A2E]
    jnz .nz
    mov word [0x2A2E], 0
    jmp .add
.nz:
    or ax, ax
    jz .add
    mov [0x2A2E], ax
.add:
    mov ax, [0x2A2E]
    add [si+34], ax
    ret
    offset_is 0x50D1
    cmp al, 0xF7
    jb .ret
    cmp al, 0xFD
    jae .right
    cmp al, 0xFA
    jb .left
.ret:
    ret
.right:
    mov word [0x2A2E], 1
    offset_is 0x50E4
    jmp .ret
.left:
    mov word [0x2A2E], 0xFFFF
    offset_is 0x50EC
    jmp .ret
    offset_is 0x50EE
    ret
