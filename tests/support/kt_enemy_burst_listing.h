// The burst into nine pieces as nasm source for the stage listings that
// hold it: `burst_body start, type, ax_first` places the near routine at
// `start`, throwing pieces of `type`; the speed's draw saves AX before DX
// where `ax_first` is 1, DX before AX where it is 0. The type and flags load
// as MOV AH,FFh; MOV AL,type and the first fixed piece's direction and
// carried kind as MOV BH,40h; MOV BL,FFh, which fill the room exactly (the
// loop jump at start + 3Bh, the RET at start + 84h). Spliced into a
// listing's text between its raw strings.
#pragma once

#define KT_ENEMY_BURST_MACRO                   \
    "%macro burst_body 3\n"                    \
    "    offset_is %1\n"                       \
    "    push bp\n"                            \
    "    mov ah,0FFh\n"                        \
    "    mov al,%2\n"                          \
    "    mov cx,[si+42]\n"                     \
    "    mov dx,[si+46]\n"                     \
    "    mov bp,4\n"                           \
    "%%pass:\n"                                \
    "    push bp\n"                            \
    "    push dx\n"                            \
    "    push ax\n"                            \
    "    mov dh,64\n"                          \
    "    mov ax,23\n"                          \
    "    call call_host\n"                     \
    "    offset_is %1 + 19h\n"                 \
    "    sub dl,32\n"                          \
    "    rr MOV8, rBH, rDL\n"                  \
    "    pop ax\n"                             \
    "    pop dx\n"                             \
    "    mov bl,0FFh\n"                        \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 25h\n"                 \
    "%if %3\n"                                 \
    "    push ax\n"                            \
    "    push dx\n"                            \
    "%else\n"                                  \
    "    push dx\n"                            \
    "    push ax\n"                            \
    "%endif\n"                                 \
    "    mov dh,8\n"                           \
    "    mov ax,23\n"                          \
    "    call call_host\n"                     \
    "    offset_is %1 + 2Fh\n"                 \
    "    sub dl,12\n"                          \
    "    rr MOV8, rBH, rDL\n"                  \
    "%if %3\n"                                 \
    "    pop dx\n"                             \
    "    pop ax\n"                             \
    "%else\n"                                  \
    "    pop ax\n"                             \
    "    pop dx\n"                             \
    "%endif\n"                                 \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 39h\n"                 \
    "    pop bp\n"                             \
    "    dec bp\n"                             \
    "    offset_is %1 + 3Bh\n"                 \
    "    jnz %%pass\n"                         \
    "    mov bh,40h\n"                         \
    "    mov bl,0FFh\n"                        \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 44h\n"                 \
    "    mov bh,0F9h\n"                        \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 49h\n"                 \
    "    mov bh,0C0h\n"                        \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 4Eh\n"                 \
    "    mov bh,0F9h\n"                        \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 53h\n"                 \
    "    mov bh,20h\n"                         \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 58h\n"                 \
    "    mov bh,0F8h\n"                        \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 5Dh\n"                 \
    "    mov bh,0E0h\n"                        \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 62h\n"                 \
    "    mov bh,0F8h\n"                        \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 67h\n"                 \
    "    mov bh,0\n"                           \
    "    call spawn_object_reserve\n"          \
    "    offset_is %1 + 6Ch\n"                 \
    "    mov bh,0F7h\n"                        \
    "    call child_set_vspeed\n"              \
    "    offset_is %1 + 71h\n"                 \
    "    call stop_object\n"                   \
    "    offset_is %1 + 74h\n"                 \
    "    pop bp\n"                             \
    "    effect 17h\n"                         \
    "    offset_is %1 + 82h\n"                 \
    "    pop dx\n"                             \
    "    pop bx\n"                             \
    "    offset_is %1 + 84h\n"                 \
    "    ret\n"                                \
    "%endmacro\n"
