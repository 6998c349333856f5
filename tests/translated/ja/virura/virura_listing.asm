; The instructions of the driver's routines whose steps are given exactly,
; rebuilt as a nasm listing at their offsets in the image: EGC on and off,
; the tail of the block copy, the page-copy loop, the display controller's
; command and parameter writes and the SCROLL sequence; every offset that the
; driver's description states is asserted.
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
scroll_flags equ 0x4721

gap_to 0x004C            ; EGC on
offset_is 0x004C
egc_on:
    cli
    push ax
    push dx
    mov al, 0x07
    out 0x6A, al
    mov al, 0x05
    out 0x6A, al
    mov al, 0x80
offset_is 0x0059
    out 0x7C, al
    mov al, 0x06
    out 0x6A, al
    mov dx, 0x04A0
    mov ax, 0xFFF0
    out dx, ax
    mov dx, 0x04A2
    mov ax, 0x00FF
    out dx, ax
    mov dx, 0x04A4
    mov ax, 0x28F0
    out dx, ax
    mov dx, 0x04A8
    mov ax, 0xFFFF
    out dx, ax
    mov dx, 0x04A6
    mov ax, 0x0000
    out dx, ax
    mov dx, 0x04AC
    mov ax, 0x0000
    out dx, ax
    mov dx, 0x04AE
    mov ax, 0x027F
    out dx, ax
    pop dx
    pop ax
    sti
    ret

; EGC off
offset_is 0x0094
egc_off:
    cli
    push ax
    push dx
    mov dx, 0x04A0
    mov ax, 0xFFF0
    out dx, ax
    mov dx, 0x04A8
    mov ax, 0xFFFF
    out dx, ax
    mov al, 0x07
    out 0x6A, al
    mov al, 0x04
    out 0x6A, al
    xor al, al
    out 0x7C, al
    mov al, 0x06
    out 0x6A, al
    pop dx
    pop ax
    sti
offset_is 0x00B8
    ret

offset_is 0x00B9         ; the block copy: EGC on, source and destination bits
    call egc_on
offset_is 0x00BC
    mov dx, 0x04AC
    mov ax, 0x0000
    out dx, ax
offset_is 0x00C3         ; the length
    mov dx, 0x04AE
    mov ax, 0x027F
    out dx, ax
    nop                  ; two that do nothing (an I/O delay): not known which
    nop
offset_is 0x00CC
    mov cx, 7680
offset_is 0x00CF
    cld
    rep movsw
offset_is 0x00D2
    call egc_off
    ret
offset_is 0x00D6

gap_to 0x10BC            ; page copy, page P to page P XOR 1
offset_is 0x10BC
    push cx
    mov ds, ax
    mov es, ax
    push si
    push di
offset_is 0x10C3
copy_word:
    mov al, [cs:page_var]
    shr al, 1
    out 0xA6, al
    cld
    lodsw
    push ax
    mov al, [cs:page_var]
    shr al, 1
    xor al, 1
    out 0xA6, al
    pop ax
    stosw
offset_is 0x10DA
    loop copy_word
    pop di
    pop si
    pop cx
    ret
offset_is 0x10E0

gap_to 0x4695            ; vertical scroll: two display areas
offset_is 0x4695
    cli
    pusha
    push ds
    push es
    in al, 0x31
    test al, 0x80
    jnz .areas
    mov word [cs:scroll_flags], 0x4000
.areas:
    or dx, dx
    jnz .moved
    xor ax, ax
    cwd
    xor bx, bx
    mov cx, 400
    jmp short .words
.moved:
    mov cx, dx
    xor bx, bx
    mov ax, 400
    sub ax, dx
    mov dx, ax
.words:
    push dx
    push cx
    mov cx, 40
    mul cx
    push ax
    mov ax, bx
    mov cx, 40
    mul cx
    mov bx, ax
    pop ax
    pop cx
    pop dx
    call 0x46F7
offset_is 0x46D6
    pop es
    pop ds
    popa
    sti
    retf

offset_is 0x46DB         ; command byte
offset_is 0x46DB
gdc_command:
    push ax
command_wait:
    in al, 0xA0
    test al, 0x02
offset_is 0x46E0
    jnz command_wait
    pop ax
    out 0xA2, al
    ret

; one parameter word
offset_is 0x46E6
gdc_param:
    push ax
param_wait:
    in al, 0xA0
    test al, 0x02
offset_is 0x46EB
    jnz param_wait
    pop ax
    out 0xA0, al
    mov al, ah
    out 0xA0, al
    ret
offset_is 0x46F5                ; two bytes up to the next routine are not known

gap_to 0x46F7            ; SCROLL with its two areas
offset_is 0x46F7
    push ax
    mov al, 0x70
    call gdc_command
offset_is 0x46FD
    pop ax
    call gdc_param
offset_is 0x4701
    mov ax, cx
    shl ax, 4
    or ax, [cs:scroll_flags]
    call gdc_param
offset_is 0x470E
    mov ax, bx
    call gdc_param
offset_is 0x4713
    mov ax, dx
    shl ax, 4
    or ax, [cs:scroll_flags]
    call gdc_param
offset_is 0x4720
    ret
offset_is 0x4721
