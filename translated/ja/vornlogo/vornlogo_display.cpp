// The logo program's display set-up, retrace waits, palette and fades
// (segment 0000). Every routine is a far procedure that pops its own
// arguments; the first argument pushed lies highest (BP+6 is the last one).
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/vornlogo/vornlogo.h"

// ---------------------------------------------------------------------------
// Display mode.

// INT 18h with AH as found, RETF.
static void int18_retf(CpuState* cpu) {
    dos_int(cpu, 0x18);
    rt_retf(cpu, 0);
}

void vornlogo_0000(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x40);
    int18_retf(cpu);
}

void vornlogo_0002(CpuState* cpu) {
    cpu->cycles += 2;
    int18_retf(cpu);
}

void vornlogo_0005(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x41);
    int18_retf(cpu);
}

void vornlogo_0007(CpuState* cpu) {
    cpu->cycles += 2;
    int18_retf(cpu);
}

// MOV AH,42h; MOV CH,C0h; INT 18h (640x400); MOV AL,01h; OUT 6Ah,AL
// (16-colour analog mode); RETF. `at` is the entry offset.
static void line_mode_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x000A:
        rt_set_hi(&cpu->ax, 0x42);
        rt_set_hi(&cpu->cx, 0xC0);
        [[fallthrough]];
    case 0x000E:
        dos_int(cpu, 0x18);
        [[fallthrough]];
    case 0x0010:
        rt_set_lo(&cpu->ax, 0x01);
        pc98_out8(cpu, 0x6A, rt_lo(cpu->ax));
        [[fallthrough]];
    default:
        rt_retf(cpu, 0);
    }
}

void vornlogo_000a(CpuState* cpu) {
    cpu->cycles += 6;
    line_mode_from(cpu, 0x000A);
}

void vornlogo_000e(CpuState* cpu) {
    cpu->cycles += 4;
    line_mode_from(cpu, 0x000E);
}

void vornlogo_0010(CpuState* cpu) {
    cpu->cycles += 3;
    line_mode_from(cpu, 0x0010);
}

void vornlogo_0014(CpuState* cpu) {
    cpu->cycles += 1;
    line_mode_from(cpu, 0x0014);
}

// (drawn page, shown page): OUT A4h with the shown page, OUT A6h with the
// drawn page.
void vornlogo_0015(CpuState* cpu) {
    cpu->cycles += 8;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + 6)));
    pc98_out8(cpu, 0xA4, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + 8)));
    pc98_out8(cpu, 0xA6, rt_lo(cpu->ax));
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 4);
}

// ---------------------------------------------------------------------------
// Retrace waits.

// Reads port A0h until bit 5 (vertical retrace) is clear, then until it is
// set: returns at the start of a retrace, also when called during one.
static void retrace_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0028) {
        cpu->cycles += 2;
        goto test_0028;
    }
    if (at == 0x0030) {
        cpu->cycles += 1;
        goto jump_0030;
    }
in_retrace:
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0xA0));
test_0028:
    rt_flags_szp8(cpu, rt_lo(cpu->ax) & 0x20);
    rt_poll(cpu, 0x002A);
    if (!rt_jz(cpu)) goto in_retrace;
before_retrace:
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0xA0));
    rt_flags_szp8(cpu, rt_lo(cpu->ax) & 0x20);
jump_0030:
    rt_poll(cpu, 0x0030);
    if (rt_jz(cpu)) goto before_retrace;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void vornlogo_0026(CpuState* cpu) { retrace_from(cpu, 0x0026); }
void vornlogo_0028(CpuState* cpu) { retrace_from(cpu, 0x0028); }
void vornlogo_0030(CpuState* cpu) { retrace_from(cpu, 0x0030); }

