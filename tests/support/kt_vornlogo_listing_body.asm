; The logo program's code at its offsets in the load image: the program
; segment (0000h-050Fh) whole, and of the run-time segment 0051h (from 0510h)
; the instructions at the entries whose bytes the descriptor's hashes stand
; for. The program segment's register-to-register instructions take nasm's
; direction (its MOV BP,SP is 89 E5); in the run-time MASM's (8B DC, 33 C9)
; is written out where it differs. RT_SEG and DATA_SEG are the run-time's and
; the data's segment words as the loader leaves them (as the file stores
; them: 0051h and 00AEh, for a load at segment 0).
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif
%ifndef RT_SEG
%define RT_SEG 0051h
%endif
%ifndef DATA_SEG
%define DATA_SEG 00AEh
%endif

; Graphics display on, off; 400 lines and 16 colours.
    mov ah, 40h
offset_is 0002h
    int 18h
    retf
offset_is 0005h
    mov ah, 41h
offset_is 0007h
    int 18h
    retf
offset_is 000Ah
    mov ah, 42h
    mov ch, 0C0h
offset_is 000Eh
    int 18h
offset_is 0010h
    mov al, 01h
    out 6Ah, al
offset_is 0014h
    retf

; (drawn page, shown page)
offset_is 0015h
    push bp
    mov bp, sp
    mov al, [bp+6]
    out 0A4h, al
    mov al, [bp+8]
    out 0A6h, al
    pop bp
    retf 4

; Waits for the start of the next vertical retrace.
offset_is 0026h
    in al, 0A0h
offset_is 0028h
    test al, 20h
offset_is 002Ah
    jnz $$ + 0026h
    in al, 0A0h
    test al, 20h
offset_is 0030h
    jz $$ + 002Ch
    retf

; (n): n + 1 retraces. BP-2 counter, BP-4 last count.
offset_is 0033h
    enter 4, 0
    mov ax, [bp+6]
    mov [bp-4], ax
    xor ax, ax
    cmp ax, [bp-4]
offset_is 0042h
    jg $$ + 0058h
    mov [bp-2], ax
    jmp short $$ + 004Ch
    inc word [bp-2]
    push cs
    call $$ + 0026h
offset_is 0050h
    mov ax, [bp-2]
    cmp ax, [bp-4]
offset_is 0056h
    jnz $$ + 0049h
offset_is 0058h
    leave
    retf 2

; (colour): the GRCG tile of colour AND 0Fh.
offset_is 005Ch
    push bp
    mov bp, sp
    mov ah, 0
    mov al, [bp+6]
    and al, 0Fh
offset_is 0066h
    shl al, 2
    add ax, 0002h
    mov si, ax
    cld
    lodsb
    out 7Eh, al
    lodsb
    out 7Eh, al
    lodsb
    out 7Eh, al
    lodsb
    out 7Eh, al
    leave
    retf 2

; (destination, byte count, value): count SHR 1 words.
offset_is 007Fh
    push bp
offset_is 0080h
    mov bp, sp
    les di, [bp+10]
    mov cx, [bp+8]
    shr cx, 1
    mov ax, [bp+6]
    cld
    rep stosw
    leave
    retf 8

; (source, destination, byte count): count SHR 1 words; DS := the data.
offset_is 0094h
    push bp
    mov bp, sp
    cld
    lds si, [bp+12]
    les di, [bp+8]
    mov cx, [bp+6]
    shr cx, 1
    rep movsw
    mov ax, DATA_SEG
    mov ds, ax
    leave
    retf 10

; (colour): the whole drawn page in the colour.
offset_is 00AEh
    push bp
    mov bp, sp
    mov al, 80h
    out 7Ch, al
    mov ax, [bp+6]
    push ax
    push cs
    call $$ + 005Ch
offset_is 00BDh
    mov di, 0
    mov ax, 0A800h
    push ax
    push di
    push 7D00h
offset_is 00C8h
    push 00FFh
    push cs
    call $$ + 007Fh
offset_is 00CFh
    mov al, 00h
    out 7Ch, al
    leave
    retf 2

; (palette far pointer): to SS:BP-48, to DS:3E3Eh, and the 16 entries
; programmed. BP-50 entry counter.
offset_is 00D7h
    enter 50, 0
    les di, [bp+6]
    push es
