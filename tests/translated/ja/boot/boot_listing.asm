; MASM's direction for the register-to-register forms (32 C0, not 30 C0)
; is written out where the hashes hold such bytes.
bits 16
org 00100h
%macro offset_is 1
times -((%1) - ($ - $$ + 00100h)) * ((%1) - ($ - $$ + 00100h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00100h) db GAP_FILL
%endmacro

    jmp main
gap_to 01A6h                    ; data: EXEC block, FCBs, names, messages
main:
    cli
    mov sp, 0100h
    sti
    mov dx, 0316h
    mov ax, 2524h
    int 21h
    in al, 31h
    test al, 80h
    jnz accepted
    mov ax, cs
    mov ds, ax
    mov dx, 0813h
    mov ah, 09h
    int 21h
offset_is 01C4h
refused:
    jmp refused
gap_to 01D3h                    ; not reached: the loop above never ends
accepted:
    mov dx, 0278h
    mov ax, 2505h
    int 21h
    mov dx, 0278h
    mov ax, 2506h
    int 21h
    mov ah, 4Ah
    mov bx, 0FFFFh
    int 21h
    mov dx, 0713h
    cmp bx, 8480h
    jb fail_0272
    mov bx, 08EAh
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    mov ah, 4Ah
    int 21h
    mov dx, 0188h
    jb fail_0272
    push es
    db 33h, 0C0h                ; XOR AX,AX
    mov es, ax
    or byte [es:0500h], 20h
    mov [es:0180h], ax
    mov [es:0182h], ax
    mov [es:0184h], ax
    mov [es:0186h], ax
    pop es
    call load_drivers
offset_is 0226h
    mov ah, 09h
    mov dx, 07F9h
    int 21h
    call fcbs
offset_is 0230h
    mov dx, 06CFh
    mov si, 0167h
    call exec
offset_is 0239h
    mov ah, 4Dh
    int 21h
    call fcbs
offset_is 0240h
    mov dx, 070Ch
    mov si, 0167h
    call exec
offset_is 0249h
    mov ah, 4Dh
    int 21h
    mov bx, 0328h
    shr bx, 1
    shr bx, 1
    shr bx, 1
    shr bx, 1
    mov ah, 4Ah
    int 21h
    mov dx, 0188h
    jb fail_0272
offset_is 0261h
forever:
    call fcbs
offset_is 0264h
    mov dx, 0160h
    mov si, 0167h
    call exec
offset_is 026Dh
    jmp forever
offset_is 026Fh
exec_failed:
    mov dx, 0169h
offset_is 0272h
fail_0272:
    call print
offset_is 0275h
halt:
    hlt
    jmp halt
offset_is 0278h
    iret
gap_to 0292h                    ; not part of any routine
exec:
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov bx, 0108h
    mov di, 0080h
    mov [bx+2], di
    mov [bx+4], ax
    mov ah, 0
    inc di
    cld
offset_is 02A8h
.copy:
    lodsb
    db 0Ah, 0C0h                ; OR AL,AL
    jz .zero
    stosb
    cmp al, 0Dh
    jz .done
    inc ah
offset_is 02B4h
    jmp .copy
.zero:
    mov al, 0Dh
    stosb
offset_is 02B9h
.done:
    db 32h, 0C0h                ; XOR AL,AL
    stosb
    mov [0080h], ah
    mov word [bx+6], 0116h
    mov [bx+8], cs
    mov word [bx+0Ah], 013Bh
    mov [bx+0Ch], cs
    mov ax, [002Ch]
    mov [bx], ax
    mov ax, 4B00h
    int 21h
    mov ax, cs
    mov ds, ax
    mov es, ax
    jb .failed
    ret
offset_is 02E3h
.failed:
    jmp exec_failed
offset_is 02E5h
fcbs:
    push cs
    pop es
    mov di, 0116h
    call fcb
offset_is 02EDh
    mov di, 013Bh
offset_is 02F0h
fcb:
    cld
    db 32h, 0C0h                ; XOR AL,AL
    mov cx, 20h
    rep stosb
    mov al, 20h
    sub di, 1Fh
    mov cx, 0Bh
    rep stosb
    ret
offset_is 0303h
print:
    push cs
    pop ds
    db 8Bh, 0F2h                ; MOV SI,DX
    cld
offset_is 0308h
.next:
    lodsb
    db 0Ah, 0C0h                ; OR AL,AL
    jz .end
    db 8Ah, 0D0h                ; MOV DL,AL
    mov ah, 06h
    int 21h
offset_is 0313h
    jmp .next
.end:
    ret
offset_is 0316h
    mov al, 3
    iret
offset_is 0319h
load_drivers:
    cli
    call fcbs
offset_is 031Dh
    mov dx, 06DCh
    mov si, 0167h
    call exec
offset_is 0326h
    mov ah, 4Dh
    int 21h
    push ax
    call fcbs
offset_is 032Eh
    mov dx, 06F9h
    mov si, 06CCh
    call exec
offset_is 0337h
    mov ah, 4Dh
    int 21h
    call fcbs
offset_is 033Eh
    mov dx, 0701h
    mov si, 06C8h
    call exec
offset_is 0347h
    mov ah, 4Dh
    int 21h
    call fcbs
offset_is 034Eh
    mov dx, 06EFh
    pop ax
    cmp al, 2
    jb .old_board
    cmp al, 3
    jz .second
    mov si, 0693h
    jmp .run
offset_is 035Fh
.second:
    mov si, 06AEh
    jmp .run
offset_is 0364h
.old_board:
    call fcbs
offset_is 0367h
    mov dx, 06E7h
    mov si, 0682h
offset_is 036Dh
.run:
    call exec
offset_is 0370h
    mov ah, 4Dh
    int 21h
    ret
