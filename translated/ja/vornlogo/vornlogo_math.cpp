// The run-time's byte moves and 32-bit arithmetic (segment 0051h): far
// procedures that the program calls for its palette and picture copies and
// for the fade and wave computations.
#include "translated/ja/vornlogo/vornlogo.h"

// (source far pointer, destination far pointer, count): MOV BX,SP;
// MOV DX,DS; LDS SI,SS:[BX+10]; LES DI,SS:[BX+6]; MOV CX,SS:[BX+4]; CLD.
static void move_arguments(CpuState* cpu) {
    cpu->bx = cpu->sp;
    cpu->dx = cpu->ds;
    cpu->si = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 10));
    cpu->ds = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 12));
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 6));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 8));
    cpu->cx = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 4));
    rt_cld(cpu);
}

// REP MOVSB; MOV DS,DX; RETF 0Ah.
static void move_end(CpuState* cpu) {
    rt_rep_movsb(cpu);
    cpu->ds = cpu->dx;
    rt_retf(cpu, 10);
}

// Byte move, always ascending.
void vornlogo_s0051_04c0(CpuState* cpu) {
    // the six instructions of the arguments, REP MOVSB; MOV DS,DX; RETF 0Ah
    cpu->cycles += 9;
    move_arguments(cpu);
    move_end(cpu);
}

// Byte move, descending when the source offset is below the destination
// offset (offsets only are compared); the direction flag stays set then.
void vornlogo_s0051_058c(CpuState* cpu) {
    // the six instructions of the arguments, CMP SI,DI; JNB
    cpu->cycles += 8;
    move_arguments(cpu);
    rt_flags_cmp16(cpu, cpu->si, cpu->di);
    if (!rt_jc(cpu)) goto go;
    // ADD SI,CX; DEC SI; ADD DI,CX; DEC DI; STD
    cpu->cycles += 5;
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->cx);
    cpu->si = rt_flags_dec16(cpu, cpu->si);
    cpu->di = rt_flags_add16(cpu, cpu->di, cpu->cx);
    cpu->di = rt_flags_dec16(cpu, cpu->di);
    rt_std(cpu);
go:
    // REP MOVSB; MOV DS,DX; RETF 0Ah
    cpu->cycles += 3;
    move_end(cpu);
}

// DX:AX := DX:AX x BX:CX, the low 32 bits of the product.
void vornlogo_s0051_04dc(CpuState* cpu) {
    // MOV SI,AX; MOV DI,DX; MUL CX; PUSH AX; PUSH DX; MOV AX,SI; MUL BX;
    // MOV BX,AX; MOV AX,DI; MUL CX; MOV CX,AX; POP DX; POP AX; ADD DX,BX;
    // ADD DX,CX; RETF
    cpu->cycles += 16;
    cpu->si = cpu->ax;
    cpu->di = cpu->dx;
    rt_mul16(cpu, cpu->cx);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->dx);
    cpu->ax = cpu->si;
    rt_mul16(cpu, cpu->bx);
    cpu->bx = cpu->ax;
    cpu->ax = cpu->di;
    rt_mul16(cpu, cpu->cx);
    cpu->cx = cpu->ax;
    cpu->dx = rt_pop16(cpu);
    cpu->ax = rt_pop16(cpu);
    cpu->dx = rt_flags_add16(cpu, cpu->dx, cpu->bx);
    cpu->dx = rt_flags_add16(cpu, cpu->dx, cpu->cx);
    rt_retf(cpu, 0);
}

// NOT lo; NOT hi; ADD lo,1; ADC hi,0.
static void negate32(CpuState* cpu, uint16_t* lo, uint16_t* hi) {
    *lo = (uint16_t)~*lo;
    *hi = (uint16_t)~*hi;
    *lo = rt_flags_add16(cpu, *lo, 1);
    *hi = rt_flags_adc16(cpu, *hi, 0);
}

