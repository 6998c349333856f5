bits 16
org 00AEEh
%macro offset_is 1
times -((%1) - ($ - $$ + 00AEEh)) * ((%1) - ($ - $$ + 00AEEh)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00AEEh) db GAP_FILL
%endmacro

; The tick wait for the ticks that %1 loads into DX; %2 the override of the
; counter's reads (empty where DS = CS).
%macro tick_wait 1-2
    pushf
    pusha
    mov dx, %1
    mov cx, [%2 3A1Ah]
%%tick:
    mov bx, [%2 3A1Ah]
    sub bx, cx
    cmp bx, dx
    jae %%waited
    mov ah, 01h
    int 18h
    cmp bh, 1
    jnz %%tick
%%waited:
    popa
    popf
%endmacro

; The file DS:DX loaded and decoded with AL = %1 (DS := the file's segment
; before AL is set, which would cut it); the file's block freed after a good
; decode. The two bytes behind the RET are not held.
%macro decode_file 3
    pusha
    push ds
    push es
    call 07CFh
offset_is %2
    jc %%done
    mov ds, ax
    mov al, %1
    call far [cs:39FEh]
offset_is %3
    jc %%done
    push ds
    pop es
    mov ah, 49h
    int 21h
%%done:
    pop es
    pop ds
    popa
    ret
%endmacro

; The picture in memory at DS decoded with AL = %1, its block freed after a
; good decode; two bytes behind the RET unheld.
%macro decode_block 2
    pusha
    push ds
    push es
    mov al, %1
    call far [cs:39FEh]
offset_is %2
    jc %%done
    push ds
    pop es
    mov ah, 49h
    int 21h
%%done:
    pop es
    pop ds
    popa
    ret
%endmacro

offset_is 0AEEh
    decode_file 0, 0AF4h, 0AFFh
gap_to 0B0Dh
offset_is 0B0Dh
    decode_block 0, 0B17h
gap_to 0B25h
offset_is 0B25h
    decode_file 1, 0B2Bh, 0B36h
gap_to 0B44h
offset_is 0B44h
    decode_block 1, 0B4Eh
; The rectangle copy at 0BB0h and the routines up to the flash.
gap_to 1669h

; Flash of picture AX of the segment list at 176Fh onto the shown page,
; palette 3A2Ch, BX ticks; flip, the reported rectangle repaired from picture
; buffer 1, the palette again, DX ticks. Until DS is CS the variables are
; reached through CS (the page byte in the ModRM form of MOV, which fills the
; room to the return 1694h); DS and ES := CS after the decoder through SI,
; which the palette's load overwrites (the form that brings the palette call
; to its return 16B8h).
offset_is 1669h
flash:
    pusha
    push ds
    push es
    mov [cs:1723h], bx
    mov [cs:1725h], dx
    mov bx, ax
    shl bx, 1
    add bx, 176Fh
    push cs
    pop es
    db 2Eh, 8Ah, 06h, 0EEh, 39h     ; mov al, [cs:39EEh]
    out 0A6h, al
    mov ds, [cs:bx]
    mov al, 0
    mov di, 3A2Ch
    call far [cs:39FEh]
offset_is 1694h
    mov si, cs
    mov ds, si
    mov es, si
    mov [177Fh], ax
    mov [1781h], bx
    mov [1783h], cx
    mov [1785h], dx
    mov al, [39EFh]
    out 0A6h, al
    jc .done
    mov bl, 0
    mov si, 3A2Ch
    call 0CFFh
offset_is 16B8h
    tick_wait [1723h]
offset_is 16D7h
    call 0A48h
offset_is 16DAh
    mov ax, [177Fh]
    mov bx, [1781h]
    mov cx, [1783h]
    mov dx, [1785h]
    mov di, 0FFFFh
    mov ds, [39FAh]
    call 0BB0h
