bits 16
org 00277h
%macro offset_is 1
times -((%1) - ($ - $$ + 00277h)) * ((%1) - ($ - $$ + 00277h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00277h) db GAP_FILL
%endmacro

; The skip test: CF = 1 when a joystick button is down (from the compare) or
; a key waits (taken), else CF = 0. The key-taking path after the RET,
; jumping back to the common end: this program's choice of the order (the
; steps leave the room to 0299h unfilled in either order).
offset_is 0277h
check_skip:
    push ax
    push bx
    mov ah, 16h
    int 60h
    and al, 30h
    cmp al, 30h
    jnz .done
    mov ah, 01h
    int 18h
    or bh, bh
    jnz .take
    clc
.done:
    pop bx
    pop ax
    ret
.take:
    mov ah, 00h
    int 18h
    stc
    jmp short .done
; What fills the rest of the room up to 0299h is not known.
gap_to 0299h

; Ctrl-Break checking off; INT 23h, 05h and 06h to the IRET stubs.
offset_is 0299h
start_vectors:
    mov ax, 3300h
    int 21h
    mov [042Ch], dl
    mov dl, 0
    mov ax, 3301h
    int 21h
    push es
    mov ax, 3523h
    int 21h
    mov [3A0Ch], es
    mov [3A0Ah], bx
    mov ax, 2523h
    mov dx, 0369h
    int 21h
    mov ax, 3505h
    int 21h
    mov [3A08h], es
    mov [3A06h], bx
    mov dx, 0367h
    mov ax, 2505h
    int 21h
    mov ax, 3506h
    int 21h
    mov [3A04h], es
    mov [3A02h], bx
    mov dx, 0368h
    mov ax, 2506h
    int 21h
    pop es
    ret
; The two allocations: 16 KB (the stream's buffer) and 256 KB (the two
; picture buffers). AX = the segment, CF on failure.
offset_is 02EBh
alloc_stream_buffer:
    mov bx, 0400h
    mov ah, 48h
    int 21h
    ret
offset_is 02F3h
alloc_picture_buffers:
    mov bx, 4000h
    mov ah, 48h
    int 21h
    ret

; Installs the retrace handler: counters cleared, the idle hook, the old
; INT 0Ah kept, IRQ 2 unmasked, the first retrace armed; IF as at entry.
; DS = CS through AX and the mask stored through SS: the forms that fill
; the room to 0344h exactly.
offset_is 02FBh
hook_vsync:
    pushf
    push ds
    push es
    mov word [3A16h], 0
    mov word [3A18h], 0
    mov word [3A1Ah], 0
    mov [3A14h], cs
    mov word [3A12h], 03A4h
    mov ax, 350Ah
    int 21h
    mov [3A1Eh], es
    mov [3A1Ch], bx
    mov ax, cs
    mov ds, ax
    mov dx, 036Bh
    mov ax, 250Ah
    int 21h
    cli
    in al, 02h
    mov [ss:042Bh], al
    and al, 0FBh
    out 02h, al
    pop es
    pop ds
    popf
    out 64h, al
    ret

; The saved mask back; INT 0Ah back while it still points into this segment.
; The old vector loaded by LDS: the one form of the steps that fills the
; room to 0367h.
offset_is 0344h
unhook_vsync:
    pushf
    push ds
    push es
    cli
    mov al, [042Bh]
    out 02h, al
    mov ax, 350Ah
    int 21h
    mov ax, es
    mov bx, cs
    cmp ax, bx
    jnz .kept
    lds dx, [3A1Ch]
    mov ax, 250Ah
    int 21h
.kept:
    pop es
    pop ds
    popf
    ret

; The handlers of INT 05h, 06h and 23h.
offset_is 0367h
    iret
offset_is 0368h
    iret
offset_is 0369h
    iret
gap_to 036Bh

; INT 0Ah: the retrace counted (unless bit 2 of 0000:0538h is set), the hook
; far-called with DX:AX = the new count, the interrupt re-armed, the previous
; handler chained.
offset_is 036Bh
vsync_irq:
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov dx, [3A18h]
    mov ax, [3A16h]
    add ax, 1
    mov bx, 0
    mov es, bx
    adc dx, bx
    test byte [es:0538h], 04h
    jnz .rearm
    mov [3A18h], dx
    mov [3A16h], ax
    inc word [3A1Ah]
    call far [3A12h]
offset_is 039Ah
.rearm:
    out 64h, al
    pop es
    pop ds
    popa
    jmp far [cs:3A1Ch]

; The idle hook.
offset_is 03A4h
    retf
