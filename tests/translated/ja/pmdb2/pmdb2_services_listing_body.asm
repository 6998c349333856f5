; The INT 60h frame of the music driver (the entry with its range check and
; its two exits, the path with a board and its checks, the path without a
; board) and the service routines whose bytes are fixed: every stated entry,
; return offset and polling point asserted with offset_is. The service and
; check tables are gaps (the driver's data), as are the routines whose
; steps do not fix their bytes.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; The register save of both paths; %1 is the scratch register that carries
; the caller's DS (SI with a board, BX without).
%macro int60_save 1
    cld
    push es
    push bx
    push cx
    push si
    push di
    mov %1,ds
    push word [cs:0x3136]
    mov [cs:0x3136],%1
    mov %1,cs
    mov ds,%1
    mov es,%1
    push word [0x313A]
    mov [0x313B],al
    mov [0x313A],ah
    push word [0x3138]
    mov [0x3138],dx
%endmacro

; The caller's DS and DX back from the save area.
%macro int60_restore_ds_dx 0
    mov dx,[0x3138]
    mov ax,[0x3136]
    mov ds,ax
%endmacro

; AL and AH from the save area, the interrupted call's save area popped,
; then the caller's registers.
%macro int60_restore_rest 0
    mov al,[cs:0x313B]
    mov ah,[cs:0x313A]
    pop word [cs:0x3138]
    pop word [cs:0x313A]
    pop word [cs:0x3136]
    pop di
    pop si
    pop cx
    pop bx
    pop es
%endmacro

    gap_to 0103h
    offset_is 0103h             ; INT 60h
    jmp short int60_counted
    gap_to 0114h                ; the signature and the saved vectors
    offset_is 0114h
int60_counted:
    inc byte [cs:0x31DC]
    cmp ah,0x1F
    offset_is 011Ch
    jnb int60_refused
    cmp byte [cs:0x31A3],0
    jz .no_board
    jmp 0x2198
.no_board:
    jmp 0x26E8
    offset_is 012Ch             ; the exit after a service
int60_return:
    cli
    dec byte [cs:0x31DC]
    mov byte [cs:0x31DD],0x00
    iret
    offset_is 0139h             ; the exit of a refused call
int60_refused:
    cli
    dec byte [cs:0x31DC]
    mov byte [cs:0x31DD],0xFF
    iret
    offset_is 0146h

    gap_to 2198h
    offset_is 2198h             ; the path with a board
int60_board:
    int60_save si
    mov bl,ah
    xor bh,bh
    mov bl,[bx+0x2258]
    ror bl,1
    offset_is 21CDh
    jnc .tick_b
    cmp byte [0x31DA],0
    jnz .refuse
.tick_b:
    ror bl,1
    jnc .tick_a
    cmp byte [0x31DB],0
    jnz .refuse
.tick_a:
    ror bl,1
    jnc .nested
    cmp byte [0x31DC],1
    jnz .refuse
.nested:
    cmp byte [0x31B9],1
    jz .call
    sti
.call:
    add ah,ah
    mov bl,ah
    mov si,[bx+0x2277]
    call si
    offset_is 21FEh
    int60_restore_ds_dx
    offset_is 2207h
    int60_restore_rest
    offset_is 2224h
    jmp int60_return
    offset_is 2227h
.refuse:
    cmp byte [0x31B9],1
    jz .restore
    sti
.restore:
    int60_restore_ds_dx
    int60_restore_rest
    offset_is 2255h
    jmp int60_refused
    offset_is 2258h             ; the check table, then the service table

    gap_to 22B5h
    offset_is 22B5h             ; the bar count
    call 0x073D
    offset_is 22B8h
    mov [0x313B],al
    ret
    offset_is 22BCh             ; the music buffer
    mov ax,cs
    mov [0x3136],ax
    mov ax,[0x3186]
    dec ax
    mov [0x3138],ax
    ret
    offset_is 22C9h             ; the voice buffer
    mov ax,cs
    mov [0x3136],ax
    mov ax,[0x3188]
    mov [0x3138],ax
    ret
    offset_is 22D5h             ; the effect buffer
    mov ax,cs
    mov [0x3136],ax
    mov ax,[0x318A]
    mov [0x3138],ax
    ret
    offset_is 22E1h             ; the fade level
    mov al,[0x31AF]
    mov [0x313B],al
    ret
    gap_to 22E9h                ; one byte behind the RET that its two moves leave over
    offset_is 22E9h             ; the fade level set: one move and RET in five bytes
    db 0x88, 0x06, 0xAF, 0x31   ; MOV [31AFh],AL
    ret
    offset_is 22EEh             ; the board status
    mov byte [0x313B],0x01
    mov byte [0x313A],0x43
    ret
    offset_is 22F9h             ; the song status
    call 0x0742
    offset_is 22FCh
    mov [0x313B],al
    mov [0x313A],ah
    ret
    offset_is 2304h             ; the ADPCM table
    mov ax,cs
    mov [0x3136],ax
    mov word [0x3138],0x35D2
    ret
    offset_is 2310h             ; the work area
    mov ax,cs
    mov [0x3136],ax
    mov word [0x3138],0x31F4
    ret
    offset_is 231Ch             ; the FM effect number
    mov al,[0x31B7]
    mov [0x313B],al
    ret
    offset_is 2323h             ; the ADPCM effect number
    mov al,[0x31BF]
    mov [0x313B],al
    ret
    offset_is 232Ah             ; the step hook
set_step_hook:
    mov ax,[0x3136]
    mov [0x3196],ax
    mov bx,[0x3138]
    mov [0x3194],bx
    or byte [0x31E1],0x80
    or ax,bx
    jnz .set
    and byte [0x31E1],0x7F
.set:
    ret
    offset_is 2347h             ; the tick hook
set_tick_hook:
    mov ax,[0x3136]
    mov [0x319A],ax
    mov bx,[0x3138]
    mov [0x3198],bx
    or byte [0x31E1],0x40
    or ax,bx
    jnz .set
    and byte [0x31E1],0xBF
.set:
    ret
    offset_is 2364h             ; the own effect's state, both bytes through AL
    mov al,[0x073A]
    mov [0x313B],al
    mov al,[0x073B]
    mov [0x313A],al
    ret
    offset_is 2371h             ; the effect driver flag
    mov al,[0x3149]
    mov [0x313B],al
    ret
    offset_is 2378h             ; the effect driver flag set
set_effect_driver_flag:
    mov byte [0x3149],0
    xor ax,ax
    mov es,ax
    les bx,[es:0x0190]
    cmp word [es:bx+2],0x4D50
    jnz .done
    cmp byte [es:bx+4],0x50
    jnz .done
    mov al,[0x313B]
    mov [0x3149],al
.done:
    ret

; One register of the first bank selected for the joystick read: %1 the
; register, %2 and %3 the offsets of the status wait's and the delay's jumps.
%macro joystick_select 3
    pushf
    cli
    mov dx,[0x318C]
%%wait:
    in al,dx
    test al,0x80
    offset_is %2
    jnz %%wait
    mov al,%1
    out dx,al
    mov cx,[0x31EA]
    offset_is %3
%%delay:
    loop %%delay
    mov dx,[0x318E]
%endmacro

    offset_is 239Ch             ; the joystick
    pushf
    cli
    call 0x217C
    offset_is 23A1h
    db 0x80, 0xE0, 0x3F         ; AND AL,3Fh
    db 0x80, 0xC8, 0x80         ; OR AL,80h
    mov dh,0x07
    mov dl,al
    call 0x2107
    offset_is 23AEh
    popf
    joystick_select 0x0F, 23B8h, 23C1h
    in al,dx
    and al,0x0F
    or al,0x80
    out dx,al
    popf
    joystick_select 0x0E, 23D7h, 23E0h
    in al,dx
    and al,0x3F
    mov [0x313B],al
    popf
    joystick_select 0x0F, 23F6h, 23FFh
    in al,dx
    and al,0x0F
    or al,0xC0
    offset_is 240Ah
    out dx,al
    popf
    joystick_select 0x0E, 2415h, 241Eh
    in al,dx
    and al,0x3F
    mov [0x313A],al
    popf
    ret
    offset_is 242Ch             ; the pause
pause:
    cmp byte [0x31D6],1
    jnz .done
    mov byte [0x31D6],0
    mov byte [0x31D7],1
    call 0x2049
    offset_is 2440h
.done:
    ret
    offset_is 2441h             ; the resume follows

    gap_to 24E3h
    offset_is 24E3h             ; get_memo
get_memo:
    mov si,[0x3186]
    cmp word [si],strict word 0x001A
    jnz short .fail
    mov si,[si+0x18]
    add si,[0x3186]
    sub si,4
    cmp word [si+2],0x0040
    jz short .accept
    cmp byte [si+3],0xFE
    jnz short .fail
    cmp byte [si+2],0x41
    jb short .fail
.accept:
    cmp byte [si+2],0x41
    jbe short .table
    inc al
.table:
    mov si,[si]
    add si,[0x3186]
    inc al
.next:
    mov dx,[si]
    or dx,dx
    jz short .fail
    add si,2
    dec al
    offset_is 2524h
    jnz short .next
    add dx,[0x3186]
    mov [0x3138],dx
    mov [0x3136],cs
    ret
.fail:
    mov word [0x3136],0
    mov word [0x3138],0
    ret
    offset_is 2540h             ; the skip to a bar follows

; The part mask. Its stated return offsets fix where each kind's chip work
; lies; the forms between them are this listing's choice, the ones that fill
; the rooms: the row's address by MOV BX and three ADD BL,AH; the unmask and
; the rhythm's mask as a JZ over a near JMP (their code lies beyond a short
; jump); the kinds tested from 4 down, kind 0 running on at 25D9h. The
; unmask's rhythm store sits in the room behind the mixer write (260Bh, two
; bytes unheld); the mask's rhythm store and its DX lie behind the write at
; 2623h and jump back to it, four bytes unheld before the unmask. Kind 1's
; unmask ends in a short jump back to kind 0's sides write at 267Ch, which
; returns to 268Eh for both kinds: kind 1's voice load returns to 26AEh,
; three bytes after its bank selection, and no call of its own fits in the
; two bytes to 26B0h (nor its sides write before the table at 26B8h).
    gap_to 2580h
    offset_is 2580h             ; the part mask
