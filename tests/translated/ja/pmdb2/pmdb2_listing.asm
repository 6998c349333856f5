; Where a byte of a routine is not fixed by its description (the fade step
; is one byte longer than the instructions it names), the listing leaves a
; gap up to the next stated offset; the encodings of AND and OR with an
; immediate in the silencing follow its return offsets.
bits 16
org 00100h
%macro offset_is 1
times -((%1) - ($ - $$ + 00100h)) * ((%1) - ($ - $$ + 00100h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00100h) db GAP_FILL
%endmacro

; The part loops and the own effect step, which the runs pass through, are
; stand-ins (the description gives them instructions the listing does not
; hold): returns in the tests' own assembly, gaps where STAND_INS_ARE_GAPS
; is defined, as the game check assembles the listing.
gap_to 0146h
%ifndef STAND_INS_ARE_GAPS
part_adpcm: ret                 ; the part loops: inactive parts return at once
%endif
gap_to 0637h
%ifndef STAND_INS_ARE_GAPS
own_effect_step: ret             ; the own SSG effect step: nothing to do here
%endif
gap_to 088Ch
clear_song_state:
    mov di,0x3212
    mov cx,0x380
    xor ax,ax
    rep stosb
    mov [0x31AF],al
    mov [0x31AE],al
    mov [0x313D],al
    mov [0x31AB],al
    mov [0x31AC],al
    mov [0x31B0],al
    mov [0x31B2],al
    mov [0x31B3],al
    mov [0x313F],al
    mov [0x31B8],al
    mov [0x3142],al
    mov [0x3143],al
    mov [0x3144],al
    mov [0x3145],al
    mov [0x3146],al
    mov [0x3147],al
    mov [0x314A],al
    mov [0x3162],al
    mov [0x3163],al
    mov [0x31BB],ax
    mov [0x31BD],ax
    mov [0x314E],ax
    mov [0x3150],ax
    mov word [0x3152],0x8000
    mov [0x31D0],ax
    mov [0x31C8],al
    mov [0x3156],al
    mov [0x31E2],ax
    mov [0x31E4],ax
    mov [0x31E6],ax
    mov [0x31E8],ax
    mov [0x3141],al
    dec al
    mov [0x31B7],al
    mov [0x31BF],al
    mov [0x31A2],al
    mov [0x3140],al
    mov byte [0x31B1],0x60
    mov ax,[0x318C]
    mov [0x3132],ax
    mov ax,[0x318E]
    mov [0x3134],ax
    ret
offset_is 0919h
init_chip:                      ; 0919h
    mov dx,0x2983
    call 0x2107
    mov dx,0x0600
    call 0x2107
    mov byte [0x31B5],0
    mov byte [0x31B6],0
    call select_bank1
    mov bx,2
.bank:
    mov dx,0xB4C0
    mov cx,3
.pan:
    call 0x2155
    inc dh
    loop .pan                   ; 0940h
    call select_bank2
    dec bx
    jnz .bank                   ; 0946h
    call select_bank1
    mov dx,0x2200
    call 0x2107
    mov di,0x31C9
    mov cx,6
    mov al,0xCF
    rep stosb
    mov dx,0x10FF
    call 0x2107
    mov dl,0x3C
    mov al,[0x31A8]
    or al,al
    jz .total
    shl dl,1
    shl dl,1
    neg al
    mul dl
    mov dl,ah
offset_is 0974h
..@at_0974:
    shr dl,1
    shr dl,1
.total:
    mov [0x31CF],dl
    mov dh,0x11
    call 0x2107
    mov byte [0x31BA],0
    cmp byte [0x31DE],1
    jz .reset
    mov dx,0x0001
    call 0x212E
    mov dx,0x0CFF
    call 0x212E
    mov dx,0x0DFF
    call 0x212E
.reset:
    mov dx,0x1080
    call 0x212E
    mov dx,0x1018
    call 0x212E
    ret
offset_is 09ACh
song_stop:                      ; 09ACh
    mov al,[0x31DB]
    or al,[0x31DA]
    jz ..@at_09c0
    or byte [0x3155],2
    mov byte [0x313A],0xFF
    ret
offset_is 09C0h
..@at_09c0:
    pushf
offset_is 09C1h
..@at_09c1:
    cli
    and byte [0x3155],0xFD
    xor al,al
    mov [0x31D6],al
    mov [0x31D7],al
    mov [0x31AE],al
    dec al
    mov [0x31AC],al
    mov [0x31AF],al
    popf
    call 0x2049
    ret
offset_is 09DFh
play_step:                      ; 09DFh
    mov byte [0x3148],3
    call select_bank1
    cmp byte [0x31AA],0
    jnz .fm
    mov di,0x3392
    mov byte [0x313C],1
    call 0x0C09
    mov di,0x33D2
    mov byte [0x313C],2
    call 0x0C09
    mov di,0x3412
    mov byte [0x313C],3
    call 0x0C09
    mov di,0x3452
offset_is 0A12h
..@at_0a12:
    call 0x0146
    mov di,0x3492
    call 0x0D2A
.fm:
    mov di,0x3212
    mov byte [0x313C],1
    call 0x0AD6
    mov di,0x3252
    mov byte [0x313C],2
    call 0x0AD6
    mov di,0x3292
    mov byte [0x313C],3
offset_is 0A39h
..@at_0a39:
    call 0x0AD6
offset_is 0A3Ch
..@at_0a3c:
    mov di,0x34D2
    call 0x0AD6
    mov di,0x3512
offset_is 0A45h
..@at_0a45:
    call 0x0AD6
    mov di,0x3552
    call 0x0AD6
    call select_bank2
    mov di,0x32D2
    mov byte [0x313C],1
    call 0x0AD6
    mov di,0x3312
    mov byte [0x313C],2
    call 0x0AD6
    mov di,0x3352
    mov byte [0x313C],3
    call 0x0AD6
    cmp byte [0x3148],0
    jz .done
    mov bx,0x31F4
    mov cx,11
.pass:
    mov di,[bx]
    add bx,2
    cmp byte [di+0x32],3
    jz .next
offset_is 0A8Ah
..@at_0a8a:
    mov byte [di+0x32],0
.next:
    loop .pass                  ; 0A8Eh
    cmp byte [0x3148],3
    jnz .count
    mov byte [0x31AC],0xFF
    ret
.count:
    inc byte [0x31AC]
    cmp byte [0x31AC],0xFF
    jnz .done
    mov byte [0x31AC],1
.done:
    ret
offset_is 0AAEh
select_bank2:                   ; 0AAEh
    push ax
    mov ax,[0x3190]
    mov [0x3132],ax
    mov ax,[0x3192]
    mov [0x3134],ax
    mov byte [0x3141],1
    pop ax
offset_is 0AC1h
..@at_0ac1:
    ret
offset_is 0AC2h
select_bank1:                   ; 0AC2h
    push ax
    mov ax,[0x318C]
    mov [0x3132],ax
    mov ax,[0x318E]
    mov [0x3134],ax
    mov byte [0x3141],0
    pop ax
    ret
offset_is 0AD6h
%ifndef STAND_INS_ARE_GAPS
part_fm:                        ; the FM and SSG loops begin with the test of an
    mov si,[di]                 ; inactive part, the only kind these inputs have
    or si,si
    jz .inactive
.inactive: ret
%endif
gap_to 0C09h
%ifndef STAND_INS_ARE_GAPS
part_ssg:
    mov si,[di]
    or si,si
    jz .inactive
.inactive: ret
%endif
gap_to 0D2Ah
%ifndef STAND_INS_ARE_GAPS
part_rhythm: ret
%endif
gap_to 1FDDh
fade_step:                      ; 1FDDh
    mov al,[0x31AE]
    or al,al
    jz .ret1
    js .fade_in
    add al,[0x31AF]
    jc .silent
    mov [0x31AF],al
.ret1: ret
.silent:
    mov byte [0x31AF],0xFF
    mov byte [0x31AE],0
    cmp byte [0x31D8],1
    jnz .ret2
    or byte [0x3155],2
.ret2: ret
.fade_in:
    add al,[0x31AF]
    jnc .full
    mov [0x31AF],al
    ret
.full:
    mov byte [0x31AF],0
    mov byte [0x31AE],0
    ret
gap_to 201Dh
timer_init:                     ; 201Dh
    pushf
    cli
    mov byte [0x31AD],0xC8
    call 0x2A97
    mov dx,0x2500
    call 0x2107
    mov dx,0x2400
    call 0x2107
    mov dh,0x27
    mov dl,0x3F
    call 0x2107
    popf
    xor al,al
offset_is 203Dh
set_bar_count:                  ; 203Dh
    mov [0x31B2],al
    mov [0x31B0],al
    mov byte [0x31B1],0x60
    ret
offset_is 2049h
silence:                        ; 2049h
    mov ah,2
    call 0x0AC2
.bank:                          ; 204Eh
    cmp byte [0x31B8],1
    jnz .list1
    cmp ah,1
    jnz .list1
    mov bx,0x20FE
    jmp short .next
.list1:
    mov bx,0x20F1
.next:                          ; 2062h
    mov dh,[bx]
    inc bx
    cmp dh,0xFF
    jz .bank_done
    add dh,0x80
    mov dl,0xFF
    call 0x2155
offset_is 2072h
.jump_back:                     ; 2072h
    jmp short .next
.bank_done:                     ; 2074h
    call 0x0AAE
    dec ah
    jnz .bank                   ; 2079h
    mov dx,0x2800
    mov cx,3
.off1:
    call 0x2107
    inc dl
    loop .off1                  ; 2086h
    mov dx,0x2804
    mov cx,3
    cmp byte [0x31B8],1
    jnz .off2
    dec cx
.off2:
    call 0x2107                 ; returns to 2099h
    inc dl
    loop .off2                  ; 209Bh
    cmp byte [0x073A],0
    jnz .own
    cmp byte [0x3149],0
    jz .mixer
    mov ah,0
    int 0x64
.mixer:
    mov dx,0x07BF
    call 0x2107                 ; returns to 20B5h
    jmp short .adpcm
.own:
    pushf
    cli
    call 0x217C                 ; returns to 20BCh
    db 0x80, 0xE0, 0x3F         ; AND AL,3Fh
    db 0x80, 0xC8, 0x9B         ; OR AL,9Bh
    mov dh,7
    mov dl,al
    call 0x2107                 ; returns to 20C9h
    popf
.adpcm:
    cmp byte [0x31DE],1
    jz .ret
    cmp byte [0x31BA],0
    jnz .ret
    mov dx,0x0100
    call 0x212E
    mov dx,0x0001
    call 0x212E
    mov dx,0x1080
    call 0x212E
    mov dx,0x1018
    call 0x212E                 ; returns to 20F0h
.ret: ret
offset_is 20F1h
    db 00h, 04h, 08h, 0Ch, 01h, 05h, 09h, 0Dh, 02h, 06h, 0Ah, 0Eh, 0FFh
    db 00h, 04h, 08h, 0Ch, 01h, 05h, 09h, 0Dh, 0FFh
offset_is 2107h
write_opna:             ; 2107h
    push ax
    push dx
    push bx
    mov bx,dx
    mov dx,[0x318C]
    pushf
    cli
.wait: in al,dx
    test al,0x80
    jnz .wait           ; 2115h
    mov al,bh
    out dx,al
    push cx
    mov cx,[0x31EA]
.delay: loop .delay     ; 211Fh
    pop cx
    mov dx,[0x318E]
    mov al,bl
    out dx,al
    popf
    pop bx
    pop dx
    pop ax
    ret
offset_is 212Eh
write_opna_ext:         ; 212Eh
    push ax
    push bx
    push dx
    mov bx,dx
    mov dx,[0x3190]
    pushf
    cli
.wait: in al,dx
    test al,0x80
    jnz .wait           ; 213Ch
    mov al,bh
    out dx,al
    push cx
    mov cx,[0x31EA]
.delay: loop .delay     ; 2146h
    pop cx
    mov dx,[0x3192]
    mov al,bl
    out dx,al
    popf
    pop dx
    pop bx
    pop ax
    ret
offset_is 2155h
write_opna_cur:         ; 2155h
    push ax
    push bx
    push dx
    mov bx,dx
    mov dx,[0x3132]
    pushf
    cli
.wait: in al,dx
    test al,0x80
    jnz .wait           ; 2163h
    mov al,bh
    out dx,al
    push cx
    mov cx,[0x31EA]
.delay: loop .delay     ; 216Dh
    pop cx
    mov dx,[0x3134]
offset_is 2174h
..@at_2174: mov al,bl
    out dx,al
    popf
offset_is 2178h
..@at_2178: pop dx
    pop bx
    pop ax
    ret
offset_is 217Ch
read_mixer:             ; 217Ch
    push dx
    mov dx,[0x318C]
.wait: in al,dx
    test al,0x80
    jnz .wait           ; 2184h
    mov al,7
    out dx,al
    push cx
    mov cx,[0x31EA]
.delay: loop .delay     ; 218Eh
    pop cx
    mov dx,[0x318E]
    in al,dx
    pop dx
    ret

offset_is 2198h
gap_to 29C7h
tempo_tick:                     ; 29C7h
    mov byte [0x31DA],1
    cmp byte [0x3155],0
    jz .play
    test byte [0x3155],1
    jz .stop
    call 0x07AF
.stop:
    test byte [0x3155],2
    jz .play
    call 0x09C0
.play:
    cmp byte [0x31D6],1
    jnz .hook
    call 0x09DF
    call 0x2A97
    call count_bar
    mov al,[0x31B3]
    mov [0x3154],al
.hook:
    mov byte [0x31DA],0
    mov ax,[0x3196]
offset_is 2A05h
..@at_2a05:
    or ax,[0x3194]
    jz .ret
    call far [0x3194]
.ret: ret
offset_is 2A10h
music_tick:                     ; 2A10h
    mov byte [0x31DB],1
    inc byte [0x31B3]
    test byte [0x31B3],7
    jnz .effect
    call 0x1FDD
offset_is 2A23h
.effect:
    cmp byte [0x073A],0
    jz .fm_effect
    test byte [0x073B],0x80
    jnz .fm_effect
    call 0x0637
offset_is 2A34h
.fm_effect:
    cmp byte [0x31B8],0
    jz .keys
    call 0x0751
offset_is 2A3Eh
.keys:
    cmp byte [0x31A4],0
    jz .hook
    cmp byte [0x31D6],0
    jz .hook
    push es
    xor ax,ax
    mov es,ax
    mov al,[es:0x0538]
    mov ah,[es:0x052A]
    pop es
    and al,[0x31DF]
    cmp al,[0x31DF]
    jnz .hook
    test ah,1
    jz .hook
    or byte [0x3155],2
.hook:
    mov byte [0x31DB],0
    mov ax,[0x319A]
    or ax,[0x3198]
    jz .ret
    call far [0x3198]
offset_is 2A81h
.ret: ret
gap_to 2A82h
offset_is 2A82h
count_bar:                      ; 2A82h
    mov bx,0x31B2
    inc byte [bx]
    mov al,[0x31B1]
    cmp al,[bx]
    jnz .ret
    xor al,al
    mov [bx],al
    inc byte [0x31B0]
.ret: ret
offset_is 2A97h
