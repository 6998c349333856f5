// Copies between the two graphics pages, word by word at the same offsets,
// with the access page (port A6h) set before every read and every write; and
// the row window of the map draws.
//
// P = grp_page >> 1 names the page shown (grp_page 1 or 2 between flips).
// The copies of lines 0-399 and 0-199 go from page P to the other page; the
// copy of the off-screen half goes the other way, into page P.
#include "translated/ja/virura/virura.h"

// AL = grp_page >> 1, with the flags of the shift.
static inline void al_shown_page(CpuState* cpu) {
    virura_set_al(cpu, (uint8_t)rt_shr8(cpu, virura_read8(cpu, cpu->cs, grp_page), 1));
}
// AL = (grp_page >> 1) XOR 1, with the flags of the exclusive-or.
static inline void al_other_page(CpuState* cpu) {
    al_shown_page(cpu);
    virura_set_al(cpu, virura_logic8(cpu, (uint8_t)(virura_al(cpu) ^ 1)));
}

// The copy loop of 10BCh (from page P, to_shown = 0) and of 1112h (into page
// P, to_shown = 1): AX = plane segment, SI = source, DI = destination, CX =
// words (0: 65536). CX, SI and DI come back; DS = ES = the plane segment.
// at_loop: entered at the LOOP instruction with the loop's state on the
// stack, its charge made; the passes from there count the LOOP apart (it
// begins a stretch of its own for that entry).
static void page_copy(CpuState* cpu, int to_shown, uint16_t loop_at, int at_loop) {
    if (!at_loop) {
        virura_push16(cpu, cpu->cx);  // PUSH CX
        cpu->ds = cpu->ax;            // MOV DS,AX
        cpu->es = cpu->ax;            // MOV ES,AX
        virura_push16(cpu, cpu->si);  // PUSH SI
        virura_push16(cpu, cpu->di);  // PUSH DI
        goto pass;
    }
    goto loop;
pass:
    // MOV AL,CS:[grp_page]; SHR AL,1; [XOR AL,1;] OUT A6h,AL; CLD; LODSW;
    // PUSH AX; MOV AL,CS:[grp_page]; SHR AL,1; [XOR AL,1;] OUT A6h,AL; POP AX;
    // STOSW; LOOP (the LOOP's count included unless counted apart)
    cpu->cycles += at_loop ? 12 : 13;
    if (to_shown)
        al_other_page(cpu);
    else
        al_shown_page(cpu);
    pc98_out8(cpu, 0xA6, virura_al(cpu));
    rt_cld(cpu);
    virura_lodsw(cpu);
    virura_push16(cpu, cpu->ax);
    if (to_shown)
        al_shown_page(cpu);
    else
        al_other_page(cpu);
    pc98_out8(cpu, 0xA6, virura_al(cpu));
    cpu->ax = virura_pop16(cpu);
    virura_stosw(cpu);
    if (at_loop) cpu->cycles += 1;  // LOOP
loop:
    virura_poll(cpu, loop_at);
    cpu->cx = (uint16_t)(cpu->cx - 1);
    if (cpu->cx) goto pass;
    // POP DI; POP SI; POP CX; RET
    cpu->cycles += 4;
    cpu->di = virura_pop16(cpu);
    cpu->si = virura_pop16(cpu);
    cpu->cx = virura_pop16(cpu);
    rt_ret(cpu, 0);
}

// PUSH CX; MOV DS,AX; MOV ES,AX; PUSH SI; PUSH DI; then the loop at 10C3h.
void virura_10bc(CpuState* cpu) {
    cpu->cycles += 5;
    page_copy(cpu, 0, 0x10DA, 0);
}
// As 10BCh with the pages exchanged; the loop at 1119h.
void virura_1112(CpuState* cpu) {
    cpu->cycles += 5;
    page_copy(cpu, 1, 0x1130, 0);
}
// The LOOP of 1112h reached as an entry.
void virura_1130(CpuState* cpu) {
    cpu->cycles += 1;
    page_copy(cpu, 1, 0x1130, 1);
}

