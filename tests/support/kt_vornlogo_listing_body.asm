; The logo program's code at its offsets in the load image: the program
; segment (0000h-050Fh) and the run-time segment 0051h (from 0510h). The
; program segment's register-to-register instructions take nasm's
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
; The run-time segment, 0510h on (offsets below are the segment's own,
; 0510h + x in the image). Its code holds the data segment twice (MOV
; DX,DATA_SEG, a word the loader relocates). The vector table, the message pieces and the standard files' name (01EEh to
; 023Eh) and the stretches whose instructions are not known are gaps.
;
; Forms chosen where two encodings fit: ADD DI,4 with a word immediate in
; both vector loops (their LOOPs at 005Ah and 016Ah); AX := 0, CX := 0 and
; BX := 0 as XOR, DX := DI + 30h and DI + 80h as LEA, the handle := 1 of
; the open function as INC (its call of the append preparation returns to
; 03B2h); the STI of the program end after DS is set (the entry's bytes run
; on into MOV DX at 00EDh); the signs at the divide's end tested by forward
; jumps only (its polling points are 053Bh and 0562h alone).
%define RT(x) (0510h + (x))

offset_is RT(0000h)
rt_init:
    mov dx, DATA_SEG
    mov ds, dx
    mov [3E32h], es
    xor bp, bp
    mov ax, sp
    add ax, 0013h
offset_is RT(0010h)
    mov cl, 4
    shr ax, cl
offset_is RT(0014h)
    mov dx, ss
    add ax, dx
    mov [3E04h], ax
    mov [3E06h], ax
    add ax, [3DFEh]
    mov [3E08h], ax
    mov [3E12h], ax
offset_is RT(0028h)
    mov [3E16h], ax
    mov [3E1Eh], ax
    mov dx, [es:0002h]
    mov [3E1Ah], dx
    mov word [3E24h], 00A9h
    mov [3E26h], cs
    mov si, 01EEh
    mov di, 0BD74h
    mov cx, 19
.save:
    cld
    cs lodsb
    mov ah, 35h
    int 21h
    mov [di], bx
    mov [di+2], es
    add di, strict word 4
offset_is RT(005Ah)
    loop .save
    push ds
    push cs
    pop ds
    mov ax, 2500h
    mov dx, 00DFh
    int 21h
offset_is RT(0067h)
    mov ax, 2523h
    mov dx, 00E6h
    int 21h
    mov ax, 2524h
    mov dx, 00AEh
    int 21h
    mov ax, 253Fh
    mov dx, 00D7h
    int 21h
    pop ds
offset_is RT(0080h)
    mov ax, 0BB74h
    push ds
    push ax
    push ds
    push ax
    push cs
    mov ax, 0218h
    push ax
    push cs
    call rt_assign
offset_is RT(0090h)
    push cs
    call rt_open_input
offset_is RT(0094h)
    mov ax, 0BC74h
    push ds
    push ax
    push ds
    push ax
    push cs
    mov ax, 0218h
    push ax
    push cs
    call rt_assign
offset_is RT(00A4h)
    push cs
    call rt_open_output
offset_is RT(00A8h)
    retf
gap_to RT(00AEh)                ; a five-byte routine that nothing calls

; INT 24h: the failed INT 21h call returns with CF set and AX = the code.
offset_is RT(00AEh)
    sti
    add sp, 6
    pop ax
    and di, 001Fh
    add di, 150
    cmp ah, 39h
    jnb .keep
    mov di, 0FFFFh
.keep:
    push di
    mov ah, 54h
    int 21h
    mov bp, sp
    or byte [bp+16h], 1
    pop ax
    pop bx
    pop cx
    pop dx
    pop si
    pop di
    pop bp
    pop ds
    pop es
    iret

offset_is RT(00D7h)             ; INT 3Fh
    add sp, 6
    mov ax, 208
    jmp short rt_error
offset_is RT(00DFh)             ; INT 00h
    mov ax, 200
offset_is RT(00E2h)
rt_error:                       ; the error address on the stack
    pop cx
    pop bx
    jmp short rt_terminate
offset_is RT(00E6h)             ; INT 23h
    mov ax, 255
offset_is RT(00E9h)
rt_halt:
    db 33h, 0C9h                ; XOR CX,CX
    db 33h, 0DBh                ; XOR BX,BX