// (n): n + 1 calls of vornlogo_0026, none when n is negative.
// Frame: BP-2 counter, BP-4 last count.
static void retraces_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0042) {
        cpu->cycles += 1;
        goto jump_0042;
    }
    cpu->cycles += 6;
    rt_enter(cpu, 4, 0);
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4), cpu->ax);
    cpu->ax = 0;
    rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)));
jump_0042:
    if (!rt_jle(cpu)) goto done;  // JG
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2), cpu->ax);
    goto wait;
next:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2))));
wait:
    // PUSH CS; CALL 0026h: the wait reads the display status at its own
    // count, the block after the call not yet counted.
    cpu->cycles += 2;
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0026, 0x0050);
    // MOV AX,[BP-2]; CMP AX,[BP-4]; JNZ
    cpu->cycles += 3;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2));
    rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)));
    rt_poll(cpu, 0x0056);
    if (!rt_jz(cpu)) goto next;
done:
    cpu->cycles += 2;
    rt_leave(cpu);
    rt_retf(cpu, 2);
}

void vornlogo_0033(CpuState* cpu) { retraces_from(cpu, 0x0033); }
void vornlogo_0042(CpuState* cpu) { retraces_from(cpu, 0x0042); }

// ---------------------------------------------------------------------------
// Palette.

// MOV DI,[BP+counter]; MOV SI,DI; SHL DI,1; ADD DI,SI: DI becomes 3i. The
// ADD rewrites every flag the SHL writes, so the SHL's are left out; the
// ADD's are computed (a port access or a call follows before the next
// instruction that writes them).
static void triple_index(CpuState* cpu, uint16_t counter) {
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + counter));
    cpu->si = cpu->di;
    cpu->di = (uint16_t)(cpu->di << 1);
    cpu->di = rt_flags_add16(cpu, cpu->di, cpu->si);
}

// OUT port, the byte at SS:(BP + DI + disp).
static void palette_out(CpuState* cpu, uint16_t disp, uint16_t port) {
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + cpu->di + disp)));
    pc98_out8(cpu, port, rt_lo(cpu->ax));
}

// (palette far pointer): copies the palette to SS:BP-48, from there to the
// current palette DS:3E3Eh, and programs the 16 entries (ports A8h, AAh,
// ACh, AEh). Frame: BP-48 the copy, BP-50 entry counter.
static void palette_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x00DF: cpu->cycles += 17; goto at_00df;
    case 0x00E6: cpu->cycles += 13; goto at_00e6;
    case 0x00FF: cpu->cycles += 2; goto at_00ff;
    case 0x0123: cpu->cycles += 10; goto at_0123;
    default: break;
    }
    cpu->cycles += 20;
    rt_enter(cpu, 50, 0);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    rt_push16(cpu, cpu->es);
at_00df:
    rt_push16(cpu, cpu->di);
    cpu->di = (uint16_t)(cpu->bp - 0x30);
    rt_push16(cpu, cpu->ss);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 0x0030);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04C0, 0x00EC);
    cpu->di = (uint16_t)(cpu->bp - 0x30);
    goto second_move;
at_00e6: {
    // The bytes from 00E6h decode as XOR [BP+SI+04C0h],BL; PUSH CX;
    // ADD [DI-2F82h],CL; then the second move from its PUSH SS on.
    uint16_t o = (uint16_t)(cpu->bp + cpu->si + 0x04C0);
    rt_write8(cpu, cpu->ss, o, rt_flags_szp8(cpu, (uint8_t)(rt_read8(cpu, cpu->ss, o) ^ rt_lo(cpu->bx))));
    rt_push16(cpu, cpu->cx);
    o = (uint16_t)(cpu->di - 0x2F82);
    rt_write8(cpu, cpu->ds, o, rt_flags_add8(cpu, rt_read8(cpu, cpu->ds, o), rt_lo(cpu->cx)));
}
second_move:
    rt_push16(cpu, cpu->ss);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, cpu->ds);
    cpu->di = VORNLOGO_CURRENT_PALETTE;
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 0x0030);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04C0, 0x00FD);
    cpu->ax = rt_flags_szp16(cpu, 0);
