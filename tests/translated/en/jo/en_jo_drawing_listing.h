// The player drawing and the map layers rebuilt from their description at
// their offsets, one listing per stretch of routines. Their instructions
// are this program's choice within the bytes they have; where a routine
// does not fill its room, the bytes after its RET up to the next entry are
// not described (00h here). The first: the pose check (2397h) and the
// trail with its images (23F8h, 247Dh, 24A5h, 24B4h; the shift, the newest
// position and the newest sprite fill their rooms exactly); DATA is the
// data segment the trail routine loads. The next: the shot record's
// creation and freeing (4211h, 4277h).
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_trail_listing(uint16_t data) {
    return en_jo_listing_head(0x2397, {{"DATA", data}}) + R"(
    offset_is 0x2397
hurt_pose:
    cmp byte [0x25F0], 0xFF
    jnz .lives
    mov byte [0x25F0], 0
.lives:
    cmp byte [0x29E2], 0
    jz .end
    cmp byte [0x260B], 0
    jz .end
    mov byte [0x25F0], 0xFF
.end:
    ret
    gap_to 0x23F8
    offset_is 0x23F8
trail:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    call 0x247D
    offset_is 0x2405
    call 0x24A5
    offset_is 0x2408
    mov ax, [0x2604]
    test ax, ax
    jz .done
    mov si, 0x260D
    mov cx, 4
    cmp ax, 100
    ja .images
    mov bl, 25
    div bl
    xor ah, ah
    mov cx, ax
    jcxz .done
    mov ax, 4
    sub ax, cx
    mov bl, 12
    mul bl
    add si, ax
.images:
    mov al, [0x2606]
.next:
    push cx
    push ax
    push si
    mov cx, [si]
    mov dx, [si+2]
    mov di, cx
    or di, dx
    jz .skip
    mov bx, 0x282D
    xlatb
    shl al, 4
    mov bx, [si+4]
    and bh, 0x0F
    or bh, al
    sub cx, [0x29F7]
    sub dx, [0x29F9]
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x2463
.skip:
    pop si
    pop ax
    pop cx
    inc al
    add si, 12
    offset_is 0x246B
    loop .next
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x247D
    offset_is 0x247D
shift:
    mov si, 0x2613
    mov di, 0x260D
    mov cx, 21
    cld
    rep movsw
    inc byte [0x2606]
    cmp byte [0x2606], 4
    jbe .phase
    mov byte [0x2606], 0
.phase:
    cmp word [0x2604], 0
    jz .end
    dec word [0x2604]
.end:
    ret
    offset_is 0x24A5
newest_position:
    mov si, 0x2637
    mov ax, [0x2A15]
    mov [si], ax
    mov ax, [0x2A17]
    mov [si+2], ax
    ret
    offset_is 0x24B4
newest_sprite:
    push si
    mov si, 0x2637
    mov [si+4], bx
    cmp word [0x2604], 0
    jz .end
    cmp byte [0x2606], 0
    jnz .end
    or bh, 0xF0
.end:
    pop si
    ret
    offset_is 0x24CE
)";
}

static inline std::string en_jo_shot_record_listing() {
    return en_jo_listing_head(0x4211, {}) + R"(
    offset_is 0x4211
spawn:
    pusha
    push ds
    push es
    cmp di, 0x8000
    ja .end
    cmp bp, 0x8000
    ja .end
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    mov si, ax
    pop ax
    mov [si+1], ah
    mov [si+2], cl
    mov [si+4], dl
    mov [si+5], dh
    mov [si+7], al
    mov [si+8], al
    xor ax, ax
    mov [si+6], al
    mov [si+9], al
    mov [si+0x0A], ax
    mov [si+0x0C], ax
    mov [si+0x0E], ax
    mov al, bl
    mov [si+0x10], ax
    mov al, bh
    mov [si+0x12], ax
    mov [si+0x14], di
    mov [si+0x18], bp
    mov ax, 0x8000
    mov [si+0x16], ax
    mov [si+0x1A], ax
    mov byte [si], 1
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x4277
    offset_is 0x4277
free:
    push ax
    xor ah, ah
    shl ax, 5
    add ax, 0x733D
    xchg ax, si
    mov byte [si], 0
    pop ax
    ret
    offset_is 0x4286
)";
}

