bits 16
org 00F53h
%macro offset_is 1
times -((%1) - ($ - $$ + 00F53h)) * ((%1) - ($ - $$ + 00F53h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00F53h) db GAP_FILL
%endmacro

; The wait for the start of the next vertical retrace: while the status
; says retrace, then until it says so again. Each status read followed by
; two JMP $+2: the form that brings the loops to their stated polling
; points 0F5Dh and 0F67h.
offset_is 0F53h
retrace_start:
    pushf
    push ax
.in_retrace:
    in al, 0A0h
    jmp short $+2
    jmp short $+2
    test al, 20h
offset_is 0F5Dh
    jnz .in_retrace
.outside:
    in al, 0A0h
    jmp short $+2
    jmp short $+2
    test al, 20h
offset_is 0F67h
    jz .outside
    pop ax
    popf
    ret
; What fills the room up to 0FD2h is not known.
gap_to 0FD2h

; The board status: INT 60h AH=09h, straight to the driver.
offset_is 0FD2h
board_status:
    mov ah, 09h
    int 60h
    ret

; The effects: nothing without a board; else the music stopped and the
; effect file named at DS:DX unpacked into the effect driver's buffer. The
; test's JZ to the routine's RET: the form that brings the stop's call to
; its stated return 0FE7h.
offset_is 0FD7h
load_effects:
    cmp byte [cs:39F0h], 0FFh
    jz .done
    pusha
    push ds
    push es
    push dx
    push ds
    call 1043h
offset_is 0FE7h
    mov ah, 04h
    int 64h
    mov ax, ds
    mov es, ax
    mov di, dx
    pop ds
    pop dx
    call 0834h
offset_is 0FF6h
    pop es
    pop ds
    popa
.done:
    ret
; What fills the room up to 0FFDh is not known.
gap_to 0FFDh

; A song: nothing without a board; with status 0 a final "2" of the name
; dropped in place; the music stopped and the song file named at DS:DX
; unpacked into the music driver's buffer (not started). SI - 2 by two
; DECs: the form that brings the stop's call to its stated return 1026h
; after the name's loop at 1011h.
offset_is 0FFDh
load_song:
    push ax
    mov al, [cs:39F0h]
    cmp al, 0FFh
    jz .leave
    or al, al
    jnz .load
    push si
    mov si, dx
    cld
.name:
    lodsb
    or al, al
offset_is 1011h
    jnz .name
    dec si
    dec si
    cmp byte [si], 32h
    jnz .kept
    mov byte [si], 0
.kept:
    pop si
.load:
    pusha
    push ds
    push es
    push dx
    push ds
    call 1043h
offset_is 1026h
    mov ah, 06h
    call 1067h
offset_is 102Bh
    mov ax, ds
    mov es, ax
    mov di, dx
    pop ds
    pop dx
    call 0834h
offset_is 1036h
    pop es
    pop ds
    popa
.leave:
    pop ax
    ret

; The song started.
offset_is 103Bh
start_song:
    pusha
    mov ah, 00h
    call 1067h
offset_is 1041h
    popa
    ret

; The song stopped: services 01h, 04h, 0Dh.
offset_is 1043h
stop_song:
    pusha
    mov ah, 01h
    call 1067h
offset_is 1049h
    mov ah, 04h
    call 1067h
offset_is 104Eh
    mov ah, 0Dh
    call 1067h
offset_is 1053h
    popa
    ret

; The fade-out at speed AL, then the fade status asked until it answers FFh.
offset_is 1055h
fade_song:
    pusha
    mov ah, 02h
    call 1067h
offset_is 105Bh
.status:
    mov ax, 08FFh
    call 1067h
offset_is 1061h
    inc al
offset_is 1063h
    jnz .status
    popa
    ret

; The gateway: INT 60h unless the board status is FFh (ZF = 1 then).
offset_is 1067h
call_music:
    cmp byte [cs:39F0h], 0FFh
    jz .done
    int 60h
.done:
    ret
offset_is 1072h
