// The logo's run-time segment (0051h): start-up, program end with the
// exit-procedure chain, run-time errors and the interrupt handlers of INT
// 00h, 23h, 24h and 3Fh, and the console output of the error message. Every
// routine runs with CS = load segment + 51h; the vector table, the message
// pieces and the standard file name are read from CS.
#include "runtime/dos/dos.h"
#include "translated/ja/vornlogo/vornlogo.h"

// ---------------------------------------------------------------------------
// Start-up.

// Handlers installed by start-up, with DS = CS.
static void set_vector(CpuState* cpu, uint16_t ax, uint16_t handler) {
    cpu->ax = ax;
    cpu->dx = handler;
    dos_int(cpu, 0x21);
}

// Assign the standard record at DS:record with the name at CS:0218h, then
// open it (02AFh input, 02B4h output). Nonzero when a near return went
// elsewhere.
static int open_standard(CpuState* cpu, uint16_t record, TranslatedFn open, uint16_t assign_return,
                         uint16_t open_return) {
    cpu->ax = record;
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->cs);
    cpu->ax = VORNLOGO_STD_NAME;
    rt_push16(cpu, cpu->ax);
    if (vornlogo_call(cpu, vornlogo_s0051_023f, assign_return)) return 1;
    return vornlogo_call(cpu, open, open_return);
}

static void init_from(CpuState* cpu, uint16_t at) {
    uint16_t top;
    switch (at) {
    case 0x0010: cpu->cycles += 18; goto at_0010;
    case 0x0014: cpu->cycles += 16; goto at_0014;
    case 0x0028: cpu->cycles += 9; goto at_0028;
    case 0x0067: cpu->cycles += 35; goto at_0067;
    case 0x0080: cpu->cycles += 25; goto at_0080;
    default: break;
    }
    cpu->cycles += 24;
    cpu->dx = vornlogo_data(cpu);
    cpu->ds = cpu->dx;
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_PSP, cpu->es);
    cpu->flags &= (uint16_t)~(RT_CF | RT_OF | RT_AF);
    cpu->bp = 0;
    vornlogo_set_flags16(cpu, cpu->bp);
    cpu->ax = vornlogo_add16(cpu, cpu->sp, 0x0013, 0);
at_0010:
    rt_set_lo(&cpu->cx, 4);
    cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
at_0014:
    // P: the first paragraph above the stack top.
    cpu->dx = cpu->ss;
    cpu->ax = vornlogo_add16(cpu, cpu->ax, cpu->dx, 0);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_STACK_TOP, cpu->ax);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_STACK_TOP + 2, cpu->ax);
    top = vornlogo_read16(cpu, cpu->ds, VORNLOGO_HEAP_PARAGRAPHS);
    cpu->ax = vornlogo_add16(cpu, cpu->ax, top, 0);
    vornlogo_write16(cpu, cpu->ds, 0x3E08, cpu->ax);
    vornlogo_write16(cpu, cpu->ds, 0x3E12, cpu->ax);
at_0028:
    vornlogo_write16(cpu, cpu->ds, 0x3E16, cpu->ax);
    vornlogo_write16(cpu, cpu->ds, 0x3E1E, cpu->ax);
    cpu->dx = vornlogo_read16(cpu, cpu->es, 0x0002);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_MEMORY_TOP, cpu->dx);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_UNUSED_PROC, 0x00A9);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_UNUSED_PROC + 2, cpu->cs);
    // Save the 19 vectors that the table at CS:01EEh names.
    cpu->si = VORNLOGO_VECTOR_TABLE;
    cpu->di = VORNLOGO_SAVED_VECTORS;
    cpu->cx = VORNLOGO_VECTOR_COUNT;
save_vector:
    cpu->cycles += 8;
    cpu->flags &= (uint16_t)~RT_DF;
    rt_set_lo(&cpu->ax, vornlogo_read8(cpu, cpu->cs, cpu->si));
    cpu->si++;
    rt_set_hi(&cpu->ax, 0x35);
    dos_int(cpu, 0x21);
    vornlogo_write16(cpu, cpu->ds, cpu->di, cpu->bx);
    vornlogo_write16(cpu, cpu->ds, (uint16_t)(cpu->di + 2), cpu->es);
    cpu->di = vornlogo_add16_4(cpu, cpu->di);
    vornlogo_poll(cpu, 0x005A);
    if (--cpu->cx) goto save_vector;
    cpu->cycles += 41;
    vornlogo_push16(cpu, cpu->ds);
    vornlogo_push16(cpu, cpu->cs);
    cpu->ds = vornlogo_pop16(cpu);
    set_vector(cpu, 0x2500, 0x00DF);
