; The visual library's routines whose steps are given instruction by
; instruction, rebuilt at their offsets (both builds), every stated offset
; asserted with offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
gap_to 0x000E
offset_is 0x000E
call_host:
    push ax
offset_is 0x000F
    mov ax, [cs:0x30CC]
offset_is 0x0013
    mov [cs:0x30C8], ax
offset_is 0x0017
    mov ax, [cs:0x30CA]
    mov [cs:0x30C6], ax
    pop ax
offset_is 0x0020
    call far [cs:0x30C6]
offset_is 0x0025
    ret

offset_is 0x0026
set_host:
    push ax
    mov [cs:0x30CA], si
offset_is 0x002C
    mov [cs:0x30CC], ds
offset_is 0x0031
    add di, byte 0x0F
offset_is 0x0034
    push ax
    push bx
    mov ax, di
    shr ax, 4
offset_is 0x003B
    mov bx, es
    add ax, bx
offset_is 0x003F
    and di, byte 0x0F
    mov es, ax
    pop bx
    pop ax
offset_is 0x0046
    mov word [cs:0x30CE], 0
    mov [cs:0x30D0], es
    mov [cs:0x30D4], bx
    mov word [cs:0x30D2], 0
    mov ax, es
    add ax, 0x1000
    mov [cs:0x30D8], ax
offset_is 0x0067
    mov word [cs:0x30D6], 0
    pop ax
    ret
offset_is 0x0070

gap_to 0x0140
scroll_animation:
    pusha
    push ds
    push es
    mov cl, 0
    call clear_pages
offset_is 0x0148
    call scroll_reset
    mov ax, cs
    mov ds, ax
    mov es, ax
    cld
    mov ax, [cs:0x30D8]
    mov [0x03C4], ax
    mov ds, ax
    mov ax, [0x0000]
    add ax, 6
    mov [cs:0x03C6], ax
    mov ax, [0x0002]
    add ax, 6
    mov [cs:0x03C8], ax
    push cs
    pop ds
    mov bx, 8
    mov ds, [cs:bx+0x4390]
    mov cx, 0x0F00
    mov dx, 0
    mov di, 0x3062
    push cs
    pop es
    mov ax, 58
    call call_host
    push cs
    pop ds
    push cs
    pop es
    cld
    mov si, 0x0014
    mov di, 0x1414
    mov cx, 336
offset_is 0x0198
.band:
    call band_row
    add si, 0x50
    cmp si, 0x1413
    jbe .on
    mov si, 0x0014
.on:
    add di, 0x50
    loop .band
    call flip_pages
    mov ax, 0x0014
offset_is 0x01B2
    mov bx, 0
    mov cx, 0x10
offset_is 0x01B8
    mov dx, 0x190
    call copy_shown_rect
    mov ax, 0x002C
    mov bx, 0
    mov cx, 0x10
    mov dx, 0x190
    call copy_shown_rect
    xor ax, ax
    mov [0x03BE], ax
    mov word [0x03BA], 0xF101
    mov [0x03BC], al
.frame:
    test byte [0x03BE], 3
    jnz .strip
    mov al, [0x03BA]
    cmp al, 1
    jne .fade_out
    mov si, 0x3062
    mov bl, [0x03BB]
    call set_palette
    inc bl
    mov [0x03BB], bl
    cmp bl, 1
    jne .fade_out
    mov byte [0x03BA], 0
.fade_out:
offset_is 0x0203
    cmp al, 0xFF
offset_is 0x0205
    jne .strip
    mov si, 0x3062
offset_is 0x020A
    mov bl, [0x03BB]
offset_is 0x020E
    call set_palette
offset_is 0x0211
    dec bl
    mov [0x03BB], bl
    cmp bl, 0xF0
    jne .strip
    jmp near .end
.strip:
    push es
    cmp byte [0x03BC], 1
    jne .scroll
    mov bp, 0x7D00
    mov bx, [0x3325]
    sub bx, 0x25C
    jnb .start
    add bx, bp
.start:
    mov dx, 16
.line:
    cmp bx, bp
    jb .in
    sub bx, bp
.in:
    push 0xA800
    pop es
    mov di, bx
    xor ax, ax
    stosw
    stosw
    stosw
    stosw
    push 0xB000
    pop es
    mov di, bx
    xor ax, ax
    stosw
    stosw
    stosw
    stosw
    push 0xB800
    pop es
    mov di, bx
    xor ax, ax
    stosw
    stosw
    stosw
    stosw
    push 0xE000
    pop es
    mov di, bx
    xor ax, ax
    stosw
    stosw
    stosw
    stosw
    add bx, 0x50
    dec dx
    jnz .line
.scroll:
offset_is 0x0275
    pop es
    mov ax, 8
    call scroll_update
    mov ax, [0x03BE]
    cmp ax, 150
    jne .at700
    mov byte [0x03BC], 1
    mov word [0x03C0], 546
    mov word [0x03C2], 0xFF6E
    jmp near .sprite
.at700:
    cmp ax, 700
    jne .sprite
    mov byte [0x03BA], 0xFF
    mov byte [0x03BB], 0
.sprite:
    cmp byte [0x03BC], 1
    jne .retrace
    mov si, [0x03C6]
    test byte [0x03BE], 4
    jz .a
    mov si, [0x03C8]
.a:
    mov ds, [0x03C4]
    call strip
    push cs
    pop ds
    inc word [0x03C2]
    dec word [0x03C0]
    jnz .retrace
    mov byte [0x03BC], 0
.retrace:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
    jz .retrace
.retrace_end:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
    jnz .retrace_end
offset_is 0x02E9
    call flip_pages
    call scroll_apply
    call skip_test
    jnc .next
    jmp near scene_exit
.next:
    inc word [0x03BE]
    jmp near .frame
.end:
    mov cl, 0
offset_is 0x0300
    call clear_pages
offset_is 0x0303
    call scroll_reset
    pop es
    pop ds
offset_is 0x0308
    popa
offset_is 0x0309
    ret

gap_to 0x030A
band_row:
    push ds
    push es
offset_is 0x030C
    mov dx, cx
    mov ax, 0xA800
    call band_plane
offset_is 0x0314
    mov ax, 0xB000
    call band_plane
    mov ax, 0xB800
    call band_plane
    mov ax, 0xE000
    call band_plane
    pop es
    pop ds
offset_is 0x0328
    mov cx, dx
    ret
offset_is 0x032B
band_plane:
    push si
    mov ds, ax
    mov es, ax
offset_is 0x0330
    push di
    mov cx, 8
    rep movsw
    add si, 8
    add di, 8
    mov cx, 8
    rep movsw
    pop di
    pop si
    ret
offset_is 0x0344
strip:
    mov dx, [cs:0x03C2]
    push si
    push es
    mov cx, 146
    mov bp, 32000
