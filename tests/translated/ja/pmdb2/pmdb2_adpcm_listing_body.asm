; The ADPCM part (its loop without the masked path, the dispatcher and the
; commands, key-on, key-off and the delta-N output), the own SSG effect's
; step, step loader, register write and stop, the three CS-relative
; variables' routines, the FM effect part's tick, the end of the song
; start, the SSG part's channel reclaim, and the command dispatchers' shared
; body: every stated offset asserted with offset_is.
;
; Gaps where the stated offsets leave bytes the described steps do not
; fill and nothing fixes them: the masked path of the part loop (and the
; near jump to it), the level output, the delta-N of a note, the effect
; requests and the own engine's start. The routines that stand there are
; entries of their own (the level output, the delta-N) and run natively
; where these routines call them.
;
; Encodings chosen where the room is fixed and the form is not (each fills
; its room exactly): the part loop's test of the mute byte as JZ over a
; near JMP with two bytes after it that the steps do not account for, held
; by no listing; the read loop's test of a note (JB) before that of a
; command (JA); the jumps out of range as the opposite short jump over a
; near JMP; "push word 06h" in the portamento as MOV AX,[DI+6]; PUSH AX;
; the repeat command's sign tests as OR AX,AX; AND and OR of AL with an
; immediate in the effect's stop in their three-byte forms, as in the
; silencing.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; ---------------------------------------------------------------------------
; The ADPCM part loop, DI = 3452h.
    gap_to 0146h
    offset_is 0146h
adpcm_part:
    mov si,[di]
    or si,si
    jnz .active
    ret
.active:
    cmp byte [di+0x3B],0
    jz short .sounding          ; over the near jump to the masked path
    gap_to 0158h
    offset_is 0158h
.sounding:
    dec byte [di+0x04]
    mov al,[di+0x04]
    test byte [di+0x3C],1
    jnz short .length
    cmp al,[di+0x05]
    ja short .length
    cmp byte [si],0xFB
    jz short .length
    mov byte [di+0x3C],0xFF
    call 0x04D5
    offset_is 0175h
.length:
    cmp byte [di+0x04],0
    jnz short .per_tick
    offset_is 017Bh
.event:
    and byte [di+0x1C],0xF7
.read:
    lodsb
    cmp al,0x80
    jb short .note
    ja short .command
    dec si
    mov byte [di+0x32],3
    mov bx,[di+0x02]
    or bx,bx
    jz short .tail
    mov si,bx
    mov byte [di+0x32],1
    offset_is 0198h
    jmp short .read
.command:
    call 0x024A
    offset_is 019Dh
    jmp short .read
.note:
    mov bl,[0x313D]
    push bx
    call 0x1DAC
    offset_is 01A7h
    call 0x16AA
    offset_is 01AAh
    call 0x0555
    offset_is 01ADh
    lodsb
    mov [di+0x04],al
    call 0x0B88
    offset_is 01B4h
.outputs:
    call 0x03A0
    offset_is 01B7h
    call 0x0526
    offset_is 01BAh
    pop ax
    or al,al
    jnz short .tail
    call 0x043C
    offset_is 01C2h
    mov byte [di+0x3C],0
    jmp short .tail
    offset_is 01C8h
.per_tick:
    mov cl,[di+0x1C]
    test cl,3
    jz short .pitch
    call 0x1CA1
    offset_is 01D3h
.pitch:
    test cl,9
    jz short .envelope
    test cl,8
    jz short .freq
    call 0x118B
    offset_is 01E0h
.freq:
    call 0x0526
    offset_is 01E3h
.envelope:
    call 0x1E90
    offset_is 01E6h
    call 0x03A0
    offset_is 01E9h
.tail:
    mov [di],si
    mov al,[di+0x32]
    and [0x3148],al
    mov byte [0x313E],0
    ret

; ---------------------------------------------------------------------------
; The ADPCM command dispatcher and commands.
    gap_to 024Ah
    offset_is 024Ah
adpcm_dispatch:
    mov bx,0x0250
    jmp near 0x0DB0
    offset_is 0250h
    gap_to 02C8h                ; the command table
    offset_is 02C8h
set_repeat:
    lodsw
    mov bx,[0x31BB]
    or ax,ax
    jns short .start
    mov bx,[0x31BD]
.start:
    add ax,bx
    mov [0x314E],ax
    lodsw
    mov bx,[0x31BD]
    or ax,ax
    jz short .stop
    js short .stop
    mov bx,[0x31BB]