offset_is 00DFh
    push di
    lea di, [bp-30h]
    push ss
    push di
    push 30h                    ; 00E6h is its second byte
    call RT_SEG:04C0h
offset_is 00ECh
    lea di, [bp-30h]
    push ss
    push di
    push ds
    mov di, 3E3Eh
    push di
    push 30h
    call RT_SEG:04C0h
offset_is 00FDh
    xor ax, ax
offset_is 00FFh
    mov [bp-32h], ax
    jmp short $$ + 0107h
    inc word [bp-32h]
    mov al, [bp-32h]
    out 0A8h, al
    mov di, [bp-32h]
    mov si, di
    shl di, 1
    add di, si
    mov al, [bp+di-30h]
    out 0AAh, al
    mov di, [bp-32h]
    mov si, di
    shl di, 1
    add di, si
offset_is 0123h
    mov al, [bp+di-2Fh]
    out 0ACh, al
    mov di, [bp-32h]
    mov si, di
    shl di, 1
    add di, si
    mov al, [bp+di-2Eh]
    out 0AEh, al
    cmp word [bp-32h], 0Fh
offset_is 013Ah
    jnz $$ + 0104h
    leave
    retf 4

; (buffer, shift, count): a bit stream shifted right.
offset_is 0140h
    push bp
    mov bp, sp
    mov dx, [bp+6]
    cmp dx, 0
    jz $$ + 0165h
    mov cl, [bp+8]
    jcxz $$ + 0165h
    les di, [bp+10]
    cld
    mov bl, [es:di-1]
    mov ah, bl
    mov al, [es:di]
    mov bl, al
    shr ax, cl
    stosb
    dec dx
offset_is 0163h
    jnz $$ + 0158h
offset_is 0165h
    leave
    retf 8

; (a, b, link): (b x i + a x (n - i)) / n, i and n from the link's frame.
offset_is 0169h
    enter 2, 0
    mov di, [bp+6]
    mov ax, [ss:di+6]
    cwd
    push dx
    push ax
    mov di, [bp+6]
    mov ax, [ss:di-32h]
    cwd
    mov cx, ax
    mov bx, dx
    mov ax, [bp+8]
    xor dx, dx
    call RT_SEG:04DCh
offset_is 018Dh
    push dx
    push ax
    mov di, [bp+6]
    mov ax, [ss:di+6]
    mov di, [bp+6]
    sub ax, [ss:di-32h]
    cwd
    mov cx, ax
    mov bx, dx
    mov ax, [bp+10]
    xor dx, dx
    call RT_SEG:04DCh
offset_is 01ACh
    pop cx
    pop bx
    add ax, cx
    adc dx, bx
    pop cx
    pop bx
    call RT_SEG:04F7h
offset_is 01B9h
    mov [bp-2], ax
    mov ax, [bp-2]
    leave
    retf 6

; (target palette far pointer, n): n + 1 steps. BP-48 target, BP-50 step
; i, BP-52 entry j, BP-100 start palette, BP-102 n.
offset_is 01C3h
    enter 102, 0
    les di, [bp+8]
    push es
    push di
    lea di, [bp-30h]
    push ss
    push di
    push 30h
    call RT_SEG:04C0h
offset_is 01D8h
    push ds
    mov di, 3E3Eh
    push di
    lea di, [bp-64h]
    push ss
    push di
    push 30h
    call RT_SEG:04C0h
offset_is 01E9h
    mov ax, [bp+6]
offset_is 01ECh
    mov [bp-66h], ax
    xor ax, ax
    cmp ax, [bp-66h]
    jle $$ + 01F9h
    jmp $$ + 02BCh
    mov [bp-32h], ax
    jmp short $$ + 0201h
    inc word [bp-32h]
offset_is 0201h
    xor ax, ax
    mov [bp-34h], ax
    jmp short $$ + 020Bh
    inc word [bp-34h]
    mov di, [bp-34h]
    mov si, di
offset_is 0210h
%assign c 0
%rep 3
%if c
    mov di, [bp-34h]
    mov si, di
%endif
    shl di, 1
    add di, si
    mov al, [bp+di-64h+c]
    mov ah, 0
    push ax
    mov di, [bp-34h]
    mov si, di
    shl di, 1
    add di, si
    mov al, [bp+di-30h+c]
    mov ah, 0
    push ax
    push bp
    push cs
    call $$ + 0169h
