// The run-time's standard text files: assign, open, close and the call of a
// record function, and the record functions themselves (open, append
// preparation, character-device write, close). A record reaches its file
// only through the four far function pointers it holds.
//
// The routines at 0051:023Fh-0345h are also entered as 0000:074Fh-0855h
// (the same bytes, 0510h further into the image, with CS = the load
// segment); `delta` is 0 or 0510h and moves their near calls and pushed
// return offsets to that copy.
#include "runtime/dos/dos.h"
#include "translated/ja/vornlogo/vornlogo.h"

static const uint16_t COPY_DELTA = 0x0510;

static uint16_t record_mode(CpuState* cpu) {
    return rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_MODE));
}

static void set_io_result(CpuState* cpu, uint16_t value) {
    rt_write16(cpu, cpu->ds, VORNLOGO_IO_RESULT, value);
}

// ---------------------------------------------------------------------------
// Assign (record far pointer, name far pointer; RETF 8). One translation for
// both rows: it calls nothing and takes CS from the register.

void vornlogo_074f(CpuState* cpu) {
    cpu->cycles += 29;
    cpu->bx = cpu->sp;
    rt_push16(cpu, cpu->ds);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 8));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 10));
    cpu->si = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 4));
    cpu->ds = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 6));
    rt_cld(cpu);
    cpu->ax = 0;
    vornlogo_stosw(cpu);  // handle
    cpu->ax = VORNLOGO_MODE_CLOSED;
    vornlogo_stosw(cpu);
    cpu->ax = 0x0080;  // buffer size
    vornlogo_stosw(cpu);
    cpu->ax = rt_flags_szp16(cpu, 0);
    vornlogo_stosw(cpu);
    vornlogo_stosw(cpu);  // buffer position
    vornlogo_stosw(cpu);  // buffer end
    cpu->ax = (uint16_t)(cpu->di + 0x74);  // the record's own buffer at +80h
    vornlogo_stosw(cpu);
    cpu->ax = cpu->es;
    vornlogo_stosw(cpu);
    cpu->ax = 0x0356;  // open function
    vornlogo_stosw(cpu);
    cpu->ax = cpu->cs;
    vornlogo_stosw(cpu);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = 14;  // offsets 14h-2Fh
    rt_rep_stosw(cpu);
    // The name: at most 79 characters and a zero byte.
    rt_lodsb(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 79);
    if (!rt_jc(cpu) && !rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, 79);
    }
    cpu->cycles += 7;
    rt_set_lo(&cpu->cx, rt_lo(cpu->ax));
    rt_set_hi(&cpu->cx, rt_flags_szp8(cpu, 0));
    rt_rep_movsb(cpu);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    vornlogo_stosb(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_retf(cpu, 8);
}

// The assign row of segment 0051h only forwards.
void vornlogo_s0051_023f(CpuState* cpu) { RT_TAIL(cpu, vornlogo_074f); }

// ---------------------------------------------------------------------------
// Call a record function (near; ES:DI record, BX = offset of the pointer):
// AX = its result, ZF set when 0; a nonzero result becomes the I/O result.

static void call_function(CpuState* cpu, uint16_t delta) {
    cpu->cycles += 7;
    rt_push16(cpu, cpu->es);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, cpu->es);
    rt_push16(cpu, cpu->di);
    rt_far_call_ptr(cpu, cpu->es, (uint16_t)(cpu->di + cpu->bx), (uint16_t)(0x034C + delta));
    rt_flags_szp16(cpu, cpu->ax);
    if (!rt_jz(cpu)) {
        cpu->cycles += 1;
        set_io_result(cpu, cpu->ax);
    }
    cpu->cycles += 3;
    cpu->di = rt_pop16(cpu);
    cpu->es = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

void vornlogo_s0051_0345(CpuState* cpu) { call_function(cpu, 0); }
void vornlogo_0855(CpuState* cpu) { call_function(cpu, COPY_DELTA); }

static TranslatedFn call_function_fn(uint16_t delta) {
    return delta ? vornlogo_0855 : vornlogo_s0051_0345;
}

// ---------------------------------------------------------------------------
// Close (record far pointer; RETF 4): an output record is written out by its
// in/out function first; then the close function; mode D7B0h. A record not
// open sets the I/O result 103.

static void close_record(CpuState* cpu, uint16_t delta) {
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, 1);
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    vornlogo_cmp16(cpu, record_mode(cpu), VORNLOGO_MODE_INPUT);
    if (rt_jz(cpu)) goto close;
    cpu->cycles += 2;
    vornlogo_cmp16(cpu, record_mode(cpu), VORNLOGO_MODE_OUTPUT);
    if (rt_jz(cpu)) goto flush;
    cpu->cycles += 2;
    set_io_result(cpu, 103);
    goto done;
flush:
    cpu->cycles += 4;
    rt_push16(cpu, cpu->ax);
    cpu->bx = VORNLOGO_TF_INOUT_FN;
    RT_NEAR_CALL(cpu, call_function_fn(delta), (uint16_t)(0x0330 + delta));
    cpu->ax = rt_pop16(cpu);
