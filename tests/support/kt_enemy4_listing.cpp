// The fourth stage overlay's own routines (35C7h on): nasm source placed
// after the enemy library's listing at ENEMY4's values, so that its calls
// name the library's labels. Routines not held yet are `gap_to`s.
//
// A mode change loads its two mode bytes with MOV AH,n; MOV AL,n before the
// call of set_mode; a test of a word against FFFFh or a limit that is not a
// byte uses the accumulator form with a word immediate (CMP AX,20 is
// 3D 14 00). A routine's end is the JMP to a lone RETF of the library:
// 09B8h, except where the code bytes show 1090h.
#include <string.h>

#include "tests/support/kt_enemy.h"
#include <gtest/gtest.h>

const char* const kt_enemy4_stage_listing = R"(
%define far_return_09b8 09B8h

; The circle watcher: turns by 4 a frame and steps; mode 1/1 with the
; player at most 20 to the side within 100 up or down.
    gap_to 35C7h
circle_watch:
    offset_is 35C7h
    call save_host_regs
    mov ax,100
    call player_in_band
    offset_is 35D0h
    cmp ax,strict word 0FFFFh
    jz .turn
    cmp ax,strict word 20
    ja .turn
    mov ah,1
    mov al,1
    call set_mode
    offset_is 35E1h
.turn:
    add byte [si+10],4
    call step_direction
    offset_is 35E8h
    jmp near far_return_09b8

    gap_to 3628h
move_straight:
    offset_is 3628h
    call save_host_regs
    call step_direction
    offset_is 362Eh
    jmp near behave_none

; The waiter: mode 1/1 with the player at most 25 to the side within 192.
wait_for_player:
    offset_is 3631h
    call save_host_regs
    mov ax,0C0h
    push dx
    call player_in_band
    offset_is 363Bh
    pop dx
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 25
    ja .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 364Dh
    jmp near far_return_09b8

    gap_to 36AEh
fall_and_move:
    offset_is 36AEh
    call save_host_regs
    call fall_stop
    call fall_step
    call step_direction
    offset_is 36BAh
    jmp near far_return_09b8

; The faller that draws its pattern (below 4) on its first frame.
    gap_to 37D5h
fall_random_pattern:
    offset_is 37D5h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 37DEh
    cmp word [si+32],1
    jnz .step
    mov dh,4
    mov ax,23
    call call_host
    offset_is 37ECh
    mov [si+12],dl
.step:
    call step_direction
    offset_is 37F2h
    jmp near far_return_09b8

; The walker that becomes type 17 when blocked, stepping on.
    gap_to 382Ah
walk_until_flag6:
    offset_is 382Ah
    call save_host_regs
    cmp byte [si+6],1
    jnz .step
    call become_type17
    offset_is 3836h
.step:
    call step_x
    offset_is 3839h
    jmp near far_return_09b8

; Placed and aimed on its first frame; mode 1/1 with flags +8, +9 at 20.
random_aim_then_mode1:
    offset_is 383Ch
    call save_host_regs
    call random_x_first_frame
    call aim_player_first_frame
    offset_is 3845h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3852h
    mov byte [si+8],1
    mov byte [si+9],1
.end:
    offset_is 385Ah
    jmp near far_return_09b8

; Turns by 6 towards the player every eighth frame, else steps.
homing:
    offset_is 385Dh
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 7
    jnz .step
    mov dl,6
    call chase_player
    offset_is 386Dh
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3872h
    jmp near far_return_09b8

; The hit box and the two box bytes from the stage's table by pattern.
hitbox_from_table:
    offset_is 3875h
    call save_host_regs
    mov al,[si+12]
    rr XOR8, rAH, rAH
    shl ax,3
    add ax,strict word 38A4h
    rr MOV16, rBP, rAX
    mov ax,[cs:bp+0]
    mov [si+38],ax
    mov ax,[cs:bp+2]
    mov [si+40],ax
    mov al,[cs:bp+4]
    mov [si+27],al
    mov al,[cs:bp+6]
    mov [si+28],al
    offset_is 38A1h
    jmp near far_return_09b8

; The bobber: 16 frames down by 3, 48 up by 1.
    gap_to 39D4h
bob_cycle:
    offset_is 39D4h
    call save_host_regs
    mov byte [si+28],4
    and word [si+32],3Fh
    cmp word [si+32],16
    jnb .up
    add word [si+46],3
    jmp short .end
.up:
    dec word [si+46]
.end:
    offset_is 39EEh
    jmp near far_return_09b8

; Blinks; mode 3/3 with flags +9, +8 from frame 6.
    gap_to 3AA0h
blink_then_mode3:
    offset_is 3AA0h
    call save_host_regs
    call blink_by_strength
    offset_is 3AA6h
    cmp word [si+32],6
    jb .end
    mov ah,3
    mov al,3
    call set_mode
    offset_is 3AB3h
    mov byte [si+9],1
    mov byte [si+8],1
.end:
    offset_is 3ABBh
    jmp near far_return_09b8

; Blinks and wobbles by the stage's table; mode 1/1, flags cleared at 40.
    gap_to 3B01h
blink_wobble:
    offset_is 3B01h
    call save_host_regs
    call blink_by_strength
    offset_is 3B07h
    cmp word [si+32],40
    jb .wobble
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3B14h
    mov byte [si+9],0
    mov byte [si+8],0
.wobble:
    mov ax,[si+32]
    and ax,strict word 7
    shl ax,1
    add ax,strict word 3B32h
    rr MOV16, rBX, rAX
    mov ax,[cs:bx]
    add [si+46],ax
    offset_is 3B2Fh
    jmp near far_return_09b8

    gap_to 3C7Ah
flash_and_move:
    offset_is 3C7Ah
    call save_host_regs
    mov dl,0Fh
    call blink_colour
    offset_is 3C82h
    call step_direction
    offset_is 3C85h
    jmp near far_return_09b8

; Falls until landed: then mode 1/1 with a box of 1 by 16, else steps.
    gap_to 3CF0h
fall_until_landed:
    offset_is 3CF0h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3CF9h
    cmp byte [si+7],1
    jnz .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3D06h
    mov word [si+38],1
    mov word [si+40],16
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3D15h
    jmp near far_return_09b8
    gap_to 3EC9h
)";

const KtEnemyLibrary& kt_enemy4_stage() {
    static KtEnemyLibrary done;
    static bool made;
    if (made) return done;
    made = true;
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
        if (strcmp(enemylib_layouts[i].name, "ENEMY4.COM") == 0)
            done = kt_enemy_assemble(&enemylib_layouts[i], kt_enemy4_stage_listing);
    EXPECT_FALSE(done.bytes.empty()) << "ENEMY4.COM: no stage routines assembled";
    return done;
}
