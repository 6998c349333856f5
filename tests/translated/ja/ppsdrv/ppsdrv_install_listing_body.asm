; The installation (025Ch) with the routines it calls, at their offsets,
; every stated offset asserted with offset_is: the end of the install with
; a data file (from the read's INT on, below 025Ch, where the read cannot
; overwrite it) and the read-error exit at 0222h, the option loop, the
; install with a file, the load into a resident copy, the own command tail
; (039Bh), the data file's open and search through the PMD directories
; (03B2h), the install without a file, the removal, the resident-copy test
; (04E2h), the number parser (0502h), the file-name copy (052Ch), the error
; exit at 0571h and its message stubs.
;
; Forms chosen where the room fixes them: a conditional transfer to code
; beyond a short jump's reach as the opposite short jump over a near JMP;
; the read's registers set before the backward jump at 0349h and its INT
; the first byte at 01EBh; the close's handle and the fit flag after the
; read in DS (the PSP, the program's own segment, unless a search left the
; environment's there); the removal's old vector by LES; the own tail's
; copy by MOVSB with a test of the byte copied; the directory copy testing
; the byte at SI for 00h before its LODSB; AX := 0 as XOR AX,AX. Bytes that
; no path runs (after an unconditional transfer, before the next label) are
; gaps where the stated instructions leave room over.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 01EBh
    offset_is 01EBh
file_read:
    int 21h                     ; read the file over the installation code
    jc read_error
    push ax
    mov bx,[022Fh]
    mov ah,3Eh
    int 21h
    xor ax,ax
    mov es,ax
    mov word [es:0190h],0103h
    mov [es:0192h],cs
    mov dx,0231h
    mov ah,09h
    int 21h
    pop ax
    shr ax,4
    pop dx
    cmp byte [022Eh],1
    jnz .keep
    add dx,ax
.keep:
    mov ax,3100h
    int 21h
    offset_is 0222h
read_error:
    mov dx,0242h
    mov ah,09h
    int 21h
    mov ax,4C01h
    int 21h
    offset_is 022Eh
    gap_to 025Ch
    offset_is 025Ch
install:
    mov ax,cs
    mov es,ax
    push ds
    mov ds,ax
    mov dx,059Ch
    mov ah,09h
    int 21h
    pop ds
    mov ax,[002Ch]
    mov [cs:0867h],ax
    mov si,0080h
    cmp byte [si],0
    jnz .options
    jmp near no_file
.options:
    inc si
.space:
    cmp byte [si],20h
    offset_is 0281h
    jz .options
    lodsb
    cmp al,20h
    jnb .more
    jmp near no_file
.more:
    cmp al,'/'
    jz .option
    cmp al,'-'
    jnz .name
.option:
    lodsb
    cmp al,'0'
    jb .bad_option
    cmp al,'9'
    jbe .size
    and al,0DFh
    cmp al,52h
    jnz .not_r
    jmp near remove
.not_r:
    cmp al,46h
    jz .fit
.bad_option:
    mov dx,0604h
    jmp near error_exit
.fit:
    call check_resident
    offset_is 02B2h
    jnc .fit_ok
    jmp near stub_resident
.fit_ok:
    mov byte [cs:022Eh],1
    offset_is 02BDh
    jmp short .space
.size:
    call check_resident
    offset_is 02C2h
    jnc .size_ok
    jmp near stub_resident
.size_ok:
    dec si
    call parse_number
    offset_is 02CBh
    jc .bad_size
    or al,al
    jz .bad_size
    cmp al,3Fh
    jbe .size_set
.bad_size:
    mov dx,073Ch
    jmp near error_exit
    gap_to 02DEh
.size_set:
    mov ah,al
    mov al,0
    shl ax,1
    shl ax,1
    mov [cs:01E9h],ax
    offset_is 02EAh
    jmp short .space
.name:
    dec si
    call check_resident
    offset_is 02F0h
    jc load_resident
    mov di,0869h
    mov bx,0855h
    call copy_file_name
    offset_is 02FBh
    mov ax,ds
    mov es,ax
    mov ax,cs
    mov ds,ax
    call set_psp_tail
    offset_is 0306h
    mov es,[0867h]
    mov dx,0869h
    call open_data_file
    offset_is 0310h
    jnc .opened
    jmp near stub_not_found
    gap_to 0318h
.opened:
    mov es,[cs:0867h]
    mov ah,49h
    int 21h
    mov word [cs:01E7h],025Ch
    mov ax,026Ch
    cmp byte [cs:022Eh],1
    jz .fit_size
    add ax,[cs:01E9h]
.fit_size:
    shr ax,4
    push ax
    mov bx,[cs:022Fh]
    mov cx,0FC00h
    mov dx,025Ch
    mov ah,3Fh
    offset_is 0349h
    jmp near file_read
load_resident:
    mov di,0869h
    mov bx,0855h
    call copy_file_name
    offset_is 0355h
    mov es,[0867h]
    mov dx,0869h
    call open_data_file
    offset_is 035Fh
    jnc .opened
    jmp near stub_not_found
.opened:
    mov ah,04h
    int 64h                     ; DS:DX = the resident buffer, CX = its size
    inc cx
    mov bx,[cs:022Fh]
    push cx
    mov ah,3Fh
    int 21h
    jnc .read
    offset_is 0375h
    jmp near read_error
.read:
    push ax
    mov bx,[cs:022Fh]
    mov ah,3Eh
    int 21h
    pop ax
    pop cx
    cmp ax,cx
    jnz .fits
    jmp near stub_too_large
.fits:
    mov dx,0720h
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h
    offset_is 039Bh
set_psp_tail:
    push ax
    push si
    push di
    mov di,0080h
    mov al,0Fh
    stosb
    mov si,0858h
.copy:
    movsb
    cmp byte [si-1],0
    offset_is 03ACh
    jnz .copy
    pop di
    pop si
    pop ax
    ret
    offset_is 03B2h
open_data_file:
    push es
    push ds
    push dx
    mov ax,3D00h
    int 21h
    pop dx
    pop ds
    pop es
    jc .search
    mov [cs:022Fh],ax
    ret
    gap_to 03CAh
.search:
    push ds
    push es
    pop ds
    pop es
    mov bx,dx
.base:
    mov al,[es:bx]
    inc bx
    or al,al
    jz .based
    cmp al,':'
    jz .after
    cmp al,5Ch
    jz .after
    offset_is 03E0h
    jmp short .base
.after:
    mov dx,bx
    offset_is 03E4h
    jmp short .base
.based:
    mov bx,dx
    xor si,si
.variable:
    cmp word [si],4D50h         ; "PM"
    jnz .skip
    cmp word [si+2],3D44h       ; "D="
    jz .found
.skip:
    lodsb
    or al,al
    offset_is 03FAh
    jnz .skip
    cmp byte [si],0
    offset_is 03FFh
    jnz .variable
    stc
    ret
.found:
    add si,4
.directory:
    mov di,08E9h
.copy:
    cmp byte [si],0
    jz .copied
    lodsb
    cmp al,';'
    jz .copied
    mov [cs:di],al
    inc di
    offset_is 0417h
    jmp short .copy
.copied:
    cmp byte [cs:di-1],5Ch
    jz .slashed
    mov al,5Ch
    mov [cs:di],al
    inc di
.slashed:
    push bx
.append:
    mov al,[es:bx]
    mov [cs:di],al
    inc bx
    inc di
    or al,al
    offset_is 0431h
    jnz .append
    pop bx
    push ds
    push es
    push bx
    push si
    mov ax,cs
    mov ds,ax
    mov dx,08E9h
    mov ax,3D00h
    int 21h
    pop si
    pop bx
    pop es
    pop ds
    jnc .opened
    cmp byte [si],0
    offset_is 044Dh
    jnz .directory
    stc
    ret
.opened:
    mov [cs:022Fh],ax
    ret
    offset_is 0456h
no_file:
    call check_resident
    offset_is 0459h
    jnc .none
    jmp near stub_already
.none:
    cmp byte [022Eh],1
    jnz .plain
    jmp near stub_fit_no_file
.plain:
    mov ax,ds
    mov es,ax
    mov ax,cs
    mov ds,ax
    call set_psp_tail
    offset_is 0473h
    mov es,[0867h]
    mov ah,49h
    int 21h
    xor ax,ax
    mov es,ax
    mov word [es:0190h],0103h
    mov [es:0192h],cs
    mov dx,0231h
    mov ah,09h
    int 21h
    mov dx,01EBh
    mov [01E7h],dx
    add dx,[01E9h]
    add dx,10h
    shr dx,1
    shr dx,1
    shr dx,1
    shr dx,1
    mov ax,3100h
    int 21h
    offset_is 04ADh
remove:
    call check_resident
    offset_is 04B0h
    jc .resident
    jmp near stub_not_resident
.resident:
    xor ax,ax
    mov ds,ax
    lds bx,[0190h]              ; the INT 64h vector
    push ds
    les dx,[bx+5]               ; the resident copy's old vector
    xor ax,ax
    mov ds,ax
    mov [0190h],dx
    mov [0192h],es
    pop es
    mov ah,49h
    int 21h
    mov dx,070Bh
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h
    mov ax,4C00h
    int 21h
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
    gap_to 0571h
    offset_is 0571h
error_exit:
    mov ax,cs
    mov ds,ax
    mov ah,09h
    int 21h
    mov ax,4C02h
    int 21h
    offset_is 057Eh
stub_not_resident:
    mov dx,076Eh
    offset_is 0581h
    jmp short error_exit
    offset_is 0583h
stub_already:
    mov dx,078Bh
    offset_is 0586h
    jmp short error_exit
    offset_is 0588h
stub_not_found:
    mov dx,07C4h
    offset_is 058Bh
    jmp short error_exit
    offset_is 058Dh
stub_fit_no_file:
    mov dx,07E1h
    offset_is 0590h
    jmp short error_exit
    offset_is 0592h
stub_resident:
    mov dx,0804h
    offset_is 0595h
    jmp short error_exit
    offset_is 0597h
stub_too_large:
    mov dx,0837h
    offset_is 059Ah
    jmp short error_exit
    offset_is 059Ch
