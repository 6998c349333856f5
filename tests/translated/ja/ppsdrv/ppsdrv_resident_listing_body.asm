; The resident part's routines at their offsets, every stated offset
; asserted with offset_is: the jumps at 0100h and 0103h, the header, the
; service tests, the path of the other service numbers and the call for
; AH=01h and 03h, the effect player, the services AH=00h, 02h, 04h and FFh,
; and the PCM driver's test.
;
; Forms chosen where the room fixes them: the service tests in the order of
; the numbers, each a CMP AH (OR AH,AH for 00h, in MASM's direction 0A E4)
; with a JZ where its service is in a short jump's reach (01h, 03h) and
; else a JNZ over a near JMP; the other numbers' BX := 0 as XOR BX,BX (33 DB).
; The first twenty bytes from 010Ch, with the jumps and the header, give the
; program's signature, and show a JNZ over a near JMP where a 386 near JZ
; would be shorter; in that style only XOR BX,BX brings the call of the
; other numbers' path to its return at 013Fh. The order of the last three
; tests (03h, 04h, FFh) is this program's choice. The player's return without the PCM driver as JC
; to the RET at 01A1h (a RET of its own would bring the entry of step 7 to
; 0191h); the PCM driver's test ending with JZ to the common POPs after its
; last compare, whose equal result leaves CF clear (a CLC and a jump would
; not fit before 01E7h).
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0100h
    jmp near 025Ch              ; the installation
    offset_is 0103h
int64_entry:
    jmp short dispatch          ; over the header to the service tests
    offset_is 0105h
    db 'PMP'                    ; the signature of a resident copy
    offset_is 0108h
    dw 0000h, 0000h             ; the old INT 64h vector, never written
    offset_is 010Ch
dispatch:
    sti
    db 0Ah, 0E4h                ; OR AH,AH
    jnz .not_stop
    jmp near stop
.not_stop:
    cmp ah,01h
    jz start_effect
    cmp ah,02h
    jnz .not_status
    jmp near status
.not_status:
    cmp ah,03h
    jz start_effect
    cmp ah,04h
    jnz .not_buffer
    jmp near data_buffer
.not_buffer:
    cmp ah,0FFh
    jnz other_service
    jmp near installed
other_service:
    push ax
    push bx
    mov ah,01h
    db 33h, 0DBh                ; XOR BX,BX
    call play
    offset_is 013Fh
    pop bx
    pop ax
    iret
    offset_is 0142h
start_effect:
    call play
    offset_is 0145h
    iret

    offset_is 0146h
play:
    call check_pdr
    offset_is 0149h
    jc .ret
    push ax
    push bx
    push cx
    push dx
    push si
    push ds
    push es
    mov dl,al
    xor dh,dh
    mov si,cs
    mov ds,si
    mov es,si
    shl dx,1
    mov si,dx
    add si,dx
    add si,dx                   ; 6 x the effect number
    add si,[01E7h]
    mov dx,[si]
    mov cx,[si+2]
    or dx,dx
    jz .done
    add dx,[01E7h]
    mov al,0E1h
    add al,[si+4]               ; the rate byte - 1Fh
    or bh,bh
    js .down
    add al,bh
    jnc .rate
    mov al,0FFh
    jmp short .rate
.down:
    add al,bh
    jz .slowest
    jc .rate
.slowest:
    mov al,01h
.rate:
    mov bh,al
    offset_is 0190h
.attenuation:
    add bl,[si+5]
    cmp bl,10h
    jae .done
    int 63h
.done:
    pop es
    pop ds
    pop si
    pop dx
    pop cx
    pop bx
    pop ax
    offset_is 01A1h
.ret:
    ret

    offset_is 01A2h
stop:
    call check_pdr
    offset_is 01A5h
    jc .out
    mov ah,00h
    int 63h
.out:
    iret
    offset_is 01ACh
status:
    call check_pdr
    offset_is 01AFh
    jc .absent
    mov ah,02h
    int 63h
    iret
.absent:
    mov al,00h
    iret
data_buffer:
    push cs
    pop ds
    mov dx,[01E7h]
    mov cx,[01E9h]
    iret
installed:
    mov al,01h
    iret

    offset_is 01C7h
check_pdr:
    push ax
    push bx
    push es
    xor ax,ax
    mov es,ax
    les bx,[es:018Ch]           ; the INT 63h vector
    cmp word [es:bx+2],4450h
    jnz .absent
    cmp byte [es:bx+4],52h
    jz .out
.absent:
    stc
.out:
    pop es
    pop bx
    pop ax
    ret
    offset_is 01E7h
