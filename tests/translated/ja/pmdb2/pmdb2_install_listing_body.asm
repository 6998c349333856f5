; The installation's routines at their offsets: the start-up (0100h,
; 3B57h-3D78h, the resident path 4016h-4172h and the exits with code 1),
; the board's detection (3D79h), the check for the effect driver (3EEEh), the board's set-up (3F11h), its probe write (3F35h), the
; board search (3F61h) and search of the four bases (3FDEh), the byte
; printer (4173h), the unmasking of the board's line (4262h), the option
; parser and its handlers (42B7h-4376h) with the option error, the number
; reader (4409h), the word printer (4433h) and the delay measurement with
; its timer handler (44E7h-4594h), every stated offset asserted with
; offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0100h          ; the COM entry
    jmp near 3B56h
    gap_to 3B56h
    cld
    offset_is 3B57h          ; the start-up without CLD
startup:
    push ds
    mov es,[002Ch]
    mov ah,49h
    int 21h                  ; the environment freed
    mov dx,45D7h
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h                  ; the banner
    pop ds
    xor ax,ax
    mov es,ax
    les bx,[es:0180h]        ; INT 60h
    cmp word [es:bx+2],4D50h
    jnz .install
    cmp byte [es:bx+4],44h
    jnz .install
    ; a copy is resident: its board vector's offset, then on to the rest of
    ; the resident path behind the scan, the taken vector's exit beyond a
    ; short jump (JZ over a near JMP): the forms that fill the room to the
    ; install path's defaults at 3BA0h
    mov si,[es:bx+0Eh]
    push ds
    xor ax,ax
    mov ds,ax
    mov ax,[si]
    pop ds
    cmp ax,28DCh
    jz .untouched
    jmp vector_taken
.untouched:
    jmp resident
.install:
    push ds
    mov ax,cs
    mov ds,ax
    offset_is 3BA0h          ; the defaults
    mov byte [4FD3h],10h
    mov byte [4FD4h],08h
    mov byte [4FD5h],04h
    mov byte [31A4h],01h
    mov byte [31A5h],00h
    mov byte [31A6h],00h
    mov byte [31A7h],00h
    mov byte [31A8h],00h
    mov byte [31B9h],00h
    mov byte [31E1h],00h
    mov byte [31D8h],01h
    mov byte [31D9h],0FFh
    mov byte [3149h],0FFh
    mov byte [31E0h],10h
    mov byte [31DFh],10h
    mov byte [31EEh],0FAh
    mov byte [3155h],00h
    call 44E7h               ; calibrate_delay
    offset_is 3BF8h
    inc cx
    mov [31ECh],ax
    mov [31EAh],cx
    pop ds                   ; the PSP
    mov ax,cs
    mov es,ax
    mov si,0080h
    cmp byte [si],0
    jz .sizes
    inc si
    mov bx,4F80h
    call 42B7h               ; parse_options
    offset_is 3C14h
.sizes:
    ; each size test as the opposite short jump over a near JMP to its exit
    ; (beyond a short jump): the forms that bring the copy's loop to 3C50h
    mov al,[es:4FD3h]
    cmp al,6
    jae .music_fits
    jmp music_too_small
.music_fits:
    add al,[es:4FD4h]
    jnc .voice_fits
    jmp sizes_too_large
.voice_fits:
    add al,[es:4FD5h]
    jnc .effect_fits
    jmp sizes_too_large
.effect_fits:
    cmp al,33h
    jb .tail
    jmp sizes_too_large
.tail:
    mov bx,ds
    mov ax,cs
    mov ds,ax
    mov es,bx
    mov si,4FD8h
    mov di,0080h
    mov al,18h
    stosb
