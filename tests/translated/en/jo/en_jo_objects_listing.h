// The behaviour pass (4687h) rebuilt from its description at its offset:
// each record's behaviour routine far-called through the code segment's
// pointer, then the conveyor push, the riders, the terrain test and the
// call of the lone RET at the routine's end (474Fh), and the move applied.
// Its instructions are this program's choice within the bytes it has (the
// 16-bit displacements fill them).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The host register set of a call into the overlay and the far call
// through the code segment's pointer.
static const char* const EN_JO_OBJECT_CALL = R"(
    mov bx, 0x745D
    mov ax, cs
    mov es, ax
    mov di, 0x45B0
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    call far [cs:0x08F2]
)";

static inline std::string en_jo_object_pass_listing(uint16_t data, uint16_t enemy) {
    return en_jo_listing_head(0x4687, {{"DATA", data}, {"ENEMY", enemy}}) + R"(
    offset_is 0x4687
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov byte [0x2A85], 0
    mov cx, 25
    mov si, 0x745D
.next:
    push cx
    cmp byte [word si+14], 0x1B
    jbe .go
    cmp byte [0x2A33], 0
    je .go
    test word [0x2A3F], 3
    jnz .skip_n
.go:
    cmp byte [word si+2], 1
    jne .skip_n
    cmp byte [si+22], 0xFF
    jne .run
    cmp byte [si+25], 1
    je .run
    cmp byte [0x2A2C], 1
    je .run
    cmp byte [si], 1
    je .run
.skip_n:
    jmp near .skip
.run:
    mov ax, ENEMY
    mov [cs:0x08F4], ax
    mov es, ax
    mov bp, [es:2]
    mov al, [word si+16]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    mov al, [word si+17]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    inc word [word si+32]
    mov [cs:0x08F2], bp
    mov ax, cs
    mov es, ax
    mov di, 0x45B0
    push si
    push ds
    mov bx, 0x745D
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    call far [cs:0x08F2]
    offset_is 0x471F
    pop ds
    pop si
    call 0x506F
    offset_is 0x4724
    call 0x4750
    offset_is 0x4727
    call 0x47BD
    offset_is 0x472A
    call .lone_ret
    offset_is 0x472D
    mov ax, [si+34]
    add [si+42], ax
    mov ax, [si+36]
    add [si+46], ax
    xor ax, ax
    mov [si+34], ax
    mov [si+36], ax
.skip:
    add si, 0x80
    pop cx
    dec cx
    jz .done
    offset_is 0x4749
    jmp .next
.done:
    pop es
    pop ds
    popa
.lone_ret:
    offset_is 0x474F
    ret
    offset_is 0x4750
)";
}

// The respawn countdowns (4A8Fh) of the serial spawn ids that are finished
// (state FFh): each delay lowered by one, the state back to 0 when it runs
// out. The displacement forms fill the routine's bytes.
static inline std::string en_jo_respawn_listing(uint16_t data) {
    return en_jo_listing_head(0x4A8F, {{"DATA", data}}) + R"(
    offset_is 0x4A8F
    mov ax, DATA
    mov ds, ax
    mov bp, 0x80DD
    mov di, 0x81DD
    mov cx, 256
.next:
    cmp byte [ds:bp], 0xFF
    jne .on
    cmp byte [byte di+0], 0
    je .on
    dec byte [word di+0]
    jnz .on
    mov byte [ds:bp], 0
.on:
    inc di
    inc bp
    offset_is 0x4AB7
    loop .next
    ret
)";
}

// The exit-handler call (4BCEh, with the inner entry 4C00h): a serial id
// marked finished, the hurt timer and the strength cleared, the handler
// far-called through the code segment's pointer with every register, DS
// and ES kept. The marked byte is addressed as id + DDh (the same byte as
// 80DDh + id - 8000h), which fits the routine's bytes.
static inline std::string en_jo_exit_handler_listing() {
    return en_jo_listing_head(0x4BCE, {}) + R"(
    offset_is 0x4BCE
    pusha
    push ds
    push es
    mov ax, [si+62]
    cmp ax, 0xFFFF
    je .done
    test ax, 0x8000
    jz .done
    xchg ax, di
    mov byte [di+0x00DD], 0xFF
.done:
    pop es
    pop ds
    popa
    pusha
    push ds
    push es
    mov byte [si+23], 0
    mov byte [si+3], 0
    mov ax, [si+54]
    mov [cs:0x08F4], ax
    mov ax, [si+56]
    mov [cs:0x08F2], ax
    offset_is 0x4C00

)" + EN_JO_OBJECT_CALL + R"(
    offset_is 0x4C17
)" + EN_JO_RESTORE + R"(
    offset_is 0x4C1B
)";
}

