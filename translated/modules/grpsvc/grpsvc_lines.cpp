// Lines, box outlines and filled boxes in one colour through the GRCG: the
// line service and the box outline over the line core, which steps along
// the longer axis in 0.16 fixed point and plots point by point (points off
// the screen left out), and the filled box in whole bytes. Everything goes
// to the access page through plane segment A800h.
#include "runtime/core/log.h"
#include "translated/modules/grpsvc/grpsvc.h"

// The variables, DS-relative (DS = the driver segment in every routine here
// that reads them).
static inline uint16_t var(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->ds, off); }
static inline void set_var(CpuState* cpu, uint16_t off, uint16_t v) { rt_write16(cpu, cpu->ds, off, v); }

// PUSH BX; PUSH DI; PUSH SI; PUSH DX; PUSH CX: the core's five arguments
// (colour, y2, x2, y1, x1).
static void push_line(CpuState* cpu) {
    rt_push16(cpu, cpu->bx);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, cpu->si);
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->cx);
}

// PUSH DS; MOV AX,CS; MOV DS,AX; XOR BH,BH; (the five pushes); CALL core;
// ADD SP,0Ah; POP DS; RETF. AX = the driver segment, BH = 0 at the end.
void grpsvc_line_service(CpuState* cpu, const GrpLineLayout* lay) {
    cpu->cycles += 13;
    rt_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->bx, (uint8_t)rt_flags_szp8(cpu, 0));
    push_line(cpu);
    RT_NEAR_CALL(cpu, lay->line_core, lay->line_return);
    cpu->sp = rt_flags_add16(cpu, cpu->sp, 10);
    cpu->ds = rt_pop16(cpu);
    rt_retf(cpu, 0);
}

// CMP a,b; JNZ over; JMP line service. Nonzero when the pair is equal (the
// caller then ends with the tail to the line service).
static int equal_pair(CpuState* cpu, uint16_t a, uint16_t b) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, a, b);
    if (!(cpu->flags & RT_ZF)) return 0;
    cpu->cycles += 1;
    return 1;
}
// JB over; XCHG a,b: the pair in ascending order.
static void order_pair(CpuState* cpu, uint16_t* a, uint16_t* b) {
    cpu->cycles += 1;
    if (rt_jb(cpu)) return;
    cpu->cycles += 1;
    uint16_t t = *a;
    *a = *b;
    *b = t;
}

// One edge of the outline: MOV BX,[colour]; MOV CX,[x1]; MOV DX,[y1];
// MOV SI,[x2]; MOV DI,[y2]; (the five pushes); CALL core; ADD SP,0Ah.
static int outline_edge(CpuState* cpu, const GrpLineLayout* lay, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2, uint16_t return_ip) {
    cpu->bx = var(cpu, lay->line_colour);
    cpu->cx = var(cpu, x1);
    cpu->dx = var(cpu, y1);
    cpu->si = var(cpu, x2);
    cpu->di = var(cpu, y2);
    push_line(cpu);
    if (rt_near_call(cpu, lay->line_core, return_ip)) return 1;
    cpu->sp = rt_flags_add16(cpu, cpu->sp, 10);
    return 0;
}

// The outline of the box with corners CX, DX and SI, DI in colour BL: equal
// x or equal y make it the line service's line; the corners are ordered in
// the registers (CX <= SI, DX <= DI); a corner right of x 640 or below
// grp_screen_lines draws nothing. AX = the driver segment, BX = the colour,
// CX = SI = right x, DX = top y, DI = bottom y after drawing.
void grpsvc_box_outline(CpuState* cpu, const GrpLineLayout* lay) {
    if (equal_pair(cpu, cpu->cx, cpu->si)) RT_TAIL(cpu, lay->line_service);
    order_pair(cpu, &cpu->cx, &cpu->si);
    if (equal_pair(cpu, cpu->dx, cpu->di)) RT_TAIL(cpu, lay->line_service);
    order_pair(cpu, &cpu->dx, &cpu->di);
    // Each limit: CMP reg,limit; JBE next; JMP to the RETF.
    const uint16_t lines = rt_read16(cpu, cpu->cs, lay->screen_lines);
    const uint16_t values[4] = {cpu->cx, cpu->si, cpu->dx, cpu->di};
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, values[i], i < 2 ? 0x280 : lines);
        if (rt_ja(cpu)) {
            // JMP; RETF
            cpu->cycles += 2;
            rt_retf(cpu, 0);
            return;
        }
    }
    // PUSH DS; MOV AX,CS; MOV DS,AX; XOR BH,BH; MOV [x1],CX; MOV [y1],DX;
    // MOV [x2],SI; MOV [y2],DI; MOV [colour],BX; the four edges; POP DS; RETF
    cpu->cycles += 59;
    rt_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->bx, (uint8_t)rt_flags_szp8(cpu, 0));
    set_var(cpu, lay->outline_x1, cpu->cx);
    set_var(cpu, lay->outline_y1, cpu->dx);
    set_var(cpu, lay->outline_x2, cpu->si);
    set_var(cpu, lay->outline_y2, cpu->di);
    set_var(cpu, lay->line_colour, cpu->bx);
    const uint16_t x1 = lay->outline_x1, x2 = lay->outline_x2, y1 = lay->outline_y1, y2 = lay->outline_y2;
    if (outline_edge(cpu, lay, x1, y1, x2, y1, lay->outline_returns[0])) return;  // top
    if (outline_edge(cpu, lay, x1, y2, x2, y2, lay->outline_returns[1])) return;  // bottom
    if (outline_edge(cpu, lay, x1, y1, x1, y2, lay->outline_returns[2])) return;  // left
    if (outline_edge(cpu, lay, x2, y1, x2, y2, lay->outline_returns[3])) return;  // right
    cpu->ds = rt_pop16(cpu);
    rt_retf(cpu, 0);
}