offset_is RT(00EDh)
rt_terminate:
    mov dx, DATA_SEG
    mov ds, dx
    sti
    mov [3E2Ch], ax
    mov ax, cx
    or ax, bx
    jz .store
    mov ax, [3E0Ah]
.chain:
    or ax, ax
    jz .relative
    mov es, ax
    cmp bx, [es:0010h]
    jz .found
    mov ax, [es:0014h]
offset_is RT(0110h)
    jmp short .chain
.found:
    mov bx, es
.relative:
    sub bx, [3E32h]
    sub bx, 10h
.store:
    mov [3E2Eh], cx
    mov [3E30h], bx
offset_is RT(0123h)
rt_exit_procs:
    les bx, [3E28h]
    mov ax, es
    or ax, bx
    jz rt_final
    xor ax, ax
    mov [3E28h], ax
    mov [3E2Ah], ax
    mov [3E36h], ax
    push cs
    mov ax, 0123h
    push ax
    push es
    push bx
    retf
offset_is RT(0140h)
rt_final:
    push ds
    mov ax, 0BB74h
    push ax
    push cs
    call rt_close
offset_is RT(0149h)
    push ds
    mov ax, 0BC74h
    push ax
    push cs
    call rt_close
offset_is RT(0152h)
    mov si, 01EEh
    mov di, 0BD74h
    mov cx, 19
.restore:
    cld
    cs lodsb
    mov ah, 25h
    push ds
    lds dx, [di]
    int 21h
    pop ds
    add di, strict word 4
offset_is RT(016Ah)
    loop .restore
    mov ax, [3E2Eh]
    or ax, [3E30h]
    jz .end
    mov bx, 0201h
    call rt_text
offset_is RT(017Bh)
    mov ax, [3E2Ch]
    call rt_decimal
offset_is RT(0181h)
    mov bx, 0210h
    call rt_text
offset_is RT(0187h)
    mov ax, [3E30h]
    call rt_hex4
offset_is RT(018Dh)
    mov al, 3Ah
    call rt_char
offset_is RT(0192h)
    mov ax, [3E2Eh]
    call rt_hex4
offset_is RT(0198h)
    mov bx, 0215h
    call rt_text
offset_is RT(019Eh)
.end:
    mov ax, [3E2Ch]
    mov ah, 4Ch
    int 21h

; Console output of the message, a character at a time by INT 21h AH=06h.
offset_is RT(01A5h)
rt_text:                        ; the zero-terminated text at CS:BX
    mov al, [cs:bx]
    or al, al
    jz .done
    call rt_char
offset_is RT(01AFh)
    inc bx
offset_is RT(01B0h)
    jmp short rt_text
.done:
    ret
offset_is RT(01B3h)
rt_decimal:                     ; AL as three decimal digits
    mov cl, 100
    call rt_digit
offset_is RT(01B8h)
    mov cl, 10
    call rt_digit
offset_is RT(01BDh)
    jmp short rt_digit_out
offset_is RT(01BFh)
rt_digit:                       ; the digit AL div CL; AL := AL mod CL
    mov ah, 0
    div cl
offset_is RT(01C3h)
rt_digit_out:
    add al, 30h
    push ax
    call rt_char
offset_is RT(01C9h)
    pop ax
    mov al, ah
    ret
offset_is RT(01CDh)
rt_hex4:                        ; AX as four hexadecimal digits
    push ax
    mov al, ah
    call rt_hex2
offset_is RT(01D3h)
    pop ax
offset_is RT(01D4h)
rt_hex2:                        ; AL as two
    push ax
    mov cl, 4
    shr al, cl
    call rt_hex1
offset_is RT(01DCh)
    pop ax
    and al, 0Fh
offset_is RT(01DFh)
rt_hex1:                        ; the low four bits of AL
    add al, 30h
    cmp al, 3Ah
    jb rt_char
    add al, 7
offset_is RT(01E7h)
rt_char:
    mov dl, al
    mov ah, 06h
    int 21h
    ret
offset_is RT(01EEh)
gap_to RT(023Fh)                ; vector table, message pieces, the files' name

