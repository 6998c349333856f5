; The key-off threshold of a new note (0B88h): its stated entry asserted
; with offset_is. The routine ends at its RETs; what follows up to the SSG
; part loop at 0C09h (the FM loop's masked path) is a gap, whose bytes no
; stated offset fixes.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; ---------------------------------------------------------------------------
; Byte 05h := byte 3Eh, plus the high byte of length x byte 3Fh when 3Fh is
; not 0; AX kept.
    gap_to 0B88h
    offset_is 0B88h
keyoff_threshold:
    push ax
    mov al,[di+0x3F]
    or al,al
    jz .fixed
    mul byte [di+0x04]
    add ah,[di+0x3E]
    mov [di+0x05],ah
    pop ax
    ret
.fixed:
    mov al,[di+0x3E]
    mov [di+0x05],al
    pop ax
    ret
