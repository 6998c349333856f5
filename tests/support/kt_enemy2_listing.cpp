// The second stage overlay's own routines (3813h on): nasm source placed
// after the enemy library's listing at ENEMY2's values, so that its calls
// name the library's labels. Routines not held yet are `gap_to`s.
//
// A mode change loads its two mode bytes with MOV AH,n; MOV AL,n before the
// call of set_mode (the room between the routines' stated offsets holds the
// two instructions); an immediate to AX takes the accumulator form with a
// word immediate (AND AX,1 is 25 01 00).
#include <string.h>

#include "tests/support/kt_enemy.h"
#include <gtest/gtest.h>

const char* const kt_enemy2_stage_listing = R"(
; The player watcher: faces the player every frame; from frame 20 mode 1/1,
; strength 1, flag +9.
    gap_to 3813h
watch_player:
    offset_is 3813h
    call save_host_regs
    call face_player
    offset_is 3819h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3826h
    mov byte [si+3],1
    mov byte [si+9],1
.end:
    offset_is 382Eh
    jmp near behave_none

; From frame 10 the object becomes type 18-20.
    gap_to 3859h
late_become_type18_20:
    offset_is 3859h
    call save_host_regs
    cmp word [si+32],10
    jb .end
    call become_type18_20
.end:
    offset_is 3865h
    jmp near behave_none
idle_3868:
    offset_is 3868h
    jmp near behave_none

; At frame 10 exactly: mode 2/2, strength 5.
    gap_to 392Bh
switch_at_10:
    offset_is 392Bh
    call save_host_regs
    cmp word [si+32],10
    jnz .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 393Bh
    mov byte [si+3],5
.end:
    offset_is 393Fh
    jmp near behave_none
idle_3942:
    offset_is 3942h
    jmp near behave_none

; Placed at a drawn x and aimed on its first frame; from frame 20 mode 1/1
; with flags +8 and +9.
    gap_to 3B2Ah
aim_and_wait:
    offset_is 3B2Ah
    call save_host_regs
    call random_x_first_frame
    offset_is 3B30h
    call aim_player_first_frame
    offset_is 3B33h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3B40h
    mov byte [si+8],1
    mov byte [si+9],1
.end:
    offset_is 3B48h
    jmp near behave_none

; Class 4 on even frames, 5 on odd ones; flag +9 = pattern above 20.
    gap_to 3B80h
class_toggle:
    offset_is 3B80h
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 1
    add al,4
    mov [si+1],al
    mov al,0
    cmp byte [si+12],20
    jbe .store
    mov al,1
.store:
    mov [si+9],al
    offset_is 3B9Bh
    jmp near behave_none
)";

const KtEnemyLibrary& kt_enemy2_stage() {
    static KtEnemyLibrary done;
    static bool made;
    if (made) return done;
    made = true;
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
        if (strcmp(enemylib_layouts[i].name, "ENEMY2.COM") == 0)
            done = kt_enemy_assemble(&enemylib_layouts[i], kt_enemy2_stage_listing);
    EXPECT_FALSE(done.bytes.empty()) << "ENEMY2.COM: no stage routines assembled";
    return done;
}
