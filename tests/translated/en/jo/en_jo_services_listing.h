// The host services of the main program rebuilt from their descriptions at
// their offsets: the two dispatchers, the variable and spawn-list services,
// the counter, query and player services. Where the described instructions
// leave a choice of encoding, the one that fits the routine's bytes up to the
// next entry is taken (XCHG for a register copy whose source dies, ADD with
// the list base in SI).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// PUSH DS; MOV AX,DATA; MOV DS,AX and POP DS; RET: the shape of the small
// services.
static const char* const EN_JO_SVC_IN = "\n    push ds\n    mov ax, DATA\n    mov ds, ax\n";
static const char* const EN_JO_SVC_OUT = "\n    pop ds\n    ret\n";

// The enemy dispatcher at 45B0h and the story dispatcher at 63FCh (each from
// its own origin: `story` picks which).
static inline std::string en_jo_dispatch_listing(bool story) {
    std::string at = story ? "0x63FC" : "0x45B0";
    std::string table = story ? "0x6360" : "0x4540";
    std::string back = story ? "0x6408" : "0x45BC";
    std::string next = story ? "0x640A" : "0x45BE";
    return en_jo_listing_head(story ? 0x63FC : 0x45B0, {}) + "\n    offset_is " + at +
           "\n    push bp\n    mov bp, " + table + "\n    shl ax, 1\n    add bp, ax\n    call [cs:bp]\n    offset_is " +
           back + "\n    pop bp\n    retf\n    offset_is " + next + "\n";
}

// The variable getters and setters, the spawn lists and the bare RET, from
// 4FADh to 6D40h (the routines of other families between them are zeros).
static inline std::string en_jo_variable_services_listing(uint16_t data) {
    const std::string in = EN_JO_SVC_IN, out = EN_JO_SVC_OUT;
    // A spawn-list routine: the segment through SI, SI = base + DX.
    auto list = [](const char* base, const char* access) {
        return std::string("\n    push ds\n    push si\n    mov si, DATA\n    mov ds, si\n    mov si, ") + base +
               "\n    add si, dx\n    " + access + "\n    pop si\n    pop ds\n    ret\n";
    };
    return en_jo_listing_head(0x4FAD, {{"DATA", data}}) + "\n    offset_is 0x4FAD" + in +
           "    mov cx, [0x2A15]\n    mov dx, [0x2A17]\n    mov bx, [0x2A11]" + out +
           "    offset_is 0x4FC1\n    gap_to 0x5063\n" + in + "    mov dl, [0x29F2]" + out +
           "    offset_is 0x506F\n    gap_to 0x50EE\n    ret\n    offset_is 0x50EF\n    gap_to 0x5143\n" + in +
           "    mov al, [0x29F1]\n    xor ah, ah" + out + "    offset_is 0x5150\n    gap_to 0x524D\n" +
           list("0x80DD", "mov byte [si], 1") + "    offset_is 0x525F" + list("0x80DD", "mov byte [si], 0") +
           "    offset_is 0x5271" + list("0x80DD", "mov dl, [si]") + "    offset_is 0x5282" +
           list("0x81DD", "mov [si], bl") + "    offset_is 0x5293" + list("0x82DD", "mov byte [si], 1") +
           "    offset_is 0x52A5" + list("0x82DD", "mov dl, [si]") + "    offset_is 0x52B6\n    gap_to 0x52F8\n" + in +
           "    mov dx, [0x29EF]" + out + "    offset_is 0x5304" + in + "    mov dl, [0x29F4]" + out +
           "    offset_is 0x5310" + in + "    mov dl, [0x2A84]" + out + "    offset_is 0x531C" + in +
           "    mov [0x2A84], dl" + out + "    offset_is 0x5328" + in + "    mov [0x2A0F], cx\n    mov [0x2A11], dx" +
           out + "    offset_is 0x5338" + in + "    mov cx, [0x2A0F]\n    mov dx, [0x2A11]" + out +
           "    offset_is 0x5348" + in + "    mov [0x2A32], dl" + out + "    offset_is 0x5354" + in +
           "    mov [0x2A13], dx" + out + "    offset_is 0x5360" + in + "    mov dl, [0x2A26]\n    mov dh, [0x2A27]" +
           out + "    offset_is 0x5370" + in + "    mov byte [0x2A33], 0" + out + "    offset_is 0x537D" + in +
           "    mov byte [0x2921], 1" + out + "    offset_is 0x538A" + in + "    mov dl, [0x29F6]" + out +
           "    offset_is 0x5396" + in + "    mov cx, [0x2A0B]\n    mov dx, [0x2A0B]" + out +
           "    offset_is 0x53A6\n    gap_to 0x53B1\n" + in + "    mov dl, [0x29F3]" + out + "    offset_is 0x53BD" +
           in + "    mov byte [0x2A85], 1" + out + "    gap_to 0x6474\n" + in +
           "    mov [0x2A2C], dl\n    mov word [0x2A3F], 0\n    mov byte [0x2A33], 0" + out +
           "    offset_is 0x648B" + in + "    mov [0x2A2D], dl" + out + "    offset_is 0x6497\n    gap_to 0x6620\n" +
           in + "    mov [0x2A29], bl" + out + "    offset_is 0x662C\n    gap_to 0x6B2D\n    jmp 0x5063\n" +
           "    gap_to 0x6B39\n" + in + "    mov [0x29F2], dl\n    mov byte [0x2A84], 1" + out +
           "    offset_is 0x6B4A\n    gap_to 0x6B59\n" + in + "    mov [0x2A31], dl" + out + "    offset_is 0x6B65" +
           in + "    mov dl, [0x2A31]" + out + "    offset_is 0x6B71\n    gap_to 0x6BDB\n    jmp 0x5348\n" +
           "    gap_to 0x6C03\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n    mov ds, ax\n" +
           "    mov [0x2A41], bl\n    shl bx, 1\n    mov si, 0x2A52\n    add si, bx\n    mov [si], cx\n" +
           "    mov si, 0x2A62\n    add si, bx\n    mov [si], dx" + EN_JO_RESTORE + "    offset_is 0x6C23\n" +
           "    gap_to 0x6CC2\n" + in + "    mov al, [0x29E2]" + out + "    offset_is 0x6CCD\n    gap_to 0x6CF0\n" +
           "    push ds\n    mov dx, DATA\n    mov ds, dx\n    mov cx, [0x2A0F]\n    mov dx, [0x2A11]" + out +
           "    offset_is 0x6D00\n    gap_to 0x6D1A\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n" +
           "    mov ds, ax\n    mov [0x29F3], dl" + EN_JO_RESTORE + "    offset_is 0x6D2A" + in +
           "    mov [0x2A23], dx" + out + "    gap_to 0x6D40\n";
}