// Signed DX:AX / BX:CX: quotient in DX:AX (truncated toward zero),
// remainder in BX:CX (sign of the dividend). A zero divisor is run-time
// error 200 at the caller's return address.
void vornlogo_s0051_04f7(CpuState* cpu) {
    // PUSH BP; MOV BP,CX; OR BP,BX; JNZ
    cpu->cycles += 4;
    rt_push16(cpu, cpu->bp);
    cpu->bp = rt_flags_szp16(cpu, (uint16_t)(cpu->cx | cpu->bx));
    if (rt_jz(cpu)) {
        // POP BP; MOV AX,200; JMP 00E2h
        cpu->cycles += 3;
        cpu->bp = rt_pop16(cpu);
        cpu->ax = 200;
        rt_poll(cpu, 0x0562);
        // JMP 00E2h: the run-time error entry, which takes the far return
        // address of this call as the error address.
        vornlogo_at_s0051_00e2(cpu);
        return;
    }
    // OR BX,BX; PUSHF; JNS
    cpu->cycles += 3;
    rt_flags_szp16(cpu, cpu->bx);
    rt_pushf(cpu);
    if (rt_js(cpu)) {
        cpu->cycles += 4;  // NOT CX; NOT BX; ADD CX,1; ADC BX,0
        negate32(cpu, &cpu->cx, &cpu->bx);
    }
    // OR DX,DX; PUSHF; JNS
    cpu->cycles += 3;
    rt_flags_szp16(cpu, cpu->dx);
    rt_pushf(cpu);
    if (rt_js(cpu)) {
        cpu->cycles += 4;  // NOT AX; NOT DX; ADD AX,1; ADC DX,0
        negate32(cpu, &cpu->ax, &cpu->dx);
    }
    // MOV SI,CX; MOV DI,BX; XOR BX,BX; XOR CX,CX; MOV BP,33
    cpu->cycles += 5;
    cpu->si = cpu->cx;
    cpu->di = cpu->bx;
    cpu->bx = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->bp = 33;
    // Thirty-three passes. Everything a pass uses is in the registers and
    // flags, read again after the polling point: a handler that the
    // scheduler runs there sees and keeps the true state.
pass:
    // RCL CX,1; RCL BX,1; SUB CX,SI; SBB BX,DI; JNB
    cpu->cycles += 5;
    cpu->cx = rt_rcl16(cpu, cpu->cx, 1);
    cpu->bx = rt_rcl16(cpu, cpu->bx, 1);
    cpu->cx = rt_flags_sub16(cpu, cpu->cx, cpu->si);
    cpu->bx = rt_flags_sbb16(cpu, cpu->bx, cpu->di);
    if (rt_jb(cpu)) {
        // ADD CX,SI; ADC BX,DI: the subtraction did not fit
        cpu->cycles += 2;
        cpu->cx = rt_flags_add16(cpu, cpu->cx, cpu->si);
        cpu->bx = rt_flags_adc16(cpu, cpu->bx, cpu->di);
    }
    // CMC; RCL AX,1; RCL DX,1; DEC BP; JNZ
    cpu->cycles += 5;
    rt_cmc(cpu);
    cpu->ax = rt_rcl16(cpu, cpu->ax, 1);
    cpu->dx = rt_rcl16(cpu, cpu->dx, 1);
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    rt_poll(cpu, 0x053B);
    if (rt_jnz(cpu)) goto pass;
    // POPF (the dividend's flags); JS
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    if (rt_js(cpu)) goto dividend_negative;
    // POPF (the divisor's flags); JNS
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    if (!rt_js(cpu)) goto done;
    goto negate_quotient;
dividend_negative:
    // NOT CX; NOT BX; ADD CX,1; ADC BX,0; POPF; JNS
    cpu->cycles += 6;
    negate32(cpu, &cpu->cx, &cpu->bx);
    rt_popf_irq(cpu);
    if (!rt_js(cpu)) goto negate_quotient;
    cpu->cycles += 1;  // JMP
    goto done;
negate_quotient:
    // NOT AX; NOT DX; ADD AX,1; ADC DX,0
    cpu->cycles += 4;
    negate32(cpu, &cpu->ax, &cpu->dx);
done:
    // POP BP; RETF
    cpu->cycles += 2;
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 0);
}
