// The menus and the continue file rebuilt from their description at their
// offsets, every stated return offset, polling point and inner entry pinned
// by offset_is: the title with its options screen (02A9h-0680h), the
// game-over menu (06A0h-07D4h), the tries' count that leads
// to it (5B7Ah-5B8Dh), the continue file's reader and writer (07D5h-089Ch)
// and the general file writer with its create, write and close
// (1387h-1421h).
//
// Where the distances are longer than the steps in their shortest forms,
// the rule for stretches holds: counted NOPs, five in each title cursor
// set-up before its step test, one before the options' music load (04BAh),
// two before the effect call of the options' switch set to 0 (0532h), one
// in the game-over cursor's, two before the writer's piece call (139Ch) and
// four before the piece loop's LOOP (13ECh). Jumps beyond the short range
// are JNZ over a near JMP; the options' other input words reach the drawing
// through the near JMP after the tune's POP SI (04D4h).
// DATA is the data segment's paragraph.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The menus' shared steps: an effect request with BX and DX kept (BX = n
// set before DH = 0, or after it in the game-over menu), and the area of
// the cursor (right edge A8h) or of the options (210h) cleared.
static const char* const EN_JO_MENU_MACROS = R"(
%macro effect 1
    push bx
    push dx
    mov bx, %1
    mov dh, 0
    call 0x69AC
%endmacro
%macro effect_dh 1
    push bx
    push dx
    mov dh, 0
    mov bx, %1
    call 0x69AC
%endmacro
%macro clear_area 1
    mov bl, 0
    mov cx, 0x88
    mov dx, 0x106
    mov si, %1
    mov di, 0x188
    mov ax, 32
    call 0x0E6C
%endmacro
)";

