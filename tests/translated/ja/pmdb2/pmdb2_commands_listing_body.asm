; The sequence-command handlers (0F26h-1728h) at their offsets: operand
; skipping, the parameter, volume, loop, pitch, FM channel and rhythm
; commands, the note transposer and the FM pitch lookup. Every entry, inner
; entry, return offset and polling point their description states is
; asserted with offset_is.
;
; Where the description's steps and stated offsets leave more than one set
; of instructions for a stretch, or more bytes than its steps take, the
; stretch is a gap: the channel-3 copies of the LFO sensitivity and output
; bits (12B0h-12E2h, 1567h-1599h), the slot mask's carrier lookup from the
; voice (10BAh-10E5h), the FM effect command's two restores (114Ch-117Ah),
; the portamento step (118Bh), the portamentos past their notes' calls, the
; rhythm level, pan and level change (15FBh-1668h; the rhythm part's
; listing holds the first two).
; 12F4h-13A3h is the rhythm part loop's own code (its entries 1345h and
; 13A0h), not held here.
;
; The rooms between the stated offsets fix these forms: the FM one-shot
; clamp tests the sign of the sum (JNS, four bytes to 1269h); the noise
; period's range test is a JNS after the ADD (no room for a TEST), the
; negative case first; the rhythm key tests bit 7 of DL by OR DL,DL with a
; sign jump, returns through its last RET when nothing is keyed, and puts
; the dump case first; the rhythm total level loads the reduction or the
; fade level into AL and tests it by OR AL,AL (the scaling then fills the
; room to 1678h and 168Eh); the loop end's endless case runs on into its
; jump back, which adds 2 by two INCs; the transposer's octave turns by four
; single rotations and each of its two ways ends with its own copy of the
; final four instructions; the total level's clamp puts the 0 case first.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 0F26h
    offset_is 0F26h          ; skip_operands: 6 down to 1 operand bytes
    inc si
    offset_is 0F27h
    inc si
    offset_is 0F28h
    inc si
    offset_is 0F29h
    inc si
    offset_is 0F2Ah
    inc si
    offset_is 0F2Bh
    inc si
    ret
    gap_to 0F2Dh

    offset_is 0F2Dh          ; volume_slot_mask
volume_slot_mask:
    lodsb
    and al,0Fh
    jz .carriers
    rol al,1
    rol al,1
    offset_is 0F36h
    rol al,1
    rol al,1
    or al,0Fh
    mov [di+3Dh],al
    ret
.carriers:
    mov al,[di+33h]
    mov [di+3Dh],al
    ret

    offset_is 0F47h          ; fm3_extra_parts
fm3_extra_parts:
    push di
    lodsw
    or ax,ax
    jz .second
    add ax,[3186h]
    mov di,34D2h
    call start_extra_part
    offset_is 0F57h
.second:
    lodsw
    or ax,ax
    jz .third
    add ax,[3186h]
    mov di,3512h
    call start_extra_part
    offset_is 0F66h
.third:
    lodsw
    or ax,ax
    jz .done
    add ax,[3186h]
    mov di,3552h
    call start_extra_part
    offset_is 0F75h
.done:
    pop di
    ret

    offset_is 0F77h
start_extra_part:
    mov [di],ax
    mov byte [di+4],1
    mov byte [di+12h],6Ch
    mov bx,3292h
    mov al,[bx+2Fh]
    mov [di+2Fh],al
    ret

    offset_is 0F8Bh          ; option_bit0
option_bit0:
    lodsb
    and al,1
    and byte [di+2Eh],0FEh
    or [di+2Eh],al
    ret
    offset_is 0F96h          ; option_bit1
    lodsb
    and al,1
    rol al,1
    and byte [di+2Eh],0FDh
    or [di+2Eh],al
    ret
    offset_is 0FA3h          ; option_bit2
    lodsb
    and al,1
    rol al,1
    rol al,1
    and byte [di+2Eh],0FBh
    or [di+2Eh],al
    ret

    offset_is 0FB2h          ; lfo_waveform
    lodsb
    mov [di+3Ah],al
    ret

    offset_is 0FB7h          ; ssg_envelope_ext
