bits 16
org 00E22h
%macro offset_is 1
times -((%1) - ($ - $$ + 00E22h)) * ((%1) - ($ - $$ + 00E22h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00E22h) db GAP_FILL
%endmacro

; The scroll state of an unscrolled screen, programmed. DS := CS through AX
; before AX := 0 and the two byte stores in the ModRM form of MOV: the forms
; that bring the scroll's call to its return 0E46h.
offset_is 0E22h
reset:
    pushf
    pusha
    push ds
    mov ax, cs
    mov ds, ax
    mov ax, 0
    mov [39CEh], ax
    db 88h, 06h, 0D0h, 39h          ; mov [39D0h], al
    mov [39D3h], ax
    db 88h, 06h, 0D5h, 39h          ; mov [39D5h], al
    mov word [39D1h], 400
    mov [39D6h], ax
    call scroll
offset_is 0E46h
    pop ds
    popa
    popf
    ret

; Scrolls by AX lines (positive: the picture up) and programs the result:
; area 1's start and both areas' lines moved, wrapped by a whole plane where
; area 2's lines borrow (down) or area 1's borrow or reach 0 (up). The eight
; bytes behind the down path's last jump are not held: the steps leave them
; over before the call whose return is 0EB7h.
offset_is 0E4Ah
scroll:
    pushf
    pusha
    push ds
    push es
    push ax
    mov ax, cs
    mov ds, ax
    mov es, ax
    pop ax
    or ax, ax
    jns .up
    neg ax
    mov bx, ax
    mov dx, 40
    mul dx
    sub [39CEh], ax
    add [39D1h], bx
    sub [39D6h], bx
    jnc .done
    add word [39D6h], 400
    add word [39CEh], 16000
    sub word [39D1h], 400
    jmp short .done
    times 8 db GAP_FILL
.up:
    mov bx, ax
    mov dx, 40
    mul dx
    add [39CEh], ax
    add [39D6h], bx
    sub [39D1h], bx
    ja .done
    sub word [39D6h], 400
    sub word [39CEh], 16000
    add word [39D1h], 400
.done:
    call parameters
offset_is 0EB7h
    pop es
    pop ds
    popa
    popf
    ret

; The eight parameter bytes of the two areas from 39CEh on. CX := 4 by MOV
; CL,4 (the shifts take CL): the form that brings the first call to its
; return 0ECBh.
offset_is 0EBCh
parameters:
    push ds
    push cs
    pop ds
    xor bx, bx
    mov cl, 4
    mov si, 39CEh
    cld
    lodsb
    call parameter
offset_is 0ECBh
    inc bx
    lodsb
    call parameter
offset_is 0ED0h
%macro area_lines 2
    inc bx
    lodsb
    mov ah, al
    lodsb
    mov dl, al
    shl al, cl
    shr dl, cl
    or al, ah
    call parameter
offset_is %1
    inc bx
    lodsb
    shl al, cl
    or al, dl
    or al, [39DAh]
    call parameter
offset_is %2
%endmacro
    area_lines 0EE0h, 0EEDh
    inc bx
    lodsb
    call parameter
offset_is 0EF2h
    inc bx
    lodsb
    call parameter
offset_is 0EF7h
    area_lines 0F07h, 0F14h
    pop ds
    ret
; Three bytes up to 0F19h are not held.
gap_to 0F19h

; Parameter byte BL (0-15) of the display controller := AL.
offset_is 0F19h
parameter:
    push ax
    mov al, bl
    or al, 70h
    out 0A2h, al
    pop ax
    out 0A0h, al
    ret

; Retrace hook of the background scroll: one step of 39E8h lines every 39E4h
; counted retraces while 39E5h = 1; the last of the 39E6h steps clears it.
offset_is 0F24h
scroll_hook:
    cmp byte [cs:39E5h], 1
    jnz .leave
    dec byte [cs:39E3h]
    jnz .leave
    pusha
    push ds
    mov ax, cs
    mov ds, ax
    dec word [39E6h]
    jnz .step
    mov byte [39E5h], 0
.step:
    mov al, [39E4h]
    mov [39E3h], al
    mov ax, [39E8h]
    call scroll
offset_is 0F50h
    pop ds
    popa
.leave:
    retf
offset_is 0F53h
; The glyph and text routines up to the scroll and cycle hook.
gap_to 190Fh

; Retrace hook of the background scroll with the palette cycle. Its idle
; RETF right behind the first test (the end lies beyond a short jump's
; reach); the two countdowns of the scroll step reached through CS and the
; phase tests on the phase byte itself: the forms that bring the calls to
; their returns 1940h and 1988h.
offset_is 190Fh
cycle_hook:
    cmp byte [cs:39E5h], 1
    jz .running
    retf
.running:
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov es, ax
    dec byte [cs:39E3h]
    jnz .cycle
    dec word [cs:39E6h]
    jnz .step
    mov byte [39E5h], 0
.step:
    mov al, [39E4h]
    mov [39E3h], al
    mov ax, [39E8h]
    call scroll
offset_is 1940h
.cycle:
    dec byte [39EAh]
    jnz .phase
    cld
    mov si, [39ECh]
.script:
    lodsb
    cmp al, 0FFh
    jnz .length
    mov si, 19B2h
offset_is 1953h
    jmp short .script
.length:
    mov [39ECh], si
    mov [39EAh], al
    mov al, [39EBh]
    inc al
    and al, 3
    mov [39EBh], al
.phase:
    mov si, 3ABCh
    cmp byte [39EBh], 0
    jnz .not0
    mov di, 3A2Ch
    call 0D64h
offset_is 1976h
    call 0D64h
offset_is 1979h
    jmp short .done
.not0:
    cmp byte [39EBh], 1
    jnz .not1
    mov di, 3AECh
    call 0D64h
offset_is 1988h
%rep 7
    call 0D64h
%endrep
offset_is 199Dh
    jmp short .done
.not1:
    cmp byte [39EBh], 2
    jnz .done
    mov di, 3A5Ch
    call 0D64h
offset_is 19ACh
.done:
    pop es
    pop ds
    popa
    retf
; The cycle script at 19B2h.
gap_to 19B2h
