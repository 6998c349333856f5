// The logo program's drawing (segment 0000): GRCG tile colours, word fills
// and copies, the page fill, the bit shift of the picture copies and one
// frame of the wave animation. Graphics VRAM is reached at segment A800h
// with the GRCG on, so every write goes to all four planes.
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/vornlogo/vornlogo.h"

static const uint16_t VRAM_SEG = 0xA800;

// (colour): the four tile bytes of colour AND 0Fh from DS:0002h + 4c to port
// 7Eh. The entry 0066h starts at the SHL AL,2 with AL and AH as found.
static void tile_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0066) {
        cpu->cycles += 14;
        goto at_0066;
    }
    // PUSH BP; MOV BP,SP; MOV AH,0; MOV AL,[BP+6]; AND AL,0Fh; SHL AL,2;
    // ADD AX,0002h; MOV SI,AX; CLD; four times LODSB and OUT 7Eh,AL; LEAVE;
    // RETF 2
    cpu->cycles += 19;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_set_hi(&cpu->ax, 0);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + 6)));
    // AND AL,0Fh: its flags are seen by the inner entry at 0066h
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->ax) & 0x0F)));
at_0066:
    rt_set_lo(&cpu->ax, (uint8_t)rt_shl8(cpu, rt_lo(cpu->ax), 2));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, VORNLOGO_TILES);
    cpu->si = cpu->ax;
    rt_cld(cpu);
    for (int i = 0; i < 4; i++) {  // LODSB; OUT 7Eh,AL four times
        rt_lodsb(cpu);
        pc98_out8(cpu, 0x7E, rt_lo(cpu->ax));
    }
    rt_leave(cpu);
    rt_retf(cpu, 2);
}

void vornlogo_005c(CpuState* cpu) { tile_from(cpu, 0x005C); }
void vornlogo_0066(CpuState* cpu) { tile_from(cpu, 0x0066); }

// (destination far pointer, byte count, value): count SHR 1 words of the
// value, upwards. The entry 0080h finds BP already pushed.
static void fill_from(CpuState* cpu, uint16_t at) {
    if (at == 0x007F) {
        cpu->cycles += 1;  // PUSH BP
        rt_push16(cpu, cpu->bp);
    }
    // MOV BP,SP; LES DI,[BP+10]; MOV CX,[BP+8]; SHR CX,1; MOV AX,[BP+6]; CLD;
    // REP STOSW; LEAVE; RETF 8
    cpu->cycles += 9;
    cpu->bp = cpu->sp;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 12));
    cpu->cx = rt_shr16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8)), 1);
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    rt_cld(cpu);
    rt_rep_stosw(cpu);
    rt_leave(cpu);
    rt_retf(cpu, 8);
}

void vornlogo_007f(CpuState* cpu) { fill_from(cpu, 0x007F); }
void vornlogo_0080(CpuState* cpu) { fill_from(cpu, 0x0080); }

// (source far pointer, destination far pointer, byte count): count SHR 1
// words upwards; then DS := AX := the data segment.
void vornlogo_0094(CpuState* cpu) {
    // PUSH BP; MOV BP,SP; CLD; LDS SI,[BP+12]; LES DI,[BP+8]; MOV CX,[BP+6];
    // SHR CX,1; REP MOVSW; MOV AX,data; MOV DS,AX; LEAVE; RETF 10
    cpu->cycles += 12;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_cld(cpu);
    cpu->si = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 12));
    cpu->ds = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 14));
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
    cpu->cx = rt_shr16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6)), 1);
    rt_rep_movsw(cpu);
    cpu->ax = vornlogo_data(cpu);
    cpu->ds = cpu->ax;
    rt_leave(cpu);
    rt_retf(cpu, 10);
}

// (colour): the whole drawn page in the colour: GRCG tile write over the
// 32000 bytes of plane area at A800:0000. The entry 00C8h finds the
// destination and count pushed.
static void page_fill_from(CpuState* cpu, uint16_t at) {
    if (at == 0x00C8) {
        cpu->cycles += 7;
        goto at_00c8;
    }
    // PUSH BP; MOV BP,SP; MOV AL,80h; OUT 7Ch,AL; MOV AX,[BP+6]; PUSH AX;
    // PUSH CS; CALL 005Ch; DI := 0; MOV AX,A800h; PUSH AX; PUSH DI;
    // PUSH 7D00h; PUSH 00FFh; PUSH CS; CALL 007Fh; MOV AL,00h; OUT 7Ch,AL;
    // LEAVE; RETF 2
    cpu->cycles += 20;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_set_lo(&cpu->ax, 0x80);
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_005c, 0x00BD);
    cpu->di = 0;
    cpu->ax = VRAM_SEG;
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, 0x7D00);
at_00c8:
    rt_push16(cpu, 0x00FF);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_007f, 0x00CF);
    rt_set_lo(&cpu->ax, 0x00);
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
    rt_leave(cpu);
    rt_retf(cpu, 2);
}

void vornlogo_00ae(CpuState* cpu) { page_fill_from(cpu, 0x00AE); }
void vornlogo_00c8(CpuState* cpu) { page_fill_from(cpu, 0x00C8); }

