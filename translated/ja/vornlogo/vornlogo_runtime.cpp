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
    if (rt_push_cs_near_call(cpu, vornlogo_s0051_023f, assign_return)) return 1;
    return rt_push_cs_near_call(cpu, open, open_return);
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
    cpu->bp = vornlogo_logic16(cpu, 0);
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
    rt_cld(cpu);
    rt_lodsb_seg(cpu, cpu->cs);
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

// 0140h, no entry of its own: close both standard records, put back the 19 vectors, write the
// run-time error message when an error address is set, end through DOS.
static void vornlogo_at_s0051_0140(CpuState* cpu) {
    cpu->cycles += 13;
    rt_push16(cpu, cpu->ds);
    cpu->ax = VORNLOGO_INPUT;
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_s0051_0309, 0x0149);
    rt_push16(cpu, cpu->ds);
    cpu->ax = VORNLOGO_OUTPUT;
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_s0051_0309, 0x0152);
    cpu->si = VORNLOGO_VECTOR_TABLE;
    cpu->di = VORNLOGO_SAVED_VECTORS;
    cpu->cx = VORNLOGO_VECTOR_COUNT;
restore_vector:
    cpu->cycles += 9;
    rt_cld(cpu);
    rt_lodsb_seg(cpu, cpu->cs);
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
    if (rt_jz(cpu)) goto end;
    // First piece, exit code in three decimal digits, second piece,
    // segment:offset in hexadecimal, third piece.
    cpu->cycles += 14;
    cpu->bx = VORNLOGO_MESSAGE_1;
    RT_NEAR_CALL(cpu, vornlogo_s0051_01a5, 0x017B);
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_EXIT_CODE);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01b3, 0x0181);
    cpu->bx = VORNLOGO_MESSAGE_2;
    RT_NEAR_CALL(cpu, vornlogo_s0051_01a5, 0x0187);
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_SEGMENT);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01cd, 0x018D);
    rt_set_lo(&cpu->ax, ':');
    RT_NEAR_CALL(cpu, vornlogo_s0051_01e7, 0x0192);
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_ERROR_OFFSET);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01cd, 0x0198);
    cpu->bx = VORNLOGO_MESSAGE_3;
    RT_NEAR_CALL(cpu, vornlogo_s0051_01a5, 0x019E);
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
    if (rt_jz(cpu)) {
        vornlogo_at_s0051_0140(cpu);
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

// 00EDh, no entry of its own: store the exit code and the error address (its
// segment mapped through the segment chain and counted from the load
// segment). The bytes at 00EDh are MOV DX,00AEh; MOV DS,DX: the STI follows
// them (the loop's jump at 0110h leaves room for it there).
static void vornlogo_at_s0051_00ed(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->dx = vornlogo_data(cpu);
    cpu->ds = cpu->dx;
    rt_sti(cpu);
    vornlogo_write16(cpu, cpu->ds, VORNLOGO_EXIT_CODE, cpu->ax);
    cpu->ax = cpu->cx;
    cpu->ax = vornlogo_logic16(cpu, (uint16_t)(cpu->ax | cpu->bx));
    if (rt_jz(cpu)) goto store;
    cpu->cycles += 1;
    cpu->ax = vornlogo_read16(cpu, cpu->ds, VORNLOGO_SEGMENT_CHAIN);
chain:
    cpu->cycles += 2;
    vornlogo_logic16(cpu, cpu->ax);
    if (rt_jz(cpu)) goto relative;
    cpu->cycles += 3;
    cpu->es = cpu->ax;
    vornlogo_cmp16(cpu, cpu->bx, vornlogo_read16(cpu, cpu->es, 0x0010));
    if (rt_jz(cpu)) goto found;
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
    // on into 0123h
    RT_TAIL(cpu, vornlogo_s0051_0123);
}

// 00E2h, no entry of its own: run-time error AX; the far return address on the stack is the
// error address.
void vornlogo_at_s0051_00e2(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->cx = vornlogo_pop16(cpu);
    cpu->bx = vornlogo_pop16(cpu);
    vornlogo_at_s0051_00ed(cpu);
}

// INT 3Fh: the frame dropped; the far return address below it is the
// error address of run-time error 208.
void vornlogo_s0051_00d7(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->sp = vornlogo_add16(cpu, cpu->sp, 6, 0);
    cpu->ax = 208;
    vornlogo_at_s0051_00e2(cpu);
}

// INT 00h: run-time error 200 at the CS:IP of the interrupt frame.
void vornlogo_s0051_00df(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->ax = 200;
    vornlogo_at_s0051_00e2(cpu);
}

// INT 23h: exit code 255, no error address.
void vornlogo_s0051_00e6(CpuState* cpu) {
    cpu->cycles += 1;  // MOV AX,255, then on into 00E9h
    cpu->ax = 255;
    RT_TAIL(cpu, vornlogo_s0051_00e9);
}

// Program end with exit code AX.
void vornlogo_s0051_00e9(CpuState* cpu) {
    // MOV CX,0; XOR BX,BX, then on into 00EDh
    cpu->cycles += 2;
    cpu->cx = 0;
    cpu->bx = vornlogo_logic16(cpu, 0);
    vornlogo_at_s0051_00ed(cpu);
}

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
    if (!rt_jc(cpu)) goto keep;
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
// Console output of the error message: INT 21h AH=06h per character. Each
// routine that runs on into the next entry's code ends with RT_TAIL to it.

void vornlogo_s0051_01a5(CpuState* cpu) {
next:
    // MOV AL,CS:[BX]; OR AL,AL; JZ
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, vornlogo_read8(cpu, cpu->cs, cpu->bx));
    vornlogo_logic8(cpu, rt_lo(cpu->ax));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
        return;
    }
    // CALL 01E7h; INC BX; JMP 01A5h
    cpu->cycles += 3;
    RT_NEAR_CALL(cpu, vornlogo_s0051_01e7, 0x01AF);
    cpu->bx = vornlogo_inc16(cpu, cpu->bx);
    vornlogo_poll(cpu, 0x01B0);
    goto next;
}