.row:
    or dx, dx
    js .next
    cmp dx, 400
    jae .next
    mov ax, dx
    shl ax, 2
    add ax, dx
    shl ax, 4
    mov bx, ax
    add bx, 36
    add bx, [cs:0x3325]
    cmp bx, bp
    jb .copy
    sub bx, bp
.copy:
offset_is 0x0375
    mov ax, si
    mov di, 0xA800
    mov es, di
    mov di, bx
    movsw
    movsw
    movsw
    movsw
    add si, 1160
    mov di, 0xB000
    mov es, di
    mov di, bx
    movsw
    movsw
    movsw
    movsw
    add si, 1160
    mov di, 0xB800
    mov es, di
    mov di, bx
    movsw
    movsw
    movsw
    movsw
    add si, 1160
    mov di, 0xE000
    mov es, di
    mov di, bx
    movsw
    movsw
    movsw
    movsw
    mov si, ax
.next:
    add si, 8
    inc dx
    loop .row
    pop es
    pop si
    ret
offset_is 0x03BA
    times 16 db 0
offset_is 0x03CA
closing_text:
    pusha
    push ds
    push es
    push cs
    pop ds
    push cs
    pop es
    mov dl, 0xFF
    mov si, 0x3062
    mov bx, 0xF800
    call fade
    call text_reset
    mov si, 0x2D52
    call 0x459F
    jmp near .wait
offset_is 0x03E8
.wait:
    cmp word [cs:0x315A], 0x1400
    jb .wait
    mov si, 0x2FF9
    call 0x459F
    mov dl, 0xFF
    mov si, 0x3062
    mov bx, 0xF1F8
offset_is 0x03FF
    call fade
offset_is 0x0402
    pop es
offset_is 0x0403
    pop ds
offset_is 0x0404
    popa
offset_is 0x0405
    ret
offset_is 0x0406
staff_roll:
    pusha
offset_is 0x0407
    push ds
offset_is 0x0408
    push es
    cld
offset_is 0x040A
    call flip_pages
    mov cl, 0
    call set_tile_colour
    mov ax, 0xA800
    mov es, ax
    mov di, 0
    mov cx, 0x4000
    mov al, 0x80
    out 0x7C, al
    rep stosw
    mov al, 0
    out 0x7C, al
    call flip_pages
    push cs
    pop ds
    push cs
    pop es
    mov bl, 0
    mov si, 0x3062
    call set_palette
    call scroll_reset
    mov word [0x0514], 3200
    mov word [0x0518], 0xA800
    mov word [0x0516], 0
    mov word [0x051A], 400
    mov byte [0x0513], 1
.line:
    mov word [0x315A], 0
    call roll_line
    call roll_advance
.frames:
    cmp word [cs:0x315A], 3
    jb .frames
    dec word [0x0514]
    jnz .line
    mov byte [0x31DA], 1
offset_is 0x0475
.key:
    call skip_test
    jnc .key
    mov bl, 0xF1
    mov si, 0x3062
    call set_palette
    call display_init
    pop es
    pop ds
    popa
    ret
offset_is 0x0489
roll_line:
    push ds
offset_is 0x048A
    push es
    mov al, [cs:0x327C]
    out 0xA6, al
    call frame_tick
    mov ax, 1
    call scroll
    mov ds, [0x0518]
    mov si, [es:0x0516]
    mov di, 0x051C
    mov cx, 20
    rep movsw
    push cs
    pop ds
    mov ax, 0xA800
    mov es, ax
    mov al, [cs:0x327B]
    out 0xA6, al
    mov si, 0x051C
    mov di, [cs:0x3325]
    add di, 0x7CC4
    cmp di, 0x7D00
    jb .put
    sub di, 0x7D00
.put:
    mov cx, 20
    rep movsw
    pop es
    pop ds
    ret
offset_is 0x04D6
roll_advance:
    add word [0x0516], 80
    dec word [0x051A]
    jnz .done
    mov word [0x051A], 400
    cmp byte [0x0513], 1
    jne .next_plane
    mov byte [0x0513], 0
    mov word [0x0516], 40
    jmp short .done
.next_plane:
    mov byte [0x0513], 1
offset_is 0x0500
    mov word [0x0516], 0
offset_is 0x0506
    mov ax, [0x0518]
offset_is 0x0509
    add ax, 0x0800
    or ax, 0x2000
    mov [0x0518], ax
.done:
    ret

gap_to 0x3014
scene_exit:
    call pcm_stop
offset_is 0x3017
    mov dl, 0x0A
    mov ax, 19
    call call_host
offset_is 0x301F
    mov ax, cs
    mov ds, ax
    mov dl, 0xFF
    mov si, 0x3062
    mov bx, 0xF100
    call fade
offset_is 0x302E
    mov byte [cs:0x455F], 0
    mov byte [cs:0x4563], 0
    mov byte [cs:0x4567], 0
    mov byte [cs:0x456B], 0
    call scroll_reset
offset_is 0x3049
    mov ax, 20
    call call_host
offset_is 0x304F
    call unhook_vsync
offset_is 0x3052
    call text_reset
offset_is 0x3055
    ; ten bytes: one of the two loads goes through DS (= CS since 301Fh)
    mov ss, [cs:0x30C2]
    mov sp, [0x30C4]
    pop es
offset_is 0x305F
    pop ds
    popa
    retf

gap_to 0x30DA
hook_vsync:
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov byte [0x311C], 1
    mov word [0x315A], 0
    mov [0x315E], cs
    mov word [0x315C], 0x3160
    mov ax, 0x350A
    int 0x21
    mov [0x3120], es
    mov [0x311E], bx
    mov dx, 0x3148
    mov ax, 0x250A
    int 0x21
    cli
    in al, 0x02
    mov [0x311D], al
    and al, 0xFB
    out 0x02, al
    sti
    out 0x64, al
    pop es
    pop ds
    popa
    ret
offset_is 0x311C
    db 0, 0, 0, 0, 0, 0

offset_is 0x3122
unhook_vsync:
    cmp byte [cs:0x311C], 0
    jnz .hooked
    ret
.hooked:
    pusha
    push ds
    push es
    lds dx, [cs:0x311E]
    mov ax, 0x250A
    int 0x21
    mov al, [cs:0x311D]
    out 0x02, al
    mov byte [cs:0x311C], 0
    pop es
    pop ds
    popa
    ret

offset_is 0x3148
vsync_irq:
    inc word [cs:0x315A]
    call far [cs:0x315C]
offset_is 0x3152
    out 0x64, al
    jmp far [cs:0x311E]

gap_to 0x3160
    retf

offset_is 0x3161
probe_board:
    pusha
    mov ah, 0x09
    int 0x60
    cmp al, 0xFF
    je .none
    mov al, 1
    jmp short .store
