; The pose choice (27A0h) with its nine inner entries, up to the rope swing
; (2994h). The rules are tested in order at the front, each rule's body
; lies further on (every jump goes forward: the routine has no polling
; point); the bytes after the RETs that end a stretch are not described.
; Between the walk test's compare (282Fh) and its jump (2837h) the pose is
; read into AL, which changes no flag.
%ifnmacro offset_is
    ; assembled alone: the head at 27A0h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 027A0h
    %include "../../../support/kt_listing_alone.inc"
%endif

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