ssg_envelope_ext:
    lodsb
    and al,1Fh
    mov [di+23h],al
    lodsb
    and al,1Fh
    mov [di+24h],al
    lodsb
    and al,1Fh
    mov [di+25h],al
    lodsb
    mov ah,al
    and al,0Fh
    mov [di+26h],al
    rol ah,1
    rol ah,1
    rol ah,1
    rol ah,1
    and ah,0Fh
    xor ah,0Fh
    mov [di+27h],ah
    lodsb
    and al,0Fh
    mov [di+28h],al
    cmp byte [di+21h],0FFh
    jz .ret
    mov byte [di+21h],0FFh
    mov byte [di+22h],4
    mov byte [di+2Dh],0
.ret:
    ret

    offset_is 0FFBh          ; fm3_detune_add
fm3_detune_add:
    cmp byte [313Ch],3
    jz .bank
    offset_is 1002h
    jmp 0F29h
.bank:
    cmp byte [3141h],1
    jnz .slots
    offset_is 100Ch
    jmp 0F29h
.slots:
    lodsb
    mov bl,al
    lodsw
    ror bl,1
    jnc .s2
    add [31E2h],ax
.s2:
    ror bl,1
    jnc .s3
    add [31E4h],ax
.s3:
    ror bl,1
    jnc .s4
    add [31E6h],ax
.s4:
    ror bl,1
    jnc .any
    add [31E8h],ax
.any:
    jmp fm3_detune.any

    offset_is 1035h
fm3_detune:
    cmp byte [313Ch],3
    jz .bank
    offset_is 103Ch
    jmp 0F29h
.bank:
    cmp byte [3141h],1
    jnz .slots
    offset_is 1046h
    jmp 0F29h
.slots:
    lodsb
    mov bl,al
    lodsw
    ror bl,1
    jnc .s2
    mov [31E2h],ax
.s2:
    ror bl,1
    jnc .s3
    mov [31E4h],ax
.s3:
    ror bl,1
    jnc .s4
    mov [31E6h],ax
.s4:
    ror bl,1
    jnc .any
    mov [31E8h],ax
.any:
    mov ax,[31E2h]
    or ax,[31E4h]
    or ax,[31E6h]
    or ax,[31E8h]
    jz .flag
    mov al,1
.flag:
    mov [3156h],al

    offset_is 107Fh
update_fm3_mode:
    mov ah,1
    cmp byte [3156h],1
    jz .compare
    cmp byte [di+38h],0F0h
    jnz .compare
    mov ah,0
.compare:
    cmp ah,[314Ah]
    jz .ret
    mov [314Ah],ah
    mov dh,27h
    ror ah,1
    ror ah,1
    or ah,0Fh
    mov dl,ah
    call 2107h
    offset_is 10A8h
.ret:
    ret

    offset_is 10A9h          ; slot_mask
slot_mask:
    lodsb
    mov ah,al
    and al,0Fh
    jz .from_voice
    rol al,1
    rol al,1
    rol al,1
    rol al,1
    jmp .store
.from_voice:
    gap_to 10E5h             ; the carriers from the voice's algorithm
.store:
    mov [di+33h],al
    and ah,0F0h
    mov [di+38h],ah
    cmp byte [313Ch],3
    jnz slot_key_bits
    cmp byte [3141h],0
    jnz slot_key_bits
    call update_fm3_mode
    offset_is 10FFh
slot_key_bits:
    xor ah,ah
    mov al,[di+38h]
    rol al,1
    jnc .k2
    or ah,11h
.k2:
    rol al,1
    jnc .k3
    or ah,44h
.k3:
    rol al,1
    jnc .k4
    or ah,22h
.k4:
    rol al,1
    jnc .keys
    or ah,88h
.keys:
    mov [di+39h],ah
    ret

    offset_is 1124h          ; ssg_effect
ssg_effect:
    lodsb
    or al,al
    push si
    push di
    jz .stop
    call 0594h
    offset_is 112Eh
    pop di
    pop si
    ret
    gap_to 1133h
.stop:
    call 06AFh
    offset_is 1136h
    pop di
    pop si
    ret

    offset_is 1139h          ; fm_effect
    gap_to 117Ah

    offset_is 117Ah          ; fade
    lodsb
    call 074Ch
    offset_is 117Eh
    ret

    offset_is 117Fh          ; lfo_depth_sweep
    lodsb
    mov [di+1Fh],al
    mov [di+20h],al
    lodsb
    mov [di+1Eh],al
    ret

    offset_is 118Bh          ; portamento_step
    gap_to 11A7h

    offset_is 11A7h          ; fm_portamento