close:
    cpu->cycles += 2;
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 3;
    cpu->bx = VORNLOGO_TF_CLOSE_FN;
    RT_NEAR_CALL(cpu, call_function_fn(delta), (uint16_t)(0x033B + delta));
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
done:
    cpu->cycles += 2;
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 4);
}

void vornlogo_s0051_0309(CpuState* cpu) { close_record(cpu, 0); }
void vornlogo_0819(CpuState* cpu) { close_record(cpu, COPY_DELTA); }

// ---------------------------------------------------------------------------
// Open (record far pointer; RETF 4) with the mode in DX: an open record is
// closed first; then mode, buffer position and end are set and the open
// function runs; when it fails the record is closed. Any other mode sets the
// I/O result 102.

static void open_record(CpuState* cpu, uint16_t delta) {
    cpu->cycles += 6;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    cpu->ax = record_mode(cpu);
    vornlogo_cmp16(cpu, cpu->ax, VORNLOGO_MODE_INPUT);
    if (rt_jz(cpu)) goto close_first;
    cpu->cycles += 2;
    vornlogo_cmp16(cpu, cpu->ax, VORNLOGO_MODE_OUTPUT);
    if (rt_jz(cpu)) goto close_first;
    cpu->cycles += 2;
    vornlogo_cmp16(cpu, cpu->ax, VORNLOGO_MODE_CLOSED);
    if (rt_jz(cpu)) goto fresh;
    cpu->cycles += 2;
    set_io_result(cpu, 102);
    goto done;
close_first:
    cpu->cycles += 6;
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->es);
    rt_push16(cpu, cpu->di);
    RT_PUSH_CS_NEAR_CALL(cpu, delta ? vornlogo_0819 : vornlogo_s0051_0309, (uint16_t)(0x02E4 + delta));
    cpu->dx = rt_pop16(cpu);
fresh:
    cpu->cycles += 7;
    cpu->ax = rt_flags_szp16(cpu, 0);
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_MODE), cpu->dx);
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_POSITION), cpu->ax);
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_END), cpu->ax);
    cpu->bx = VORNLOGO_TF_OPEN_FN;
    RT_NEAR_CALL(cpu, call_function_fn(delta), (uint16_t)(0x02F9 + delta));
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 1;
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
done:
    cpu->cycles += 2;
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 4);
}

static void open_with_mode(CpuState* cpu, uint16_t mode, uint16_t delta) {
    cpu->cycles += 2;
    cpu->dx = mode;
    open_record(cpu, delta);
}

void vornlogo_s0051_02af(CpuState* cpu) { open_with_mode(cpu, VORNLOGO_MODE_INPUT, 0); }
void vornlogo_s0051_02b4(CpuState* cpu) { open_with_mode(cpu, VORNLOGO_MODE_OUTPUT, 0); }
void vornlogo_07bf(CpuState* cpu) { open_with_mode(cpu, VORNLOGO_MODE_INPUT, COPY_DELTA); }
void vornlogo_07c4(CpuState* cpu) { open_with_mode(cpu, VORNLOGO_MODE_OUTPUT, COPY_DELTA); }

// ---------------------------------------------------------------------------
// Record functions (record far pointer; RETF 4; AX = 0 or a DOS error code).

// Open function: opens (3D00h input, 3D02h appending) or creates (3C02h
// output) the named file, or with an empty name keeps handle 0 (input) or 1;
// then stores the in/out, flush and close functions. Output goes to CS:0487h
// for a character device, else to CS:0462h after the append preparation.
void vornlogo_s0051_0356(CpuState* cpu) {
    cpu->cycles += 8;
    cpu->bx = cpu->sp;
    rt_push16(cpu, cpu->ds);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 4));
    cpu->ds = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 6));
    cpu->cx = rt_flags_szp16(cpu, 0);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE), cpu->cx);
    cpu->ax = 0x3D00;
    vornlogo_cmp16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_MODE)), VORNLOGO_MODE_INPUT);
    if (rt_jz(cpu)) goto named;
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, 0x02);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE))));
    vornlogo_cmp16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_MODE)), VORNLOGO_MODE_APPEND);
    if (rt_jz(cpu)) goto named;
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0x3C);
named:
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_NAME)), 0);
    if (rt_jz(cpu)) goto functions;
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(cpu->di + VORNLOGO_TF_NAME);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE), cpu->ax);
functions:
    cpu->cycles += 5;
    cpu->ax = 0x0432;
    cpu->bx = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_flags_szp16(cpu, 0);
    vornlogo_cmp16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_MODE)), VORNLOGO_MODE_INPUT);
    if (rt_jz(cpu)) goto store;
    cpu->cycles += 8;
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE));
    cpu->ax = 0x4400;
    dos_int(cpu, 0x21);  // device information in DX
    cpu->ax = 0x0487;
    cpu->bx = cpu->cs;
    cpu->cx = cpu->ax;
    rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->dx) & 0x80));
    if (!rt_jz(cpu)) goto output;
    cpu->cycles += 2;
    vornlogo_cmp16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_MODE)), VORNLOGO_MODE_APPEND);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vornlogo_s0051_03d8, 0x03B2);
    }
    cpu->cycles += 3;
    cpu->ax = 0x0462;
    cpu->bx = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_flags_szp16(cpu, 0);
output:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_MODE), VORNLOGO_MODE_OUTPUT);
store:
    cpu->cycles += 7;
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_INOUT_FN), cpu->ax);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_INOUT_FN + 2), cpu->cs);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_FLUSH_FN), cpu->cx);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_FLUSH_FN + 2), cpu->bx);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_CLOSE_FN), 0x04A7);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_TF_CLOSE_FN + 2), cpu->cs);
    cpu->ax = rt_flags_szp16(cpu, 0);
out:
    cpu->cycles += 2;
    cpu->ds = rt_pop16(cpu);
    rt_retf(cpu, 4);
}

// Append preparation (near; DS:DI record): reads the last 128 bytes of the
// file into the buffer and cuts the file at the first 1Ah among them, or
// leaves the position at the end when there is none.
void vornlogo_s0051_03d8(CpuState* cpu) {
    uint16_t handle = VORNLOGO_TF_HANDLE;
    cpu->cycles += 8;
    cpu->dx = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + handle));
    cpu->ax = 0x4202;
    dos_int(cpu, 0x21);  // DX:AX = the length
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, 0x0080);
    cpu->dx = rt_flags_sbb16(cpu, cpu->dx, 0);
    if (rt_jc(cpu)) {
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, 0);
        cpu->dx = rt_flags_szp16(cpu, 0);
    }
    cpu->cycles += 11;
    cpu->cx = cpu->dx;
    cpu->dx = cpu->ax;
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + handle));
    cpu->ax = 0x4200;
    dos_int(cpu, 0x21);
    cpu->dx = (uint16_t)(cpu->di + VORNLOGO_TF_BUFFER);
    cpu->cx = 0x0080;
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + handle));
    rt_set_hi(&cpu->ax, 0x3F);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        cpu->ax = rt_flags_szp16(cpu, 0);
    }
    cpu->cycles += 1;
    cpu->bx = rt_flags_szp16(cpu, 0);
scan:
    cpu->cycles += 2;
    vornlogo_cmp16(cpu, cpu->bx, cpu->ax);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + cpu->di + VORNLOGO_TF_BUFFER)), 0x1A);
    if (rt_jz(cpu)) goto cut;
    cpu->cycles += 2;
    cpu->bx = rt_flags_inc16(cpu, cpu->bx);
    rt_poll(cpu, 0x0419);
    goto scan;
cut:
    // Back to the 1Ah and a write of 0 bytes: the file ends there.
    cpu->cycles += 11;
    cpu->dx = rt_flags_sub16(cpu, cpu->bx, cpu->ax);
    cpu->cx = 0xFFFF;
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + handle));
    cpu->ax = 0x4201;
    dos_int(cpu, 0x21);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + handle));
    rt_set_hi(&cpu->ax, 0x40);
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}

// Write function for character devices: the buffered bytes to the handle;
// the buffer position goes back to 0.
void vornlogo_s0051_0487(CpuState* cpu) {
    cpu->cycles += 10;
    cpu->bx = cpu->sp;
    rt_push16(cpu, cpu->ds);
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 4));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 6));
    cpu->dx = rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_BUFFER_PTR));
    cpu->ds = rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_BUFFER_PTR + 2));
    cpu->cx = rt_flags_szp16(cpu, 0);
    {
        uint16_t position = rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_POSITION));
        rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_POSITION), cpu->cx);
        cpu->cx = position;
    }
    cpu->bx = rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE));
    rt_set_hi(&cpu->ax, 0x40);
    dos_int(cpu, 0x21);
    if (!rt_jc(cpu)) {
        cpu->cycles += 1;
        cpu->ax = rt_flags_szp16(cpu, 0);
    }
    cpu->cycles += 2;
    cpu->ds = rt_pop16(cpu);
    rt_retf(cpu, 4);
}

// Close function: handles 0 to 4 are never closed through DOS.
void vornlogo_s0051_04a7(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->bx = cpu->sp;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 4));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bx + 6));
    cpu->bx = rt_read16(cpu, cpu->es, (uint16_t)(cpu->di + VORNLOGO_TF_HANDLE));
    vornlogo_cmp16(cpu, cpu->bx, 4);
    if (rt_jc(cpu) || rt_jz(cpu)) goto ok;
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x3E);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto done;
ok:
    cpu->cycles += 1;
    cpu->ax = rt_flags_szp16(cpu, 0);
done:
    cpu->cycles += 1;
    rt_retf(cpu, 4);
}