// The weapon drawing (24CEh) with the rope's inner entry (2590h) and the
// swing's hit box (25FDh with its inner entries 260Dh and 2613h). The
// rope's x in pixels ends where the inner entry begins; between the
// swing's RET and it, and after the two RETs, the bytes are not described.
static inline std::string en_jo_weapon_listing() {
    return en_jo_listing_head(0x24CE, {}) + R"(
    offset_is 0x24CE
weapon:
    mov al, 0
    call 0x4277
    offset_is 0x24D3
    cmp byte [0x29E2], 0
    jz .none
    cmp byte [0x2A34], 0
    jnz .to_rope
    mov al, [0x25FB]
    cmp al, 0
    jz .none
    cmp al, 0xFF
    jnz .swing
.none:
    ret
.to_rope:
    jmp .rope
.swing:
    mov bx, 0x277A
    cmp byte [0x25FC], 1
    jz .side
    mov bx, 0x2702
    cmp byte [0x29F4], 0
    jz .side
    mov bx, 0x273E
.side:
    cmp word [0x29EF], 1
    jnz .hitbox
    add bx, 0x1E
.hitbox:
    push bx
    xor ah, ah
    call 0x25FD
    offset_is 0x2517
    pop bx
    cmp al, 5
    jbe .entry
    mov al, 5
.entry:
    dec al
    mov ah, 6
    mul ah
    mov si, bx
    add si, ax
    mov cx, [0x2A07]
    sub cx, [0x29FB]
    add cx, [si]
    mov dx, [0x2A09]
    sub dx, [0x29FD]
    add dx, [si+2]
    mov bx, [si+4]
    cmp byte [0x25FC], 1
    jnz .slot
    add bx, 0x0C
.slot:
    mov bh, 1
    cmp byte [0x25FC], 1
    jz .put
    cmp word [0x29EF], 1
    jz .put
    add bl, 6
.put:
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 4
    call 0x0E6C
    offset_is 0x2569
    ret
    gap_to 0x2585
.rope:
    mov cx, [0x2A38]
    sub cx, [0x29F7]
    shl cx, 3
    offset_is 0x2590
rope_from_cx:
    mov dx, [0x2A3A]
    sub dx, [0x29F9]
    sub dx, 4
    mov bl, [0x2A37]
    xor bh, bh
    shl bx, 2
    add bx, 0x1E10
    mov si, bx
    mov ax, [cs:si]
    mov bx, 7
    push dx
    imul bx
    mov bx, dx
    mov ax, [cs:si+2]
    mov di, 5
    imul di
    mov ax, dx
    pop dx
    add cx, bx
    add dx, ax
    mov si, [0x2A15]
    sub si, [0x29F7]
    shl si, 3
    mov di, [0x2A17]
    sub di, [0x29F9]
    sub di, 0x2C
    mov bl, 0x0B
    mov ax, cx
    or ax, dx
    or ax, si
    or ax, di
    js .rope_end
    mov ax, 19
    call 0x0E6C
    offset_is 0x25ED
    inc cx
    inc si
    mov ax, 19
    call 0x0E6C
    offset_is 0x25F5
.rope_end:
    ret
    gap_to 0x25FD
    offset_is 0x25FD
hitbox:
    pusha
    push ds
    push es
    cmp byte [0x25FC], 1
    jnz .level
    cmp al, 4
    jb .end
    cmp al, 7
    offset_is 0x260D
    jb .up
    jmp .end
.level:
    cmp al, 3
    offset_is 0x2613
    jb .end
    cmp al, 7
    jnb .end
    mov di, [0x2A15]
    cmp word [0x29EF], 1
    jnz .left
    add di, 7
    jmp .y
.left:
    sub di, 7
.y:
    mov bp, [0x2A17]
    sub bp, 0x1E
    cmp byte [0x29F4], 1
    jnz .box
    add bp, 0x10
.box:
    mov bx, 0x0808
    mov ax, di
    sub ax, 8
    jns .make
    mov bx, di
    mov bh, 8
    jmp .make
.up:
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x2E
    mov bx, 0x3201
.make:
    mov ax, 0
    mov cl, 3
    mov dx, 0
    call 0x4211
    offset_is 0x2666
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2678
)";
}

