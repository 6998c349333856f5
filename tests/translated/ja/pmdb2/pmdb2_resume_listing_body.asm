; The resume service's tests, its voice loads on the first bank and its end
; (2441h-24A9h, 24D8h-24E2h) and the skip to a bar (2540h-257Fh): every
; stated offset asserted with offset_is.
;
; The resume's two tests of the play state are each a JZ over a near JMP to
; its RET: the six bytes that the first return offset, 2458h, leaves after
; the tests in their short forms (the RET at 24E2h lies out of a short
; jump's reach). The voice number of each record is read as [DI+31h].
; The skip's three results are put in AL and stored by one MOV [313Bh],AL
; before the RET; results 0 and 1 jump forward to the store, result 2 runs
; into it: the fourteen bytes between the loop's jump at 256Ch and the part
; mask at 2580h.
;
; Gap: the resume's voice loads on the second bank (24AAh-24D7h), whose
; three records with their channel numbers take three bytes more than the
; room between the return offsets 24A2h, 24AAh and 24B5h gives them.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

; ---------------------------------------------------------------------------
; The resume: the voices of every FM part loaded again, the song playing.
    gap_to 2441h
    offset_is 2441h
resume:
    cmp byte [0x31D6],0
    jz .stopped
    jmp near .done
.stopped:
    cmp byte [0x31D7],1
    jz .paused
    jmp near .done
.paused:
    call 0x0AC2
    offset_is 2458h
    mov di,0x3212
    mov byte [0x313C],1
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 2466h
    mov di,0x3252
    mov byte [0x313C],2
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 2474h
    mov byte [0x3163],1
    mov di,0x3292
    mov byte [0x313C],3
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 2487h
    mov di,0x34D2
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 2490h
    mov di,0x3512
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 2499h
    mov di,0x3552
    mov dl,[di+0x31]
    call 0x1B82
    offset_is 24A2h
    mov byte [0x3163],0
    call 0x0AAE
    offset_is 24AAh
    gap_to 24D8h                ; the second bank's three records
    offset_is 24D8h
    mov byte [0x31D7],0
    mov byte [0x31D6],1
.done:
    ret
    offset_is 24E3h

; ---------------------------------------------------------------------------
; The skip to bar AL: music steps, silent, until the bar counter reaches AL.
    gap_to 2540h
    offset_is 2540h
skip_to_bar:
    cmp byte [0x31AC],0xFF
    jz .ended
    cmp al,[0x31B0]
    jbe .there
    mov ah,[0x31AF]
    mov byte [0x31AF],0xFF
.step:
    push ax
    pushf
    cli
    call 0x09DF
    offset_is 255Ch
    call 0x2A82
    offset_is 255Fh
    popf
    pop ax
    cmp byte [0x31AC],0xFF
    jz .ended
    cmp al,[0x31B0]
    offset_is 256Ch
    ja .step
    mov [0x31AF],ah
    mov al,0
    jmp short .store
.there:
    mov al,1
    jmp short .store
.ended:
    mov al,2
.store:
    mov [0x313B],al
    ret
    offset_is 2580h
