; The channel output routines at their offsets: the SSG note period and
; tone output, the FM volume with its operator total levels, the SSG
; volume, key-on and key-off of both kinds of channel, the FM voice search
; and mute, the LFO (its step, waveforms, step change and random numbers)
; and the note starts with the SSG envelope's step, its body, the level
; decrement and the extended step. Every entry asserted with offset_is.
;
; Where a routine's instructions fill less than the room to the next entry,
; the bytes over lie behind an unconditional transfer, unheld (the dead
; macro). The envelope's level decrement at 1F00h leaves no room for its
; clamp before the extended step at 1F05h: it jumps back to the clamp, the
; last code of the body. The FM frequency output's channel-3 slot path, the
; block normalisation, the SSG mixer bits and the FM voice load past its
; calls are left as gaps: their instructions in the shortest forms do not
; meet the stated offsets, and nothing tells which longer forms they take;
; so are the byte before 1789h and the jump to the slot path.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif
cpu 186
%macro dead 1
    times %1 db GAP_FILL
%endmacro

    gap_to 1729h
    offset_is 1729h             ; ssg_note_period
ssg_note_period:
    mov ah,al
    and ah,0Fh
    cmp ah,0Fh
    jz short 1723h              ; a rest: the FM note pitch's store of 0 and its RET
    mov cl,al
    ror cl,1
    ror cl,1
    ror cl,1
    ror cl,1
    and cl,0Fh
    mov bl,al
    and bl,0Fh
    offset_is 1745h
    mov bh,0
    add bx,bx
    mov ax,[bx+2AEDh]
    shr ax,cl
    adc ax,0
    mov [di+6],ax
    ret

    offset_is 1756h             ; fm_pitch_out
fm_pitch_out:
    mov ax,[di+6]
    or ax,ax
    jz short .ret
    mov cx,ax
    and cx,3800h
    and ax,07FFh
    add ax,[di+0Ch]
    test byte [di+1Ch],1
    jz short .detune
    add ax,[di+0Ah]
.detune:
    add ax,[di+8]
    call 185Ch
    mov dh,[313Ch]
    cmp dh,3
    jnz short .channel
    cmp byte [3141h],0
    jnz short .channel
    ; one byte the steps do not name, before the channel-3 test at 1789h
    gap_to 1789h
    offset_is 1789h
    cmp byte [di+38h],0
    jz short .ret
    cmp byte [314Ah],0
    ; the jump to the slot path and what lies before the channel's write
    gap_to 1798h
.channel:
    or ax,cx
    add dh,0A3h
    mov dl,ah
    pushf
    cli
    call 2155h
    sub dh,4
    mov dl,al
    call 2155h
    popf
.ret:
    ret

    gap_to 1891h
    offset_is 1891h             ; ssg_pitch_out
ssg_pitch_out:
    mov ax,[di+6]
    or ax,ax
    jz short .ret
    add ax,[di+0Ch]
    test byte [di+2Eh],1
    jnz short .proportional
    sub ax,[di+8]
    test byte [di+1Ch],1
    jz short .write
    sub ax,[di+0Ah]
    jmp short .write
.ret:
    ret
.proportional:
    push ax
    mov bx,[di+8]
    or bx,bx
    jz short .lfo
    imul bx
    offset_is 18BAh
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    or dx,dx
    js short .detune_down
    inc dx
    jmp short .detune
.detune_down:
    dec dx
.detune:
    pop ax
    sub ax,dx
    push ax
.lfo:
    xor dx,dx
    test byte [di+1Ch],1
    jz short .lfo_done
    mov dx,[di+0Ah]
    or dx,dx
    jz short .lfo_done
    imul dx
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    shl ax,1
    rcl dx,1
    or dx,dx
    js short .lfo_down
    inc dx
    jmp short .lfo_done
.lfo_down:
    dec dx
.lfo_done:
    pop ax
    sub ax,dx
.write:
    mov dh,[313Ch]
    dec dh
    add dh,dh
    mov dl,al
    pushf
    cli
    call 2107h
    inc dh
    mov dl,ah
    call 2107h
    popf
    ret

    offset_is 191Ah             ; fm_volume_out
fm_volume_out:
    mov bl,[di+38h]
    or bl,bl
    jz short .ret
    mov al,[di+1Dh]
    or al,al
    jz short .own
    dec al
    jmp short .volume
    dead 1
.own:
    mov al,[di+12h]
