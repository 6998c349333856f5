; The instructions at the entries whose bytes the descriptor's hashes and
; signature stand for, at their offsets in the load image (the run-time
; segment 0051h begins at 0510h). MASM's register-to-register direction
; (8B DC, 33 C9) is written out where it differs from nasm's.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

    mov ah, 40h
offset_is 0002h
    int 18h
    retf
offset_is 0005h
    mov ah, 41h
offset_is 0007h
    int 18h
    retf
offset_is 000Ah
    mov ah, 42h
    mov ch, 0C0h
offset_is 000Eh
    int 18h
offset_is 0010h
    mov al, 01h
    out 6Ah, al
offset_is 0014h
    retf
offset_is 0015h
    push bp
    mov bp, sp
    mov al, [bp+6]
    out 0A4h, al
    mov al, [bp+8]
gap_to 03A5h
    call 0051h:0000h            ; the segment word as stored, before relocation
    push bp
    mov bp, sp
gap_to 04A7h
    jmp short $+6
gap_to 0510h
    mov dx, 00AEh               ; 0051:0000
    mov ds, dx
    mov [3E32h], es
gap_to 0510h + 00E9h
    db 33h, 0C9h                ; XOR CX,CX
    db 33h, 0DBh                ; XOR BX,BX
offset_is 0510h + 00EDh
    mov dx, 00AEh
    mov ds, dx
gap_to 0510h + 023Fh            ; the same bytes as 0000:074F
    db 8Bh, 0DCh                ; MOV BX,SP
    push ds
    les di, [ss:bx+8]
    db 36h                      ; the next instruction's SS:
gap_to 0510h + 04C0h
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
gap_to 0510h + 058Ch
    db 8Bh, 0DCh                ; MOV BX,SP
    mov dx, ds
    lds si, [ss:bx+0Ah]
