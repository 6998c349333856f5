// The player's frame routine and its control steps rebuilt from their
// description at their offsets: the frame (268Dh) with the speed keys, the
// pause and the world position (2734h, 2766h, 2785h), the momentum (2D46h),
// the door scan and the door (2E65h, 2EECh), the pre-dispatch with its jump
// through the direction table (35C5h), and the tile lookup, the conveyors
// and the conveyor tile (4336h, 4358h, 43B5h). Every entry is pinned by
// offset_is; no return offset inside them is stated, so the listing's own
// instructions fix them. After each RET the bytes to the next entry are not
// described (00h here). MAPSEG is the map's segment (load segment + 5B59h).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_player_frame_listing() {
    return en_jo_listing_head(0x268D, {}) + R"(
    offset_is 0x268D
player:
    mov ax, [0x2A15]
    sub ax, [0x2A07]
    sub ax, [0x29F7]
    sub ax, 4
    mov [0x2A0B], ax
    mov ax, [0x2A17]
    sub ax, [0x2A09]
    sub ax, [0x29F9]
    sub ax, 0x2F
    mov [0x2A0D], ax
    call 0x1BDB
    call 0x1DF5
    call 0x2734
    call 0x2766
    call 0x43D2
    cmp byte [0x2A32], 1
    jz .quiet
    cmp byte [0x2A2A], 1
    jnz .stun
.quiet:
    mov word [0x2A90], 0
.stun:
    cmp byte [0x260B], 0
    jz .steps
    cmp word [0x29E0], 0x0F
    jae .held
    mov byte [0x260B], 0
    jmp short .steps
.held:
    and word [0x2A90], 0xFFF2
    mov word [0x2A0F], 0x8000
.steps:
    call 0x35C5
    call 0x2994
    call 0x2D46
    call 0x2B56
    call 0x346F
    call 0x2AEC
    cmp byte [0x2A32], 1
    jz .doors
    cmp byte [0x2A2A], 1
    jz .doors
    call 0x4358
.doors:
    call 0x2E65
    call 0x2F5A
    call 0x32B0
    call 0x334D
    call 0x3EE9
    call 0x2785
    ret
    gap_to 0x2734
    offset_is 0x2734
speed_keys:
    mov ax, [0x2A90]
    and ax, 0x4200
    jz .mask
    cmp ax, 0x4000
    jnz .faster
    cmp word [0x2A8C], 0x0A
    jz .mask
    inc word [0x2A8C]
    call 0x1BD0
    jmp short .mask
.faster:
    cmp word [0x2A8C], 0
    jz .mask
    dec word [0x2A8C]
    call 0x1BD0
.mask:
    and word [0x2A90], 0x813F
    ret
    gap_to 0x2766
    offset_is 0x2766
pause:
    cmp word [0x2A90], 0x0100
    jnz .end
.released:
    call 0x1BDB
    or ax, ax
    jnz .released
.pressed:
    call 0x1BDB
    cmp ax, 0x0100
    jnz .pressed
.again:
    call 0x1BDB
    or ax, ax
    jnz .again
.end:
    ret
    gap_to 0x2785
    offset_is 0x2785
world_pos:
    mov ax, [0x2A07]
    add ax, [0x29F7]
    add ax, 4
    mov [0x2A15], ax
    mov ax, [0x2A09]
    add ax, [0x29F9]
    add ax, 0x2F
    mov [0x2A17], ax
    ret
    gap_to 0x27A0
)";
}

static inline std::string en_jo_momentum_doors_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x2D46, {{"MAPSEG", map_seg}}) + R"(
    offset_is 0x2D46
momentum:
    mov byte [0x25F7], 0
    cmp byte [0x2A34], 0
    jnz .out
    cmp byte [0x2601], 0
    jnz .out
    cmp byte [0x29F6], 1
    jnz .go
.out:
    ret
.go:
    cmp byte [0x25F6], 0
    jz .skid
    mov ax, [0x2A0F]
    add ax, [0x2A0B]
    cmp ax, 0x7FF1
    jb .skid
    cmp ax, 0x800F
    ja .skid
    mov [0x2A0F], ax
.skid:
    mov dl, [0x25F8]
    mov byte [0x25F8], 0
    cmp word [0x2A0F], 0x8000
    jnz .sign
    ret
.sign:
    mov ax, [0x2A0F]
    sub ax, 0x8000
    xor ax, [0x29EF]
    js .against
    mov byte [0x25FA], 0
    or dl, dl
    jz .same
    mov word [0x2A0F], 0x8000
.same:
    cmp byte [0x25F6], 1
    jz .move
    jmp short .friction
.against:
    mov byte [0x25F8], 1
    cmp byte [0x25FA], 1
    jz .friction
    mov ax, [0x2A0F]
    cmp ax, 0x7FF8
    jb .sound
    cmp ax, 0x8008
    jbe .friction
.sound:
    push bx
    push dx
    mov bx, 0x0010
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
    mov byte [0x25FA], 1
.friction:
    mov ax, [0x2A0F]
    cmp ax, 0x8000
    jz .move
    jb .up
    dec ax
    jmp short .store
.up:
    inc ax
.store:
    mov [0x2A0F], ax
.move:
    cmp byte [0x25F8], 1
    jz .apply
    cmp word [0x2A0B], 0
    jz .apply
    mov byte [0x25F7], 1
    cmp word [0x2A0F], 0x7FF8
    jz .apply
    cmp word [0x2A0F], 0x8008
    jz .apply
    mov byte [0x25F7], 0
    test byte [0x29F7], 1
    jz .apply