// The update pass (49A7h): the view test and culling of every active
// record, the contact handler and the shot test while it has strength, the
// exit handler once it has none and its hurt timer has run out, the hurt
// timer lowered, the pass again while DS:2921h is set, then the respawn
// countdowns. The record loop ends with DEC CX / JZ / JMP (its start lies
// beyond a LOOP's reach), so 4A7Eh is passed once less than there are
// records.
static inline std::string en_jo_update_pass_listing() {
    return en_jo_listing_head(0x49A7, {}) + R"(
    offset_is 0x49A7
.again:
    mov byte [0x2921], 0
    mov si, 0x745D
    mov bx, [0x29F7]
    sub bx, 0x28
    jns .bx_ok
    xor bx, bx
.bx_ok:
    mov dx, [0x29F9]
    sub dx, 0x64
    jns .dx_ok
    xor dx, dx
.dx_ok:
    mov cx, 25
.record:
    push cx
    cmp byte [si+2], 1
    je .active
    jmp .next
.active:
    push si
    push bx
    push dx
    mov byte [si], 1
    mov ax, [word si+42]
    cmp ax, 0xFFD8
    ja .y
    cmp ax, 0x8000
    ja .outside
    cmp ax, bx
    jb .outside
    mov cx, [0x29F7]
    add cx, 0x78
    cmp ax, cx
    ja .outside
.y:
    mov ax, [si+46]
    cmp ax, 0xFF60
    ja .inside
    cmp ax, 0x8000
    ja .outside
    cmp ax, dx
    jb .outside
    mov cx, [0x29F9]
    add cx, 0x14C
    cmp ax, cx
    jna .inside
.outside:
    cmp byte [si+18], 0xFF
    je .inside
    mov byte [si], 0
    cmp byte [si+18], 1
    jne .inside
    mov byte [si+2], 0
    mov ax, [si+62]
    cmp ax, 0xFFFF
    je .inside
    test ax, 0x8000
    jz .marked
    and ax, 0x7FFF
    mov di, ax
    mov byte [di+0x80DD], 0
    jmp .pop
.marked:
    mov di, ax
    mov byte [di+0x82DD], 0
    jmp .pop
.inside:
    cmp byte [si+2], 1
    jne .hurt
    cmp byte [si+3], 0
    je .dead
    call 0x4C1B
    offset_is 0x4A56
    cmp byte [si+3], 0xFF
    je .hurt
    call 0x4AC9
    offset_is 0x4A5F
    jmp .hurt
.dead:
    cmp byte [si+23], 0
    jne .hurt
    call 0x4BCE
    offset_is 0x4A6A
.hurt:
    cmp byte [si+23], 0
    je .pop
    dec byte [si+23]
.pop:
    pop dx
    pop bx
    pop si
.next:
    add si, 0x80
    pop cx
    dec cx
    jz .passed
    offset_is 0x4A7E
    jmp .record
.passed:
    cmp byte [0x2921], 0
    je .countdown
    offset_is 0x4A88
    jmp .again
.countdown:
    call 0x4A8F
    offset_is 0x4A8E
    ret
    offset_is 0x4A8F
)";
}

