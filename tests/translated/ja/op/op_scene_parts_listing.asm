bits 16
org 0122Eh
%macro offset_is 1
times -((%1) - ($ - $$ + 0122Eh)) * ((%1) - ($ - $$ + 0122Eh)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 0122Eh) db GAP_FILL
%endmacro

; A music scene: the song faded out, the next one (its name at %1) loaded
; and started, the retrace counter cleared; CF = 1 when the song failed
; (a JNC over a RET: the form that brings the start's call to its stated
; return offset).
%macro music_scene 1
    mov al, 14h
    call 1055h
%%faded:
    mov dx, %1
    call 0FFDh
%%loaded:
    jnc %%start
    ret
%%start:
    call 103Bh
%%started:
    cli
    mov word [3A16h], 0
    mov word [3A18h], 0
    sti
    clc
    ret
%endmacro

offset_is 122Eh
    music_scene 1283h
; The song's name at 1283h and the first picture scene at 128Ch.
gap_to 1727h

; Picture buffer 1 copied to picture buffer 2, plane by plane.
offset_is 1727h
    pushf
    pusha
    push ds
    push es
    mov ds, [ss:39FAh]
    mov es, [ss:39FCh]
    cld
    call plane
offset_is 1739h
    call plane
offset_is 173Ch
    call plane
offset_is 173Fh
    call plane
offset_is 1742h
    pop es
    pop ds
    popa
    popf
    ret

; One 32 KB plane DS:0 to ES:0; both segments on by 800h (through AX).
; SI and DI cleared by XOR and the ADDs in the accumulator form: they fill
; the room to the name list at 175Fh exactly.
offset_is 1747h
plane:
    mov cx, 4000h
    xor si, si
    xor di, di
    rep movsw
    mov ax, ds
    add ax, 0800h
    mov ds, ax
    mov ax, es
    add ax, 0800h
    mov es, ax
    ret
; The name list follows at 175Fh.
offset_is 175Fh
gap_to 2316h

offset_is 2316h
    music_scene 236Bh
; The song's name at 236Bh and the next scene at 2374h.
gap_to 289Fh

; The 80-byte line at AX of picture buffer 2 to the same offset of the four
; drawn planes (each plane's DX loaded before its AX: this program's choice
; of the order).
offset_is 289Fh
line_to_planes:
    push cx
    push si
    push di
    mov si, ax
    mov di, ax
    mov dx, 0A800h
    mov ax, 2000h
    call words_to_plane
offset_is 28AFh
    mov dx, 0B000h
    mov ax, 2800h
    call words_to_plane
offset_is 28B8h
    mov dx, 0B800h
    mov ax, 3000h
    call words_to_plane
offset_is 28C1h
    mov dx, 0E000h
    mov ax, 3800h
    call words_to_plane
offset_is 28CAh
    pop di
    pop si
    pop cx
    ret

; 40 words from (picture buffer 1 + AX paragraphs):SI to DX:DI; SI and DI
; kept. The buffer's word added through SS: the form that fills the room to
; 28E1h exactly.
offset_is 28CEh
words_to_plane:
    push si
    push di
    mov es, dx
    add ax, [ss:39FAh]
    mov ds, ax
    mov cx, 40
    rep movsw
    pop di
    pop si
    ret

; Picture buffer 2 := buffer 2 XOR buffer 1 over lines 50-349, plane by
; plane (the plane routine at 2903h).
offset_is 28E1h
    pushf
    pusha
    push ds
    push es
    cld
    mov ax, 0
    call 2903h
offset_is 28ECh
    mov ax, 0800h
    call 2903h
offset_is 28F2h
    mov ax, 1000h
    call 2903h
offset_is 28F8h
    mov ax, 1800h
    call 2903h
offset_is 28FEh
    pop es
    pop ds
    popa
    popf
    ret
offset_is 2903h
; The plane of the XOR and the scenes that follow.
gap_to 2B10h

; Four starts of horizontal blanking counted outside the retrace; each
; retrace met advances the phase DX (0-3) and adds it to the count.
offset_is 2B10h
    mov cx, 4
    jmp short .top
.retrace:
    in al, 0A0h
    test al, 20h
offset_is 2B19h
    jnz .retrace
    inc dx
    and dx, 3
    add cx, dx
.top:
    in al, 0A0h
    test al, 20h
offset_is 2B25h
    jnz .retrace
    test al, 40h
offset_is 2B29h
    jnz .top
.blank:
    in al, 0A0h
    test al, 40h
offset_is 2B2Fh
    jz .blank
offset_is 2B31h
    loop .top
    ret
offset_is 2B34h
