// The analog palette: one entry, all sixteen, and the four 16-step fades
// between black or white and a caller's palette. Every palette write follows
// the start of a vertical retrace, so a fade shows one step per frame.
#include "runtime/pc98/pc98.h"
#include "translated/modules/grpsvc/grpsvc.h"


// LODSB, then OUT port,AL: red to ACh, green to AAh, blue to AEh.
static void out_rgb(CpuState* cpu) {
    rt_lodsb(cpu);
    pc98_out8(cpu, 0xAC, rt_al(cpu));
    rt_lodsb(cpu);
    pc98_out8(cpu, 0xAA, rt_al(cpu));
    rt_lodsb(cpu);
    pc98_out8(cpu, 0xAE, rt_al(cpu));
}

static void save_all(CpuState* cpu) {
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
}
static void restore_all_retf(CpuState* cpu) {
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// DL = entry (the whole byte goes to port A8h), DS:SI = red, green, blue.
// PUSHA; PUSH DS; PUSH ES; PUSH CS; CALL vsync; XOR AH,AH; MOV AL,DL;
// OUT A8h,AL; 3 x (LODSB; OUT); POP ES; POP DS; POPA; RETF
void grpsvc_set_palette_entry(CpuState* cpu, const GrpPaletteLayout* lay) {
    cpu->cycles += 5;
    save_all(cpu);
    RT_PUSH_CS_NEAR_CALL(cpu, lay->vsync, lay->entry_vsync_return);
    cpu->cycles += 13;
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    rt_set_al(cpu, rt_lo(cpu->dx));
    pc98_out8(cpu, 0xA8, rt_al(cpu));
    out_rgb(cpu);
    restore_all_retf(cpu);
}

// DS:SI = 48 bytes, entries 0-15 in turn: index, red, green, blue.
// PUSHA; PUSH DS; PUSH ES; PUSH CS; CALL vsync; XOR AH,AH;
// loop: MOV AL,AH; OUT A8h,AL; 3 x (LODSB; OUT); INC AH; CMP AH,10h; JB loop;
// POP ES; POP DS; POPA; RETF
void grpsvc_set_palette(CpuState* cpu, const GrpPaletteLayout* lay) {
    cpu->cycles += 5;
    save_all(cpu);
    RT_PUSH_CS_NEAR_CALL(cpu, lay->vsync, lay->setter_vsync_return);
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    do {
        cpu->cycles += 11;
        rt_set_al(cpu, rt_hi(cpu->ax));
        pc98_out8(cpu, 0xA8, rt_al(cpu));
        out_rgb(cpu);
        rt_set_hi(&cpu->ax, rt_flags_inc8(cpu, rt_hi(cpu->ax)));
        rt_flags_sub8(cpu, rt_hi(cpu->ax), 0x10);
        rt_poll(cpu, lay->setter_loop_jump);
    } while (rt_jb(cpu));
    cpu->cycles += 4;
    restore_all_retf(cpu);
}

// DS:SI = the caller's palette. The work palette holds each component's
// level as 8.8 fixed point (integer bytes, then the 48 fraction bytes); each
// of the 16 steps adds or subtracts the step byte s = 16p (black fades) or
// 16(15 - p) (white fades, 8-bit arithmetic) from the fraction, its carry or
// borrow into the integer byte, and writes the integer bytes through the
// setter.
void grpsvc_fade(CpuState* cpu, const GrpPaletteLayout* lay, int fade) {
    grpsvc_fade_from(cpu, lay, fade, GRPSVC_FADE_ENTRY);
}

void grpsvc_fade_from(CpuState* cpu, const GrpPaletteLayout* lay, int fade, int start) {
    const GrpFadeOffsets* at = &lay->fade[fade];
    int from_palette = fade == GRPSVC_FADE_TO_BLACK || fade == GRPSVC_FADE_TO_WHITE;
    int white = fade == GRPSVC_FADE_FROM_WHITE || fade == GRPSVC_FADE_TO_WHITE;
    int up = fade == GRPSVC_FADE_FROM_BLACK || fade == GRPSVC_FADE_TO_WHITE;
    uint8_t s, frac, level;
    if (start == GRPSVC_FADE_IN_STEP) {
        // INC SI; INC DI; LOOP: the rest of a running step
        cpu->cycles += 3;
        goto next_component;
    }
    if (start == GRPSVC_FADE_AT_COPY) {
        // MOV CX,48; MOV DI,palette; REP MOVSB; POP SI; MOV CX,16 (ES as found)
        cpu->cycles += 5;
        goto copy;
    }
    if (!from_palette) {
        // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV ES,AX; MOV DI,palette;
        // MOV CX,96; MOV AL,00h/0Fh; REP STOSB; MOV CX,16
        if (start == GRPSVC_FADE_AT_PUSH_ES) {
            cpu->cycles += 8;
        } else {
            cpu->cycles += 10;
            rt_pusha(cpu);
            rt_push16(cpu, cpu->ds);
        }
        rt_push16(cpu, cpu->es);
        cpu->ax = cpu->cs;
        cpu->es = cpu->ax;
        cpu->di = lay->fade_palette;
        cpu->cx = 96;
        rt_set_al(cpu, white ? 0x0F : 0x00);
        rt_rep_stosb(cpu);
    } else {
        // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV ES,AX; MOV DI,fraction;
        // MOV CX,48; XOR AL,AL; REP STOSB; PUSH SI; MOV CX,48; MOV DI,palette;
        // REP MOVSB; POP SI; MOV CX,16
        cpu->cycles += 15;
        save_all(cpu);
        cpu->ax = cpu->cs;
        cpu->es = cpu->ax;
        cpu->di = lay->fade_fraction;
        cpu->cx = 48;
        rt_set_al(cpu, rt_flags_szp8(cpu, 0));
        rt_rep_stosb(cpu);
        rt_push16(cpu, cpu->si);
    copy:
        cpu->cx = 48;
        cpu->di = lay->fade_palette;
        rt_rep_movsb(cpu);
        cpu->si = rt_pop16(cpu);
    }
    cpu->cx = 16;
    for (;;) {
        // PUSH CX; PUSH SI; MOV DI,palette; MOV BP,fraction; MOV CX,48
        cpu->cycles += 5;
        rt_push16(cpu, cpu->cx);
        rt_push16(cpu, cpu->si);
        cpu->di = lay->fade_palette;
        cpu->bp = lay->fade_fraction;
        cpu->cx = 48;
        for (;;) {
            // Black: MOV AL,[SI]; SHL AL,4. White: MOV AL,[SI]; MOV AH,0Fh;
            // SUB AH,AL; SHL AH,4. Then ADD/SUB CS:[BP],s; ADC/SBB CS:[DI],0;
            // INC BP; INC SI; INC DI; LOOP
            cpu->cycles += white ? 10 : 8;
            rt_set_al(cpu, rt_read8(cpu, cpu->ds, cpu->si));
            if (white) {
                rt_set_hi(&cpu->ax, 0x0F);
                rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, rt_hi(cpu->ax), rt_al(cpu)));
                rt_set_hi(&cpu->ax, (uint8_t)rt_shl8(cpu, rt_hi(cpu->ax), 4));
                s = rt_hi(cpu->ax);
            } else {
                rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), 4));
                s = rt_al(cpu);
            }
            frac = rt_read8(cpu, cpu->cs, cpu->bp);
            if (up) {
                rt_write8(cpu, cpu->cs, cpu->bp, rt_flags_add8(cpu, frac, s));
                level = rt_read8(cpu, cpu->cs, cpu->di);
                rt_write8(cpu, cpu->cs, cpu->di, rt_flags_adc8(cpu, level, 0));
            } else {
                rt_write8(cpu, cpu->cs, cpu->bp, rt_flags_sub8(cpu, frac, s));
                level = rt_read8(cpu, cpu->cs, cpu->di);
                rt_write8(cpu, cpu->cs, cpu->di, rt_flags_sbb8(cpu, level, 0));
            }
            cpu->bp = rt_flags_inc16(cpu, cpu->bp);
        next_component:
            cpu->si = rt_flags_inc16(cpu, cpu->si);
            cpu->di = rt_flags_inc16(cpu, cpu->di);
            rt_poll(cpu, at->component_loop_jump);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if (!cpu->cx) break;
        }
        // PUSH DS; MOV SI,palette; MOV AX,CS; MOV DS,AX; PUSH AX; CALL setter;
        // POP DS; POP SI; POP CX; LOOP
        cpu->cycles += 6;
        rt_push16(cpu, cpu->ds);
        cpu->si = lay->fade_palette;
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        RT_PUSH_CS_NEAR_CALL(cpu, lay->setter, at->setter_return);
        cpu->cycles += 4;
        cpu->ds = rt_pop16(cpu);
        cpu->si = rt_pop16(cpu);
        cpu->cx = rt_pop16(cpu);
        rt_poll(cpu, at->step_loop_jump);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (!cpu->cx) break;
    }
    // POP ES; POP DS; POPA; RETF
    cpu->cycles += 4;
    restore_all_retf(cpu);
}
