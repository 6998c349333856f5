; The installation's resident-copy test (04E2h), number parser (0502h) and
; file-name copy (052Ch) at their offsets, every stated offset asserted with
; offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 04E2h
    offset_is 04E2h
check_resident:
    push ds
    push ax
    push bx
    xor ax,ax
    mov ds,ax
    lds bx,[0190h]              ; the INT 64h vector
    cmp word [bx+2],4D50h
    jnz .none
    cmp byte [bx+4],50h
    jnz .none
    stc
    jmp short .out
.none:
    clc
.out:
    pop bx
    pop ax
    pop ds
    ret
    offset_is 0502h
parse_number:
    mov bl,0
.digit:
    lodsb
    sub al,30h
    jb .end
    cmp al,9
    ja .end
    shl bl,1
    jc .over
    mov bh,bl
    shl bl,1
    jc .over
    shl bl,1
    jc .over
    add bl,bh
    jc .over
    add bl,al
    jc .over
    offset_is 0523h
    jmp .digit
.end:
    mov al,bl
    dec si
    clc
    ret
.over:
    stc
    ret
    offset_is 052Ch
copy_file_name:
    mov ah,0
.next:
    lodsb
    cmp al,21h
    jb .end
    cmp al,','
    jz .end
    stosb
    cmp al,5Ch
    jz .slash
    cmp al,'.'
    jz .dot
    offset_is 0540h
    jmp .next
.slash:
    mov ah,0
    offset_is 0544h
    jmp .next
.dot:
    mov ah,1
    offset_is 0548h
    jmp .next
.end:
    or ah,ah
    jnz .term
    mov al,'.'
    stosb
    mov ax,[es:bx]
    stosw
    mov al,[es:bx+2]
    stosb
.term:
    mov al,0
    stosb
    ret
