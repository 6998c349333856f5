// Instructions that translated code and the interpreter do not inline:
// shifts and rotates, multiply and divide, stack and flag moves, CBW/CWD,
// XLAT and ENTER.
#include "runtime/core/cpu.h"
#include "runtime/core/log.h"

// Rewrites the bits of `written` from `f`, keeps the others.
static inline void set_flags(CpuState* cpu, uint16_t written, uint16_t f) {
    cpu->flags = (uint16_t)((cpu->flags & ~written) | (f & written));
}

static const uint16_t SHIFT_FLAGS = (uint16_t)~RT_FLAGS_KEEP;  // CF PF AF ZF SF OF
// Rotates leave PF, AF, ZF and SF as they were.
static const uint16_t ROTATE_FLAGS = RT_CF | RT_OF;

// The shift and rotate helpers share a pattern: w is 8 or 16, the count is cut to five bits, and a
// cut count of 0 returns before any flag is written. Here 81h shifted left by 1 at width 8 gives
// full = 102h, so the result is 02h with CF set, and OF set because the top bit differs from CF.
static uint16_t shl(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    // 64 bits are needed because a 16-bit value shifted by 31 reaches bit 46.
    uint64_t full = (uint64_t)(value & mask) << n;
    uint32_t r = (uint32_t)full & mask;
    uint16_t f = rt_flags_zsp(r, top);
    // Bit w of the wide result is the last bit pushed out. For counts above w it is 0.
    int cf = (int)((full >> w) & 1);
    if (cf) f |= RT_CF;
    if (((r & top) != 0) != cf) f |= RT_OF;
    set_flags(cpu, SHIFT_FLAGS, f);
    return (uint16_t)r;
}

static uint16_t shr(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    value &= mask;
    uint32_t r = n >= w ? 0 : value >> n;
    uint16_t f = rt_flags_zsp(r, top);
    // A count equal to w still has a last bit to push out: 80h shifted by 8 gives 0 with CF set.
    // Larger counts leave CF clear.
    if (n <= w && ((value >> (n - 1)) & 1)) f |= RT_CF;
    // OF comes from the top bit of the operand, before the shift.
    if (value & top) f |= RT_OF;
    set_flags(cpu, SHIFT_FLAGS, f);
    return (uint16_t)r;
}

static uint16_t sar(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    value &= mask;
    // Fills the bits above w with the sign so that the host's signed shift brings in copies of it.
    int32_t sv = (value & top) ? (int32_t)(value | ~mask) : (int32_t)value;
    // Past w - 1 the result is nothing but sign bits, so the count stops there: 80h by 10 at width
    // 8 shifts by 7 and gives FFh.
    unsigned s = n < w - 1 ? n : w - 1;
    uint32_t r = (uint32_t)(sv >> s) & mask;
    // The last bit shifted out is bit n - 1, or the sign bit once the count runs past the width.
    // OF is not set below, so set_flags clears it.
    unsigned cbit = n - 1 < w - 1 ? n - 1 : w - 1;
    uint16_t f = rt_flags_zsp(r, top);
    if ((value >> cbit) & 1) f |= RT_CF;
    set_flags(cpu, SHIFT_FLAGS, f);
    return (uint16_t)r;
}

static uint16_t rol(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    value &= mask;
    // A whole turn gives k = 0 and leaves the value alone, but the flags are still written because
    // n is not 0.
    unsigned k = n % w;
    uint32_t r = k ? ((value << k) | (value >> (w - k))) & mask : value;
    uint16_t f = 0;
    int cf = (int)(r & 1);
    if (cf) f |= RT_CF;
    if (((r & top) != 0) != cf) f |= RT_OF;
    set_flags(cpu, ROTATE_FLAGS, f);
    return (uint16_t)r;
}

