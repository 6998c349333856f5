// The logo program's main routine (0000:03A5h, the EXE's start): song and
// effect data to the resident drivers and the song started when there is a
// sound board; display set-up; the eight shifted copies of the picture; the
// 99 animation frames; two fades with a hold between; both pages cleared;
// exit code 0 through the run-time. The entry 04A7h runs it from the
// animation on.
#include "runtime/dos/dos.h"
#include "translated/ja/vornlogo/vornlogo.h"

// INT n, then CX bytes from DS:SI (DS := the data segment) to the buffer
// that the driver returned in DS:DX.
static void copy_to_driver(CpuState* cpu, uint8_t n, uint8_t service, uint16_t from, uint16_t count) {
    rt_set_hi(&cpu->ax, service);
    dos_int(cpu, n);
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->di = cpu->dx;
    cpu->si = from;
    cpu->cx = count;
    cpu->ax = vornlogo_data(cpu);
    cpu->ds = cpu->ax;
    rt_rep_movsb(cpu);
}

// PUSH imm, PUSH imm, call vornlogo_0015 (drawn page, shown page).
static int set_pages(CpuState* cpu, uint16_t drawn, uint16_t shown, uint16_t return_ip) {
    rt_push16(cpu, drawn);
    rt_push16(cpu, shown);
    return rt_push_cs_near_call(cpu, vornlogo_0015, return_ip);
}

static int fill_page(CpuState* cpu, uint16_t colour, uint16_t return_ip) {
    rt_push16(cpu, colour);
    return rt_push_cs_near_call(cpu, vornlogo_00ae, return_ip);
}

// PUSH DS; MOV DI,palette; PUSH DI; PUSH 64; call vornlogo_01c3.
static int fade(CpuState* cpu, uint16_t palette, uint16_t return_ip) {
    rt_push16(cpu, cpu->ds);
    cpu->di = palette;
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 64);
    return rt_push_cs_near_call(cpu, vornlogo_01c3, return_ip);
}

static uint16_t data_word(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->ds, off); }

static void inc_data_word(CpuState* cpu, uint16_t off) {
    rt_write16(cpu, cpu->ds, off, rt_flags_inc16(cpu, data_word(cpu, off)));
}

static void main_from(CpuState* cpu, uint16_t at) {
    if (at == 0x04A7) {
        cpu->cycles += 1;
        goto frame;
    }
    cpu->cycles += 7;
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x0000, 0x03AA);
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x60);  // board status
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (rt_jz(cpu)) goto display;
    cpu->cycles += 22;
    copy_to_driver(cpu, 0x60, 0x06, VORNLOGO_SONG, VORNLOGO_SONG_BYTES);
    copy_to_driver(cpu, 0x64, 0x04, VORNLOGO_EFFECTS, VORNLOGO_EFFECT_BYTES);
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    dos_int(cpu, 0x60);  // music start
display:
    cpu->cycles += 27;
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0005, 0x03EB);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_000a, 0x03EF);
    if (set_pages(cpu, 1, 0, 0x03F7)) return;
    if (fill_page(cpu, 0, 0x03FD)) return;
    if (set_pages(cpu, 0, 0, 0x0405)) return;
    if (fill_page(cpu, 0, 0x040B)) return;
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0000, 0x040F);
    rt_push16(cpu, cpu->ds);
    cpu->di = VORNLOGO_PALETTE_A;
    rt_push16(cpu, cpu->di);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_00d7, 0x0418);
    // Every copy k gets the picture, row by row.
    rt_write16(cpu, cpu->ds, VORNLOGO_ROW_COUNTER, 0);
    goto copy_row;
next_copy_row:
    cpu->cycles += 1;
    inc_data_word(cpu, VORNLOGO_ROW_COUNTER);
copy_row:
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, VORNLOGO_COUNTER, 0);
    goto copy;
next_copy:
    cpu->cycles += 1;
    inc_data_word(cpu, VORNLOGO_COUNTER);