at_0067:
    set_vector(cpu, 0x2523, 0x00E6);
    set_vector(cpu, 0x2524, 0x00AE);
    set_vector(cpu, 0x253F, 0x00D7);
    cpu->ds = vornlogo_pop16(cpu);
at_0080:
    if (open_standard(cpu, VORNLOGO_INPUT, vornlogo_s0051_02af, 0x0090, 0x0094)) return;
    if (open_standard(cpu, VORNLOGO_OUTPUT, vornlogo_s0051_02b4, 0x00A4, 0x00A8)) return;
    rt_retf(cpu, 0);
}

void vornlogo_s0051_0000(CpuState* cpu) { init_from(cpu, 0x0000); }
void vornlogo_s0051_0010(CpuState* cpu) { init_from(cpu, 0x0010); }
void vornlogo_s0051_0014(CpuState* cpu) { init_from(cpu, 0x0014); }
void vornlogo_s0051_0028(CpuState* cpu) { init_from(cpu, 0x0028); }
void vornlogo_s0051_0067(CpuState* cpu) { init_from(cpu, 0x0067); }
void vornlogo_s0051_0080(CpuState* cpu) { init_from(cpu, 0x0080); }

// ---------------------------------------------------------------------------
// Program end.

// 0140h: close both standard records, put back the 19 vectors, write the
// run-time error message when an error address is set, end through DOS.
static void final_steps(CpuState* cpu) {
    cpu->cycles += 13;
    rt_push16(cpu, cpu->ds);
    cpu->ax = VORNLOGO_INPUT;
    rt_push16(cpu, cpu->ax);
    if (vornlogo_call(cpu, vornlogo_s0051_0309, 0x0149)) return;
    rt_push16(cpu, cpu->ds);
    cpu->ax = VORNLOGO_OUTPUT;
    rt_push16(cpu, cpu->ax);
    if (vornlogo_call(cpu, vornlogo_s0051_0309, 0x0152)) return;
    cpu->si = VORNLOGO_VECTOR_TABLE;
    cpu->di = VORNLOGO_SAVED_VECTORS;
    cpu->cx = VORNLOGO_VECTOR_COUNT;
restore_vector:
    cpu->cycles += 9;
    cpu->flags &= (uint16_t)~RT_DF;
    rt_set_lo(&cpu->ax, vornlogo_read8(cpu, cpu->cs, cpu->si));
    cpu->si++;
    rt_set_hi(&cpu->ax, 0x25);
    vornlogo_push16(cpu, cpu->ds);
    cpu->dx = vornlogo_read16(cpu, cpu->ds, cpu->di);
    cpu->ds = vornlogo_read16(cpu, cpu->ds, (uint16_t)(cpu->di + 2));
    dos_int(cpu, 0x21);
    cpu->ds = vornlogo_pop16(cpu);
    cpu->di = vornlogo_add16_4(cpu, cpu->di);
    vornlogo_poll(cpu, 0x016A);
    if (--cpu->cx) goto restore_vector;
    cpu->cycles += 3;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_OFFSET);
    cpu->ax = vornlogo_logic16(cpu, (uint16_t)(cpu->ax | vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_SEGMENT)));
    if (vornlogo_zf(cpu)) goto end;
    // First piece, exit code in three decimal digits, second piece,
    // segment:offset in hexadecimal, third piece.
    cpu->cycles += 14;
    cpu->bx = VORNLOGO_MESSAGE_1;
    if (vornlogo_near(cpu, vornlogo_s0051_01a5, 0x017B)) return;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_EXIT_CODE);
    if (vornlogo_near(cpu, vornlogo_s0051_01b3, 0x0181)) return;
    cpu->bx = VORNLOGO_MESSAGE_2;
    if (vornlogo_near(cpu, vornlogo_s0051_01a5, 0x0187)) return;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_SEGMENT);
    if (vornlogo_near(cpu, vornlogo_s0051_01cd, 0x018D)) return;
    rt_set_lo(&cpu->ax, ':');
    if (vornlogo_near(cpu, vornlogo_s0051_01e7, 0x0192)) return;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_OFFSET);
    if (vornlogo_near(cpu, vornlogo_s0051_01cd, 0x0198)) return;
    cpu->bx = VORNLOGO_MESSAGE_3;
    if (vornlogo_near(cpu, vornlogo_s0051_01a5, 0x019E)) return;
end:
    cpu->cycles += 3;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_EXIT_CODE);
    rt_set_hi(&cpu->ax, 0x4C);
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x01A5);
}

