bits 16
org 00BB0h
%macro offset_is 1
times -((%1) - ($ - $$ + 00BB0h)) * ((%1) - ($ - $$ + 00BB0h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00BB0h) db GAP_FILL
%endmacro

    pushf
    pusha
    push ds
    push es
    cld
    mov si, bx              ; SI := 80 x BX + AX
    shl si, 2
    add si, bx
    shl si, 4
    add si, ax
    cmp di, strict word 0FFFFh
    jne keep
    mov di, si
keep:
    db 0C7h, 0C5h, 50h, 00h ; mov bp, 80
    sub bp, cx
    push cx
    push dx
    push si
    push di
    mov ax, 0A800h
    mov es, ax
%macro plane 1
    mov ax, cx
%%line:
    mov cx, ax
    shr cx, 1
    rep movsw
    adc cx, cx              ; the odd byte: CX := the carry
    rep movsb
    add si, bp
    add di, bp
    dec dx
offset_is %1
    jnz %%line
%endmacro
%macro next 2               ; the next plane: DS on by 800h, ES := %1; %2 = 1: the rectangle pushed again
    pop di
    pop si
    pop dx
    pop cx
    mov ax, ds
    add ax, 0800h
    mov ds, ax
%if %2
    push cx
    push dx
    push si
    push di
%endif
    mov ax, %1
    mov es, ax
%endmacro
    plane 0BE9h
    next 0B000h, 1
    plane 0C10h
    next 0B800h, 1
    plane 0C37h
    next 0E000h, 0
    plane 0C5Ah
    pop es
    pop ds
    popa
    popf
    ret