static uint16_t ror(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    value &= mask;
    unsigned k = n % w;
    uint32_t r = k ? ((value >> k) | (value << (w - k))) & mask : value;
    uint16_t f = 0;
    if (r & top) f |= RT_CF;
    // For a right rotate OF is the difference of the result's two highest bits.
    if (((r & top) != 0) != ((r & (top >> 1)) != 0)) f |= RT_OF;
    set_flags(cpu, ROTATE_FLAGS, f);
    return (uint16_t)r;
}

// Rotates a ring of w + 1 bits in which the carry sits at bit w. With 80h, CF clear and a count of
// 1 at width 8, v becomes 100h: the result is 0, CF is set and OF is set.
static uint16_t rcl(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    uint32_t wide_mask = (1u << (w + 1)) - 1;
    uint32_t v = (value & mask) | ((uint32_t)(cpu->flags & RT_CF) << w);
    // The ring has one bit more than the operand, so a full turn is 9 or 17 steps, not 8 or 16.
    unsigned k = n % (w + 1);
    if (k) v = ((v << k) | (v >> (w + 1 - k))) & wide_mask;
    uint32_t r = v & mask;
    int cf = (int)((v >> w) & 1);
    uint16_t f = cf ? RT_CF : 0;
    if (((r & top) != 0) != cf) f |= RT_OF;
    set_flags(cpu, ROTATE_FLAGS, f);
    return (uint16_t)r;
}

static uint16_t rcr(CpuState* cpu, uint32_t value, uint8_t count, unsigned w) {
    unsigned n = count & 31;
    if (n == 0) return (uint16_t)value;
    uint32_t mask = (1u << w) - 1, top = 1u << (w - 1);
    uint32_t wide_mask = (1u << (w + 1)) - 1;
    int old_cf = cpu->flags & RT_CF;
    uint32_t v = (value & mask) | ((uint32_t)old_cf << w);
    unsigned k = n % (w + 1);
    if (k) v = ((v >> k) | (v << (w + 1 - k))) & wide_mask;
    uint32_t r = v & mask;
    uint16_t f = ((v >> w) & 1) ? RT_CF : 0;
    // OF compares the operand's top bit with the carry as it was before the rotate, which is why
    // old_cf is kept.
    if (((value & top) != 0) != (old_cf != 0)) f |= RT_OF;
    set_flags(cpu, ROTATE_FLAGS, f);
    return (uint16_t)r;
}

uint16_t rt_shl8(CpuState* c, uint16_t v, uint8_t n) { return shl(c, v, n, 8); }
uint16_t rt_shl16(CpuState* c, uint16_t v, uint8_t n) { return shl(c, v, n, 16); }
uint16_t rt_shr8(CpuState* c, uint16_t v, uint8_t n) { return shr(c, v, n, 8); }
uint16_t rt_shr16(CpuState* c, uint16_t v, uint8_t n) { return shr(c, v, n, 16); }
uint16_t rt_sar8(CpuState* c, uint16_t v, uint8_t n) { return sar(c, v, n, 8); }
uint16_t rt_sar16(CpuState* c, uint16_t v, uint8_t n) { return sar(c, v, n, 16); }
uint16_t rt_rol8(CpuState* c, uint16_t v, uint8_t n) { return rol(c, v, n, 8); }
uint16_t rt_rol16(CpuState* c, uint16_t v, uint8_t n) { return rol(c, v, n, 16); }
uint16_t rt_ror8(CpuState* c, uint16_t v, uint8_t n) { return ror(c, v, n, 8); }
uint16_t rt_ror16(CpuState* c, uint16_t v, uint8_t n) { return ror(c, v, n, 16); }
uint16_t rt_rcl8(CpuState* c, uint16_t v, uint8_t n) { return rcl(c, v, n, 8); }
uint16_t rt_rcl16(CpuState* c, uint16_t v, uint8_t n) { return rcl(c, v, n, 16); }
uint16_t rt_rcr8(CpuState* c, uint16_t v, uint8_t n) { return rcr(c, v, n, 8); }
uint16_t rt_rcr16(CpuState* c, uint16_t v, uint8_t n) { return rcr(c, v, n, 16); }