.copy:
    movsb
    cmp byte [di-1],0
    offset_is 3C50h
    jnz .copy
    mov ax,cs
    mov es,ax
    xor ax,ax
    mov [3196h],ax
    mov [3194h],ax
    mov [319Ah],ax
    mov [3198h],ax
    mov [073Ah],al
    mov [31B8h],al
    dec al
    mov [31B7h],al
    mov [31BFh],al
    mov ax,3B57h
    mov [3186h],ax
    mov bx,ax
    dec bx
    mov ah,[4FD3h]
    mov al,0
    shl ax,1
    shl ax,1
    add ax,bx
    mov [3188h],ax
    mov bx,ax
    cmp byte [4FD4h],0
    jz .voice_done
    mov di,ax
    mov ch,[4FD4h]
    mov cl,0
    shl cx,1
    xor ax,ax
    rep stosw
.voice_done:
    mov ah,[4FD4h]
    mov al,0
    shl ax,1
    shl ax,1
    add ax,bx
    mov [318Ah],ax
    cmp byte [4FD5h],0
    jz .effect_done
    mov di,ax
    mov ax,0100h
    mov cx,80h
    rep stosw
    mov byte [di],80h
.effect_done:
    cli
    call 3D79h               ; detect_board
    offset_is 3CC8h
    ; both vectors with the segment registers stored as they are and AX
    ; kept 0: the forms that fill the room to the call at 3D07h
    xor ax,ax
    mov es,ax
    mov bx,[0111h]
    les bx,[es:bx]
    mov [010Ch],bx
    mov [010Eh],es
    mov es,ax
    mov bx,[0111h]
    mov word [es:bx],28DCh
    mov [es:bx+2],cs
    mov es,ax
    les bx,[es:0180h]
    mov [0108h],bx
    mov [010Ah],es
    mov es,ax
    mov word [es:0180h],0103h
    mov [es:0182h],cs
    call 3F11h               ; init_board
    offset_is 3D0Ah
    sti
    mov dx,46DEh
    mov ah,09h
    int 21h
    mov ax,[31EAh]
    call 4433h               ; print_word
    offset_is 3D18h
    mov dx,4702h
    mov ah,09h
    int 21h
    offset_is 3D1Fh          ; the report's product
    mov ax,[31EAh]
    mul word [31ECh]
    call 4433h
    offset_is 3D29h
    mov dx,470Ah
    mov ah,09h
    int 21h
    mov dx,483Eh
    mov ah,09h
    int 21h
    cmp byte [31A4h],0
    jz .keep
    mov dx,486Dh
    mov ah,09h
    int 21h
.keep:
    offset_is 3D45h          ; the paragraphs kept
    mov dx,3B66h
    shr dx,1
    shr dx,1
    shr dx,1
    shr dx,1
    mov ah,[4FD3h]
    mov al,0
    shr ax,1
    shr ax,1
    mov bh,[4FD4h]
    mov bl,0
    shr bx,1
    shr bx,1
    mov ch,[4FD5h]
    mov cl,0
    shr cx,1
    shr cx,1
    add dx,ax
    add dx,bx
    add dx,cx
    mov ax,3100h
    int 21h
    offset_is 3D79h          ; detect_board: DS = ES = CS, interrupts off
detect_board:
    mov ax,2900h
    call 3F35h               ; probe_write at every base
    offset_is 3D7Fh
    mov ax,2400h
    call 3F35h
    offset_is 3D85h
    mov ax,2500h
    call 3F35h
    offset_is 3D8Bh
    mov ax,2600h
    call 3F35h
    offset_is 3D91h
    mov ax,273Fh
    call 3F35h
    offset_is 3D97h
    call 3F61h               ; find_board
    offset_is 3D9Ah
    ; no board: JNC over a near JMP to the end, the form that brings the
    ; status wait's jump to 3DB9h
    jnc .found
    jmp .none
.found:
    mov ax,[318Ch]
    mov [3132h],ax
    mov ax,[318Eh]
    mov [3134h],ax
    add ah,30h
    mov [4665h],ah
    mov dx,[318Ch]
