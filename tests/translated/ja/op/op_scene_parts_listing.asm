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