// The contact-handler call (4C1Bh): the record's box at its asked place
// against the player's body (DI kept around the compares), then the
// record's tick handler with the host register set, every register, DS and
// ES kept around it.
static inline std::string en_jo_tick_handler_listing() {
    return en_jo_listing_head(0x4C1B, {}) + R"(
    offset_is 0x4C1B
    cmp byte [si], 1
    jne .ret
    cmp byte [si+9], 1
    jne .ret
    mov cx, [word si+42]
    add cx, [word si+34]
    mov dx, [word si+46]
    add dx, [word si+36]
    mov bx, dx
    mov ax, cx
    sub ax, [word si+38]
    add cx, [si+38]
    sub bx, [si+40]
    add bx, 2
    add dx, 4
    push di
    mov di, [0x2A15]
    sub di, 2
    cmp di, cx
    ja .out
    add di, 4
    cmp di, ax
    jb .out
    mov di, [0x2A17]
    cmp di, bx
    jb .out
    sub di, 0x14
    cmp byte [0x29F4], 1
    je .crouch
    sub di, 0x0E
.crouch:
    cmp di, dx
    jbe .touch
.out:
    pop di
.ret:
    ret
.touch:
    pop di
    pusha
    push ds
    push es
    mov ax, [si+58]
    mov [cs:0x08F4], ax
    mov ax, [si+60]
    mov [cs:0x08F2], ax

)" + EN_JO_OBJECT_CALL + R"(
    offset_is 0x4CA1
    pop es
    pop ds
    popa
    ret
    offset_is 0x4CA5
)";
}

// The shot test (4AC9h): the record's hit box against the nine shot
// records; the far ends of the early leaves are reached through near JMPs,
// the box's right edge waits in BP (the shot loop's spare register after
// its compares) while AL holds a shot's damage, so that every overlapping
// shot hits, and the shot loop ends with DEC BP / JZ / JMP, so 4BA7h is
// passed eight times.
static inline std::string en_jo_shot_test_listing() {
    return en_jo_listing_head(0x4AC9, {}) + R"(
    offset_is 0x4AC9
    pusha
    push ds
    push es
    cmp byte [word si+23], 0
    je .h1
    jmp .leave
.h1:
    cmp byte [word si+3], 0
    jne .h2
    jmp .leave
.h2:
    mov al, [si+8]
    and al, 0x7F
    mov [si+8], al
    jnz .h3
    jmp .leave
.h3:
    mov al, [si+27]
    cbw
    call 0x3E18
    offset_is 0x4AF4
    add ax, [word si+42]
    mov cx, ax
    mov al, [word si+28]
    cbw
    add ax, [word si+46]
    mov dx, ax
    cmp dx, 0x8000
    ja .leave_n
    cmp cx, 0x8000
    jna .box
.leave_n:
    jmp .leave
.box:
    mov bx, dx
    mov ax, cx
    sub cx, [si+38]
    jns .l_ok
    xor cx, cx
.l_ok:
    sub dx, [si+40]
    jns .t_ok
    xor dx, dx
.t_ok:
    add ax, [si+38]
    mov di, 0x733D
    mov bp, 9
.shot:
    push bp
    cmp byte [di], 1
    jne .next
    cmp word [si+42], 0xFFD8
    ja .next
    mov bp, [di+0x14]
    add bp, [di+0x10]
    cmp bp, 0x8000
    ja .next
    cmp bp, cx
    jb .next
    mov bp, [di+0x14]
    sub bp, [di+0x10]
    jns .lok
    xor bp, bp
.lok:
    cmp ax, bp
    jb .next
    mov bp, [di+0x18]
    sub bp, [di+0x12]
    jns .tok
    xor bp, bp
.tok:
    cmp bx, bp
    jb .next
    mov bp, [di+0x18]
    cmp bp, 0x8000
    ja .next
    cmp bp, dx
    jb .next
    cmp byte [di+7], 0
    jne .nomark
    or byte [si+8], 0x80
.nomark:
    mov bp, ax
    mov al, [di+2]
    or al, al
    jnz .damage
    mov ax, bp
    jmp .next
.damage:
    mov byte [si+23], 5
    mov byte [di+3], 1
    call 0x4BAD
    offset_is 0x4B96
    sub [si+3], al
    mov ax, bp
    ja .next
    call 0x4BCE
    offset_is 0x4BA0
.next:
    add di, 0x20
    pop bp
    dec bp
    jz .leave
    offset_is 0x4BA7
    jmp .shot
.leave:
    pop es
    pop ds
    popa
    ret
    offset_is 0x4BAD
)";
}