static int fill_logged;
void grpsvc_fill_log_reset() { fill_logged = 0; }

// The whole bytes of the box with corners CX, DX and SI, DI in colour BL:
// lines from the smaller y to the line above the larger, bytes from the
// first whole byte at or right of the smaller x up to the byte holding the
// larger x (not filled); a box inside one byte column as the layout says.
// Equal x or equal y make it the line service's line. The GRCG is left on in the colour; the corner registers come back
// ordered, every other register kept.
void grpsvc_fill_box(CpuState* cpu, const GrpLineLayout* lay) {
    // CMP CX,SI; JZ line
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->cx, cpu->si);
    if (cpu->flags & RT_ZF) RT_TAIL(cpu, lay->line_service);
    order_pair(cpu, &cpu->cx, &cpu->si);
    // CMP DX,DI; JZ line
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->dx, cpu->di);
    if (cpu->flags & RT_ZF) RT_TAIL(cpu, lay->line_service);
    order_pair(cpu, &cpu->dx, &cpu->di);
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV [x1],CX;
    // MOV [y1],DX; MOV [x2],SI; MOV [y2],DI; XOR AH,AH; MOV AL,BL;
    // CALL tile colour; MOV AX,A800h; MOV ES,AX; MOV AX,[y1]; MOV SI,rows;
    // SHL AX,1; ADD SI,AX; MOV DI,[SI]; MOV AX,[x1]; ADD AX,7; SHR AX,3;
    // ADD DI,AX; MOV BX,[x2]; SHR BX,3; SUB BX,AX; JZ end
    cpu->cycles += 27;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    set_var(cpu, lay->draw_x1, cpu->cx);
    set_var(cpu, lay->draw_y1, cpu->dx);
    set_var(cpu, lay->draw_x2, cpu->si);
    set_var(cpu, lay->draw_y2, cpu->di);
    rt_set_hi(&cpu->ax, (uint8_t)rt_flags_szp8(cpu, 0));
    rt_set_lo(&cpu->ax, rt_lo(cpu->bx));
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->fill_colour_return);
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    // The flags of SHL, the ADDs and the SHRs are overwritten by the SUB.
    cpu->ax = (uint16_t)(var(cpu, lay->draw_y1) << 1);
    cpu->si = (uint16_t)(lay->row_offsets + cpu->ax);
    cpu->di = var(cpu, cpu->si);
    cpu->ax = (uint16_t)((uint16_t)(var(cpu, lay->draw_x1) + 7) >> 3);
    cpu->di = (uint16_t)(cpu->di + cpu->ax);
    cpu->bx = (uint16_t)(var(cpu, lay->draw_x2) >> 3);
    cpu->bx = rt_flags_sub16(cpu, cpu->bx, cpu->ax);
    if (!(cpu->flags & RT_ZF) && !(lay->fill_skips_borrow && (cpu->flags & RT_CF))) {
        // A borrow: the box holds no whole byte, and every row gets the
        // count's 65535 bytes or so. The driver does so; the main program's
        // boxes never do. Logged once.
        if ((cpu->flags & RT_CF) && !fill_logged) {
            fill_logged = 1;
            rt_log("%s: box fill of x %u to %u holds no whole byte; each of its rows writes %u bytes",
                   lay->driver, var(cpu, lay->draw_x1), var(cpu, lay->draw_x2), cpu->bx);
        }
        // MOV DX,[y2]; SUB DX,[y1]; MOV AL,FFh
        cpu->cycles += 3;
        cpu->dx = rt_flags_sub16(cpu, var(cpu, lay->draw_y2), var(cpu, lay->draw_y1));
        rt_set_lo(&cpu->ax, 0xFF);
        do {
            // PUSH DI; MOV CX,BX; REP STOSB; POP DI; ADD DI,50h; DEC DX; JNZ
            cpu->cycles += 7;
            rt_push16(cpu, cpu->di);
            cpu->cx = cpu->bx;
            rt_rep_stosb(cpu);
            cpu->di = rt_pop16(cpu);
            cpu->di = rt_flags_add16(cpu, cpu->di, 0x50);
            cpu->dx = rt_flags_dec16(cpu, cpu->dx);
            rt_poll(cpu, lay->fill_loop_jump);
        } while (!(cpu->flags & RT_ZF));
    }
    // POP ES; POP DS; POPA; RETF
    cpu->cycles += 4;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// AX = |y2 - y1| of the line's ends (the second subtraction when the first