mask_part:
    mov ah,al
    and ah,0x7F
    cmp ah,0x10
    jnb .ret
    mov bx,0x26B8               ; the row: 3 x AH stays below 100h - B8h
    add bl,ah
    add bl,ah
    add bl,ah
    mov dl,[bx]
    test al,0x80
    jz .mask
    jmp unmask_part
.mask:
    test dl,0x80
    jz .record
    jmp mask_rhythm
.record:
    mov al,[bx+1]
    mov ah,[bx+2]
    mov bl,dl
    mov bh,0
    add bx,bx
    mov di,[bx+0x31F4]
    mov dl,[di+0x3B]
    or byte [di+0x3B],1
    or dl,dl
    jnz .ret
    cmp byte [0x31D6],0
    jz .ret
    cmp ah,4                    ; the kinds: 0 runs on, 5 and above return
    jz .kind4
    ja .ret
    cmp ah,2
    jz .kind2
    ja .kind3
    cmp ah,1
    jz .kind1
    offset_is 25D9h
    pushf
    cli
    mov [0x313C],al
    call 0x0AC2                 ; select_bank1
    offset_is 25E1h
    call 0x1C70                 ; fm_voice_mute
    offset_is 25E4h
    popf
.ret:
    ret
.kind1:
    pushf
    cli
    mov [0x313C],al
    call 0x0AAE                 ; select_bank2
    offset_is 25EEh
    call 0x1C70
    offset_is 25F1h
    popf
    ret