.none:
    mov al, 0
.store:
    mov [cs:0x3176], al
    popa
    ret
offset_is 0x3176
    db 0

offset_is 0x3177
pcm_start:
    cmp byte [cs:0x3FFD], 0
    jnz .on
    ret
.on:
    pusha
    push es
    push ax
    les dx, [cs:0x30D2]
    mov ax, 72
    call call_host
offset_is 0x318E
    pop ax
    jc .end
    mov ah, 0x03
    mov bl, 0x00
    int 0x63
.end:
    pop es
    popa
    ret

offset_is 0x319A
pcm_busy:
    cmp byte [cs:0x3FFD], 0
    jnz .on
    ret
.on:
    pusha
    mov ah, 0x02
    int 0x63
    cmp al, 1
    cmc
    popa
    ret

; three bytes that no step places
gap_to 0x31B0
pcm_stop:
    cmp byte [cs:0x3FFD], 0
    jnz .on
    ret
.on:
    pusha
    mov ah, 0x00
    int 0x63
    popa
    ret

offset_is 0x31C0
skip_test:
    pusha
    cmp byte [cs:0x31DA], 0
    je .go_on
    mov ax, 60
    call call_host
offset_is 0x31CF
    and dx, byte 0x30
    jz .go_on
    stc
    popa
    ret
.go_on:
    clc
    popa
    ret
offset_is 0x31DA
    db 0

offset_is 0x31DB
text_reset:
    pusha
    push ds
    push es
    mov al, 0x00
    out 0x76, al
    mov al, 0x00
    out 0x70, al
    mov al, 0x0F
    out 0x72, al
    mov al, 0x10
    out 0x74, al
    mov al, 0x00
    out 0x78, al
    mov al, 0x18
    out 0x7A, al
    mov ax, 0xA000
    mov es, ax
    xor di, di
    mov ax, 0x0020
    mov bx, 0x2000
    mov dx, 0x1AE1
.row:
    mov cx, 80
.cell:
    mov [es:bx+di], dl
    stosw
offset_is 0x320D
    loop .cell
    dec dh
offset_is 0x3211
    jnz .row
    pop es
    pop ds
    popa
    ret

offset_is 0x3217
text_shift_up:
    pusha
    push ds
    push es
    cld
    mov ax, 0xA000
    mov ds, ax
    mov es, ax
    mov si, 0x00A0
    mov di, 0
    mov cx, 0x0F00
    rep movsw
    pop es
    pop ds
    popa
    ret

offset_is 0x3231
display_init:
    pushf
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov ah, 0x12
    int 0x18
    mov ah, 0x42
    mov ch, 0xC0
    int 0x18
    mov ah, 0x40
    int 0x18
    mov al, 0x41
    out 0x6A, al
    mov al, 0x01
    out 0x6A, al
    mov al, 0x00
    out 0xA4, al
    mov [0x327B], al
    mov al, 0x01
    out 0xA6, al
    mov [0x327C], al
    mov cl, 0
offset_is 0x325F
    call clear_pages
    xor ax, ax
    mov es, ax
    mov al, [es:0x054D]
    and al, 0x04
    jz .im
    mov al, 0x40
.im:
    mov [0x3327], al
offset_is 0x3273
    call scroll_reset
    pop es
    pop ds
    popa
    popf
    ret
offset_is 0x327B
    db 0, 1

offset_is 0x327D
scroll_reset:
    pushf
    pusha
    push ds
    xor ax, ax
    mov bx, cs
    mov ds, bx
    mov [0x331B], ax
    mov [0x331D], al
    mov [0x3320], ax
    mov [0x3322], al
    mov word [0x331E], 400
    mov [0x3323], ax
    mov [0x3325], ax
    call scroll
    pop ds
    popa
    popf
    ret

offset_is 0x32A5
scroll:
    call scroll_update
    call scroll_apply
    ret

offset_is 0x32AC
scroll_update:
    pushf
    pusha
    push ds
    push es
    mov bx, cs
    mov ds, bx
    mov es, bx
    test ax, ax
    js .back
    push ax
    mov bx, 40
    mul bx
    add [0x331B], ax
    pop ax
    add [0x3323], ax
    sub [0x331E], ax
    ja .top
    sub word [0x3323], 400
    sub word [0x331B], 16000
    add word [0x331E], 400
    jmp short .top
.back:
    neg ax
    push ax
    mov bx, 40
    mul bx
    sub [0x331B], ax
    pop ax
    add [0x331E], ax
    sub [0x3323], ax
    jae .top
    add word [0x3323], 400
    add word [0x331B], 16000
    sub word [0x331E], 400
.top:
    mov ax, [0x331B]
    shl ax, 1
    mov [0x3325], ax
    pop es
    pop ds
    popa
    popf
    ret

gap_to 0x331B
    times 13 db 0
offset_is 0x3328
scroll_apply:
    pusha
    push ds
    push es
    push ds
    push cs
    pop ds
    xor bx, bx
    mov cl, 4
    mov si, 0x331B
    mov al, [si]
    call gdc_param
    inc bx
    mov al, [si+1]
    call gdc_param
    inc bx
    mov al, [si+3]
    shl al, cl
    or al, [si+2]
    call gdc_param
    inc bx
    mov ax, [si+3]
    shr ax, cl
    mov dl, [0x3327]
    or al, dl
    call gdc_param
    inc bx
    mov al, [si+5]
    call gdc_param
    inc bx
    mov al, [si+6]
    call gdc_param
    inc bx
    mov al, [si+8]
    shl al, cl
    or al, [si+7]
offset_is 0x3373
    call gdc_param
    inc bx
    mov ax, [si+8]
    shr ax, cl
    or al, dl
    call gdc_param
    pop ds
    pop es
    pop ds
    popa
    ret

gap_to 0x338B
gdc_param:
    push ax
    mov al, bl
    or al, 0x70
    out 0xA2, al
    pop ax
    out 0xA0, al
    ret

offset_is 0x3396
clear_pages:
    pushf
    push ax
    call flip_pages
    call clear_page
    call flip_pages
    call clear_page
    pop ax
    popf
    ret

offset_is 0x33A7
clear_page:
    pushf
    pusha
    push es
    cld
    call set_tile_colour
    mov ax, 0xA800
    mov es, ax
    xor di, di
    mov cx, 16000
    mov al, 0x80
    out 0x7C, al
    rep stosw
    mov al, 0
    out 0x7C, al
    pop es
    popa
    popf
    ret

offset_is 0x33C6
flip_pages:
    pushf
    push ax
    push ds
    mov ax, cs
    mov ds, ax
    mov al, [0x327B]
    xor al, 1
    out 0xA4, al
    mov [0x327B], al
    mov al, [0x327C]
    xor al, 1
    out 0xA6, al
    mov [0x327C], al
    pop ds
    pop ax
    popf
    ret

