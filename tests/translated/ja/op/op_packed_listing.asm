bits 16
org 00834h
%macro offset_is 1
times -((%1) - ($ - $$ + 00834h)) * ((%1) - ($ - $$ + 00834h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00834h) db GAP_FILL
%endmacro

; The packed file named at DS:DX unpacked to ES:DI: opened for the stream,
; its seven header bytes read and dropped (each read's CF ends the load),
; the code unpacked, the file closed. AX, DI and ES kept.
offset_is 0834h
load_packed:
    push ax
    push di
    push es
    mov al, 0
    call 08E9h
offset_is 083Ch
    jc .out
    call 0949h
offset_is 0841h
    jc .out
    call 0949h
offset_is 0846h
    jc .out
    call 0949h
offset_is 084Bh
    jc .out
    call 093Ch
offset_is 0850h
    jc .out
    call 093Ch
offset_is 0855h
    jc .out
    call 0863h
offset_is 085Ah
    call 0928h
offset_is 085Dh
.out:
    pop es
    pop di
    pop ax
    ret
; What fills the two bytes up to 0863h is not known.
gap_to 0863h

; The unpacker: ring positions 0-0FEDh cleared, then groups of a flag byte
; (bit 0 first, a marker bit above the eight) and their items: a literal
; byte, or a reference of two bytes (12-bit ring position, length 3-18),
; every byte out also into the ring at BX. Returns when the stream ends.
; AX := 0 and DX := 0 by MOV and the flag bit 0 tested in the word form:
; the forms that bring the calls to their stated returns 0891h and 08A0h.
offset_is 0863h
unpack:
    pusha
    push ds
    push es
    push es
    push di
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov ax, 0
    mov di, 3B2Fh
    mov cx, 0FEEh
    cld
    shr cx, 1
    rep stosw
    jnc .cleared
    stosb
.cleared:
    pop di
    pop es
    mov bx, 0FEEh
    mov dx, 0
.group:
    shr dx, 1
    test dh, 01h
    jnz .item
    call 0949h
offset_is 0891h
    jc .done
    mov dh, 0FFh
    mov dl, al
.item:
    test dx, 0001h
    jz .reference
    call 0949h
offset_is 08A0h
    jc .done
    stosb
    mov [bx+3B2Fh], al
    inc bx
    and bx, 0FFFh
    jmp short .next
.reference:
    call 0949h
offset_is 08B1h
    jc .done
    mov ah, 0
    mov si, ax
    call 0949h
offset_is 08BAh
    jc .done
    mov cl, al
    mov ch, 0
    and ax, 00F0h
    shl ax, 4
    or si, ax
    and cx, byte 0Fh
    add cx, byte 3
.copy:
    mov al, [si+3B2Fh]
    inc si
    and si, 0FFFh
    stosb
    mov [bx+3B2Fh], al
    inc bx
    and bx, 0FFFh
offset_is 08E1h
    loop .copy
offset_is 08E3h
.next:
    jmp short .group
.done:
    pop es
    pop ds
    popa
    ret

; Open for the stream: the handle kept, the buffer empty, the file's length
; measured by a seek to its end, then back to its start. AX = the handle;
; BX, CX, DX kept. The two stores through CS, the rest through DS (= CS)
; and CX, DX := 0 by MOV: the forms that fill the room to 0928h exactly.
offset_is 08E9h
stream_open:
    push bx
    push cx
    push dx
    call 04B3h
offset_is 08EFh
    jc .out
    mov [cs:3B22h], ax
    mov word [cs:3B28h], 0
    mov bx, [3B22h]
    mov cx, 0
    mov dx, 0
    mov ax, 4202h
    int 21h
    jc .out
    mov [3B2Ch], dx
    mov [3B2Ah], ax
    mov cx, 0
    mov dx, 0
    mov ax, 4200h
    int 21h
    jc .out
    mov ax, [3B22h]
.out:
    pop dx
    pop cx
    pop bx
    ret

; Closes the stream's file; BX, CX, DX and ES kept.
offset_is 0928h
stream_close:
    push bx
    push cx
    push dx
    push es
    mov bx, [cs:3B22h]
    mov ah, 3Eh
    int 21h
    pop es
    pop dx
    pop cx
    pop bx
    ret
; What fills the room up to 093Ch is not known.
gap_to 093Ch

; The next word of the stream, its first byte low.
offset_is 093Ch
stream_word:
    call 0949h
offset_is 093Fh
    jc .out
    mov ah, al
    call 0949h
offset_is 0946h
    xchg ah, al
.out:
    ret

; The next byte of the stream (CF = 0), or AL = 0 with CF = 1 at the end of
; the file or on a read error; the buffer refilled by 16 KB reads while the
; file has bytes left. AH is kept in the operand of the MOV AH at the end
; (09C6h). The steps are shorter than the room to that operand: the taking
; of a byte stands right before the end, the bytes between the refill's
; last jump and it are not known.
offset_is 0949h
stream_byte:
    mov [cs:09C6h], ah
    push ds
    mov ds, [cs:3B24h]
    mov ax, [cs:3B28h]
    or ax, ax
    jnz .take
    push bx
    push cx
    push dx
    mov dx, [cs:3B2Ch]
    mov ax, [cs:3B2Ah]
    or ax, dx
    jnz .read
    stc
    jmp short .refilled
.read:
    mov bx, [cs:3B22h]
    mov cx, 4000h
    mov dx, 0
    mov ah, 3Fh
    int 21h
    jc .refilled
    mov [cs:3B28h], ax
    sub [cs:3B2Ah], ax
    sbb word [cs:3B2Ch], byte 0
    mov word [cs:3B26h], 0
.refilled:
    pop dx
    pop cx
    pop bx
    jnc .take
    mov al, 0
    jmp short .leave
gap_to 09B1h
.take:
    dec ax
    mov [cs:3B28h], ax
    clc
    push si
    cld
    mov si, [cs:3B26h]
    lodsb
    mov [cs:3B26h], si
    pop si
offset_is 09C5h
.leave:
    ; MOV AH,imm8: the operand is the AH stored on entry.
    db 0B4h, GAP_FILL
    pop ds
    ret