// The counter, score, query and player services, from 4FC1h to 6CF0h; the
// routines they call are the translation's.
static inline std::string en_jo_counter_services_listing(uint16_t data) {
    const std::string in = EN_JO_SVC_IN, out = EN_JO_SVC_OUT;
    auto wrap = [&](const char* move, const char* target, const char* back) {
        return in + "    " + move + "\n    call " + target + "\n    offset_is " + back + out;
    };
    return en_jo_listing_head(0x4FC1, {{"DATA", data}}) + "\n    offset_is 0x4FC1" +
           wrap("mov ax, dx", "0x5AFC", "0x4FCC") + "    offset_is 0x4FCE" + wrap("mov al, dl", "0x5B5F", "0x4FD9") +
           "    offset_is 0x4FDB" + wrap("mov al, dl", "0x5BC2", "0x4FE6") + "    offset_is 0x4FE8" +
           wrap("mov ax, dx", "0x5B8E", "0x4FF3") + "    offset_is 0x4FF5" + in +
           "    add [0x29EC], dx\n    cmp word [0x29EC], 0x1F3F\n    jbe .gauge_done\n"
           "    mov word [0x29EC], 0x1F3F\n.gauge_done:" +
           out + "    offset_is 0x500F" + wrap("mov al, dl", "0x5C18", "0x501A") +
           "    offset_is 0x501C\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n    mov ds, ax\n"
           "    mov [0x29EE], dl\n    mov byte [0x2A33], 0\n    mov word [0x2A3F], 0\n    call 0x2678\n"
           "    offset_is 0x5036\n    cmp dl, 4\n    jne .no_shot\n    call 0x2CA9\n    offset_is 0x503E\n.no_shot:" +
           EN_JO_RESTORE +
           "    offset_is 0x5042\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n    mov ds, ax\n"
           "    mov byte [0x2A2A], 1\n    mov dl, 7\n    call 0x693C\n    offset_is 0x5054" +
           EN_JO_RESTORE +
           "    offset_is 0x5058\n    gap_to 0x50EF\n    push ds\n    push si\n    mov ax, DATA\n    mov ds, ax\n"
           "    call 0x3CD7\n    offset_is 0x50F9\n    mov dl, al\n    pop si\n    pop ds\n    ret\n"
           "    offset_is 0x50FE" +
           in + "    call 0x4336\n    offset_is 0x5107\n    mov dl, al" + out + "    offset_is 0x510B\n" +
           "    gap_to 0x52B6" + in +
           "    mov ax, [0x2A15]\n    sub ax, cx\n    xchg ax, cx\n    mov ax, [0x2A17]\n    sub ax, 0x19\n"
           "    sub ax, dx\n    mov dx, ax\n    shl cx, 1\n    shl cx, 1\n    call 0x6D40\n    offset_is 0x52D3\n"
           "    mov dl, al" +
           out +
           "    offset_is 0x52D7\n    mov ax, bx\n    sub ax, cx\n    xchg ax, cx\n    shl cx, 1\n    shl cx, 1\n"
           "    mov ax, di\n    sub ax, dx\n    mov dx, ax\n    call 0x6D40\n    offset_is 0x52E9\n    mov dl, al\n"
           "    ret\n    offset_is 0x52EC\n    gap_to 0x53A6" +
           in + "    call 0x2F4F\n    offset_is 0x53AF" + out + "    offset_is 0x53B1\n    gap_to 0x6CE3" + in +
           "    call 0x1BDB\n    offset_is 0x6CEC\n    mov dx, ax" + out + "    offset_is 0x6CF0\n";
}
