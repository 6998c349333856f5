; The enemy overlay's entries (4ECAh to 4FADh): its init entry after the
; three spawn lists are cleared, its tick entry unless the schedule is
; held (which leaves through the routine's final RET), its spawn entry
; with the caller's direction and carried kind written into the new
; record. The list clears stand at their three offsets whatever the
; direction flag; a 16-bit displacement fills the init entry's bytes.
%ifnmacro offset_is
    ; assembled alone: the head at 4ECAh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04ECAh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define ENEMY 02000h
%endif

    offset_is 0x4ECA
at_4eca:
    pusha
    push ds
    push es
    mov ax, DATA
    mov es, ax
    xor ax, ax
    mov di, 0x80DD
    mov cx, 0x80
    rep stosw
    mov di, 0x81DD
    mov cx, 0x80
    rep stosw
    mov di, 0x82DD
    mov cx, 0x80
    rep stosw
    mov ax, ENEMY
    mov [cs:0x08F4], ax
    mov es, ax
    mov si, 4
    mov ax, [es:word si+0]
    mov [cs:0x08F2], ax
    mov ax, DATA
    mov ds, ax
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov si, 0x745D
    mov di, 0x45B0
    mov bx, 0x745D
    mov ax, cs
    mov es, ax
    call far [cs:0x08F2]
    offset_is 0x4F20
    pop es
    pop ds
    popa
    ret
    offset_is 0x4F24
at_4f24:
    cmp byte [0x2A2C], 1
    je .ret
    pusha
    push ds
    push es
    mov si, 8
    mov ax, ENEMY
    mov [cs:0x08F4], ax
    mov es, ax
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov si, 0x745D
    mov di, 0x45B0
    mov ax, cs
    mov es, ax
    mov bx, DATA
    mov ds, bx
    mov bx, 0x745D
    call far [cs:0x08F2]
    offset_is 0x4F60
    pop es
    pop ds
    popa
.ret:
    ret
    offset_is 0x4F64
at_4f64:

%include "en_jo_save_seven.inc"

    mov si, DATA
    mov ds, si
    mov si, ENEMY
    mov [cs:0x08F4], si
    mov es, si
    mov si, 6
    mov si, [es:si]
    mov [cs:0x08F2], si
    push bx
    mov bx, 0x745D
    mov di, 0x45B0
    mov si, cs
    mov es, si
    call far [cs:0x08F2]
    offset_is 0x4F95
    pop bx
    cmp di, 0xFFFF
    je .none
    mov [di+10], bh
    mov [di+15], bl
.none:
    mov ax, ds
    mov es, ax

%include "en_jo_restore_seven.inc"

    offset_is 0x4FAD