; Standard text files. Assign (record, name; RETF 8).
offset_is RT(023Fh)             ; the same bytes as 0000:074F
rt_assign:
    db 8Bh, 0DCh                ; MOV BX,SP
    push ds
    les di, [ss:bx+8]
    db 36h                      ; the next instruction's SS:
    lds si, [bx+4]
    cld
    mov ax, 0
    stosw                       ; handle
    mov ax, 0D7B0h
    stosw                       ; mode
    mov ax, 0080h
    stosw                       ; buffer size
    xor ax, ax
    stosw
    stosw                       ; buffer position
    stosw                       ; buffer end
    lea ax, [di+74h]
    stosw                       ; buffer: the record's bytes at 80h
    mov ax, es
    stosw
    mov ax, 0356h
    stosw                       ; open function
    mov ax, cs
    stosw
    xor ax, ax
    mov cx, 14
    rep stosw                   ; 14h-2Fh
    lodsb                       ; the name's length
    cmp al, 79
    jbe .name
    mov al, 79
.name:
    mov cl, al
    xor ch, ch
    rep movsb
    xor al, al
    stosb
    pop ds
    retf 8

gap_to RT(02AFh)
offset_is RT(02AFh)
rt_open_input:
    mov dx, 0D7B1h
    jmp short rt_open
offset_is RT(02B4h)
rt_open_output:
    mov dx, 0D7B2h
    jmp short rt_open
gap_to RT(02BCh)
rt_open:                        ; record; RETF 4; DX = the mode
    push bp
    mov bp, sp
    les di, [bp+6]
    mov ax, [es:di+2]
    cmp ax, 0D7B1h
    je .reopen
    cmp ax, 0D7B2h
    je .reopen
    cmp ax, 0D7B0h
    je .fresh
    mov word [3E36h], 102
    jmp short .done
.reopen:
    push dx
    push es
    push di
    push cs
    call rt_close
offset_is RT(02E4h)
    pop dx
.fresh:
    xor ax, ax
    mov [es:di+2], dx
    mov [es:di+8], ax
    mov [es:di+0Ah], ax
    mov bx, 0010h
    call rt_call_function
offset_is RT(02F9h)
    je .done
    mov word [es:di+2], 0D7B0h
.done:
    pop bp
    retf 4

gap_to RT(0309h)
offset_is RT(0309h)
rt_close:                       ; record; RETF 4
    mov al, 1
    push bp
    mov bp, sp
    les di, [bp+6]
    cmp word [es:di+2], 0D7B1h
    je .close
    cmp word [es:di+2], 0D7B2h
    je .flush
    mov word [3E36h], 103
    jmp short .done
.flush:
    push ax
    mov bx, 0014h
    call rt_call_function
offset_is RT(0330h)
    pop ax
.close:
    or al, al
    je .done
    mov bx, 001Ch
    call rt_call_function
offset_is RT(033Bh)
    mov word [es:di+2], 0D7B0h
.done:
    pop bp
    retf 4

offset_is RT(0345h)
rt_call_function:               ; ES:DI record, BX the function's pointer
    push es
    push di
    push es
    push di
    call far [es:bx+di]
offset_is RT(034Ch)
    or ax, ax
    jz .kept
    mov [3E36h], ax
.kept:
    pop di
    pop es
    ret

offset_is RT(0356h)
rt_open_function:               ; record; RETF 4
    mov bx, sp
    push ds
    lds di, [ss:bx+4]
    xor cx, cx
    mov [di], cx
    mov ax, 3D00h
    cmp word [di+2], 0D7B1h
    je .named
    mov al, 02h
    inc word [di]
    cmp word [di+2], 0D7B3h
    je .named
    mov ah, 3Ch
.named:
    cmp byte [di+30h], 0
    je .functions
    lea dx, [di+30h]
    int 21h
    jc .out
    mov [di], ax
.functions:
    mov ax, 0432h
    xor bx, bx
    xor cx, cx
    cmp word [di+2], 0D7B1h
    je .store
    mov bx, [di]
    mov ax, 4400h
    int 21h
    mov ax, 0487h
    mov bx, cs
    mov cx, ax
    test dl, 80h
    jnz .output
    cmp word [di+2], 0D7B3h
    jne .disk
    call rt_append
offset_is RT(03B2h)
.disk:
    mov ax, 0462h
    xor bx, bx
    xor cx, cx
.output:
    mov word [di+2], 0D7B2h
.store:
    mov [di+14h], ax
    mov [di+16h], cs
    mov [di+18h], cx
    mov [di+1Ah], bx
    mov word [di+1Ch], 04A7h
    mov [di+1Eh], cs
    xor ax, ax
.out:
    pop ds
    retf 4