offset_is 16F3h
    mov ax, cs
    mov ds, ax
    mov bl, 0
    mov si, 3A2Ch
    call 0CFFh
offset_is 16FFh
    tick_wait [1725h]
    clc
.done:
    pop es
    pop ds
    popa
    ret
; The two hold times and the picture copies up to the scene 1788h.
offset_is 1723h
gap_to 2845h

; Interlaced wipe of picture buffer 2 onto both pages: per pass the next
; even line from 50 down and the next odd line from 349 up, one tick a pass,
; 150 passes; CF = 1 at the first skip. The tick counter read through CS.
offset_is 2845h
wipe:
    pusha
    push ds
    push es
    cld
    mov si, 0FA0h
    mov di, 6D10h
    mov cx, 96h
.pass:
    mov ax, si
    call 289Fh
offset_is 2857h
    mov ax, di
    call 289Fh
offset_is 285Ch
    call 0A48h
offset_is 285Fh
    mov ax, si
    call 289Fh
offset_is 2864h
    mov ax, di
    call 289Fh
offset_is 2869h
    call 0A48h
offset_is 286Ch
    add si, 0A0h
    sub di, 0A0h
    tick_wait 1, cs:
offset_is 2894h
    call 0277h
offset_is 2897h
    jc .skipped
offset_is 2899h
    loop .pass
.skipped:
    pop es
    pop ds
    popa
    ret
; The line copies at 289Fh and the XOR at 28E1h.
offset_is 289Fh
gap_to 2903h

; One plane (AX paragraphs into the buffers) of picture buffer 2 XOR picture
; buffer 1 over lines 50-349. The line's 200 bytes lie beyond the reach of
; the LOOP: it jumps on to a near jump back at 29E3h, over the RET.
offset_is 2903h
xor_plane:
    add ax, [ss:39FAh]
    mov ds, ax
    add ax, 2000h
    mov es, ax
    mov si, 0FA0h
    mov di, 0FA0h
    mov cx, 12Ch
.line:
%rep 40
    lodsw
    xor ax, [es:di]
    stosw
%endrep
offset_is 29E0h
    loop .next
    ret
.next:
offset_is 29E3h
    jmp near .line
; Two bytes up to the scene 29E8h are not held.
offset_is 29E6h
gap_to 344Dh

; The 56 x 300 window from line 50, byte 10 of page AL to the other page, in
; the four planes; the access page left at AL.
offset_is 344Dh
window:
    pushf
    pusha
    push ds
    cld
    mov ah, 1
    mov bx, 0A800h
    call window_plane
offset_is 3459h
    mov bx, 0B000h
    call window_plane
offset_is 345Fh
    mov bx, 0B800h
    call window_plane
offset_is 3465h
    mov bx, 0E000h
    call window_plane
offset_is 346Bh
    pop ds
    popa
    popf
    ret

; That window in the plane BX: eight bytes at a time read from page AL and
; written to page AL XOR AH.
offset_is 346Fh
window_plane:
    mov ds, bx
    mov cx, 300
    mov si, 0FAAh
.line:
    push cx
    mov cx, 7
.eight:
    out 0A6h, al
    xor al, ah
    mov bx, [si]
    mov dx, [si+2]
    mov di, [si+4]
    mov bp, [si+6]
    out 0A6h, al
    xor al, ah
    mov [si], bx
    mov [si+2], dx
    mov [si+4], di
    mov [si+6], bp
    add si, 8
offset_is 349Ch
    loop .eight
    add si, 24
    pop cx
offset_is 34A2h
    loop .line
    out 0A6h, al
    ret

; The packed window at picture buffer 1 + AX paragraphs to the drawn page.
; The buffer's word read through DS and SI cleared by XOR: the forms that
; bring the first plane's call to its return 34BBh.
offset_is 34A7h
packed_window:
    pusha
    push ds
    push es
    add ax, [39FAh]
    mov ds, ax
    mov bp, 26
    xor si, si
    mov ax, 0A800h
    call packed_to_plane
