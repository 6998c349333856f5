// Copies between the two graphics pages, word by word at the same offsets,
// with the access page (port A6h) set before every read and every write; and
// the row window of the map draws.
//
// P = grp_page >> 1 names the page shown (grp_page 1 or 2 between flips).
// The copies of lines 0-399 and 0-199 go from page P to the other page; the
// copy of the off-screen half goes the other way, into page P.
#include "runtime/pc98/pc98.h"
#include "translated/modules/grpsvc/grpsvc.h"


// AL = grp_page >> 1, with the flags of the shift.
static inline void al_shown_page(CpuState* cpu, uint16_t page) {
    rt_set_al(cpu, (uint8_t)rt_shr8(cpu, rt_read8(cpu, cpu->cs, page), 1));
}
// The second half of it: SHR AL,1 on AL as it is.
static inline void shift_al(CpuState* cpu) { rt_set_al(cpu, (uint8_t)rt_shr8(cpu, rt_al(cpu), 1)); }
// XOR AL,1, with its flags.
static inline void flip_al(CpuState* cpu) { rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) ^ 1))); }

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// The copy loop out of page P (to_shown = 0) or into it (to_shown = 1): AX =
// plane segment, SI = source, DI = destination, CX = words (0: 65536). CX,
// SI and DI come back; DS = ES = the plane segment.
// PUSH CX; MOV DS,AX; MOV ES,AX; PUSH SI; PUSH DI; then per word
// MOV AL,CS:[page]; SHR AL,1; [XOR AL,1;] OUT A6h,AL; CLD; LODSW; PUSH AX;
// MOV AL,CS:[page]; SHR AL,1; [XOR AL,1;] OUT A6h,AL; POP AX; STOSW; LOOP;
// then POP DI; POP SI; POP CX; RET.
// Started at the LOOP (its charge made at the entry) or at the second SHR
// (AL = grp_page, the word read on the stack), a stretch begins there.
void grpsvc_page_copy(CpuState* cpu, const GrpPageLayout* lay, int to_shown, int start) {
    uint16_t loop_at = to_shown ? lay->to_shown_loop_jump : lay->from_shown_loop_jump;
    if (start == GRPSVC_COPY_AT_LOOP) {
        cpu->cycles += 1;
        goto loop;
    }
    if (start == GRPSVC_COPY_AT_SECOND_SHIFT) {
        cpu->cycles += 6;
        goto second_shift;
    }
    cpu->cycles += 5;
    rt_push16(cpu, cpu->cx);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_push16(cpu, cpu->si);
    rt_push16(cpu, cpu->di);
    for (;;) {
        cpu->cycles += 13;
        al_shown_page(cpu, lay->page);
        if (to_shown) flip_al(cpu);
        pc98_out8(cpu, 0xA6, rt_al(cpu));
        rt_cld(cpu);
        rt_lodsw(cpu);
        rt_push16(cpu, cpu->ax);
        rt_set_al(cpu, rt_read8(cpu, cpu->cs, lay->page));
    second_shift:
        shift_al(cpu);
        if (!to_shown) flip_al(cpu);
        pc98_out8(cpu, 0xA6, rt_al(cpu));
        cpu->ax = rt_pop16(cpu);
        rt_stosw(cpu);
    loop:
        rt_poll(cpu, loop_at);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (!cpu->cx) break;
    }
    // POP DI; POP SI; POP CX; RET
    cpu->cycles += 4;
    cpu->di = rt_pop16(cpu);
    cpu->si = rt_pop16(cpu);
    cpu->cx = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// The four planes through `fn` with the build's return offsets, then the
// access page selected again: MOV AL,CS:[page]; SHR AL,1; XOR AL,1; OUT A6h,AL.
static int four_planes(CpuState* cpu, const GrpPageLayout* lay, TranslatedFn fn, const uint16_t* returns) {
    for (int k = 0; k < 4; k++) {
        cpu->ax = plane_segments[k];
        if (rt_near_call(cpu, fn, returns[k])) return 1;
    }
    al_shown_page(cpu, lay->page);
    flip_al(cpu);
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    return 0;
}

// Lines 0-399 (16000 words a plane) or 0-199 (8000) from page P to the
// other page, every register kept.
// PUSHA; PUSH DS; PUSH ES; MOV CX,count; [JMP;] MOV AX,A800h; XOR SI,SI;
// XOR DI,DI; CALL; 3 x (MOV AX,plane; CALL); the access page; POP ES;
// POP DS; POPA; RETF
void grpsvc_copy_from_shown(CpuState* cpu, const GrpPageLayout* lay, int start) {
    switch (start) {
    case GRPSVC_SHOWN_ALL:
    case GRPSVC_SHOWN_ALL_AFTER_PUSHA:
        cpu->cycles += start == GRPSVC_SHOWN_ALL ? 5 : 4;
        if (start == GRPSVC_SHOWN_ALL) rt_pusha(cpu);
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->es);
        cpu->cx = 16000;
        break;
    case GRPSVC_SHOWN_HALF:
        cpu->cycles += 4;
        rt_pusha(cpu);
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->es);
        cpu->cx = 8000;
        break;
    default:
        break;
    }
    if (start != GRPSVC_SHOWN_EXIT) {
        cpu->cycles += 18;
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->di = rt_flags_szp16(cpu, 0);
        if (four_planes(cpu, lay, lay->copy_from_shown, lay->from_shown_return)) return;
    } else {
        cpu->cycles += 4;
    }
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// The off-screen half (from line 200) of every plane from the other page
// into page P: 8704 words from offset 3E80h, which runs 640 bytes past the
// end of each plane into the next 32 KB of the address space (lines 0-7 of
// planes B000h and B800h; plain memory at C000h:0000h and E800h:0000h, read
// and written back in place).
// PUSHA; PUSH DS; PUSH ES; MOV AX,A800h; MOV CX,2200h; MOV SI,3E80h;
// MOV DI,3E80h; CALL; 3 x (MOV AX,plane; CALL); the access page; POP ES;
// POP DS; POPA; RETF
void grpsvc_copy_to_shown(CpuState* cpu, const GrpPageLayout* lay) {
    cpu->cycles += 22;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->cx = 0x2200;
    cpu->si = 0x3E80;
    cpu->di = 0x3E80;
    if (four_planes(cpu, lay, lay->copy_to_shown, lay->to_shown_return)) return;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// Row window of the map draws: cell rows DL to DH; DH comes back raised by one.
// MOV CS:[row_first],DL; INC DH; MOV CS:[row_end],DH; RETF
void grpsvc_row_window(CpuState* cpu, const GrpPageLayout* lay) {
    cpu->cycles += 4;
    rt_write8(cpu, cpu->cs, lay->row_first, rt_lo(cpu->dx));
    rt_set_hi(&cpu->dx, rt_flags_inc8(cpu, rt_hi(cpu->dx)));
    rt_write8(cpu, cpu->cs, lay->row_end, rt_hi(cpu->dx));
    rt_retf(cpu, 0);
}
