bits 16
org 0372Ch
%macro offset_is 1
times -((%1) - ($ - $$ + 0372Ch)) * ((%1) - ($ - $$ + 0372Ch)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 0372Ch) db GAP_FILL
%endmacro

; The caption AL: the picture whose name at 37A5h gets the digit AL as its
; sixth character, on the cleared page behind, shown and faded in from
; black. The routine keeps its own SS and SP at 378Ah and 378Ch, and its exit
; reloads them, so that a skip or a failure leaves with CF = 1 whatever it
; pushed; a JNC over a short JMP to the exit after each test.
%macro to_exit 0
    jnc %%on
    jmp short .exit
%%on:
%endmacro

offset_is 372Ch
caption:
    pusha
    push ds
    push es
    mov bx, cs
    mov ds, bx
    mov es, bx
    mov [378Ah], ss
    mov [378Ch], sp
    add al, 30h
    mov [37AAh], al
    call 0A48h
offset_is 3745h
    mov al, 0
    call 0A78h
offset_is 374Ah
    call 0E22h
offset_is 374Dh
    mov dx, 37A5h
    mov di, 3AECh
    call 0AEEh
offset_is 3756h
    to_exit
    call 0277h
offset_is 375Dh
    to_exit
    call 0A48h
offset_is 3764h
    ; The fade in from level -16, a step a tick: DL := 1 in its MOV r/m8
    ; form, the one form of the three loads that brings the fade's call to
    ; its return 3770h.
    db 0C6h, 0C2h, 01h
    mov si, 3AECh
    mov bx, 00F0h
    call 0D33h
offset_is 3770h
    call 0277h
offset_is 3773h
    to_exit
    clc
.exit:
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov ss, [378Ah]
    mov sp, [378Ch]
    pop es
    pop ds
    popa
    ret
offset_is 378Ah