.volume:
    mov cl,al
    cmp di,3592h
    jz short .plain
    mov al,[31A5h]
    or al,al
    jz short .fade
    neg al
    mul cl
    mov cl,ah
.fade:
    offset_is 1945h
    mov al,[31AFh]
    cmp al,2
    jb short .plain
    shr al,1
    neg al
    mul cl
    mov cl,ah
.plain:
    offset_is 1954h
    mov bh,0
    or cl,cl
    jz short .levels
    test byte [di+1Ch],2
    jz short .levels
    mov bh,[di+3Dh]
    and bh,bl
    mov ax,[di+0Ah]
.levels:
    not cl
    and cl,7Fh
    and bl,[di+33h]
    mov dh,4Bh
    add dh,[313Ch]
    mov dl,[di+37h]
    call fm_tl_write
    sub dh,8
    mov dl,[di+35h]
    call fm_tl_write
    add dh,4
    mov dl,[di+36h]
    call fm_tl_write
    sub dh,8
    mov dl,[di+34h]
    call fm_tl_write
.ret:
    ret

    offset_is 1998h             ; fm_tl_write
fm_tl_write:
    rol bh,1
    jc short .lfo
    rol bl,1
    jnc short .none
    add dl,cl
    jno short .write
    mov dl,7Fh
.write:
    jmp 2155h
.none:
    ret
.lfo:
    rol bl,1
    jnc short .lfo_only
    add dl,cl
    jno short .lfo_only
    mov dl,7Fh
    jmp 2155h
.lfo_only:
    mov ch,dh
    mov dh,0
    sub dx,ax
    js short .low
    cmp dx,80h
    jb short .put
    mov dl,7Fh
    jmp short .put
.low:
    mov dl,0
.put:
    mov dh,ch
    jmp 2155h
    dead 9

    offset_is 19D9h             ; ssg_volume_out
ssg_volume_out:
    cmp byte [di+21h],3
    jz short .ret
    cmp byte [di+21h],0FFh
    jnz short .go
    cmp byte [di+22h],0
    jz short .ret
.go:
    mov al,[di+1Dh]
    or al,al
    jz short .own
    dec al
    jmp short .volume
.ret:
    ret
.own:
    mov al,[di+12h]
.volume:
    mov dl,al
    mov al,[31A6h]
    or al,al
    jz short .fade
    neg al
    mul dl
    mov dl,ah
.fade:
    mov al,[31AFh]
    or al,al
    jz short .scaled
    neg al
    mul dl
    mov dl,ah
.scaled:
    or dl,dl
    jz short .write
    cmp byte [di+21h],0FFh
    jnz short .software
    mov al,dl
    mov dl,[di+2Dh]
    or dl,dl
    jz short .write
    inc dl
    mul dl
    mov dl,al
    shr dl,1
    shr dl,1
    shr dl,1
    shr dl,1
    adc dl,0
    jmp short .lfo
.software:
    add dl,[di+2Dh]
    js short .zero
    jz short .write
    cmp dl,10h
    jb short .lfo
    mov dl,0Fh
.lfo:
    test byte [di+1Ch],2
    jz short .write
    mov dh,0
    add dx,[di+0Ah]
    js short .zero
    cmp dx,10h
    jb short .write
    mov dl,0Fh
    jmp short .write
.zero:
    mov dl,0
.write:
    mov dh,[313Ch]
    add dh,7
    jmp 2107h
    dead 3

    offset_is 1A6Fh             ; fm_key_on
fm_key_on:
    cmp word [di+6],0
    jnz short .on
    ret
.on:
    cmp byte [di+1Dh],0
    jz short .key
    dec byte [313Eh]
    jz short .key
    inc byte [313Eh]
    mov byte [di+1Dh],0
    call fm_volume_out
.key:
    mov dh,28h
    mov bl,[313Ch]
    dec bl
    mov bh,0
    mov dl,bl
    cmp byte [3141h],0
    jz short .first
    add bx,3145h
    mov al,[bx]
    or al,[di+38h]
    mov [bx],al
    or dl,al
    or dl,4
    jmp 2107h
.first:
    add bx,3142h
    mov al,[bx]
    or al,[di+38h]
    mov [bx],al
    or dl,al
    jmp 2107h

    offset_is 1AC3h             ; ssg_key_on
ssg_key_on:
    cmp word [di+6],0
    jnz short .on
    ret
.on:
    cmp byte [di+1Dh],0
    jz short .mixer
    dec byte [313Eh]
    jz short .mixer
    inc byte [313Eh]
    mov byte [di+1Dh],0
    call ssg_volume_out
