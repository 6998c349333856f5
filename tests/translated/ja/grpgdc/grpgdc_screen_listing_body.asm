; The screen services' instructions rebuilt at their offsets in the image:
; the view save, the clear of both pages, the page clear, the halftone over
; the view and the attribute test's switch (the saved view given up and
; the view restore between them stand in the block layer's listing).
; Every offset the driver's description states (entries, return offsets,
; the halftone's loop jump) is asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif

cpu 186
tiles_locked equ 0x598F
attr equ 0x5992

gap_to 0x06A1
offset_is 0x06A1        ; view save
    push cs
    call 0x00B0
offset_is 0x06A5
    push ds
    mov al, 0
    call 0x46EC
offset_is 0x06AB
    mov ax, 0xA800
    mov es, ax
    mov di, 0x3E80
    mov cx, 0x4180
    mov al, 0xFF
    rep stosb
    call 0x472C
offset_is 0x06BD
    mov ax, 0xA800
    mov ds, ax
    mov es, ax
    xor si, si
    mov di, 0x3E80
    call 0x004C
offset_is 0x06CC
    push cs
    call 0x1093
offset_is 0x06D0
    pop ds
    mov byte [cs:tiles_locked], 1
    retf
offset_is 0x06D8

gap_to 0x06F4
offset_is 0x06F4        ; both pages cleared
    pusha
    push ds
    push es
    call 0x0705
offset_is 0x06FA
    push cs
    call 0x0679
offset_is 0x06FE
    call 0x0705
offset_is 0x0701
    pop es
    pop ds
    popa
    retf
offset_is 0x0705        ; page clear
    mov ax, 0xA800
    mov es, ax
    xor di, di
    xor al, al
    call 0x46EC
offset_is 0x0711
    mov cx, 0x3E80
    mov ax, 0xFFFF
    rep stosw
    call 0x472C
offset_is 0x071C
    ret
offset_is 0x071D        ; halftone over lines 0-191
    pusha
    push ds
    push es
    mov ax, 0xA800
    mov es, ax
    mov dh, dl
    not dx
    db 0x2E, 0x32, 0xC0         ; cs: xor al, al (the form that fills the room to the call)
    call 0x46EC
offset_is 0x072F
    xor di, di
    mov cx, 96
.pass:
    push cx
    mov ax, dx
    mov cx, 40
    rep stosw
    mov ax, dx
    shr ax, 1
    mov ah, al
    mov cx, 40
    rep stosw
    pop cx
offset_is 0x0748
    loop .pass
    call 0x472C
offset_is 0x074D
    pop es
    pop ds
    popa
    retf
gap_to 0x0752
offset_is 0x0752        ; the attribute test on or off
    mov [cs:attr], dl
    retf
offset_is 0x0758