// (buffer far pointer, shift, count): shifts the count bytes right by the
// shift as one bit stream; the bits entering the first byte come from the
// byte just before the buffer. Count 0 or shift 0 (with CH as found) change
// nothing.
void vornlogo_0140(CpuState* cpu) {
    // PUSH BP; MOV BP,SP; MOV DX,[BP+6]; CMP DX,0; JZ
    cpu->cycles += 5;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    cpu->dx = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    rt_flags_cmp16(cpu, cpu->dx, 0);
    if (rt_jz(cpu)) goto done;
    // MOV CL,[BP+8]; JCXZ
    cpu->cycles += 2;
    rt_set_lo(&cpu->cx, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp + 8)));
    if (cpu->cx == 0) goto done;  // JCXZ
    // LES DI,[BP+10]; CLD; MOV BL,ES:[DI-1]
    cpu->cycles += 3;
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
    cpu->es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 12));
    rt_cld(cpu);
    rt_set_lo(&cpu->bx, rt_read8(cpu, cpu->es, (uint16_t)(cpu->di - 1)));
shift:
    // MOV AH,BL; MOV AL,ES:[DI]; MOV BL,AL; SHR AX,CL; STOSB; DEC DX; JNZ
    cpu->cycles += 7;
    rt_set_hi(&cpu->ax, rt_lo(cpu->bx));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->es, cpu->di));
    rt_set_lo(&cpu->bx, rt_lo(cpu->ax));
    cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
    vornlogo_stosb(cpu);
    cpu->dx = rt_flags_dec16(cpu, cpu->dx);
    rt_poll(cpu, 0x0163);
    if (!rt_jz(cpu)) goto shift;
done:
    // LEAVE; RETF 8
    cpu->cycles += 2;
    rt_leave(cpu);
    rt_retf(cpu, 8);
}

// (A, d): one animation frame. Lines 150-249 of the drawn page become
// colour 0; picture row j (colour j div 7 + 1) is drawn at pixel
// x = 160 + trunc((T[p] - 128) x A / 255), p = (255 j div d) AND FFh, from
// the copy shifted by x AND 7, by read-modify-write through the GRCG; then
// the pages swap and the page just drawn is shown.
// Frame: BP-4 row j, BP-6 x, BP-8 byte column, BP-9 bit offset.
void vornlogo_02c0(CpuState* cpu) {
    cpu->cycles += 15;
    rt_enter(cpu, 10, 0);
    rt_set_lo(&cpu->ax, 0xC0);
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
    rt_push16(cpu, 0);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_005c, 0x02CE);
    cpu->ax = VRAM_SEG;
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, 0x2EE0);
    rt_push16(cpu, 0x1F40);
    rt_push16(cpu, 0xFFFF);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_007f, 0x02DF);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4), 0);
    goto row;
next_row:
    cpu->cycles += 1;
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4),
               rt_flags_inc16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4))));
row:
    cpu->cycles += 55;
    // BX:CX := A, sign-extended.
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    rt_cwd(cpu);
    cpu->cx = cpu->ax;
    cpu->bx = cpu->dx;
    // The phase: the low byte of 255 j / d.
    cpu->ax = rt_imul16_2op(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)), 0x00FF);
    rt_cwd(cpu);
    rt_idiv16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6)));
    rt_set_hi(&cpu->ax, 0);
    cpu->di = cpu->ax;
    // DX:AX := the table byte - 128, sign-extended.
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->di + VORNLOGO_WAVE)));
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, 0x0080);
    cpu->dx = rt_flags_sbb16(cpu, cpu->dx, cpu->dx);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04DC, 0x0312);
    cpu->cx = 0x00FF;
    cpu->bx = rt_flags_szp16(cpu, 0);
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04F7, 0x031C);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x00A0);
    cpu->dx = rt_flags_adc16(cpu, cpu->dx, 0);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 6), cpu->ax);
    cpu->ax = rt_shr16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 6)), 3);
    rt_write16(cpu, cpu->ss, (uint16_t)(cpu->bp - 8), cpu->ax);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 6)) & 7));
    rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 9), rt_lo(cpu->ax));
    // The row's colour: j div 7 + 1.
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4));
    rt_cwd(cpu);
    cpu->cx = 7;
    rt_idiv16(cpu, cpu->cx);
    cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_005c, 0x0346);
    // Source DS:(3E6Eh + 4000 x bit offset + 40 j), destination
    // A800h:((j + 150) x 80 + byte column), 40 bytes.
    rt_push16(cpu, cpu->ds);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp - 9)));
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = rt_imul16_2op(cpu, cpu->ax, 4000);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, VORNLOGO_COPIES);
    cpu->dx = cpu->ax;
    cpu->ax = rt_imul16_2op(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)), 40);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->dx);
    rt_push16(cpu, cpu->ax);
    cpu->ax = VRAM_SEG;
    rt_push16(cpu, cpu->ax);
    cpu->ax = rt_flags_add16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)), 150);
    cpu->ax = rt_imul16_2op(cpu, cpu->ax, 80);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 8)));
    rt_push16(cpu, cpu->ax);
    rt_push16(cpu, 40);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0094, 0x0376);
    rt_flags_cmp16(cpu, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp - 4)), 99);
    if (rt_jz(cpu)) goto swap;
    cpu->cycles += 1;
    rt_poll(cpu, 0x037C);
    goto next_row;
swap:
    cpu->cycles += 16;
    rt_set_lo(&cpu->ax, 0x00);
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE));
    rt_write8(cpu, cpu->ss, (uint16_t)(cpu->bp - 9), rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE));
    rt_write8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ss, (uint16_t)(cpu->bp - 9)));
    rt_write8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_DRAWN_PAGE));
    rt_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, VORNLOGO_SHOWN_PAGE));
    rt_push16(cpu, cpu->ax);
    RT_PUSH_CS_NEAR_CALL(cpu, vornlogo_0015, 0x03A1);
    rt_leave(cpu);
    rt_retf(cpu, 4);
}