// The hit sound (4BADh) and the jump at 4ABAh to the mirror rule. The
// effect-0Bh path of the hit sound holds six NOPs before its call: the
// stated steps do not fill the bytes up to its return offset 4BCBh.
static inline std::string en_jo_hit_sound_listing() {
    return en_jo_listing_head(0x4ABA, {}) + R"(
    offset_is 0x4ABA
    jmp 0x3E18
    gap_to 0x4BAD
    offset_is 0x4BAD
    push bx
    push dx
    xor dh, dh
    cmp byte [si+14], 0x0F
    jne .other
    mov bx, 0x1A
    call 0x69AC
    offset_is 0x4BBD
    jmp .done
.other:
    mov bx, 0x0B
    times 6 nop
    call 0x69AC
    offset_is 0x4BCB
.done:
    pop dx
    pop bx
    ret
    offset_is 0x4BCE
)";
}

// The movement against the map (4750h to 49A7h, one stretch): the riders
// moved with their carrier (4750h, its record number 47A2h), the carrier's
// record (47AEh), the terrain test (47BDh), the point test (488Ah) with
// the solid objects (4938h) and the player's body (48E8h). The map's
// segment comes from MAP. Where the stated steps leave bytes over, the
// 16-bit displacement and immediate forms fill them; the solid-object scan
// loops by DEC BP / JNZ.
static inline std::string en_jo_movement_listing(uint16_t map) {
    return en_jo_listing_head(0x4750, {{"MAP", map}}) + R"(
    offset_is 0x4750
at_4750:
    pusha
    push ds
    push es
    call 0x47A2
    offset_is 0x4756
    mov di, 0x745D
    mov cx, 25
.rec:
    push cx
    push si
    push di
    push ax
    cmp di, si
    je .next
    mov al, [di+22]
    cmp al, 0xFF
    je .next
    cmp al, ah
    jne .next
    mov ax, [si+34]
    add [di+34], ax
    mov ax, [si+36]
    add [di+36], ax
    mov si, di
    call 0x47BD
    offset_is 0x4780
    mov ax, [si+34]
    add [si+42], ax
    mov ax, [si+36]
    add [si+46], ax
    xor ax, ax
    mov [si+34], ax
    mov [si+36], ax
.next:
    pop ax
    pop di
    add di, 0x80
    pop si
    pop cx
    offset_is 0x479C
    loop .rec
    pop es
    pop ds
    popa
    ret
    offset_is 0x47A2
    mov ax, si
    sub ax, 0x745D
    mov cl, 0x80
    div cl
    mov ah, al
    ret
    offset_is 0x47AE
    offset_is 0x47AE
at_47ae:
    push ax
    mov al, [si+22]
    mov ah, 0x80
    mul ah
    add ax, 0x745D
    mov di, ax
    pop ax
    ret
    offset_is 0x47BD
at_47bd:
    push bp
    mov byte [si+6], 0
    mov byte [si+7], 0
    mov byte [0x2920], 0
    cmp byte [si+5], 1
    je .on
    pop bp
    ret
.on:
    cmp byte [si+4], 1
    jne .loop
    mov byte [si+7], 1
.loop:
    mov bx, [word si+42]
    add bx, [si+34]
    mov dx, [si+46]
    add dx, [si+36]
    sub dx, [si+40]
    mov cx, bx
    mov bp, [si+38]
    sub cx, bp
    call 0x488A
    offset_is 0x47F7
    or ax, ax
    jnz .top
    mov cx, bx
    add cx, bp
    dec cx
    call 0x488A
    offset_is 0x4803
    or ax, ax
    jnz .top
    add dx, [si+40]
    mov cx, bx
    sub cx, bp
    call 0x488A
    offset_is 0x4811
    or ax, ax
    jnz .bottom
    mov cx, bx
    add cx, bp
    dec cx
    call 0x488A
    offset_is 0x481D
    or ax, ax
    jnz .bottom
    mov cx, bx
    call 0x488A
    offset_is 0x4826
    or ax, ax
    jnz .bottom
    cmp byte [0x2920], 0
    je .clear
    cmp word [si+36], 0
    je .done
.clear:
    mov byte [si+7], 0
    jmp .done
.bottom:
    mov byte [0x2920], 1
    mov byte [si+7], 1
    cmp word [si+36], 0
    je .g
    dec word [si+36]
    offset_is 0x484F
    jmp .loop
.top:
    mov byte [0x2920], 1
    mov byte [word si+6], 1
    cmp byte [si+3], 0xFF
    je .done
.g:
    mov byte [si+6], 1
    cmp word [si+36], 0
    jge .zero
    inc word [si+36]
    offset_is 0x486E
    jmp .loop
.zero:
    mov word [si+36], 0
    cmp word [si+34], 0
    je .done
    mov word [si+34], 0
    mov byte [si+6], 1
    offset_is 0x4885
    jmp .loop
.done:
    pop bp
    ret
    offset_is 0x488A
    offset_is 0x488A
at_488a:
    push ds
    push dx
    push si
    mov si, dx
    mov ax, dx
    shr ax, 1
    shr ax, 1
    shr ax, 1
    shr ax, 1
    mul word [0x2A93]
    xchg ax, si
    mov dx, ax
    mov ax, cx
    shr ax, 1
    shr ax, 1
    add si, ax
    add si, [0x2A97]
    add si, 4
    mov ah, 8
    test cl, 2
    jz .left
    mov ah, 4
.left:
    test dl, 8
    jz .upper
    shr ah, 1
    shr ah, 1
.upper:
    mov al, 0
    push bx
    mov bx, [0x2A97]
    shl bx, 1
    add bx, 4
    cmp si, bx
    jae .free
    mov bx, MAP
    mov ds, bx
    and ah, [byte si+0]
    mov al, ah
.free:
    pop bx
    xor ah, ah
    pop si
    pop dx
    pop ds
    call 0x4938
    offset_is 0x48E4
    call 0x48E8
    offset_is 0x48E7
    ret
    offset_is 0x48E8
    offset_is 0x48E8
at_48e8:
    push bp
    push bx
    cmp byte [si], 1
    jne .out
    cmp byte [word si+25], 1
    jne .out
    mov bp, cx
    sub bp, strict word 2
    cmp bp, [0x2A15]
    jae .out
    mov bp, cx
    add bp, strict word 3
    cmp bp, [0x2A15]
    jbe .out
    mov bx, [0x2A17]
    sub bx, strict word 2
    cmp bx, dx
    jb .out
    mov bx, [0x2A17]
    sub bx, 0x14
    cmp byte [0x29F4], 1
    je .c
    sub bx, 0x0E
.c:
    sub bx, 2
    cmp bx, dx
    jae .out
    or ax, 1
.out:
    pop bx
    pop bp
    ret
    offset_is 0x4938
    offset_is 0x4938
at_4938:
    cmp byte [si+4], 0
    jne .scan
    ret
.scan:
    push bx
    push di
    mov bx, ax
    mov di, si
    push si
    push bp
    mov si, 0x745D
    mov bp, 25
.rec:
    cmp si, di
    je .next
    cmp byte [si+2], 1
    jne .next
    cmp byte [si], 1
    jne .next
    cmp byte [si+25], 1
    jne .next
    mov ax, [word si+42]
    add ax, [word si+34]
    sub ax, [word si+38]
    js .l0
    cmp cx, ax
    jb .next
.l0:
    mov ax, [si+42]
    add ax, [si+34]
    add ax, [si+38]
    cmp cx, ax
    jae .next
    mov ax, [si+46]
    add ax, [si+36]
    cmp ax, dx
    jb .next
    sub ax, [si+40]
    js .hit
    cmp dx, ax
    jb .next
.hit:
    or bx, 1
    jmp .end
.next:
    add si, 0x80
    dec bp
    offset_is 0x499E
    jnz .rec
.end:
    pop bp
    pop si
    mov ax, bx
    pop di
    pop bx
    ret
    offset_is 0x49A7
)";
}

