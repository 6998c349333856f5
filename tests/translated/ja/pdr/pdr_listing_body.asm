; The PCM driver's routines whose instructions fill the room between their
; stated offsets, at those offsets, each checked with offset_is. Where the
; instructions as described leave bytes of a stretch over (the board
; search around its chip-identity probe, the digit output, the music
; driver's test after its MOV AH,09h, the bytes between the timer's set-up
; and the starts),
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
; The installation (0100h, from 05C6h on, behind the last variable), the
; resident copy's scan and report (0980h-0ACDh), the removal (0B4Bh) and
; the failure exit before 0BF4h: each failure a MOV DX and a near JMP to
; the one exit (DS := CS through AX there), the usage message falling into
; it; both tail scans alike, a byte below 20h before the first option as a
; JNB over a near JMP and the test of "-" there in the ModRM form of CMP,
; the letters tested in the order D S E I H L R W, a short jump to a near
; JMP to the usage exit, D, S and E before W's call (the bytes up to it a
; gap), the end of the tail and the jumps back after an option as near JMPs
; behind short jumps, W's number stored as a word with AH := 0 (a resident
; copy's test of 0 in the same room lets it through, as a resident copy
; stores W0); the timer base stored at 34650 before the clock-class test
; (TEST AL,20h in the ModRM form); the own tail's length by MOV AL,0Ch in
; the ModRM form and STOSB, DS := CS through AX; the skip of the speed test
; as a JNZ over a near JMP; the report's MOVs of DX in the ModRM form;
; AX := 0 before the vector 08h store as XOR AX,AX and SHR DX,4 with an
; immediate count; the removal's failure as a JNC over a near JMP. These
; bring every stated return offset, polling point and end to its place.
; The music driver's test: ES := 0 through BX cleared by XOR and the failure
; of its first signature test as a JZ over a near JMP (the second test at
; 02D7h, its JNZ at 02DCh).
; The INT 63h dispatch: the stop of a sound playing as a JZ to the IRET and
; a short jump to the stop's call, the services AH=01h and AH=03h (at
; 01A3h-01BAh) reached by a JNZ over a near JMP, the stop's call at 013Ah
; (five bytes, returning at 013Fh) as a near call through a word of CS
; that holds 0140h, placed behind the timer's set-up.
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

    offset_is 0100h
entry:
    jmp near install
    offset_is 0103h
int63_entry:
    jmp short .dispatch         ; over the header
    gap_to 0111h
.dispatch:
    sti
    or ah,ah
    jnz .not_stop
    cmp byte [cs:05BAh],0
    jz .iret                    ; idle: nothing to stop
    jmp short .stop
.not_stop:
    dec ah
    jnz .not_start
    jmp near start_sound
.not_start:
    dec ah
    jnz .not_status
    mov al,[cs:05BAh]
    iret
.not_status:
    dec ah
    jnz .unknown
    jmp near start_linked
.unknown:
    mov al,24h
    iret
    offset_is 013Ah
.stop:
    call near [cs:stop_pointer]
    offset_is 013Fh
.iret:
    iret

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
    offset_is 018Ch
    mov al,cl
    out 71h,al
    mov al,ch
    out 71h,al
    ret
stop_pointer:
    dw 0140h                    ; the stop's wrapper, called through CS
    gap_to 01A3h

; INT 63h AH=03h and AH=01h: the linked or plain start, then the IRET.
start_linked:
    mov byte [cs:05BDh],1
    call 027Fh
    offset_is 01ACh
    call 01BBh
    offset_is 01AFh
    jmp short start_iret
start_sound:
    mov byte [cs:05BDh],0
    call 01BBh
    offset_is 01BAh
start_iret:
    iret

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
    jz .second
    jmp near .fail
.second:
    offset_is 02D7h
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
    gap_to 05C6h

; The installation, every run: the environment freed, the banner, the
; resident-copy test on vector 63h; a resident copy's vector 08h tested.
    offset_is 05C6h