.busy:
    in al,dx
    test al,80h
    offset_is 3DB9h
    jnz .busy
    mov al,07h
    out dx,al
    mov cx,[31EAh]
    offset_is 3DC2h
    loop $
    mov dx,[318Eh]
    mov al,3Fh
    out dx,al
    mov dx,[318Ch]
    mov al,0Eh
    out dx,al
    mov cx,[31EAh]
    offset_is 3DD6h
    loop $
    mov dx,[318Eh]
    in al,dx                 ; register 0Eh: the level in bits 7-6
    rol al,1
    rol al,1
    xor ah,ah
    and al,3
    shl al,1
    shl al,1
    mov bx,4F70h
    add bx,ax
    mov al,[bx]
    mov [465Eh],al
    mov al,[bx+1]
    mov [0113h],al
    mov ax,[bx+2]
    mov [0111h],ax
    mov dx,465Ah
    mov ah,09h
    int 21h
    mov bl,[4FD7h]
    xor bh,bh
    shl bx,1
    add bx,467Dh
    mov dx,[bx]
    mov ah,09h
    int 21h
    mov dx,466Bh
    mov ah,09h
    int 21h
    cmp byte [4FD7h],2
    jnz .effects
    mov dx,46C2h
    mov ah,09h
    int 21h
.effects:
    ; the way without the check before the check's call, ending in a JMP
    ; over it: the form that brings the call to 3E45h
    cmp byte [3149h],0FFh
    jz .check
    cmp byte [31D9h],0FFh
    jnz .shown
    mov al,[3149h]
    xor al,1
    mov [31D9h],al
    jmp .shown
.check:
    offset_is 3E45h
    call 3EEEh               ; check_effect_driver
    offset_is 3E48h
    jc .absent
    mov byte [3149h],1
    cmp byte [31D9h],0FFh
    jnz .shown
    mov byte [31D9h],0
    jmp .shown
.absent:
    mov byte [3149h],0
    cmp byte [31D9h],0FFh
    jnz .shown
    mov byte [31D9h],1
.shown:
    cmp byte [3149h],1
    jnz .line
    mov dx,46A3h
    mov ah,09h
    int 21h
.line:
    mov al,[0113h]
    test al,08h
    jnz .slave
    mov dx,0002h
    mov [315Ah],dx
    mov cl,al
    inc cl
    xor ah,ah
    stc
    rcl ah,cl
    mov [315Ch],ah
    not ah
    mov [315Dh],ah
    mov dx,0000h
    mov [3157h],dx
    and al,7
    jmp .finish
    ; seven bytes behind the master's JMP up to the slave's way, which the
    ; entry 3EBAh fixes: left unheld
    gap_to 3EAFh
.slave:
    and al,7
    mov dx,000Ah
    mov [315Ah],dx
    mov cl,al
    offset_is 3EBAh
    inc cl
    xor ah,ah
    stc
    rcl ah,cl
    mov [315Ch],ah
    not ah
    mov [315Dh],ah
    mov dx,0008h
    mov [3157h],dx
.finish:
    or al,60h
    mov [3159h],al
    mov ax,cs
    mov es,ax
    mov byte [31A3h],1
    ret
.none:
    mov byte [31A3h],0
    mov dx,459Eh
    mov ah,09h
    int 21h
    ret
    offset_is 3EEEh          ; check_effect_driver: CF clear when INT 64h leads to "PMP"
check_effect_driver:
    push es
    push ax
    push bx
    xor ax,ax
    mov es,ax
    les bx,[es:0190h]
    cmp word [es:bx+2],4D50h
    jnz .absent
    cmp byte [es:bx+4],50h
    jnz .absent
    clc
.end:
    pop bx
    pop ax
    pop es
    ret
.absent:
    stc
    offset_is 3F0Fh
    jmp .end
    offset_is 3F11h