// The conveyor push (506Fh, the left foot a column left of the box) and
// the tile rule (50D1h) with its shared RET, up to the bare RET at 50EEh.
static inline std::string en_jo_conveyor_listing() {
    return en_jo_listing_head(0x506F, {}) + R"(
    offset_is 0x506F
at_506f:
    mov word [0x2A2E], 0
    cmp byte [0x2A31], 0
    jne .on
    ret
.on:
    cmp byte [si+4], 1
    jne .add
    cmp byte [si+5], 1
    jne .add
    cmp byte [0x2A30], 0
    jne .add
    mov cx, [word si+42]
    sub cx, [si+38]
    dec cx
    mov dx, [si+46]
    inc dx
    call 0x4336
    offset_is 0x509F
    call 0x50D1
    offset_is 0x50A2
    push word [0x2A2E]
    mov cx, [si+42]
    add cx, [si+38]
    call 0x4336
    offset_is 0x50AF
    call 0x50D1
    offset_is 0x50B2
    pop ax
    mov bx, ax
    add bx, [0x2A2E]
    jnz .nz
    mov word [0x2A2E], 0
    jmp .add
.nz:
    or ax, ax
    jz .add
    mov [0x2A2E], ax
.add:
    mov ax, [0x2A2E]
    add [si+34], ax
    ret
    offset_is 0x50D1
    cmp al, 0xF7
    jb .ret
    cmp al, 0xFD
    jae .right
    cmp al, 0xFA
    jb .left
.ret:
    ret
.right:
    mov word [0x2A2E], 1
    offset_is 0x50E4
    jmp .ret
.left:
    mov word [0x2A2E], 0xFFFF
    offset_is 0x50EC
    jmp .ret
    offset_is 0x50EE
    ret
)";
}

