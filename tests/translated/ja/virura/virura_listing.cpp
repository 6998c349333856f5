// The instructions of the driver's routines whose steps are given exactly,
// rebuilt as a nasm listing at their offsets in the image: EGC on and off,
// the tail of the block copy, the page-copy loop, the display controller's
// parameter write and the SCROLL sequence. `place_at` stops the assembly when a
// routine does not start exactly where the driver has it.
#include "tests/translated/ja/virura/virura_listing.h"

std::string virura_listing_source() {
    return R"(bits 16
cpu 186
org 0
%macro place_at 1
    times (%1) - ($ - $$) db 0
    times ($ - $$) - (%1) db 0
%endmacro
page_var equ 0x59DD
scroll_flags equ 0x4721

place_at 0x004C            ; EGC on
egc_on:
    cli
    push ax
    push dx
    mov al, 0x07
    out 0x6A, al
    mov al, 0x05
    out 0x6A, al
    mov al, 0x80
place_at 0x0059
    out 0x7C, al
    mov al, 0x06
    out 0x6A, al
    mov dx, 0x04A0
    mov ax, 0xFFF0
    out dx, ax
    mov dx, 0x04A2
    mov ax, 0x00FF
    out dx, ax
    mov dx, 0x04A4
    mov ax, 0x28F0
    out dx, ax
    mov dx, 0x04A8
    mov ax, 0xFFFF
    out dx, ax
    mov dx, 0x04A6
    mov ax, 0x0000
    out dx, ax
    mov dx, 0x04AC
    mov ax, 0x0000
    out dx, ax
    mov dx, 0x04AE
    mov ax, 0x027F
    out dx, ax
    pop dx
    pop ax
    sti
    ret

place_at 0x0094            ; EGC off
egc_off:
    cli
    push ax
    push dx
    mov dx, 0x04A0
    mov ax, 0xFFF0
    out dx, ax
    mov dx, 0x04A8
    mov ax, 0xFFFF
    out dx, ax
    mov al, 0x07
    out 0x6A, al
    mov al, 0x04
    out 0x6A, al
    xor al, al
    out 0x7C, al
    mov al, 0x06
    out 0x6A, al
    pop dx
    pop ax
    sti
place_at 0x00B8
    ret

place_at 0x00CC            ; the block copy from its count
    mov cx, 7680
place_at 0x00CF
    cld
    rep movsw
place_at 0x00D2
    call egc_off
    ret

place_at 0x10BC            ; page copy, page P to page P XOR 1
    push cx
    mov ds, ax
    mov es, ax
    push si
    push di
place_at 0x10C3
copy_word:
    mov al, [cs:page_var]
    shr al, 1
    out 0xA6, al
    cld
    lodsw
    push ax
    mov al, [cs:page_var]
    shr al, 1
    xor al, 1
    out 0xA6, al
    pop ax
    stosw
place_at 0x10DA
    loop copy_word
    pop di
    pop si
    pop cx
    ret

place_at 0x46DB            ; command byte
gdc_command:
    push ax
command_wait:
    in al, 0xA0
    test al, 0x02
place_at 0x46E0
    jnz command_wait
    pop ax
    out 0xA2, al
    ret

place_at 0x46E6            ; one parameter word
gdc_param:
    push ax
param_wait:
    in al, 0xA0
    test al, 0x02
place_at 0x46EB
    jnz param_wait
    pop ax
    out 0xA0, al
    mov al, ah
    out 0xA0, al
    ret

place_at 0x46F7            ; SCROLL with its two areas
    push ax
    mov al, 0x70
    call gdc_command
place_at 0x46FD
    pop ax
    call gdc_param
place_at 0x4701
    mov ax, cx
    shl ax, 4
    or ax, [cs:scroll_flags]
    call gdc_param
place_at 0x470E
    mov ax, bx
    call gdc_param
place_at 0x4713
    mov ax, dx
    shl ax, 4
    or ax, [cs:scroll_flags]
    call gdc_param
place_at 0x4720
    ret
)";
}