.mixer:
    pushf
    cli
    call 1B12h
    or al,ah
    and ah,[di+30h]
    not ah
    and al,ah
    mov dl,al
    mov dh,07h
    call 2107h
    popf
    mov dl,[31B5h]
    cmp dl,[31B6h]
    jz short .ret
    test byte [073Bh],80h
    jz short .ret
    mov dh,06h
    call 2107h
    mov [31B6h],dl
.ret:
    ret

    gap_to 1B28h
    offset_is 1B28h             ; fm_key_off
fm_key_off:
    cmp word [di+6],0
    jnz short fm_key_off_slots
    ret
    offset_is 1B2Fh
fm_key_off_slots:
    mov dh,28h
    mov bl,[313Ch]
    dec bl
    mov bh,0
    mov dl,bl
    cmp byte [3141h],0
    jz short .first
    add bx,3145h
    mov cl,[di+38h]
    not cl
    and cl,[bx]
    mov [bx],cl
    or dl,cl
    or dl,4
    call 2107h
    ret
.first:
    add bx,3142h
    mov cl,[di+38h]
    not cl
    and cl,[bx]
    mov [bx],cl
    or dl,cl
    call 2107h
    ret

    offset_is 1B6Bh             ; ssg_key_off
ssg_key_off:
    cmp word [di+6],0
    jnz short ssg_release
    ret
    offset_is 1B72h
ssg_release:
    cmp byte [di+21h],0FFh
    jz short .extended
    mov byte [di+21h],2
    ret
.extended:
    mov byte [di+22h],4
    ret

    offset_is 1B82h             ; fm_voice_load
fm_voice_load:
    call fm_voice_mute
    jnc short .load
    ret
.load:
    call fm_voice_find
    ; the channel's feedback and the operator registers: a gap
    gap_to 1C35h
    offset_is 1C35h             ; fm_voice_find
fm_voice_find:
    cmp byte [31A9h],0
    jnz short .song
    cmp di,3592h
    jz short .song
    mov al,32
    mul dl
    mov bx,[3188h]
    add bx,ax
    ret
    dead 10
.song:
    mov bx,[319Ch]
    cmp di,3592h
    jnz short .search
    mov bx,[314Ch]
.search:
    cmp [bx],dl
    jz short .found
    add bx,26
    jmp short .search
.found:
    inc bx
    ret

    offset_is 1C70h             ; fm_voice_mute
fm_voice_mute:
    mov al,[di+39h]
    offset_is 1C73h
    or al,al
    jnz short .mute
    stc
    ret
.mute:
    push dx
    mov dh,[313Ch]
    add dh,3Fh
    mov dl,7Fh
    mov cx,4
.slot:
    rol al,1
    jnc short .next
    call 2155h
    add dh,40h
    call 2155h
    sub dh,40h
.next:
    add dh,4
    loop .slot
    call fm_key_off_slots
    pop dx
    clc
    ret

    offset_is 1CA1h             ; lfo_step
lfo_step:
    cmp byte [di+14h],0
    jz short .run
    dec byte [di+14h]
    ret
.run:
    test byte [di+2Eh],2
    jz short lfo_waveform_step
    mov ch,[31B3h]
    sub ch,[3154h]
    jz short .done
.tick:
    call lfo_waveform_step
    dec ch
    jnz short .tick
.done:
    ret

    offset_is 1CC3h             ; lfo_waveform_step
lfo_waveform_step:
    cmp byte [di+3Ah],2
    jnz short .other
    mov al,[di+16h]
    imul byte [di+17h]
    mov [di+0Ah],ax
    cmp byte [di+15h],1
    jz short .square_turn
    dec byte [di+15h]
    ret
.square_turn:
    mov al,[di+19h]
    mov [di+15h],al
    call lfo_step_change
    neg byte [di+16h]
    ret
.other:
    cmp byte [di+15h],1
    jz short .update
    dec byte [di+15h]
    ret
.update:
    mov al,[di+19h]
    mov [di+15h],al
    cmp byte [di+3Ah],0
    jnz short .sawtooth
    mov al,[di+16h]
    cbw
    add [di+0Ah],ax
    jnz short .triangle_depth
    call lfo_step_change
.triangle_depth:
    mov al,[di+17h]
    cmp al,0FFh
    jz short .triangle_store
    dec al
    jnz short .triangle_store
    mov al,[di+1Bh]
    shl al,1
    mov [di+17h],al
    neg byte [di+16h]
    ret
