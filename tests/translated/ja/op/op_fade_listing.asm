bits 16
org 00CFFh
%macro offset_is 1
times -((%1) - ($ - $$ + 00CFFh)) * ((%1) - ($ - $$ + 00CFFh)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00CFFh) db GAP_FILL
%endmacro

palette:                    ; 0CFFh: DS:SI palette, BL level
    pushf
    pusha
    mov dl, 0
    cld
    mov cx, 16
entry:
    mov al, dl
    out 0A8h, al
    inc dl
    lodsb
    call clamp
offset_is 0D11h
    out 0AAh, al
    lodsb
    call clamp
offset_is 0D17h
    out 0ACh, al
    lodsb
    call clamp
offset_is 0D1Dh
    out 0AEh, al
offset_is 0D1Fh
    loop entry
    popa
    popf
    ret
offset_is 0D24h
clamp:                      ; AL := AL + BL within 0..15
    add al, bl
    js black
    cmp al, 0Fh
    ja white
    ret
white:
    mov al, 0Fh
    ret
black:
    mov al, 0
    ret
offset_is 0D33h
fade:                       ; BL first level, BH last, DL step
    pusha
    pushf
    cld
step:
    pushf                   ; the tick wait, n = 4
    pusha
    mov dx, 4
    mov cx, [cs:3A1Ah]
tick:
    mov bx, [cs:3A1Ah]
    sub bx, cx
    cmp bx, dx
    jae waited
    mov ah, 01h
    int 18h
    cmp bh, 1
offset_is 0D52h
    jnz tick
waited:
    popa
    popf
    call palette
offset_is 0D59h
    cmp bl, bh
    je last
    add bl, dl
offset_is 0D5Fh
    jmp step
last:
    popf
    popa
    ret