// The point test as a host service (5058h): DS the program's data.
static inline std::string en_jo_point_service_listing(uint16_t data) {
    return en_jo_listing_head(0x5058, {{"DATA", data}}) + R"(
    offset_is 0x5058
at_5058:
    push ds
    mov ax, DATA
    mov ds, ax
    call 0x488A
    offset_is 0x5061
    pop ds
    ret
    offset_is 0x5063
)";
}

// The drawing passes (45BEh to 4687h): the back pass, the front pass with
// the class-3 pass (4644h) and the colour reset (4676h).
static inline std::string en_jo_draw_passes_listing() {
    return en_jo_listing_head(0x45BE, {}) + R"(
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
)";
}

// One object's drawing (4CA5h) with the mirrored slot (4EB3h): the
// animation commands, the colour of the carrier or the object's own (its
// hurt timer read once into AL, the colour byte shifted by SHL AL,4), the
// single sprite or the parts list through the driver's sprite service. The
// overlay's segment comes from ENEMY.
static inline std::string en_jo_draw_object_listing(uint16_t enemy) {
    return en_jo_listing_head(0x4CA5, {{"ENEMY", enemy}}) + R"(
; The colour ORed into BH: the carrier's (return %1 of its record's call)
; unless its colour byte is 0Eh, else the object's own.
%macro object_colour 1
    cmp byte [si+22], 0xFF
    je %%own
    call 0x47AE
    offset_is %1
    mov al, [di+23]
    cmp al, 5
    je %%none
    cmp al, 4
    je %%f0
    cmp al, 3
    je %%d0
    cmp byte [di+29], 0x0E
    je %%own
    mov al, [di+29]
    shl al, 4
    or bh, al
    jmp %%none
%%own:
    mov al, [word si+23]
    cmp al, 5
    je %%none
    cmp al, 4
    je %%f0
    cmp al, 3
    je %%d0
    cmp byte [si+29], 0x0E
    je %%none
    mov al, [si+29]
    shl al, 4
    or bh, al
    jmp %%none
%%f0:
    or bh, 0xF0
    jmp %%none
%%d0:
    or bh, 0xD0
%%none:
%endmacro
    offset_is 0x4CA5
at_4ca5:
    push es
    push bp
    mov bp, ENEMY
    mov es, bp
    mov bp, [es:0]
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    cmp bl, 0xFF
    je .table
    xor bh, bh
    shl bx, 1
    add bp, bx
    mov bp, [es:bp]
.table:
    shl dx, 1
    shl dx, 1
    mov ax, bp
    add bp, dx
    mov bx, [es:bp]
    or bx, bx
    jns .advance
    cmp bx, 0xFFFD
    jne .restart
    mov byte [word si+2], 0
    pop bp
    pop es
    ret