.stop:
    add ax,bx
    mov [0x3150],ax
    lodsw
    mov [0x3152],ax
    ret
    offset_is 02F3h
portamento:
    cmp byte [di+0x3B],0
    jz short .notes
    jmp near 0x1210
.notes:
    lodsb
    call 0x1DAC
    offset_is 0300h
    call 0x16AA
    offset_is 0303h
    call 0x0555
    offset_is 0306h
    mov ax,[di+0x06]
    push ax
    lodsb
    call 0x16AA
    offset_is 030Eh
    call 0x0555
    offset_is 0311h
    mov ax,[di+0x06]
    pop bx
    mov [di+0x06],bx
    sub ax,bx
    mov bl,[si]
    inc si
    mov [di+0x04],bl
    call 0x0B88
    offset_is 0323h
    mov bh,0
    cwd
    idiv bx
    mov [di+0x0E],ax
    mov [di+0x10],dx
    or byte [di+0x1C],8
    pop ax
    pop ax
    mov al,[0x313D]
    push ax
    offset_is 0338h
    jmp near 0x01B4
    offset_is 033Bh
volume_up:
    mov al,[di+0x12]
    add al,16
    offset_is 0340h
.saturate:
    jnb short .store
    mov al,0xFF
    offset_is 0344h
.store:
    mov [di+0x12],al
    ret
    offset_is 0348h
volume_add:
    lodsb
    add al,[di+0x12]
    offset_is 034Ch
    jmp short volume_up.saturate
    offset_is 034Eh
volume_down:
    mov al,[di+0x12]
    sub al,16
    offset_is 0353h
    jnb short volume_up.store
    xor al,al
    offset_is 0357h
    jmp short volume_up.store
    offset_is 0359h
volume_sub:
    lodsb
    mov ah,al
    mov al,[di+0x12]
    sub al,ah
    offset_is 0361h
    jnb short volume_up.store
    xor ax,ax
    offset_is 0365h
    jmp short volume_up.store
    offset_is 0367h
set_pan:
    lodsb
    ror al,1
    ror al,1
    and al,0xC0
    mov [di+0x2F],al
    ret
    offset_is 0372h
set_instrument:
    lodsb
    mov [di+0x31],al
    mov ah,0
    shl ax,1
    shl ax,1
    add ax,0x35D4
    mov bx,ax
    mov ax,[bx]
    mov [0x31BB],ax
    inc bx
    inc bx
    mov ax,[bx]
    mov [0x31BD],ax
    mov word [0x314E],0
    mov word [0x3150],0
    mov word [0x3152],0x8000
    ret
    offset_is 03A0h
    gap_to 043Ch                ; the level output

; ---------------------------------------------------------------------------
; Key-on, key-off, the delta-N output.
    offset_is 043Ch
key_on:
    cmp word [di+0x06],0
    jnz short .note
    ret
.note:
    cmp byte [di+0x1D],0
    jz short .registers
    dec byte [0x313E]
    jz short .registers
    inc byte [0x313E]
    mov byte [di+0x1D],0
    call 0x03A0
    offset_is 045Ah
.registers:
    mov dx,0x0001
    call 0x212E
    offset_is 0460h
    mov dx,0x0021
    call 0x212E
    offset_is 0466h
    mov bx,[0x31BB]
    mov dh,0x02
    mov dl,bl
    call 0x212E
    offset_is 0471h
    mov dh,0x03
    mov dl,bh
    call 0x212E
    offset_is 0478h
    mov bx,[0x31BD]
    mov dh,0x04
    mov dl,bl
    call 0x212E
    offset_is 0483h
    mov dh,0x05
    mov dl,bh
    call 0x212E
    offset_is 048Ah
    mov ax,[0x314E]
    or ax,[0x3150]
    jnz short .repeat
    mov dx,0x00A0
    call 0x212E
    offset_is 0499h
    mov dh,0x01
    mov dl,[di+0x2F]
    call 0x212E
    offset_is 04A1h
    ret
.repeat:
    mov dx,0x00B0
    call 0x212E
    offset_is 04A8h
    mov dh,0x01
    mov dl,[di+0x2F]
    call 0x212E
    offset_is 04B0h
    mov bx,[0x314E]
    mov dh,0x02
    mov dl,bl
    call 0x212E
    offset_is 04BBh
    mov dh,0x03
    mov dl,bh
    call 0x212E
    offset_is 04C2h
    mov bx,[0x3150]
    mov dh,0x04
    mov dl,bl
    call 0x212E
    offset_is 04CDh
    mov dh,0x05
    mov dl,bh
    call 0x212E
    offset_is 04D4h
    ret
    offset_is 04D5h