.kind4:
    mov byte [0x073A],0
.kind2:
    pushf
    cli
    mov [0x313C],al
    call 0x1B12                 ; ssg_mixer_bits
    offset_is 2600h             ; the mixer write of the part mask
    or al,ah
    mov dh,0x07
    mov dl,al
    call 0x2107
    offset_is 2609h
    popf
    ret
.unmask_rhythm:
    mov byte [0x31A2],0xFF
    ret
    gap_to 2613h
.kind3:
    pushf
    cli
    mov dx,0x0100
    call 0x212E
    offset_is 261Bh
    mov dx,0x0001
    call 0x212E
    offset_is 2621h
    popf
    ret
mask_rhythm_write:
    call 0x2107
    offset_is 2626h
    ret
mask_rhythm:
    mov byte [0x31A2],0
    mov dx,0x10FF
    jmp short mask_rhythm_write
    gap_to 2635h
unmask_part:
    test dl,0x80
    jnz mask_part.unmask_rhythm
    mov al,[bx+1]
    mov ah,[bx+2]
    mov bl,dl
    mov bh,0
    add bx,bx
    mov di,[bx+0x31F4]
    cmp byte [di+0x3B],0
    jz .ret
    and byte [di+0x3B],0xFE
    jnz .ret
    cmp byte [0x31D6],0
    jz .ret
    cmp ah,1                    ; kind 0 runs on, 2 and above return
    jz .kind1
    ja .ret
    mov dl,[di+0x31]
    pushf
    cli
    mov [0x313C],al
    call 0x0AC2                 ; select_bank1
    offset_is 266Fh
    mov byte [0x3163],1
    call 0x1B82                 ; fm_voice_load
    offset_is 2677h
    mov byte [0x3163],0