// The shot drawing (3E27h): the weapon, then the live shots 1-8 (the loop
// too long for LOOP, closed by a near JMP); after its RET the bytes to the
// shot pass (3EE9h) are not described.
static inline std::string en_jo_shot_drawing_listing() {
    return en_jo_listing_head(0x3E27, {}) + R"(
    offset_is 0x3E27
draw_shots:
    call 0x24CE
    offset_is 0x3E2A
    mov si, 0x735D
    mov cx, 8
.next:
    push cx
    push si
    cmp byte [si], 1
    jz .live
    jmp .skip
.live:
    cmp byte [0x29EE], 4
    jnz .plain
    cmp byte [si+9], 1
    jnz .step
    mov bl, [si+1]
    shr bl, 4
    xor bh, bh
    mov bl, [bx+0x28FF]
    mov al, 6
    mul bl
    mov di, ax
    add di, 0x28CF
    jmp .row
.step:
    mov ax, [si+0x0A]
    shr ax, 1
    and ax, 3
    mov bl, 6
    mul bl
    mov di, ax
    add di, 0x28B7
.row:
    mov bx, [di+4]
    mov bh, 1
    mov cx, [si+0x14]
    add cx, [di]
    mov dx, [si+0x18]
    add dx, [di+2]
    cmp byte [si+9], 1
    jz .place
    test byte [si+1], 0x80
    jz .place
    add bl, 4
    jmp .place
.plain:
    mov bx, 0x0233
    mov cx, [si+0x14]
    mov dx, [si+0x18]
    mov al, [si+7]
    add al, [si+0x0A]
    test al, 1
    jnz .place
    or bh, 0xF0
.place:
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x3EC4
.skip:
    pop si
    pop cx
    add si, 0x20
    dec cx
    jz .end
    offset_is 0x3ECC
    jmp .next
.end:
    ret
    gap_to 0x3EE9
)";
}

// The player drawing (2210h) up to the hurt pose (2397h); after its RET the
// bytes are not described.
static inline std::string en_jo_draw_player_listing() {
    return en_jo_listing_head(0x2210, {}) + R"(
    offset_is 0x2210
draw_player:
    pusha
    push ds
    push es
    cmp byte [0x2A2B], 0xFF
    jnz .normal
    xor bx, bx
    cmp word [0x2A09], 0xB4
    jb .special_put
    mov ax, [0x2A1D]
    mov [0x2A07], ax
    mov ax, [0x2A1F]
    mov [0x2A09], ax
    mov ax, [0x2A23]
    mov [0x29EF], ax
    call 0x2785
    offset_is 0x2239
.special_put:
    mov cx, [0x2A15]
    sub cx, [0x29F7]
    mov dx, [0x2A17]
    sub dx, [0x29F9]
    mov ax, 5
    jmp .put
.normal:
    call 0x23F8
    offset_is 0x2252
    mov ax, [0x29E0]
    cmp ax, 20
    jz .pose
    and al, 1
    jnz .quit
.pose:
    call 0x27A0
    offset_is 0x2261
    cmp byte [0x2607], 0x0C
    jb .shots
.quit:
    jmp .done
.shots:
    call 0x3E27
    offset_is 0x226E
    mov cx, [0x2A07]
    sub cx, [0x29FB]
    mov dx, [0x2A09]
    sub dx, [0x29FD]
    mov bh, 0
    mov bl, [0x25F0]
    cmp bl, 0xFF
    jnz .attack
    mov bl, 0x1F
    jmp .offsets
.attack:
    mov al, [0x25FB]
    inc al
    cmp al, 1
    ja .offsets
    cmp byte [0x2A34], 1
    jz .offsets
    cmp byte [0x2A2A], 1
    jz .offsets
    cmp byte [0x29E2], 0
    jz .offsets
    mov al, [0x2601]
    or al, [0x29F6]
    or al, [0x29F4]
    or al, [0x25F8]
    or al, [0x25FD]
    jnz .offsets
    cmp byte [0x25F6], 0
    jz .offsets
    cmp word [0x2A0B], 0
    jz .offsets
    add bl, 0x0C
.offsets:
    mov bp, bx
    shl bp, 2
    add bp, 0x263E
    cmp byte [0x2A2A], 1
    jz .push
    add cx, [ds:bp]
    add dx, [ds:bp+2]
    cmp byte [0x2A34], 0
    jz .push
    mov si, 0x290F
    cmp word [0x29EF], 0xFFFF
    jz .rope
    mov si, 0x2915
.rope:
    mov al, [0x25F0]
    sub al, 0x24
    xor ah, ah
    shl ax, 1
    add si, ax
    mov al, [si]
    cbw
    add cx, ax
.push:
    cmp byte [0x25FD], 0
    jz .facing
    push si
    push dx
    mov si, 0x27BC
    cmp word [0x29EF], 1
    jz .entry
    mov si, 0x27EC
.entry:
    mov al, [0x25FE]
    shr al, 1
    mov ah, 6
    mul ah
    add si, ax
    mov bl, [si]
    mov ax, [si+2]
    imul word [0x29EF]
    pop dx
    add cx, ax
    add dx, [si+4]
    pop si
.facing:
    cmp byte [0x25FC], 1
    jz .turn
    cmp byte [0x2A2A], 1
    jnz .sides
    add cx, 2
    mov bh, 0
    add dx, 0x2F
    mov ax, 5
    jmp .sprite
.sides:
    mov al, [0x25FB]
    inc al
    cmp al, 1
    ja .right
    cmp byte [0x2601], 0
    jnz .turn
.right:
    cmp word [0x29EF], 1
    jnz .flash
.turn:
    add bl, 0x27
.flash:
    cmp byte [0x29E2], 0
    jnz .store
    cmp word [0x29E0], 20
    jnz .store
    or bh, 0xF0
.store:
    mov ax, 4
.sprite:
    call 0x24B4
    offset_is 0x238A
.put:
    mov si, 0x2AF1
    mov di, 0x2A99
    call 0x0E6C
    offset_is 0x2393
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2397
)";
}