static inline std::string en_jo_title_listing() {
    return en_jo_listing_head(0x02A9, {}) + EN_JO_MENU_MACROS + R"(
    offset_is 0x02A9
title:
    pusha
    push ds
    push es
    mov si, 0x855F
    mov ax, 10
    call 0x0E6C
    offset_is 0x02B5
    mov ax, 2
    call 0x0E6C
    offset_is 0x02BB
    mov dx, 0x9CFA
    call 0x69EF
    offset_is 0x02C1
    mov ax, 0
    mov dx, 0x9CC0
    mov bx, 0x9CCC
    call 0x1680
    offset_is 0x02CD
    call 0x198A
    offset_is 0x02D0
    mov dx, 0x9D45
    mov ax, 1
    call 0x19A6
    offset_is 0x02D9
    mov ax, 1
    call 0x1A4C
    offset_is 0x02DF
    call 0x17E4
    offset_is 0x02E2
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0022
    call 0x08A4
    offset_is 0x02F0
    add dx, 0x23
    mov si, 0x0031
    call 0x08A4
    offset_is 0x02F9
    add dx, 0x23
    mov si, 0x0012
    call 0x08A4
    offset_is 0x0302
    mov ax, 23
    call 0x0E6C
    offset_is 0x0308
    mov ax, 31
    call 0x0E6C
    offset_is 0x030E
    mov si, 0x85BF
    mov ax, 13
    call 0x0E6C
    offset_is 0x0317
    mov word [0x2A07], 0
    mov word [0x2A09], 0
    mov byte [0x29F2], 0
.menu:
    call 0x15B3
    offset_is 0x032B
    call 0x1BDB
    offset_is 0x032E
    call 0x1DF5
    offset_is 0x0331
    cmp word [0x2A90], 0x20
    jnz .n20
    jmp near .confirm
.n20:
    cmp word [0x2A90], 0x10
    jnz .n10
    jmp near .confirm
.n10:
    cmp word [0x2A90], 1
    jz .up
    cmp word [0x2A90], 2
    jz .down
    jmp .draw
.up:
    cmp word [0x2A09], 0
    jz .draw
    dec word [0x2A09]
    push bx
    push dx
    mov bx, 0x23
    offset_is 0x0365
    mov dh, 0
    call 0x69AC
    offset_is 0x036A
    pop dx
    pop bx
    jmp .draw
.down:
    cmp word [0x2A09], 2
    jz .draw
    inc word [0x2A09]
    effect 0x23
    offset_is 0x0383
    pop dx
    pop bx
.draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    clear_area 0xA8
    offset_is 0x03A2
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0022
    call 0x08A4
    offset_is 0x03B0
    add dx, 0x23
    mov si, 0x0031
    call 0x08A4
    offset_is 0x03B9
    add dx, 0x23
    mov si, 0x0012
    call 0x08A4
    offset_is 0x03C2
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bh, 0
    mov bl, [0x29F2]
    mov cx, 0x13
    mov ax, [0x2A09]
    shl ax, 5
    add ax, 0x133
    mov dx, ax
    times 5 nop
    cmp byte [0x29F2], 1
    jnz .put
    offset_is 0x03E8
    add dx, 0x12
.put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x03F1
.pace:
    call 0x15AE
    offset_is 0x03F4
    cmp ax, 6
    offset_is 0x03F7
    jb .pace
    call 0x15A0
    offset_is 0x03FC
    mov ax, 2
    call 0x0E6C
    offset_is 0x0402
    jmp .menu
.confirm:
    effect 0x2E
    offset_is 0x040F
    pop dx
    pop bx
    cmp word [0x2A09], 0
    jz .new_game
    offset_is 0x0418
    cmp word [0x2A09], 1
    jz .continue
    jmp .options
.new_game:
    mov byte [0x2A87], 0
    jmp .leave
.continue:
    call 0x07D5
    offset_is 0x042B
.leave:
    mov si, 0x85BF
    mov ax, 14
    call 0x0E6C
    offset_is 0x0434
    mov ax, 22
    call 0x0E6C
    offset_is 0x043A
    pop es
    pop ds
    popa
    ret
.options:
    mov word [0x29F7], 0
    mov word [0x29F9], 0
    mov byte [0x29F2], 0
    mov byte [0x007A], 0
.options_frame:
    call 0x15B3
    offset_is 0x0457
    call 0x1BDB
    offset_is 0x045A
    call 0x1DF5
    offset_is 0x045D
    cmp word [0x2A90], 0x20
    jz .o_confirm
    cmp word [0x2A90], 0x10
    jz .o_confirm
    cmp word [0x2A90], 1
    jnz .o_n1
    jmp near .o_up
.o_n1:
    cmp word [0x2A90], 2
    jnz .o_n2
    jmp near .o_down
.o_n2:
    cmp word [0x2A90], 4
    jz .o_left
    cmp word [0x2A90], 8
    jnz .o_next
    jmp near .o_right
.o_confirm:
    cmp word [0x29F9], 2
    jnz .o_c1
    jmp near .o_leave
.o_c1:
    cmp word [0x29F9], 1
    jz .tune
    jmp near .o_draw
.tune:
    push si
    cmp byte [0x007A], 0
    jz .stop
    mov bl, [0x007A]
    dec bl
    mov bh, 0
    shl bx, 1
    mov dx, [bx+0x9D5E]
    times 1 nop
    call 0x68A8
    offset_is 0x04BE
    call 0x68D3
    offset_is 0x04C1
.release:
    call 0x1BDB
    offset_is 0x04C4
    call 0x1DF5
    offset_is 0x04C7
    cmp word [0x2A90], 0
    offset_is 0x04CC
    jnz .release
    jmp .tuned
.stop:
    call 0x696D
    offset_is 0x04D3
.tuned:
    pop si
.o_next:
    jmp near .o_draw
.o_left:
    cmp word [0x29F9], 2
    jnz .l_row
    jmp near .o_draw
.l_row:
    cmp word [0x29F9], 1
    jz .tune_down
    mov byte [0x2A8B], 1
    effect 0x23
    offset_is 0x04F7
    pop dx
    pop bx
    jmp near .o_draw
.tune_down:
    cmp byte [0x007A], 0
    jnz .dec_ok
    jmp near .o_draw
.dec_ok:
    dec byte [0x007A]
    effect 0x23
    offset_is 0x0514
    pop dx
    pop bx
    jmp .o_draw
.o_right:
    cmp word [0x29F9], 2
    jz .o_draw
    cmp word [0x29F9], 1
    jz .tune_up
    mov byte [0x2A8B], 0
    push bx
    push dx
    mov bx, 0x23
    mov dh, 0
    times 2 nop
    call 0x69AC
    offset_is 0x0537
    pop dx
    pop bx
    jmp .o_draw
.tune_up:
    cmp byte [0x007A], 27
    jz .o_draw
    inc byte [0x007A]
    effect 0x23
    offset_is 0x0550
    pop dx
    pop bx
    jmp .o_draw
.o_up:
    cmp word [0x29F9], 0
    jz .o_draw
    dec word [0x29F9]
    effect 0x23
    offset_is 0x0569
    pop dx
    pop bx
    jmp .o_draw
.o_down:
    cmp word [0x29F9], 2
    jz .o_draw
    inc word [0x29F9]
    effect 0x23
    offset_is 0x0582
    pop dx
    pop bx
    jmp .o_draw
.o_draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    clear_area 0x210
    offset_is 0x05A3
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0040
    call 0x08A4
    offset_is 0x05B1
    mov cx, 0x2B
    mov dx, 0x115
    mov si, 0x004B
    cmp byte [0x2A8B], 1
    jz .value
    mov si, 0x0050
.value:
    call 0x08A4
    offset_is 0x05C7
    mov cx, 0x17
    mov dx, 0x13B
    mov si, 0x0057
    call 0x08A4
    offset_is 0x05D3
    mov cx, 0x17
    mov dx, 0x15B
    mov si, 0x0065
    call 0x08A4
    offset_is 0x05DF
    mov bl, [0x007A]
    mov bh, 0
    shl bx, 1
    add bx, 0x9EB7
    mov si, [bx]
    call 0x581A
    offset_is 0x05F0
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bh, 0
    mov bl, [0x29F2]
    mov cx, 0x13
    mov ax, [0x29F9]
    shl ax, 5
    add ax, 0x133
    mov dx, ax
    times 5 nop
    cmp byte [0x29F2], 1
    jnz .o_put
    add dx, 0x12
.o_put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x061F
.o_pace:
    call 0x15AE
    offset_is 0x0622
    cmp ax, 6
    offset_is 0x0625
    jb .o_pace
    call 0x15A0
    offset_is 0x062A
    mov ax, 2
    call 0x0E6C
    offset_is 0x0630
    jmp .options_frame
.o_leave:
    call 0x1BDB
    offset_is 0x0636
    call 0x1DF5
    offset_is 0x0639
    cmp word [0x2A90], 0
    offset_is 0x063E
    jnz .o_leave
    offset_is 0x0640
    clear_area 0x210
    offset_is 0x0654
    mov ax, 2
    call 0x0E6C
    offset_is 0x065A
    clear_area 0x210
    offset_is 0x066E
    mov ax, 2
    call 0x0E6C
    offset_is 0x0674
    call 0x696D
    offset_is 0x0677
    mov dx, 0xA2D7
    mov ah, 0x09
    int 0x21
    offset_is 0x067E
    jmp .menu
    offset_is 0x0681
)";
}