offset_is 0x33E5
find_mag_header:
    cld
.next:
    cmp byte [bx], 0
    je .found
    inc bx
offset_is 0x33EC
    jnz .next
    push ax
    mov ax, ds
    add ax, 0x1000
    mov ds, ax
    pop ax
offset_is 0x33F7
    jmp short .next
.found:
    ret

gap_to 0x33FB
set_origin:
    pusha
    mov bx, dx
    call find_mag_header
    mov di, [bx+6]
    shl di, 2
    add di, [bx+6]
    shl di, 4
    mov ax, [bx+4]
    shr ax, 3
    add di, ax
    mov [cs:0x3421], di
    popa
    ret
gap_to 0x3421
    dw 0

offset_is 0x3423
mesh_picture:
    pusha
    push ds
    push es
    mov cl, 0
    cld
    call set_tile_colour
    mov bx, dx
    call find_mag_header
    mov di, [bx+6]
    shl di, 2
    add di, [bx+6]
    shl di, 4
    mov ax, [bx+4]
    shr ax, 3
    add di, ax
    mov cx, [bx+8]
    shr cx, 3
    sub cx, ax
    inc cx
    mov dx, [bx+10]
    sub dx, [bx+6]
    inc dx
    mov ax, 0xA800
    mov es, ax
    mov bx, cx
    mov bp, 80
    sub bp, cx
.pair:
    mov ah, 0x55
    call mesh_line
    dec dx
    jz .done
    mov ah, 0xAA
    call mesh_line
    dec dx
offset_is 0x346F
    jnz .pair
.done:
    pop es
    pop ds
    popa
    ret

gap_to 0x3480
mesh_line:
    mov cx, bx
    mov al, 0xC0
    out 0x7C, al
    mov al, ah
    shr cx, 1
    rep stosw
    jnc .even
    stosb
.even:
    mov al, 0
    out 0x7C, al
    add di, bp
    ret

gap_to 0x3497
place_picture:
    cmp bx, byte -1
    je .keep
    cmp cx, byte -1
    je .keep
    pusha
    push ds
    cld
    push bx
    mov bx, dx
    call find_mag_header
offset_is 0x34AA
    mov si, bx
    pop bx
    mov ax, [si+8]
    sub ax, [si+4]
    mov [si+4], bx
    add ax, bx
    mov [si+8], ax
    mov ax, [si+10]
    sub ax, [si+6]
    mov [si+6], cx
    add ax, cx
    mov [si+10], ax
    pop ds
    popa
.keep:
    ret

; the frame's parts: the line offset of the height, the width in bytes, the
; two passes of a corner (outer pattern, inner pattern, lines back between)
%macro width_cx 0
    mov cx, [bx+8]
    shr cx, 3
    mov ax, [bx+4]
    shr ax, 3
    sub cx, ax
    inc cx
%endmacro
%macro h80_mul 0
    mov ax, [bx+10]
    sub ax, [bx+6]
    inc ax
    mov dx, 80
    mul dx
%endmacro
; corner passes: %1 outer pattern, %2 inner pattern, %3 back
%macro corner 3
    mov cl, [cs:0x3803]
    call set_tile_colour
    mov al, 0xC0
    out 0x7C, al
    mov al, %1
    mov cx, 4
%%o:
    mov [es:di], al
    add di, 80
    loop %%o
    mov al, 0
    out 0x7C, al
    sub di, %3
    mov cl, [cs:0x3802]
    call set_tile_colour
    mov al, 0xC0
    out 0x7C, al
    mov al, %2
    mov cx, 2
%%i:
    mov [es:di], al
    add di, 80
    loop %%i
    pop di
    ret
%endmacro

gap_to 0x34CD
draw_frame:
    pusha
    push ds
    push es
    cld
    mov [cs:0x3802], ax
    mov bx, dx
    call find_mag_header
    mov di, [bx+6]
    shl di, 2
    add di, [bx+6]
    shl di, 4
    mov ax, [bx+4]
    shr ax, 3
    add di, ax
    mov ax, 0xA800
    mov es, ax
    call frame_top_left
    call frame_top_right
    call frame_bottom_left
    call frame_bottom_right
    call frame_top
    call frame_left
    call frame_bottom
    call frame_right
    call shadow_right
    call shadow_bottom
    pop es
    pop ds
    popa
    ret
gap_to 0x3518
frame_top_left:
    push di
    sub di, 321
    corner 0x0F, 0x03, 160
gap_to 0x355A
frame_top_right:
    push di
    width_cx
    add di, cx
    sub di, 320
    corner 0xF0, 0xC0, 160
gap_to 0x35AE
frame_bottom_left:
    push di
    h80_mul
    add di, ax
    dec di
    corner 0x0F, 0x03, 320
gap_to 0x35FD
frame_bottom_right:
    push di
    mov ax, [bx+10]
    sub ax, [bx+6]
    inc ax
    mov dx, ax
    shl ax, 2
offset_is 0x360A
    add ax, dx
    shl ax, 4
    add di, ax
    width_cx
    add di, cx
    corner 0xF0, 0xC0, 320
gap_to 0x365E
frame_top:
    push di
    sub di, 320
    mov cl, [cs:0x3803]
    call set_tile_colour
    call frame_hline
    call frame_hline
    jmp short .inner
offset_is 0x3673
.inner:
    mov cl, [cs:0x3802]
    call set_tile_colour
    call frame_hline
    call frame_hline
    pop di
    ret
gap_to 0x3685
frame_left:
    push di
    dec di
    push di
    mov cl, [cs:0x3803]
    call set_tile_colour
    mov al, 0x0F
    call frame_vline
    pop di
    mov cl, [cs:0x3802]
    call set_tile_colour
    mov al, 0x03
    call frame_vline
    pop di
    ret
gap_to 0x36A5
frame_bottom:
    push di
    h80_mul
    add di, ax
    mov cl, [cs:0x3802]
    call set_tile_colour
    call frame_hline
    call frame_hline
    mov cl, [cs:0x3803]
    call set_tile_colour
    call frame_hline
    call frame_hline
    pop di
    ret
gap_to 0x36DB
frame_right:
    push di
    width_cx
    add di, cx
    push di
    mov cl, [cs:0x3803]
    call set_tile_colour
    mov al, 0xF0
    call frame_vline
    pop di
    mov cl, [cs:0x3802]
    call set_tile_colour
    mov al, 0xC0
    call frame_vline
    pop di
    ret
gap_to 0x370D
shadow_right:
    push di
    mov cl, 0
    call set_tile_colour
    width_cx
    add di, cx
    add di, 320
    mov cx, [bx+10]
    sub cx, [bx+6]
    add cx, 9
    mov al, 0xC0
    out 0x7C, al