install:
    cld
    push ds
    mov es,[002Ch]
    mov ah,49h
    int 21h
    mov dx,0CBFh
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h
    pop ds
    mov ax,0
    mov es,ax
    les bx,[es:018Ch]
    cmp word [es:bx+2],4450h
    jnz first_run
    cmp byte [es:bx+4],52h
    jnz first_run
    mov ax,0
    mov es,ax
    les ax,[es:0020h]           ; ES: the resident copy, by vector 08h
    cmp ax,02FCh
    jnz .taken
    jmp near resident_scan
.taken:
    mov dx,0F25h
    jmp near error_exit

    offset_is 060Dh
first_run:
    push ds
    mov ax,cs
    mov ds,ax
    mov es,ax
    mov ax,0
    mov [05A7h],ax
    mov [05ABh],ax
    mov [05ADh],ax
    mov [05AFh],ax
    mov [05B1h],al
    mov [05B2h],ax
    mov [05B4h],ax
    mov [05B6h],ax
    mov [05B8h],al
    mov [05B9h],al
    mov [05BAh],al
    mov [05BBh],al
    mov [05BCh],al
    mov [106Bh],ax
    mov [106Dh],al
    mov [05BDh],al
    mov [05BEh],al
    mov [05C0h],al
    mov [05C1h],al
    mov byte [05BFh],1
    call 0C00h
    offset_is 0658h
    mov [05C2h],cx
    mov [05C4h],ax
    mov word [05A9h],34650
    in al,42h
    db 0F6h,0C0h,20h            ; test al,20h
    jz first_base
    mov word [05A9h],28125
first_base:
    pop ds
    offset_is 0673h
first_scan:
    mov si,0080h
    cmp byte [si],0
    jnz first_tail
    jmp near first_tail_done
first_tail:
    mov si,0081h
first_skip:
    lodsb
    cmp al,20h
    offset_is 0684h
    jz first_skip
    jnb first_not_below
    jmp near usage_exit
first_not_below:
    cmp al,'/'
    jz first_option
    db 80h,0F8h,2Dh             ; cmp al,'-'
    jz first_option
    offset_is 0694h
    jmp short first_skip
first_option:
    lodsb
    cmp al,21h
    jb first_usage
    cmp al,'?'
    jz first_usage
first_letter:
    and al,0DFh
    cmp al,'D'
    jz first_opt_d
    cmp al,'S'
    jz first_opt_s
    cmp al,'E'
    jz first_opt_e
    cmp al,'I'
    jz first_opt_i
    cmp al,'H'
    jz first_opt_h
    cmp al,'L'
    jz first_opt_l
    cmp al,'R'
    jz first_opt_r
    cmp al,'W'
    jz first_opt_w
    jmp short first_usage
first_opt_d:
    mov byte [es:05BFh],0
    jmp short first_after
first_opt_s:
    mov byte [es:05BFh],1
    jmp short first_after
first_opt_e:
    mov byte [es:05BEh],0
    jmp short first_after
first_usage:
    jmp near usage_exit
    gap_to 06E2h
first_opt_w:
    call 0ACDh
    offset_is 06E5h
    jc first_after
    or al,al
    jz first_usage
    mov ah,0
    mov [es:05C2h],ax
    jmp short first_after
first_opt_i:
    mov byte [es:05BEh],1
    jmp short first_after
first_opt_h:
    mov byte [es:05BCh],0
    mov byte [es:106Dh],1       ; no speed test
    jmp short first_after
first_opt_l:
    mov byte [es:05BCh],1
    mov byte [es:106Dh],1       ; no speed test
    jmp short first_after
first_opt_r:
    mov dx,0F5Eh                ; no resident copy to remove
    jmp near error_exit
    gap_to 0734h
first_after:
    lodsb
    cmp al,20h
    offset_is 0737h
    jz first_after
    jnb first_not_end
    jmp near first_tail_done
first_not_end:
    cmp al,'/'
    jnz first_not_slash
    offset_is 0742h
    jmp near first_option
first_not_slash:
    cmp al,'-'
    jnz first_not_dash
    offset_is 0749h
    jmp near first_option
first_not_dash:
    offset_is 074Ch
    jmp near first_letter
    offset_is 074Fh