static inline std::string en_jo_game_over_listing() {
    return en_jo_listing_head(0x06A0, {}) + EN_JO_MENU_MACROS + R"(
    offset_is 0x06A0
game_over_menu:
    mov word [0x2A09], 0
    mov word [0x2A07], 0
    mov byte [0x29F2], 0
.frame:
    call 0x15A0
    offset_is 0x06B4
    call 0x15A0
    offset_is 0x06B7
    call 0x15A0
    offset_is 0x06BA
    call 0x15A0
    offset_is 0x06BD
    call 0x1BDB
    offset_is 0x06C0
    call 0x1DF5
    offset_is 0x06C3
    cmp word [0x2A90], 0x20
    jnz .not_20
    jmp near .confirm
.not_20:
    cmp word [0x2A90], 0x10
    jnz .not_10
    jmp near .confirm
.not_10:
    cmp word [0x2A90], 1
    jz .up
    cmp word [0x2A90], 2
    jz .down
    jmp .draw
.up:
    cmp word [0x2A09], 0
    jz .draw
    dec word [0x2A09]
    effect_dh 0x23
    offset_is 0x06FC
    pop dx
    pop bx
    jmp .draw
.down:
    cmp word [0x2A09], 2
    jz .draw
    inc word [0x2A09]
    effect_dh 0x23
    offset_is 0x0715
    pop dx
    pop bx
.draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    call 0x55D3
    offset_is 0x0723
    call 0x54C9
    offset_is 0x0726
    call 0x5688
    offset_is 0x0729
    call 0x5571
    offset_is 0x072C
    cmp word [0x2A07], 7
    jz .stepped
    inc word [0x2A07]
.stepped:
    mov si, [0x2A07]
    add si, 0x00A8
    mov dl, [si]
    mov ax, 30
    call 0x0E6C
    offset_is 0x0747
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bx, 0x0111
    add bl, [0x29F2]
    mov cx, 0x18
    mov ax, [0x2A09]
    shl ax, 4
    add ax, 0x7A
    mov dx, ax
    nop
    cmp byte [0x29F2], 1
    jnz .put
    add dx, 9
.put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x0773
    mov bl, 2
    mov cx, 0x1C
    mov dx, 0x6D
    mov si, 0x007B
    call 0x08CB
    offset_is 0x0781
    add dx, 0x11
    mov si, 0x008A
    call 0x08CB
    offset_is 0x078A
    add dx, 0x11
    mov si, 0x0099
    call 0x08CB
    offset_is 0x0793
    call 0x15A0
    offset_is 0x0796
    mov ax, 2
    call 0x0E6C
    offset_is 0x079C
    jmp .frame
.confirm:
    effect_dh 0x2E
    offset_is 0x07A9
    pop dx
    pop bx
    cmp word [0x2A09], 0
    jz .retry
    cmp word [0x2A09], 1
    jz .save
    xor dx, dx
    offset_is 0x07BB
    jmp 0x001A
.save:
    call 0x0841
    offset_is 0x07C1
    xor dx, dx
    offset_is 0x07C3
    jmp 0x001A
.retry:
    mov si, 0x858F
    mov ax, 14
    call 0x0E6C
    offset_is 0x07CF
    call 0x3B34
    offset_is 0x07D2
    jmp 0x0096
    offset_is 0x07D5
)";
}