.pair:
    mov word [es:di], 0x5505
    add di, 80
    dec cx
    jz .end
    mov word [es:di], 0xAA0A
    add di, 80
    dec cx
    jnz .pair
.end:
    mov al, 0
    out 0x7C, al
    pop di
    ret
gap_to 0x375C
shadow_bottom:
    push di
    mov cl, 0
    call set_tile_colour
    h80_mul
    add di, ax
    add di, 321
    width_cx
    inc cx
    mov dx, 4
.pair:
    mov ah, 0x55
    call shadow_line
    mov ah, 0xAA
    call shadow_line
    dec dx
    jnz .pair
    pop di
    ret
gap_to 0x37A3
frame_vline:
    push ax
    mov cx, [bx+10]
    sub cx, [bx+6]
    inc cx
    mov dx, 80
    mov al, 0xC0
    out 0x7C, al
    pop ax
.line:
    mov [es:di], al
    add di, dx
    loop .line
    ret
gap_to 0x37BD
frame_hline:
    push di
    width_cx
    mov al, 0x80
    out 0x7C, al
    shr cx, 1
    rep stosw
    jnc .even
    stosb
.even:
    mov al, 0
    out 0x7C, al
    pop di
    add di, 80
    ret
gap_to 0x37E6
shadow_line:
    push cx
    push dx
    push di
    mov al, 0xC0
    out 0x7C, al
    mov al, ah
    shr cx, 1
    rep stosw
    jnc .even
    stosb
.even:
    mov al, 0
    out 0x7C, al
    pop di
    pop dx
    pop cx
    add di, 80
    ret

gap_to 0x3802
    db 0, 0

offset_is 0x3804
load_picture:
    push bx
    push cx
    push dx
    push si
    push di
    push ds
    push es
    push bx
    push cx
    mov es, [cs:0x3858]
    mov ax, 59
    xor bx, bx
    mov cx, 0xFFFF
    call call_host
offset_is 0x381D
    ; DX x 800h + ((AX + 15) >> 4), the carry of AX + 15 kept
    add ax, 15
    rcr ax, 1
    shr ax, 3
    mov cl, 11
    shl dx, cl
    add ax, dx
    pop cx
    pop bx
    mov dx, [cs:0x3858]
    add [cs:0x3858], ax
    mov ds, dx
    xor dx, dx
    call place_picture
    mov ax, ds
    pop es
    pop ds
    pop di
    pop si
    pop dx
    pop cx
    pop bx
    ret
gap_to 0x3858
    dw 0

offset_is 0x385A
show_slot:
    pusha
    push ds
    push es
    mov [cs:0x389D], ah
    mov ah, 0
    mov bx, ax
    shl bx, 1
    mov ds, [cs:bx+0x4390]
    xor dx, dx
    call set_origin
offset_is 0x3872
    call show_page
offset_is 0x3875
    call show_page
offset_is 0x3878
    pop es
    pop ds
    popa
    ret

offset_is 0x387C
show_page:
    pusha
    push ds
    push es
    mov cx, 0x0F00
    mov ax, 58
    call call_host
offset_is 0x3888
    pop es
    pop ds
    popa
    cmp byte [cs:0x389D], 1
    jne .flip
    mov ax, 0x0F00
    call 0x34CD
offset_is 0x3899
.flip:
    call flip_pages
offset_is 0x389C
    ret
offset_is 0x389D
    db 0

offset_is 0x389E
draw_slot:
    pusha
    push ds
    push es
    mov ah, 0
    mov bx, ax
    shl bx, 1
    mov ds, [cs:bx+0x4390]
    xor dx, dx
    call set_origin
offset_is 0x38B1
    mov cx, 0x0F00
    mov ax, 58
    call call_host
offset_is 0x38BA
    pop es
    pop ds
    popa
    ret

offset_is 0x38BE
copy_shown_rect:
    pusha
    push ds
    push es
    mov si, bx
    shl si, 2
    add si, bx
    shl si, 4
    add si, ax
    mov di, si
    mov bp, 80
    sub bp, cx
    mov bl, [cs:0x327B]
    mov bh, [cs:0x327C]
    cld
    mov ax, 0xA800
    call copy_shown_plane
offset_is 0x38E5
    mov ax, 0xB000
    call copy_shown_plane
offset_is 0x38EB
    mov ax, 0xB800
    call copy_shown_plane
offset_is 0x38F1
    mov ax, 0xE000
    call copy_shown_plane
offset_is 0x38F7
    mov al, bh
    out 0xA6, al
    pop es
    pop ds
    popa
    ret
offset_is 0x38FF
copy_shown_plane:
    mov ds, ax
    mov es, ax
    push dx
    push si
    push di
.line:
    push cx
.byte:
    mov al, bl
    out 0xA6, al
    lodsb
    xchg al, bh
    out 0xA6, al
    xchg al, bh
    stosb
offset_is 0x3913
    loop .byte
    pop cx
    add si, bp
    add di, bp
    dec dx
offset_is 0x391B
    jnz .line
    pop di
    pop si
    pop dx
    ret

gap_to 0x397D
block_move:
    push ax
    push bx
    push cx
    push dx
    push bp
    push di
    push es
    push si
    mov bx, si
    mov si, [bx+1]
    mov di, [bx+3]
    mov dx, [bx+7]
    mov bx, [bx+5]
    mov bp, 80
    sub bp, bx
    cld
    push ds
    mov ax, 0xA800
    call copy_plane_rect
offset_is 0x39A0
    mov ax, 0xB000
    call copy_plane_rect
offset_is 0x39A6
    mov ax, 0xB800
    call copy_plane_rect
offset_is 0x39AC
    mov ax, 0xE000
    call copy_plane_rect
offset_is 0x39B2
    call flip_pages
offset_is 0x39B5
    mov ax, 0xA800
    call copy_plane_rect
offset_is 0x39BB
    mov ax, 0xB000
    call copy_plane_rect
offset_is 0x39C1
    mov ax, 0xB800
    call copy_plane_rect
offset_is 0x39C7
    mov ax, 0xE000
    call copy_plane_rect
offset_is 0x39CD
    pop ds
    pop si
    mov cx, [si+9]
    jcxz .done
.frame:
    call 0x31C0
offset_is 0x39D7
    jnc .tick
offset_is 0x39D9
    jmp near 0x3014
.tick:
    call frame_tick
offset_is 0x39DF
    loop .frame
.done:
    add si, 11
    pop es
    pop di
    pop bp
    pop dx
    pop cx
    pop bx
    pop ax
    ret

offset_is 0x39EC
copy_plane_rect:
    mov ds, ax
    mov es, ax
    push dx
    push si
    push di