copy:
    cpu->cycles += 14;
    rt_push16(cpu, cpu->ds);
    cpu->ax = rt_imul16_2op(cpu, data_word(cpu, VORNLOGO_ROW_COUNTER), 40);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, VORNLOGO_PICTURE);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->ds);
    cpu->ax = rt_imul16_2op(cpu, data_word(cpu, VORNLOGO_COUNTER), 4000);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, VORNLOGO_COPIES);
    cpu->dx = rt_imul16_2op(cpu, data_word(cpu, VORNLOGO_ROW_COUNTER), 40);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->dx);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, 40);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x058C, 0x0453);
    rt_flags_cmp16(cpu, data_word(cpu, VORNLOGO_COUNTER), 7);
    rt_poll(cpu, 0x0458);
    if (!rt_jz(cpu)) goto next_copy;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, data_word(cpu, VORNLOGO_ROW_COUNTER), 99);
    rt_poll(cpu, 0x045F);
    if (!rt_jz(cpu)) goto next_copy_row;
    // Copy k shifted right by k bits, in increasing k.
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, VORNLOGO_COUNTER, 1);
    goto shift;
next_shift:
    cpu->cycles += 1;
    inc_data_word(cpu, VORNLOGO_COUNTER);
shift:
    cpu->cycles += 11;
    rt_push16(cpu, cpu->ds);
    cpu->ax = rt_imul16_2op(cpu, data_word(cpu, VORNLOGO_COUNTER), 4000);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, VORNLOGO_COPIES);
    rt_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_COUNTER));
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, 4000);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0140, 0x0484);
    rt_flags_cmp16(cpu, data_word(cpu, VORNLOGO_COUNTER), 7);
    rt_poll(cpu, 0x0489);
    if (!rt_jz(cpu)) goto next_shift;
    // Drawn page 0, shown page 1.
    cpu->cycles += 10;
    rt_write8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE, 0);
    rt_write8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE, 1);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE));
    rt_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE));
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0015, 0x04A1);
    rt_write16(cpu, cpu->ds, VORNLOGO_COUNTER, 1);
    goto frame;  // the short jump at 04A7h
next_frame:
    cpu->cycles += 1;
    inc_data_word(cpu, VORNLOGO_COUNTER);
frame:
    // Frames i = 1 to 99 with A = (99 - i) x 2 and d = i.
    cpu->cycles += 9;
    cpu->ax = 99;
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, data_word(cpu, VORNLOGO_COUNTER));
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, data_word(cpu, VORNLOGO_COUNTER));
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_02c0, 0x04BF);
    rt_flags_cmp16(cpu, data_word(cpu, VORNLOGO_COUNTER), 99);
    rt_poll(cpu, 0x04C4);
    if (!rt_jz(cpu)) goto next_frame;
    // Fade to palette B, hold 151 retraces, fade to palette C, clear both
    // pages, end with code 0.
    cpu->cycles += 33;
    if (fade(cpu, VORNLOGO_PALETTE_B, 0x04D1)) return;
    rt_push16(cpu, 150);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0033, 0x04D8);
    if (fade(cpu, VORNLOGO_PALETTE_C, 0x04E3)) return;
    if (set_pages(cpu, 1, 0, 0x04EB)) return;
    if (fill_page(cpu, 0, 0x04F1)) return;
    if (set_pages(cpu, 0, 0, 0x04F9)) return;
    if (fill_page(cpu, 0, 0x04FF)) return;
    cpu->sp = cpu->bp;
    cpu->bp = rt_pop16(cpu);
    cpu->ax = rt_flags_szp16(cpu, 0);
    // Does not return: the run-time ends the program through DOS.
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x00E9, 0x0507);
}

void vornlogo_03a5(CpuState* cpu) { main_from(cpu, 0x03A5); }
void vornlogo_04a7(CpuState* cpu) { main_from(cpu, 0x04A7); }