key_off:
    cmp byte [di+0x21],0xFF
    jz short .extended
    cmp byte [di+0x21],2
    jnz short .release
.ret:
    ret
.extended:
    cmp byte [di+0x22],4
    offset_is 04E6h
    jz short .ret
.release:
    cmp word [0x3152],0x8000
    jnz short .write
    jmp near 0x1B6B
.write:
    mov dx,0x0021
    call 0x212E
    offset_is 04F9h
    mov bx,[0x3152]
    mov dh,0x02
    mov dl,bl
    call 0x212E
    offset_is 0504h
    mov dh,0x03
    mov dl,bh
    call 0x212E
    offset_is 050Bh
    mov bx,[0x31BD]
    mov dh,0x04
    mov dl,bl
    call 0x212E
    offset_is 0516h
    mov dh,0x05
    mov dl,bh
    call 0x212E
    offset_is 051Dh
    mov dx,0x00A0
    call 0x212E
    offset_is 0523h
    jmp near 0x1B6B
    offset_is 0526h
freq_out:
    mov bx,[di+0x06]
    or bx,bx
    jnz short .note
    ret
.note:
    add bx,[di+0x0C]
    test byte [di+0x1C],1
    jz short .detune
    mov dx,[di+0x0A]
    shl dx,1
    shl dx,1
    add bx,dx
.detune:
    add bx,[di+0x08]
    pushf
    cli
    mov dh,0x09
    mov dl,bl
    call 0x212E
    offset_is 054Ch
    inc dh
    mov dl,bh
    call 0x212E
    offset_is 0553h
    popf
    ret
    offset_is 0555h
    gap_to 0637h                ; the delta-N of a note, the effect requests

; ---------------------------------------------------------------------------
; The own SSG effect.
    offset_is 0637h
effect_step:
    dec byte [0x0736]
    jz short .next
    jmp near effect_sweep
.next:
    mov si,[0x0730]
    offset_is 0644h
effect_load_step:
    lodsb
    offset_is 0645h
    cmp al,0xFF
    jz short effect_stop.own
    mov [0x0736],al
    pushf
    cli
    mov dh,0x04
    call effect_write_reg
    offset_is 0653h
    mov cl,dl
    call effect_write_reg
    offset_is 0658h
    mov ch,dl
    popf
    mov [0x0732],cx
    mov dl,[si]
    mov [0x0737],dl
    mov dh,0x06
    call effect_write_reg
    offset_is 066Ah
    mov [0x31B6],dl
    lodsb
    mov dl,al
    rol dl,1
    rol dl,1
    offset_is 0675h
    and dl,0x24
    offset_is 0678h
    pushf
    cli
    call 0x217C
    offset_is 067Dh
    and al,0xDB
    or dl,al
    call 0x2107
    offset_is 0684h
    popf
    mov dh,0x0A
    call effect_write_reg
    offset_is 068Ah
    call effect_write_reg
    offset_is 068Dh
    call effect_write_reg
    offset_is 0690h
    call effect_write_reg
    offset_is 0693h
    lodsb
    cbw
    mov [0x0734],ax
    lodsb
    mov [0x0738],al
    and al,0x0F
    mov [0x0739],al
    mov [0x0730],si
    ret
    offset_is 06A6h
effect_write_reg:
    lodsb
    mov dl,al
    call 0x2107
    offset_is 06ACh
    inc dh
    ret
    offset_is 06AFh
effect_stop:
    mov dx,cs
    mov ds,dx
    offset_is 06B3h
.own:
    cmp byte [0x3149],0
    jz short .state
    mov ah,0
    int 0x64
.state:
    mov byte [0x073A],0
    offset_is 06C3h
    mov byte [0x073B],0xFF
    pushf
    cli
    mov dh,0x07
    call 0x217C
    offset_is 06CFh
    db 0x80, 0xE0, 0x1B         ; AND AL,1Bh
    db 0x80, 0xC8, 0x24         ; OR AL,24h
    mov dl,al
    call 0x2107
    offset_is 06DAh
    popf
.ret:
    ret