.line:
    mov cx, bx
    shr cx, 1
    rep movsw
    rcl cx, 1
    rep movsb
    add si, bp
    add di, bp
    dec dx
offset_is 0x3A02
    jnz .line
    pop di
    pop si
    pop dx
    ret

offset_is 0x3A08
scroll_window:
    pusha
    push ds
    push es
    mov cl, 0
    cld
    call set_tile_colour
offset_is 0x3A11
    mov cx, 8
.pass:
    push cx
    mov ax, 0xA800
    call window_shift_plane
offset_is 0x3A1B
    mov ax, 0xB000
    call window_shift_plane
offset_is 0x3A21
    mov ax, 0xB800
    call window_shift_plane
offset_is 0x3A27
    mov ax, 0xE000
    call window_shift_plane
offset_is 0x3A2D
    call window_clear_bottom
offset_is 0x3A30
    call flip_pages
offset_is 0x3A33
    mov ax, 0xA800
    call window_shift_plane
offset_is 0x3A39
    mov ax, 0xB000
    call window_shift_plane
offset_is 0x3A3F
    mov ax, 0xB800
    call window_shift_plane
offset_is 0x3A45
    mov ax, 0xE000
    call window_shift_plane
offset_is 0x3A4B
    call window_clear_bottom
offset_is 0x3A4E
    pop cx
offset_is 0x3A4F
    loop .pass
    pop es
    pop ds
    popa
    ret

offset_is 0x3A55
window_shift_plane:
    mov ds, ax
    mov es, ax
    mov si, 0x6A40
    mov di, 0x6900
    mov cx, 2400
    rep movsw
    ret

offset_is 0x3A65
window_clear_bottom:
    mov al, 0x80
    out 0x7C, al
    mov di, 0x7BC0
    mov cx, 160
    rep stosw
    mov al, 0
    out 0x7C, al
    ret

offset_is 0x3A76
set_tile_colour:
    push ax
    push cx
    mov [cs:0x3AA8], cl
    mov al, 0xC0
    out 0x7C, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    shr cl, 1
    sbb al, al
    out 0x7E, al
    mov al, 0
    out 0x7C, al
    pop cx
    pop ax
    ret
gap_to 0x3AA8
    db 0

; the cells: the single-byte column through the GRCG, the 32 x 32 cell
; plane by plane, each on both pages; the lines two at a time from one word
%macro column 0
%rep 8
    lodsw
    stosb
    add di, dx
    mov al, ah
    stosb
    add di, dx
%endrep
%endmacro
gap_to 0x3E48
offset_is 0x3E48
put_column:
    pusha
    push ds
    push es
    mov ax, 0xA800
    mov es, ax
    mov ax, cs
    mov ds, ax
    mov dx, 79
    mov al, 0xC0
    out 0x7C, al
    push di
    mov si, 0x3C06
    column
    call flip_pages
offset_is 0x3EAA
    pop di
    mov si, 0x3C06
    column
    mov al, 0
    out 0x7C, al
    pop es
    pop ds
    popa
    ret

offset_is 0x3EFE
put_cell:
    pusha
    push ds
    push es
    cld
    mov ax, 0xA800
    mov es, ax
    mov ax, cs
    mov ds, ax
    mov dx, 76
    mov bp, 2
    call put_cell_page
offset_is 0x3F14
    call flip_pages
offset_is 0x3F17
    call put_cell_page
offset_is 0x3F1A
    pop es
    pop ds
    popa
    ret

offset_is 0x3F1E
put_cell_page:
    mov si, 0x3C26
    mov ax, 0xA800
    call put_cell_plane
offset_is 0x3F27
    mov ax, 0xB000
    call put_cell_plane
offset_is 0x3F2D
    mov ax, 0xB800
    call put_cell_plane
offset_is 0x3F33
    mov ax, 0xE000
    call put_cell_plane
offset_is 0x3F39
    ret

offset_is 0x3F3A
put_cell_plane:
    push di
    mov es, ax
    mov cx, bp
    rep movsw
%rep 31
    add di, dx
    mov cx, bp
    rep movsw
%endrep
    pop di
    ret
offset_is 0x3FFD

; the script interpreter: its start, the main loop, the compare chain of the
; commands 01h and 03h-1Ah, the character call and the skip test after every
; item, the end behind the loop
gap_to 0x40A6
offset_is 0x40A6
run_text:
    pusha
    push ds
    push es
    call set_tile_colour
offset_is 0x40AC
    mov byte [cs:0x409D], 0
    cld
offset_is 0x40B3
.next:
    lodsb
    cmp al, 0
    jne .item
    ; the end's pops lie behind the loop (438Bh): a near jump there leaves
    ; the 15 bytes up to the command chain at 40C2h
    jmp near .done
.item:
    cmp al, 0x20
    jb .commands
    jmp near .char
offset_is 0x40C2
.commands:
    cmp al, 0x01
    jne .c03
    dec si
    call block_move
offset_is 0x40CA
    jmp near .skip
.c03:
    cmp al, 0x03
    jne .c04
    lodsb
    mov [cs:0x3E36], al
    jmp near .skip
.c04:
    cmp al, 0x04
    jne .c05
    lodsw
    mov di, ax
    jmp near .skip
.c05:
    cmp al, 0x05
    jne .c06
    lodsb
    xor ah, ah
    mov cx, ax
    jcxz .waited
.wait:
    call skip_test
offset_is 0x40F1
    jnc .frame
offset_is 0x40F3
    jmp near scene_exit
.frame:
    call frame_tick
offset_is 0x40F9
    loop .wait
.waited:
    jmp near .skip
.c06:
    cmp al, 0x06
    jne .c07
    mov cl, [cs:0x3AA8]
    push cx
    lodsw
    mov di, ax
    lodsw
    mov cx, ax
    lodsw
    mov dx, ax
    lodsb
    call fill_box
offset_is 0x4115
    call flip_pages
offset_is 0x4118
    call fill_box
offset_is 0x411B
    pop cx
    call set_tile_colour
offset_is 0x411F
    jmp near .skip
offset_is 0x4122
.c07:
    cmp al, 0x07
    jne .c08
    mov dx, si
    inc si
.c07_name:
    lodsb
    or al, al
offset_is 0x412C
    jnz .c07_name
    lodsw
    mov bx, ax
    lodsw
    mov cx, ax
    lodsw
    push si
    push di
    push ds
    push ax
    push bx
    push cx
    mov cx, 0xFFFF
    les bx, [cs:0x30CE]
    push bx
    push es
    mov ax, 59
    call call_host
offset_is 0x414B
    pop ds
    pop dx
    pop cx
    pop bx
    call place_picture