// is negative), the flags of the last subtraction.
// MOV AX,[y2]; SUB AX,[y1]; JNS ret; MOV AX,[y1]; SUB AX,[y2]; ret: RET
void grpsvc_line_dy(CpuState* cpu, const GrpLineLayout* lay) {
    cpu->cycles += 3;
    cpu->ax = rt_flags_sub16(cpu, var(cpu, lay->draw_y2), var(cpu, lay->draw_y1));
    if (rt_js(cpu)) {
        cpu->cycles += 2;
        cpu->ax = rt_flags_sub16(cpu, var(cpu, lay->draw_y1), var(cpu, lay->draw_y2));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Stack words after PUSH BP; MOV BP,SP: [BP+4] x1, [BP+6] y1, [BP+8] x2,
// [BP+10] y2, [BP+12] colour. DS = the driver segment. The ends are ordered
// left to right; the longer axis steps FFFFh a point (one pixel short of a
// whole one, so a growing coordinate stays put at the first step), the
// shorter the quotient of the distances. Every register kept; the GRCG off
// at the end.
void grpsvc_line_core(CpuState* cpu, const GrpLineLayout* lay) {
    // PUSH BP; MOV BP,SP; PUSHA; PUSH DS; PUSH ES; (each argument through
    // AX into its variable); MOV AX,[colour]; CALL tile colour;
    // MOV AX,A800h; MOV ES,AX; MOV AX,[x1]; CMP AX,[x2]; JBE
    cpu->cycles += 22;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    const uint16_t args[5] = {lay->draw_x1, lay->draw_y1, lay->draw_x2, lay->draw_y2, lay->line_colour};
    for (int i = 0; i < 5; i++) {
        cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 4 + 2 * i));
        set_var(cpu, args[i], cpu->ax);
    }
    cpu->ax = var(cpu, lay->line_colour);
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->core_colour_return);
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    cpu->ax = var(cpu, lay->draw_x1);
    rt_flags_cmp16(cpu, cpu->ax, var(cpu, lay->draw_x2));
    if (rt_ja(cpu)) {
        // MOV BX,[x2]; MOV [x1],BX; MOV [x2],AX; MOV AX,[y1]; MOV BX,[y2];
        // MOV [y1],BX; MOV [y2],AX
        cpu->cycles += 7;
        cpu->bx = var(cpu, lay->draw_x2);
        set_var(cpu, lay->draw_x1, cpu->bx);
        set_var(cpu, lay->draw_x2, cpu->ax);
        cpu->ax = var(cpu, lay->draw_y1);
        cpu->bx = var(cpu, lay->draw_y2);
        set_var(cpu, lay->draw_y1, cpu->bx);
        set_var(cpu, lay->draw_y2, cpu->ax);
    }
    // CALL distance; OR AX,AX; JZ horizontal
    cpu->cycles += 3;
    RT_NEAR_CALL(cpu, lay->line_dy, lay->core_dy_return);
    cpu->ax = rt_flags_szp16(cpu, cpu->ax);
    if (cpu->flags & RT_ZF) {
        // MOV WORD [x step],FFFFh; MOV WORD [y step],0; MOV CX,[x2];
        // SUB CX,[x1]; JNZ stepper
        cpu->cycles += 5;
        set_var(cpu, lay->x_step, 0xFFFF);
        set_var(cpu, lay->y_step, 0);
        cpu->cx = rt_flags_sub16(cpu, var(cpu, lay->draw_x2), var(cpu, lay->draw_x1));
        if (cpu->flags & RT_ZF) {
            // MOV CX,1; JMP stepper
            cpu->cycles += 2;
            cpu->cx = 1;
        }
        goto stepper;
    }
    // MOV BX,[x2]; SUB BX,[x1]; JZ vertical
    cpu->cycles += 3;
    cpu->bx = rt_flags_sub16(cpu, var(cpu, lay->draw_x2), var(cpu, lay->draw_x1));
    if (cpu->flags & RT_ZF) {
        // MOV WORD [x step],0; MOV WORD [y step],FFFFh; CALL distance;
        // MOV CX,AX; JMP stepper
        cpu->cycles += 5;
        set_var(cpu, lay->x_step, 0);
        set_var(cpu, lay->y_step, 0xFFFF);
        RT_NEAR_CALL(cpu, lay->line_dy, lay->core_vertical_return);
        cpu->cx = cpu->ax;
        goto stepper;
    }
    // CMP AX,BX; JZ diagonal
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->bx);
    if (cpu->flags & RT_ZF) {
        // MOV WORD [x step],FFFFh; MOV WORD [y step],FFFFh; CALL distance;
        // MOV CX,AX (on into the stepper)
        cpu->cycles += 4;
        set_var(cpu, lay->x_step, 0xFFFF);
        set_var(cpu, lay->y_step, 0xFFFF);
        RT_NEAR_CALL(cpu, lay->line_dy, lay->core_diagonal_return);
        cpu->cx = cpu->ax;
        goto stepper;
    }
    // JA steep
    cpu->cycles += 1;
    if (rt_ja(cpu)) {
        // CALL distance; MOV CX,AX; MOV DX,[x2]; SUB DX,[x1]; XOR AX,AX;
        // DIV CX; MOV [x step],AX; MOV WORD [y step],FFFFh; INC CX; JMP stepper
        cpu->cycles += 10;
        RT_NEAR_CALL(cpu, lay->line_dy, lay->core_steep_return);
        cpu->cx = cpu->ax;
        cpu->dx = rt_flags_sub16(cpu, var(cpu, lay->draw_x2), var(cpu, lay->draw_x1));
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_div16(cpu, cpu->cx);
        set_var(cpu, lay->x_step, cpu->ax);
        set_var(cpu, lay->y_step, 0xFFFF);
        cpu->cx = rt_flags_inc16(cpu, cpu->cx);
    } else {
        // CALL distance; MOV DX,AX; MOV CX,[x2]; SUB CX,[x1]; XOR AX,AX;
        // DIV CX; MOV [y step],AX; MOV WORD [x step],FFFFh; JMP stepper
        cpu->cycles += 9;
        RT_NEAR_CALL(cpu, lay->line_dy, lay->core_shallow_return);
        cpu->dx = cpu->ax;
        cpu->cx = rt_flags_sub16(cpu, var(cpu, lay->draw_x2), var(cpu, lay->draw_x1));
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_div16(cpu, cpu->cx);
        set_var(cpu, lay->y_step, cpu->ax);
        set_var(cpu, lay->x_step, 0xFFFF);
    }