init_board:
    mov ax,cs
    mov es,ax
    cmp byte [0x31A3],0
    jz .done
    call 0x088C              ; clear_song_state
    offset_is 3F1Fh
    call 0x0919              ; init_chip
    offset_is 3F22h
    mov dx,0x07BF
    call 0x2107              ; write_opna
    offset_is 3F28h
    call 0x09C0              ; the song stop's entry
    offset_is 3F2Bh
    call 0x201D              ; timer_init
    offset_is 3F2Eh
    mov al,[0x0113]
    call 0x4262              ; unmask_board_irq
    offset_is 3F34h
.done:
    ret
    offset_is 3F35h          ; probe_write: AH = register, AL = value
    pushf
    mov cx,100h
    cli
    offset_is 3F3Ah
    loop $
    mov dx,0088h
    xchg ah,al
    out dx,al                ; 0088h, 0188h, 0288h, 0388h
    inc dh
    out dx,al
    inc dh
    out dx,al
    inc dh
    out dx,al
    xchg ah,al
    mov cx,100h
    offset_is 3F50h
    loop $
    mov dx,008Ah
    out dx,al                ; 008Ah, 018Ah, 028Ah, 038Ah
    inc dh
    out dx,al
    inc dh
    out dx,al
    inc dh
    out dx,al
    popf
    ret
    offset_is 3F61h          ; find_board: CF clear and the ports stored when found
find_board:
    mov byte [31DEh],0
    mov byte [4FD6h],0
    mov ax,0FD80h
    mov es,ax
    cmp word [es:0002h],2A27h
    jnz .probe
    cmp byte [es:0004h],6
    jb .scan
.probe:
    mov dx,0A460h
    in al,dx
    cmp al,0FFh
    jz .scan                 ; no enable port
    and al,0FCh
    out dx,al
    mov byte [4FD6h],1
.scan:
    mov byte [4FD7h],1
    call 3FDEh
    offset_is 3F99h
    jnc .found
    mov byte [31DEh],1
    cmp byte [4FD6h],1
    jnz .fail
    mov dx,0A460h
    in al,dx
    and al,0FCh
    or al,1
    out dx,al
    call 3FDEh
    offset_is 3FB3h
    jc .fail
    mov byte [4FD7h],2
.found:
    mov [318Ch],dx
    add dx,2
    mov [318Eh],dx
    add dx,2
    mov [3190h],dx
    add dx,2
    mov [3192h],dx
    clc
    ret
.fail:
    mov byte [4FD7h],0
    stc
    ret
    ; the steps in their shortest forms end two bytes before the scan: the
    ; two bytes behind the RET are left unheld
    gap_to 3FDEh
    offset_is 3FDEh          ; scan_opna: CF clear and DX = the base when found
    mov cx,4
    mov dx,0088h
.base:
    add dx,4
    in al,dx                 ; base + 4
    mov ah,al
    add dx,2
    in al,dx                 ; base + 6
    and al,ah
    sub dx,6
    inc al
    jz .next                 ; both read FFh
    mov al,0FFh
    out dx,al                ; register FFh
    add dx,2
    push cx
    mov cx,100h
    offset_is 4001h
    loop $
    pop cx
    in al,dx                 ; base + 2
    sub dx,2
    dec al
    jnz .next
    clc
    ret
.next:
    ; DX + 100h in the two-byte form INC DH: the form that puts the LOOP at
    ; its polling point 4010h (ADD DX,100h would put it at 4012h)
    inc dh
    offset_is 4010h
    loop .base
    stc
    ret
    ; two bytes behind the scan's RET up to the resident path, which its
    ; stated return offsets fix: left unheld
    gap_to 4016h
resident:
    mov si,0080h
    cmp byte [si],0
    jz .list
    inc si
    mov bx,4FA8h
    call 42B7h               ; parse_options into the copy (ES)
    offset_is 4025h
    mov ax,cs
    mov ds,ax
    mov dx,4D50h
    mov ah,09h
    int 21h