.restart:
    cmp bx, 0xFFFF
    jne .hold
    mov byte [word si+12], 0
    mov byte [word si+13], 0
    mov bp, ax
    jmp .advance
.hold:
    cmp bx, 0xFFFE
    jne .stop
    cmp byte [0x2A82], 1
    je .held
    cmp byte [si+14], 0x1B
    jbe .count
    cmp byte [0x2A33], 0
    je .count
    test word [0x2A3F], 3
    jnz .held
.count:
    inc byte [si+13]
.held:
    mov dx, [es:bp+2]
    sub bp, 4
    cmp dl, [si+13]
    jae .draw
    mov byte [si+13], 0
    jmp .advance
.stop:
    cmp bx, 0xFFFC
    jne .select
    mov dx, [es:bp+2]
    sub bp, 4
    jmp .draw
.select:
    cmp bx, 0xFFFB
    jne .advance
    mov bp, ax
    xor ah, ah
    mov al, [si+11]
    shl ax, 1
    shl ax, 1
    add bp, ax
    mov bp, [es:bp+2]
    jmp .draw
.advance:
    cmp byte [0x2A82], 1
    je .draw
    cmp byte [0x2A33], 0
    je .step
    cmp byte [si+14], 0x1B
    jbe .step
    test word [0x2A3F], 3
    jnz .draw
.step:
    inc byte [si+12]
.draw:
    mov bx, [es:bp]
    or bx, bx
    jz .single
    jmp .parts
.single:
    mov bh, [es:bp+2]
    object_colour 0x4D8B
    mov bl, [es:bp+3]
    mov cx, [si+42]
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    mov dx, [si+46]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    call 0x4EB3
    offset_is 0x4DEF
    push si
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x4DFC
    pop si
    jmp .end
.parts:
    cmp word [es:bx], 0xFFFF
    jne .part
    jmp .end
.part:
    push bx
    mov bp, bx
    mov bh, [es:bp]
    object_colour 0x4E19
    mov bl, [es:bp+1]
    mov cx, [si+42]
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    mov al, [es:bp+2]
    cbw
    cmp byte [si+24], 1
    jne .plus
    cmp byte [si+10], 0x80
    jbe .plus
    sub cx, ax
    jmp .y
.plus:
    add cx, ax
.y:
    mov dx, [si+46]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov al, [es:bp+3]
    cbw
    add dx, ax
    call 0x4EB3
    offset_is 0x4E9B
    push si
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x4EA8
    pop si
    pop bx
    add bx, 4
    offset_is 0x4EAD
    jmp .parts
.end:
    pop bp
    pop es
    ret
    offset_is 0x4EB3
at_4eb3:
    cmp byte [si+24], 0
    je .ret
    cmp byte [si+10], 0x80
    jae .ret
    mov al, bh
    and al, 0x0F
    cmp al, 5
    jae .ret
    inc bh
.ret:
    ret
    offset_is 0x4ECA
)";
}

// AX, BX, CX, DX, SI, BP and DS saved, and restored before the RET.
static const char* const EN_JO_SAVE_SEVEN = R"(
    push ax
    push bx
    push cx
    push dx
    push si
    push bp
    push ds
)";
static const char* const EN_JO_RESTORE_SEVEN = R"(
    pop ds
    pop bp
    pop si
    pop dx
    pop cx
    pop bx
    pop ax
    ret
)";

// The enemy overlay's entries (4ECAh to 4FADh): its init entry after the
// three spawn lists are cleared, its tick entry unless the schedule is
// held (which leaves through the routine's final RET), its spawn entry
// with the caller's direction and carried kind written into the new
// record. The list clears stand at their three offsets whatever the
// direction flag; a 16-bit displacement fills the init entry's bytes.
static inline std::string en_jo_enemy_calls_listing(uint16_t data, uint16_t enemy) {
    return en_jo_listing_head(0x4ECA, {{"DATA", data}, {"ENEMY", enemy}}) + R"(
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

)" + EN_JO_SAVE_SEVEN + R"(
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

)" + EN_JO_RESTORE_SEVEN + R"(
    offset_is 0x4FAD
)";
}

