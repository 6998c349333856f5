// The tenth stage overlay's own routines (36F5h-401Fh): nasm source placed
// after the enemy library's listing at ENEMY10's values, so that its calls
// name the library's labels. The routines not yet translated are left out
// (`gap_to`).
//
// The forms where the description leaves them open are those that exactly
// fill the room between the stated return offsets: the mode bytes by MOV
// AH,n; MOV AL,n (AH first), a byte shift through AL (MOV AL,[SI+19]; SHL
// AL,1; MOV [SI+19],AL, which the room from 39FCh to 3A0Ch takes twice),
// the delayed aim's tests as CMP WORD [SI+68],imm8 (sign-extended) with the
// count's decrement before the aim, the levelling through AL, and the
// marker's colour as the library's blinking sets it (MOV BYTE [SI+29],14;
// MOV AX,[SI+32]; TEST AX,1; JZ; MOV BYTE [SI+29],15) with its effect in
// the library's order (PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,21h),
// which fill 3B81h-3BA5h. Every
// routine ends with the near JMP to the lone RETF at 0A6Ch.
#include "tests/support/kt_enemy10_listing.h"

#include <gtest/gtest.h>
#include <string.h>

const char* const kt_enemy10_stage_listing = R"(
; The mover that speeds up: from frame 5 mode 1/1 with both speed factors
; doubled; a step every frame.
    gap_to 39ECh
speed_up:
    offset_is 39ECh
    call save_host_regs
    offset_is 39EFh
    cmp word [si+32],5
    jb .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 39FCh
    mov al,[si+19]
    shl al,1
    mov [si+19],al
    mov al,[si+20]
    shl al,1
    mov [si+20],al
.step:
    call step_direction
    offset_is 3A0Fh
    jmp near far_return

; The delayed aim: +68 frames still, then service 28 from its own place
; once (+68 = FFFFh from then on) and a step every frame.
delayed_aim:
    offset_is 3A12h
    call save_host_regs
    offset_is 3A15h
    cmp word [si+68],0FFFFh
    jz .step
    cmp word [si+68],0
    jz .aim
    dec word [si+68]
    jmp short .end
.aim:
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,strict word 28
    call call_host
    offset_is 3A32h
    mov [si+10],dl
    mov word [si+68],0FFFFh
.step:
    call step_direction
.end:
    offset_is 3A3Dh
    jmp near far_return

; The pause: from frame 18 mode 2/2, facing the player.
pause_then_leave:
    offset_is 3A40h
    call save_host_regs
    offset_is 3A43h
    cmp word [si+32],18
    jb .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3A50h
    call face_player
.end:
    offset_is 3A53h
    jmp near far_return

; The flashing marker: colour 14, 15 on odd frames; the box centre 64;
; effect 21h on frame 3, the contact flag on frame 8; it never moves.
    gap_to 3B7Eh
flashing_marker:
    offset_is 3B7Eh
    call save_host_regs
    offset_is 3B81h
    mov byte [si+29],14
    mov ax,[si+32]
    test ax,strict word 1
    jz .even
    mov byte [si+29],15
.even:
    mov byte [si+28],64
    cmp word [si+32],3
    jnz .contact
    push bx
    push dx
    mov dh,0
    mov ax,strict word 12
    mov bx,strict word 21h
    call call_host
    offset_is 3BA8h
    pop dx
    pop bx
.contact:
    cmp word [si+32],8
    jnz .end
    mov byte [si+9],1
.end:
    offset_is 3BB4h
    jmp near far_return

; The levelling mover: from frame 5 its direction becomes 64 or 192 by
; its top bit; a step every frame.
levelling_mover:
    offset_is 3BB7h
    call save_host_regs
    offset_is 3BBAh
    cmp word [si+32],5
    jb .step
    mov al,[si+10]
    and al,80h
    add al,64
    mov [si+10],al
.step:
    call step_direction
    offset_is 3BCDh
    jmp near far_return
    offset_is 3BD0h

; The bouncer's expiry: from frame 100 the record is freed.
    gap_to 3F28h
expire_on_bounce:
    offset_is 3F28h
    cmp word [si+32],100
    jb .ret
    mov byte [si+2],0
.ret:
    ret
    offset_is 3F33h

; The straight mover.
straight_mover:
    call save_host_regs
    offset_is 3F36h
    call step_direction
    offset_is 3F39h
    jmp near far_return
    offset_is 3F3Ch
)";

const KtEnemyLibrary& kt_enemy10_stage() {
    static KtEnemyLibrary done;
    static bool made;
    if (made) return done;
    made = true;
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
        if (strcmp(enemylib_layouts[i].name, "ENEMY10.COM") == 0)
            done = kt_enemy_assemble(&enemylib_layouts[i], kt_enemy10_stage_listing);
    EXPECT_FALSE(done.bytes.empty()) << "ENEMY10.COM: no stage routines assembled";
    return done;
}