offset_is 0x4152
    ; ES = CS through AX, then one byte of padding before the call
    mov ax, cs
    mov es, ax
    pop di
    mov cx, 0x0F00
    mov ax, 58
    nop
    call call_host
offset_is 0x4161
    call flip_pages
offset_is 0x4164
    call copy_shown_rect
offset_is 0x4167
    push dx
    push ds
    lds dx, [es:0x30CE]
    call set_origin
offset_is 0x4171
    pop ds
    pop dx
    pop ds
    pop di
    pop si
    jmp near .skip
offset_is 0x4179
.c08:
    cmp al, 0x08
    jne .c09
    mov dx, si
    inc si
.c08_name:
    lodsb
    or al, al
offset_is 0x4183
    jnz .c08_name
    lodsw
    mov bx, ax
    lodsw
    mov cx, ax
    lodsw
    push si
    push di
    push ds
    push es
    push ax
    push bx
    push cx
    mov cx, 0xFFFF
    les bx, [es:0x30CE]
    push bx
    push es
    mov ax, 59
    call call_host
offset_is 0x41A3
    pop ds
    pop dx
    pop cx
    pop bx
    call place_picture
offset_is 0x41AA
    mov ax, 0x0F00
    call draw_frame
offset_is 0x41B0
    ; ES = CS as in 07h, the padding byte before the call
    mov ax, cs
    mov es, ax
    pop di
    mov cx, 0x0F00
    pusha
    push ds
    push es
    mov ax, 58
    nop
    call call_host
offset_is 0x41C2
    pop es
    pop ds
    popa
    call flip_pages
offset_is 0x41C8
    mov ax, 0x0F00
    call draw_frame
offset_is 0x41CE
    mov ax, 58
    call call_host
offset_is 0x41D4
    push dx
    push ds
    lds dx, [es:0x30CE]
    call set_origin
offset_is 0x41DE
    pop ds
    pop dx
    pop es
    pop ds
    pop di
    pop si
    jmp near .skip
offset_is 0x41E7
.c09:
    cmp al, 0x09
    jne .c0a
    lodsb
    mov bl, al
    xor bh, bh
    shl bx, 1
    lodsw
    push ds
    mov ds, [es:bx+0x4390]
    xor dx, dx
    call draw_frame
offset_is 0x41FE
    call flip_pages
offset_is 0x4201
    call draw_frame
offset_is 0x4204
    pop ds
    jmp near .skip
.c0a:
    cmp al, 0x0A
    jne .c0b
    lodsb
    mov bl, al
    xor bh, bh
    shl bx, 1
    push ds
    mov ds, [es:bx+0x4390]
    xor dx, dx
    call mesh_picture
offset_is 0x421E
    call flip_pages
offset_is 0x4221
    call mesh_picture
offset_is 0x4224
    pop ds
    jmp near .skip
.c0b:
    cmp al, 0x0B
    jne .c0c
    lodsw
    push si
    mov si, ax
    mov bl, 0xF1
    mov bh, 0x00
    mov dl, 0x01
    call fade
offset_is 0x4239
    pop si
    jmp near .skip
.c0c:
    cmp al, 0x0C
    jne .c0d
    lodsw
    push si
    mov si, ax
    mov bl, 0x00
    mov bh, 0xF1
    mov dl, 0xFF
    call fade
offset_is 0x424E
    pop si
    jmp near .skip
.c0d:
    cmp al, 0x0D
    jne .c0e
    call scroll_window
offset_is 0x4259
    jmp near .skip
offset_is 0x425C
.c0e:
    cmp al, 0x0E
    jne .c0f
    push es
    mov dx, si
    inc si
.c0e_name:
    lodsb
    or al, al
offset_is 0x4267
    jnz .c0e_name
    push si
    mov cx, 0xFFFF
    les bx, [es:0x30D6]
    mov ax, 59
    call call_host
offset_is 0x4278
    pop si
    pop es
    jmp near .skip
offset_is 0x427D
.c0f:
    cmp al, 0x0F
    jne .c10
    lodsw
    mov bx, ax
    lodsb
    mov [bx], al
    mov byte [bx+1], 0
    lodsw
    mov [bx+2], ax
    jmp near .skip
offset_is 0x4292
.c10:
    cmp al, 0x10
    jne .c11
    mov dx, si
    inc si
.c10_first:
    lodsb
    or al, al
offset_is 0x429C
    jnz .c10_first
    cmp byte [es:0x3FFD], 0
    jne .c10_chosen
    mov dx, si
.c10_chosen:
    inc si
.c10_second:
    lodsb
    or al, al
offset_is 0x42AC
    jnz .c10_second
    mov ax, 21
    call call_host
offset_is 0x42B4
    mov ax, 17
    call call_host
offset_is 0x42BA
    mov ax, 18
    call call_host
offset_is 0x42C0
    jmp near .skip
offset_is 0x42C3
.c11:
    cmp al, 0x11
    jne .c12
    mov dx, si
    inc si
.c11_name:
    lodsb
    or al, al
offset_is 0x42CD
    jnz .c11_name
    lodsw
    mov bx, ax
    lodsw
    mov cx, ax
    call load_picture
offset_is 0x42D8
    mov dx, ax
    lodsb
    xor ah, ah
    shl ax, 1
    mov bx, ax
    mov [es:bx+0x4390], dx
    jmp near .skip
offset_is 0x42E9
.c12:
    cmp al, 0x12
    jne .c13
    push di
    push es
    ; ES = CS through AX (AX is loaded next): the only form of the steps
    ; that fills the nine bytes to the call
    mov ax, cs
    mov es, ax
    lodsw
    push ax
    lodsw
    xchg ax, di
    pop ax
    call show_slot
offset_is 0x42FB
    pop es
    pop di
    ; 4380h is out of a short jump's reach and 4306h follows two bytes on:
    ; a short jump to 13h's own jump to the skip test
    jmp short .c13_done
offset_is 0x42FF
.c13:
    cmp al, 0x13
    jne .c14
    lodsw
    call ax
offset_is 0x4306
.c13_done:
    jmp short .skip
.c14:
    cmp al, 0x14
    jne .c15
    lodsb
    xor ah, ah
    mov bx, ax
    mov dh, 0
    mov ax, 22
    call call_host
offset_is 0x4319
    jmp short .skip
.c15:
    cmp al, 0x15
    jne .c16
    lodsb
    xor ah, ah
    mov cx, ax
    lodsb
    call pcm_start
offset_is 0x4328
    jmp short .skip
.c16:
    cmp al, 0x16
    jne .c17
.c16_wait:
    call frame_tick
offset_is 0x4331
    call pcm_busy
offset_is 0x4334
    jc .c16_wait
    jmp short .skip
.c17:
    cmp al, 0x17
    jne .c18
    mov ax, [es:0x30D0]
    mov [es:0x3858], ax
    jmp short .skip