.triangle_store:
    mov [di+17h],al
    ret
.sawtooth:
    cmp byte [di+3Ah],1
    jnz short .random
    mov al,[di+16h]
    cbw
    add [di+0Ah],ax
    mov al,[di+17h]
    cmp al,0FFh
    jz short .sawtooth_store
    dec al
    jnz short .sawtooth_store
    neg word [di+0Ah]
    call lfo_step_change
    mov al,[di+1Bh]
    shl al,1
    mov [di+17h],al
    ret
.sawtooth_store:
    mov [di+17h],al
    ret
    dead 1
.random:
    mov al,[di+16h]
    or al,al
    jns short .magnitude
    neg al
.magnitude:
    mul byte [di+17h]
    push ax
    push cx
    add ax,ax
    call random
    pop cx
    pop bx
    sub ax,bx
    mov [di+0Ah],ax
    ; on into the step change
    offset_is 1D6Ch             ; lfo_step_change
lfo_step_change:
    dec byte [di+1Fh]
    jnz short .ret
    mov al,[di+20h]
    mov [di+1Fh],al
    mov al,[di+16h]
    or al,al
    js short .down
    add al,[di+1Eh]
    jmp short .check
.down:
    sub al,[di+1Eh]
.check:
    jo short .ret
    cmp al,80h
    jz short .ret
    mov [di+16h],al
.ret:
    ret

    offset_is 1D90h             ; random
random:
    xchg cx,ax                  ; CX := AX in one byte: the room up to the seed word
    mov ax,[1DAAh]
    mov bx,259
    mul bx
    add ax,3
    and ax,7FFFh
    mov [1DAAh],ax
    mul cx
    mov bx,7FFFh
    div bx
    ret
    offset_is 1DAAh             ; the seed word
    gap_to 1DACh

    offset_is 1DACh             ; ssg_note_start
ssg_note_start:
    mov ah,al
    and ah,0Fh
    cmp ah,0Fh
    jz short .untie
    mov word [di+0Ch],0
    cmp byte [313Dh],1
    jnz short .start
.untie:
    mov byte [313Dh],0
    ret
.start:
    cmp byte [di+21h],0FFh
    jnz short .software
    mov ah,[di+23h]
    sub ah,16
    mov [di+29h],ah
    mov ah,[di+24h]
    sub ah,16
    jns short .decay
    add ah,ah
.decay:
    mov [di+2Ah],ah
    mov ah,[di+25h]
    sub ah,16
    jns short .sustain
    add ah,ah
.sustain:
    mov [di+2Bh],ah
    mov ah,[di+26h]
    add ah,ah
    sub ah,16
    mov [di+2Ch],ah
    mov ah,[di+28h]
    mov [di+2Dh],ah
    mov byte [di+22h],1
    push ax
    call ssg_ext_envelope_step
    pop ax
    jmp short fm_note_start.lfo
.software:
    mov byte [di+21h],0
    mov byte [di+2Dh],0
    mov ah,[di+29h]
    mov [di+23h],ah
    or ah,ah
    jnz short .attack
    mov byte [di+21h],1
    mov ah,[di+24h]
    mov [di+2Dh],ah
.attack:
    mov ah,[di+2Bh]
    mov [di+25h],ah
    mov ah,[di+2Ch]
    mov [di+26h],ah
.lfo:
    jmp short fm_note_start.lfo
    dead 6

    offset_is 1E3Dh             ; fm_note_start
fm_note_start:
    mov ah,al
    and ah,0Fh
    cmp ah,0Fh
    offset_is 1E45h
    jnz short .note
    mov byte [313Dh],0
    ret
.note:
    mov word [di+0Ch],0
    offset_is 1E52h
    cmp byte [313Dh],1
    jnz short .lfo
    mov byte [313Dh],0
    ret
.lfo:
    test byte [di+1Ch],3
    jz short .ret
    test byte [di+1Ch],4
    jnz short .ret
    offset_is 1E6Bh             ; the LFO restart
    mov word [di+0Ah],0
    push di
    push si
    mov si,18h
    offset_is 1E75h
    add si,di
    add di,14h
    movsw
    movsw
    pop si
    pop di
    cmp byte [di+3Ah],2
    jnz short .ret
    cmp byte [di+14h],0
    jnz short .ret
    push ax
    call lfo_step
    pop ax