.list:
    mov ax,cs
    mov ds,ax
    mov dx,4D69h
    mov ah,09h
    int 21h
    mov al,[es:31A5h]
    call 4173h               ; print_byte
    offset_is 4042h
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4D9Bh
    mov ah,09h
    int 21h
    mov al,[es:31A6h]
    call 4173h               ; print_byte
    offset_is 4057h
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4DB3h
    mov ah,09h
    int 21h
    mov al,[es:31A7h]
    call 4173h               ; print_byte
    offset_is 406Ch
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4DCBh
    mov ah,09h
    int 21h
    mov al,[es:31A8h]
    call 4173h               ; print_byte
    offset_is 4081h
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4DE3h
    mov ah,09h
    int 21h
    cmp byte [es:31D9h],0
    mov dx,4E0Dh
    jnz .on1
    mov dx,4E12h
.on1:
    mov ah,09h
    int 21h
    mov dx,4E1Bh
    mov ah,09h
    int 21h
    cmp byte [es:31A4h],0
    mov dx,4E41h
    jnz .on2
    mov dx,4E48h
.on2:
    mov ah,09h
    int 21h
    mov dx,4E51h
    mov ah,09h
    int 21h
    mov al,[es:31DFh]
    call 4173h               ; print_byte
    offset_is 40C8h
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4E73h
    mov ah,09h
    int 21h
    mov al,[es:31E0h]
    call 4173h               ; print_byte
    offset_is 40DDh
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov dx,4E95h
    mov ah,09h
    int 21h
    cmp byte [es:31D8h],0
    mov dx,4EB8h
    jnz .on3
    mov dx,4EBFh
.on3:
    mov ah,09h
    int 21h
    mov dx,4EC8h
    mov ah,09h
    int 21h
    cmp byte [es:31B9h],0
    mov dx,4EEDh
    jnz .on4
    mov dx,4EF4h
.on4:
    mov ah,09h
    int 21h
    mov dx,4EFDh
    mov ah,09h
    int 21h
    cmp byte [es:3149h],0
    mov dx,4F0Ch
    jnz .on5
    mov dx,4F13h
.on5:
    mov ah,09h
    int 21h
    mov dx,4F1Ch
    mov ah,09h
    int 21h
    mov ax,[es:31EAh]
    call 4433h
    offset_is 413Dh
    mov dx,4F42h
    mov ah,09h
    int 21h
    mov ax,[es:31EAh]
    mul word [es:31ECh]
    call 4433h
    offset_is 4150h
    mov dx,4F49h
    mov ah,09h
    int 21h
    mov dx,4F4Fh
    mov ah,09h
    int 21h
    mov al,[es:31EEh]
    mov ah,0
    call 4433h
    offset_is 4167h
    mov dx,4D66h
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h
    offset_is 4173h          ; print_byte
    xor ah,ah
    mov dl,100
    call digit
    offset_is 417Ah
    mov dl,10
    call digit
    offset_is 417Fh
    add al,30h
    mov ah,02h
    mov dl,al
    int 21h
    ret
    offset_is 4188h
digit:
    mov dh,30h
.sub:
    sub al,dl
    jb .out
    inc dh
    offset_is 4190h
    jmp .sub
.out:
    add al,dl
    cmp ah,0
    jnz .print
    cmp dh,30h
    jz .done
.print:
    push dx
    push ax
    mov ah,02h
    mov dl,dh
    int 21h
    pop ax
    pop dx
    mov ah,1
    inc di
.done:
    ret
    ; The start-up's exits with code 1, behind the digit printer (every
    ; jump to them a near JMP): the taken board vector, the music area
    ; below 6 KB, the three sizes 51 KB or more.
vector_taken:
    push cs
    pop ds
    mov dx,4753h
    mov ah,09h
    int 21h
    mov ax,4C01h
    int 21h
music_too_small:
    push cs
    pop ds
    mov dx,477Ch
    mov ah,09h
    int 21h
    mov ax,4C01h
    int 21h