// The pose choice (27A0h) with its nine inner entries, up to the rope swing
// (2994h). The rules are tested in order at the front, each rule's body
// lies further on (every jump goes forward: the routine has no polling
// point); the bytes after the RETs that end a stretch are not described.
// Between the walk test's compare (282Fh) and its jump (2837h) the pose is
// read into AL, which changes no flag.
static inline std::string en_jo_pose_listing() {
    return en_jo_listing_head(0x27A0, {}) + R"(
    offset_is 0x27A0
pose:
    cmp byte [0x2A2A], 1
    jnz .lives
    push si
    jmp .cleared
.lives:
    cmp byte [0x29E2], 0
    jnz .swing
    mov al, [0x2607]
    shr al, 2
    add al, 0x1F
    mov [0x25F0], al
    inc byte [0x2607]
    ret
.swing:
    mov al, [0x25FB]
    inc al
    cmp al, 1
    jbe .rope
    cmp byte [0x25FC], 0
    jnz .up_go
    cmp byte [0x29F4], 0
    jnz .crouch_go
    jmp .stand
.rope:
    cmp byte [0x2A34], 0
    jnz .rope_go
    cmp byte [0x2601], 0
    jnz .ladder
    cmp byte [0x29F6], 0
    jnz .air_go
    cmp byte [0x25F8], 0
    jnz .skid
    cmp byte [0x25FD], 0
    jnz .push
    cmp byte [0x29F4], 0
    jnz .crouch
    call 0x2397
    offset_is 0x2809
    cmp byte [0x25F0], 0xFF
    jz .end
    cmp word [0x2A0F], 0x8000
    jnz .moving
    cmp byte [0x2602], 1
    jz .zero
.moving:
    cmp byte [0x260C], 1
    jz .walk
    mov ax, [0x2A0B]
    or ax, [0x2A2E]
    offset_is 0x282D
    jz .zero
.walk:
    cmp byte [0x2A82], 1
    mov al, [0x25F0]
    offset_is 0x2837
    jz .end
    inc byte [0x25F0]
    cmp byte [0x25F0], 8
    jb .end
    mov byte [0x25F0], 0
.end:
    ret
.up_go:
    jmp .up
.crouch_go:
    jmp .crouch_attack
.rope_go:
    jmp .rope_left
.crouch:
    mov byte [0x25F0], 0x0B
    ret
.ladder:
    push si
    mov al, [0x2600]
    shr al, 1
    xor ah, ah
    mov si, ax
    mov al, [si+0x27B6]
    mov [0x25F0], al
    pop si
    ret
.air_go:
    jmp .air
.skid:
    mov al, 0x17
    cmp byte [0x25F9], 0
    jz .skid_set
    mov al, 0x18
.skid_set:
    mov [0x25F0], al
    ret
.push:
    call 0x2397
    offset_is 0x2880
    cmp byte [0x25F0], 0xFF
    jz .push_end
    mov byte [0x25F0], 0x22
.push_end:
    ret
.zero:
    mov byte [0x25F0], 0
    ret
    gap_to 0x28AD
.stand:
    mov byte [0x25F0], 0x1C
    cmp byte [0x29F6], 1
    offset_is 0x28B7
    jz .frame
    cmp byte [0x2600], 0xFF
    jnz .frame
    mov byte [0x25F0], 0x19
.frame:
    jmp .offset
.up:
    mov byte [0x25F0], 0x27
    mov al, [0x25FB]
    offset_is 0x28CF
    cmp al, 4
    jbe .up_frame
    mov al, 4
.up_frame:
    dec al
    jmp .add
    gap_to 0x28FF
    offset_is 0x28FF
.crouch_attack:
    mov byte [0x25F0], 0x14
.offset:
    mov al, [0x25FB]
    cmp al, 4
    jb .frame_less
    mov al, 3
.frame_less:
    dec al
    offset_is 0x290F
.add:
    add [0x25F0], al
    ret
.air:
    mov al, 8
    cmp word [0x2A0F], 0x7FF1
    jz .air_full
    cmp word [0x2A0F], 0x800F
    jz .air_full
    cmp word [0x2A11], 0x8000
    jae .air_set
    mov al, 9
    jmp .air_set
.air_full:
    mov al, 0x0A
.air_set:
    mov [0x25F0], al
    ret
.rope_left:
    cmp word [0x29EF], 1
    jz .rope_right
    mov al, [0x2A37]
    mov ah, 0x24
    cmp al, 0x70
    jb .left_set
    mov ah, 0x25
    cmp al, 0x90
    jbe .left_set
    mov ah, 0x26
.left_set:
    mov [0x25F0], ah
    ret
    gap_to 0x2958
    offset_is 0x2958
.rope_right:
    mov al, [0x2A37]
    mov ah, 0x26
    cmp al, 0x70
    jb .right_set
    mov ah, 0x25
    cmp al, 0x90
    jbe .right_set
    mov ah, 0x24
.right_set:
    mov [0x25F0], ah
    ret
    gap_to 0x2972
    offset_is 0x2972
.cleared:
    mov al, [0x2A2B]
    xor ah, ah
    mov si, ax
    mov al, [si+0x281C]
    mov [0x25F0], al
    pop si
    cmp byte [0x2A2B], 0x10
    jae .cleared_end
    offset_is 0x2988
    inc byte [0x2A2B]
.cleared_end:
    ret
    gap_to 0x2994
)";
}

