// One text through the main program's text service (service 34) as nasm
// source for the stage listings that show texts: `text_row si, di, bh, bl,
// cx, dx` sets DS = CS, then SI, DI, AX = 22h, BX by halves, CX and DX, and
// calls the host. Spliced into a listing's text between its raw strings.
#pragma once

#define KT_ENEMY_TEXT_MACRO    \
    "%macro text_row 6\n"      \
    "    mov ax,cs\n"          \
    "    mov ds,ax\n"          \
    "    mov si,%1\n"          \
    "    mov di,%2\n"          \
    "    mov ax,22h\n"         \
    "    mov bh,%3\n"          \
    "    mov bl,%4\n"          \
    "    mov cx,%5\n"          \
    "    mov dx,%6\n"          \
    "    call call_host\n"     \
    "%endmacro\n"
