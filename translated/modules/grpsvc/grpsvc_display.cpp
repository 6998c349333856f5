// Display mode set-up, 200 and 400 lines, the graphics display on and off,
// the page flip and the wait for the start of a vertical retrace.
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/modules/grpsvc/grpsvc.h"


// The mode registers (which this machine accepts without effect) and
// grp_page = 1, so that the first flip shows page 1 and draws on page 0.
// MOV AL,02h; OUT 68h,AL; MOV AL,08h; OUT 68h,AL; MOV AL,01h; OUT 6Ah,AL;
// MOV BYTE CS:[page],1; RETF
void grpsvc_display_setup(CpuState* cpu, const GrpDisplayLayout* lay) {
    cpu->cycles += 8;
    rt_set_al(cpu, 0x02);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    rt_set_al(cpu, 0x08);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    rt_set_al(cpu, 0x01);
    pc98_out8(cpu, 0x6A, rt_al(cpu));
    rt_write8(cpu, cpu->cs, lay->page, 1);
    rt_retf(cpu, 0);
}

// 200-line display (CH = 80h) or, behind the MOV CH, the BIOS's choice by
// CH; the drawable screen is then 192 lines.
// [MOV CH,80h;] MOV AH,42h; INT 18h; MOV AL,08h; OUT 68h,AL;
// MOV WORD CS:[screen_lines],192; RETF
void grpsvc_lines_200(CpuState* cpu, const GrpDisplayLayout* lay, int start) {
    if (start == GRPSVC_LINES_ENTRY) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->cx, 0x80);
    }
    cpu->cycles += 6;
    rt_set_hi(&cpu->ax, 0x42);
    dos_int(cpu, 0x18);
    rt_set_al(cpu, 0x08);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    rt_write16(cpu, cpu->cs, lay->screen_lines, 192);
    rt_retf(cpu, 0);
}

// MOV CH,C0h; MOV AH,42h; INT 18h; MOV WORD CS:[screen_lines],400; RETF
void grpsvc_lines_400(CpuState* cpu, const GrpDisplayLayout* lay) {
    cpu->cycles += 5;
    rt_set_hi(&cpu->cx, 0xC0);
    rt_set_hi(&cpu->ax, 0x42);
    dos_int(cpu, 0x18);
    rt_write16(cpu, cpu->cs, lay->screen_lines, 400);
    rt_retf(cpu, 0);
}

// PUSHA; PUSH DS; PUSH ES; MOV AH,function; INT 18h; POP ES; POP DS; POPA; RETF
void grpsvc_graphics_switch(CpuState* cpu, uint8_t function) {
    cpu->cycles += 9;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    rt_set_hi(&cpu->ax, function);
    dos_int(cpu, 0x18);
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// Bit 1 of grp_page to the access-page port, bit 0 to the shown-page port,
// then both bits inverted; AL = the new grp_page.
// MOV AL,CS:[page]; SHR AL,1; OUT A6h,AL; MOV AL,0; RCL AL,1; OUT A4h,AL;
// XOR BYTE CS:[page],3; MOV AL,CS:[page]; RETF
void grpsvc_flip(CpuState* cpu, const GrpDisplayLayout* lay) {
    cpu->cycles += 9;
    rt_set_al(cpu, (uint8_t)rt_shr8(cpu, rt_read8(cpu, cpu->cs, lay->page), 1));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    rt_set_al(cpu, 0);
    rt_set_al(cpu, (uint8_t)rt_rcl8(cpu, rt_al(cpu), 1));
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    rt_write8(cpu, cpu->cs, lay->page, rt_flags_szp8(cpu, (uint8_t)(rt_read8(cpu, cpu->cs, lay->page) ^ 3)));
    rt_set_al(cpu, rt_read8(cpu, cpu->cs, lay->page));
    rt_retf(cpu, 0);
}

// Returns at the start of the next vertical retrace: first waits while the
// retrace bit (20h) is set, then while it is clear. Every register is kept.
// [PUSH AX;] loop: IN AL,A0h; TEST AL,20h; JNZ loop; loop: IN AL,A0h;
// TEST AL,20h; JZ loop; POP AX; RETF
void grpsvc_vsync(CpuState* cpu, const GrpDisplayLayout* lay, int start) {
    if (start == GRPSVC_VSYNC_ENTRY) {
        cpu->cycles += 1;
        rt_push16(cpu, cpu->ax);
    }
    do {
        cpu->cycles += 3;
        rt_set_al(cpu, pc98_in8(cpu, 0xA0));
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
        rt_poll(cpu, lay->retrace_end_jump);
    } while (!(cpu->flags & RT_ZF));
    do {
        cpu->cycles += 3;
        rt_set_al(cpu, pc98_in8(cpu, 0xA0));
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
        rt_poll(cpu, lay->retrace_start_jump);
    } while (cpu->flags & RT_ZF);
    cpu->cycles += 2;
    cpu->ax = rt_pop16(cpu);
    rt_retf(cpu, 0);
}
