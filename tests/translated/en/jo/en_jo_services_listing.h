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

// The camera, view and player-position services and the per-frame camera
// step, from 4405h to 6CC2h; the trail clear (2C06h) is the translation's.
static inline std::string en_jo_camera_services_listing(uint16_t data) {
    const std::string in = EN_JO_SVC_IN, out = EN_JO_SVC_OUT;
    // One position pair of each record moved by the camera's change.
    auto shift = [](const char* x, const char* y, const char* step) {
        return std::string("    sub [") + x + "], cx\n    mov ax, [0x29F7]\n    add [" + x +
               "], ax\n    sub [" + y + "], dx\n    mov ax, [0x29F9]\n    add [" + y + "], ax\n    add si, " +
               step + "\n    dec bp\n";
    };
    // Copies through AL or AX.
    auto byte = [](const char* from, const char* to) {
        return std::string("    mov al, [") + from + "]\n    mov [" + to + "], al\n";
    };
    auto word = [](const char* from, const char* to) {
        return std::string("    mov ax, [") + from + "]\n    mov [" + to + "], ax\n";
    };
    return en_jo_listing_head(0x4405, {{"DATA", data}}) + "\n    offset_is 0x4405\n    pusha\n    push ds\n" +
           "    push es\n    mov si, 0x260D\n    mov bp, 8\n.trail:\n" + shift("si", "si+2", "6") +
           "    offset_is 0x4422\n    jnz .trail\n    mov si, 0x733D\n    mov bp, 9\n.shots:\n" +
           shift("si+20", "si+24", "0x20") + "    offset_is 0x4440\n    jnz .shots" + EN_JO_RESTORE +
           "    offset_is 0x4446\n    gap_to 0x510B" + in +
           "    mov [0x2A15], cx\n    mov word [0x2A11], 0x8006" + out + "    offset_is 0x511D" + in +
           "    mov [0x2A15], cx\n    mov [0x2A17], dx\n    sub cx, [0x29F7]\n    sub cx, 4\n    mov [0x2A07], cx\n"
           "    sub dx, [0x29F9]\n    sub dx, 0x2F\n    mov [0x2A09], dx" +
           out +
           "    offset_is 0x5143\n    gap_to 0x517F\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n"
           "    mov ds, ax\n    mov ax, [0x2A15]\n    sub ax, cx\n    jnc .distance\n    neg ax\n.distance:\n"
           "    cmp ax, 5\n    jb .below\n    shl ax, 1\n    mov [0x2A35], ax\n    mov byte [0x2A3E], 0\n"
           "    mov byte [0x2A34], 1\n    mov [0x2A38], cx\n    mov [0x2A3A], dx\n    mov word [0x2A3C], 0xFFFB\n"
           "    mov byte [0x2A37], 0xC0\n    cmp [0x2A15], cx\n    jb .hooked\n    mov word [0x2A3C], 5\n"
           "    mov byte [0x2A37], 0x40\n    jmp short .hooked\n.below:\n    mov ax, [0x2A17]\n    sub ax, 0x1C\n"
           "    sub ax, dx\n    js .hooked\n    cmp ax, 8\n    jb .hooked\n    mov byte [0x2A3E], 0\n"
           "    mov byte [0x2A34], 1\n    mov [0x2A38], cx\n    mov [0x2A3A], dx\n    shr ax, 1\n    mov [0x2A35], ax\n"
           "    mov word [0x2A3C], 0\n    mov byte [0x2A37], 0x80\n.hooked:" +
           EN_JO_RESTORE + "    offset_is 0x51FF\n    gap_to 0x52EC" + in + "    mov [0x2A83], dl" + out +
           "    offset_is 0x52F8\n    gap_to 0x53D0\n"
           "    cmp byte [0x2A25], 1\n    je .shake\n    cmp byte [0x2A26], 0\n    je .y\n    mov ax, [0x29FF]\n"
           "    cmp ax, [0x29F7]\n    je .y\n    jb .left\n    inc word [0x29F7]\n    dec word [0x2A07]\n"
           "    jmp short .y\n.left:\n    dec word [0x29F7]\n    inc word [0x2A07]\n.y:\n    cmp byte [0x2A27], 0\n"
           "    je .shake\n    mov ax, [0x2A01]\n    cmp ax, [0x29F9]\n    je .shake\n    jb .up\n"
           "    inc word [0x29F9]\n    dec word [0x2A09]\n    jns .shake\n    mov byte [0x29E2], 0\n"
           "    jmp short .shake\n.up:\n    dec word [0x29F9]\n    inc word [0x2A09]\n.shake:\n"
           "    cmp byte [0x2A83], 0\n    je .still\n    dec byte [0x2A83]\n    mov al, [0x2A83]\n    xor ah, ah\n"
           "    mov si, ax\n    shl si, 1\n    add si, 0x29B6\n    mov ax, [si]\n    mov [0x29FD], ax\n.still:\n"
           "    ret\n    gap_to 0x545C\n    mov ax, [0x29F7]\n    mov [0x29FF], ax\n    mov byte [0x2A26], 0\n    ret\n"
           "    offset_is 0x5468\n    mov [0x29FF], ax\n    mov byte [0x2A26], 1\n    ret\n    offset_is 0x5471\n"
           "    mov ax, [0x29F9]\n    mov [0x2A01], ax\n    mov byte [0x2A27], 0\n    ret\n    offset_is 0x547D\n"
           "    mov [0x2A01], ax\n    mov byte [0x2A27], 1\n    ret\n    offset_is 0x5486\n    gap_to 0x640A" +
           in + "    mov cx, [0x29F7]\n    mov dx, [0x29F9]" + out + "    offset_is 0x641A" + in +
           "    cmp cx, 0xFFFF\n    je .camera_y\n    mov [0x29F7], cx\n.camera_y:\n    cmp dx, 0xFFFF\n"
           "    je .trail_clear\n    mov [0x29F9], dx\n.trail_clear:\n    call 0x2C06\n    offset_is 0x6435" +
           out + "    offset_is 0x6437" + in + "    mov cx, [0x2A07]\n    mov dx, [0x2A09]" + out +
           "    offset_is 0x6447" + in +
           "    cmp cx, 0xFFFF\n    je .view_y\n    mov [0x2A07], cx\n.view_y:\n    cmp dx, 0xFFFF\n"
           "    je .view_done\n    sub dx, 0x20\n    mov [0x2A09], dx\n.view_done:" +
           out + "    offset_is 0x6464" + in + "    mov cx, [0x2A15]\n    mov dx, [0x2A17]" + out +
           "    offset_is 0x6474\n    gap_to 0x6497" + in + "    call 0x545C\n    offset_is 0x64A0\n"
           "    call 0x5471\n    offset_is 0x64A3\n    cmp cx, 0xFFFF\n    je .pan_y\n    mov ax, cx\n"
           "    call 0x5468\n    offset_is 0x64AD\n.pan_y:\n    cmp dx, 0xFFFF\n    je .pan_done\n    mov ax, dx\n"
           "    call 0x547D\n    offset_is 0x64B7\n.pan_done:" +
           out + "    offset_is 0x64B9\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n    mov ds, ax\n" +
           byte("0x2A27", "0x2A22") + byte("0x2A26", "0x2A21") + word("0x29FF", "0x2A03") +
           word("0x2A01", "0x2A05") + word("0x29F7", "0x2A19") + word("0x29F9", "0x2A1B") +
           word("0x2A07", "0x2A1D") + word("0x2A09", "0x2A1F") + word("0x29EF", "0x2A23") +
           byte("0x2A29", "0x2A28") + EN_JO_RESTORE +
           "    offset_is 0x6501\n    pusha\n    push ds\n    push es\n    mov ax, DATA\n    mov ds, ax\n"
           "    call 0x64B9\n    offset_is 0x650C\n    mov [0x2A1D], cx\n    mov [0x2A1F], dx\n    mov [0x2A19], bx\n"
           "    mov [0x2A1B], di\n" +
           word("0x29EF", "0x2A23") + EN_JO_RESTORE + "    offset_is 0x6526\n    gap_to 0x6B71" + in +
           "    mov [0x29FB], cx\n    mov [0x29FD], dx" + out + "    offset_is 0x6B81\n    gap_to 0x6C23" + in +
           "    cmp cx, 0xFFFF\n    je .lock_y\n    mov [0x2A26], cl\n" + word("0x29F7", "0x29FF") +
           ".lock_y:\n    cmp dx, 0xFFFF\n    je .lock_done\n    mov [0x2A27], dl\n" + word("0x29F9", "0x2A01") +
           ".lock_done:" + out +
           "    offset_is 0x6C49\n    gap_to 0x6C94\n    pusha\n    push ds\n    push es\n    mov si, 0x745D\n"
           "    mov bp, 25\n    mov ax, DATA\n    mov ds, ax\n.records:\n" +
           shift("si+42", "si+46", "0x80") + "    offset_is 0x6CB9\n    jnz .records\n    call 0x4405\n" +
           "    offset_is 0x6CBE" + EN_JO_RESTORE + "    offset_is 0x6CC2\n";
}

// The door-list and map-editing services, from 6526h to 67E4h. The paste's
// described steps leave bytes before its first call (13 in the working
// map's pass, 17 in the saved copy's), which both runs hold as NOPs; the
// copy's second pass takes BP from SI by LEA with a byte displacement, the
// mark loop's compare and step their word immediates, to fill the bytes up
// to the stated returns.
extern const char* const en_jo_map_services_listing_body;
static inline std::string en_jo_map_services_listing(uint16_t data, uint16_t map) {
    return en_jo_listing_head(0x6526, {{"DATA", data}, {"MAP", map}}) + en_jo_map_services_listing_body;
}

// The frame runners, the object-table clear, the slot sprite and the
// decoder call, from 6873h to 6CE3h. The slot sprite loads DS through BP
// (AH is already 0 for the index) and steps SI and DI by word immediates to
// fill its bytes up to the stated return.
extern const char* const en_jo_frame_services_listing_body;
static inline std::string en_jo_frame_services_listing(uint16_t data, uint16_t driver) {
    return en_jo_listing_head(0x6873, {{"DATA", data}, {"DRIVER", driver}}) + en_jo_frame_services_listing_body;
}