offset_is 34BBh
    mov ax, 0B000h
    call packed_to_plane
offset_is 34C1h
    mov ax, 0B800h
    call packed_to_plane
offset_is 34C7h
    mov ax, 0E000h
    call packed_to_plane
offset_is 34CDh
    pop es
    pop ds
    popa
    ret

; 300 lines of 54 bytes of the packed window DS:SI to the plane AX at 0FB0h.
offset_is 34D1h
packed_to_plane:
    mov es, ax
    mov di, 0FB0h
    mov dx, 300
.line:
    mov cx, 27
    rep movsw
    add di, bp
    dec dx
offset_is 34E1h
    jnz .line
    ret

; The file DS:DX decoded into the drawn page (palette 3A2Ch), its window
; packed at picture buffer 1 + AX paragraphs. The buffer's word read through
; CS: the form that brings the first plane's call to its return 3502h.
offset_is 34E4h
capture:
    pusha
    push ds
    push es
    mov di, 3A2Ch
    call 0AEEh
offset_is 34EDh
    jc .done
    add ax, [cs:39FAh]
    mov es, ax
    mov ax, 0A800h
    mov di, 0
    mov bp, 26
    call plane_to_packed
offset_is 3502h
    mov ax, 0B000h
    call plane_to_packed
offset_is 3508h
    mov ax, 0B800h
    call plane_to_packed
offset_is 350Eh
    mov ax, 0E000h
    call plane_to_packed
offset_is 3514h
    clc
.done:
    pop es
    pop ds
    popa
    ret

; 300 lines of 54 bytes of the plane AX at 0FB0h packed to ES:DI.
offset_is 3519h
plane_to_packed:
    mov ds, ax
    mov dx, 300
    mov si, 0FB0h
.line:
    mov cx, 27
    rep movsw
    add si, bp
    dec dx
offset_is 3529h
    jnz .line
    ret
offset_is 352Ch
gap_to 36C1h

; Two lines (160 bytes) at SI of each plane buffer of picture buffer 1 to DI
; of the four drawn planes.
offset_is 36C1h
two_lines:
    pusha
    push ds
    push es
    cld
    mov ax, 0
    mov bx, 0A800h
    call lines_to_plane
offset_is 36CEh
    mov ax, 0800h
    mov bx, 0B000h
    call lines_to_plane
offset_is 36D7h
    mov ax, 1000h
    mov bx, 0B800h
    call lines_to_plane
offset_is 36E0h
    mov ax, 1800h
    mov bx, 0E000h
    call lines_to_plane
offset_is 36E9h
    pop es
    pop ds
    popa
    ret

; 80 words from (picture buffer 1 + AX):SI to BX:DI; SI and DI kept. The
; buffer's word read through CS: the form that fills the room to 3700h.
offset_is 36EDh
lines_to_plane:
    add ax, [cs:39FAh]
    mov ds, ax
    mov es, bx
    push si
    push di
    mov cx, 80
    rep movsw
    pop di
    pop si
    ret

; Two lines at BX cleared in the four drawn planes (AX := 0 by XOR: the form
; that brings the first call to its return 370Dh).
offset_is 3700h
clear_two_lines:
    pusha
    push es
    cld
    mov di, bx
    xor ax, ax
    mov bx, 0A800h
    call words_at_bx
offset_is 370Dh
    mov bx, 0B000h
    call words_at_bx
offset_is 3713h
    mov bx, 0B800h
    call words_at_bx
offset_is 3719h
    mov bx, 0E000h
    call words_at_bx
offset_is 371Fh
    pop es
    popa
    ret

; 80 words of AX at BX:DI; DI kept.
offset_is 3722h
words_at_bx:
    push di
    mov es, bx
    mov cx, 80
    rep stosw
    pop di
    ret
offset_is 372Ch
