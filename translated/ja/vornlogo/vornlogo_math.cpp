// The run-time's byte moves and 32-bit arithmetic (segment 0051h): far
// procedures that the program calls for its palette and picture copies and
// for the fade and wave computations.
#include "translated/ja/vornlogo/vornlogo.h"

// (source far pointer, destination far pointer, count): BX := SP, DX := DS,
// DS:SI := source, ES:DI := destination, CX := count, CLD.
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

static void move_end(CpuState* cpu) {
    rt_rep_movsb(cpu);
    cpu->ds = cpu->dx;
    rt_retf(cpu, 10);
}

// Byte move, always ascending.
void vornlogo_s0051_04c0(CpuState* cpu) {
    cpu->cycles += 9;
    move_arguments(cpu);
    move_end(cpu);
}

// Byte move, descending when the source offset is below the destination
// offset (offsets only are compared); the direction flag stays set then.
void vornlogo_s0051_058c(CpuState* cpu) {
    cpu->cycles += 8;
    move_arguments(cpu);
    rt_flags_cmp16(cpu, cpu->si, cpu->di);
    if (!rt_jc(cpu)) goto go;
    cpu->cycles += 5;
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->cx);
    cpu->si = rt_flags_dec16(cpu, cpu->si);
    cpu->di = rt_flags_add16(cpu, cpu->di, cpu->cx);
    cpu->di = rt_flags_dec16(cpu, cpu->di);
    rt_std(cpu);
go:
    cpu->cycles += 3;
    move_end(cpu);
}

// DX:AX := DX:AX x BX:CX, the low 32 bits of the product.
void vornlogo_s0051_04dc(CpuState* cpu) {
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
    cpu->cycles += 4;
    rt_push16(cpu, cpu->bp);
    cpu->bp = rt_flags_szp16(cpu, (uint16_t)(cpu->cx | cpu->bx));
    if (rt_jz(cpu)) {
        cpu->cycles += 3;
        cpu->bp = rt_pop16(cpu);
        cpu->ax = 200;
        rt_poll(cpu, 0x0562);
        // JMP 00E2h: the run-time error entry, which takes the far return
        // address of this call as the error address.
        vornlogo_runtime_error(cpu);
        return;
    }
    cpu->cycles += 3;
    rt_flags_szp16(cpu, cpu->bx);
    rt_pushf(cpu);
    if (rt_js(cpu)) {
        cpu->cycles += 4;
        negate32(cpu, &cpu->cx, &cpu->bx);
    }
    cpu->cycles += 3;
    rt_flags_szp16(cpu, cpu->dx);
    rt_pushf(cpu);
    if (rt_js(cpu)) {
        cpu->cycles += 4;
        negate32(cpu, &cpu->ax, &cpu->dx);
    }
    cpu->cycles += 5;
    cpu->si = cpu->cx;
    cpu->di = cpu->bx;
    cpu->bx = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->bp = 33;
    {
        // Thirty-three passes of RCL CX / RCL BX (the next dividend bit into
        // the remainder), SUB / SBB of the divisor, ADD / ADC back on a
        // borrow, CMC, RCL AX / RCL DX (the quotient bit in, the next
        // dividend bit out), DEC BP, JNZ. Only CF carries from pass to pass.
        uint32_t divisor = (uint32_t)cpu->di << 16 | cpu->si;
        unsigned cf = 0;
    pass:
        cpu->cycles += 5;
        uint32_t rem = ((uint32_t)cpu->bx << 16 | cpu->cx) << 1 | cf;
        unsigned borrow = rem < divisor;
        rem -= divisor;
        if (borrow) {
            cpu->cycles += 2;
            rem += divisor;
        }
        cpu->cycles += 5;
        cf = !borrow;
        uint32_t quo = (uint32_t)cpu->dx << 16 | cpu->ax;
        unsigned out = quo >> 31;
        quo = quo << 1 | cf;
        cf = out;
        cpu->cx = (uint16_t)rem;
        cpu->bx = (uint16_t)(rem >> 16);
        cpu->ax = (uint16_t)quo;
        cpu->dx = (uint16_t)(quo >> 16);
        cpu->flags = (uint16_t)((cpu->flags & ~RT_CF) | (cf ? RT_CF : 0));
        cpu->bp = rt_flags_dec16(cpu, cpu->bp);
        rt_poll(cpu, 0x053B);
        if (!rt_jz(cpu)) goto pass;
    }
    cpu->cycles += 2;
    rt_popf(cpu);
    rt_after_sti(cpu);
    if (rt_js(cpu)) goto dividend_negative;
    cpu->cycles += 2;
    rt_popf(cpu);
    rt_after_sti(cpu);
    if (!rt_js(cpu)) goto done;
    goto negate_quotient;
dividend_negative:
    cpu->cycles += 6;
    negate32(cpu, &cpu->cx, &cpu->bx);
    rt_popf(cpu);
    rt_after_sti(cpu);
    if (!rt_js(cpu)) goto negate_quotient;
    cpu->cycles += 1;
    goto done;
negate_quotient:
    cpu->cycles += 4;
    negate32(cpu, &cpu->ax, &cpu->dx);
done:
    cpu->cycles += 2;
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 0);
}
