; The board interrupt from the status wait of register 27h on (2925h-29C7h:
; the address write and its delay, the write of register 27h, the three
; timer paths, the exit to the interrupted program or the previous handler)
; and the timer B reload (2A97h-2AD5h): every stated offset asserted with
; offset_is.
;
; The handler's exit reads the mask port word and compares the timer B
; value with CS overrides (DS is still the driver's there): the two bytes
; that the room between 2980h and the timer-A path's return at 29C1h leaves.
; The reload's two key tests are each a JZ or JNZ over a near JMP to the
; normal value: the six bytes that the fast value's JMP at 2AC7h and the
; normal one's at 2AD2h leave after the instructions the reload names.
;
; Gaps: the handler's start and its end of the interrupt (28DCh-2925h),
; whose named instructions take eight bytes fewer than the room up to the
; status wait's jump back at 2928h.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; ---------------------------------------------------------------------------
; Register 27h addressed: DX = the first bank's address port.
    gap_to 2925h
status_wait:
    in al,dx
    test al,0x80
    offset_is 2928h
    jnz status_wait
    mov al,0x27
    out dx,al
    mov cx,[0x31EA]
    offset_is 2931h
.delay:
    loop .delay
    mov ah,[0x314A]
    ror ah,1
    ror ah,1
    or ah,0x3F
    in al,dx
    xchg ah,al
; Register 27h := AL, both timers re-armed; then the paths of the flags in AH.
    offset_is 2941h
write_27h:
    mov dx,[0x318E]
    out dx,al
    and ah,3
    jz exit
    cmp byte [0x31B9],1
    jz .keep_cli
    sti
.keep_cli:
    dec ah
    jz timer_a
    dec ah
    jz timer_b
    cld
    push bx
    push si
    offset_is 295Eh
both:
    push di
    push es
    mov ax,cs
    mov es,ax
    call 0x29C7
    offset_is 2967h
    call 0x2A10
    offset_is 296Ah
    pop es
    pop di
    pop si
    pop bx
    jmp short exit
timer_b:
    cld
    push bx
    push si
    push di
    push es
    mov ax,cs
    mov es,ax
    call 0x29C7
    offset_is 297Ch
    pop es
    pop di
    pop si
    pop bx
; The interrupted stack again, the line unmasked, IRET or the previous handler.
    offset_is 2980h
exit:
    mov dx,[cs:0x315A]
    cmp byte [cs:0x31F0],0xF0
    pop ds
    pop cx
    mov ss,[cs:0x315E]
    mov sp,[cs:0x3160]
    jb .unmask
    cli
.unmask:
    pushf
    cli
    in al,dx
    and al,[cs:0x315D]
    out dx,al
    popf
    pop dx
    pop ax
    cmp byte [cs:0x0110],0
    jnz .iret
    cli
    jmp far [cs:0x010C]
.iret:
    iret
timer_a:
    cld
    push bx
    push si
    push di
    push es
    mov ax,cs
    mov es,ax
    call 0x2A10
    offset_is 29C1h
    pop es
    pop di
    pop si
    pop bx
    offset_is 29C5h
    jmp short exit
    offset_is 29C7h

; ---------------------------------------------------------------------------
; Timer B reload: register 26h := the fast-forward value while its keys are
; held (the keys of mask 31E0h and the key of code 73h), else the tempo's.
    gap_to 2A97h
    offset_is 2A97h
reload_timer_b:
    mov dh,0x26
    cmp byte [0x31A4],0
    jz .normal
    push ds
    xor ax,ax
    mov ds,ax
    mov al,[0x0538]
    pop ds
    mov bl,[0x31E0]
    mov cl,al
    and cl,bl
    cmp cl,bl
    jz .keys
    jmp near .normal
.keys:
    test al,8
    jnz .fast
    jmp near .normal
.fast:
    mov dl,[0x31EE]
    mov [0x31F0],dl
    offset_is 2AC7h
    jmp near 0x2107
.normal:
    mov dl,[0x31AD]
    mov [0x31F0],dl
    offset_is 2AD2h
    jmp near 0x2107
    offset_is 2AD5h
