; The fixed-area loaders from 175Ah to 1945h: the map, tile, driver,
; palette, story, overlay and status-sheet loaders, every stated return
; offset pinned by offset_is, NOPs where the instructions do not fill the
; distance. A loader that takes a name copies it to jo_name_copy and reads
; it from there (DS:DX = the copy).
%ifnmacro offset_is
    ; assembled alone: the head at 175Ah and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 0175Ah
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define MAP 02000h
    %define ENEMY 03000h
    %define DRIVER 04000h
    %define LIMIT 047D0h
    %define BUF 05000h
    %define STORY 06000h
%endif

    offset_is 0x175A
load_map:
%include "en_jo_saved_no_name.inc"
%include "en_jo_name_copy.inc"
    mov dx, 0x9C70
    push es
    pop ds
    mov ax, MAP
    mov es, ax
    xor di, di
    xor ax, ax
    mov cx, 0x3C02
    cld
    rep stosw
    xor bx, bx
    mov cx, 0x7804
    times 2 nop
    call 0x0F68
    offset_is 0x1794
    mov ax, [es:0x0000]
    mov [0x2A93], ax
    mov ax, [es:0x0002]
    mov [0x2A95], ax
    mul word [0x2A93]
    mov [0x2A97], ax
%include "en_jo_restore.inc"
    gap_to 0x17B8
load_tiles:
%include "en_jo_no_name_saved.inc"
%include "en_jo_name_copy.inc"
    mov dx, 0x9C70
    push es
    pop ds
    nop
    call 0x0F1B
    offset_is 0x17DA
    mov ax, 18
    call 0x0E6C
    offset_is 0x17E0
%include "en_jo_restore.inc"
    offset_is 0x17E4
load_driver:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    push es
    xor ax, ax
    mov es, ax
    mov dx, 0xA0FE
    test byte [es:0x054D], 0x40
    pop es
    jz .load
    mov dx, 0xA0F2
.load:
    mov ax, DRIVER
    mov es, ax
    xor bx, bx
    mov cx, 0x5A30
    call 0x0F68
    offset_is 0x180D
%include "en_jo_restore.inc"
    offset_is 0x1811
load_palette:
%include "en_jo_no_name_saved.inc"
%include "en_jo_name_copy.inc"
    mov dx, 0x9C70
    push es
    pop ds
    mov ax, DATA
    mov es, ax
    mov bx, 0x858F
    mov cx, 0x0030
    nop
    call 0x0F68
    offset_is 0x183E
%include "en_jo_restore.inc"
    offset_is 0x1842
load_story:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov bl, [0x2A87]
    xor bh, bh
    shl bx, 1
    mov dx, [bx+0xA12D]
    mov ax, STORY
    mov es, ax
    xor bx, bx
    mov cx, 0x38A0
    times 2 nop
    call 0x0F68
    offset_is 0x1865
    mov byte [0x2A29], 0
    mov byte [0x2A25], 0
    mov byte [0x2A26], 0
    mov byte [0x2A27], 0
    mov byte [0x2A41], 0
    mov byte [0x29F3], 0
    mov word [0x2A42], 0
    mov word [0x2A72], 0x000B
    mov word [cs:0x08F4], STORY
    mov ax, STORY
    mov es, ax
    mov ax, [es:0x0000]
    mov [cs:0x08F2], ax
    push ds
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x18B0
    pop ds
    mov ax, 18
    call 0x0E6C
    offset_is 0x18B7
    mov al, [0x2A29]
    mov [0x2A28], al
    mov al, [0x2A26]
    mov [0x2A21], al
    mov al, [0x2A27]
    mov [0x2A22], al
    mov ax, [0x29F7]
    mov [0x2A19], ax
    mov ax, [0x29F9]
    mov [0x2A1B], ax
    mov ax, [0x2A07]
    mov [0x2A1D], ax
    mov ax, [0x2A09]
    mov [0x2A1F], ax
    mov ax, 8
    call 0x0E6C
    offset_is 0x18E7
%include "en_jo_restore.inc"
    offset_is 0x18EB
load_enemy:
%include "en_jo_no_name_saved.inc"
%include "en_jo_name_copy.inc"
    mov dx, 0x9C70
    push es
    pop ds
    mov di, 0x745D
    xor ax, ax
    mov cx, 1600
    rep stosw
    mov ax, ENEMY
    mov es, ax
    xor bx, bx
    mov cx, LIMIT
    nop
    call 0x0F68
    offset_is 0x1921
    call 0x4ECA
    offset_is 0x1924
%include "en_jo_restore.inc"
    offset_is 0x1928
load_hud_sheet:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov dx, 0xA10A
    mov ax, DATA
    mov es, ax
    mov bx, 0x85EF
    mov cx, 0x1680
    call 0x0F68
    offset_is 0x1941
%include "en_jo_restore.inc"
    offset_is 0x1945
