bits 16
org 004AEh
%macro offset_is 1
times -((%1) - ($ - $$ + 004AEh)) * ((%1) - ($ - $$ + 004AEh)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 004AEh) db GAP_FILL
%endmacro

; The bare read: CX bytes of handle BX to DS:DX.
offset_is 04AEh
read:
    mov ah, 3Fh
    int 21h
    ret

; The open with the drive search: "X:NAME" built at 042Fh with the letter of
; 042Eh, then every next letter (after "Z" "A"), the disk prompt after each
; full round; returns only with the file open (AX = handle, also at 3B22h,
; 042Eh = the letter that worked). ES := CS through BX; the found path's
; stores through DS (= ES = CS), the next letter's read and store through
; ES: the forms that bring the prompt's call to its stated return 0502h.
offset_is 04B3h
open_file:
    push bx
    push dx
    push si
    push di
    push es
    cld
    mov bx, cs
    mov es, bx
    mov bl, al
    mov si, dx
    mov di, 042Fh
    mov dx, 042Fh
    mov al, [042Eh]
    stosb
    mov al, 3Ah
    stosb
.copy:
    lodsb
    stosb
    or al, al
offset_is 04D2h
    jnz .copy
.open:
    mov ah, 3Dh
    mov al, bl
    int 21h
    jc .next
    mov [3B22h], ax
    mov dl, [042Fh]
    mov [042Eh], dl
    pop es
    pop di
    pop si
    pop dx
    pop bx
    ret
.next:
    mov al, [es:042Fh]
    inc al
    cmp al, 5Bh
    jb .letter
    mov al, 41h
.letter:
    cmp al, [042Eh]
    jnz .store
    call 050Eh
offset_is 0502h
.store:
    mov [es:042Fh], al
offset_is 0506h
    jmp short .open
; What fills the room up to 050Eh is not known.
gap_to 050Eh

; The disk prompt: the text screen saved and cleared, the texts of the
; table at 05A6h written through INT DCh, a wait for nothing held, a press
; and its release, the screen copied back, the graphics display on again
; when bit 7 of 0000:054Ch says so. All registers kept. AX := 0 by MOV:
; the form that brings the save's call to its stated return 0521h.
offset_is 050Eh
disk_prompt:
    pusha
    push ds
    push es
    mov ax, 0
    mov ds, ax
    mov al, [054Ch]
    push ax
    mov ah, 41h
    int 18h
    call 0572h
offset_is 0521h
    call 058Eh
offset_is 0524h
    mov cl, 10h
    mov ah, 02h
    mov dl, 85h
    int 0DCh
    cld
    mov si, 05A6h
    mov ax, cs
    mov ds, ax
.text:
    lodsw
    mov dx, ax
    inc ax
    jz .wait
    mov ah, 03h
    int 0DCh
.chars:
    lodsb
    or al, al
    jz .next_text
    mov dl, al
    mov ah, 00h
    int 0DCh
offset_is 0549h
    jmp short .chars
.next_text:
offset_is 054Bh
    jmp short .text
.wait:
    mov ah, 02h
    mov dl, 0E1h
    int 0DCh
.held:
    call 0277h
offset_is 0556h
    jc .held
.press:
    call 0277h
offset_is 055Bh
    jnc .press
.release:
    call 0277h
offset_is 0560h
    jc .release
    call 057Ah
offset_is 0565h
    pop ax
    test al, 80h
    jz .shown
    mov ah, 40h
    int 18h
.shown:
    pop es
    pop ds
    popa
    ret

; The text screen's save and restore: 16 KB word by word upward from AX:0
; to BX:0 (the areas overlap by all but 4 KB).
offset_is 0572h
save_text:
    mov ax, 0A000h
    mov bx, 0A100h
    jmp short copy_text
offset_is 057Ah
restore_text:
    mov ax, 0A100h
    mov bx, 0A000h
copy_text:
    mov ds, ax
    mov es, bx
    xor si, si
    xor di, di
    mov cx, 2000h
    rep movsw
    ret

; The text screen cleared: spaces, then attribute E1h.
offset_is 058Eh
clear_text:
    mov ax, 0A000h
    mov es, ax
    xor di, di
    mov cx, 1000h
    mov ax, 0020h
    rep stosw
    mov cx, 1000h
    mov ax, 00E1h
    rep stosw
    ret
; The prompt's texts.
offset_is 05A6h