first_tail_done:
    mov ax,ds
    mov es,ax
    mov ax,cs
    mov ds,ax
    mov si,105Fh
    mov di,0080h
    db 0C6h,0C0h,0Ch            ; mov al,0Ch
    stosb
first_copy:
    lodsb
    stosb
    or al,al
    offset_is 0765h
    jnz first_copy
    mov ax,cs
    mov es,ax
    call 08A8h
    offset_is 076Eh
    jnc first_board
    mov dx,0F78h
    jmp near error_exit
first_board:
    cli
    mov ax,0
    mov es,ax
    mov ax,[es:0020h]
    mov [0108h],ax
    mov ax,[es:0022h]
    mov [010Ah],ax
    mov word [es:0020h],0BF4h
    mov [es:0022h],cs
    mov ax,[es:018Ch]
    mov [010Ch],ax
    mov ax,[es:018Eh]
    mov [010Eh],ax
    mov word [es:018Ch],0103h
    mov [es:018Eh],cs
    mov ax,cs
    mov es,ax
    mov cx,[05A9h]
    call 0188h
    offset_is 07BBh
    in al,02h
    mov ah,al
    and ah,01h
    mov [0110h],ah
    cmp byte [106Dh],1
    jnz first_speed
    jmp near first_report
first_speed:
    in al,02h
    and al,0FEh
    out 02h,al
    sti
    call 0882h
    offset_is 07DAh
    cli
    in al,02h
    or al,01h
    out 02h,al
first_report:
    db 0C7h,0C2h,0A0h,00Fh        ; mov dx,0FA0h
    cmp byte [es:05BCh],1
    jnz first_print_05BCh
    db 0C7h,0C2h,091h,00Fh        ; mov dx,0F91h
first_print_05BCh:
    mov ah,09h
    int 21h
    db 0C7h,0C2h,0AFh,00Fh        ; mov dx,0FAFh
    cmp byte [es:05BFh],1
    jnz first_print_05BFh
    db 0C7h,0C2h,0B9h,00Fh        ; mov dx,0FB9h
first_print_05BFh:
    mov ah,09h
    int 21h
    db 0C7h,0C2h,0C9h,00Fh        ; mov dx,0FC9h
    cmp byte [es:05BEh],1
    jnz first_print_05BEh
    db 0C7h,0C2h,0C3h,00Fh        ; mov dx,0FC3h
first_print_05BEh:
    mov ah,09h
    int 21h
    mov dx,0FCFh
    mov ah,09h
    int 21h
    mov ax,[es:05C2h]
    call 0AFDh
    offset_is 082Bh
    mov dx,0FD7h
    mov ah,09h
    int 21h
    mov ax,[es:05C2h]
    mul word [es:05C4h]
    call 0AFDh
    offset_is 083Eh
    mov dx,0FDBh
    mov ah,09h
    int 21h
    xor ax,ax
    mov es,ax
    mov word [es:0020h],02FCh
    sti
    mov dx,0FFDh
    mov ah,09h
    int 21h
    mov bl,[106Fh]
    mov bh,0
    shl bx,1
    add bx,1059h
    mov dx,[bx]
    mov ah,09h
    int 21h
    mov dx,1018h
    mov ah,09h
    int 21h
    mov dx,05D6h
    shr dx,4
    mov bx,dx
    mov ah,48h
    int 21h
    mov ax,3100h
    int 21h
    offset_is 0882h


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
    db 0C7h,0C2h,088h,000h        ; mov dx,0088h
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

    offset_is 0980h
resident_scan:
    mov si,0080h
    cmp byte [si],0
    jnz resident_tail
    jmp near resident_tail_done
resident_tail:
    mov si,0081h
resident_skip:
    lodsb
    cmp al,20h
    offset_is 0991h
    jz resident_skip
    jnb resident_not_below
    jmp near usage_exit
resident_not_below:
    cmp al,'/'
    jz resident_option
    db 80h,0F8h,2Dh             ; cmp al,'-'
    jz resident_option
    offset_is 09A1h
    jmp short resident_skip
resident_option:
    lodsb
    cmp al,21h
    jb resident_usage
    cmp al,'?'
    jz resident_usage