// 0123h: while an exit procedure is set, clear it (and the I/O result) and
// run it as if far-called from 0123h; then the final steps.
static void exit_procedures(CpuState* cpu) {
next:
    cpu->cycles += 4;
    cpu->bx = vornlogo_read16(cpu, cpu->ds, VORNLOGO_EXIT_PROC);
    cpu->es = vornlogo_read16(cpu, cpu->ds, VORNLOGO_EXIT_PROC + 2);
    cpu->ax = cpu->es;
    cpu->ax = vornlogo_logic16(cpu, (uint16_t)(cpu->ax | cpu->bx));
    if (vornlogo_zf(cpu)) {
        final_steps(cpu);
        return;
    }
    cpu->cycles += 10;
    cpu->ax = vornlogo_logic16(cpu, 0);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_EXIT_PROC, cpu->ax);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_EXIT_PROC + 2, cpu->ax);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_IO_RESULT, cpu->ax);
    // PUSH CS; PUSH 0123h; PUSH ES; PUSH BX; RETF: the RETF enters the
    // procedure with CS:0123h as its return address, so it is a far call
    // whose return comes back to this loop.
    cpu->ax = 0x0123;
    rt_far_call_checked(cpu, cpu->es, cpu->bx, 0x0123);
    goto next;
}

void vornlogo_s0051_0123(CpuState* cpu) { exit_procedures(cpu); }

// 00EDh: store the exit code and the error address (its segment mapped
// through the segment chain and counted from the load segment). The bytes
// at 00EDh are MOV DX,00AEh; MOV DS,DX: the STI follows them (the loop's
// jump at 0110h leaves room for it there).
static void terminate(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->dx = vornlogo_data(cpu);
    cpu->ds = cpu->dx;
    rt_sti(cpu);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_EXIT_CODE, cpu->ax);
    cpu->ax = cpu->cx;
    cpu->ax = vornlogo_logic16(cpu, (uint16_t)(cpu->ax | cpu->bx));
    if (vornlogo_zf(cpu)) goto store;
    cpu->cycles += 1;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_SEGMENT_CHAIN);
chain:
    cpu->cycles += 2;
    vornlogo_logic16(cpu, cpu->ax);
    if (vornlogo_zf(cpu)) goto relative;
    cpu->cycles += 3;
    cpu->es = cpu->ax;
    vornlogo_cmp16(cpu, cpu->bx, vornlogo_read16(cpu, cpu->es, 0x0010));
    if (vornlogo_zf(cpu)) goto found;
    cpu->cycles += 2;
    cpu->ax = vornlogo_read16(cpu, cpu->es, 0x0014);
    vornlogo_poll(cpu, 0x0110);
    goto chain;
found:
    cpu->cycles += 1;
    cpu->bx = cpu->es;
relative:
    cpu->cycles += 2;
    cpu->bx = vornlogo_cmp16(cpu, cpu->bx, vornlogo_read16(cpu, cpu->ds, VORNLOGO_PSP));
    cpu->bx = vornlogo_cmp16(cpu, cpu->bx, 0x0010);
store:
    cpu->cycles += 2;
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_ERROR_OFFSET, cpu->cx);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_ERROR_SEGMENT, cpu->bx);
    exit_procedures(cpu);
}

// 00E2h: run-time error AX; the far return address on the stack is the
// error address.
void vornlogo_runtime_error(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->cx = vornlogo_pop16(cpu);
    cpu->bx = vornlogo_pop16(cpu);
    terminate(cpu);
}

// INT 3Fh: the frame dropped; the far return address below it is the
// error address of run-time error 208.
void vornlogo_s0051_00d7(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->sp = vornlogo_add16(cpu, cpu->sp, 6, 0);
    cpu->ax = 208;
    vornlogo_runtime_error(cpu);
}

// INT 00h: run-time error 200 at the CS:IP of the interrupt frame.
void vornlogo_s0051_00df(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->ax = 200;
    vornlogo_runtime_error(cpu);
}

static void halt_with_ax(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->cx = 0;
    cpu->bx = vornlogo_logic16(cpu, 0);
    terminate(cpu);
}

// INT 23h: exit code 255, no error address.
void vornlogo_s0051_00e6(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->ax = 255;
    halt_with_ax(cpu);
}

// Program end with exit code AX.
void vornlogo_s0051_00e9(CpuState* cpu) { halt_with_ax(cpu); }