// The two service entries over them: the spawn without a carrier (6889h)
// and the overlay's init once more (6B4Ah).
static inline std::string en_jo_enemy_services_listing(uint16_t data) {
    return en_jo_listing_head(0x6889, {{"DATA", data}}) + R"(
    offset_is 0x6889
at_6889:

)" + EN_JO_SAVE_SEVEN + R"(
    mov ax, DATA
    mov ds, ax
    mov ah, 0xFF
    mov al, bl
    mov bl, dl
    mov dx, di
    call 0x4F64
    offset_is 0x68A0

)" + EN_JO_RESTORE_SEVEN + R"(
    offset_is 0x68A8
    gap_to 0x6B4A
at_6b4a:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    call 0x4ECA
    offset_is 0x6B55
    pop es
    pop ds
    popa
    ret
    offset_is 0x6B59
)";
}

// The story tick (3C2Bh): the trigger boxes of the current section's list
// that hold the player's cell, each handler far-called with every register
// kept around it, then the main entry. Each record's words go through AX
// (one read serves the end test and the x compare), the list word through
// XCHG and an 8-bit displacement, the data segment through the stack, and
// the main entry's word through SI = 0: the forms that bring the returns to
// their offsets.
static inline std::string en_jo_story_tick_listing(uint16_t data, uint16_t story) {
    return en_jo_listing_head(0x3C2B, {{"DATA", data}, {"STORY", story}}) + R"(
    offset_is 0x3C2B
    pusha
    push ds
    push es
    mov bp, STORY
    mov [cs:0x08F4], bp
    mov es, bp
    mov cx, [0x2A15]
    shr cx, 2
    mov dx, [0x2A17]
    shr dx, 4
    mov ah, 0
    mov al, [0x29F2]
    shl ax, 1
    xchg si, ax
    mov si, [es:si+8]
.record:
    mov ax, [es:si]
    cmp ax, 0xFFFF
    je .main
    cmp cx, ax
    jb .next
    add ax, [es:si+4]
    cmp cx, ax
    ja .next
    mov ax, [es:si+2]
    cmp dx, ax
    jb .next
    add ax, [es:si+6]
    cmp dx, ax
    ja .next
    pusha
    push ds
    push es
    push strict word DATA
    pop ds
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov bp, si
    mov ax, [es:si+8]
    mov [cs:0x08F2], ax
    mov [cs:0x08F4], es
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x3CA0
    pop es
    pop ds
    popa
.next:
    add si, 10
    offset_is 0x3CA6
    jmp .record
.main:
    push strict word DATA
    pop ds
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov ax, STORY
    mov [cs:0x08F4], ax
    mov es, ax
    mov si, 0
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x3CD3
    pop es
    pop ds
    popa
    ret
    offset_is 0x3CD7
)";
}

// The story overlay's event entry (6BA6h) with the caller's AX, and the
// frame a story script runs (6BE7h): the vertical-sync count reset, the
// frame's second half, the trigger scan, the position sync, then a wait
// until four vertical syncs have passed. The event entry reads its word
// through SI = 2, which fits its bytes.
static inline std::string en_jo_story_calls_listing(uint16_t data, uint16_t story) {
    return en_jo_listing_head(0x6BA6, {{"DATA", data}, {"STORY", story}}) + R"(
    offset_is 0x6BA6
at_6ba6:
    pusha
    push ds
    push es
    push ax
    mov ax, DATA
    mov ds, ax
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov ax, STORY
    mov [cs:0x08F4], ax
    mov es, ax
    mov si, 2
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    pop ax
    call far [cs:0x08F2]
    offset_is 0x6BD7
    pop es
    pop ds
    popa
    ret
    offset_is 0x6BDB
    gap_to 0x6BE7
at_6be7:
    push ds
    mov ax, DATA
    mov ds, ax
    call 0x15B3
    offset_is 0x6BF0
    call 0x023B
    offset_is 0x6BF3
    call 0x3C2B
    offset_is 0x6BF6
    call 0x2785
    offset_is 0x6BF9
.wait:
    call 0x15AE
    offset_is 0x6BFC
    cmp ax, 4
    offset_is 0x6BFF
    jb .wait
    pop ds
    ret
    offset_is 0x6C03
)";
}