.ret:
    ret
.apply:
    mov byte [0x25F9], 0
    mov ax, [0x2A0F]
    sub ax, 0x8000
    mov cl, 8
    idiv cl
    cbw
    or ax, ax
    jnz .add
    mov byte [0x25F9], 1
.add:
    add [0x2A0B], ax
    mov ax, [0x2A0F]
    cmp ax, 0x800E
    ja .double
    cmp ax, 0x7FF1
    ja .end
.double:
    shl word [0x25F3], 1
.end:
    ret
    gap_to 0x2E65
    offset_is 0x2E65
doors:
    cmp word [0x2A0B], 0
    jz .ret
    cmp byte [0x29F6], 1
    jz .ret
    cmp byte [0x25F8], 1
    jz .ret
    mov ax, [0x2A0F]
    cmp ax, 0x7FFF
    jz .scan
    cmp ax, 0x8000
    jz .scan
    cmp ax, 0x8001
    jz .scan
    cmp byte [0x25F6], 1
    jz .ret
.scan:
    mov cx, [0x2A15]
    add cx, [0x2A0B]
    cmp word [0x29EF], 1
    jz .row
    inc cx
.row:
    mov dx, [0x2A17]
    sub dx, 0x18
    shr cx, 2
    shr dx, 4
    mov si, 0x83DD
    mov bp, 64
.next:
    cmp word [si], 0xFFFF
    jz .ret
    cmp byte [si+4], 0
    jz .step
    mov ax, [si]
    cmp cx, ax
    jb .step
    inc ax
    cmp cx, ax
    ja .step
    mov ax, [si+2]
    cmp dx, ax
    jb .step
    add ax, 3
    cmp dx, ax
    ja .step
    call 0x2EEC
.step:
    add si, 6
    dec bp
    jnz .next
.ret:
    ret
    gap_to 0x2EEC
    offset_is 0x2EEC
open_door:
    push es
    mov ax, MAPSEG
    mov es, ax
    mov al, [si+5]
    xor ah, ah
    mov di, ax
    add di, 0x29E7
    cmp byte [di], 0
    jz .end
    dec byte [di]
    mov byte [si+4], 0
    mov ax, [si+2]
    mul word [0x2A93]
    add ax, [si]
    add ax, [0x2A97]
    add ax, 4
    mov di, ax
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    add di, [0x2A93]
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    add di, [0x2A93]
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    push bx
    mov bx, 0x0011
    mov dh, 0
    call 0x69AC
    pop bx
.end:
    pop es
    ret
    gap_to 0x2F4F
)";
}

static inline std::string en_jo_dispatch_listing() {
    return en_jo_listing_head(0x35C5, {}) + R"(
    offset_is 0x35C5
dispatch:
    cmp byte [0x2601], 0
    jz .attack
    mov word [0x2A11], 0x8000
    mov ax, [0x29F7]
    add ax, [0x2A07]
    and ax, 0xFFFC
    add ax, 2
    sub ax, [0x29F7]
    mov [0x2A07], ax
.attack:
    mov al, [0x25FB]
    or al, al
    jz .pose
    cmp al, 0xFF
    jnz .flags
.pose:
    mov byte [0x25FC], 0
.flags:
    mov byte [0x2602], 0
    cmp byte [0x2603], 1
    jz .dispatch
    mov al, [0x25FB]
    or al, al
    jz .stand
    cmp al, 0xFF
    jnz .dispatch
.stand:
    mov byte [0x29F4], 0
.dispatch:
    mov byte [0x260A], 0
    mov byte [0x25F6], 0
    mov bx, [0x2A90]
    and bx, 0x000F
    shl bx, 1
    jmp [cs:bx+0x35A5]
    gap_to 0x3632
)";
}

static inline std::string en_jo_conveyor_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x4336, {{"MAPSEG", map_seg}}) + R"(
    offset_is 0x4336
map_tile:
    push cx
    push dx
    push si
    push ds
    shr dx, 4
    mov ax, dx
    mul word [0x2A93]
    shr cx, 2
    add ax, cx
    mov si, ax
    mov ax, MAPSEG
    mov ds, ax
    mov al, [si+4]
    pop ds
    pop si
    pop dx
    pop cx
    ret
    gap_to 0x4358
    offset_is 0x4358
conveyor:
    pusha
    push ds
    push es
    cmp byte [0x2A31], 0
    jz .done
    mov word [0x2A2E], 0
    cmp byte [0x2A30], 0
    jnz .add
    mov cx, [0x2A15]
    sub cx, 3
    mov dx, [0x2A17]
    inc dx
    call 0x4336
    call 0x43B5
    mov bx, [0x2A2E]
    mov cx, [0x2A15]
    add cx, 2
    call 0x4336
    call 0x43B5
    mov ax, [0x2A2E]
    add ax, bx
    jnz .left
    mov word [0x2A2E], 0
    jmp short .add
.left:
    or bx, bx
    jz .add
    mov [0x2A2E], bx
.add:
    mov ax, [0x2A2E]
    add [0x2A0B], ax
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x43B5
    offset_is 0x43B5
conveyor_tile:
    cmp al, 0xF7
    jb .ret
    cmp al, 0xF9
    jbe .left
    cmp al, 0xFD
    jb .ret
    mov word [0x2A2E], 1
    ret
.left:
    mov word [0x2A2E], 0xFFFF
.ret:
    ret
    gap_to 0x43D2
)";
}
