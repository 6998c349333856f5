; The block layer's instructions rebuilt at their offsets in the image:
; the screen block copy, the partial bands and their cell copy, the
; unrolled whole-cell copy, the left edge column with its cells and the two
; plane column copies. Every offset the driver's description states
; (entries, return offsets, loop jumps, the ends of the routines) is
; asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif

; The tests of both left edge cells: the attribute, then the row window.
%macro edge_tests 0
    cmp byte [cs:attr], 0
    jz short .row
    mov ah, [ds:bp]
    and ah, 0x40
    jnz short .end
.row:
    mov ah, [cs:row]
    cmp ah, [cs:row_first]
    jb short .end
    cmp ah, [cs:row_end]
    jnb short .end
%endmacro
; One plane of the partial band's cell: %1 the plane's number, %2 the
; offset of its PUSH SI, %3 its segment, %4 the offset of its row loop's
; jump (the second plane's MOV DI,DX ends at 033Fh).
%macro band_plane 4
offset_is %2
    push si
    mov di, dx
%if %1 == 1
offset_is 0x033F
%endif
    mov ax, %3
    mov ds, ax
    mov es, ax
    mov ch, 0
    mov cl, [cs:lines]
    mov ax, 0x4C
.rows%1:
    movsw
    movsw
    add di, ax
offset_is %4
    loop .rows%1
    pop si
%endmacro
; One plane of the unrolled stream: its set-up at %1 (segment %2), then 16
; rows of two word moves and the line step from %3 on.
%macro whole_plane 3
offset_is %1
    mov ax, %2
    mov es, ax
offset_is %1 + 5
    mov ds, ax
offset_is %1 + 7
    mov ax, 0x004C
%assign row_at %3
%rep 16
offset_is row_at
    movsw
    movsw
offset_is row_at + 2
    add di, ax
%assign row_at row_at + 4
%endrep
%endmacro
; One plane of a left edge cell: segment %1 into the column copy %2,
; returning at %3.
%macro edge_plane 3
    mov ax, %1
    mov di, dx
    call %2
offset_is %3
%endmacro

cpu 186
row_first equ 0x5966
row_end equ 0x5967
row equ 0x5968
x equ 0x596B
y equ 0x596D
map_seg equ 0x5969
w equ 0x596F
h equ 0x5971
cells equ 0x5973
bands equ 0x5975
lines equ 0x5977
tile_row equ 0x5978
edge_row equ 0x597A
last_x equ 0x597C
x_step equ 0x597E
edge_width equ 0x5980
edge_lines equ 0x5981
tiles_locked equ 0x598F
attr equ 0x5992

gap_to 0x004C
offset_is 0x004C        ; screen block copy
    push ds
    push es
    call plane_copy
offset_is 0x0051
    mov ax, ds
    add ax, 0x0800
    mov ds, ax
    mov ax, es
    add ax, 0x0800
    mov es, ax
    call plane_copy
offset_is 0x0062
    mov ax, ds
    add ax, 0x0800
    mov ds, ax
    mov ax, es
    add ax, 0x0800
    mov es, ax
    call plane_copy
offset_is 0x0073
    mov ax, ds
    add ax, 0x2800
    mov ds, ax
    mov ax, es
    add ax, 0x2800
    mov es, ax
    call plane_copy
offset_is 0x0084
    pop es
    pop ds
    ret
offset_is 0x0087
plane_copy:
    push si
    push di
    cld
    mov cx, 0x1E00
    rep movsw
    pop di
    pop si
    ret
offset_is 0x0092

gap_to 0x00B0
offset_is 0x00B0        ; block map draw
    pusha
    push ds
    push es
    mov ax, si
    mov [cs:x], di
    mov [cs:y], bx
    mov [cs:w], cx
    mov [cs:h], dx
    mov [cs:map_seg], ds
    mov si, 4
    or ax, ax
    jnz short .window
    cmp byte [cs:tiles_locked], 0
    jz short .settle
    push cs
    call view_restore
offset_is 0x00E1
    jmp .leave
.settle:
    mov ax, [cs:x]
    mov bx, [cs:last_x]
    cmp ax, bx
    jz short .odd_x
    mov cx, 1
    sub bx, ax
    jb short .store_step
    mov cx, 0xFFFF
.store_step:
    mov [cs:x_step], cx
    jmp short .keep_x
offset_is 0x0102
.odd_x:
    ; an odd x that repeats moves one byte in the last direction and uses
    ; the step up (the forms give the stated counts, three for the test and
    ; eight with the move, and fill the room to 016Fh with the plan)
    and ax, 1
    or ax, ax
    jz short .keep_x
    mov ax, [cs:x]
    add ax, [cs:x_step]
    mov [cs:x], ax
    mov ax, 0
    mov [cs:x_step], ax
.keep_x:
    mov ax, [cs:x]
    mov [cs:last_x], ax
.window:
    cmp byte [cs:row_first], 0xFF
    jnz short .plan
    jmp .leave
.plan:
    ; SI = 4 + (y >> 4) W + (x >> 2), BP = SI + W H; one cell further and
    ; DX = 4 - (x AND 3) when x AND 3 is not 0 (18 instructions: the shift
    ; by four one bit at a time; SI and BP stepped by ADD in the room left)
    mov ax, [cs:y]
    shr ax, 1
    shr ax, 1
    shr ax, 1
    shr ax, 1
    mul word [cs:w]
    add si, ax
    mov ax, [cs:x]
    shr ax, 2
    add si, ax
    mov bp, si
    mov ax, [cs:w]
    mul word [cs:h]
    add bp, ax
    xor dx, dx
    mov ax, [cs:x]
    and ax, 3
    jz short .first_band
    add si, 1
    add bp, 1
    mov dx, 4
    sub dx, ax
.first_band:
offset_is 0x016F
    push bp
    push si
    mov byte [cs:row], 0
    call 0x01E5
offset_is 0x017A
    mov word [cs:bands], 12
    cmp byte [cs:lines], 0x10
    jz short .bands
    mov word [cs:bands], 11
offset_is 0x0190
.bands:
    mov word [cs:cells], 20
    push bp
    push si
    push dx
.cells:
    call 0x0393
offset_is 0x019D
    dec word [cs:cells]
offset_is 0x01A2
    jnz .cells
    pop dx
    add dx, 0x0500
    inc byte [cs:row]
    pop si
    pop bp
    add si, [cs:w]
    add bp, [cs:w]
    dec word [cs:bands]
offset_is 0x01BF
    jnz .bands
    cmp byte [cs:lines], 0x10
    jz short .edge
    call 0x023A
offset_is 0x01CC
.edge:
    pop si
    pop bp
    mov ax, [cs:map_seg]
    mov ds, ax
    call 0x0262
offset_is 0x01D7
.leave:
    pop es
    pop ds
    popa
    mov di, [cs:x]
    mov bx, [cs:y]
    retf
offset_is 0x01E5
offset_is 0x01E5        ; top partial band
    mov ax, [cs:y]
    and ax, 0x0F
    mov bx, 0x10
    sub bx, ax
    mov [cs:lines], bl
    mov [cs:edge_lines], bl
    cmp bl, 0x10
    jz short band_ret
    mov ax, [cs:y]
    and ax, 0x0F
    shl ax, 2
    mov [cs:tile_row], ax
    push dx
    push bp
    push si
    mov word [cs:cells], 20
offset_is 0x0218
band_loop:
    call band_cell
offset_is 0x021B
    dec word [cs:cells]
offset_is 0x0220
    jnz band_loop
    mov al, [cs:lines]
    mov ah, 0x50
    mul ah
    pop si
    pop bp
    add si, [cs:w]
    add bp, [cs:w]
    pop dx
    add dx, ax
offset_is 0x0239
band_ret:
    ret
offset_is 0x023A        ; bottom partial band
    mov al, 0x10
    sub al, [cs:lines]
offset_is 0x0241
    jz band_ret
    mov [cs:lines], al
    mov ax, [cs:tile_row]
    mov [cs:edge_row], ax
    mov word [cs:tile_row], 0
    mov word [cs:cells], 20
    push dx
    push bp
    push si
offset_is 0x0260
    jmp short band_loop
offset_is 0x0262        ; left edge column
    mov byte [cs:edge_width], 0
    mov ax, [cs:x]
    and ax, 3
    jz short edge_ret
    mov ah, 4
    sub ah, al
    mov [cs:edge_width], ah
    mov byte [cs:row], 0
offset_is 0x0280
    dec si
    dec bp
    xor dx, dx
    mov word [cs:bands], 12
    cmp byte [cs:edge_lines], 0x10
    jz short edge_bands
    call edge_part
offset_is 0x0296
    add si, [cs:w]
    add bp, [cs:w]
    mov word [cs:bands], 11
edge_bands:
    push si
    push bp
    call edge_whole
offset_is 0x02AC
    pop bp
    pop si
    inc byte [cs:row]
    add si, [cs:w]
    add bp, [cs:w]
    dec word [cs:bands]
offset_is 0x02C2
    jnz edge_bands
    mov al, [cs:edge_lines]
    cmp al, 0x10
    jz short edge_ret
    mov ah, 0x10
    sub ah, al
offset_is 0x02D0
    mov [cs:edge_lines], ah
    mov word [cs:edge_row], 0
    call edge_part
offset_is 0x02DF
edge_ret:
    ret
offset_is 0x02E0        ; cell of a partial band
band_cell:
    lodsb
    cmp byte [cs:attr], 0
    jz short .row
    mov ah, [ds:bp]
    inc bp
    and ah, 0x40
    jz short .row
    jmp near .end
.row:
    mov ah, [cs:row]
    cmp ah, [cs:row_first]
offset_is 0x0300
    jnb short .end_row
    jmp near .end
offset_is 0x0305
.end_row:
    cmp ah, [cs:row_end]
    jb short .copy
    jmp near .end
.copy:
    push ds
    push si
    mov ah, 0
    shl ax, 6
    mov si, 0x3E80
    add ax, [cs:tile_row]
    add si, ax
offset_is 0x0320
    cld
    band_plane 0, 0x0321, 0xA800, 0x0339
    band_plane 1, 0x033C, 0xB000, 0x0354
    band_plane 2, 0x0357, 0xB800, 0x036F
    band_plane 3, 0x0372, 0xE000, 0x038A
    pop si
    pop ds
offset_is 0x038F
.end:
    add dx, 4
offset_is 0x0392
    ret
offset_is 0x0393        ; whole cell, four planes
whole_cell:
    lodsb
    cmp byte [cs:attr], 0
    jz short .row
    mov ah, [ds:bp]
    inc bp
    and ah, 0x40
    jz short .row
    jmp near cell_end
.row:
    mov ah, [cs:row]
    cmp ah, [cs:row_first]
    jnb short .end_row
    jmp near cell_end
.end_row:
    cmp ah, [cs:row_end]
    jb short .copy
    jmp near cell_end
.copy:
    push ds
    mov bx, si
    mov ah, 0
    shl ax, 6
    add ax, 0x3E80
    mov si, ax
offset_is 0x03CF
    push si
offset_is 0x03D0
    mov di, dx
    whole_plane 0x03D2, 0xA800, 0x03DC
offset_is 0x041C
    pop si
    push si
    mov di, dx
    whole_plane 0x0420, 0xB000, 0x042A
offset_is 0x046A
    pop si
    push si
    mov di, dx
    whole_plane 0x046E, 0xB800, 0x0478
offset_is 0x04B8
    pop si
    push si
    mov di, dx
    whole_plane 0x04BC, 0xE000, 0x04C6
offset_is 0x0506
    pop si
offset_is 0x0507
    mov si, bx
offset_is 0x0509
    pop ds
offset_is 0x050A
cell_end:
    add dx, 4
offset_is 0x050D
    ret
offset_is 0x050E        ; left edge cell of a whole band
edge_whole:
    edge_tests
    push ds
    push si
    mov al, [si]
    mov ah, 0
    shl ax, 6
    mov si, 0x3E80
    add si, ax
    mov ax, [cs:x]
    and ax, 3
    add si, ax
    edge_plane 0xA800, column16, 0x0551
    edge_plane 0xB000, column16, 0x0559
    edge_plane 0xB800, column16, 0x0561
    edge_plane 0xE000, column16, 0x0569
    pop si
    pop ds
.end:
    add dx, 0x0500
    ret
offset_is 0x0570        ; left edge cell of a partial band
edge_part:
    edge_tests
    push ds
    push bp
    push si
    mov al, [si]
    mov ah, 0
    shl ax, 6
    mov si, 0x3E80
    add si, ax
    mov ax, [cs:x]
    and ax, 3
    add ax, [cs:edge_row]
    add si, ax
    edge_plane 0xA800, column_part, 0x05B9
    edge_plane 0xB000, column_part, 0x05C1
    edge_plane 0xB800, column_part, 0x05C9
    edge_plane 0xE000, column_part, 0x05D1
    pop si
    pop bp
    pop ds
.end:
    mov al, [cs:edge_lines]
    mov ah, 0x50
    mul ah
    add dx, ax
    ret
offset_is 0x05DF        ; plane column copy, cut lines
column_part:
    push si
    mov ds, ax
    mov es, ax
    mov cl, [cs:edge_lines]
.row:
    mov ax, si
    mov bx, di
    mov ch, [cs:edge_width]
.byte:
    movsb
    dec ch
offset_is 0x05F5
    jnz .byte
    mov si, ax
    add si, 4
    mov di, bx
    add di, 0x50
    dec cl
offset_is 0x0603
    jnz .row
    pop si
    ret
offset_is 0x0607        ; plane column copy, 16 lines
column16:
    push si
    cld
    mov cx, 16
    mov ds, ax
    mov es, ax
offset_is 0x0610
.row:
    push cx
    push di
    push si
    mov ch, 0
    mov cl, [cs:edge_width]
offset_is 0x061A
.byte:
    movsb
offset_is 0x061B
    loop .byte
offset_is 0x061D
    pop si
offset_is 0x061E
    add si, 4
    pop di
    add di, 0x50
    pop cx
offset_is 0x0626
    loop .row
offset_is 0x0628
    pop si
    ret
offset_is 0x062A

gap_to 0x06D8
offset_is 0x06D8        ; saved view given up
    mov byte [cs:tiles_locked], 0
    retf
offset_is 0x06DF        ; view restore: lines 200-391 back to lines 0-191
view_restore:
    push ds
    mov ax, 0xA800
    mov ds, ax
    mov ax, 0xA800              ; loaded again: ten instructions in the room to 06F2h
    mov es, ax
    mov si, 0x3E80
    xor di, di
    call 0x004C
offset_is 0x06F2
    pop ds
    retf
offset_is 0x06F4