// Multiply writes only CF and OF: both set when the high half carries information.
static inline void set_mul_flags(CpuState* cpu, int overflow) {
    set_flags(cpu, RT_CF | RT_OF, overflow ? (RT_CF | RT_OF) : 0);
}

// The product of AL and the operand replaces all of AX: 10h times 10h gives 0100h, and the nonzero
// high byte sets CF and OF.
void rt_mul8(CpuState* cpu, uint8_t operand) {
    cpu->ax = (uint16_t)((cpu->ax & 0xFF) * operand);
    set_mul_flags(cpu, (cpu->ax >> 8) != 0);
}

void rt_mul16(CpuState* cpu, uint16_t operand) {
    // The cast makes the multiply unsigned; two plain 16-bit operands would promote to int, and
    // FFFFh times FFFFh does not fit there.
    uint32_t p = (uint32_t)cpu->ax * operand;
    cpu->ax = (uint16_t)p;
    cpu->dx = (uint16_t)(p >> 16);
    set_mul_flags(cpu, cpu->dx != 0);
}

void rt_imul8(CpuState* cpu, uint8_t operand) {
    int32_t p = (int32_t)(int8_t)(cpu->ax & 0xFF) * (int8_t)operand;
    cpu->ax = (uint16_t)p;
    // The flags tell whether the low byte, sign-extended, still equals the product. -1 times 1
    // leaves them clear although AH is FFh; -128 times -1 gives 128, which reads back as -128, and
    // sets them.
    set_mul_flags(cpu, p != (int8_t)p);
}

void rt_imul16(CpuState* cpu, uint16_t operand) {
    int32_t p = (int32_t)(int16_t)cpu->ax * (int16_t)operand;
    cpu->ax = (uint16_t)p;
    cpu->dx = (uint16_t)((uint32_t)p >> 16);
    set_mul_flags(cpu, p != (int16_t)p);
}

// Only the low word is returned, and AX and DX stay untouched; CF and OF report that the signed
// product did not fit it.
uint16_t rt_imul16_2op(CpuState* cpu, uint16_t a, uint16_t b) {
    int32_t p = (int32_t)(int16_t)a * (int16_t)b;
    set_mul_flags(cpu, p != (int16_t)p);
    return (uint16_t)p;
}

// Divide never raises INT 00h here: a zero divisor or a quotient that does
// not fit ends the emulation. Flags are unchanged.
void rt_div8(CpuState* cpu, uint8_t divisor) {
    // The zero test must come first, as the quotient test itself divides.
    if (divisor == 0 || cpu->ax / divisor > 0xFF) rt_fatal("divide error (div8)");
    uint16_t q = (uint16_t)(cpu->ax / divisor), r = (uint16_t)(cpu->ax % divisor);
    cpu->ax = (uint16_t)((r << 8) | q);
}

void rt_div16(CpuState* cpu, uint16_t divisor) {
    // The dividend is copied out of DX:AX because AX is overwritten before the remainder is taken.
    uint32_t n = ((uint32_t)cpu->dx << 16) | cpu->ax;
    if (divisor == 0 || n / divisor > 0xFFFF) rt_fatal("divide error (div16)");
    cpu->ax = (uint16_t)(n / divisor);
    cpu->dx = (uint16_t)(n % divisor);
}

void rt_idiv8(CpuState* cpu, uint8_t divisor) {
    if (divisor == 0) rt_fatal("divide error (idiv8)");
    // In 32 bits -32768 / -1 gives 32768, which the range test below can then reject.
    int32_t n = (int16_t)cpu->ax, d = (int8_t)divisor;
    int32_t q = n / d, r = n % d;  // truncates toward zero; remainder takes the dividend's sign
    if (q < -128 || q > 127) rt_fatal("divide error (idiv8 overflow)");
    // The quotient goes to AL and the remainder to AH: -7 / 2 gives -3 and -1, so AX = FFFDh. The
    // byte casts keep a negative quotient from spilling into AH.
    cpu->ax = (uint16_t)(((uint8_t)r << 8) | (uint8_t)q);
}