// The copies of 1084h and 108Ch from `at` (1092h: the four plane calls with
// CX set; 10B8h: the common exit).
static void copy_shown_from(CpuState* cpu, uint16_t at) {
    if (at == 0x1092) {
        // MOV AX,A800h; XOR SI,SI; XOR DI,DI; CALL 10BCh; 3 x (MOV AX,plane;
        // CALL 10BCh); MOV AL,CS:[grp_page]; SHR AL,1; XOR AL,1; OUT A6h,AL;
        // POP ES; POP DS; POPA; RETF
        cpu->cycles += 18;
        cpu->ax = 0xA800;
        cpu->si = virura_logic16(cpu, 0);
        cpu->di = virura_logic16(cpu, 0);
        RT_NEAR_CALL(cpu, virura_10bc, 0x109C);
        cpu->ax = 0xB000;
        RT_NEAR_CALL(cpu, virura_10bc, 0x10A2);
        cpu->ax = 0xB800;
        RT_NEAR_CALL(cpu, virura_10bc, 0x10A8);
        cpu->ax = 0xE000;
        RT_NEAR_CALL(cpu, virura_10bc, 0x10AE);
        al_other_page(cpu);
        pc98_out8(cpu, 0xA6, virura_al(cpu));
    }
    cpu->es = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// Lines 0-399 of every plane from page P to the other page.
// PUSHA; (1085h:) PUSH DS; PUSH ES; MOV CX,3E80h; JMP 1092h
static void copy_all_from_1085(CpuState* cpu) {
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    cpu->cx = 0x3E80;
    copy_shown_from(cpu, 0x1092);
}
void virura_1084(CpuState* cpu) {
    cpu->cycles += 5;
    rt_pusha(cpu);
    copy_all_from_1085(cpu);
}
void virura_1085(CpuState* cpu) {
    cpu->cycles += 4;
    copy_all_from_1085(cpu);
}
// Lines 0-199. PUSHA; PUSH DS; PUSH ES; MOV CX,1F40h
void virura_108c(CpuState* cpu) {
    cpu->cycles += 4;
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    cpu->cx = 0x1F40;
    copy_shown_from(cpu, 0x1092);
}
// POP ES; POP DS; POPA; RETF
void virura_10b8(CpuState* cpu) {
    cpu->cycles += 4;
    copy_shown_from(cpu, 0x10B8);
}

// The off-screen half (from line 200) of every plane from the other page into
// page P: 8704 words from offset 3E80h, which runs 640 bytes past the end of
// each plane into the next 32 KB of the address space (lines 0-7 of planes
// B000h and B800h; plain memory at C000h:0000h and E800h:0000h, read and
// written back in place).
// PUSHA; PUSH DS; PUSH ES; MOV AX,A800h; MOV CX,2200h; MOV SI,3E80h;
// MOV DI,3E80h; CALL 1112h; 3 x (MOV AX,plane; CALL 1112h);
// MOV AL,CS:[grp_page]; SHR AL,1; XOR AL,1; OUT A6h,AL; POP ES; POP DS; POPA;
// RETF
void virura_10e0(CpuState* cpu) {
    cpu->cycles += 22;
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    cpu->ax = 0xA800;
    cpu->cx = 0x2200;
    cpu->si = 0x3E80;
    cpu->di = 0x3E80;
    RT_NEAR_CALL(cpu, virura_1112, 0x10F2);
    cpu->ax = 0xB000;
    RT_NEAR_CALL(cpu, virura_1112, 0x10F8);
    cpu->ax = 0xB800;
    RT_NEAR_CALL(cpu, virura_1112, 0x10FE);
    cpu->ax = 0xE000;
    RT_NEAR_CALL(cpu, virura_1112, 0x1104);
    al_other_page(cpu);
    pc98_out8(cpu, 0xA6, virura_al(cpu));
    cpu->es = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// Row window of the map draws: cell rows DL to DH; DH comes back raised by one.
// MOV CS:[grp_map_row_first],DL; INC DH; MOV CS:[grp_map_row_end],DH; RETF
void virura_1136(CpuState* cpu) {
    cpu->cycles += 4;
    virura_write8(cpu, cpu->cs, grp_map_row_first, rt_lo(cpu->dx));
    rt_set_hi(&cpu->dx, virura_inc8(cpu, rt_hi(cpu->dx)));
    virura_write8(cpu, cpu->cs, grp_map_row_end, rt_hi(cpu->dx));
    rt_retf(cpu, 0);
}