sizes_too_large:
    push cs
    pop ds
    mov dx,47A8h
    mov ah,09h
    int 21h
    mov ax,4C01h
    int 21h
    gap_to 4262h
    offset_is 4262h          ; unmask_board_irq: AL = IRQ number
unmask_board_irq:
    mov dx,0002h
    cmp al,7
    jbe .master
    sub al,8
    mov cl,al
    ; the master's mask through DX (0002h): the form that brings the
    ; entry 4281h to its offset
    in al,dx
    and al,7Fh               ; the slave controller's line
    out dx,al
    mov dx,000Ah
    jmp .line
.master:
    mov cl,al
.line:
    inc cl
    stc
    mov al,0
    rcl al,cl
    not al
    offset_is 4281h          ; AL = AND mask, DX = mask port
    mov bl,al
    in al,dx
    mov ah,al
    and al,bl
    out dx,al
    not bl
    and ah,bl
    mov [cs:0110h],ah
    ret
    gap_to 42B7h
    offset_is 42B7h          ; parse_options: DS:SI the tail, BX the option table
parse_options:
.next:
    lodsb
    cmp al,'/'
    jz .option
    cmp al,'-'
    jz .option
    cmp al,20h
    jb .done
    offset_is 42C4h
    jz .next
    jmp option_error
.done:
    ret
    ; four bytes behind the RET up to the option's letter, which the walk's
    ; stated jump fixes: left unheld
    gap_to 42CEh
.option:
    lodsb
    and al,0DFh
    push bx
.walk:
    cmp byte [cs:bx],0
    jz music_size.error      ; on through the first size option's JMP
    cmp [cs:bx],al
    jz .found
    add bx,3
    offset_is 42E0h
    jmp .walk
.found:
    mov ax,[cs:bx+1]
    call ax
    offset_is 42E8h
    pop bx
    offset_is 42E9h
    jmp .next
    ; The size options: the error as JNC over a near JMP (the error lies
    ; beyond a short jump), which fills each option's room exactly.
    offset_is 42EBh
music_size:
    call 4409h
    offset_is 42EEh
    jnc .store
.error:
    jmp option_error
.store:
    mov [es:4FD3h],al
    ret
    offset_is 42F8h
voice_size:
    call 4409h
    offset_is 42FBh
    jnc .store
    jmp option_error
.store:
    mov [es:4FD4h],al
    ret
    offset_is 4305h
effect_size:
    call 4409h
    offset_is 4308h
    jnc .store
    jmp option_error
.store:
    mov [es:4FD5h],al
    ret
    offset_is 4312h
volume_down:
    lodsb
    mov dl,al
    push dx
    call 4409h
    offset_is 4319h
    pop dx
    jnc .letter
    jmp option_error
.letter:
    and dl,0DFh
    cmp dl,'S'
    jz .ssg
    cmp dl,'P'
    jz .adpcm
    cmp dl,'R'
    jz .rhythm
    cmp dl,'F'
    jz .fm
    jmp option_error
.ssg:
    mov [es:31A6h],al
    ret
.adpcm:
    mov [es:31A7h],al
    ret
.rhythm:
    mov [es:31A8h],al
    ret
.fm:
    mov [es:31A5h],al
    ret
    offset_is 434Dh
keys:
    lodsb
    cmp al,'-'
    offset_is 4350h
    jz .on
    and al,0DFh
    cmp al,'G'
    jz .fast
    cmp al,'E'
    jz .stop
    dec si
    mov byte [es:31A4h],0
    ret
.on:
    mov byte [es:31A4h],1
    ret
.fast:
    call 4409h
    offset_is 436Eh
    mov [es:31E0h],al
    ret
.stop:
    call 4409h
    offset_is 4376h
    mov [es:31DFh],al
    ret
    ; The option error just before the number reader, where every jump to it
    ; goes forward.
    gap_to 43F9h
