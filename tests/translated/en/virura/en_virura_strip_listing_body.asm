; The strip save (05FBh-063Ah) in the order the English driver's
; description gives it, every stated offset asserted with offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif

cpu 186
gap_to 0x05FB
offset_is 0x05FB
    push si
    push ds
    mov ax, cs
    mov es, ax
    mov di, 0x5483
offset_is 0x0604
    mov si, 0x3C00
    mov ax, 0xA800
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x0611
    mov si, 0x3C00
    mov cx, 2
    mov ax, 0xB000
    mov ds, ax
    rep movsw
offset_is 0x061E
    mov si, 0x3C00
    mov ax, 0xB800
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x062B
    mov si, 0x3C00
    mov ax, 0xE000
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x0638
    pop ds
    pop si
    ret
offset_is 0x063B