offset_is RT(03D8h)
rt_append:                      ; DS:DI record: cut the file at its first 1Ah
    xor cx, cx
    xor dx, dx
    mov bx, [di]
    mov ax, 4202h
    int 21h
    sub ax, 0080h
    sbb dx, 0
    jnb .back
    xor ax, ax
    xor dx, dx
.back:
    mov cx, dx
    mov dx, ax
    mov bx, [di]
    mov ax, 4200h
    int 21h
    lea dx, [di+80h]
    mov cx, 0080h
    mov bx, [di]
    mov ah, 3Fh
    int 21h
    jnb .read
    xor ax, ax
.read:
    xor bx, bx
.scan:
    cmp bx, ax
    je .none
    cmp byte [bx+di+80h], 1Ah
    je .cut
    inc bx
offset_is RT(0419h)
    jmp short .scan
.none:
    ret
.cut:
    mov dx, bx
    sub dx, ax
    mov cx, 0FFFFh
    mov bx, [di]
    mov ax, 4201h
    int 21h
    xor cx, cx
    mov bx, [di]
    mov ah, 40h
    int 21h
    ret

gap_to RT(0487h)                ; reading and the disk file's writing
offset_is RT(0487h)
rt_write_function:              ; record; RETF 4
    mov bx, sp
    push ds
    les di, [ss:bx+4]
    lds dx, [es:di+0Ch]
    xor cx, cx
    xchg cx, [es:di+8]
    mov bx, [es:di]
    mov ah, 40h
    int 21h
    jc .out
    xor ax, ax
.out:
    pop ds
    retf 4

offset_is RT(04A7h)
rt_close_function:              ; record; RETF 4
    mov bx, sp
    les di, [ss:bx+4]
    mov bx, [es:di]
    cmp bx, 4
    jbe .kept
    mov ah, 3Eh
    int 21h
    jc .out
.kept:
    xor ax, ax
.out:
    retf 4

; Byte moves and 32-bit arithmetic.
offset_is RT(04C0h)
rt_move:                        ; source, destination, count; RETF 0Ah
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
    les di, [ss:bx+6]
    mov cx, [ss:bx+4]
    cld
    rep movsb
    mov ds, dx
    retf 0Ah

gap_to RT(04DCh)
offset_is RT(04DCh)
rt_long_mul:                    ; DX:AX := DX:AX x BX:CX
    mov si, ax
    mov di, dx
    mul cx
    push ax
    push dx
    mov ax, si
    mul bx
    mov bx, ax
    mov ax, di
    mul cx
    mov cx, ax
    pop dx
    pop ax
    add dx, bx
    add dx, cx
    retf

offset_is RT(04F7h)
rt_long_div:                    ; DX:AX := DX:AX / BX:CX, BX:CX the remainder
    push bp
    mov bp, cx
    or bp, bx
    jz .zero
    or bx, bx
    pushf
    jns .divisor
    not cx
    not bx
    add cx, 1
    adc bx, 0
.divisor:
    or dx, dx
    pushf
    jns .dividend
    not ax
    not dx
    add ax, 1
    adc dx, 0
.dividend:
    mov si, cx
    mov di, bx
    xor bx, bx
    xor cx, cx
    mov bp, 33
.pass:
    rcl cx, 1
    rcl bx, 1
    sub cx, si
    sbb bx, di
    jnb .fits
    add cx, si
    adc bx, di
.fits:
    cmc
    rcl ax, 1
    rcl dx, 1
    dec bp
offset_is RT(053Bh)
    jnz .pass
    popf                        ; the dividend's sign
    jns .positive
    not cx
    not bx
    add cx, 1
    adc bx, 0
    popf                        ; the divisor's sign
    jns .quotient
    jmp short .done
.positive:
    popf
    jns .done
.quotient:
    not ax
    not dx
    add ax, 1
    adc dx, 0
.done:
    pop bp
    retf
offset_is RT(055Eh)
.zero:                          ; run-time error 200 at the caller's return
    pop bp
    mov ax, 200
offset_is RT(0562h)
    jmp near rt_error

gap_to RT(058Ch)
offset_is RT(058Ch)
rt_move_overlap:                ; descending when the source offset is below
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
    les di, [ss:bx+6]
    mov cx, [ss:bx+4]
    cld
    cmp si, di
    jnb .copy
    add si, cx
    dec si
    add di, cx
    dec di
    std
.copy:
    rep movsb
    mov ds, dx
    retf 0Ah