.c18:
    cmp al, 0x18
    jne .c19
    lodsw
    cmp byte [es:0x311C], 1
    jne .c18_done
.c18_wait:
    cmp [es:0x315A], ax
offset_is 0x4358
    jb .c18_wait
.c18_done:
    jmp short .skip
.c19:
    cmp al, 0x19
    jne .c1a
    push di
    push es
    ; here AX is the slot: ES = CS by the stack, DI = q by XCHG as in 12h
    push cs
    pop es
    lodsb
    xor ah, ah
    push ax
    lodsw
    xchg ax, di
    pop ax
    call draw_slot
offset_is 0x436E
    pop es
    pop di
    jmp short .skip
.c1a:
    cmp al, 0x1A
    jne .none
    call flip_pages
offset_is 0x4379
    jmp short .skip
.none:
    jmp short .skip
offset_is 0x437D
.char:
    call 0x3FFE
offset_is 0x4380
.skip:
    call skip_test
offset_is 0x4383
    jnc .on
offset_is 0x4385
    jmp near scene_exit
offset_is 0x4388
.on:
    jmp near .next
offset_is 0x438B
.done:
    pop es
    pop ds
    popa
    ret

gap_to 0x43A4
offset_is 0x43A4
fill_box:
    pusha
    push es
    xchg al, cl
    call set_tile_colour
offset_is 0x43AB
    xchg al, cl
    mov ax, 0xA800
    mov es, ax
    mov bx, 80
    sub bx, cx
    mov bp, cx
    mov al, 0x80
    out 0x7C, al
    cld
.line:
    mov cx, bp
    shr cx, 1
    rep stosw
    rcl cx, 1
    rep stosb
    add di, bx
    dec dx
offset_is 0x43CB
    jnz .line
    mov al, 0
    out 0x7C, al
    pop es
    popa
    ret

offset_is 0x43D4
put_cel:
    cld
    pusha
    push ds
    push es
    mov ah, 0
    mov si, ax
    add si, si
    mov ds, [cs:0x30D8]
    mov si, [si]
    lodsw
    add ax, [cs:0x3421]
    mov di, ax
    lodsw
    mov cx, ax
    lodsw
    mov bx, ax
    mov dx, 80
    sub dx, cx
    mov ax, 0xA800
    call put_cel_plane
    mov ax, 0xB000
    call put_cel_plane
    mov ax, 0xB800
    call put_cel_plane
    mov ax, 0xE000
    call put_cel_plane
    pop es
    pop ds
    popa
    ret

offset_is 0x4414
put_cel_plane:
    push bx
    push di
    mov es, ax
.line:
    push cx
.byte:
    movsb
offset_is 0x441A
    loop .byte
    pop cx
    add di, dx
    dec bx
offset_is 0x4420
    jnz .line
    pop di
    pop bx
    ret

gap_to 0x446D
set_palette:
    pushf
    pusha
    mov dl, 0
    cld
    mov cx, 16
.entry:
    mov al, dl
    out 0xA8, al
    inc dl
    lodsb
    call clamp_level
offset_is 0x447F
    out 0xAA, al
    lodsb
    call clamp_level
offset_is 0x4485
    out 0xAC, al
    lodsb
    call clamp_level
offset_is 0x448B
    out 0xAE, al
offset_is 0x448D
    loop .entry
    popa
    popf
    ret

offset_is 0x4492
clamp_level:
    add al, bl
    js .below
    cmp al, 0x0F
    jbe .done
    mov al, 0x0F
.done:
    ret
.below:
    mov al, 0
    ret

; one byte that no step places
gap_to 0x44A1
fade:
    pusha
    pushf
    cld
.setting:
    mov cx, 4
.tick:
    call frame_tick
offset_is 0x44AA
    loop .tick
    call set_palette
offset_is 0x44AF
    cmp bl, bh
    je .done
    add bl, dl
offset_is 0x44B5
    jmp short .setting
.done:
    popf
    popa
    ret

gap_to 0x4501
frame_tick:
    pushf
    pusha
    push ds
    mov ax, cs
    mov ds, ax
    mov si, 0x455F
    mov cx, 4
.slot:
    cmp byte [si], 1
    jne .next
    cmp byte [si+1], 0
    je .read
    dec byte [si+1]
    jmp near .next
.read:
    mov bx, [si+2]
    mov al, [bx]
    inc bx
    cmp al, 0xFF
    jne .draw
    mov bx, [bx]
    mov [si+2], bx
    jmp short .next
.draw:
offset_is 0x4530
    call put_cel
offset_is 0x4533
    call flip_pages
offset_is 0x4536
    call put_cel
offset_is 0x4539
    mov al, [bx]
    inc bx
    mov [si+1], al
    mov [si+2], bx
.next:
    add si, 4
offset_is 0x4545
    loop .slot
.retrace_end:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
offset_is 0x454F
    jnz .retrace_end
.retrace_start:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
offset_is 0x4559
    jz .retrace_start
    pop ds
    popa
    popf
    ret
offset_is 0x455F

gap_to 0x459F
text_scroll:
    pusha
    push es
    mov byte [cs:0x409D], 0
    push 0xA000
    pop es
    cld
.row:
    mov al, 0
    out 0x76, al
    mov di, 0x0FA0
    mov ax, 0x0020
    mov cx, 80
    rep stosw
    mov di, 0x0FA0
.next:
    lodsb
    cmp al, 0
    je .end
    cmp al, 0x0D
    je .roll
    call text_byte
offset_is 0x45CA
    jmp short .next
.roll:
    mov dl, 0
    mov cx, 15
.step:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
offset_is 0x45D9
    jnz .step
.start:
    in al, 0xA0
    jmp short $+2
    jmp short $+2
    test al, 0x20
offset_is 0x45E3
    jz .start
    inc dl
    mov al, dl
    out 0x76, al
    call skip_test
offset_is 0x45EE
    jnc .tick
offset_is 0x45F0
    jmp near scene_exit
.tick:
    call frame_tick
offset_is 0x45F6
    loop .step
    mov al, 0
    out 0x76, al
    call text_shift_up
offset_is 0x45FF
    jmp short .row
.end:
    pop es
    popa
    ret
offset_is 0x4604
text_byte:
    mov ah, [cs:0x409D]
    or ah, ah
    jnz .pair
    cmp al, 0x80
    jb .single
    cmp al, 0xA0
    jb .lead
    cmp al, 0xE0
    jb .single
.lead:
    mov [cs:0x409D], al
    ret
.single:
    mov ah, 0
    stosw
    ret
.pair:
    mov byte [cs:0x409D], 0
    call 0x3E37
offset_is 0x462B
    sub ah, 0x20
    xchg al, ah
    stosw
    or al, 0x80
    stosw
    ret
