; The halftone clear (076Ah) and the layer-test flag's service (079Fh),
; every stated offset asserted with offset_is. The halftone clear: XOR
; AL,AL in a three-byte form (the steps leave one byte over before the call
; that returns at 077Ch; the stated count of the first stretch is eleven);
; the loop key 0795h, the GRCG off returning at 079Ah.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif

cpu 186
gap_to 0x076A
offset_is 0x076A
    pusha
    push ds
    push es
    mov ax, 0xA800
    mov es, ax
    mov dh, dl
    not dx
    db 0x2E, 0x32, 0xC0       ; cs: xor al, al (the prefix changes nothing)
    call 0x4739
offset_is 0x077C
    xor di, di
    mov cx, 96
offset_is 0x0781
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
offset_is 0x0795
    loop .pass
    call 0x4779
offset_is 0x079A
    pop es
    pop ds
    popa
    retf
gap_to 0x079F
offset_is 0x079F
    mov [cs:0x59DF], dl
    retf
offset_is 0x07A5