fm_portamento:
    cmp byte [di+3Bh],0
    jnz porta_muted
    lodsb
    call 1E3Dh
    offset_is 11B1h
    call transpose_note
    offset_is 11B4h
    call fm_note_pitch
    offset_is 11B7h
    gap_to 1210h             ; the second note and the division
porta_muted:
    lodsb
    ret

    offset_is 1212h          ; ssg_portamento
    cmp byte [di+3Bh],0
    offset_is 1216h
    jnz porta_muted
    lodsb
    call 1DACh
    offset_is 121Ch
    call transpose_note
    offset_is 121Fh
    call 1729h
    offset_is 1222h
    gap_to 1253h             ; the second note, the division and 1244h

    offset_is 1253h          ; status
    lodsb
    mov [31ABh],al
    ret

    offset_is 1258h          ; status_add
    lodsb
    mov bx,31ABh
    add al,[bx]
    mov [bx],al
    ret

    offset_is 1261h          ; fm_next_volume
    lodsb
    add al,[di+12h]
    jns one_shot
    mov al,7Fh
    offset_is 1269h
one_shot:
    inc al
    mov [di+1Dh],al
    mov byte [313Eh],1
    ret
    gap_to 1276h

    offset_is 1276h          ; ssg_next_volume
    lodsb
    add al,[di+12h]
    cmp al,10h
    offset_is 127Ch
    jb one_shot
    mov al,0Fh
    offset_is 1280h
    jmp one_shot

    offset_is 1282h          ; adpcm_next_volume
    lodsb
    add al,[di+12h]
    offset_is 1286h
    jnb one_shot
    mov al,0FFh
    mov [di+12h],al
    offset_is 128Dh
    jmp one_shot

    offset_is 128Fh          ; next_volume_down
    lodsb
    mov ah,al
    mov al,[di+12h]
    sub al,ah
    offset_is 1297h
    jnb one_shot
    xor al,al
    offset_is 129Bh
    jmp one_shot

    offset_is 129Dh          ; fm_lfo_sensitivity
fm_lfo_sensitivity:
    lodsb
    cmp byte [di+3Bh],0
    jz .set
    ret
.set:
    mov ah,[di+2Fh]
    and ah,0C0h
    or al,ah
    mov [di+2Fh],al
    gap_to 12E2h             ; the channel-3 copies and the register
    jmp 2155h

    offset_is 12E5h          ; hw_lfo
hw_lfo:
    lodsb
    cmp byte [di+3Bh],0
    jz .write
    ret
.write:
    mov dh,22h
    mov dl,al
    jmp 2107h
    gap_to 13A3h             ; the rhythm part's events (1345h, 13A0h)

    offset_is 13A3h          ; bar_length
    lodsb
    mov [31B1h],al
    ret

    offset_is 13A8h          ; fm_voice
fm_voice:
    lodsb
    mov [di+31h],al
    mov dl,al
    cmp byte [di+3Bh],0
    jnz .muted
    jmp 1B82h
.muted:
    cmp byte [313Ch],3
    gap_to 13E1h             ; the channel tests of a muted part

    offset_is 13E1h          ; keyoff_fixed
    lodsb
    mov [di+3Eh],al
    ret
    offset_is 13E6h          ; keyoff_fraction
    lodsb
    mov [di+3Fh],al
    ret
    offset_is 13EBh          ; volume
    lodsb
    mov [di+12h],al
    ret
    offset_is 13F0h          ; tempo
    lodsb
    mov [31ADh],al
    ret
    offset_is 13F5h          ; tie
    mov byte [313Dh],1
    ret
    offset_is 13FBh          ; detune
    lodsw
    mov [di+8],ax
    ret
    offset_is 1400h          ; detune_add
    lodsw
    add [di+8],ax
    ret

    offset_is 1405h          ; loop_start
loop_start:
    lodsw
    mov bx,ax
    mov ax,[3186h]
    cmp di,3592h
    jnz .base
    mov ax,[318Ah]
.base:
    add bx,ax
    inc bx
    mov byte [bx],0
    ret

    offset_is 141Bh          ; loop_end