.ret:
    ret

    offset_is 1E90h             ; ssg_envelope_step
ssg_envelope_step:
    test byte [di+2Eh],4
    jz short ssg_envelope_body
    mov ch,[31B3h]
    sub ch,[3154h]
    jz short .done
.tick:
    call ssg_envelope_body
    dec ch
    jnz short .tick
.done:
    ret

    offset_is 1EA8h             ; ssg_envelope_body
ssg_envelope_body:
    cmp byte [di+21h],0FFh
    jz short ssg_ext_envelope_step
    cmp byte [di+21h],0
    jnz short .not_attack
    dec byte [di+23h]
    jnz short .attack_ret
    mov byte [di+21h],1
    mov al,[di+24h]
    mov [di+2Dh],al
.attack_ret:
    ret
.not_attack:
    cmp byte [di+21h],2
    jnz short .decay
    cmp byte [di+26h],0
    jz short ssg_level_clamp.floor
    dec byte [di+26h]
    jnz short ssg_level_clamp.done
    mov al,[di+2Ch]
    mov [di+26h],al
    jmp short ssg_level_down
.decay:
    cmp byte [di+25h],0
    jz short ssg_level_clamp.done
    dec byte [di+25h]
    jnz short ssg_level_clamp.done
    mov al,[di+2Bh]
    mov [di+25h],al
    jmp short ssg_level_down
; The clamp of the level decrement at 1F00h: from 0Fh to F0h it becomes F1h.
ssg_level_clamp:
    mov al,[di+2Dh]
    cmp al,0Fh
    jb short .done
    cmp al,0F0h
    ja short .done
.floor:
    mov byte [di+2Dh],0F1h
.done:
    ret

    offset_is 1F00h             ; the level decrement
ssg_level_down:
    dec byte [di+2Dh]
    jmp short ssg_level_clamp

    offset_is 1F05h             ; ssg_ext_envelope_step
ssg_ext_envelope_step:
    mov ah,[di+22h]
    or ah,ah
    jz short .attack_wait
    cmp ah,1
    jnz short .decay
    mov al,[di+29h]
    dec al
    jns short .attack_move
    cmp byte [di+23h],0
    jz short .attack_wait
    inc byte [di+29h]
.attack_wait:
    ret
.attack_move:
    inc al
    add al,[di+2Dh]
    mov [di+2Dh],al
    cmp al,0Fh
    jae short .attack_end
    mov al,[di+23h]
    sub al,16
    mov [di+29h],al
    ret
.attack_end:
    mov byte [di+2Dh],0Fh
    mov byte [di+22h],2
    cmp byte [di+27h],0Fh
    jnz short .attack_ret
    mov byte [di+22h],3
.attack_ret:
    ret
.decay:
    cmp ah,2
    jnz short .sustain
    mov al,[di+2Ah]
    dec al
    jns short .decay_move
    cmp byte [di+24h],0
    jz short .decay_wait
    inc byte [di+2Ah]
.decay_wait:
    ret
.decay_move:
    inc al
    sub [di+2Dh],al
    jc short .decay_end
    mov al,[di+2Dh]
    cmp al,[di+27h]
    jb short .decay_end
    mov al,[di+24h]
    sub al,16
    jns short .decay_reload
    add al,al
.decay_reload:
    mov [di+2Ah],al
    ret
.decay_end:
    mov al,[di+27h]
    mov [di+2Dh],al
    mov byte [di+22h],3
    ret
.sustain:
    cmp ah,3
    jnz short .release
    mov al,[di+2Bh]
    dec al
    jns short .sustain_move
    cmp byte [di+25h],0
    jz short .sustain_wait
    inc byte [di+2Bh]
.sustain_wait:
    ret
.sustain_move:
    inc al
    sub [di+2Dh],al
    jnc short .sustain_reload
    mov byte [di+2Dh],0
.sustain_reload:
    mov al,[di+25h]
    sub al,16
    jns short .sustain_store
    add al,al
.sustain_store:
    mov [di+2Bh],al
    ret
.release:
    mov al,[di+2Ch]
    dec al
    jns short .release_move
    cmp byte [di+26h],0
    jz short .release_wait
    inc byte [di+2Ch]
.release_wait:
    ret
.release_move:
    inc al
    sub [di+2Dh],al
    jnc short .release_reload
    mov byte [di+2Dh],0
.release_reload:
    mov al,[di+26h]
    add al,al
    sub al,16
    mov [di+2Ch],al
    ret