void rt_idiv16(CpuState* cpu, uint16_t divisor) {
    if (divisor == 0) rt_fatal("divide error (idiv16)");
    int64_t n = (int32_t)(((uint32_t)cpu->dx << 16) | cpu->ax), d = (int16_t)divisor;
    int64_t q = n / d, r = n % d;  // 64-bit: 80000000h / -1 cannot overflow on the host
    if (q < -32768 || q > 32767) rt_fatal("divide error (idiv16 overflow)");
    cpu->ax = (uint16_t)q;
    cpu->dx = (uint16_t)r;
}

void rt_pusha(CpuState* cpu) {
    // SP is taken before the first push, so the fifth word stored is its value on entry.
    uint16_t sp = cpu->sp;
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->cx);
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->bx);
    rt_push16(cpu, sp);
    rt_push16(cpu, cpu->bp);
    rt_push16(cpu, cpu->si);
    rt_push16(cpu, cpu->di);
}

void rt_popa(CpuState* cpu) {
    cpu->di = rt_pop16(cpu);
    cpu->si = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    (void)rt_pop16(cpu);  // the saved SP is read like the others and dropped
    cpu->bx = rt_pop16(cpu);
    cpu->dx = rt_pop16(cpu);
    cpu->cx = rt_pop16(cpu);
    cpu->ax = rt_pop16(cpu);
}

// Only the pushed image has bits 1 and 12-15 forced on; cpu->flags itself does not change.
void rt_pushf(CpuState* cpu) { rt_push16(cpu, (uint16_t)(cpu->flags | 0xF002)); }

// The mask drops bits 3, 5 and 12-15 of the popped word, and bit 1 is set again, so a PUSHF image
// does not carry its forced high bits back into the flags.
void rt_popf(CpuState* cpu) { cpu->flags = (uint16_t)((rt_pop16(cpu) & 0x0FD5) | 0x0002); }

void rt_cbw(CpuState* cpu) { cpu->ax = (uint16_t)(int16_t)(int8_t)(cpu->ax & 0xFF); }

void rt_cwd(CpuState* cpu) { cpu->dx = (cpu->ax & 0x8000) ? 0xFFFF : 0x0000; }

void rt_lahf(CpuState* cpu) { rt_set_hi(&cpu->ax, (uint8_t)((cpu->flags & 0xFF) | 0x02)); }

// Only the low flag byte is replaced, so OF, in the high byte, survives.
void rt_sahf(CpuState* cpu) {
    cpu->flags = (uint16_t)((cpu->flags & 0xFF00) | (rt_hi(cpu->ax) & 0xD5) | 0x02);
}

void rt_xlat(CpuState* cpu) {
    // BX plus AL wraps at 16 bits, which keeps the read inside the DS segment.
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + (cpu->ax & 0xFF))));
}

// Builds a stack frame. With SP = 100h, size 4 and level 2, BP goes to FEh, which becomes the
// frame; one older frame pointer goes to FCh, the frame itself to FAh, and SP ends at F6h.
void rt_enter(CpuState* cpu, uint16_t size, uint8_t level) {
    rt_push16(cpu, cpu->bp);
    uint16_t frame = cpu->sp;
    unsigned l = level & 31;
    if (l > 0) {
        for (unsigned i = 1; i < l; i++) {
            // BP serves here as a cursor down the caller's list of frame pointers, level - 1 of
            // them; it gets its real value after the loop.
            cpu->bp = (uint16_t)(cpu->bp - 2);
            rt_push16(cpu, rt_read16(cpu, cpu->ss, cpu->bp));
        }
        rt_push16(cpu, frame);
    }
    cpu->bp = frame;
    cpu->sp = (uint16_t)(cpu->sp - size);
}