// The continue record's rule over the 16 bytes at DS:DI: the first
// operation on the even bytes, the second on the odd ones, of AL.
static const char* const EN_JO_CONTINUE_RULE = R"(
%macro rule 2
    %1 [di], al
%assign i 1
%rep 15
%if i % 2
    %2 [di+i], al
%else
    %1 [di+i], al
%endif
%assign i i+1
%endrep
%endmacro
)";

static inline std::string en_jo_continue_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x07D5, {{"DATA", data_seg}}) + EN_JO_CONTINUE_RULE + R"(
    offset_is 0x07D5
read_continue:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    xor ax, ax
    mov bx, 0xA301
    mov cx, 0x12
    mov dx, 0x9D50
    call 0x0F68
    offset_is 0x07ED
    mov si, 0xA2F1
    mov di, 0xA301
    mov al, [di]
    sub al, [si]
    rule sub, add
    mov cx, 0x10
.compare:
    mov ah, [si]
    cmp ah, [di]
    jnz .refused
    inc si
    inc di
    offset_is 0x0831
    loop .compare
    mov [0x2A87], al
    pop es
    pop ds
    popa
    ret
.refused:
    jmp 0x0E5B
    gap_to 0x0841
save_continue:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov si, 0xA2F1
    mov di, 0xA301
    mov cx, 0x10
    rep movsb
    mov al, [0x2A87]
    mov di, 0xA301
    rule add, sub
    xor ax, ax
    mov bx, 0xA301
    mov cx, 0x10
    mov dx, 0x9D50
    call 0x1387
    offset_is 0x0899
    pop es
    pop ds
    popa
    ret
    offset_is 0x089D
)";
}

static inline std::string en_jo_file_writer_listing() {
    return en_jo_listing_head(0x1387, {}) + R"(
    offset_is 0x1387
write_continue:
    inc dx
    mov [cs:0x08F6], cx
    mov [cs:0x08F8], ax
    call 0x13A7
    offset_is 0x1394
    jb .ret
    push ds
    push dx
    push es
    pop ds
    mov dx, bx
    times 2 nop
    call 0x13BC
    offset_is 0x13A1
    pop dx
    pop ds
    call 0x1404
    offset_is 0x13A6
.ret:
    ret
    offset_is 0x13A7
create_file:
    push ax
    push bx
    push cx
    push dx
    mov ax, 0x3C00
    mov cx, 0
    int 0x21
    mov [cs:0x08FC], ax
    pop dx
    pop cx
    pop bx
    pop ax
    ret
    offset_is 0x13BC
write_file:
    push ax
    push bx
    push cx
    push dx
    mov cx, [cs:0x08F8]
    jcxz .last
.piece:
    push cx
    mov bp, dx
    mov ah, 0x40
    mov bx, [cs:0x08FC]
    mov cx, 0x8000
    int 0x21
    jb .failed
    add ax, 0x0F
    mov cl, 4
    shr ax, cl
    mov cx, ds
    add cx, ax
    mov ds, cx
    mov dx, bp
    pop cx
    times 4 nop
    offset_is 0x13EC
    loop .piece
.last:
    mov ah, 0x40
    mov bx, [cs:0x08FC]
    mov cx, [cs:0x08F6]
    int 0x21
.end:
    pop dx
    pop cx
    pop bx
    pop ax
    ret
.failed:
    pop cx
    jmp .end
    offset_is 0x1404
close_file:
    push ax
    push bx
    push cx
    push dx
    mov bx, [cs:0x08FC]
    or bx, bx
    jz .clear
    mov ah, 0x3E
    int 0x21
.clear:
    mov word [cs:0x08FC], 0
    pop dx
    pop cx
    pop bx
    pop ax
    ret
    offset_is 0x1421
)";
}

static inline std::string en_jo_lose_count_listing() {
    return en_jo_listing_head(0x5B7A, {}) + R"(
    offset_is 0x5B7A
lose_count:
    mov byte [0x2965], 0xFF
    mov byte [0x2966], 0
    sub [0x29E3], al
    jnb .kept
    offset_is 0x5B8A
    jmp 0x010F
.kept:
    ret
    offset_is 0x5B8E
)";
}
