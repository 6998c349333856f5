// nasm sources of the small DOS programs that the loader and EXEC tests run,
// and helpers shared by the DOS tests.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/dos/dos.h"
#include "tests/support/kt_dos.h"

// A COM program; `tag` makes its first 32 bytes (its signature) distinct.
static inline std::string dos_com_source(const std::string& tag, int pad = 64) {
    return "org 100h\n"
           "start: mov ax, 4C07h\n"
           "       int 21h\n"
           "       db 'KESTO COM " + tag + "', 0\n"
           "       times " + std::to_string(pad) + " db 0\n";
}

// An MZ program with its header written out: two relocations (a word in
// segment 0 past the signature bytes, and one in segment 3), a stack
// segment of 80h bytes. Load segment L: CS:IP = L:0000, SS:SP = L+4:0080.
static inline std::string dos_mz_source(const std::string& tag, const std::string& max_alloc = "0020h") {
    return "bits 16\n"
           "hdr:   db 'MZ'\n"
           "       dw (file_end - hdr) % 512\n"
           "       dw (file_end - hdr + 511) / 512\n"
           "       dw 2\n"
           "       dw (image - hdr) / 16\n"
           "       dw 0010h\n"
           "       dw " + max_alloc + "\n"
           "       dw (stack_seg - image) / 16\n"
           "       dw 0080h\n"
           "       dw 0\n"
           "       dw start - image\n"
           "       dw 0\n"
           "       dw relocs - hdr\n"
           "       dw 0\n"
           "relocs: dw fix1 - image, 0\n"
           "       dw fix2 - seg1, (seg1 - image) / 16\n"
           "       align 16, db 0\n"
           "image:\n"
           "start: mov ax, 4C00h\n"
           "       int 21h\n"
           "       db 'KESTO MZ " + tag + "'\n"
           "       times 32 - ($ - image) db 0\n"
           "fix1:  dw 0001h\n"
           "       align 16, db 0\n"
           "seg1:  dw 0AAAAh\n"
           "fix2:  dw 0002h\n"
           "       align 16, db 0\n"
           "stack_seg: times 80h db 0\n"
           "file_end:\n";
}

// INT 21h with AX set.
static inline void dos_call(CpuState* cpu, uint16_t ax) {
    cpu->ax = ax;
    dos_int(cpu, 0x21);
}

// Writes an EXEC request into the caller's segment DS: the name at 0200h,
// the parameter block at 0280h, the tail at 02A0h; DS:DX, ES:BX and AX=4B00h.
static inline void dos_exec_setup(CpuState* cpu, const char* name, const char* tail) {
    uint16_t s = cpu->ds;
    for (int i = 0;; i++) {
        rt_write8(cpu, s, (uint16_t)(0x200 + i), (uint8_t)name[i]);
        if (!name[i]) break;
    }
    rt_write16(cpu, s, 0x280, 0);
    rt_write16(cpu, s, 0x282, 0x2A0);
    rt_write16(cpu, s, 0x284, s);
    int n = 0;
    for (; tail[n]; n++) rt_write8(cpu, s, (uint16_t)(0x2A1 + n), (uint8_t)tail[n]);
    rt_write8(cpu, s, 0x2A0, (uint8_t)n);
    rt_write8(cpu, s, (uint16_t)(0x2A1 + n), 0x0D);
    cpu->dx = 0x200;
    cpu->es = s;
    cpu->bx = 0x280;
    cpu->ax = 0x4B00;
}

// The same, then INT 21h.
static inline void dos_exec_from(CpuState* cpu, const char* name, const char* tail) {
    dos_exec_setup(cpu, name, tail);
    dos_int(cpu, 0x21);
}