.sides:
    cmp word [di],0
    jz .done
    mov dh,[0x313C]
    add dh,0xB3
    mov dl,[di+0x2F]
    call 0x2155                 ; write_opna_cur
    offset_is 268Eh
.done:
    popf
.ret:
    ret
    gap_to 26A0h
.kind1:
    mov dl,[di+0x31]
    pushf
    cli
    mov [0x313C],al
    call 0x0AAE                 ; select_bank2
    offset_is 26ABh
    call 0x1B82
    offset_is 26AEh
    jmp short .sides            ; the sides write of kind 0, which returns to 268Eh

    gap_to 26E8h
    offset_is 26E8h             ; the path without a board
    int60_save bx
    add ah,ah
    mov bl,ah
    xor bh,bh
    mov si,[bx+0x2748]
    call si
    offset_is 271Fh
    int60_restore_ds_dx
    int60_restore_rest
    offset_is 2745h
    jmp int60_return
    offset_is 2748h             ; the service table

    gap_to 279Ah
    offset_is 279Ah             ; the ADPCM effect
play_adpcm_effect:
    cmp byte [0x31DE],1
    jnz .play
    ret
.play:
    or byte [0x3452+0x3B],2
    mov byte [0x31BA],1
    db 0x88, 0x06, 0xBF, 0x31   ; MOV [31BFh],AL
    mov [0x31C4],dx
    mov [0x31C7],cl
    mov [0x31C6],ch
    call adpcm_effect_address
    offset_is 27BFh
    mov al,[0x31C7]
    call adpcm_effect_level
    offset_is 27C5h
    mov bx,[0x31C4]
    call adpcm_effect_rate
    offset_is 27CCh
    call adpcm_effect_start
    offset_is 27CFh
    ret
    offset_is 27D0h
adpcm_effect_address:
    mov ah,0
    shl ax,1
    shl ax,1
    add ax,0x35D4
    mov si,ax
    lodsw
    mov [0x31C0],ax
    lodsw
    mov [0x31C2],ax
    ret
    offset_is 27E4h
adpcm_effect_level:
    mov dl,al
    mov dh,0x0B
    call 0x212E
    offset_is 27EBh
    ret
    offset_is 27ECh
adpcm_effect_rate:
    mov dh,0x09
    mov dl,bl
    call 0x212E
    offset_is 27F3h
    inc dh
    mov dl,bh
    call 0x212E
    offset_is 27FAh
    ret
    offset_is 27FBh
adpcm_effect_start:
    mov dx,0x0100
    call 0x212E
    offset_is 2801h
    mov dx,0x0021
    call 0x212E
    offset_is 2807h
    mov bx,[0x31C0]
    mov dh,0x02
    mov dl,bl
    call 0x212E
    offset_is 2812h
    mov dh,0x03
    mov dl,bh
    call 0x212E
    offset_is 2819h
    mov bx,[0x31C2]
    mov dh,0x04
    mov dl,bl
    call 0x212E
    offset_is 2824h
    mov dh,0x05
    mov dl,bh
    call 0x212E
    offset_is 282Bh
    mov dx,0x00A0
    call 0x212E
    offset_is 2831h
    mov al,[0x31C6]
    and al,3
    ror al,1
    ror al,1
    mov dh,0x01
    mov dl,al
    call 0x212E
    offset_is 2841h
    mov dx,0x1080
    call 0x212E
    offset_is 2847h
    mov dx,0x1018
    call 0x212E
    offset_is 284Dh
    ret
    offset_is 284Eh             ; the FM effect's start: its record set-up does not fix its bytes

    gap_to 28B0h
    offset_is 28B0h             ; the FM effect's end
    pushf
    cli
    mov byte [0x31B7],0xFF
    mov byte [0x31B8],0
    call 0x0AAE
    offset_is 28BFh
    mov di,0x3352
    mov dl,[di+0x31]
    mov byte [0x313C],3
    call 0x1B82
    offset_is 28CDh
    mov dh,0xB6
    mov dl,[di+0x2F]
    call 0x2155
    offset_is 28D5h
    xor dl,dl
    call 0x1954
    offset_is 28DAh
    popf
    ret
    offset_is 28DCh