// The view offsets kept inside the map (5486h), the front layer (5571h),
// the map through service 7 (55A7h) and the redraw service (65FDh). MAPSEG
// is the map area's segment, DATA the data segment. The clamp, the front
// layer, the service-7 map and the redraw fill their rooms exactly; after
// the other RETs the bytes to the next entry are not described. The main
// layer, the back layer and the doors follow in their places.
static inline std::string en_jo_layers_listing(uint16_t map_seg) {
    return en_jo_listing_head(0x5486, {{"MAPSEG", map_seg}}) + R"(
; The rest of a back-layer pass after its view x: view y 0, the map size,
; mode 1, service 3 with DS = BP = the map segment, the registers back.
%macro back_map_from 1
    xor bx, bx
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    mov si, 1
    mov ax, 3
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is %1
    pop es
    pop ds
    popa
%endmacro
    offset_is 0x5486
clamp:
    push ax
    push dx
    mov ax, [0x29F7]
    add ax, [0x29FB]
    mov dx, [0x2A93]
    shl dx, 2
    cmp dx, ax
    jb .clear_x
    add ax, 0x50
    cmp dx, ax
    jae .y
.clear_x:
    mov word [0x29FB], 0
.y:
    mov ax, [0x29F9]
    add ax, [0x29FD]
    mov dx, [0x2A95]
    shl dx, 4
    cmp dx, ax
    jb .clear_y
    add ax, 0xC0
    cmp dx, ax
    jae .end
.clear_y:
    mov word [0x29FD], 0
.end:
    pop dx
    pop ax
    ret
    offset_is 0x54C9
main:
    pusha
    push ds
    push es
    mov dx, 0x0B00
    mov ax, 9
    call 0x0E6C
    offset_is 0x54D5
    cmp byte [0x2A41], 0
    jz .layer25
    mov si, 0x2A42
    mov dl, [si]
    mov si, 0x2A72
    mov dh, [si]
    cmp byte [0x2A87], 7
    jnz .other
    cmp byte [0x29F2], 1
    jnz .layer25
    mov dl, 0x0A
    cmp word [0x29F7], 0xE0
    jb .split
    cmp word [0x29F7], 0x208
    ja .split
    mov dl, 0xFF
.split:
    mov dh, 0x0B
    mov ax, 9
    call 0x0E6C
    offset_is 0x5510
    jmp .layer25
.other:
    mov dx, 0x0B08
    mov ax, 9
    call 0x0E6C
    offset_is 0x551B
.layer25:
    mov dl, [0x2A29]
    mov ax, 25
    call 0x0E6C
    offset_is 0x5525
    call 0x5486
    offset_is 0x5528
    mov di, [0x29F7]
    add di, [0x29FB]
    push di
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    push ds
    xor si, si
    mov ax, 3
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x554F
    pop ds
    pop ax
    sub ax, di
    add [0x2A07], ax
    sub di, [0x29FB]
    mov [0x29F7], di
    sub bx, [0x29FD]
    mov [0x29F9], bx
    pop es
    pop ds
    popa
    ret
    gap_to 0x5571
    offset_is 0x5571
front:
    cmp byte [0x2A29], 1
    jnz .end
    pusha
    push ds
    push es
    call 0x5486
    offset_is 0x557E
    mov di, [0x29F7]
    add di, [0x29FB]
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    xor si, si
    mov ax, 6
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x55A3
    pop es
    pop ds
    popa
.end:
    ret
    offset_is 0x55A7
map7:
    pusha
    push ds
    push es
    mov di, [0x29F7]
    add di, [0x29FB]
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    xor si, si
    mov ax, 7
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x55CF
    pop es
    pop ds
    popa
    ret
    offset_is 0x55D3
back:
    cmp byte [0x2A41], 0
    jnz .on
    ret
.on:
    cmp byte [0x2A87], 7
    jnz .two
    cmp byte [0x29F2], 1
    jnz .end7
    mov dh, 9
    cmp word [0x29F7], 0xE0
    jb .dh
    cmp word [0x29F7], 0x208
    ja .dh
    mov dh, 0x0B
.dh:
    mov dl, 0
    mov ax, 9
    call 0x0E6C
    offset_is 0x5605
    pusha
    push ds
    push es
    xor di, di
    back_map_from 0x5622
.end7:
    ret
.two:
    mov dx, 0x0300
    mov ax, 9
    call 0x0E6C
    offset_is 0x562F
    pusha
    push ds
    push es
    xor di, di
    back_map_from 0x564C
    mov dx, 0x0704
    mov ax, 9
    call 0x0E6C
    offset_is 0x5658
    pusha
    push ds
    push es
    mov di, [0x29F7]
    shr di, 1
    back_map_from 0x5679
    ret
    gap_to 0x5688
    offset_is 0x5688
doors:
    mov cx, [0x29F7]
    shr cx, 2
    mov dx, [0x29F9]
    shr dx, 4
    mov si, 0x83DD
    mov bp, 0x40
.next:
    cmp word [si], 0xFFFF
    jz .end
    cmp byte [si+4], 0
    jz .skip
    mov ax, [si]
    inc ax
    sub ax, cx
    cmp ax, 0x15
    ja .skip
    mov ax, [si+2]
    inc ax
    inc ax
    sub ax, dx
    cmp ax, 0x0E
    ja .skip
    pusha
    push ds
    push es
    call 0x5486
    offset_is 0x56C3
    mov cx, [si]
    shl cx, 2
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    inc cx
    mov dx, [si+2]
    shl dx, 4
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov al, [si+5]
    push ax
    mov bx, 0x0213
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 4
    call 0x0E6C
    offset_is 0x56F2
    add dx, 0x20
    mov ax, 4
    call 0x0E6C
    offset_is 0x56FB
    pop ax
    add al, 0x14
    mov bl, al
    dec cx
    sub dx, 0x10
    mov ax, 4
    call 0x0E6C
    offset_is 0x570A
    pop es
    pop ds
    popa
.skip:
    add si, 6
    dec bp
    offset_is 0x5711
    jnz .next
.end:
    ret
    gap_to 0x571A
)";
}

static inline std::string en_jo_redraw_listing(uint16_t data) {
    return en_jo_listing_head(0x65FD, {{"DATA", data}}) + R"(
    offset_is 0x65FD
redraw:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    call 0x55A7
    offset_is 0x6608
    mov byte [0x2A29], 0
    mov byte [0x2A25], 1
    mov byte [0x2A26], 1
    mov byte [0x2A27], 1
    pop es
    pop ds
    popa
    ret
    offset_is 0x6620
)";
}