resident_letter:
    and al,0DFh
    cmp al,'D'
    jz resident_opt_d
    cmp al,'S'
    jz resident_opt_s
    cmp al,'E'
    jz resident_opt_e
    cmp al,'I'
    jz resident_opt_i
    cmp al,'H'
    jz resident_opt_h
    cmp al,'L'
    jz resident_opt_l
    cmp al,'R'
    jz resident_opt_r
    cmp al,'W'
    jz resident_opt_w
    jmp short resident_usage
resident_opt_d:
    mov byte [es:05BFh],0
    jmp short resident_after
resident_opt_s:
    mov byte [es:05BFh],1
    jmp short resident_after
resident_opt_e:
    mov byte [es:05BEh],0
    jmp short resident_after
resident_usage:
    jmp near usage_exit
    gap_to 09EFh
resident_opt_w:
    call 0ACDh
    offset_is 09F2h
    jc resident_calibrate
    or al,al                    ; the first run's test of W0 in the same room:
    jz .store                   ; a resident copy stores 0 (65536 passes)
.store:
    mov ah,0
    mov [es:05C2h],ax
    jmp short resident_after
resident_calibrate:
    call 0C00h
    offset_is 0A03h
    mov [es:05C2h],cx
    mov [es:05C4h],ax
    jmp short resident_after
resident_opt_i:
    mov byte [es:05BEh],1
    jmp short resident_after
resident_opt_h:
    mov byte [es:05BCh],0
    jmp short resident_after
resident_opt_l:
    mov byte [es:05BCh],1
    jmp short resident_after
resident_opt_r:
    jmp near removal
    gap_to 0A42h
resident_after:
    lodsb
    cmp al,20h
    offset_is 0A45h
    jz resident_after
    jnb resident_not_end
    jmp near resident_tail_done
resident_not_end:
    cmp al,'/'
    jnz resident_not_slash
    offset_is 0A50h
    jmp near resident_option
resident_not_slash:
    cmp al,'-'
    jnz resident_not_dash
    offset_is 0A57h
    jmp near resident_option
resident_not_dash:
    offset_is 0A5Ah
    jmp near resident_letter
    gap_to 0A60h
resident_tail_done:
    mov ax,cs
    mov ds,ax
    db 0C7h,0C2h,0A0h,00Fh        ; mov dx,0FA0h
    cmp byte [es:05BCh],1
    jnz resident_print_05BCh
    db 0C7h,0C2h,091h,00Fh        ; mov dx,0F91h
resident_print_05BCh:
    mov ah,09h
    int 21h
    db 0C7h,0C2h,0AFh,00Fh        ; mov dx,0FAFh
    cmp byte [es:05BFh],1
    jnz resident_print_05BFh
    db 0C7h,0C2h,0B9h,00Fh        ; mov dx,0FB9h
resident_print_05BFh:
    mov ah,09h
    int 21h
    db 0C7h,0C2h,0C9h,00Fh        ; mov dx,0FC9h
    cmp byte [es:05BEh],1
    jnz resident_print_05BEh
    db 0C7h,0C2h,0C3h,00Fh        ; mov dx,0FC3h
resident_print_05BEh:
    mov ah,09h
    int 21h
    mov dx,0FCFh
    mov ah,09h
    int 21h
    mov ax,[es:05C2h]
    call 0AFDh
    offset_is 0AAEh
    mov dx,0FD7h
    mov ah,09h
    int 21h
    mov ax,[es:05C2h]
    mul word [es:05C4h]
    call 0AFDh
    offset_is 0AC1h
    mov dx,0FDBh
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h
    offset_is 0ACDh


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
    gap_to 0B4Bh

; Option R on a resident copy: its sound stopped, the copy removed.
    offset_is 0B4Bh
removal:
    mov ah,00h
    int 63h
    call 0B64h
    offset_is 0B52h
    sti
    jnc .removed
    jmp near free_failed
.removed:
    mov dx,0FE8h
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h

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
    gap_to 0BDFh

; The installation's failures: a message, exit code 1.
free_failed:
    mov dx,0F4Bh
    jmp short error_exit
usage_exit:
    mov dx,0D1Ch
error_exit:
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h
    mov ax,4C01h
    int 21h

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