// 01C3h, no entry of its own (01B3h jumps to it, 01BFh runs into it):
// ADD AL,30h; PUSH AX; CALL 01E7h; POP AX; MOV AL,AH; RET.
static void vornlogo_at_s0051_01c3(CpuState* cpu) {
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 0x30));
    vornlogo_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01e7, 0x01C9);
    cpu->ax = vornlogo_pop16(cpu);
    rt_set_lo(&cpu->ax, rt_hi(cpu->ax));
    rt_ret(cpu, 0);
}

// AL as three decimal digits with leading zeros.
void vornlogo_s0051_01b3(CpuState* cpu) {
    // MOV CL,100; CALL 01BFh; MOV CL,10; CALL 01BFh; JMP 01C3h
    cpu->cycles += 5;
    rt_set_lo(&cpu->cx, 100);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01bf, 0x01B8);
    rt_set_lo(&cpu->cx, 10);
    RT_NEAR_CALL(cpu, vornlogo_s0051_01bf, 0x01BD);
    vornlogo_at_s0051_01c3(cpu);
}

// The digit AL div CL; AL := AL mod CL.
void vornlogo_s0051_01bf(CpuState* cpu) {
    // MOV AH,0; DIV CL
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, 0);
    rt_div8(cpu, rt_lo(cpu->cx));
    vornlogo_at_s0051_01c3(cpu);
}

// AX as four hexadecimal digits.
void vornlogo_s0051_01cd(CpuState* cpu) {
    // PUSH AX; MOV AL,AH; CALL 01D4h; POP AX, then on into 01D4h
    cpu->cycles += 4;
    vornlogo_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, rt_hi(cpu->ax));
    RT_NEAR_CALL(cpu, vornlogo_s0051_01d4, 0x01D3);
    cpu->ax = vornlogo_pop16(cpu);
    RT_TAIL(cpu, vornlogo_s0051_01d4);
}

// AL as two hexadecimal digits.
void vornlogo_s0051_01d4(CpuState* cpu) {
    // PUSH AX; MOV CL,4; SHR AL,CL; CALL 01DFh; POP AX; AND AL,0Fh, then on
    // into 01DFh
    cpu->cycles += 6;
    vornlogo_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->cx, 4);
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), rt_lo(cpu->cx)));
    RT_NEAR_CALL(cpu, vornlogo_s0051_01df, 0x01DC);
    cpu->ax = vornlogo_pop16(cpu);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->ax) & 0x0F)));
    RT_TAIL(cpu, vornlogo_s0051_01df);
}

// The low four bits of AL as "0"-"9", "A"-"F".
void vornlogo_s0051_01df(CpuState* cpu) {
    // ADD AL,30h; CMP AL,3Ah; JB
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 0x30));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x3A);
    if (!rt_jc(cpu)) {
        cpu->cycles += 1;  // ADD AL,7
        rt_set_lo(&cpu->ax, rt_flags_add8(cpu, rt_lo(cpu->ax), 7));
    }
    // on into 01E7h
    RT_TAIL(cpu, vornlogo_s0051_01e7);
}

// The character AL.
void vornlogo_s0051_01e7(CpuState* cpu) {
    // MOV DL,AL; MOV AH,06h; INT 21h; RET
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    rt_set_hi(&cpu->ax, 0x06);
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}
