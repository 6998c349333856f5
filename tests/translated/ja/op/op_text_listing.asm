bits 16
org 01109h
%macro offset_is 1
times -((%1) - ($ - $$ + 01109h)) * ((%1) - ($ - $$ + 01109h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 01109h) db GAP_FILL
%endmacro

; One glyph: code AX (second byte to port A1h, first byte - 20h to A3h), the
; 16 rows at DS:SI, each row's first byte with bit 5 of the line port set.
offset_is 1109h
glyph:
    pushf
    push ax
    push cx
    push dx
    push si
    cld
    out 0A1h, al
    mov al, ah
    sub al, 20h
    out 0A3h, al
    mov dl, 0
    mov cx, 16
.row:
    mov al, dl
    or al, 20h
    out 0A5h, al
    lodsw
    out 0A9h, al
    mov al, dl
    out 0A5h, al
    mov al, ah
    out 0A9h, al
    inc dl
offset_is 112Fh
    loop .row
    pop si
    pop dx
    pop cx
    pop ax
    popf
    ret

; The bars: rows 0-2 of 7640h, row 3 of 7632h, row 21 of 7642h, rows 22-24
; of 7650h (the row routine keeps DX and steps DI a row on).
offset_is 1137h
bars:
    pushf
    pusha
    mov di, 0
    mov dx, 7640h
    call row
offset_is 1142h
    call row
offset_is 1145h
    call row
offset_is 1148h
    mov dx, 7632h
    call row
offset_is 114Eh
    mov di, 0D20h
    mov dx, 7642h
    call row
offset_is 1157h
    mov dx, 7650h
    call row
offset_is 115Dh
    call row
offset_is 1160h
    call row
offset_is 1163h
    popa
    popf
    ret

; CX double-width cells of the word DX from ES:DI, attribute 01h in both
; halves through ES:SI (BP = 4); the loop's jump at %1. OR AL,80h in its
; three-byte form and the two attribute stores with a byte and a word
; displacement: the forms that bring both routines' loops to their stated
; jumps (1192h, 11C9h).
%macro cells 1
%%cell:
    mov ax, dx
    stosw
    db 80h, 0C8h, 80h               ; or al, 80h
    stosw
    db 26h, 0C6h, 44h, 00h, 01h     ; mov byte [es:si+00h], 01h
    db 26h, 0C6h, 84h, 02h, 00h, 01h ; mov byte [es:si+0002h], 01h
    add si, bp
offset_is %1
    loop %%cell
%endmacro

; One text row of 40 double-width cells of code DX at DI; DI a row on. ES :=
; A000h through AX.
offset_is 1166h
row:
    pushf
    pusha
    push es
    cld
    mov ax, 0A000h
    mov es, ax
    lea si, [di+2000h]
    mov bp, 4
    mov cx, 40
    xchg dh, dl
    sub dl, 20h
    cells 1192h
    pop es
    popa
    add di, 160
    popf
    ret

; BX rows of CX double-width cells of code AX from text offset DI. ES :=
; A000h through DX, which takes the code after.
offset_is 119Ch
rectangle:
    pushf
    pusha
    push es
    cld
    mov dx, 0A000h
    mov es, dx
    mov bp, 4
    xchg ah, al
    sub al, 20h
    mov dx, ax
    lea si, [di+2000h]
.line:
    push cx
    push si
    push di
    cells 11C9h
    pop di
    pop si
    pop cx
    add di, 160
    add si, 160
    dec bx
offset_is 11D7h
    jnz .line
    pop es
    popa
    popf
    ret

; The whole text screen covered with glyph 7630h, the text display off
; meanwhile. DI := 0 by XOR: the form that brings the call to its return
; 11F1h.
offset_is 11DDh
cover:
    pushf
    pusha
    mov ah, 0Dh
    int 18h
    xor di, di
    mov cx, 40
    mov ax, 7630h
    mov bx, 25
    call rectangle
offset_is 11F1h
    mov ah, 0Ch
    int 18h
    popa
    popf
    ret
; The music scene at 122Eh and the scenes up to the wipe.
gap_to 2EE1h

; The wipe: glyphs 7621h to 7630h in turn over the rectangle DI, CX, BX,
; each for DX ticks (the tick wait takes DX as it is; its counter read
; through CS); CF = 1 at the first skip. The byte behind the RET is not
; held.
offset_is 2EE1h
wipe:
    pusha
    mov ax, 7621h
.glyph:
    call rectangle
offset_is 2EE8h
    inc ax
    pushf
    pusha
    mov cx, [cs:3A1Ah]
.tick:
    mov bx, [cs:3A1Ah]
    sub bx, cx
    cmp bx, dx
    jae .waited
    mov ah, 01h
    int 18h
    cmp bh, 1
offset_is 2F02h
    jnz .tick
.waited:
    popa
    popf
    call 0277h
offset_is 2F09h
    jc .done
    cmp ax, 7631h
offset_is 2F0Eh
    jnz .glyph
    clc
.done:
    popa
    ret
gap_to 2F14h
