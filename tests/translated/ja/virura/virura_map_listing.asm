; The instructions of the map draws (00D6h-0676h, and the processor map
; draw's cells from 0C58h), rebuilt as a nasm listing at their offsets: the
; service through the EGC, the partial-row routines, the
; column save and put-back, the left column, the cell copies, the per-plane
; column copies and the strip save and put-back. Every offset that the
; driver's description states is asserted. The service, the start of the
; top-row routine and of the left column are given as steps: their
; instructions here are one encoding of those steps that meets the stated
; offsets (longer encodings where the steps leave bytes over, unreached
; filler after unconditional jumps), and the translation uses the same.
; Where the stated instruction counts of the EGC map draw exceed its steps,
; one-byte NOPs make up the difference (one in each stretch of the x
; adjustment, two before 0190h, one before 0230h) and the odd-x test is
; MOV AX / AND AX,1 / CMP AX,1 / JZ (four instructions in the 15 bytes before
; 020Ah); after the OUT of 4AEh in the shift pass two NOPs stand for the I/O
; delay, as in the block copy at 00C3h.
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
row_first   equ 0x59B3
row_end     equ 0x59B4
map_row     equ 0x59B5
map_x       equ 0x59B8
map_y       equ 0x59BA
map_width   equ 0x59BC
cells_left  equ 0x59C0
rows_left   equ 0x59C2
tile_lines  equ 0x59C4
tile_off    equ 0x59C5
col_off     equ 0x59C7
col_bytes   equ 0x59CD
col_lines   equ 0x59CE
attr_flag   equ 0x59DF
map_seg     equ 0x59B6
map_height  equ 0x59BE
last_x      equ 0x59C9
x_step      equ 0x59CB
saved       equ 0x59DC
egc_on      equ 0x004C
; 16 tile lines of two word moves and a line skip, unrolled from offset %1:
; line k (0-15) at %1 + 4k, its line skip at %1 + 4k + 2 (the inner entries
; of the unrolled copies lie on these offsets)
%macro rows16 1
%assign k 0
%rep 16
offset_is %1 + 4 * k
    movsw
offset_is %1 + 4 * k + 1
    movsw
offset_is %1 + 4 * k + 2
    add di, ax
%assign k k + 1
%endrep
%endmacro
egc_off     equ 0x0094
restore     equ 0x072C

gap_to 0x00D6            ; the map draw through the EGC
offset_is 0x00D6
    pusha
    push ds
    push es
    mov ax, si
    mov [cs:map_x], di
offset_is 0x00E0
    mov [cs:map_y], bx
    mov [cs:map_width], cx
    mov [cs:map_height], dx
    mov [cs:map_seg], ds
    mov si, 4
    or ax, ax
    jnz band_test
    cmp byte [cs:saved], 0
    jz settle
offset_is 0x0103
    push cs
    call restore
    jmp near service_exit
offset_is 0x010A
settle:                  ; one NOP in each stretch: see the note at the head
    mov ax, [cs:map_x]
    cmp ax, [cs:last_x]
    nop
    jnz x_moved
    test al, 1
    nop
    jz x_kept
    add ax, [cs:x_step]
    mov [cs:map_x], ax
    mov word [cs:x_step], 0
    nop
    jmp x_kept
x_moved:
    nop
    ja x_up
    mov word [cs:x_step], 0xFFFF
    jmp x_kept
x_up:
    mov word [cs:x_step], 1
x_kept:
    mov [cs:last_x], ax
    nop
band_test:
    cmp byte [cs:row_first], 0xFF
    jnz draw
    jmp near service_exit
gap_to 0x0159
offset_is 0x0159
draw:
    call strip_save
offset_is 0x015C
    call egc_on
offset_is 0x015F
    db 0x2E, 0x8B, 0x06       ; mov ax, [cs:map_y]
    dw map_y
    shr ax, 4
    mul word [cs:map_width]
    mov bx, [cs:map_x]
    shr bx, 2
    add ax, bx
    add si, ax
    mov ax, [cs:map_width]
    mul word [cs:map_height]
    mov bp, si
    add bp, ax
    xor dx, dx
    mov ax, [cs:map_x]
    and ax, 3
    nop
    nop
offset_is 0x0190
    or ax, ax
    jz first_placed
    inc si
    inc bp
    cmp ax, 3
    jz first_placed
    mov dx, 2
first_placed:
    push bp
    push si
    mov byte [cs:map_row], 0
    call 0x02B8
offset_is 0x01A9
    mov word [cs:rows_left], 12
    cmp byte [cs:tile_lines], 0x10
    jz full_row
    mov word [cs:rows_left], 11
full_row:
    mov word [cs:cells_left], 20
    push bp
    push si
    push dx
full_cell:
    call 0x0459
offset_is 0x01CC
    dec word [cs:cells_left]
offset_is 0x01D1
    jnz full_cell
    pop dx
    add dx, 0x0500
    inc byte [cs:map_row]
    pop si
    pop bp
    add si, [cs:map_width]
    add bp, [cs:map_width]
    dec word [cs:rows_left]
offset_is 0x01EE
    jnz full_row
    cmp byte [cs:tile_lines], 0x10
    jz no_bottom
    call 0x030D
offset_is 0x01FB
no_bottom:
    mov ax, [cs:map_x]
    and ax, 1
    cmp ax, 1
    jz odd_x
    jmp near finish
offset_is 0x020A
odd_x:
    call egc_off
offset_is 0x020D
    db 0x2E, 0x8A, 0x06       ; mov al, [cs:row_first]
    dw row_first
    mov ah, 0x50
    mul ah
    shl ax, 4
    mov si, ax
    mov di, ax
    push si
    push di
    mov al, [cs:row_end]
    sub al, [cs:row_first]
    mov ah, 0
    shl ax, 4
    mov cx, ax
    nop
offset_is 0x0230
    mov si, 0x4E83
    mov ax, 0xA800
    call 0x035E
offset_is 0x0239
    mov ax, 0xB000
    call 0x035E
offset_is 0x023F
    mov ax, 0xB800
    call 0x035E
offset_is 0x0245
    mov ax, 0xE000
    call 0x035E
offset_is 0x024B
    pop di
    pop si
    push di
    push cx
    call egc_on
offset_is 0x0252
    mov dx, 0x04AC
    mov ax, 0x0008
    out dx, ax
    mov dx, 0x04AE
    mov ax, 0x026F
    out dx, ax
    nop                       ; two that do nothing (an I/O delay), as at 00C3h
    nop
    pop cx
    pop di
    push di
    push cx
    mov ax, 0xA800
    mov ds, ax
    mov es, ax
    mov ax, cx
offset_is 0x026F
    mov dx, 40
    mul dx
    cld
    mov cx, ax
    rep movsw
    call egc_off
offset_is 0x027C
    pop cx
    pop di
    mov si, 0x4E83
    mov ax, 0xA800
    call 0x0335
offset_is 0x0287
    mov ax, 0xB000
    call 0x0335
offset_is 0x028D
    mov ax, 0xB800
    call 0x0335
offset_is 0x0293
    mov ax, 0xE000
    call 0x0335
offset_is 0x0299
finish:
    call egc_off
offset_is 0x029C
    pop si
    pop bp
    mov ax, [cs:map_seg]
    mov ds, ax
    call 0x0384
offset_is 0x02A7
    call strip_back
offset_is 0x02AA
service_exit:
    pop es
    pop ds
    popa
    mov di, [cs:map_x]
    mov bx, [cs:map_y]
    retf
offset_is 0x02B8         ; top partial tile row
    mov ax, [cs:map_y]
    and ax, 0x0F
    mov bx, 0x10
    sub bx, ax
    mov [cs:tile_lines], bl
    mov [cs:col_lines], bl
    cmp bl, 0x10
    jz row_ret
    mov ax, [cs:map_y]
    and ax, 0x0F
    shl ax, 2
    mov [cs:tile_off], ax
    push dx
    push bp
    push si
    mov word [cs:cells_left], 20
offset_is 0x02EB
row_cell:
    call cell_partial
offset_is 0x02EE
    dec word [cs:cells_left]
offset_is 0x02F3
    jnz row_cell
offset_is 0x02F5
    mov al, [cs:tile_lines]
    mov ah, 0x50
    mul ah
offset_is 0x02FD
    pop si
    pop bp
    add si, [cs:map_width]
    add bp, [cs:map_width]
    pop dx
    add dx, ax
offset_is 0x030C
row_ret:
    ret
offset_is 0x030D         ; bottom partial tile row
    mov al, 0x10
offset_is 0x030F
    sub al, [cs:tile_lines]
offset_is 0x0314
    jz row_ret
offset_is 0x0316
    mov [cs:tile_lines], al
    mov ax, [cs:tile_off]
    mov [cs:col_off], ax
    mov word [cs:tile_off], 0
    mov word [cs:cells_left], 20
offset_is 0x0330
    push dx
    push bp
    push si
offset_is 0x0333
    jmp row_cell

offset_is 0x0335         ; column put-back
    mov dx, [cs:map_x]
    and dx, 3
    cmp dx, 3
offset_is 0x0340
    jnz back_ret
offset_is 0x0342
    mov es, ax
offset_is 0x0344
    push di
offset_is 0x0345
    inc di
offset_is 0x0346
    push cx
    push si
offset_is 0x0348
back_byte:
    mov al, [cs:si]
offset_is 0x034B
    mov [es:di], al
offset_is 0x034E
    add si, 1
offset_is 0x0351
    add di, 0x50
offset_is 0x0354
    loop back_byte
offset_is 0x0356
    pop si
offset_is 0x0357
    add si, word 0x00C0
offset_is 0x035B
    pop cx
    pop di
offset_is 0x035D
back_ret:
    ret

offset_is 0x035E         ; column save
    mov dx, [cs:map_x]
offset_is 0x0363
    and dx, 3
offset_is 0x0366
    cmp dx, 3
offset_is 0x0369
    jnz save_ret
offset_is 0x036B
    push di
    push cx
    push si
offset_is 0x036E
    mov es, ax
offset_is 0x0370
save_byte:
    mov al, [es:di]
offset_is 0x0373
    mov [cs:si], al
offset_is 0x0376
    inc si
offset_is 0x0377
    add di, 0x50
offset_is 0x037A
    loop save_byte
offset_is 0x037C
    pop si
offset_is 0x037D
    add si, word 0x00C0
offset_is 0x0381
    pop cx
    pop di
offset_is 0x0383
save_ret:
    ret

offset_is 0x0384         ; left column
    mov byte [cs:col_bytes], 0
    mov ax, [cs:map_x]
    and ax, 3
offset_is 0x0391
    jz col_ret
    mov ah, 4
    sub ah, al
    mov [cs:col_bytes], ah
    mov byte [cs:map_row], 0
    xor dx, dx
    dec si
offset_is 0x03A5
    dec bp
    mov word [cs:rows_left], 12
    cmp byte [cs:col_lines], 0x10
    jz col_row
    call cell_cut
offset_is 0x03B8
    add si, [cs:map_width]
    add bp, [cs:map_width]
    mov word [cs:rows_left], 11
offset_is 0x03C9
col_row:
    push si
    push bp
offset_is 0x03CB
    call cell_column
offset_is 0x03CE
    pop bp
offset_is 0x03CF
    pop si
offset_is 0x03D0
    inc byte [cs:map_row]
offset_is 0x03D5
    add si, [cs:map_width]
offset_is 0x03DA
    add bp, [cs:map_width]
offset_is 0x03DF
    dec word [cs:rows_left]
offset_is 0x03E4
    jnz col_row
offset_is 0x03E6
    mov al, [cs:col_lines]
offset_is 0x03EA
    cmp al, 0x10
offset_is 0x03EC
    jz col_ret
offset_is 0x03EE
    mov ah, 0x10
offset_is 0x03F0
    sub ah, al
offset_is 0x03F2
    mov [cs:col_lines], ah
offset_is 0x03F7
    mov word [cs:col_off], 0
offset_is 0x03FE
    call cell_cut
offset_is 0x0401
col_ret:
    ret

offset_is 0x0402         ; one cell of a partial row through the EGC
cell_partial:
    lodsb
offset_is 0x0403
    cmp byte [cs:attr_flag], 0
offset_is 0x0409
    jz partial_window
offset_is 0x040B
    mov ah, [ds:bp]
offset_is 0x040F
    inc bp
offset_is 0x0410
    and ah, 0x40
offset_is 0x0413
    jnz partial_end
offset_is 0x0415
partial_window:
    mov ah, [cs:map_row]
offset_is 0x041A
    cmp ah, [cs:row_first]
offset_is 0x041F
    jb partial_end
offset_is 0x0421
    cmp ah, [cs:row_end]
offset_is 0x0426
    jnb partial_end
offset_is 0x0428
    push ds
    mov di, dx
    push si
    mov ah, 0
    shl ax, 6
    mov si, 0x3E80
    add si, [cs:tile_off]
    mov ch, 0
    cld
    add si, ax
    mov ax, 0xA800
    mov ds, ax
offset_is 0x0443
    mov es, ax
offset_is 0x0445
    mov cl, [cs:tile_lines]
offset_is 0x044A
    mov ax, 0x004C
offset_is 0x044D
partial_line:
    movsw
offset_is 0x044E
    movsw
offset_is 0x044F
    add di, ax
offset_is 0x0451
    loop partial_line
offset_is 0x0453
    pop si
offset_is 0x0454
    pop ds
offset_is 0x0455
partial_end:
    add dx, 4
offset_is 0x0458
    ret

offset_is 0x0459         ; one whole cell through the EGC, unrolled
    lodsb
    cmp byte [cs:attr_flag], 0
offset_is 0x0460
    jz whole_window
    mov ah, [ds:bp]
    inc bp
    and ah, 0x40
    jnz whole_end
whole_window:
    mov ah, [cs:map_row]
    cmp ah, [cs:row_first]
    jb whole_end
    cmp ah, [cs:row_end]
    jnb whole_end
    push ds
    mov di, dx
    mov ah, 0
    mov bx, si
    shl ax, 6
    add ax, 0x3E80
    mov si, ax
    mov ax, 0xA800
    mov ds, ax
    mov es, ax
    mov ax, 0x004C
offset_is 0x0498
    rows16 0x0498
offset_is 0x04D8
    mov si, bx
offset_is 0x04DA
    pop ds
offset_is 0x04DB
whole_end:
    add dx, 4
offset_is 0x04DE
    ret

offset_is 0x04DF         ; left-column cell of 16 lines
cell_column:
    cmp byte [cs:attr_flag], 0
offset_is 0x04E5
    jz column_window
offset_is 0x04E7
    mov ah, [ds:bp]
offset_is 0x04EB
    and ah, 0x40
offset_is 0x04EE
    jnz column_end
offset_is 0x04F0
column_window:
    mov ah, [cs:map_row]
offset_is 0x04F5
    cmp ah, [cs:row_first]
offset_is 0x04FA
    jb column_end
offset_is 0x04FC
    cmp ah, [cs:row_end]
offset_is 0x0501
    jnb column_end
offset_is 0x0503
    push ds
offset_is 0x0504
    push si
offset_is 0x0505
    mov al, [si]
offset_is 0x0507
    mov ah, 0
offset_is 0x0509
    shl ax, 6
    mov si, 0x3E80
    add si, ax
    mov ax, [cs:map_x]
    and ax, 3
    add si, ax
offset_is 0x051A
%assign plane 0
%rep 4
    mov di, dx
%if plane == 0
    mov ax, 0xA800
%elif plane == 1
    mov ax, 0xB000
%elif plane == 2
    mov ax, 0xB800
%else
    mov ax, 0xE000
%endif
    call copy16
offset_is 0x0522 + 8 * plane   ; its return offset
%assign plane plane + 1
%endrep
offset_is 0x053A
    pop si
offset_is 0x053B
    pop ds
offset_is 0x053C
column_end:
    add dx, 0x0500
offset_is 0x0540
    ret

offset_is 0x0541         ; cut left-column cell
cell_cut:
    cmp byte [cs:attr_flag], 0
offset_is 0x0547
    jz cut_window
offset_is 0x0549
    mov ah, [ds:bp]
offset_is 0x054D
    and ah, 0x40
offset_is 0x0550
    jnz cut_end
offset_is 0x0552
cut_window:
    mov ah, [cs:map_row]
offset_is 0x0557
    cmp ah, [cs:row_first]
offset_is 0x055C
    jb cut_end
offset_is 0x055E
    cmp ah, [cs:row_end]
offset_is 0x0563
    jnb cut_end
offset_is 0x0565
    push ds
offset_is 0x0566
    push bp
offset_is 0x0567
    push si
offset_is 0x0568
    mov al, [si]
offset_is 0x056A
    mov ah, 0
offset_is 0x056C
    shl ax, 6
offset_is 0x056F
    mov si, 0x3E80
offset_is 0x0572
    add si, ax
offset_is 0x0574
    mov ax, [cs:map_x]
offset_is 0x0578
    and ax, 3
offset_is 0x057B
    add ax, [cs:col_off]
offset_is 0x0580
    add si, ax
offset_is 0x0582
%assign plane 0
%rep 4
    mov di, dx
%if plane == 0
    mov ax, 0xA800
%elif plane == 1
    mov ax, 0xB000
%elif plane == 2
    mov ax, 0xB800
%else
    mov ax, 0xE000
%endif
    call copy_lines
offset_is 0x058A + 8 * plane   ; its return offset
%assign plane plane + 1
%endrep
offset_is 0x05A2
    pop si
offset_is 0x05A3
    pop bp
offset_is 0x05A4
    pop ds
offset_is 0x05A5
cut_end:
    mov ah, 0x50
offset_is 0x05A7
    mov al, [cs:col_lines]
offset_is 0x05AB
    mul ah
offset_is 0x05AD
    add dx, ax
offset_is 0x05AF
    ret

offset_is 0x05B0         ; one plane, grp_column_lines lines
copy_lines:
    push si
offset_is 0x05B1
    mov ds, ax
offset_is 0x05B3
    mov es, ax
offset_is 0x05B5
    mov cl, [cs:col_lines]
offset_is 0x05BA
lines_line:
    mov ax, si
offset_is 0x05BC
    mov bx, di
offset_is 0x05BE
    mov ch, [cs:col_bytes]
offset_is 0x05C3
lines_byte:
    movsb
offset_is 0x05C4
    dec ch
offset_is 0x05C6
    jnz lines_byte
offset_is 0x05C8
    mov si, ax
offset_is 0x05CA
    add si, 4
offset_is 0x05CD
    mov di, bx
offset_is 0x05CF
    add di, 0x50
offset_is 0x05D2
    dec cl
offset_is 0x05D4
    jnz lines_line
offset_is 0x05D6
    pop si
offset_is 0x05D7
    ret

offset_is 0x05D8         ; one plane, 16 lines
copy16:
    push si
offset_is 0x05D9
    mov ds, ax
offset_is 0x05DB
    mov es, ax
offset_is 0x05DD
    cld
offset_is 0x05DE
    mov cx, 16
offset_is 0x05E1
copy16_line:
    push cx
offset_is 0x05E2
    push di
offset_is 0x05E3
    push si
offset_is 0x05E4
    mov ch, 0
offset_is 0x05E6
    mov cl, [cs:col_bytes]
offset_is 0x05EB
copy16_byte:
    movsb
offset_is 0x05EC
    loop copy16_byte
offset_is 0x05EE
    pop si
offset_is 0x05EF
    add si, 4
offset_is 0x05F2
    pop di
offset_is 0x05F3
    add di, 0x50
offset_is 0x05F6
    pop cx
offset_is 0x05F7
    loop copy16_line
offset_is 0x05F9
    pop si
offset_is 0x05FA
    ret

offset_is 0x05FB         ; first 4 bytes of line 192 saved
strip_save:
    push si
offset_is 0x05FC
    push ds
offset_is 0x05FD
    mov si, 0x3C00
offset_is 0x0600
    mov di, 0x5483
offset_is 0x0603
    mov ax, cs
offset_is 0x0605
    mov es, ax
offset_is 0x0607
    mov ax, 0xA800
offset_is 0x060A
    mov ds, ax
offset_is 0x060C
    mov cx, 2
offset_is 0x060F
    rep movsw
offset_is 0x0611
    mov si, 0x3C00
    mov cx, 2
    mov ax, 0xB000
    mov ds, ax
offset_is 0x061C
    rep movsw
offset_is 0x061E
    mov si, 0x3C00
    mov cx, 2
    mov ax, 0xB800
    mov ds, ax
offset_is 0x0629
    rep movsw
offset_is 0x062B
    mov si, 0x3C00
    mov cx, 2
    mov ax, 0xE000
    mov ds, ax
offset_is 0x0636
    rep movsw
offset_is 0x0638
    pop ds
offset_is 0x0639
    pop si
offset_is 0x063A
    ret

offset_is 0x063B         ; first 4 bytes of line 192 put back
strip_back:
    mov ax, cs
    mov ds, ax
offset_is 0x063F
    mov si, 0x5483
offset_is 0x0642
    mov di, 0x3C00
offset_is 0x0645
    mov ax, 0xA800
offset_is 0x0648
    mov es, ax
offset_is 0x064A
    mov cx, 2
offset_is 0x064D
    rep movsw
offset_is 0x064F
    mov di, 0x3C00
    mov ax, 0xB000
    mov es, ax
    mov cx, 2
    rep movsw
offset_is 0x065C
    mov di, 0x3C00
    mov ax, 0xB800
    mov es, ax
    mov cx, 2
    rep movsw
offset_is 0x0669
    mov di, 0x3C00
    mov ax, 0xE000
    mov es, ax
    mov cx, 2
    rep movsw
offset_is 0x0676
    ret

gap_to 0x0AD8            ; the map draw by the processor
offset_is 0x0AD8
    pusha
    push ds
    push es
    mov [cs:map_x], di
    mov [cs:map_y], bx
    mov [cs:map_width], cx
    mov [cs:map_height], dx
    mov [cs:map_seg], ds
    db 0x2E, 0x8B, 0x06       ; mov ax, [cs:map_y]
    dw map_y
    shr ax, 4
    mul word [cs:map_width]
    mov si, ax
    mov ax, [cs:map_x]
    shr ax, 2
    add si, ax
    add si, 4
    mov ax, [cs:map_width]
    mul word [cs:map_height]
    mov bp, si
    add bp, ax
    xor dx, dx
    db 0x2E, 0x8B, 0x06       ; mov ax, [cs:map_x]
    dw map_x
    and ax, 3
    mov [cs:col_bytes], al
    or ax, ax                 ; the test of its own, then two NOPs: the head's
    nop                       ; stated 28 instructions in its 100 bytes
    nop
    jz cpu_top
    inc si
    inc bp
    mov dx, 4
    sub dx, ax
cpu_top:
    push bp
    push si
    call 0x0BB2
offset_is 0x0B3C
    mov word [cs:rows_left], 12
    cmp byte [cs:tile_lines], 0x10
    jz cpu_band
    mov word [cs:rows_left], 11
cpu_band:
    mov word [cs:cells_left], 20
    cmp byte [cs:col_bytes], 0
    jz cpu_band_cells
    mov word [cs:cells_left], 19
cpu_band_cells:
    push bp
    push si
    push dx
cpu_cell:
    call 0x0E8E
offset_is 0x0B6E
    dec word [cs:cells_left]
offset_is 0x0B73
    jnz cpu_cell
    cmp byte [cs:col_bytes], 0
    jz cpu_band_end
    call 0x0D18
offset_is 0x0B80
cpu_band_end:
    pop dx
    add dx, 0x0500
    pop si
    pop bp
    add si, [cs:map_width]
    add bp, [cs:map_width]
    dec word [cs:rows_left]
offset_is 0x0B96
    jnz cpu_band
    cmp byte [cs:tile_lines], 0x10
    jz cpu_column
    call 0x0C21
offset_is 0x0BA3
cpu_column:
    pop si
    pop bp
    mov ax, [cs:map_seg]
    mov ds, ax
    call 0x0FE8
offset_is 0x0BAE
    pop es
    pop ds
    popa
    retf
offset_is 0x0BB2         ; the top partial band
    mov ax, [cs:map_y]
    and ax, 0x0F
    mov bx, 0x10
    sub bx, ax
offset_is 0x0BBE
    mov [cs:tile_lines], bl
    mov [cs:col_lines], bl
    cmp bl, 0x10
    jz band_ret
    mov ax, [cs:map_y]
    and ax, 0x0F
    shl ax, 2
    mov [cs:tile_off], ax
    push dx
    push bp
    push si
    mov word [cs:cells_left], 20
    cmp byte [cs:col_bytes], 0
    jz band_cell
    mov word [cs:cells_left], 19
offset_is 0x0BF4
band_cell:
    call 0x0C58
offset_is 0x0BF7
    dec word [cs:cells_left]
offset_is 0x0BFC
    jnz band_cell
    cmp byte [cs:col_bytes], 0
    jz band_close
    call 0x0CB1
offset_is 0x0C09
band_close:
    mov al, [cs:tile_lines]
    mov ah, 0x50
offset_is 0x0C0F
    mul ah
    pop si
    pop bp
    add si, [cs:map_width]
    add bp, [cs:map_width]
    pop dx
    add dx, ax
offset_is 0x0C20
band_ret:
    ret
offset_is 0x0C21         ; the bottom partial band
    mov al, 0x10
    sub al, [cs:tile_lines]
offset_is 0x0C28
    jz band_ret
    mov [cs:tile_lines], al
    mov ax, [cs:tile_off]
    mov [cs:col_off], ax
    mov word [cs:tile_off], 0
    push dx
    push bp
offset_is 0x0C3F
    push si
    mov word [cs:cells_left], 20
    cmp byte [cs:col_bytes], 0
offset_is 0x0C4D
    jz band_cell
    mov word [cs:cells_left], 19
offset_is 0x0C56
    jmp band_cell

gap_to 0x0C58            ; marked cell of a partial row
%macro marked_cell 3     ; (the per-plane helper, the line offset or not: named for the reader), the end label
    lodsb
    mov ah, [ds:bp]
    inc bp
    and ah, 0x40
    jz %3
    push ds
    push si
    mov ah, 0x40
%endmacro
offset_is 0x0C58
    marked_cell lines4, 1, c58_end
offset_is 0x0C67
    mul ah
    mov si, 0x3E80
    add si, [cs:tile_off]
    add si, ax
offset_is 0x0C73
    cld
    xor ch, ch
    mov bx, si
    mov ax, 0xA800
    call lines4
offset_is 0x0C7E
    mov si, bx
    mov ax, 0xB000
    call lines4
offset_is 0x0C86
    mov si, bx
    mov ax, 0xB800
    call lines4
offset_is 0x0C8E
    mov si, bx
    mov ax, 0xE000
    call lines4
offset_is 0x0C96
    pop si
    pop ds
offset_is 0x0C98
c58_end:
    add dx, 4
offset_is 0x0C9B
    ret
offset_is 0x0C9C
lines4:
    mov di, dx
    mov ds, ax
    mov es, ax
    mov cl, [cs:tile_lines]
    mov ax, 0x004C
lines4_line:
    movsw
    movsw
    add di, ax
offset_is 0x0CAE
    loop lines4_line
offset_is 0x0CB0
    ret
offset_is 0x0CB1         ; marked right cell of a partial row
    lodsb
offset_is 0x0CB2
    mov ah, [ds:bp]
offset_is 0x0CB6
    inc bp
offset_is 0x0CB7
    and ah, 0x40
offset_is 0x0CBA
    jz cb1_end
offset_is 0x0CBC
    push ds
offset_is 0x0CBD
    push si
offset_is 0x0CBE
    mov ah, 0x40
offset_is 0x0CC0
    mul ah
offset_is 0x0CC2
    mov si, 0x3E80
offset_is 0x0CC5
    add si, [cs:tile_off]
offset_is 0x0CCA
    add si, ax
offset_is 0x0CCC
    cld
offset_is 0x0CCD
    xor ch, ch
offset_is 0x0CCF
    mov bx, si
offset_is 0x0CD1
    mov ax, 0xA800
offset_is 0x0CD4
    call linesb
offset_is 0x0CD7
    mov si, bx
    mov ax, 0xB000
    call linesb
offset_is 0x0CDF
    mov si, bx
    mov ax, 0xB800
    call linesb
offset_is 0x0CE7
    mov si, bx
    mov ax, 0xE000
    call linesb
offset_is 0x0CEF
    pop si
offset_is 0x0CF0
    pop ds
offset_is 0x0CF1
cb1_end:
    add dx, 4
offset_is 0x0CF4
    ret
offset_is 0x0CF5
linesb:
    mov di, dx
    mov ds, ax
    mov es, ax
    mov cl, [cs:tile_lines]
offset_is 0x0D00
linesb_line:
    push cx
    mov ax, di
    push si
    mov cl, [cs:col_bytes]
    rep movsb
    pop si
    add si, 4
    mov di, ax
    add di, 0x50
    pop cx
offset_is 0x0D15
    loop linesb_line
offset_is 0x0D17
    ret
offset_is 0x0D18         ; marked right cell of a full row
    marked_cell 0x0D54, 0, d18_end
offset_is 0x0D27
    mul ah
    add ax, 0x3E80
    mov si, ax
    mov bx, ax
    mov ax, 0xA800
    call 0x0D54
offset_is 0x0D36
    mov si, bx
    mov ax, 0xB000
    call 0x0D54
offset_is 0x0D3E
    mov si, bx
    mov ax, 0xB800
    call 0x0D54
offset_is 0x0D46
    mov si, bx
    mov ax, 0xE000
    call 0x0D54
offset_is 0x0D4E
    pop si
    pop ds
offset_is 0x0D50
d18_end:
    add dx, 4
offset_is 0x0D53
    ret
offset_is 0x0D54         ; its 16 lines (run natively)

gap_to 0x0E8E            ; marked whole cell, unrolled
offset_is 0x0E8E
    lodsb
offset_is 0x0E8F
    mov ah, [ds:bp]
offset_is 0x0E93
    inc bp
offset_is 0x0E94
    and ah, 0x40
offset_is 0x0E97
    jnz whole_copy
offset_is 0x0E99
    jmp near whole_skip
offset_is 0x0E9C
whole_copy:
    push ds
    mov cx, si
    mov ah, 0x40
    mul ah
    cld
    mov di, dx
    add ax, 0x3E80
    mov si, ax
    mov bx, ax
offset_is 0x0EAD
    mov ax, 0xA800
offset_is 0x0EB0
    mov es, ax
offset_is 0x0EB2
    mov ds, ax
offset_is 0x0EB4
    mov ax, 0x004C
offset_is 0x0EB7
    rows16 0x0EB7
offset_is 0x0EF7
    mov si, bx
    mov di, dx
    mov ax, 0xB000
offset_is 0x0EFE
    mov es, ax
offset_is 0x0F00
    mov ds, ax
offset_is 0x0F02
    mov ax, 0x004C
offset_is 0x0F05
    rows16 0x0F05
offset_is 0x0F45
    mov si, bx
    mov di, dx
    mov ax, 0xB800
offset_is 0x0F4C
    mov es, ax
offset_is 0x0F4E
    mov ds, ax
offset_is 0x0F50
    mov ax, 0x004C
offset_is 0x0F53
    rows16 0x0F53
offset_is 0x0F93
    mov si, bx
    mov di, dx
    mov ax, 0xE000
offset_is 0x0F9A
    mov es, ax
offset_is 0x0F9C
    mov ds, ax
offset_is 0x0F9E
    mov ax, 0x004C
offset_is 0x0FA1
    rows16 0x0FA1
offset_is 0x0FE1
    mov si, cx
offset_is 0x0FE3
    pop ds
offset_is 0x0FE4
whole_skip:
    add dx, 4
offset_is 0x0FE7
    ret

offset_is 0x0FE8         ; the left partial column of the processor map draw
    mov byte [cs:col_bytes], 0
    mov ax, [cs:map_x]
    and ax, 3
    jz column_ret
    mov ah, 4
    sub ah, al
    mov [cs:col_bytes], ah
    mov byte [cs:map_row], 0
    dec si
    dec bp
    xor dx, dx
    mov word [cs:rows_left], 12
    cmp byte [cs:col_lines], 0x10
    jz column_row
    call 0x1075
offset_is 0x101C
    add si, [cs:map_width]
    add bp, [cs:map_width]
    mov word [cs:rows_left], 11
column_row:
    push si
    push bp
    call 0x1066
offset_is 0x1032
    pop bp
    pop si
    inc byte [cs:map_row]
    add si, [cs:map_width]
    add bp, [cs:map_width]
    dec word [cs:rows_left]
offset_is 0x1048
    jnz column_row
    mov al, [cs:col_lines]
    cmp al, 0x10
    jz column_ret
    mov ah, 0x10
    sub ah, al
    mov [cs:col_lines], ah
    mov word [cs:col_off], 0
    call 0x1075
offset_is 0x1065
column_ret:
    ret

offset_is 0x1066         ; marked left cells of the processor map draw
    mov ah, [ds:bp]
offset_is 0x106A
    and ah, 0x40
offset_is 0x106D
    jz left_skip
offset_is 0x106F
    jmp near 0x0503
offset_is 0x1072
left_skip:
    jmp near 0x053C
offset_is 0x1075
    mov ah, [ds:bp]
    and ah, 0x40
    jz cut_skip
offset_is 0x107E
    jmp near 0x0565
offset_is 0x1081
cut_skip:
    jmp near 0x05A5
offset_is 0x1084
