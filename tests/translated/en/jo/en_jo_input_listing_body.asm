%ifnmacro offset_is
    ; assembled alone: the head at 1BD0h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 01BD0h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x1BD0
wait_release:
    call read_input
    offset_is 0x1BD3
    or ax, ax
    offset_is 0x1BD5
    jnz wait_release
    call flush_keys
    offset_is 0x1BDA
    ret
    offset_is 0x1BDB
read_input:
    xor bx, bx
    cmp byte [0x2A92], 0
    jz .keys
    push bx
    mov ah, 0x16
    int 0x60
    pop bx
    call joystick_bits
    offset_is 0x1BED
.keys:
    mov cx, 0x000A
    nop
    offset_is 0x1BF1
.pass:
    call read_keys
    offset_is 0x1BF4
    and bx, 0xC33F
    cmp bx, [0x2A90]
    jz .done
    inc ch
    dec cl
    offset_is 0x1C02
    jnz .pass
.done:
    cmp ch, 0x0A
    jz .store
    mov bx, [0x2A90]
.store:
    mov ax, bx
    mov [0x2A90], ax
    cmp byte [0x2A88], 1
    jnz .play
    call demo_record
    offset_is 0x1C1C
.play:
    cmp byte [0x2A88], 2
    jnz .end
    call demo_play
    offset_is 0x1C26
.end:
    ret
    offset_is 0x1C27
demo_record:
    pusha
    push ds
    push es
    mov ax, DATA
    mov es, ax
    mov bx, [0x2A89]
    lea di, [bx+0x9C6F]
    mov cl, [0x25E2]
    mov ax, [0x2A90]
    or ax, ax
    jz .empty
    or cl, cl
    jz .put
    cmp bx, 0x1F3E
    jae .put
    inc di
    inc di
    inc bx
    inc bx
    cmp bx, 0x1F3E
    jbe .put
    mov bx, 0x1F3E
.put:
    mov cl, 0
    mov ah, 0xFF
    mov [es:di], ax
    cmp bx, 0x1F3E
    jz .store
    inc bx
    jmp .store
.empty:
    mov byte [es:di], 0
    inc di
    inc cl
    cmp cl, 0xFE
    jnz .open
    mov word [es:di], 0x00FE
    inc di
    inc di
    mov cl, 0
    cmp bx, 0x1F3D
    jae .open
    inc bx
    inc bx
.open:
    mov al, cl
    mov ah, 0xFF
    mov [es:di], ax
.store:
    mov [0x2A89], bx
    mov [0x25E2], cl
    pop es
    pop ds
    popa
    ret
    times 0x1C9A - ($ - $$) - 0x1BD0 nop
    offset_is 0x1C9A
demo_play:
    pusha
    push ds
    push es
    push ax
    mov ax, DATA
    mov es, ax
    mov di, 0x9C6F
    add di, [0x2A89]
    pop ax
    and ax, 0x0100
    cmp byte [es:di], 0xFF
    jnz .frame
    offset_is 0x1CB4
    jmp 0x0E5B
.frame:
    mov dh, 0
    mov dl, [es:di]
    or dx, dx
    jz .empty
    or ax, dx
    mov [0x2A90], ax
    inc word [0x2A89]
    jmp .end
.empty:
    mov [0x2A90], ax
    dec byte [es:di+1]
    jnz .end
    add word [0x2A89], 2
.end:
    pop es
    pop ds
    popa
    mov ax, [0x2A90]
    ret
    times 0x1CEA - ($ - $$) - 0x1BD0 nop
    offset_is 0x1CEA
read_keys:
%macro GROUP 1
    mov ah, 0x04
    mov al, %1
    int 0x18
%endmacro
%macro KEY 2
    test ah, %1
    jz %%next
    or bx, %2
%%next:
%endmacro
    GROUP 0x08
    KEY 0x08, 0x0001
    KEY 0x40, 0x0004
    GROUP 0x09
    KEY 0x08, 0x0002
    KEY 0x01, 0x0008
    GROUP 0x05
    KEY 0x02, 0x0010
    KEY 0x04, 0x0020
    GROUP 0x0A
    KEY 0x02, 0x0010
    GROUP 0x06
    KEY 0x20, 0x0010
    KEY 0x10, 0x0020
    GROUP 0x0E
    KEY 0x04, 0x0040
    KEY 0x02, 0x0080
    GROUP 0x00
    KEY 0x01, 0x0100
    GROUP 0x0C
    KEY 0x04, 0x0200
    KEY 0x08, 0x0400
    KEY 0x10, 0x0800
    KEY 0x20, 0x1000
    KEY 0x40, 0x2000
    GROUP 0x0D
    KEY 0x08, 0x4000
    GROUP 0x03
    KEY 0x10, 0x8000
    ret
    offset_is 0x1DC8
joystick_bits:
    mov ah, 0
%macro LINE 1
    test al, %1
    jnz %%next
    or bx, %1
%%next:
%endmacro
    LINE 0x02
    LINE 0x01
    LINE 0x04
    LINE 0x08
    LINE 0x10
    LINE 0x20
    ret
    offset_is 0x1DF5
flush_keys:
    push ax
    push bx
.next:
    mov ah, 0x01
    int 0x18
    or bh, bh
    jz .end
    mov ah, 0x00
    int 0x18
    offset_is 0x1E03
    jmp .next
.end:
    pop bx
    pop ax
    ret
