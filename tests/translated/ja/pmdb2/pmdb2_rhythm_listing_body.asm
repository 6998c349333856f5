; The rhythm part's tick (0D2Ah-0DA3h: the pattern loop, the length, the
; sequence loop), the drum-effect scan of a mask and the return to the
; pattern loop (1345h-1372h), the command inside a pattern (1397h-13A3h),
; the turn's tail and counted return that the part jumps back to, and the
; drum level and output bits commands (15FBh-1668h): every stated offset
; asserted with offset_is.
;
; The rooms between the stated offsets fix these forms: the test of the
; decremented counter is a JZ over a near JMP back to the counted return
; (16 bytes to 0D44h with the pointer's load and the first read); the test
; of bit 7 of a pattern byte is a JZ over a near JMP to the event code, the
; rest's store after it (17 bytes to 0D55h); the JMP after the length at
; 0D5Fh is a polling point, so the tail lies behind the routine and both
; jumps to it are near; the sequence loop fills the room to 0DA3h with the
; end byte tested first (JZ, then JB for a pattern number, the command
; falling through) and the jump of an ended part near; the scan's test of a
; clear bit is a JC over its JMP back at 1351h (12 bytes from 1345h).
;
; The tail and the counted return stand where the SSG loop has them, after
; its per-tick calls (0CA0h) and in its masked path's first test (0CB4h):
; this listing's choice, the only code before the routine that ends a turn
; so. Gaps: the near JMP to the event code at 0D4Ch and the event code
; itself (12F4h-1345h, 1372h-1397h: the drum mask's read, the rhythm
; section's writes, the fade's total level and the test of bit 6), whose
; described steps take more bytes than the room the stated offsets leave.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; ---------------------------------------------------------------------------
; The end of a turn: word +00h := SI, 3148h := 3148h AND +32h, 313Eh := 0.
    gap_to 0CA0h
    offset_is 0CA0h
tail:
    mov [di],si
    mov al,[di+0x32]
    and [0x3148],al
    mov byte [0x313E],0
    ret
; A turn that only counts: 3148h := 3148h AND +32h.
    gap_to 0CB4h
    offset_is 0CB4h
counted_return:
    mov al,[di+0x32]
    and [0x3148],al
    ret

; ---------------------------------------------------------------------------
; One tick of the rhythm part, DI = 3492h.
    gap_to 0D2Ah
    offset_is 0D2Ah
rhythm_part:
    mov si,[di]
    or si,si
    offset_is 0D2Eh
    jnz short .active
    offset_is 0D30h
    ret
.active:
    dec byte [di+0x04]
    offset_is 0D34h
    jz short .read
    jmp near counted_return
.read:
    mov bx,[0x31A0]
.pattern:
    mov al,[bx]
    inc bx
    mov [0x31A0],bx
    offset_is 0D44h
    cmp al,0xFF
    jz short .sequence
    test al,0x80
    jz short .rest
    gap_to 0D4Fh                ; the near JMP to the event code
.rest:
    mov word [0x31D0],0
    offset_is 0D55h
.length:
    mov al,[bx]
    inc bx
    mov [0x31A0],bx
    mov [di+0x04],al
    offset_is 0D5Fh
    jmp near tail
.sequence:
    lodsb
    cmp al,0x80
    jz short .end
    jb short .number
    call 0x0DA8
    jmp short .sequence
.end:
    dec si
    mov byte [di+0x32],3
    mov bx,[di+0x02]
    or bx,bx
    jz short .ended
    mov si,bx
    mov byte [di+0x32],1
    jmp short .sequence
.ended:
    mov bx,0x3140
    mov [0x31A0],bx
    jmp near tail
.number:
    mov ah,0
    add ax,ax
    add ax,[0x319E]
    mov bx,ax
    mov ax,[bx]
    add ax,[0x3186]
    mov [0x31A0],ax
    mov bx,ax
    jmp short .pattern
    offset_is 0DA3h

; ---------------------------------------------------------------------------
; The drum-effect scan of the mask in BX (bits 13-0): one effect for its
; highest bit, or one for each bit with the effect driver.
    gap_to 1345h
    offset_is 1345h
scan:
    shl bx,1
    shl bx,1
    mov al,0x0E
.bit:
    dec al
    shl bx,1
    jc short .set
    offset_is 1351h
    jmp short .bit
.set:
    push di
    push si
    push bx
    push ax
    call 0x058B
    offset_is 135Ah
    pop ax
    pop bx
    pop si
    pop di
    cmp byte [0x3149],0
    jz short .done
    or bx,bx
    jz short .done
    offset_is 1369h
    jmp short .bit
.done:
    mov bx,[0x31A0]
    offset_is 136Fh
    jmp near rhythm_part.length

; ---------------------------------------------------------------------------
; A command inside a pattern: its operands read from the pattern (SI the
; pattern pointer for the command), then the pattern loop again.
    gap_to 1397h
    offset_is 1397h
pattern_command:
    xchg bx,si
    push bx
    call 0x0DA8
    pop bx
    xchg bx,si
    offset_is 13A0h
    jmp near rhythm_part.pattern
    offset_is 13A3h

; ---------------------------------------------------------------------------
; The drum level and the drum output bits: drum d from bits 7-5 of the
; operand, its shadow's bits of CL kept, register 17h + d written.
    gap_to 15FBh
    offset_is 15FBh
drum_level:
    lodsb
    mov cl,0xC0
    mov dl,al
    and dl,0x1F
    offset_is 1603h
drum_write:
    rol al,1
    rol al,1
    rol al,1
    mov ah,0
    db 0x80,0xE0,0x07           ; and al,7 (the three-byte form)
    mov bx,ax
    add bx,0x31C8
    mov dh,al
    add dh,0x17
    mov al,[bx]
    and al,cl
    or dl,al
    mov [bx],dl
    call 0x2107
    offset_is 1624h
    ret
    offset_is 1625h
    gap_to 1658h                ; the level change
    offset_is 1658h
drum_output:
    lodsb
    mov cl,0x1F
    mov ah,al
    and ah,3
    ror ah,1
    ror ah,1
    mov dl,ah
    offset_is 1666h
    jmp short drum_write
    offset_is 1668h