stepper:
    // MOV AX,[x1]; MOV [x],AX; MOV AX,[y1]; MOV [y],AX; MOV WORD [x frac],0;
    // MOV WORD [y frac],0
    cpu->cycles += 6;
    cpu->ax = var(cpu, lay->draw_x1);
    set_var(cpu, lay->line_x, cpu->ax);
    cpu->ax = var(cpu, lay->draw_y1);
    set_var(cpu, lay->line_y, cpu->ax);
    set_var(cpu, lay->x_frac, 0);
    set_var(cpu, lay->y_frac, 0);
    do {
        // PUSH DX; PUSH CX; MOV DX,[y]; MOV CX,[x]; CALL point; POP CX;
        // POP DX; MOV AX,[x step]; ADD [x frac],AX; ADC WORD [x],0;
        // MOV AX,[y1]; CMP AX,[y2]; JZ loop
        cpu->cycles += 13;
        rt_push16(cpu, cpu->dx);
        rt_push16(cpu, cpu->cx);
        cpu->dx = var(cpu, lay->line_y);
        cpu->cx = var(cpu, lay->line_x);
        RT_NEAR_CALL(cpu, lay->plot_point, lay->core_plot_return);
        cpu->cx = rt_pop16(cpu);
        cpu->dx = rt_pop16(cpu);
        cpu->ax = var(cpu, lay->x_step);
        // The ADC overwrites the ADD's flags but its carry, the CMP the ADC's.
        uint32_t frac = (uint32_t)var(cpu, lay->x_frac) + cpu->ax;
        set_var(cpu, lay->x_frac, (uint16_t)frac);
        set_var(cpu, lay->line_x, (uint16_t)(var(cpu, lay->line_x) + (frac >> 16)));
        cpu->ax = var(cpu, lay->draw_y1);
        rt_flags_cmp16(cpu, cpu->ax, var(cpu, lay->draw_y2));
        if (!(cpu->flags & RT_ZF)) {
            // JA upwards
            cpu->cycles += 1;
            if (rt_ja(cpu)) {
                // MOV AX,[y step]; SUB [y frac],AX; JNB loop
                cpu->cycles += 3;
                cpu->ax = var(cpu, lay->y_step);
                set_var(cpu, lay->y_frac, rt_flags_sub16(cpu, var(cpu, lay->y_frac), cpu->ax));
                if (cpu->flags & RT_CF) {
                    // DEC WORD [y]
                    cpu->cycles += 1;
                    set_var(cpu, lay->line_y, rt_flags_dec16(cpu, var(cpu, lay->line_y)));
                }
            } else {
                // MOV AX,[y step]; ADD [y frac],AX; ADC WORD [y],0; JMP loop
                cpu->cycles += 4;
                cpu->ax = var(cpu, lay->y_step);
                set_var(cpu, lay->y_frac, rt_flags_add16(cpu, var(cpu, lay->y_frac), cpu->ax));
                set_var(cpu, lay->line_y, rt_flags_adc16(cpu, var(cpu, lay->line_y), 0));
            }
        }
        // LOOP
        cpu->cycles += 1;
        rt_poll(cpu, lay->point_loop_jump);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
    // CALL grcg off; POP ES; POP DS; POPA; POP BP; RET
    cpu->cycles += 6;
    RT_NEAR_CALL(cpu, lay->grcg_off, lay->core_off_return);
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    cpu->bp = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// CX = x, DX = y, ES = the plane segment, the GRCG set by the caller: the
// mask of pixel x AND 7 written at the row offset of y + x >> 3, unless y is
// not below grp_screen_lines or x not below 640 (registers then unchanged).
// SI kept; CX = x >> 3, DX = x AND 7, AX = the offset's high byte and the
// mask.
void grpsvc_plot_point(CpuState* cpu, const GrpLineLayout* lay) {
    // CMP DX,CS:[lines]; JAE ret
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->dx, rt_read16(cpu, cpu->cs, lay->screen_lines));
    if (rt_jae(cpu)) goto ret;
    // CMP CX,280h; JAE ret
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->cx, 0x280);
    if (rt_jae(cpu)) goto ret;
    {
        // PUSH SI; MOV SI,rows; SHL DX,1; ADD SI,DX; MOV AX,[SI];
        // CMP CX,280h; JAE ret (not taken: CX is as tested)
        cpu->cycles += 7;
        rt_push16(cpu, cpu->si);
        cpu->dx = (uint16_t)(cpu->dx << 1);  // SHL and ADD: flags overwritten by the CMP
        cpu->si = (uint16_t)(lay->row_offsets + cpu->dx);
        cpu->ax = var(cpu, cpu->si);
        rt_flags_cmp16(cpu, cpu->cx, 0x280);
        // MOV DX,CX; SHR CX,3; ADD AX,CX; PUSH AX; AND DX,7; MOV SI,masks;
        // ADD SI,DX; MOV AL,[SI]; POP SI; MOV ES:[SI],AL; POP SI; RET
        // (the flags of the last ADD stand)
        cpu->cycles += 12;
        cpu->dx = cpu->cx;
        cpu->cx = (uint16_t)(cpu->cx >> 3);
        cpu->ax = (uint16_t)(cpu->ax + cpu->cx);
        rt_push16(cpu, cpu->ax);
        cpu->dx = (uint16_t)(cpu->dx & 7);
        cpu->si = rt_flags_add16(cpu, lay->pixel_masks, cpu->dx);
        rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, cpu->si));
        cpu->si = rt_pop16(cpu);
        rt_write8(cpu, cpu->es, cpu->si, rt_lo(cpu->ax));
        cpu->si = rt_pop16(cpu);
        rt_ret(cpu, 0);
        return;
    }
ret:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