loop_end:
    lodsb
    or al,al
    jz .for_ever
    mov ah,al
    inc byte [si]
    lodsb
    cmp al,ah
    jnz .jump
    inc si
    inc si
    ret
.for_ever:
    mov byte [di+32h],1
    inc si
.jump:
    lodsw
    inc ax                   ; AX + 2 as two INCs: the room to 1447h
    inc ax
    mov bx,[3186h]
    cmp di,3592h
    jnz .base
    mov bx,[318Ah]
.base:
    add ax,bx
    mov si,ax
    ret

    offset_is 1447h          ; loop_exit
loop_exit:
    lodsw
    mov bx,ax
    mov ax,[3186h]
    cmp di,3592h
    jnz .base
    mov ax,[318Ah]
.base:
    add bx,ax
    mov dl,[bx]
    dec dl
    inc bx
    cmp dl,[bx]
    jnz .ret
    add bx,3
    mov si,bx
.ret:
    ret
    gap_to 1468h

    offset_is 1468h          ; loop_point
    mov [di+2],si
    ret

    offset_is 146Ch          ; transpose
    lodsb
    mov [di+13h],al
    ret
    offset_is 1471h          ; transpose_add
    lodsb
    add al,[di+13h]
    offset_is 1475h
    mov [di+13h],al
    ret

    offset_is 1479h          ; fm_volume_up4
    mov al,[di+12h]
    add al,4
    offset_is 147Eh
fm_clamp:
    cmp al,80h
    jb volume_store
    mov al,7Fh
    offset_is 1484h
volume_store:
    mov [di+12h],al
    ret

    offset_is 1488h          ; fm_volume_up
    lodsb
    add al,[di+12h]
    offset_is 148Ch
    jmp fm_clamp

    offset_is 148Eh          ; ssg_volume_up1
    mov al,[di+12h]
    inc al
    offset_is 1493h
ssg_clamp:
    cmp al,10h
    offset_is 1495h
    jb volume_store
    mov al,0Fh
    offset_is 1499h
    jmp volume_store

    offset_is 149Bh          ; ssg_volume_up
    lodsb
    add al,[di+12h]
    offset_is 149Fh
    jmp ssg_clamp

    offset_is 14A1h          ; volume_down4
    mov al,[di+12h]
    sub al,4
    offset_is 14A6h
    jnb volume_store
    xor al,al
    offset_is 14AAh
    jmp volume_store

    offset_is 14ACh          ; volume_down
    lodsb
    mov ah,al
    mov al,[di+12h]
    sub al,ah
    offset_is 14B4h
    jnb volume_store
    xor al,al
    offset_is 14B8h
    jmp volume_store

    offset_is 14BAh          ; volume_down1
    mov al,[di+12h]
    or al,al
    offset_is 14BFh
    jz volume_store
    dec al
    offset_is 14C3h
    jmp volume_store

    offset_is 14C5h          ; volume_down_alt
    lodsb
    mov ah,al
    mov al,[di+12h]
    sub al,ah
    offset_is 14CDh
    jnb volume_store
    xor al,al
    offset_is 14D1h
    jmp volume_store

    offset_is 14D3h          ; lfo
    lodsb
    mov [di+14h],al
    mov [di+18h],al
    lodsb
    mov [di+15h],al
    mov [di+19h],al
    lodsb
    mov [di+16h],al
    mov [di+1Ah],al
    lodsb
    mov [di+17h],al
    mov [di+1Bh],al
    jmp 1E6Bh

    offset_is 14F2h          ; lfo_switch
lfo_switch:
    lodsb
    cmp al,8
    jb .switch
    mov al,1
.switch:
    and byte [di+1Ch],0F8h
    or [di+1Ch],al
    jmp 1E6Bh
    gap_to 1505h

    offset_is 1505h          ; ssg_envelope
ssg_envelope:
    lodsb
    mov [di+23h],al
    mov [di+29h],al
    lodsb
    mov [di+24h],al
    lodsb
    mov [di+25h],al
    mov [di+2Bh],al
    lodsb
    mov [di+26h],al
    mov [di+2Ch],al
    cmp byte [di+21h],0FFh
    jnz .ret
    mov byte [di+21h],2
    mov byte [di+2Dh],0F1h
