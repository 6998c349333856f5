// INT n through a handler of the state's at seg:0000h that passes a polling
// point (a LOOP) and then hands the call to the vector that was there (put
// back for the call, the handler's own after it), the service's arithmetic
// flags returned under the caller's IF and DF: the polling point compares
// the count that the INT sees, in a generated row's state.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"

inline void kt_gen_hook_int(CpuState* c, uint8_t n, uint16_t seg) {
    const uint16_t at = (uint16_t)(4 * n);
    const uint16_t old_off = rt_read16(c, 0, at), old_seg = rt_read16(c, 0, (uint16_t)(at + 2));
    auto lo = [](uint16_t w) { return (uint8_t)w; };
    auto hi = [](uint16_t w) { return (uint8_t)(w >> 8); };
    const uint8_t handler[] = {
        0x51, 0xB9, 0x02, 0x00, 0xE2, 0xFE, 0x59,  // PUSH CX; MOV CX,2; LOOP $; POP CX
        0x1E, 0x50, 0xB8, 0x00, 0x00, 0x8E, 0xD8,  // PUSH DS; PUSH AX; MOV AX,0; MOV DS,AX
        0xC7, 0x06, lo(at), hi(at), lo(old_off), hi(old_off),  // the old vector
        0xC7, 0x06, lo((uint16_t)(at + 2)), hi((uint16_t)(at + 2)), lo(old_seg), hi(old_seg),
        0x58, 0x1F, 0xCD, n,                        // POP AX; POP DS; INT n
        0x1E, 0x50, 0xB8, 0x00, 0x00, 0x8E, 0xD8,  // PUSH DS; PUSH AX; MOV AX,0; MOV DS,AX
        0xC7, 0x06, lo(at), hi(at), 0x00, 0x00,    // the handler's own again
        0xC7, 0x06, lo((uint16_t)(at + 2)), hi((uint16_t)(at + 2)), lo(seg), hi(seg),
        0x58, 0x1F,                                 // POP AX; POP DS
        0x55, 0x89, 0xE5, 0x50, 0x9F, 0x88, 0x66, 0x06,  // PUSH BP; MOV BP,SP; PUSH AX; LAHF; MOV [BP+6],AH
        0x58, 0x5D, 0xCF,                           // POP AX; POP BP; IRET
    };
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, seg, (uint16_t)i, handler[i]);
    rt_write16(c, 0, at, 0x0000);
    rt_write16(c, 0, (uint16_t)(at + 2), seg);
}