effect_sweep:
    mov ax,[0x0732]
    add ax,[0x0734]
    mov [0x0732],ax
    pushf
    cli
    mov dh,0x04
    mov dl,al
    call 0x2107
    offset_is 06EFh
    mov dh,0x05
    mov dl,ah
    call 0x2107
    offset_is 06F6h
    call 0x217C
    offset_is 06F9h
    mov dh,0x07
    mov dl,al
    call 0x2107
    offset_is 0700h
    popf
    mov dl,[0x0738]
    offset_is 0705h
    or dl,dl
    offset_is 0707h
    jz short effect_stop.ret
    dec byte [0x0739]
    offset_is 070Dh
    jnz short effect_stop.ret
    mov al,dl
    and al,0x0F
    mov [0x0739],al
    sar dl,1
    sar dl,1
    sar dl,1
    sar dl,1
    add [0x0737],dl
    mov dl,[0x0737]
    mov dh,0x06
    call 0x2107
    offset_is 072Bh
    mov [0x31B6],dl
    ret
    offset_is 0730h
    gap_to 073Dh                ; the effect's variables
    offset_is 073Dh
bar_count:
    mov al,[cs:0x31B0]
    ret
    offset_is 0742h
song_status:
    mov ah,[cs:0x31AB]
    mov al,[cs:0x31AC]
    ret
    offset_is 074Ch
fade_speed:
    mov [cs:0x31AE],al
.ret:
    ret
    offset_is 0751h

; ---------------------------------------------------------------------------
; The FM effect part's tick: record 3592h on FM channel 6, the current bank
; kept; the part's end stops the effect. The stop is a JMP to 28B0h, which
; ends at 079Bh, where the song start begins; the other ends jump back to
; the RET above.
fm_effect_step:
    mov bx,[0x318A]
    mov ax,[bx+0x00FE]
    add ax,bx
    mov [0x314C],ax
    mov di,0x3592
    push word [0x3132]
    push word [0x3134]
    mov ah,[0x313C]
    mov al,[0x3141]
    push ax
    mov byte [0x313C],3
    call 0x0AAE
    offset_is 0779h
    call 0x0AD6
    offset_is 077Ch
    pop ax
    mov [0x313C],ah
    mov [0x3141],al
    pop word [0x3134]
    pop word [0x3132]
    cmp byte [si],0x80
    offset_is 078Fh
    jnz short fade_speed.ret
    cmp byte [0x3596],0
    offset_is 0796h
    jnz short fade_speed.ret
    jmp near 0x28B0
    offset_is 079Bh

; The last steps of the song start: the empty rhythm pattern, the chip, the
; mixer, the timers, then the song plays.
    gap_to 0874h
    offset_is 0874h
song_start_end:
    mov word [0x31A0],0x3140
    call 0x0919
    offset_is 087Dh
    mov dx,0x07BF
    call 0x2107
    offset_is 0883h
    call 0x201D
    offset_is 0886h
    mov byte [0x31D6],1
    ret
    offset_is 088Ch

; ---------------------------------------------------------------------------
; The channel reclaim of a masked SSG part at a note (AL): CF = 1 when the
; part takes channel C back from an effect (only mute bit 1 set, and no own
; effect of priority 2 or more); an effect of the effect driver is stopped.
    gap_to 0CF7h
    offset_is 0CF7h
ssg_reclaim:
    test byte [di+0x3B],1
    jnz short .clc
    test byte [di+0x3B],2
    jz short .clc
    cmp byte [0x073A],2
    jnb short .clc
    offset_is 0D0Ah
    mov ah,al
    and ah,0x0F
    cmp ah,0x0F
    jz short .clc
    cmp byte [0x073A],1
    jnz short .take
    push ax
    call 0x06B3
    offset_is 0D1Fh
    pop ax
.take:
    and byte [di+0x3B],0xFD
    jnz short .clc
    stc
    ret
.clc:
    clc
    offset_is 0D29h
    ret
    offset_is 0D2Ah

; ---------------------------------------------------------------------------
; The command dispatchers of the FM, rhythm and SSG parts and their shared
; body, which the ADPCM dispatcher jumps to.
    gap_to 0DA3h
    offset_is 0DA3h
fm_dispatch:
    mov bx,0x0DBE
    jmp short dispatch_body
    offset_is 0DA8h
rhythm_dispatch:
    mov bx,0x0E36
    jmp short dispatch_body
    offset_is 0DADh
ssg_dispatch:
    mov bx,0x0EAE
    offset_is 0DB0h
dispatch_body:
    not al
    shl al,1
    mov ah,0
    add bx,ax
    mov ax,[cs:bx]
    call ax
    offset_is 0DBDh
    ret
    offset_is 0DBEh