.ret:
    ret

    offset_is 152Dh          ; register_write
    lodsw
    mov dh,al
    mov dl,ah
    call 2155h
    offset_is 1535h
    ret

    offset_is 1536h          ; noise_period
    lodsb
    mov [31B5h],al
    ret

    offset_is 153Bh          ; noise_period_add
noise_period_add:
    lodsb
    add al,[31B5h]
    jns .top
    xor al,al
    jmp .store
.top:
    cmp al,20h
    jb .store
    mov al,1Fh
.store:
    mov [31B5h],al
    ret

    offset_is 1550h          ; ssg_mix
    lodsb
    mov [di+30h],al
    ret

    offset_is 1555h          ; fm_pan
    gap_to 15A3h

    offset_is 15A3h          ; rhythm_key
rhythm_key:
    mov dh,10h
    lodsb
    and al,[31A2h]
    jz .ret
    mov dl,al
    cmp byte [31AFh],0
    jz .keys
    push dx
    mov dl,[31CFh]
    call write_rhythm_total_level
    offset_is 15BDh
    pop dx
.keys:
    or dl,dl
    js .key
    push dx
    mov al,dl
    mov bx,31C9h
    mov dh,18h
    mov cx,6
.level:
    ror al,1
    jnc .next
    mov dl,[bx]
    call 2107h
    offset_is 15D6h
.next:
    inc bx
    inc dh
    offset_is 15D9h
    loop .level
    pop dx
.key:
    call 2107h
    offset_is 15DFh
    or dl,dl
    jns .on
    not dl
    and [31C8h],dl
    jmp .wait
.on:
    or [31C8h],dl
.wait:
    cmp byte [si],0EBh
    jnz .ret
    mov cx,[31ECh]
    offset_is 15F8h
.delay:
    loop .delay
.ret:
    ret

    offset_is 15FBh          ; rhythm_level, rhythm_pan, rhythm_level_add
    gap_to 1668h

    offset_is 1668h          ; rhythm_total_level
    lodsb
    mov dl,al
    mov al,[31A8h]
    or al,al
    jz total_level_store
    neg al
    mul dl
    mov dl,ah
    offset_is 1678h
total_level_store:
    mov [31CFh],dl
    offset_is 167Ch
write_rhythm_total_level:
    mov dh,11h
    mov al,[31AFh]
    or al,al
    jz .write
    neg al
    mul dl
    mov dl,ah
.write:
    jmp 2107h

    offset_is 168Eh          ; rhythm_total_level_add
rhythm_total_level_add:
    mov dh,11h
    lodsb
    mov dl,al
    mov al,[31CFh]
    add al,dl
    cmp al,40h
    jb .store
    test al,80h
    jz .top
    mov al,0
    jmp .store
.top:
    mov al,3Fh
.store:
    mov dl,al
    offset_is 16A8h
    jmp total_level_store

    offset_is 16AAh
transpose_note:
    cmp al,0Fh
    jnz .transpose
.ret:
    ret
.transpose:
    mov dl,[di+13h]
    or dl,dl
    offset_is 16B4h
    jz .ret
    mov bl,al
    and bl,0Fh
    mov bh,al
    and bh,0F0h
    ror bh,1
    ror bh,1
    ror bh,1
    ror bh,1
    or dl,dl
    jns .up
    add bl,dl
.down:
    jc .down_done
    dec bh
    add bl,0Ch
    offset_is 16D5h
    jmp .down
.down_done:
    mov al,bh
    ror al,1
    ror al,1
    ror al,1
    ror al,1
    or al,bl
    ret
.up:
    add bl,dl
.up_loop:
    cmp bl,0Ch
    jb .up_done
    inc bh
    sub bl,0Ch
    offset_is 16F0h
    jmp .up_loop
.up_done:
    mov al,bh
    ror al,1
    ror al,1
    ror al,1
    ror al,1
    or al,bl
    ret

    offset_is 16FFh
fm_note_pitch:
    mov ah,al
    and ah,0Fh
    offset_is 1704h
    cmp ah,0Fh
    jnz .pitch
    mov word [di+6],0
    ret
.pitch:
    mov ch,al
    ror ch,1
    and ch,38h
    mov bh,0
    mov bl,al
    and bl,0Fh
    add bx,bx
    mov ax,[bx+2AD5h]
    or ah,ch
    mov [di+6],ax
    ret
    offset_is 1729h