option_error:
    mov ax,cs
    mov ds,ax
    mov dx,489Ah
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h
    offset_is 4409h          ; read_number
    xor bx,bx
    lodsb
    sub al,30h
    cmp al,0Ah
    jae .none
    mov bl,al
.next:
    lodsb
    sub al,30h
    cmp al,0Ah
    jae .end
    add bl,bl
    mov ah,bl
    shl bl,1
    shl bl,1
    add bl,ah
    add bl,al
    offset_is 4427h
    jmp .next
.end:
    mov al,bl
    dec si
    clc
    ret
.none:
    dec si
    xor al,al
    stc
    ret
    offset_is 4433h          ; print_word
    xor dh,dh
    mov bx,10000
    call wdigit
    offset_is 443Bh
    mov bx,1000
    call wdigit
    offset_is 4441h
    mov bx,100
    call wdigit
    offset_is 4447h
    mov bx,10
    call wdigit
    offset_is 444Dh
    add al,30h
    mov ah,02h
    mov dl,al
    int 21h
    ret
    offset_is 4456h
wdigit:
    mov dl,30h
.sub:
    sub ax,bx
    jb .out
    inc dl
    offset_is 445Eh
    jmp .sub
.out:
    add ax,bx
    or dh,dh
    jnz .print
    cmp dl,30h
    jz .done
.print:
    push ax
    push dx
    mov ah,02h
    int 21h
    pop dx
    pop ax
    mov dh,1
    inc di
.done:
    ret
    gap_to 44E7h
    offset_is 44E7h          ; calibrate_delay: AX = ticks, CX = loop count
calibrate_delay:
    push dx
    push ds
    push es
    cli
    xor ax,ax
    mov es,ax
    mov ax,cs
    mov ds,ax
    mov ax,[es:0020h]        ; INT 08h
    mov [4598h],ax
    mov ax,[es:0022h]
    mov [459Ah],ax
    in al,02h
    offset_is 4503h
    mov [459Ch],al
    mov cx,10
    offset_is 4509h
    loop $
    in al,0Ah
    mov [459Dh],al
    mov al,0FEh
    out 02h,al
    mov cx,10
    offset_is 4517h
    loop $
    mov al,0FFh
    out 0Ah,al
    in al,42h
    ; the count by the clock's bit as two ways, the first ending in a JMP:
    ; the form that brings the LOOP to 4532h
    test al,20h
    jz .fast_clock
    mov bx,00C8h
    jmp .count
.fast_clock:
    mov bx,00F6h
.count:
    mov al,36h
    out 77h,al
    mov cx,10
    offset_is 4532h
    loop $
    mov al,bl
    out 71h,al
    mov cx,10
    offset_is 453Bh
    loop $
    mov al,bh
    out 71h,al
    mov word [es:0020h],4594h
    mov ax,cs
    mov [es:0022h],ax
    sti
    mov al,20h
    mov dx,50000
    xor bx,bx
    mov cx,dx                ; the form that brings the LOOP to 4558h
    offset_is 4558h
    loop $
    mov cx,dx
    offset_is 455Ch
    loop $
    cli
    mov al,[459Ch]
    out 02h,al
    mov cx,10
    offset_is 4567h
    loop $
    mov al,[459Dh]
    out 0Ah,al
    mov ax,[4598h]
    mov [es:0020h],ax
    mov ax,[459Ah]
    mov [es:0022h],ax
    sti
    mov ax,bx
    mov cx,1
    jmp .compare
    ; three bytes behind the JMP up to the loop, which the entries 4588h and
    ; 458Ah fix: left unheld
    gap_to 4587h
.more:
    inc cx
    offset_is 4588h
    add bx,ax
    offset_is 458Ah
.compare:
    cmp bx,0850h
    offset_is 458Eh
    jb .more
    pop es
    pop ds
    pop dx
    ret
    offset_is 4594h          ; calibrate_tick
    inc bx
    out 00h,al
    iret