// INT 24h, entered by DOS with the registers of the failed INT 21h call
// under the frame: that call returns with CF set and AX = 150 + the error
// code (FFFFh below function 39h).
void vornlogo_s0051_00ae(CpuState* cpu) {
    cpu->cycles += 7;
    rt_sti(cpu);
    cpu->sp = vornlogo_add16(cpu, cpu->sp, 6, 0);
    cpu->ax = vornlogo_pop16(cpu);
    cpu->di = vornlogo_logic16(cpu, (uint16_t)(cpu->di & 0x001F));
    cpu->di = vornlogo_add16(cpu, cpu->di, 150, 0);
    rt_flags_cmp8(cpu, rt_hi(cpu->ax), 0x39);
    if (!vornlogo_cf(cpu)) goto keep;
    cpu->cycles += 1;
    cpu->di = 0xFFFF;
keep:
    cpu->cycles += 15;
    vornlogo_push16(cpu, cpu->di);
    rt_set_hi(&cpu->ax, 0x54);
    dos_int(cpu, 0x21);
    cpu->bp = cpu->sp;
    {
        uint16_t o = (uint16_t)(cpu->bp + 0x16);
        vornlogo_write8(cpu, cpu->ss, o, rt_flags_szp8(cpu, (uint8_t)(vornlogo_read8(cpu, cpu->ss, o) | 1)));
    }
    cpu->ax = vornlogo_pop16(cpu);
    cpu->bx = vornlogo_pop16(cpu);
    cpu->cx = vornlogo_pop16(cpu);
    cpu->dx = vornlogo_pop16(cpu);
    cpu->si = vornlogo_pop16(cpu);
    cpu->di = vornlogo_pop16(cpu);
    cpu->bp = vornlogo_pop16(cpu);
    cpu->ds = vornlogo_pop16(cpu);
    cpu->es = vornlogo_pop16(cpu);
    rt_iret(cpu);
}

// ---------------------------------------------------------------------------
// Console output of the error message: INT 21h AH=06h per character.

// 01E7h: the character AL.
static void put_char(CpuState* cpu) {
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    rt_set_hi(&cpu->ax, 0x06);
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}

// 01DFh: the low four bits of AL as "0"-"9", "A"-"F".
static void hex_digit(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 0x30));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x3A);
    if (!vornlogo_cf(cpu)) {
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 7));
    }
    put_char(cpu);
}

// 01D4h: AL as two hexadecimal digits.
static void hex_byte(CpuState* cpu) {
    cpu->cycles += 6;
    vornlogo_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->cx, 4);
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), rt_lo(cpu->cx)));
    if (vornlogo_near(cpu, vornlogo_s0051_01df, 0x01DC)) return;
    cpu->ax = vornlogo_pop16(cpu);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->ax) & 0x0F)));
    hex_digit(cpu);
}

// 01C3h: AL + 30h out, then AL := AH (the remainder).
static void decimal_out(CpuState* cpu) {
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 0x30));
    vornlogo_push16(cpu, cpu->ax);
    if (vornlogo_near(cpu, vornlogo_s0051_01e7, 0x01C9)) return;
    cpu->ax = vornlogo_pop16(cpu);
    rt_set_lo(&cpu->ax, rt_hi(cpu->ax));
    rt_ret(cpu, 0);
}

void vornlogo_s0051_01a5(CpuState* cpu) {
next:
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, vornlogo_read8(cpu, cpu->cs, cpu->bx));
    vornlogo_logic8(cpu, rt_lo(cpu->ax));
    if (vornlogo_zf(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 3;
    if (vornlogo_near(cpu, vornlogo_s0051_01e7, 0x01AF)) return;
    cpu->bx = vornlogo_inc16(cpu, cpu->bx);
    vornlogo_poll(cpu, 0x01B0);
    goto next;
}

// AL as three decimal digits with leading zeros.
void vornlogo_s0051_01b3(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_lo(&cpu->cx, 100);
    if (vornlogo_near(cpu, vornlogo_s0051_01bf, 0x01B8)) return;
    rt_set_lo(&cpu->cx, 10);
    if (vornlogo_near(cpu, vornlogo_s0051_01bf, 0x01BD)) return;
    decimal_out(cpu);
}

// The digit AL div CL; AL := AL mod CL.
void vornlogo_s0051_01bf(CpuState* cpu) {
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, 0);
    rt_div8(cpu, rt_lo(cpu->cx));
    decimal_out(cpu);
}

// AX as four hexadecimal digits.
void vornlogo_s0051_01cd(CpuState* cpu) {
    cpu->cycles += 4;
    vornlogo_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, rt_hi(cpu->ax));
    if (vornlogo_near(cpu, vornlogo_s0051_01d4, 0x01D3)) return;
    cpu->ax = vornlogo_pop16(cpu);
    hex_byte(cpu);
}

void vornlogo_s0051_01d4(CpuState* cpu) { hex_byte(cpu); }
void vornlogo_s0051_01df(CpuState* cpu) { hex_digit(cpu); }
void vornlogo_s0051_01e7(CpuState* cpu) { put_char(cpu); }
