bits 16
org 009FEh
%macro offset_is 1
times -((%1) - ($ - $$ + 009FEh)) * ((%1) - ($ - $$ + 009FEh)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 009FEh) db GAP_FILL
%endmacro

; Display set-up: 400 lines, the 16-colour analog palette, page 0 shown and
; page 1 drawn, both cleared, the scroll reset; 39DAh from bit 2 of the BIOS
; byte 0000:054Dh. ES := 0 through AX cleared by XOR: the form that brings
; the scroll reset's call to its return 0A43h.
offset_is 09FEh
set_up:
    pushf
    pusha
    push ds
    push es
    mov ah, 12h
    int 18h
    mov ah, 42h
    mov ch, 0C0h
    int 18h
    mov al, 41h
    out 6Ah, al
    mov al, 04h
    out 68h, al
    mov al, 01h
    out 6Ah, al
    mov al, 0
    out 0A4h, al
    mov [39EEh], al
    mov al, 1
    out 0A6h, al
    mov [39EFh], al
    mov al, 0
    call clear_both
offset_is 0A2Bh
    push es
    xor ax, ax
    mov es, ax
    test byte [es:054Dh], 04h
    pop es
    mov al, 0
    jz .flag
    mov al, 40h
.flag:
    mov [39DAh], al
    call 0E22h
offset_is 0A43h
    pop es
    pop ds
    popa
    popf
    ret

; Flip: shown and drawn page each XOR 1, to ports A4h and A6h. The two
; bytes behind the RET are not held.
offset_is 0A48h
flip:
    pushf
    push ax
    mov al, [cs:39EEh]
    xor al, 1
    mov [cs:39EEh], al
    out 0A4h, al
    mov al, [cs:39EFh]
    xor al, 1
    mov [cs:39EFh], al
    out 0A6h, al
    pop ax
    popf
    ret
gap_to 0A67h

; Both pages to colour AL; the pages end as they were.
offset_is 0A67h
clear_both:
    pushf
    pusha
    call flip
offset_is 0A6Ch
    call clear
offset_is 0A6Fh
    call flip
offset_is 0A72h
    call clear
offset_is 0A75h
    popa
    popf
    ret

; The drawn page to colour AL through the GRCG's tile write: the tiles of
; colour bits 0-3 from the bits shifted out of AH (SBB AL,AL).
offset_is 0A78h
clear:
    pushf
    pusha
    push es
    mov dx, 0
    cld
    mov ah, al
    mov al, 80h
    out 7Ch, al
%rep 4
    shr ah, 1
    sbb al, al
    out 7Eh, al
%endrep
    mov ax, 0A800h
    mov es, ax
    mov di, 0
    mov cx, 16000
    rep stosw
    mov al, 00h
    out 7Ch, al
    pop es
    popa
    popf
    ret
; The picture routines from 0AEEh and the palette routines from 0CFFh.
gap_to 0D64h

; One blend step: each component of the palette at DS:SI one unit towards
; the one at DS:DI, stored and shown at level 0.
offset_is 0D64h
blend:
    pusha
    pushf
    mov dl, 0
    mov cx, 16
    cld
.entry:
    mov al, dl
    out 0A8h, al
    inc dl
    mov al, [si]
    mov ah, [di]
    call toward
offset_is 0D79h
    out 0AAh, al
    mov [si], al
    inc si
    inc di
    mov al, [si]
    mov ah, [di]
    call toward
offset_is 0D86h
    out 0ACh, al
    mov [si], al
    inc si
    inc di
    mov al, [si]
    mov ah, [di]
    call toward
offset_is 0D93h
    out 0AEh, al
    mov [si], al
    inc si
    inc di
offset_is 0D99h
    loop .entry
    popf
    popa
    ret

; AL one unit towards AH; CF = 1 when it was below. The step down leaves
; CF = 0 from its SUB (AL above AH is at least 1): the 13 bytes up to 0DABh
; hold no CLC.
offset_is 0D9Eh
toward:
    cmp al, ah
    jz .done
    jnc .above
    inc al
    stc
    ret
.above:
    sub al, 1
.done:
    ret

; The background fade's retrace hook: while 39DBh = 1, every 39DFh counted
; retraces the palette at CS:[39E1h] at the next level; 39DBh cleared at the
; last one. DS := CS through AX.
offset_is 0DABh
fade_hook:
    cmp byte [cs:39DBh], 1
    jnz .leave
    dec byte [cs:39E0h]
    jnz .leave
    pusha
    push ds
    mov ax, cs
    mov ds, ax
    mov al, [39DFh]
    mov [39E0h], al
    mov bl, [39DCh]
    mov si, [39E1h]
    call 0CFFh
offset_is 0DD1h
    cmp bl, [39DDh]
    jnz .next
    mov byte [39DBh], 0
.next:
    add bl, [39DEh]
    mov [39DCh], bl
    pop ds
    popa
.leave:
    retf
; The scroll routines from 0E22h up to the caption.
gap_to 378Eh

; The palette at 3AECh faded from level 0 to black. DS := CS through AX and
; BL, BH loaded apart: the forms that bring the fade's call to its return
; 37A1h.
offset_is 378Eh
caption_out:
    pushf
    pusha
    push ds
    mov si, 3AECh
    mov ax, cs
    mov ds, ax
    mov bl, 00h
    mov bh, 0F0h
    mov dl, 0FFh
    call 0D33h
offset_is 37A1h
    pop ds
    popa
    popf
    ret
offset_is 37A5h