offset_is 022Eh + 30h * c
    mov di, [bp-34h]
    mov si, di
    shl di, 1
    add di, si
    mov [di+3E3Eh+c], al
%assign c c + 1
%endrep
    cmp word [bp-34h], 0Fh
    jz $$ + 02A4h
offset_is 02A1h
    jmp $$ + 0208h
    push cs
    call $$ + 0026h
offset_is 02A8h
    push ds
    mov di, 3E3Eh
    push di
    push cs
    call $$ + 00D7h
offset_is 02B1h
    mov ax, [bp-32h]
    cmp ax, [bp-66h]
    jz $$ + 02BCh
offset_is 02B9h
    jmp $$ + 01FEh
offset_is 02BCh
    leave
    retf 6

; (A, d): one animation frame. BP-4 row j, BP-6 pixel x, BP-8 byte column,
; BP-9 bit offset (and the page swap's byte).
offset_is 02C0h
    enter 10, 0
    mov al, 0C0h
    out 7Ch, al
    push 0
    push cs
    call $$ + 005Ch
offset_is 02CEh
    mov ax, 0A800h
    push ax
    push 2EE0h
    push 1F40h
    push strict word 0FFFFh
    push cs
    call $$ + 007Fh
offset_is 02DFh
    mov word [bp-4], 0
    jmp short $$ + 02E9h
    inc word [bp-4]
offset_is 02E9h
    ; The offsets around fix 41 bytes for these up to the call: the longer
    ; forms fill them.
    mov ax, [word bp+8]
    cwd
    mov cx, ax
    mov bx, dx
    imul ax, [word bp-4], 00FFh
    cwd
    idiv word [word bp+6]
    mov ah, 0
    mov di, ax
    mov al, [di+3C6Ch]
    mov ah, 0
    db 81h, 0E8h                ; SUB AX,0080h
    dw 0080h
    sbb dx, dx
    call RT_SEG:04DCh
offset_is 0312h
    mov cx, 00FFh
    xor bx, bx
    call RT_SEG:04F7h
offset_is 031Ch
    add ax, 00A0h
    adc dx, 0
    mov [bp-6], ax
    mov ax, [bp-6]
    shr ax, 3
    mov [bp-8], ax
    mov ax, [bp-6]
    and ax, 7
    mov [bp-9], al
    mov ax, [bp-4]
    cwd
    mov cx, 7
    idiv cx
    inc ax
    push ax
    push cs
    call $$ + 005Ch
offset_is 0346h
    ; 48 bytes up to the call: the longer forms fill them.
    push ds
    mov al, [bp-9]
    mov ah, 0
    imul ax, ax, 4000
    add ax, 3E6Eh
    mov dx, ax
    imul ax, [word bp-4], 40
    add ax, dx
    push ax
    mov ax, 0A800h
    push ax
    mov ax, [bp-4]
    add ax, 150
    imul ax, ax, 80
    add ax, [word bp-8]
    push ax
    push strict word 40
    push cs
    call $$ + 0094h
offset_is 0376h
    cmp word [bp-4], 99
    jz $$ + 037Fh
offset_is 037Ch
    jmp $$ + 02E6h
    mov al, 00h
    out 7Ch, al
    mov al, [0BB6Eh]
    mov [bp-9], al
    mov al, [0BB6Fh]
    mov [0BB6Eh], al
    mov al, [bp-9]
    mov [0BB6Fh], al
    mov al, [0BB6Eh]
    push ax
    mov al, [0BB6Fh]
    push ax
    push cs
    call $$ + 0015h
offset_is 03A1h
    leave
    retf 4

; The program (the EXE's start).
offset_is 03A5h
    call RT_SEG:0000h
offset_is 03AAh
    push bp
    mov bp, sp
    mov ah, 09h
    int 60h
    cmp al, 0FFh
    jz $$ + 03E7h
    mov ah, 06h
    int 60h
    mov ax, ds
    mov es, ax
    mov di, dx
    mov si, 0042h
    mov cx, 425
    mov ax, DATA_SEG
    mov ds, ax
    rep movsb
    mov ah, 04h
    int 64h
    mov ax, ds
    mov es, ax
    mov di, dx
    mov si, 01ECh
    mov cx, 10976
    mov ax, DATA_SEG
    mov ds, ax
    rep movsb
    xor ah, ah
    int 60h
offset_is 03E7h
    push cs
    call $$ + 0005h
offset_is 03EBh
    push cs
    call $$ + 000Ah
offset_is 03EFh
    push 1
    push 0
    push cs
    call $$ + 0015h
offset_is 03F7h
    push 0
    push cs
    call $$ + 00AEh
offset_is 03FDh
    push 0
    push 0
    push cs
    call $$ + 0015h
offset_is 0405h
    push 0
    push cs
    call $$ + 00AEh
offset_is 040Bh
    push cs
    call $$ + 0000h
offset_is 040Fh
    push ds
    mov di, 3D6Ch
    push di
    push cs
    call $$ + 00D7h
offset_is 0418h
    ; Each picture row r (BB72h) into each copy k (BB70h).
    mov word [0BB72h], 0
    jmp short $$ + 0424h
    inc word [0BB72h]
offset_is 0424h
    mov word [0BB70h], 0
    jmp short $$ + 0430h
    inc word [0BB70h]
offset_is 0430h
    push ds
    imul ax, [0BB72h], 40
    add ax, 2CCCh
    push ax
    push ds
    imul ax, [0BB70h], 4000
    add ax, 3E6Eh
    imul dx, [0BB72h], 40
    add ax, dx
    push ax
    push 40
    call RT_SEG:058Ch
offset_is 0453h
    cmp word [0BB70h], 7
offset_is 0458h
    jnz $$ + 042Ch
    cmp word [0BB72h], 99
offset_is 045Fh
    jnz $$ + 0420h
    ; Copy k shifted by k bits.
    mov word [0BB70h], 1
    jmp short $$ + 046Dh
    inc word [0BB70h]
offset_is 046Dh
    push ds
    imul ax, [0BB70h], 4000
    add ax, 3E6Eh
    push ax
    ; 23 bytes up to the call: the longer form fills them.
    db 8Ah, 06h                 ; MOV AL,[BB70h]
    dw 0BB70h
    push ax
    push 4000
    push cs
    call $$ + 0140h
offset_is 0484h
    cmp word [0BB70h], 7
offset_is 0489h
    jnz $$ + 0469h
    mov byte [0BB6Eh], 0
    mov byte [0BB6Fh], 1
    mov al, [0BB6Eh]
    push ax
    mov al, [0BB6Fh]
    push ax
    push cs
    call $$ + 0015h
offset_is 04A1h
    mov word [0BB70h], 1
offset_is 04A7h
    jmp short $$ + 04ADh
    inc word [0BB70h]
offset_is 04ADh
    mov ax, 99
    sub ax, [0BB70h]
    shl ax, 1
    push ax
    push word [0BB70h]
    push cs
    call $$ + 02C0h
offset_is 04BFh
    cmp word [0BB70h], 99
offset_is 04C4h
    jnz $$ + 04A9h
    push ds
    mov di, 3D9Ch
    push di
    push 64
    push cs
    call $$ + 01C3h
offset_is 04D1h
    push 150
    push cs
    call $$ + 0033h
offset_is 04D8h
    push ds
    mov di, 3DCCh
    push di
    push 64
    push cs
    call $$ + 01C3h
offset_is 04E3h
    push 1
    push 0
    push cs
    call $$ + 0015h
offset_is 04EBh
    push 0
    push cs
    call $$ + 00AEh
offset_is 04F1h
    push 0
    push 0
    push cs
    call $$ + 0015h
offset_is 04F9h
    push 0
    push cs
    call $$ + 00AEh
offset_is 04FFh
    leave                       ; SP := BP; POP BP
    xor ax, ax
    call RT_SEG:00E9h
offset_is 0507h
gap_to 0510h
    mov dx, 00AEh               ; 0051:0000
    mov ds, dx
    mov [3E32h], es
gap_to 0510h + 00E9h
    db 33h, 0C9h                ; XOR CX,CX
    db 33h, 0DBh                ; XOR BX,BX
offset_is 0510h + 00EDh
    mov dx, 00AEh
    mov ds, dx
gap_to 0510h + 023Fh            ; the same bytes as 0000:074F
    db 8Bh, 0DCh                ; MOV BX,SP
    push ds
    les di, [ss:bx+8]
    db 36h                      ; the next instruction's SS:
gap_to 0510h + 04C0h
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
gap_to 0510h + 058Ch
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
