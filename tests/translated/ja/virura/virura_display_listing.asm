; The display services from 067Dh to 0769h and the palette services from
; 1143h to 12B1h as the driver's description gives them instruction by
; instruction, every offset it states asserted. The routines they call
; (the map draw, the block copy, the page copy, the tile colour, the GRCG
; off) run natively in both runs.
bits 16
org 00000h
%macro offset_is 1
times -((%1) - ($ - $$ + 00000h)) * ((%1) - ($ - $$ + 00000h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00000h) db GAP_FILL
%endmacro
cpu 186
page_var equ 0x59DD
screen_lines equ 0x59E0
saved equ 0x59DC
fade_palette equ 0x4E23
fade_fraction equ 0x4E53
map_draw equ 0x00D6
block_copy equ 0x00B9
page_copy equ 0x10E0
tile_colour equ 0x4739
grcg_off equ 0x4779

gap_to 0x067D
offset_is 0x067D                ; display mode set-up
    mov al, 0x02
    out 0x68, al
    mov al, 0x08
    out 0x68, al
    mov al, 0x01
    out 0x6A, al
    mov byte [cs:page_var], 1
    retf
offset_is 0x0690                ; 200 lines
    mov ch, 0x80
    mov ah, 0x42
    int 0x18
    mov al, 0x08
    out 0x68, al
    mov word [cs:screen_lines], 192
    retf
offset_is 0x06A2                ; 400 lines
    mov ch, 0xC0
    mov ah, 0x42
    int 0x18
    mov word [cs:screen_lines], 400
    retf
offset_is 0x06B0                ; graphics on
    pusha
    push ds
    push es
    mov ah, 0x40
    int 0x18
    pop es
    pop ds
    popa
    retf
offset_is 0x06BB                ; graphics off
    pusha
    push ds
    push es
    mov ah, 0x41
    int 0x18
    pop es
    pop ds
    popa
    retf
offset_is 0x06C6                ; flip
flip:
    mov al, [cs:page_var]
    shr al, 1
    out 0xA6, al
    mov al, 0
    rcl al, 1
    out 0xA4, al
    xor byte [cs:page_var], 3
    mov al, [cs:page_var]
    retf
offset_is 0x06DF                ; retrace wait
vsync:
    push ax
offset_is 0x06E0
.end:
    in al, 0xA0
    test al, 0x20
offset_is 0x06E4
    jnz .end
.start:
    in al, 0xA0
    test al, 0x20
offset_is 0x06EA
    jz .start
    pop ax
    retf
offset_is 0x06EE                ; screen save
    push cs
    call map_draw
offset_is 0x06F2
    push ds
    mov al, 0
    call tile_colour
offset_is 0x06F8
    mov ax, 0xA800
    mov es, ax
    mov di, 0x3E80
offset_is 0x0700
    mov cx, 0x4180
    mov al, 0xFF
    rep stosb
    call grcg_off
offset_is 0x070A
    mov ax, 0xA800
    mov es, ax
offset_is 0x070F
    mov ds, ax
    xor si, si
    mov di, 0x3E80
offset_is 0x0716
    call block_copy
offset_is 0x0719
    push cs
    call page_copy
offset_is 0x071D
    pop ds
    mov byte [cs:saved], 1
    retf
gap_to 0x0725
offset_is 0x0725                ; the saved view forgotten
    mov byte [cs:saved], 0
    retf
offset_is 0x072C                ; the saved view back to lines 0-191
    push ds
    mov ax, 0xA800
offset_is 0x0730
    mov es, ax
    mov ax, 0xA800
    mov ds, ax
    mov si, 0x3E80
    xor di, di
    call block_copy
offset_is 0x073F
    pop ds
    retf
offset_is 0x0741
offset_is 0x0741                ; both pages cleared
    pusha
    push ds
    push es
    call page_clear
offset_is 0x0747
    push cs
    call flip
offset_is 0x074B
    call page_clear
offset_is 0x074E
    pop es
    pop ds
    popa
    retf
offset_is 0x0752                ; the access page cleared
page_clear:
    mov ax, 0xA800
    mov es, ax
    xor di, di
    xor al, al
    call tile_colour
offset_is 0x075E
    mov cx, 0x3E80
    mov ax, 0xFFFF
    rep stosw
    call grcg_off
offset_is 0x0769
    ret

gap_to 0x1143
offset_is 0x1143                ; one palette entry
    pusha
    push ds
    push es
    push cs
    call vsync
offset_is 0x114A
    xor ah, ah
    mov al, dl
    out 0xA8, al
    lodsb
    out 0xAC, al
    lodsb
    out 0xAA, al
    lodsb
    out 0xAE, al
    pop es
    pop ds
    popa
    retf
offset_is 0x115D                ; the whole palette
set_palette:
    pusha
    push ds
    push es
    push cs
    call vsync
offset_is 0x1164
    xor ah, ah
.entry:
    mov al, ah
    out 0xA8, al
    lodsb
    out 0xAC, al
    lodsb
    out 0xAA, al
    lodsb
    out 0xAE, al
    inc ah
    cmp ah, 0x10
offset_is 0x1178
    jb .entry
    pop es
    pop ds
    popa
    retf

; The fades: %1 = 0 from black, 1 to black, 2 from white, 3 to white; the
; offsets of the component loop, the setter's return and the step loop.
%macro fade 4
    pusha
    push ds
%if %1 == 0
offset_is 0x1180                ; the inner entry after the first two pushes
%endif
    push es
    mov ax, cs
    mov es, ax
%if %1 == 0 || %1 == 2
    mov di, fade_palette
    mov cx, 96
  %if %1 == 0
    mov al, 0x00
  %else
    mov al, 0x0F
  %endif
    rep stosb
%else
    mov di, fade_fraction
    mov cx, 48
    xor al, al
    rep stosb
    push si
%if %1 == 3
offset_is 0x1270                ; the inner entry after the fraction clear
%endif
    mov cx, 48
    mov di, fade_palette
    rep movsb
    pop si
%endif
    mov cx, 16
%%step:
    push cx
    push si
    mov di, fade_palette
    mov bp, fade_fraction
    mov cx, 48
%%component:
    mov al, [si]
%if %1 < 2
    shl al, 4
  %if %1 == 0
    add [cs:bp], al
    adc byte [cs:di], 0
  %else
    sub [cs:bp], al
    sbb byte [cs:di], 0
  %endif
%else
    mov ah, 0x0F
    sub ah, al
    shl ah, 4
  %if %1 == 3
    add [cs:bp], ah
    adc byte [cs:di], 0
  %else
    sub [cs:bp], ah
    sbb byte [cs:di], 0
  %endif
%endif
    inc bp
%if %1 == 2
offset_is 0x1245                ; the inner entry inside the component loop
%endif
    inc si
    inc di
offset_is %2
    loop %%component
    push ds
    mov si, fade_palette
    mov ax, cs
    mov ds, ax
    push ax
    call set_palette
offset_is %3
    pop ds
    pop si
    pop cx
offset_is %4
    loop %%step
    pop es
    pop ds
    popa
    retf
%endmacro

offset_is 0x117E                ; fade from black
    fade 0, 0x11AD, 0x11BB, 0x11BE
offset_is 0x11C4                ; fade to black
    fade 1, 0x11FD, 0x120B, 0x120E
offset_is 0x1214                ; fade from white
    fade 2, 0x1247, 0x1255, 0x1258
offset_is 0x125E                ; fade to white
    fade 3, 0x129B, 0x12A9, 0x12AC
offset_is 0x12B2