at_00ff:
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32), cpu->ax);
    goto entry;
next:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32))));
entry:
    cpu->cycles += 22;
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32)));
    pc98_out8(cpu, 0xA8, rt_lo(cpu->ax));
    triple_index(cpu, (uint16_t)-0x32);
    palette_out(cpu, (uint16_t)-0x30, 0xAA);
    triple_index(cpu, (uint16_t)-0x32);
at_0123:
    palette_out(cpu, (uint16_t)-0x2F, 0xAC);
    triple_index(cpu, (uint16_t)-0x32);
    palette_out(cpu, (uint16_t)-0x2E, 0xAE);
    rt_flags_cmp16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32)), 0x000F);
    rt_poll(cpu, 0x013A);
    if (!rt_jz(cpu)) goto next;
    cpu->cycles += 2;
    rt_leave(cpu);
    rt_retf(cpu, 4);
}

void vornlogo_00d7(CpuState* cpu) { palette_from(cpu, 0x00D7); }
void vornlogo_00df(CpuState* cpu) { palette_from(cpu, 0x00DF); }
void vornlogo_00e6(CpuState* cpu) { palette_from(cpu, 0x00E6); }
void vornlogo_00ff(CpuState* cpu) { palette_from(cpu, 0x00FF); }
void vornlogo_0123(CpuState* cpu) { palette_from(cpu, 0x0123); }

// ---------------------------------------------------------------------------
// Fades.

// (start a, target b, link): one component of a fade step,
// (b x i + a x (n - i)) / n in AX, where the link is the caller's BP: its
// step counter i at SS:link-50 and its step count n (its own argument) at
// SS:link+6. Frame: BP-2 result.
void vornlogo_0169(CpuState* cpu) {
    cpu->cycles += 37;
    rt_enter(cpu, 2, 0);
    uint16_t link = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->di = link;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->di + 6));
    rt_cwd(cpu);
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->ax);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->di - 0x32));
    rt_cwd(cpu);
    cpu->cx = cpu->ax;
    cpu->bx = cpu->dx;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    cpu->dx = rt_flags_szp16(cpu, 0);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04DC, 0x018D);
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->ax);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->di + 6));
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->di - 0x32)));
    rt_cwd(cpu);
    cpu->cx = cpu->ax;
    cpu->bx = cpu->dx;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
    cpu->dx = rt_flags_szp16(cpu, 0);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04DC, 0x01AC);
    cpu->cx = rt_pop16(cpu);
    cpu->bx = rt_pop16(cpu);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    cpu->dx = rt_flags_adc16(cpu, cpu->dx, cpu->bx);
    cpu->cx = rt_pop16(cpu);
    cpu->bx = rt_pop16(cpu);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04F7, 0x01B9);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2), cpu->ax);
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 2));
    rt_leave(cpu);
    rt_retf(cpu, 6);
}

// One component c of palette entry j (word at BP-52): pushes the start byte
// (BP-100 + 3j + c) and the target byte (BP-48 + 3j + c), zero-extended, and
// BP; calls vornlogo_0169; stores AL into the current palette. With
// `at_shl` set, DI and SI already hold j. Nonzero when a near return went
// elsewhere.
static int fade_component(CpuState* cpu, int c, int at_shl) {
    static const uint16_t returns[3] = {0x022E, 0x025E, 0x028E};
    if (!at_shl) {
        cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34));
        cpu->si = cpu->di;
    }
    // SHL DI,1; ADD DI,SI: both rewritten by the ADD of the next index
    // before anything can see them.
    cpu->di = (uint16_t)((cpu->di << 1) + cpu->si);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + cpu->di - 0x64 + c)));
    rt_set_hi(&cpu->ax, 0);
    rt_push16(cpu, cpu->ax);
    triple_index(cpu, (uint16_t)-0x34);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + cpu->di - 0x30 + c)));
    rt_set_hi(&cpu->ax, 0);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->bp);
    if (rt_push_cs_near_call(cpu, vornlogo_0169, returns[c])) return 1;
    triple_index(cpu, (uint16_t)-0x34);
    rt_write8(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_CURRENT_PALETTE + c), rt_lo(cpu->ax));
    return 0;
}

