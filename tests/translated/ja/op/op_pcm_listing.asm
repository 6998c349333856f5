bits 16
org 01072h
%macro offset_is 1
times -((%1) - ($ - $$ + 01072h)) * ((%1) - ($ - $$ + 01072h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 01072h) db GAP_FILL
%endmacro

    cmp byte [cs:39F0h], 0FFh
    je done
    pusha
    push ds
    push es
    mov ah, 00h
    int 63h
    mov ah, 03h
    int 63h
    pop es
    pop ds
    popa
done:
    ret
