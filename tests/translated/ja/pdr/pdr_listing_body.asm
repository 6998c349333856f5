; The PCM driver's routines whose instructions fill the room between their
; stated offsets, at those offsets, each checked with offset_is. Where the
; instructions as described leave bytes of a stretch over (the INT 63h
; dispatch, the set-up of the timer count behind 018Ch, the board search
; around its chip-identity probe, the digit output,
; the music driver's test up to its second compare and after its MOV AH,09h),
; the stretch is a gap from the first byte whose place is not known to the
; next stated offset. Where the bytes left over lie behind
; an unconditional jump or a return (before the fresh start, after the music
; driver's calls, between the playback interrupt's low and high nibble),
; they are a gap there and the instructions after it are placed back from
; the next stated offset.
;
; Forms chosen where two encodings fit: DS := CS in the stop's wrapper
; through AX (the four bytes up to its CALL); in the stop, OR AL,01h in its
; three-byte form and, after the delay loop, ADD DX,2 with a word
; immediate and the level stored through the ModRM form of MOV (they bring
; the busy-wait to 0166h and the return to 0187h); the end of playback
; writes its level as the stop does (its return at 03E3h); AX := 0 in the
; delay calibration as XOR AX,AX (its second entry at 0C0Ch); in the
; slow-machine test, the second read of the tick counter in the ModRM form
; (the LOOP at 0897h); in the calibration, the MOVs of an immediate into AL
; and BX in their ModRM forms and the test of the clock class as TEST
; AX,0020h (the same flags as TEST AL,20h), which bring its third pause to
; 0C4Fh, and the three loads after its last pause in the ModRM form of MOV
; (its loop at 0CAFh); in the chip-identity probe, the MOVs of a word
; immediate into CX and DX in their ModRM forms, SUB DX,2 with a word
; immediate and CMP AL,01h in its ModRM form (its loops at 096Ah and 097Ch);
; in the number input, the first SUB AL,30h in its ModRM form (the loop's
; jump at 0AF1h) and the test of the first digit as JBE over the no-digit
; return.
; In the playback interrupt's two level writes, the
; tests of the level and the status and the load of the port and the delay
; count with a CS: override (DS = CS there), CX pushed before the port's
; load and the busy test as TEST AX,0080h in its four-byte form (its flags
; other than ZF are overwritten before use): they bring the busy-wait to
; 038Eh and 0460h and the delay loop to 0398h and 046Ah.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 0103h
    offset_is 0103h
int63_entry:
    jmp short 0111h             ; over the header to the dispatch
    gap_to 0140h

    offset_is 0140h
stop_saving:
    push ds
    push ax
    push cx
    push dx
    mov ax,cs
    mov ds,ax
    call end_playback
    offset_is 014Bh
    pop dx
    pop cx
    pop ax
    pop ds
    ret

    offset_is 0150h
end_playback:
    cli
    in al,02h
    db 80h,0C8h,01h             ; or al,01h: IRQ 0 masked
    out 02h,al
    sti
    mov byte [05BAh],0
    cli
    mov dx,[05A7h]
.busy:
    in al,dx
    test al,80h
    offset_is 0166h
    jnz .busy
    mov al,0Ah
    out dx,al
    mov cx,[05C2h]
.delay:
    offset_is 016Fh
    loop .delay
    add dx,strict word 2
    mov al,0
    db 88h,06h,0C1h,05h         ; mov [05C1h],al
    out dx,al
    sti
    cmp byte [05BDh],0
    jz .done
    call 0294h
    offset_is 0187h
.done:
    ret

    offset_is 0188h
set_timer:
    mov al,36h
    out 77h,al
    gap_to 01BBh

    offset_is 01BBh
begin_playback:
    push ds
    push ax
    push cx
    push dx
    push cs
    pop ds
    cmp byte [05BFh],1
    jz .fresh
    cmp byte [05BAh],0
    jz .fresh
    jmp near .mixing
    gap_to 01DEh
.fresh:
    mov byte [05BAh],0
    mov byte [05BBh],0
    mov [05B1h],bl
    mov [05ABh],dx
    mov [05ADh],es
    mov [05AFh],cx
    mov [05B9h],al
    mov word [05B6h],0
.rate:
    mov ax,cs
    mov es,ax
    mov ax,[05A9h]
    mov cl,[05B9h]
    xor ch,ch
    or cx,cx
    jnz .divisor
    inc cx
.divisor:
    xor dx,dx
    div cx
    mov cx,ax
    cmp byte [05BCh],0
    jz .count
    shl cx,1
.count:
    call set_timer
    offset_is 0225h
    mov dx,[05A7h]
    cli
.busy:
    in al,dx
    test al,80h
    offset_is 022Dh
    jnz .busy
    mov al,07h
    out dx,al
    mov cx,[05C2h]
.delay:
    offset_is 0236h
    loop .delay
    add dx,2
    in al,dx
    or al,24h                   ; channel C tone and noise off
    out dx,al
    mov byte [05BAh],1
    in al,02h
    and al,0FEh                 ; IRQ 0 unmasked
    out 02h,al
    sti
    pop dx
    pop cx
    pop ax
    pop ds
    ret
.mixing:
    cli
    mov [05B9h],al
    mov al,[05B1h]
    mov [05B8h],al
    mov ax,[05ABh]
    mov [05B2h],ax
    mov ax,[05ADh]
    mov [05B4h],ax
    mov ax,[05AFh]
    mov [05B6h],ax
    mov [05B1h],bl
    mov [05ABh],dx
    mov [05ADh],es
    mov [05AFh],cx
    offset_is 027Ch
    jmp short .rate
    gap_to 027Fh

    offset_is 027Fh
mute_music_parts:
    push ax
    call check_music_driver
    offset_is 0283h
    jc .skip
    mov ax,1E08h
    int 60h
    mov ax,1E0Ah
    int 60h
.skip:
    pop ax
    ret
    gap_to 0294h

    offset_is 0294h
unmute_music_parts:
    call check_music_driver
    offset_is 0297h
    jnc .on
    ret
.on:
    push ds
    push dx
    push bx
    mov ah,10h
    int 60h                     ; DS:DX = the music driver's part addresses
    mov bx,dx
    add bx,16
    push bx
    mov bx,[bx]
    and byte [bx+3Bh],0FEh      ; the first part no longer lent
    pop bx
    add bx,4
    mov bx,[bx]
    and byte [bx+3Bh],0FEh      ; the second
    pop bx
    pop dx
    pop ds
    ret
    gap_to 02C1h

    offset_is 02C1h
check_music_driver:
    push es
    push bx
    xor bx,bx
    mov es,bx
    les bx,[es:0180h]           ; the INT 60h vector
    cmp word [es:bx+2],4D50h
    gap_to 02D7h
    cmp byte [es:bx+4],44h
    offset_is 02DCh
    jnz .fail
    mov ah,09h
    gap_to 02E3h
    offset_is 02E3h
    int 60h
    cmp ah,42h
    jb .fail
    cmp al,0FFh
    jz .fail
    pop bx
    pop es
    clc
    ret
.fail:
    pop bx
    pop es
    stc
    ret
    gap_to 02FCh

    offset_is 02FCh
playback_irq:
    push ax
    mov al,60h
    out 00h,al                  ; specific end of interrupt, IRQ 0
    cmp byte [cs:05C0h],1
    jnz .work
    pop ax                      ; a tick while the handler works: dropped
    iret
.work:
    mov byte [cs:05C0h],1
    cmp byte [cs:05BEh],1
    jz .no_sti
    sti
.no_sti:
    push dx
    push ds
    push bx
    mov dx,cs
    mov ds,dx
    mov bx,[05ABh]
    mov ds,[05ADh]
    mov al,[bx]                 ; stream 1's byte
    mov ds,dx
    cmp word [05B6h],0
    jz .one
    jmp near .two
.one:
    cmp byte [05BCh],0
    jnz .low
    xor byte [05BBh],1
    jnz .high
.low:
    and al,0Fh
    inc word [05ABh]
    dec word [05AFh]
    jz .end
    jmp short .atten
    gap_to 0361h
.high:
    shr al,4
.atten:
    sub al,[05B1h]
    jnc .level
    mov al,0
.level:
    mov bx,04A7h
    xlat
    mov ah,al
    pop bx

    offset_is 0373h
level_tail:
    cli
    cs cmp ah,[05C1h]
    jz .exit
    cs cmp byte [05BAh],0
    jz .exit
    push cx
    cs mov dx,[05A7h]
.busy:
    in al,dx
    db 0F7h,0C0h,80h,00h        ; test ax,0080h
    offset_is 038Eh
    jnz .busy
    mov al,0Ah
    out dx,al
    cs mov cx,[05C2h]
.delay:
    offset_is 0398h
    loop .delay
    pop cx
    add dx,2
    mov al,ah
    mov [05C1h],al
    out dx,al
.exit:
    mov byte [cs:05C0h],0
    pop ds
    pop dx
    pop ax
    iret

playback_irq.end:
    cli
    in al,02h
    or al,01h                   ; IRQ 0 masked
    out 02h,al
    mov byte [05BAh],0
    mov dx,[05A7h]
.busy:
    in al,dx
    test al,80h
    offset_is 03C1h
    jnz .busy
    mov al,0Ah
    out dx,al
    push cx
    mov cx,[05C2h]
.delay:
    offset_is 03CBh
    loop .delay
    pop cx
    add dx,strict word 2
    mov al,0
    db 88h,06h,0C1h,05h         ; mov [05C1h],al
    out dx,al
    cmp byte [05BDh],0
    jz .unlinked
    call unmute_music_parts
    offset_is 03E3h
.unlinked:
    pop bx
    offset_is 03E4h
    jmp short level_tail.exit

playback_irq.two:
    mov bx,[05B2h]
    mov ds,[05B4h]
    mov ah,[bx]                 ; stream 2's byte
    mov ds,dx
    cmp byte [05BCh],0
    jnz .low
    xor byte [05BBh],1
    jnz .high
.low:
    and ax,0F0Fh
    inc word [05B2h]
    inc word [05ABh]
    dec word [05B6h]
    dec word [05AFh]
    jz .ran_out
    jmp short .atten
    gap_to 0423h
.high:
    and ax,0F0F0h
    shr ax,4
.atten:
    sub ah,[05B1h]              ; stream 2's nibble by stream 1's attenuation
    jnc .atten2
    mov ah,0
.atten2:
    sub al,[05B8h]              ; and stream 1's by stream 2's
    jnc .mix
    mov al,0
.mix:
    shl al,4
    or al,ah
    mov bx,04A7h
    xlat
    mov ah,al
    pop bx
    cli
    cs cmp ah,[05C1h]
    jz .exit
    cs cmp byte [05BAh],0
    jz .exit
    push cx
    cs mov dx,[05A7h]
.busy:
    in al,dx
    db 0F7h,0C0h,80h,00h        ; test ax,0080h
    offset_is 0460h
    jnz .busy
    mov al,0Ah
    out dx,al
    cs mov cx,[05C2h]
.delay:
    offset_is 046Ah
    loop .delay
    pop cx
    add dx,2
    mov al,ah
    mov [05C1h],al
    out dx,al
.exit:
    mov byte [cs:05C0h],0
    pop ds
    pop dx
    pop ax
    iret
.ran_out:
    cmp word [05B6h],0
    jnz .takeover
    offset_is 0487h
    jmp near playback_irq.end
.takeover:
    push ax                     ; stream 2 becomes stream 1
    mov ax,[05B6h]
    mov [05AFh],ax
    mov ax,[05B2h]
    mov [05ABh],ax
    mov ax,[05B4h]
    mov [05ADh],ax
    pop ax
    mov word [05B6h],0
    offset_is 04A4h
    jmp near .atten
    offset_is 04A7h
    gap_to 0882h

    offset_is 0882h
measure_speed:
    mov ax,[106Bh]
.wait:
    cmp [106Bh],ax
    offset_is 0889h
    jz .wait
    db 8Bh,06h,6Bh,10h          ; mov ax,[106Bh]
    mov byte [05BCh],0
    mov cx,8000
.count:
    offset_is 0897h
    loop .count
    cmp [106Bh],ax
    jz .fast
    mov byte [05BCh],1
.fast:
    ret
    gap_to 0944h

    offset_is 0944h
probe_opna_id:
    db 0C7h,0C1h,04h,00h        ; mov cx,4: four port groups
    db 0C7h,0C2h,88h,00h        ; mov dx,0088h
.group:
    add dx,4
    in al,dx
    mov ah,al
    add dx,2
    in al,dx
    and al,ah                   ; FFh: no second bank here
    sub dx,6
    cmp al,0FFh
    jz .next
    mov al,0FFh
    out dx,al                   ; register FFh: the chip's identity
    add dx,2
    push cx
    db 0C7h,0C1h,00h,01h        ; mov cx,256
.wait:
    offset_is 096Ah
    loop .wait
    pop cx
    in al,dx
    db 81h,0EAh,02h,00h         ; sub dx,2
    db 80h,0F8h,01h             ; cmp al,01h
    jnz .next
    ret                         ; found: CF clear, DX the base
.next:
    add dx,0100h
    offset_is 097Ch
    loop .group
    stc
    ret
    gap_to 0ACDh

    offset_is 0ACDh
parse_number:
    xor bx,bx
    lodsb
    db 80h,0E8h,30h             ; sub al,30h
    cmp al,9
    jbe .digit
    dec si                      ; no digit: SI back, AL = 0, CF and ZF set
    xor al,al
    stc
    ret
.digit:
    mov bl,al
.next:
    lodsb
    sub al,30h
    cmp al,9
    ja .done
    shl bl,1                    ; BL * 10 + the digit, in a byte
    mov ah,bl
    shl bl,1
    shl bl,1
    add bl,ah
    add bl,al
    offset_is 0AF1h
    jmp short .next
.done:
    mov al,bl
    dec si
    clc
    ret
    gap_to 0AFDh

    offset_is 0AFDh
print_number:
    mov dh,0
    mov bx,10000
    call 0B20h
    offset_is 0B05h
    mov bx,1000
    call 0B20h
    offset_is 0B0Bh
.last_three:
    mov bx,100
    call 0B20h
    offset_is 0B11h
    mov bx,10
    call 0B20h
    offset_is 0B17h
    mov ah,02h
    add al,30h
    mov dl,al
    int 21h
    ret
    offset_is 0B20h
    gap_to 0B64h

    offset_is 0B64h
uninstall:
    mov ax,0
    mov es,ax
    les bx,[es:018Ch]           ; the resident copy's INT 63h handler
    in al,02h
    and al,0FEh
    or al,[es:bx+0Dh]
    out 02h,al
    mov ax,0
    mov ds,ax
    mov cx,[es:bx+9]
    mov dx,[es:bx+0Bh]
    mov [018Ch],cx
    mov [018Eh],dx
    mov cx,[es:bx+5]
    mov dx,[es:bx+7]
    mov [0020h],cx
    mov [0022h],dx
    mov ax,cs
    mov ds,ax
    mov ah,49h
    int 21h
    ret
    gap_to 0BF4h

    offset_is 0BF4h
timer_irq:
    inc word [cs:106Bh]
    push ax
    mov al,60h
    out 00h,al                  ; specific end of interrupt, IRQ 0
    pop ax
    iret

    offset_is 0C00h
calibrate_delay:
    push dx
    push ds
    push es
    xor ax,ax
    mov es,ax
    mov ax,cs
    mov ds,ax
    cli
    offset_is 0C0Ch
    mov ax,[es:0020h]
    mov [0CB9h],ax
    mov ax,[es:0022h]
    mov [0CBBh],ax
    in al,02h
    mov [0CBDh],al
    mov cx,10
.pause1:
    offset_is 0C22h
    loop .pause1
    in al,0Ah
    mov [0CBEh],al
    mov al,0FEh
    out 02h,al
    mov cx,10
.pause2:
    offset_is 0C30h
    loop .pause2
    db 0C6h,0C0h,0FFh           ; mov al,0FFh
    out 0Ah,al                  ; every slave interrupt masked
    in al,42h
    db 0C7h,0C3h,0F6h,00h       ; mov bx,246
    db 0F7h,0C0h,20h,00h        ; test ax,0020h: bit 5 of the clock class
    jz .count
    db 0C7h,0C3h,0C8h,00h       ; mov bx,200
.count:
    db 0C6h,0C0h,36h            ; mov al,36h
    out 77h,al
    mov cx,10
.pause3:
    offset_is 0C4Fh
    loop .pause3
    mov al,bl
    out 71h,al
    mov cx,10
.pause4:
    offset_is 0C58h
    loop .pause4
    mov al,bh
    out 71h,al
    mov word [es:0020h],0CB5h   ; vector 08h on the calibration tick
    mov [es:0022h],cs
    sti
    mov al,20h
    mov dx,50000
    mov bx,0
    mov cx,50000
.run1:
    offset_is 0C76h
    loop .run1
    mov cx,dx
.run2:
    offset_is 0C7Ah
    loop .run2
    cli
    mov al,[0CBDh]
    out 02h,al
    mov cx,10
.pause5:
    offset_is 0C85h
    loop .pause5
    db 8Ah,06h,0BEh,0Ch         ; mov al,[0CBEh]
    out 0Ah,al
    db 8Bh,06h,0B9h,0Ch         ; mov ax,[0CB9h]
    mov [es:0020h],ax
    db 8Bh,06h,0BBh,0Ch         ; mov ax,[0CBBh]
    mov [es:0022h],ax           ; vector 08h back
    sti
    mov ax,bx
    mov cx,1
    cmp ax,2500
    jae .done
.more:
    add bx,ax
    inc cx
    cmp bx,2500
    offset_is 0CAFh
    jb .more
.done:
    pop es
    pop ds
    pop dx
    ret

    offset_is 0CB5h
calibration_tick:
    inc bx
    out 00h,al
    iret