// (target palette far pointer, n): fades from the current palette to the
// target in n + 1 steps, each programmed just after the start of a retrace.
// Frame: BP-48 target, BP-50 step i, BP-52 entry j, BP-100 start palette,
// BP-102 n.
static void fade_from(CpuState* cpu, uint16_t at) {
    int at_shl = 0;
    switch (at) {
    case 0x01EC: cpu->cycles += 4; goto at_01ec;
    case 0x0201: goto at_0201;
    case 0x0210: cpu->cycles += 66; at_shl = 1; goto at_0210;
    default: break;
    }
    cpu->cycles += 22;
    rt_enter(cpu, 102, 0);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
    rt_push16(cpu, cpu->es);
    rt_push16(cpu, cpu->di);
    cpu->di = (uint16_t)(cpu->bp - 0x30);
    rt_push16(cpu, cpu->ss);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 0x0030);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04C0, 0x01D8);
    rt_push16(cpu, cpu->ds);
    cpu->di = VORNLOGO_CURRENT_PALETTE;
    rt_push16(cpu, cpu->di);
    cpu->di = (uint16_t)(cpu->bp - 0x64);
    rt_push16(cpu, cpu->ss);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 0x0030);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04C0, 0x01E9);
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
at_01ec:
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x66), cpu->ax);
    cpu->ax = 0;
    rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x66)));
    if (rt_jle(cpu)) goto steps;
    cpu->cycles += 1;
    goto done;
steps:
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32), cpu->ax);
    goto at_0201;
next_step:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32))));
at_0201:
    cpu->cycles += 3;
    cpu->ax = rt_flags_szp16(cpu, 0);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34), cpu->ax);
    goto entry;
next_entry:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34))));
entry:
    cpu->cycles += 68;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34));
    cpu->si = cpu->di;
    at_shl = 1;
at_0210:
    if (fade_component(cpu, 0, at_shl)) return;
    if (fade_component(cpu, 1, 0)) return;
    if (fade_component(cpu, 2, 0)) return;
    rt_flags_cmp16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x34)), 0x000F);
    if (rt_jz(cpu)) goto show;
    cpu->cycles += 1;
    rt_poll(cpu, 0x02A1);
    goto next_entry;
show:
    // PUSH CS; CALL 0026h: each call ends its block, so that the wait reads
    // the display status at its own count.
    cpu->cycles += 2;
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0026, 0x02A8);
    // PUSH DS; MOV DI,3E3Eh; PUSH DI; PUSH CS; CALL 00D7h
    cpu->cycles += 5;
    rt_push16(cpu, cpu->ds);
    cpu->di = VORNLOGO_CURRENT_PALETTE;
    rt_push16(cpu, cpu->di);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_00d7, 0x02B1);
    // MOV AX,[BP-50]; CMP AX,[BP-102]; JZ
    cpu->cycles += 3;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x32));
    rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 0x66)));
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 1;
    rt_poll(cpu, 0x02B9);
    goto next_step;
done:
    cpu->cycles += 2;
    rt_leave(cpu);
    rt_retf(cpu, 6);
}

void vornlogo_01c3(CpuState* cpu) { fade_from(cpu, 0x01C3); }
void vornlogo_01ec(CpuState* cpu) { fade_from(cpu, 0x01EC); }
void vornlogo_0201(CpuState* cpu) { fade_from(cpu, 0x0201); }
void vornlogo_0210(CpuState* cpu) { fade_from(cpu, 0x0210); }
