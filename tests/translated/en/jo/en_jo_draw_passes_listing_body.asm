; The drawing passes (45BEh to 4687h): the back pass, the front pass with
; the class-3 pass (4644h) and the colour reset (4676h).
%ifnmacro offset_is
    ; assembled alone: the head at 45BEh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 045BEh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x45BE
at_45be:
    pusha
    push ds
    push es
    mov ax, 25
    mov si, 0x745D
.rec:
    test byte [si+1], 0x80
    jnz .next
    cmp byte [si+1], 3
    je .next
    cmp byte [si+1], 5
    je .next
    cmp byte [si+2], 1
    jne .next
    cmp byte [si], 1
    jne .next
    push ax
    mov al, [si+14]
    xor ah, ah
    mov dl, [si+12]
    xor dh, dh
    mov bl, [si+26]
    call 0x4CA5
    offset_is 0x45F5
    pop ax
.next:
    add si, 0x80
    dec ax
    offset_is 0x45FB
    jnz .rec
    pop es
    pop ds
    popa
    ret
    offset_is 0x4601
at_4601:
    pusha
    push ds
    push es
    mov ax, 25
    mov si, 0x745D
.rec:
    test byte [si+1], 0x80
    jnz .next
    cmp byte [si+1], 5
    jne .next
    cmp byte [si+2], 1
    jne .next
    cmp byte [si], 1
    jne .next
    push ax
    mov al, [si+14]
    xor ah, ah
    mov dl, [si+12]
    xor dh, dh
    mov bl, [si+26]
    call 0x4CA5
    offset_is 0x4632
    pop ax
.next:
    add si, 0x80
    dec ax
    offset_is 0x4638
    jnz .rec
    call 0x4644
    offset_is 0x463D
    call 0x4676
    offset_is 0x4640
    pop es
    pop ds
    popa
    ret
    offset_is 0x4644
at_4644:
    mov si, 0x745D
    mov ax, 25
.rec:
    cmp byte [si+2], 1
    jne .next
    test byte [si+1], 0x80
    jnz .next
    cmp byte [si+1], 3
    jne .next
    push ax
    mov al, [si+14]
    xor ah, ah
    mov dl, [si+12]
    xor dh, dh
    mov bl, [si+26]
    call 0x4CA5
    offset_is 0x466D
    pop ax
.next:
    add si, 0x80
    dec ax
    offset_is 0x4673
    jnz .rec
    ret
    offset_is 0x4676
at_4676:
    mov si, 0x745D
    mov cx, 25
.rec:
    mov byte [si+29], 0x0E
    add si, 0x80
    offset_is 0x4684
    loop .rec
    ret
    offset_is 0x4687
