bits 16
org 010C2h
%macro offset_is 1
times -((%1) - ($ - $$ + 010C2h)) * ((%1) - ($ - $$ + 010C2h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 010C2h) db GAP_FILL
%endmacro

    pusha
    push ds
    push es
    mov ah, 48h
    mov bx, 0192h
    int 21h
    jc done
    mov es, ax
    db 0C7h, 0C7h, 00h, 00h ; mov di, 0
    call 0834h
offset_is 10D7h
    jc done
    mov ds, ax
    db 0C7h, 0C6h, 00h, 00h ; mov si, 0
    mov ah, 0Dh
    int 18h
    mov al, 0Bh
    out 68h, al
    mov cx, 189
record:
    lodsw
    call 1109h
offset_is 10EEh
    add si, 32
offset_is 10F1h
    loop record
    mov al, 0Ah
    out 68h, al
    mov ah, 0Ch
    int 18h
    push ds
    pop es
    mov ah, 49h
    int 21h
done:
    pop es
    pop ds
    popa
    ret
